#include "SHFileInfo.h"

#include "AfxFileFind.h"
#include "ShellPaths.h"
#include "WinClock.h"
#include "WinPathName.h"

#include <gio/gunixmounts.h>

#include <cctype>
#include <cstring>
#include <string>
#include <vector>

namespace
{
bool IsSeparator(char ch)
{
    return ch == '/' || ch == '\\';
}

// "/" or a drive's root such as "C:\".
bool IsDriveRoot(const std::string& path)
{
    if (path.size() == 1)
        return IsSeparator(path[0]);
    const bool bLetter = path.size() == 3 && std::isalpha(static_cast<unsigned char>(path[0]));
    return bLetter && path[1] == ':' && IsSeparator(path[2]);
}

// Whether the system lists the folder as a mount point (in its table of
// file systems or among those mounted) without anything mounted there now.
bool IsEmptyMountPoint(const std::string& path)
{
    GUnixMountEntry* pMounted = g_unix_mount_at(path.c_str(), nullptr);
    if (pMounted != nullptr)
    {
        g_unix_mount_free(pMounted);
        return false;
    }
    bool bListed = false;
    GList* pPoints = g_unix_mount_points_get(nullptr);
    for (GList* p = pPoints; p != nullptr; p = p->next)
    {
        auto* pPoint = static_cast<GUnixMountPoint*>(p->data);
        bListed = bListed || path == g_unix_mount_point_get_mount_path(pPoint);
        g_unix_mount_point_free(pPoint);
    }
    g_list_free(pPoints);
    return bListed;
}

// 1234567 as "1,234,567".
CString GroupedDigits(ULONGLONG nValue)
{
    std::string digits = std::to_string(nValue);
    for (int nAt = static_cast<int>(digits.size()) - 3; nAt > 0; nAt -= 3)
        digits.insert(static_cast<std::size_t>(nAt), ",");
    return CString(digits.c_str());
}

CString LocalTimeText(const FILETIME& stamp)
{
    FILETIME local{};
    SYSTEMTIME time{};
    if (!FileTimeToLocalFileTime(&stamp, &local) || !FileTimeToSystemTime(&local, &time))
        return CString();
    CString strText;
    strText.Format("%.2d/%.2d/%d %.2d:%.2d", time.wMonth, time.wDay, time.wYear, time.wHour,
                   time.wMinute);
    return strText;
}
} // namespace

CSHFileInfo::CSHFileInfo(LPCSTR lpszPath) : m_strPath(lpszPath != nullptr ? lpszPath : "")
{
    SplitPath();
}

CSHFileInfo::CSHFileInfo(const CFileFind* pFileFind)
    : m_strPath(pFileFind != nullptr ? pFileFind->GetFilePath() : CString()), m_pFileFind(pFileFind)
{
    SplitPath();
}

void CSHFileInfo::SplitPath()
{
    // Each part fits a buffer as long as the whole path, however deep.
    const std::size_t nSize = static_cast<std::size_t>(m_strPath.GetLength()) + 1;
    std::vector<char> drive(nSize);
    std::vector<char> dir(nSize);
    std::vector<char> title(nSize);
    std::vector<char> ext(nSize);
    _splitpath_s(m_strPath, drive.data(), nSize, dir.data(), nSize, title.data(), nSize, ext.data(),
                 nSize);
    m_strDrive = drive.data();
    m_strDir = dir.data();
    m_strTitle = title.data();
    m_strExt = ext.data();
    std::strncpy(m_szDisplayName, m_strPath, sizeof(m_szDisplayName) - 1);
}

CString CSHFileInfo::GetFileName() const
{
    return m_strTitle + m_strExt;
}

CString CSHFileInfo::GetRoot() const
{
    return m_strDrive + m_strDir;
}

CString CSHFileInfo::GetFileTitle() const
{
    return m_strTitle;
}

CString CSHFileInfo::GetFileExt() const
{
    return m_strExt;
}

BOOL CSHFileInfo::GetShellInfo(SHFILEINFOA& info, UINT uFlags) const
{
    info = SHFILEINFOA{};
    return SHGetFileInfoA(m_strPath, 0, &info, sizeof(info), uFlags) != 0;
}

CString CSHFileInfo::GetDescription() const
{
    SHFILEINFOA info;
    return GetShellInfo(info, SHGFI_TYPENAME) ? CString(info.szTypeName) : CString();
}

CString CSHFileInfo::GetDisplayName() const
{
    SHFILEINFOA info;
    return GetShellInfo(info, SHGFI_DISPLAYNAME) ? CString(info.szDisplayName) : CString();
}

int CSHFileInfo::GetIconIndex()
{
    SHFILEINFOA info;
    m_nIconIndex = GetShellInfo(info, SHGFI_SYSICONINDEX | SHGFI_SMALLICON) ? info.iIcon : -1;
    return m_nIconIndex;
}

template <typename Answer> CString CSHFileInfo::AskFinder(Answer answer) const
{
    if (m_pFileFind != nullptr)
        return answer(*m_pFileFind);
    CString strPath = m_strPath;
    while (strPath.GetLength() > 1 && IsSeparator(strPath[strPath.GetLength() - 1]))
        strPath = strPath.Left(strPath.GetLength() - 1);
    CFileFind finder;
    if (strPath.IsEmpty() || !finder.FindFile(strPath))
        return CString();
    finder.FindNextFile();
    return answer(finder);
}

CString CSHFileInfo::GetFileSize() const
{
    return AskFinder([](const CFileFind& finder) { return GroupedDigits(finder.GetLength()); });
}

CString CSHFileInfo::GetLastWriteTime() const
{
    return AskFinder(
        [](const CFileFind& finder)
        {
            FILETIME stamp{};
            return finder.GetLastWriteTime(&stamp) ? LocalTimeText(stamp) : CString();
        });
}

BOOL CSHFileInfo::Exist() const
{
    std::string path = static_cast<LPCSTR>(m_strPath);
    if (IsDriveRoot(path))
        return TRUE;
    while (path.size() > 1 && IsSeparator(path.back()))
        path.pop_back();
    if (path.empty() || IsEmptyMountPoint(path))
        return FALSE;
    CFileFind finder;
    return finder.FindFile(path.c_str());
}

void CSHFileInfo::GetSystemImageList(HIMAGELIST* phSmall, HIMAGELIST* phLarge) const
{
    SHFILEINFOA info{};
    if (phSmall != nullptr)
        *phSmall = reinterpret_cast<HIMAGELIST>(
            SHGetFileInfoA("/", 0, &info, sizeof(info), SHGFI_SYSICONINDEX | SHGFI_SMALLICON));
    if (phLarge != nullptr)
        *phLarge = reinterpret_cast<HIMAGELIST>(
            SHGetFileInfoA("/", 0, &info, sizeof(info), SHGFI_SYSICONINDEX | SHGFI_LARGEICON));
}

namespace
{
// The browser starts at the folder the callback's data names.
int StartAtFolder(HWND hDlg, UINT uMsg, LPARAM, LPARAM lpData)
{
    if (uMsg == BFFM_INITIALIZED && *reinterpret_cast<LPCSTR>(lpData) != '\0')
        ::SendMessageA(hDlg, BFFM_SETSELECTIONA, TRUE, lpData);
    return 0;
}
} // namespace

BOOL CSHFileInfo::BrowseForFolder(CWnd* pOwner)
{
    const CString strStart = m_szDisplayName;
    BROWSEINFOA info{};
    info.hwndOwner = pOwner != nullptr ? pOwner->GetSafeHwnd() : nullptr;
    info.pidlRoot = m_pidlRoot;
    info.pszDisplayName = m_szDisplayName;
    info.lpszTitle = m_strBrowseTitle;
    info.ulFlags = BIF_RETURNONLYFSDIRS | BIF_DONTGOBELOWDOMAIN;
    info.lpfn = StartAtFolder;
    info.lParam = reinterpret_cast<LPARAM>(static_cast<LPCSTR>(strStart));
    LPITEMIDLIST pidl = SHBrowseForFolderA(&info);
    if (pidl == nullptr)
        return FALSE;
    const CString strChosen = PathOfItemIds(pidl);
    IMalloc* pMalloc = nullptr;
    if (SHGetMalloc(&pMalloc) == S_OK)
        pMalloc->Free(pidl);
    if (strChosen.IsEmpty())
        return FALSE;
    std::strncpy(m_szDisplayName, strChosen, sizeof(m_szDisplayName) - 1);
    m_nIconIndex = info.iImage;
    return TRUE;
}
