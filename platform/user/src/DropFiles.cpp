// Dropped files: the HDROP block, the calls that read it, and drops
// injected at a screen point.
#include "WinDropFiles.h"

#include "OleDataStore.h"
#include "OleDragSession.h"
#include "WinClipboard.h"
#include "WinGlobalMemory.h"
#include "WinWindow.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <string_view>
#include <strings.h>

namespace
{
constexpr UINT kCountQuery = 0xFFFFFFFF;

HGLOBAL BlockOf(HDROP hDrop)
{
    return reinterpret_cast<HGLOBAL>(hDrop);
}

// The offset of a locked block's path list; 0 when its header points
// outside the block or its paths are not of this system.
DWORD ListOffset(const BYTE* pBlock, SIZE_T nSize)
{
    if (nSize < sizeof(DROPFILES))
        return 0;
    DROPFILES header{};
    std::memcpy(&header, pBlock, sizeof(header));
    if (header.fWide || header.pFiles < sizeof(DROPFILES) || header.pFiles >= nSize)
        return 0;
    return header.pFiles;
}

// The paths of a locked block, checked against its size: a header pointing
// outside the block, or a list running off its end, gives what is sound.
std::vector<std::string> ReadPaths(const BYTE* pBlock, SIZE_T nSize)
{
    std::vector<std::string> paths;
    const DWORD nList = ListOffset(pBlock, nSize);
    if (nList == 0)
        return paths;
    const char* pText = reinterpret_cast<const char*>(pBlock + nList);
    const char* pEnd = reinterpret_cast<const char*>(pBlock + nSize);
    while (pText < pEnd && *pText != '\0')
    {
        const auto* pNul = static_cast<const char*>(std::memchr(pText, 0, pEnd - pText));
        if (pNul == nullptr)
            break;
        paths.emplace_back(pText, pNul);
        pText = pNul + 1;
    }
    return paths;
}

// The blocks made here carry an index of their paths after the list's
// closing NUL, where readers of the list never look: the offset of each
// path, their count and a mark, each a DWORD. With it a path is read
// without walking the ones before it, so reading a drop path by path costs
// what its paths do, not the square of their number.
constexpr DWORD kIndexMark = 0x78646E49;
constexpr SIZE_T kIndexTail = 2 * sizeof(DWORD);

DWORD ReadDword(const BYTE* pAt)
{
    DWORD nValue = 0;
    std::memcpy(&nValue, pAt, sizeof(nValue));
    return nValue;
}

// Where a block's index lies and what it spans.
struct SPathIndex
{
    DWORD nList;     // the list's offset
    SIZE_T nIndexAt; // the paths lie before it
    DWORD nCount;
};

// The block's index when it carries a sound one.
std::optional<SPathIndex> FindPathIndex(const BYTE* pBlock, SIZE_T nSize)
{
    const DWORD nList = ListOffset(pBlock, nSize);
    if (nList == 0 || nSize - nList < kIndexTail ||
        ReadDword(pBlock + nSize - sizeof(DWORD)) != kIndexMark)
        return std::nullopt;
    const DWORD nCount = ReadDword(pBlock + nSize - kIndexTail);
    if (nCount > (nSize - nList - kIndexTail) / sizeof(DWORD))
        return std::nullopt;
    return SPathIndex{nList, nSize - kIndexTail - SIZE_T(nCount) * sizeof(DWORD), nCount};
}

// Path iFile of an indexed block, checked against the list's bounds.
std::optional<std::string_view> IndexedPath(const BYTE* pBlock, const SPathIndex& index, UINT iFile)
{
    if (iFile >= index.nCount)
        return std::nullopt;
    const DWORD nAt = ReadDword(pBlock + index.nIndexAt + SIZE_T(iFile) * sizeof(DWORD));
    if (nAt < index.nList || nAt >= index.nIndexAt)
        return std::nullopt;
    const auto* pPath = reinterpret_cast<const char*>(pBlock + nAt);
    const auto* pNul = static_cast<const char*>(std::memchr(pPath, 0, index.nIndexAt - nAt));
    if (pNul == nullptr)
        return std::nullopt;
    return std::string_view(pPath, std::size_t(pNul - pPath));
}

// The index of the first nListed paths of a list written from the block's
// start.
void WritePathIndex(BYTE* pIndex, const std::vector<std::string>& paths, std::size_t nListed)
{
    auto nOffset = static_cast<DWORD>(sizeof(DROPFILES));
    for (std::size_t i = 0; i < nListed; ++i)
    {
        std::memcpy(pIndex, &nOffset, sizeof(nOffset));
        pIndex += sizeof(nOffset);
        nOffset += static_cast<DWORD>(paths[i].size() + 1);
    }
    const DWORD tail[] = {static_cast<DWORD>(nListed), kIndexMark};
    std::memcpy(pIndex, tail, sizeof(tail));
}

// What DragQueryFileA answers for a path: its length, or the bytes copied.
UINT AnswerPath(std::string_view path, LPSTR lpszFile, UINT cch)
{
    if (lpszFile == nullptr)
        return static_cast<UINT>(path.size());
    if (cch == 0)
        return 0;
    const std::size_t nCopied = std::min<std::size_t>(path.size(), cch - 1);
    std::memcpy(lpszFile, path.data(), nCopied);
    lpszFile[nCopied] = '\0';
    return static_cast<UINT>(nCopied);
}

// DragQueryFileA on a locked block: through its index, or, for a block
// made elsewhere, by walking its list.
UINT QueryPath(const BYTE* pBlock, SIZE_T nSize, UINT iFile, LPSTR lpszFile, UINT cch)
{
    if (const std::optional<SPathIndex> index = FindPathIndex(pBlock, nSize))
    {
        if (iFile == kCountQuery)
            return index->nCount;
        const std::optional<std::string_view> path = IndexedPath(pBlock, *index, iFile);
        return path ? AnswerPath(*path, lpszFile, cch) : 0;
    }
    const std::vector<std::string> paths = ReadPaths(pBlock, nSize);
    if (iFile == kCountQuery)
        return static_cast<UINT>(paths.size());
    return iFile < paths.size() ? AnswerPath(paths[iFile], lpszFile, cch) : 0;
}

int HexValue(char ch)
{
    if (ch >= '0' && ch <= '9')
        return ch - '0';
    if (ch >= 'a' && ch <= 'f')
        return ch - 'a' + 10;
    if (ch >= 'A' && ch <= 'F')
        return ch - 'A' + 10;
    return -1;
}

// Percent escapes decoded; a broken escape stays as it is.
std::string Unescape(std::string_view text)
{
    std::string decoded;
    for (std::size_t i = 0; i < text.size(); ++i)
    {
        const int nHigh = i + 2 < text.size() && text[i] == '%' ? HexValue(text[i + 1]) : -1;
        const int nLow = nHigh >= 0 ? HexValue(text[i + 2]) : -1;
        if (nLow < 0)
        {
            decoded += text[i];
            continue;
        }
        decoded += static_cast<char>(nHigh * 16 + nLow);
        i += 2;
    }
    return decoded;
}

// The path of one "file:" URI, empty when it names none of this machine.
std::string PathOfFileUri(std::string_view uri)
{
    constexpr std::string_view kScheme = "file:";
    if (uri.size() < kScheme.size() || strncasecmp(uri.data(), kScheme.data(), kScheme.size()) != 0)
        return {};
    uri.remove_prefix(kScheme.size());
    if (uri.substr(0, 2) == "//")
    {
        uri.remove_prefix(2);
        const std::size_t nSlash = uri.find('/');
        if (nSlash == std::string_view::npos)
            return {};
        const std::string_view host = uri.substr(0, nSlash);
        if (!host.empty() && host != "localhost")
            return {};
        uri.remove_prefix(nSlash);
    }
    if (uri.empty() || uri.front() != '/')
        return {};
    std::string path = Unescape(uri);
    // A path cut short by an escaped NUL is no path of this system.
    return path.find('\0') == std::string::npos ? path : std::string();
}
} // namespace

std::vector<std::string> PathsOfUriList(const std::string& uriList)
{
    std::vector<std::string> paths;
    std::size_t nStart = 0;
    while (nStart < uriList.size())
    {
        std::size_t nEnd = uriList.find('\n', nStart);
        if (nEnd == std::string::npos)
            nEnd = uriList.size();
        std::string_view line(uriList.data() + nStart, nEnd - nStart);
        nStart = nEnd + 1;
        while (!line.empty() && (line.back() == '\r' || line.back() == ' '))
            line.remove_suffix(1);
        if (line.empty() || line.front() == '#')
            continue;
        std::string path = PathOfFileUri(line);
        if (!path.empty())
            paths.push_back(std::move(path));
    }
    return paths;
}

std::string UriListOfPaths(const std::vector<std::string>& paths)
{
    static const char kHex[] = "0123456789ABCDEF";
    std::string list;
    for (const std::string& path : paths)
    {
        list += "file://";
        for (const char ch : path)
        {
            const auto byte = static_cast<unsigned char>(ch);
            const bool bLetterOrDigit =
                (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9');
            if (bLetterOrDigit || ch == '-' || ch == '.' || ch == '_' || ch == '~' || ch == '/')
            {
                list += ch;
                continue;
            }
            list += '%';
            list += kHex[byte >> 4];
            list += kHex[byte & 0x0F];
        }
        list += "\r\n";
    }
    return list;
}

HDROP CreateDropFiles(const std::vector<std::string>& paths, POINT ptClient, BOOL fNC)
{
    SIZE_T nListEnd = sizeof(DROPFILES) + 1;
    for (const std::string& path : paths)
        nListEnd += path.size() + 1;
    const SIZE_T nIndexAt = (nListEnd + sizeof(DWORD) - 1) / sizeof(DWORD) * sizeof(DWORD);
    // An index holds 32-bit offsets: a list longer than that goes without.
    const bool bIndexed = nIndexAt <= 0xFFFFFFFF;
    // An empty path ends the list: the paths after it are none of the drop's.
    const auto nListed = static_cast<std::size_t>(
        std::find(paths.begin(), paths.end(), std::string()) - paths.begin());
    const SIZE_T nSize = bIndexed ? nIndexAt + nListed * sizeof(DWORD) + kIndexTail : nListEnd;
    HGLOBAL hBlock = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, nSize);
    if (hBlock == nullptr)
        return nullptr;
    auto* pBlock = static_cast<BYTE*>(GlobalLock(hBlock));
    const DROPFILES header{sizeof(DROPFILES), ptClient, fNC, FALSE};
    std::memcpy(pBlock, &header, sizeof(header));
    char* pText = reinterpret_cast<char*>(pBlock + sizeof(DROPFILES));
    for (const std::string& path : paths)
    {
        std::memcpy(pText, path.c_str(), path.size() + 1);
        pText += path.size() + 1;
    }
    if (bIndexed)
        WritePathIndex(pBlock + nIndexAt, paths, nListed);
    GlobalUnlock(hBlock);
    return reinterpret_cast<HDROP>(hBlock);
}

std::vector<std::string> GetDropFilesPaths(HDROP hDrop)
{
    const auto* pBlock = static_cast<const BYTE*>(GlobalLock(BlockOf(hDrop)));
    if (pBlock == nullptr)
        return {};
    std::vector<std::string> paths = ReadPaths(pBlock, GlobalSize(BlockOf(hDrop)));
    GlobalUnlock(BlockOf(hDrop));
    return paths;
}

std::vector<std::string> GetDropFilesPaths(const std::vector<BYTE>& block)
{
    return ReadPaths(block.data(), block.size());
}

UINT DragQueryFileA(HDROP hDrop, UINT iFile, LPSTR lpszFile, UINT cch)
{
    const auto* pBlock = static_cast<const BYTE*>(GlobalLock(BlockOf(hDrop)));
    if (pBlock == nullptr)
        return 0;
    const UINT nAnswer = QueryPath(pBlock, GlobalSize(BlockOf(hDrop)), iFile, lpszFile, cch);
    GlobalUnlock(BlockOf(hDrop));
    return nAnswer;
}

BOOL DragQueryPoint(HDROP hDrop, LPPOINT lppt)
{
    const auto* pBlock = static_cast<const BYTE*>(GlobalLock(BlockOf(hDrop)));
    if (pBlock == nullptr || lppt == nullptr || GlobalSize(BlockOf(hDrop)) < sizeof(DROPFILES))
    {
        if (pBlock != nullptr)
            GlobalUnlock(BlockOf(hDrop));
        return FALSE;
    }
    DROPFILES header{};
    std::memcpy(&header, pBlock, sizeof(header));
    GlobalUnlock(BlockOf(hDrop));
    *lppt = header.pt;
    return header.fNC ? FALSE : TRUE;
}

void DragFinish(HDROP hDrop)
{
    GlobalFree(BlockOf(hDrop));
}

void DragAcceptFiles(HWND hWnd, BOOL fAccept)
{
    const LONG_PTR exStyle = GetWindowLongPtrA(hWnd, GWL_EXSTYLE);
    SetWindowLongPtrA(hWnd, GWL_EXSTYLE,
                      fAccept ? exStyle | WS_EX_ACCEPTFILES : exStyle & ~WS_EX_ACCEPTFILES);
}

DWORD DropFilesAt(POINT ptScreen, const std::vector<std::string>& paths, DWORD grfKeyState)
{
    HDROP hDrop = CreateDropFiles(paths, POINT{0, 0});
    if (hDrop == nullptr)
        return DROPEFFECT_NONE;
    COleDataStore* pStore = COleDataStore::Create();
    pStore->SetGlobal(CF_HDROP, reinterpret_cast<HGLOBAL>(hDrop));
    DWORD dwEffect = DROPEFFECT_NONE;
    {
        COleDragSession session(pStore, DROPEFFECT_COPY);
        dwEffect = session.Drop(ptScreen, grfKeyState);
    }
    pStore->Release();
    return dwEffect;
}
