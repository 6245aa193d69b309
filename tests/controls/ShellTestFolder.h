// A temporary tree for the shell widgets' tests: folders (one hidden, one
// with a sub-folder), a DICOM file, a text file and links to a file and to
// a folder.
#pragma once

#include "../platform/base/TempFolder.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

class CShellTestFolder : public CTempFolder
{
public:
    CShellTestFolder()
    {
        for (const char* pszFolder : {"Studies/sub", "Zeta", ".hidden"})
            std::filesystem::create_directories(GetPath(pszFolder));
        // Recognised by its preamble and "DICM", not by its name alone.
        WriteFile("ct.dcm", std::string(128, '\0') + "DICM" + std::string(16, '\x02'));
        WriteFile("notes.txt", "plain words\n");
        symlink("ct.dcm", GetPath("scan.lnk").c_str());
        symlink("Studies", GetPath("studies.lnk").c_str());
    }
};

// A chain of folders with long non-ASCII names below the folder, its path
// far longer than MAX_PATH (and than four times it); its name relative to
// the folder.
inline std::string MakeDeepFolder(const CTempFolder& folder)
{
    std::string name;
    for (int nLevel = 1; nLevel <= 7; ++nLevel)
    {
        // 2 + 100 * 2 bytes: well within what one name may hold.
        std::string part = std::to_string(nLevel) + " ";
        for (int i = 0; i < 100; ++i)
            part += "\xC3\xA9";
        name += (name.empty() ? "" : "/") + part;
    }
    std::filesystem::create_directories(folder.GetPath(name));
    return name;
}
