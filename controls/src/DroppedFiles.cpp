#include "DroppedFiles.h"

#include "WinCodePage.h"
#include "WinFile.h"
#include "WinShell.h"

#include <climits>
#include <string>

namespace
{
// The target of a shortcut (a symbolic link or a launcher); the path
// itself when it is none.
CString ShortcutTarget(const CString& strPath)
{
    IShellLinkA* pLink = nullptr;
    if (CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkA,
                         reinterpret_cast<void**>(&pLink)) != S_OK)
        return strPath;
    CString strTarget = strPath;
    IPersistFile* pFile = nullptr;
    if (pLink->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&pFile)) == S_OK)
    {
        const int nWide = MultiByteToWideChar(CP_ACP, 0, strPath, -1, nullptr, 0);
        std::u16string wide(static_cast<std::size_t>(nWide > 0 ? nWide : 1), u'\0');
        MultiByteToWideChar(CP_ACP, 0, strPath, -1, wide.data(), nWide);
        char szTarget[PATH_MAX] = "";
        if (pFile->Load(wide.c_str(), 0) == S_OK &&
            pLink->GetPath(szTarget, PATH_MAX, nullptr, 0) == S_OK)
            strTarget = szTarget;
        pFile->Release();
    }
    pLink->Release();
    return strTarget;
}
} // namespace

std::vector<CString> TakeDroppedPaths(HDROP hDrop)
{
    std::vector<CString> paths;
    const UINT nCount = DragQueryFileA(hDrop, 0xFFFFFFFF, nullptr, 0);
    for (UINT i = 0; i < nCount; ++i)
    {
        // Each path whole, however long.
        std::string path(DragQueryFileA(hDrop, i, nullptr, 0) + 1, '\0');
        if (DragQueryFileA(hDrop, i, path.data(), static_cast<UINT>(path.size())) > 0)
            paths.push_back(ShortcutTarget(path.c_str()));
    }
    DragFinish(hDrop);
    return paths;
}

bool IsWantedDropPath(const CString& strPath, BOOL bUseDir)
{
    const DWORD dwAttributes = GetFileAttributesA(strPath);
    if (dwAttributes == INVALID_FILE_ATTRIBUTES)
        return false;
    return ((dwAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) == (bUseDir != FALSE);
}
