// SHBrowseForFolderA: the hook's answer, or a dialog holding a tree of the
// namespace's folders whose branches fill as they are first opened. Each
// tree item's data is its absolute identifier list, freed when the tree
// deletes the item.
#include "ShellItemIds.h"

#include "ModalAnswers.h"
#include "WinDialog.h"
#include "WinFile.h"
#include "WinInput.h"
#include "WinMessageQueue.h"
#include "WinTreeView.h"
#include "WinWindow.h"

#include <cstring>
#include <optional>

namespace
{
// These control IDs find the title text and the tree with GetDlgItem, and OnNotify uses the tree's
// ID to pick out its notices.
constexpr int kTextId = 0x3742;
constexpr int kTreeId = 0x3741;
constexpr DWORD kTreeStyle = WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP | TVS_HASBUTTONS |
                             TVS_HASLINES | TVS_LINESATROOT | TVS_SHOWSELALWAYS;

// The layout is in dialog units: the title at the top, the tree below it, and OK and Cancel along
// the bottom right.
const DialogItemTemplate kItems[] = {
    {"Static", "", kTextId, WS_CHILD | WS_VISIBLE | SS_LEFT | SS_NOPREFIX, 0, 8, 6, 184, 18},
    {"SysTreeView32", "", kTreeId, kTreeStyle, 0, 8, 28, 184, 142},
    {"Button", "OK", IDOK, WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 0, 88, 178, 50,
     14},
    {"Button", "Cancel", IDCANCEL, WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 0, 142, 178,
     50, 14},
};
// Its caption is also the caption of the modal request in SHBrowseForFolderA.
const DialogTemplate kTemplate{WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT |
                                   DS_CENTER,
                               0,
                               0,
                               0,
                               200,
                               200,
                               "Browse for Folder",
                               "MS Shell Dlg",
                               8,
                               kItems};

// SetFolderBrowserChoice stages this path, and SHBrowseForFolderA takes it when a hook answers.
std::optional<std::string> gPendingChoice;

// Lives on SHBrowseForFolderA's stack while the dialog runs; OnInitDialog stores its address in
// DWLP_USER. pidlChosen is a clone made on OK, owned by whoever returns or frees it.
struct BrowserState
{
    BROWSEINFOA* pInfo;
    LPITEMIDLIST pidlChosen = nullptr;
    // The callback has heard BFFM_INITIALIZED, and since then of a
    // selection.
    bool bReady = false;
    bool bSelectionTold = false;
};

BrowserState* StateOf(HWND hDlg)
{
    // This is null until WM_INITDIALOG stores the state, and BrowserProc checks for that.
    return reinterpret_cast<BrowserState*>(GetWindowLongPtrA(hDlg, DWLP_USER));
}

std::string PathOf(LPCITEMIDLIST pidl)
{
    return PathOfComponents(ComponentsOf(pidl));
}

// Whether the path lies in the folder (or is it); the desktop (an empty
// folder path) holds everything.
bool IsWithin(const std::string& folder, const std::string& path)
{
    if (folder.empty() || folder == path)
        return true;
    // The trailing slash keeps "/home/ab" from counting as inside "/home/a".
    const std::string prefix = folder.back() == '/' ? folder : folder + "/";
    return path.compare(0, prefix.size(), prefix) == 0;
}

LPCITEMIDLIST ListOf(HWND hTree, HTREEITEM hItem)
{
    TVITEMA item{};
    item.mask = TVIF_PARAM | TVIF_HANDLE;
    item.hItem = hItem;
    // A null item or a failed query gives a null list.
    if (hItem == nullptr || !SendMessageA(hTree, TVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&item)))
        return nullptr;
    return reinterpret_cast<LPCITEMIDLIST>(item.lParam);
}

HTREEITEM NextItem(HWND hTree, HTREEITEM hItem, UINT nCode)
{
    return reinterpret_cast<HTREEITEM>(
        SendMessageA(hTree, TVM_GETNEXTITEM, nCode, reinterpret_cast<LPARAM>(hItem)));
}

int IconOf(LPCITEMIDLIST pidl, UINT uOpen)
{
    SHFILEINFOA info{};
    // SHGFI_PIDL makes the first argument an item list in place of a path.
    SHGetFileInfoA(reinterpret_cast<LPCSTR>(pidl), 0, &info, sizeof(info),
                   SHGFI_PIDL | SHGFI_SYSICONINDEX | SHGFI_SMALLICON | uOpen);
    return info.iIcon;
}

// The tree takes the list.
HTREEITEM InsertFolder(HWND hTree, HTREEITEM hParent, LPITEMIDLIST pidl, const char* pszName,
                       bool bChildren)
{
    TVINSERTSTRUCTA insert{};
    insert.hParent = hParent;
    insert.hInsertAfter = TVI_LAST;
    insert.item.mask = TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_CHILDREN | TVIF_PARAM;
    insert.item.pszText = const_cast<LPSTR>(pszName);
    insert.item.iImage = IconOf(pidl, 0);
    insert.item.iSelectedImage = IconOf(pidl, SHGFI_OPENICON);
    // A branch shows a button before it is filled; FillBranch removes the button if the branch
    // turns out empty.
    insert.item.cChildren = bChildren ? 1 : 0;
    insert.item.lParam = reinterpret_cast<LPARAM>(pidl);
    const auto hItem = reinterpret_cast<HTREEITEM>(
        SendMessageA(hTree, TVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&insert)));
    // A failed insert means the tree never took the list, so it is freed here; otherwise
    // TVN_DELETEITEMA frees it.
    if (hItem == nullptr)
        ILFree(pidl);
    return hItem;
}

IShellFolder* BindFolder(LPCITEMIDLIST pidl)
{
    IShellFolder* pDesktop = nullptr;
    if (SHGetDesktopFolder(&pDesktop) != S_OK)
        return nullptr;
    // An empty list names the desktop itself, so the desktop is returned without binding.
    if (ComponentsOf(pidl).empty())
        return pDesktop;
    IShellFolder* pFolder = nullptr;
    pDesktop->BindToObject(pidl, nullptr, IID_IShellFolder, reinterpret_cast<void**>(&pFolder));
    pDesktop->Release();
    return pFolder;
}

// The item's sub-folders, in the folder's order; an item that turns out to
// have none loses its button.
void FillBranch(HWND hTree, HTREEITEM hItem)
{
    const LPCITEMIDLIST pidlFolder = ListOf(hTree, hItem);
    IShellFolder* pFolder = BindFolder(pidlFolder);
    IEnumIDList* pEnum = nullptr;
    if (pFolder != nullptr && pFolder->EnumObjects(nullptr, SHCONTF_FOLDERS, &pEnum) == S_OK)
    {
        LPITEMIDLIST pidlChild = nullptr;
        ULONG nFetched = 0;
        while (pEnum->Next(1, &pidlChild, &nFetched) == S_OK && nFetched == 1)
        {
            STRRET name{};
            // GetAttributesOf takes the wanted attributes in and returns those that hold, so only
            // SFGAO_HASSUBFOLDER is asked for.
            ULONG attributes = SFGAO_HASSUBFOLDER;
            LPCITEMIDLIST children[] = {pidlChild};
            pFolder->GetAttributesOf(1, children, &attributes);
            if (pFolder->GetDisplayNameOf(pidlChild, SHGDN_NORMAL, &name) == S_OK)
                InsertFolder(hTree, hItem, ILCombine(pidlFolder, pidlChild), name.cStr,
                             (attributes & SFGAO_HASSUBFOLDER) != 0);
            ILFree(pidlChild);
        }
        pEnum->Release();
    }
    if (pFolder != nullptr)
        pFolder->Release();
    if (NextItem(hTree, hItem, TVGN_CHILD) == nullptr)
    {
        TVITEMA item{};
        item.mask = TVIF_CHILDREN | TVIF_HANDLE;
        item.hItem = hItem;
        // The zero-initialized cChildren, sent with TVIF_CHILDREN, removes the button.
        SendMessageA(hTree, TVM_SETITEMA, 0, reinterpret_cast<LPARAM>(&item));
    }
}

// Opens the branches down to the folder the path names and selects it, or
// the nearest folder on the way the tree shows.
void SelectPath(HWND hTree, const std::string& path)
{
    HTREEITEM hItem = NextItem(hTree, nullptr, TVGN_ROOT);
    // A path outside the root leaves the selection where it is.
    if (hItem == nullptr || path.empty() || !IsWithin(PathOf(ListOf(hTree, hItem)), path))
        return;
    while (PathOf(ListOf(hTree, hItem)) != path)
    {
        // Expanding sends TVN_ITEMEXPANDINGA, which fills the branch before its children are read
        // below.
        SendMessageA(hTree, TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(hItem));
        // The desktop holds the root and the home folder: the longer one
        // that holds the path is the shorter way.
        HTREEITEM hNext = nullptr;
        std::size_t nLongest = 0;
        for (HTREEITEM hChild = NextItem(hTree, hItem, TVGN_CHILD); hChild != nullptr;
             hChild = NextItem(hTree, hChild, TVGN_NEXT))
        {
            const std::string childPath = PathOf(ListOf(hTree, hChild));
            // For "/home/u/doc", both "/" and "/home/u" hold it, and the longer "/home/u" is
            // chosen.
            if (IsWithin(childPath, path) && childPath.size() > nLongest)
            {
                hNext = hChild;
                nLongest = childPath.size();
            }
        }
        // When no child holds the path, the walk stops and selects the nearest folder above it.
        if (hNext == nullptr)
            break;
        hItem = hNext;
    }
    SendMessageA(hTree, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(hItem));
}

void TellSelection(HWND hDlg, HTREEITEM hItem)
{
    BrowserState& state = *StateOf(hDlg);
    const LPCITEMIDLIST pidl = ListOf(GetDlgItem(hDlg, kTreeId), hItem);
    // Paths longer than MAX_PATH are folders all the same.
    const bool bPath = pidl != nullptr && !PathOf(pidl).empty();
    const bool bOnlyPaths = (state.pInfo->ulFlags & BIF_RETURNONLYFSDIRS) != 0;
    // OK needs an item with a list and, under BIF_RETURNONLYFSDIRS, one with a file system path.
    EnableWindow(GetDlgItem(hDlg, IDOK), pidl != nullptr && (bPath || !bOnlyPaths));
    // The callback hears nothing until after BFFM_INITIALIZED, though OK is still updated.
    if (!state.bReady || state.pInfo->lpfn == nullptr)
        return;
    // This lets OnInitDialog skip a second first notice when the callback changed the selection
    // itself.
    state.bSelectionTold = true;
    state.pInfo->lpfn(hDlg, BFFM_SELCHANGED, reinterpret_cast<LPARAM>(pidl), state.pInfo->lParam);
}

void OnInitDialog(HWND hDlg, BrowserState& state)
{
    // This must come first, because the insert and the select below send notices that read the
    // state.
    SetWindowLongPtrA(hDlg, DWLP_USER, reinterpret_cast<LONG_PTR>(&state));
    const BROWSEINFOA& info = *state.pInfo;
    SetDlgItemTextA(hDlg, kTextId, info.lpszTitle != nullptr ? info.lpszTitle : "");
    const HWND hTree = GetDlgItem(hDlg, kTreeId);
    // The tree frees its items' lists, so it gets a clone and the caller's root is left alone.
    // With no root, the tree starts at the desktop.
    LPITEMIDLIST pidlRoot = ILClone(info.pidlRoot);
    if (pidlRoot == nullptr)
        SHGetSpecialFolderLocation(hDlg, CSIDL_DESKTOP, &pidlRoot);
    SHFILEINFOA root{};
    const DWORD_PTR hImages =
        SHGetFileInfoA(reinterpret_cast<LPCSTR>(pidlRoot), 0, &root, sizeof(root),
                       SHGFI_PIDL | SHGFI_DISPLAYNAME | SHGFI_SYSICONINDEX | SHGFI_SMALLICON);
    // SHGetFileInfoA with SHGFI_SYSICONINDEX returns the system image list, whose indexes IconOf
    // gives.
    SendMessageA(hTree, TVM_SETIMAGELIST, TVSIL_NORMAL, static_cast<LPARAM>(hImages));
    const HTREEITEM hRoot = InsertFolder(hTree, TVI_ROOT, pidlRoot, root.szDisplayName, true);
    SendMessageA(hTree, TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(hRoot));
    // Selecting runs TellSelection, which enables OK; bReady is still false, so the callback hears
    // nothing yet.
    SendMessageA(hTree, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(hRoot));
    SetFocus(hTree);
    if (info.lpfn == nullptr)
        return;
    // Set before the callback, so a selection it makes during BFFM_INITIALIZED is reported to it.
    state.bReady = true;
    info.lpfn(hDlg, BFFM_INITIALIZED, 0, info.lParam);
    // The first selection is told after the callback has had its say.
    if (!state.bSelectionTold)
        TellSelection(hDlg, NextItem(hTree, nullptr, TVGN_CARET));
}

// The tree's notices; each is answered 0 (an expansion goes ahead).
void OnNotify(HWND hDlg, const NMHDR& header)
{
    if (header.idFrom != kTreeId)
        return;
    const auto& notice = reinterpret_cast<const NMTREEVIEWA&>(header);
    switch (header.code)
    {
    case TVN_ITEMEXPANDINGA:
        // Only the first expansion of an item with no children fills it, so a branch is never
        // filled twice.
        if (notice.action == TVE_EXPAND &&
            NextItem(header.hwndFrom, notice.itemNew.hItem, TVGN_CHILD) == nullptr)
            FillBranch(header.hwndFrom, notice.itemNew.hItem);
        return;
    case TVN_SELCHANGEDA:
        TellSelection(hDlg, notice.itemNew.hItem);
        return;
    case TVN_DELETEITEMA:
        // This frees the list InsertFolder gave the item, whether the deletion happens during use
        // or when the dialog closes.
        ILFree(reinterpret_cast<LPITEMIDLIST>(notice.itemOld.lParam));
        return;
    default:
        return;
    }
}

INT_PTR BrowserProc(HWND hDlg, UINT nMsg, WPARAM wParam, LPARAM lParam)
{
    if (nMsg == WM_INITDIALOG)
    {
        OnInitDialog(hDlg, *reinterpret_cast<BrowserState*>(lParam));
        // FALSE keeps the dialog manager from moving focus away from the tree that OnInitDialog
        // focused.
        return FALSE;
    }
    BrowserState* pState = StateOf(hDlg);
    // Messages that arrive before WM_INITDIALOG find no state and are left unhandled.
    if (pState == nullptr)
        return FALSE;
    const HWND hTree = GetDlgItem(hDlg, kTreeId);
    switch (nMsg)
    {
    case WM_NOTIFY:
        OnNotify(hDlg, *reinterpret_cast<const NMHDR*>(lParam));
        return FALSE;
    case BFFM_SETSELECTIONA:
        // A nonzero wParam means lParam is a path string; zero means it is an item list.
        if (lParam != 0)
            SelectPath(hTree, wParam != 0 ? std::string(reinterpret_cast<LPCSTR>(lParam))
                                          : PathOf(reinterpret_cast<LPCITEMIDLIST>(lParam)));
        return TRUE;
    case WM_COMMAND:
        // A disabled OK is ignored even when it comes from the Enter key.
        if (LOWORD(wParam) == IDOK && IsWindowEnabled(GetDlgItem(hDlg, IDOK)))
        {
            // The tree frees its own lists when the dialog is destroyed, so the chosen one is
            // cloned.
            pState->pidlChosen = ILClone(ListOf(hTree, NextItem(hTree, nullptr, TVGN_CARET)));
            EndDialog(hDlg, IDOK);
        }
        else if (LOWORD(wParam) == IDCANCEL)
        {
            EndDialog(hDlg, IDCANCEL);
        }
        return TRUE;
    default:
        return FALSE;
    }
}

// The folder a hook's answer chose, when it lies within the root; null
// otherwise.
LPITEMIDLIST AnsweredFolder(const BROWSEINFOA& info, const std::string& path)
{
    // The path must be an existing directory on disk that lies within the root.
    LPITEMIDLIST pidl = ILCreateFromPathA(path.c_str());
    if (pidl == nullptr)
        return nullptr;
    const DWORD dwAttributes = GetFileAttributesA(PathOf(pidl).c_str());
    const bool bFolder =
        dwAttributes != INVALID_FILE_ATTRIBUTES && (dwAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    if (!bFolder || !IsWithin(PathOf(info.pidlRoot), PathOf(pidl)))
    {
        ILFree(pidl);
        return nullptr;
    }
    return pidl;
}
} // namespace

LPITEMIDLIST SHBrowseForFolderA(LPBROWSEINFOA lpbi)
{
    if (lpbi == nullptr)
        return nullptr;
    ModalRequest request;
    request.kind = enModalKind::FolderDialog;
    request.hOwner = lpbi->hwndOwner;
    request.caption = kTemplate.pszCaption;
    request.text = lpbi->lpszTitle != nullptr ? lpbi->lpszTitle : "";
    request.nFlags = lpbi->ulFlags;
    request.pData = lpbi;
    request.nDefaultAnswer = IDCANCEL;
    LPITEMIDLIST pidl = nullptr;
    if (const std::optional<INT_PTR> answer = AskModalAnswer(request))
    {
        std::optional<std::string> pending;
        pending.swap(gPendingChoice);
        // The staged path is consumed either way, but it is used only with an IDOK answer.
        if (*answer == IDOK && pending)
            pidl = AnsweredFolder(*lpbi, *pending);
    }
    else
    {
        // Its address goes to WM_INITDIALOG through the init parameter.
        BrowserState state{lpbi};
        if (DialogBoxIndirectParamA(nullptr, &kTemplate, lpbi->hwndOwner, BrowserProc,
                                    reinterpret_cast<LPARAM>(&state)) == IDOK)
            pidl = state.pidlChosen;
        else
            ILFree(state.pidlChosen);
    }
    if (pidl == nullptr)
        return nullptr;
    SHFILEINFOA chosen{};
    SHGetFileInfoA(reinterpret_cast<LPCSTR>(pidl), 0, &chosen, sizeof(chosen),
                   SHGFI_PIDL | SHGFI_DISPLAYNAME | SHGFI_SYSICONINDEX | SHGFI_SMALLICON);
    if (lpbi->pszDisplayName != nullptr)
        std::memcpy(lpbi->pszDisplayName, chosen.szDisplayName, sizeof(chosen.szDisplayName));
    lpbi->iImage = chosen.iIcon;
    // The caller owns the returned list.
    return pidl;
}

void SetFolderBrowserChoice(const std::string& path)
{
    // A second call before a browse runs replaces the earlier path.
    gPendingChoice = path;
}
