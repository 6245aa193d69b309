#include "ShellTree.h"

#include "SHFileInfo.h"
#include "ShellPaths.h"
#include "WinCodePage.h"

#include <cctype>
#include <string>

BEGIN_MESSAGE_MAP(CShellTree, CTreeCtrl)
ON_WM_DESTROY()
ON_NOTIFY_REFLECT_EX(TVN_ITEMEXPANDINGA, OnItemExpanding)
ON_NOTIFY_REFLECT_EX(TVN_DELETEITEMA, OnDeleteItem)
ON_NOTIFY_REFLECT_EX(NM_RCLICK, OnRightClick)
END_MESSAGE_MAP()

namespace
{
void FreeWithShell(LPITEMIDLIST pidl)
{
    IMalloc* pMalloc = nullptr;
    if (pidl != nullptr && SHGetMalloc(&pMalloc) == S_OK)
        pMalloc->Free(pidl);
}

bool IsEmptyList(LPCITEMIDLIST pidl)
{
    return ILGetSize(pidl) <= sizeof(USHORT);
}

IShellFolder* DesktopFolder()
{
    IShellFolder* pDesktop = nullptr;
    return SHGetDesktopFolder(&pDesktop) == S_OK ? pDesktop : nullptr;
}

// The folder an item stands for, as an object of its own.
IShellFolder* BindFolder(const ShellTreeItem& record)
{
    IShellFolder* pFolder = nullptr;
    if (IsEmptyList(record.pidlRelative))
    {
        record.pParentFolder->AddRef();
        return record.pParentFolder;
    }
    if (record.pParentFolder->BindToObject(record.pidlRelative, nullptr, IID_IShellFolder,
                                           reinterpret_cast<void**>(&pFolder)) != S_OK)
        return nullptr;
    return pFolder;
}

int CALLBACK CompareItems(LPARAM lParam1, LPARAM lParam2, LPARAM)
{
    const auto* pFirst = reinterpret_cast<const ShellTreeItem*>(lParam1);
    const auto* pSecond = reinterpret_cast<const ShellTreeItem*>(lParam2);
    const HRESULT hr =
        pFirst->pParentFolder->CompareIDs(0, pFirst->pidlRelative, pSecond->pidlRelative);
    return static_cast<short>(HRESULT_CODE(hr));
}

int IconOf(LPCITEMIDLIST pidl, UINT uOpen)
{
    SHFILEINFOA info{};
    SHGetFileInfoA(reinterpret_cast<LPCSTR>(pidl), 0, &info, sizeof(info),
                   SHGFI_PIDL | SHGFI_SYSICONINDEX | SHGFI_SMALLICON | uOpen);
    return info.iIcon;
}

// A path as the tree shows it: "/" between folders, no closing separator
// but on the root, no drive letter.
std::string PlainPath(const CString& strPath)
{
    std::string path = static_cast<LPCSTR>(strPath);
    if (path.size() >= 2 && path[1] == ':' && std::isalpha(static_cast<unsigned char>(path[0])))
        path.erase(0, 2);
    for (char& ch : path)
        ch = ch == '\\' ? '/' : ch;
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path;
}
} // namespace

CShellTree::~CShellTree()
{
    if (m_hWnd != nullptr)
        DestroyWindow();
    FreeRecords();
}

void CShellTree::OnDestroy()
{
    CTreeCtrl::OnDestroy();
    // Items the parent did not reflect the deletion of.
    FreeRecords();
}

void CShellTree::FreeRecords()
{
    while (!m_records.empty())
        FreeRecord(*m_records.begin());
}

ShellTreeItem* CShellTree::RecordOf(HTREEITEM hItem) const
{
    auto* pRecord =
        hItem != nullptr ? reinterpret_cast<ShellTreeItem*>(GetItemData(hItem)) : nullptr;
    return m_records.count(pRecord) != 0 ? pRecord : nullptr;
}

void CShellTree::EnableImages()
{
    HIMAGELIST hSmall = nullptr;
    CSHFileInfo().GetSystemImageList(&hSmall, nullptr);
    SendMessage(TVM_SETIMAGELIST, TVSIL_NORMAL, reinterpret_cast<LPARAM>(hSmall));
}

HTREEITEM CShellTree::InsertFolder(IShellFolder* pFolder, LPCITEMIDLIST pidlRelative,
                                   LPCITEMIDLIST pidlFull, LPCSTR lpszName, bool bChildren,
                                   HTREEITEM hParent)
{
    auto* pRecord = new ShellTreeItem{pFolder, ILClone(pidlRelative), ILClone(pidlFull)};
    pFolder->AddRef();
    m_records.insert(pRecord);
    TVINSERTSTRUCTA insert{};
    insert.hParent = hParent;
    insert.hInsertAfter = TVI_LAST;
    insert.item.mask = TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_CHILDREN | TVIF_PARAM;
    insert.item.pszText = const_cast<LPSTR>(lpszName);
    insert.item.iImage = IconOf(pidlFull, 0);
    insert.item.iSelectedImage = IconOf(pidlFull, SHGFI_OPENICON);
    insert.item.cChildren = bChildren ? 1 : 0;
    insert.item.lParam = reinterpret_cast<LPARAM>(pRecord);
    const HTREEITEM hItem = InsertItem(&insert);
    if (hItem == nullptr)
        FreeRecord(pRecord);
    return hItem;
}

void CShellTree::FillTreeView(IShellFolder* pFolder, LPCITEMIDLIST pidlFolder, HTREEITEM hParent)
{
    IEnumIDList* pEnum = nullptr;
    if (pFolder->EnumObjects(m_hWnd, SHCONTF_FOLDERS | SHCONTF_INCLUDEHIDDEN, &pEnum) != S_OK)
        return;
    LPITEMIDLIST pidlChild = nullptr;
    ULONG nFetched = 0;
    while (pEnum->Next(1, &pidlChild, &nFetched) == S_OK && nFetched == 1)
    {
        ULONG attributes = SFGAO_FOLDER | SFGAO_HASSUBFOLDER;
        LPCITEMIDLIST children[] = {pidlChild};
        STRRET name{};
        // The shell answers names as text of the ANSI page.
        if (pFolder->GetAttributesOf(1, children, &attributes) == S_OK && attributes != 0 &&
            pFolder->GetDisplayNameOf(pidlChild, SHGDN_NORMAL, &name) == S_OK &&
            name.uType == STRRET_CSTR)
        {
            LPITEMIDLIST pidlFull = ILCombine(pidlFolder, pidlChild);
            InsertFolder(pFolder, pidlChild, pidlFull, name.cStr,
                         (attributes & SFGAO_HASSUBFOLDER) != 0, hParent);
            FreeWithShell(pidlFull);
        }
        FreeWithShell(pidlChild);
    }
    pEnum->Release();
    SortBranch(hParent);
}

void CShellTree::SortBranch(HTREEITEM hParent)
{
    TVSORTCB sort{};
    sort.hParent = hParent;
    sort.lpfnCompare = CompareItems;
    SortChildrenCB(&sort);
}

void CShellTree::PopulateTree()
{
    IShellFolder* pDesktop = DesktopFolder();
    LPITEMIDLIST pidlDesktop = nullptr;
    if (pDesktop == nullptr ||
        SHGetSpecialFolderLocation(m_hWnd, CSIDL_DESKTOP, &pidlDesktop) != S_OK)
    {
        if (pDesktop != nullptr)
            pDesktop->Release();
        return;
    }
    DeleteAllItems();
    FillTreeView(pDesktop, pidlDesktop, TVI_ROOT);
    FreeWithShell(pidlDesktop);
    pDesktop->Release();
}

void CShellTree::PopulateTree(int nFolder)
{
    LPITEMIDLIST pidl = nullptr;
    if (SHGetSpecialFolderLocation(m_hWnd, nFolder, &pidl) == S_OK)
        PopulateFolder(pidl);
}

void CShellTree::PopulateTree(LPCSTR lpszPath)
{
    IShellFolder* pDesktop = DesktopFolder();
    if (pDesktop == nullptr || lpszPath == nullptr)
    {
        if (pDesktop != nullptr)
            pDesktop->Release();
        return;
    }
    const int nWide = MultiByteToWideChar(CP_ACP, 0, lpszPath, -1, nullptr, 0);
    std::u16string wide(static_cast<std::size_t>(nWide > 0 ? nWide : 1), u'\0');
    MultiByteToWideChar(CP_ACP, 0, lpszPath, -1, wide.data(), nWide);
    LPITEMIDLIST pidl = nullptr;
    const HRESULT hr =
        pDesktop->ParseDisplayName(m_hWnd, nullptr, wide.data(), nullptr, &pidl, nullptr);
    pDesktop->Release();
    if (hr == S_OK)
        PopulateFolder(pidl);
}

// The folder as the root, its branch filled, expanded and selected; the
// list is freed.
void CShellTree::PopulateFolder(LPITEMIDLIST pidlFolder)
{
    IShellFolder* pDesktop = DesktopFolder();
    SHFILEINFOA info{};
    if (pDesktop == nullptr || !SHGetFileInfoA(reinterpret_cast<LPCSTR>(pidlFolder), 0, &info,
                                               sizeof(info), SHGFI_PIDL | SHGFI_DISPLAYNAME))
    {
        if (pDesktop != nullptr)
            pDesktop->Release();
        FreeWithShell(pidlFolder);
        return;
    }
    DeleteAllItems();
    const HTREEITEM hRoot =
        InsertFolder(pDesktop, pidlFolder, pidlFolder, info.szDisplayName, true, TVI_ROOT);
    pDesktop->Release();
    FreeWithShell(pidlFolder);
    if (hRoot == nullptr)
        return;
    // Filled here too: a parent that reflects no notices still shows it.
    FillBranch(hRoot);
    Expand(hRoot, TVE_EXPAND);
    SelectItem(hRoot);
}

void CShellTree::OnFolderExpanding(NMHDR* pNMHDR, LRESULT* pResult)
{
    *pResult = 0;
    const auto* pTreeView = reinterpret_cast<const NMTREEVIEWA*>(pNMHDR);
    if (pTreeView->action == TVE_EXPAND)
        FillBranch(pTreeView->itemNew.hItem);
}

void CShellTree::FillBranch(HTREEITEM hItem)
{
    ShellTreeItem* pRecord = RecordOf(hItem);
    // A branch fills once, also when a host passes the notice on as well.
    if (pRecord == nullptr || (GetItemState(hItem, TVIS_EXPANDEDONCE) & TVIS_EXPANDEDONCE) != 0 ||
        GetChildItem(hItem) != nullptr)
        return;
    if (IShellFolder* pFolder = BindFolder(*pRecord))
    {
        FillTreeView(pFolder, pRecord->pidlFull, hItem);
        pFolder->Release();
    }
}

void CShellTree::OnDeleteShellItem(NMHDR* pNMHDR, LRESULT* pResult)
{
    *pResult = 0;
    FreeRecord(
        reinterpret_cast<ShellTreeItem*>(reinterpret_cast<NMTREEVIEWA*>(pNMHDR)->itemOld.lParam));
}

// Records the tree no longer owns (freed before) are left alone.
void CShellTree::FreeRecord(ShellTreeItem* pRecord)
{
    if (m_records.erase(pRecord) == 0)
        return;
    pRecord->pParentFolder->Release();
    FreeWithShell(pRecord->pidlRelative);
    FreeWithShell(pRecord->pidlFull);
    delete pRecord;
}

HTREEITEM CShellTree::ItemUnderMouse() const
{
    CPoint point;
    ::GetCursorPos(&point);
    ScreenToClient(&point);
    UINT nFlags = 0;
    const HTREEITEM hItem = HitTest(point, &nFlags);
    return (nFlags & TVHT_ONITEM) != 0 ? hItem : nullptr;
}

CString CShellTree::FolderPathOf(HTREEITEM hItem) const
{
    const ShellTreeItem* pRecord = RecordOf(hItem);
    if (pRecord == nullptr)
        return CString();
    ULONG attributes = SFGAO_FOLDER | SFGAO_FILESYSTEM;
    LPCITEMIDLIST items[] = {pRecord->pidlRelative};
    if (pRecord->pParentFolder->GetAttributesOf(1, items, &attributes) != S_OK ||
        attributes != (SFGAO_FOLDER | SFGAO_FILESYSTEM))
        return CString();
    return PathOfItemIds(pRecord->pidlFull);
}

void CShellTree::GetContextMenu(NMHDR*, LRESULT* pResult)
{
    *pResult = 0;
    const ShellTreeItem* pRecord = RecordOf(ItemUnderMouse());
    if (pRecord == nullptr)
        return;
    LPCITEMIDLIST items[] = {pRecord->pidlRelative};
    IContextMenu* pMenu = nullptr;
    CString strMessage;
    HRESULT hr = pRecord->pParentFolder->GetUIObjectOf(m_hWnd, 1, items, IID_IContextMenu, nullptr,
                                                       reinterpret_cast<void**>(&pMenu));
    if (FAILED(hr) || pMenu == nullptr)
    {
        strMessage.Format("GetUIObjectOf failed! hr=%lx", static_cast<unsigned long>(ULONG(hr)));
        MessageBox(strMessage);
        return;
    }
    CMenu popup;
    popup.CreatePopupMenu();
    pMenu->QueryContextMenu(popup.GetSafeHmenu(), 0, 1, 0x7FFF, CMF_NORMAL);
    CPoint point;
    ::GetCursorPos(&point);
    const UINT nCommand = popup.TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON | TPM_RETURNCMD,
                                               point.x, point.y, this);
    if (nCommand > 0)
    {
        CMINVOKECOMMANDINFO command{};
        command.cbSize = sizeof(command);
        command.hwnd = m_hWnd;
        command.lpVerb = MAKEINTRESOURCE(nCommand - 1);
        command.nShow = SW_SHOWNORMAL;
        hr = pMenu->InvokeCommand(&command);
        if (FAILED(hr))
        {
            strMessage.Format("InvokeCommand failed. hr=%lx",
                              static_cast<unsigned long>(ULONG(hr)));
            MessageBox(strMessage);
        }
    }
    pMenu->Release();
}

BOOL CShellTree::OnFolderSelected(NMHDR*, LRESULT* pResult, CString& strFolderPath)
{
    *pResult = 0;
    const HTREEITEM hItem = ItemUnderMouse();
    if (hItem == nullptr)
        return FALSE;
    SelectItem(hItem);
    const CString strPath = FolderPathOf(hItem);
    if (strPath.IsEmpty())
        return FALSE;
    strFolderPath = strPath;
    return TRUE;
}

BOOL CShellTree::GetSelectedFolderPath(CString& strFolderPath)
{
    const CString strPath = FolderPathOf(GetSelectedItem());
    if (strPath.IsEmpty())
        return FALSE;
    strFolderPath = strPath;
    if (strFolderPath[strFolderPath.GetLength() - 1] != '/')
        strFolderPath += "/";
    return TRUE;
}

bool CShellTree::SearchTree(HTREEITEM hItem, CString strSearchName, enFindAttribs attr)
{
    HTREEITEM hFound = nullptr;
    for (HTREEITEM h = hItem; h != nullptr; h = GetNextSiblingItem(h))
    {
        const CString strKey = attr == type_drive ? FolderPathOf(h) : GetItemText(h);
        if (strKey.IsEmpty())
            continue;
        if (strKey == strSearchName)
        {
            hFound = h;
            break;
        }
        if (hFound == nullptr && strKey.CompareNoCase(strSearchName) == 0)
            hFound = h;
    }
    if (hFound == nullptr)
        return false;
    EnsureVisible(hFound);
    SelectItem(hFound);
    return true;
}

void CShellTree::TunnelTree(CString strFindPath)
{
    if (!CSHFileInfo(strFindPath).Exist())
    {
        MessageBox(strFindPath, "Folder not found", MB_ICONSTOP);
        return;
    }
    const std::string path = PlainPath(strFindPath);
    // The walk starts at the top item (or a child of the root) whose path
    // holds the longest part of the path: a drive's root, a mount point, the
    // home folder or the tree's own root.
    const HTREEITEM hRoot = GetRootItem();
    std::string start = path;
    bool bFound = false;
    while (!bFound)
    {
        bFound = SearchTree(hRoot, start.c_str(), type_drive) ||
                 SearchTree(GetChildItem(hRoot), start.c_str(), type_drive);
        if (bFound || start == "/" || start.empty())
            break;
        const std::size_t nSlash = start.find_last_of('/');
        start = nSlash == 0 ? "/" : start.substr(0, nSlash);
    }
    if (!bFound)
        return;
    std::size_t nAt = start.size();
    while (nAt < path.size())
    {
        const std::size_t nStart = path[nAt] == '/' ? nAt + 1 : nAt;
        std::size_t nEnd = path.find('/', nStart);
        if (nEnd == std::string::npos)
            nEnd = path.size();
        nAt = nEnd;
        if (nEnd == nStart)
            continue;
        const HTREEITEM hSelected = GetSelectedItem();
        FillBranch(hSelected);
        Expand(hSelected, TVE_EXPAND);
        if (!SearchTree(GetChildItem(hSelected), path.substr(nStart, nEnd - nStart).c_str(),
                        type_folder))
            break;
    }
}

LRESULT CShellTree::SendMessageToParent(UINT nCode)
{
    if (!::IsWindow(m_hWnd))
        return 0;
    CWnd* pTarget = GetOwner();
    if (pTarget == nullptr)
        pTarget = GetParent();
    if (pTarget == nullptr || !::IsWindow(pTarget->m_hWnd))
        return 0;
    NMHDR header{};
    header.hwndFrom = m_hWnd;
    header.idFrom = static_cast<UINT_PTR>(GetDlgCtrlID());
    header.code = nCode;
    return pTarget->SendMessage(WM_NOTIFY, header.idFrom, reinterpret_cast<LPARAM>(&header));
}

BOOL CShellTree::OnItemExpanding(NMHDR* pNMHDR, LRESULT* pResult)
{
    OnFolderExpanding(pNMHDR, pResult);
    return FALSE;
}

BOOL CShellTree::OnDeleteItem(NMHDR* pNMHDR, LRESULT* pResult)
{
    OnDeleteShellItem(pNMHDR, pResult);
    return FALSE;
}

BOOL CShellTree::OnRightClick(NMHDR* pNMHDR, LRESULT* pResult)
{
    GetContextMenu(pNMHDR, pResult);
    return FALSE;
}
