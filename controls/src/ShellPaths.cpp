#include "ShellPaths.h"

#include "WinCodePage.h"

#include <climits>
#include <string>

CString PathOfItemIds(LPCITEMIDLIST pidl)
{
    // No path of the system holds more UTF-16 units than PATH_MAX bytes.
    std::u16string wide(PATH_MAX, u'\0');
    if (!SHGetPathFromIDListEx(pidl, wide.data(), PATH_MAX, GPFIDL_DEFAULT))
        return CString();
    const int nSize =
        WideCharToMultiByte(CP_ACP, 0, wide.c_str(), -1, nullptr, 0, nullptr, nullptr);
    if (nSize <= 1)
        return CString();
    std::string path(static_cast<std::size_t>(nSize), '\0');
    WideCharToMultiByte(CP_ACP, 0, wide.c_str(), -1, path.data(), nSize, nullptr, nullptr);
    return CString(path.c_str());
}
