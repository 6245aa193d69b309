// Built twice: against the grid viewer's headers, and against the
// single-view library's parts (VIEWER_SINGLE_VIEW), whose classes live in
// their namespace.
#include "LibrarySide.h"

#include "ImageShow.h"
#include "MedImage.h"
#include "UID.h"
#include "UniqueUID.h"
#include "ViewerLibrary.h"

#if defined(VIEWER_SINGLE_VIEW)
using namespace pelivo;
#define DRIVE_LIBRARY_SIDE DrivePelivoSide
#define MAKE_LIBRARY_UID MakePelivoUid
#else
#define DRIVE_LIBRARY_SIDE DriveQuillonSide
#define MAKE_LIBRARY_UID MakeQuillonUid
#endif

#include "../../../viewer/model/ImageShowTestSupport.h"
#include "UserRawInput.h"

#include <typeinfo>

LibrarySideReport DRIVE_LIBRARY_SIDE()
{
    constexpr std::uint8_t Grey = 120;
    LibrarySideReport report;
    // A frame window deletes itself when it is destroyed.
    auto* host = new CFrameWnd;
    if (!host->Create(nullptr, "Side", WS_POPUP | WS_VISIBLE, CRect(0, 0, 200, 200)))
    {
        return report;
    }
    ImageShow show;
    DICOMImage* image = MakeImage(16, 16, 8, "MONOCHROME2", std::vector<std::uint8_t>(256, Grey));
    image->Add(0x0028, 0x1050, "128");
    image->Add(0x0028, 0x1051, "256");
    show.AttachCorvane(Corvane(image), 0);
    MedImage pane;
    if (pane.Create(nullptr, "Pane", WS_CHILD | WS_VISIBLE, CRect(0, 0, 160, 160), host, 1) &&
        pane.AttachShow(&show))
    {
        pane.Invalidate(FALSE);
        pane.UpdateWindow();
        WindowPicture picture;
        if (UserGetWindowPicture(pane.m_hWnd, true, picture))
        {
            report.paintedGrey = int(picture.GetPixel(80, 80) & 0xFF);
        }
        report.paneShowsImage = pane.GetShow() == &show && show.GetView() == &pane;
        pane.DetachShow();
    }
    report.configPath = static_cast<const char*>(GetLibraryConfigPath());
    report.imageClass = typeid(show).name();
    report.paneClass = typeid(pane).name();
    report.imageTable = *reinterpret_cast<const void* const*>(&show);
    report.paneTable = *reinterpret_cast<const void* const*>(&pane);
    pane.DestroyWindow();
    host->DestroyWindow();
    return report;
}

std::string MAKE_LIBRARY_UID()
{
    return viewer_own::GenUniqueUID(UidGeneratedRoot);
}
