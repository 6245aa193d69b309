// Answers about one path: its parts, the shell's type name, display name
// and icon, its size and time of last change, whether it exists, and the
// shell's folder browser. Paths are this system's own; a drive letter
// ("C:\") names the root. A folder where a file system is mounted stands
// for a drive: one the system lists as a mount point but that has nothing
// mounted does not exist. Copies are independent values (the root for
// browsing and the file-find object stay the caller's).
#pragma once

#include "AfxWin.h"
#include "WinImageList.h"
#include "WinShell.h"
#include "ZentiqExport.h"

#include <climits>

class CFileFind;

class ZENTIQ_API CSHFileInfo
{
public:
    CSHFileInfo() = default;
    explicit CSHFileInfo(LPCSTR lpszPath);
    // The file the finder is on; the finder must outlive the object.
    explicit CSHFileInfo(const CFileFind* pFileFind);

    // Name and extension.
    CString GetFileName() const;
    // Drive and folder.
    CString GetRoot() const;
    CString GetFileTitle() const;
    // With its dot.
    CString GetFileExt() const;
    // The shell's type name ("File folder", "DCM file"...).
    CString GetDescription() const;
    CString GetDisplayName() const;
    // The index in the system's small-icon list, remembered; -1 when the
    // path does not exist.
    int GetIconIndex();
    // Bytes in decimal with "," between groups of three; "" when nothing
    // is found.
    CString GetFileSize() const;
    // "MM/DD/YYYY hh:mm" in local time; "" when nothing is found.
    CString GetLastWriteTime() const;
    BOOL Exist() const;
    // Either pointer may be null.
    void GetSystemImageList(HIMAGELIST* phSmall, HIMAGELIST* phLarge) const;
    // The shell's folder browser over file-system folders below the root
    // (when set), titled with the browse title, starting at the display
    // name's folder. The chosen folder's path goes into the display name
    // and its icon index is remembered. TRUE when one was chosen.
    BOOL BrowseForFolder(CWnd* pOwner);

    CString m_strPath;
    CString m_strDrive;
    CString m_strDir;
    CString m_strTitle;
    CString m_strExt;
    const CFileFind* m_pFileFind = nullptr;
    int m_nIconIndex = -1;
    // The browser's folder, in and out; the path the object was made for
    // at first. As long as the system allows paths to be.
    char m_szDisplayName[PATH_MAX] = {};
    LPCITEMIDLIST m_pidlRoot = nullptr;
    CString m_strBrowseTitle = "Open";

private:
    void SplitPath();
    // The shell's information on the path; FALSE when it has none.
    BOOL GetShellInfo(SHFILEINFOA& info, UINT uFlags) const;
    // Looks the path up when the object was not made from a finder.
    template <typename Answer> CString AskFinder(Answer answer) const;
};
