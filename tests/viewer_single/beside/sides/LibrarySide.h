// One side of the program that holds both viewer libraries: built against
// one library's headers, it shows an image made in memory in a pane of that
// library and tells what it met. Nothing of either library shows here.
#pragma once

#include <string>

struct LibrarySideReport
{
    // The image and pane classes the side's code made (type names).
    std::string imageClass;
    std::string paneClass;
    // Their virtual tables: where the code of their virtual calls is found.
    const void* imageTable = nullptr;
    const void* paneTable = nullptr;
    // The pane shows the image, and the image knows its pane.
    bool paneShowsImage = false;
    // The image's grey as painted in the middle of the pane.
    int paintedGrey = -1;
    // The configuration file the library's image settings are read from.
    std::string configPath;
};

// Each under a host window of the side's own; the DICOM library and the
// platform's harness run.
LibrarySideReport DriveQuillonSide();
LibrarySideReport DrivePelivoSide();

// A new UID of the side's library's generator, under the DICOM library's
// root.
std::string MakeQuillonUid();
std::string MakePelivoUid();
