// The folder bar's folders, columns, geometry and selection.
#include "FolderCtrl.h"

#include "EraseClient.h"
#include "ItemSorters.h"

#include <algorithm>

IMPLEMENT_DYNCREATE(CFolderCtrl, CWnd)

BEGIN_MESSAGE_MAP(CFolderCtrl, CWnd)
ON_WM_PAINT()
ON_WM_ERASEBKGND()
ON_WM_MOUSEMOVE()
ON_WM_TIMER()
ON_WM_LBUTTONDOWN()
ON_WM_LBUTTONDBLCLK()
ON_WM_RBUTTONUP()
ON_WM_RBUTTONDBLCLK()
ON_WM_SETCURSOR()
ON_WM_SIZE()
ON_MESSAGE(WM_SETFONT, OnSetFont)
ON_MESSAGE(WM_GETFONT, OnGetFont)
END_MESSAGE_MAP()

namespace
{
constexpr int kDropDownWidth = 32;
constexpr int kSubItemInset = 4;
} // namespace

BOOL FolderCtrlRegisterClass()
{
    WNDCLASSA wndcls{};
    const HINSTANCE hInst = AfxGetInstanceHandle();
    if (::GetClassInfoA(hInst, FOLDERCTRL_CLASSNAME, &wndcls))
        return TRUE;
    wndcls.style = CS_PARENTDC | CS_DBLCLKS;
    wndcls.lpfnWndProc = ::DefWindowProcA;
    wndcls.cbWndExtra = 4;
    wndcls.hInstance = hInst;
    wndcls.hCursor = ::LoadCursorA(nullptr, IDC_ARROW);
    wndcls.hbrBackground = static_cast<HBRUSH>(::GetStockObject(LTGRAY_BRUSH));
    wndcls.lpszClassName = FOLDERCTRL_CLASSNAME;
    AfxRegisterClass(&wndcls);
    return TRUE;
}

CFolderCtrl::CSubFolder::CSubFolder(LPCSTR lpszText, CWnd* pChild, DWORD_PTR dwData, int nColumns)
    : m_texts(static_cast<std::size_t>(std::max(nColumns, 1))), m_images(m_texts.size(), -1),
      m_dwData(dwData), m_pChild(pChild)
{
    m_texts[0] = lpszText != nullptr ? lpszText : "";
}

CFolderCtrl::CFolderCtrl()
    : m_crBackground(::GetSysColor(COLOR_BACKGROUND)), m_crWindow(::GetSysColor(COLOR_WINDOW)),
      m_crBtnFace(::GetSysColor(COLOR_BTNFACE)), m_cr3DLight(::GetSysColor(COLOR_3DLIGHT)),
      m_crBtnHighlight(::GetSysColor(COLOR_BTNHIGHLIGHT)),
      m_crBtnShadow(::GetSysColor(COLOR_BTNSHADOW)), m_cr3DDkShadow(::GetSysColor(COLOR_3DDKSHADOW))
{
    FolderCtrlRegisterClass();
}

CFolderCtrl::~CFolderCtrl()
{
    if (GetSafeHwnd() != nullptr)
        DestroyWindow();
    Reset();
    if (m_hFolderCursor != nullptr)
        ::DestroyCursor(m_hFolderCursor);
}

BOOL CFolderCtrl::Create(LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle,
                         const RECT& rect, CWnd* pParentWnd, UINT nID, CCreateContext* pContext)
{
    if (!CWnd::Create(lpszClassName != nullptr ? lpszClassName : FOLDERCTRL_CLASSNAME,
                      lpszWindowName, dwStyle, rect, pParentWnd, nID, pContext))
        return FALSE;
    return Initialize();
}

// A window made elsewhere and taken over gets its heading here.
void CFolderCtrl::PreSubclassWindow()
{
    CWnd::PreSubclassWindow();
    Initialize();
}

BOOL CFolderCtrl::Initialize()
{
    if (!(m_dwFlags & FC_HEADER) || HasHeader())
        return TRUE;
    if (!m_header.CreateEx(0, WC_HEADERA, "FolderCtrlHeader",
                           WS_CHILD | WS_VISIBLE | WS_BORDER | HDS_BUTTONS | HDS_FULLDRAG | CCS_TOP,
                           CRect(0, 0, 0, 0), this, 0))
    {
        Reset();
        return FALSE;
    }
    m_header.SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(m_hFont), FALSE);
    LayoutHeader();
    return TRUE;
}

void CFolderCtrl::Reset()
{
    m_folders.clear();
    m_nSelected = 0;
    m_nHotFolder = -1;
    m_nHotDropDown = -1;
    m_sortState.Reset();
    if (HasHeader())
        m_header.RemoveAllSortImages();
    RepaintNow();
}

void CFolderCtrl::RepaintNow()
{
    if (GetSafeHwnd() == nullptr)
        return;
    Invalidate(FALSE);
    UpdateWindow();
}

// --- folders ----------------------------------------------------------------

int CFolderCtrl::AddFolder(LPCSTR lpszText, CWnd* pChild, DWORD_PTR dwData)
{
    m_folders.push_back(std::make_unique<CSubFolder>(lpszText, pChild, dwData, ColumnCount()));
    // The space between the bars shrinks by one bar.
    LayoutChildren();
    ShowSelectedChild();
    if (GetSafeHwnd() != nullptr)
        Invalidate(FALSE);
    return GetFolderCount() - 1;
}

int CFolderCtrl::AddFolder(LPCSTR lpszText, DWORD_PTR dwData)
{
    return AddFolder(lpszText, nullptr, dwData);
}

BOOL CFolderCtrl::SetFolder(int nFolder, LPCSTR lpszText, CWnd* pChild, DWORD_PTR dwData)
{
    if (!IsValidFolder(nFolder))
        return FALSE;
    CSubFolder& folder = *m_folders[static_cast<std::size_t>(nFolder)];
    folder.m_texts[0] = lpszText != nullptr ? lpszText : "";
    folder.m_dwData = dwData;
    SetFolderChild(nFolder, pChild);
    if (GetSafeHwnd() != nullptr)
        Invalidate(FALSE);
    return TRUE;
}

BOOL CFolderCtrl::SetFolder(int nFolder, LPCSTR lpszText, DWORD_PTR dwData)
{
    return SetFolder(nFolder, lpszText, nullptr, dwData);
}

// The folder that was selected stays selected where it now stands; when it
// is the one removed, the folder before it takes its place. The parent
// hears of the selection once.
BOOL CFolderCtrl::RemoveFolder(int nFolder)
{
    if (!IsValidFolder(nFolder))
        return FALSE;
    CWnd* pChild = m_folders[static_cast<std::size_t>(nFolder)]->m_pChild;
    m_folders.erase(m_folders.begin() + nFolder);
    if (pChild != nullptr && pChild->GetSafeHwnd() != nullptr)
        pChild->ShowWindow(SW_HIDE);
    m_nHotFolder = -1;
    m_nHotDropDown = -1;
    if (m_nSelected > nFolder)
        --m_nSelected;
    else if (m_nSelected == nFolder)
        m_nSelected = std::max(nFolder - 1, 0);
    if (m_folders.empty())
        m_nSelected = 0;
    else
        SelectAfterChange(m_nSelected);
    RepaintNow();
    return TRUE;
}

CFolderCtrl::CSubFolder* CFolderCtrl::GetFolderBar(int nFolder) const
{
    const int nAt = Resolve(nFolder);
    return IsValidFolder(nAt) ? m_folders[static_cast<std::size_t>(nAt)].get() : nullptr;
}

CWnd* CFolderCtrl::GetFolderChild(int nFolder) const
{
    const CSubFolder* pFolder = GetFolderBar(nFolder);
    return pFolder != nullptr ? pFolder->m_pChild : nullptr;
}

CWnd* CFolderCtrl::SetFolderChild(int nFolder, CWnd* pChild)
{
    CSubFolder* pFolder = GetFolderBar(nFolder);
    if (pFolder == nullptr)
        return nullptr;
    CWnd* pOld = pFolder->m_pChild;
    if (pOld != nullptr && pOld != pChild && pOld->GetSafeHwnd() != nullptr)
        pOld->ShowWindow(SW_HIDE);
    pFolder->m_pChild = pChild;
    LayoutChildren();
    ShowSelectedChild();
    return pOld;
}

DWORD_PTR CFolderCtrl::GetFolderData(int nFolder) const
{
    const CSubFolder* pFolder = GetFolderBar(nFolder);
    return pFolder != nullptr ? pFolder->m_dwData : 0;
}

BOOL CFolderCtrl::SetFolderData(int nFolder, DWORD_PTR dwData)
{
    CSubFolder* pFolder = GetFolderBar(nFolder);
    if (pFolder == nullptr)
        return FALSE;
    pFolder->m_dwData = dwData;
    return TRUE;
}

void CFolderCtrl::SetSelFolder(int nFolder, BOOL bNotify)
{
    if (!IsValidFolder(nFolder))
        return;
    const int nPrevious = m_nSelected;
    if (nFolder != nPrevious && IsValidFolder(nPrevious) && m_nAnimationTick >= 0 &&
        GetSafeHwnd() != nullptr && IsWindowVisible())
    {
        if (m_dwFlags & FC_SLIDE)
            AnimateScrollFolder(nPrevious, nFolder);
        else
            LineScrollFolder(nPrevious, nFolder);
    }
    m_nSelected = nFolder;
    ShowSelectedChild();
    if (GetSafeHwnd() != nullptr)
        InvalidateRect(GetFolderRect(), FALSE);
    if (bNotify)
        Notify(static_cast<int>(LVN_ITEMCHANGED), nFolder, 0);
}

// After the folders changed places or number: the selected folder shows
// at once, and the parent hears of it.
void CFolderCtrl::SelectAfterChange(int nFolder)
{
    m_nSelected = nFolder;
    LayoutChildren();
    ShowSelectedChild();
    Notify(static_cast<int>(LVN_ITEMCHANGED), nFolder, 0);
}

// Only the selected folder's child shows, over the space between the bars.
void CFolderCtrl::ShowSelectedChild()
{
    CWnd* pShown = GetFolderChild(m_nSelected);
    for (const auto& pFolder : m_folders)
    {
        CWnd* pChild = pFolder->m_pChild;
        if (pChild != nullptr && pChild != pShown && pChild->GetSafeHwnd() != nullptr &&
            pChild->IsWindowVisible())
            pChild->ShowWindow(SW_HIDE);
    }
    if (pShown == nullptr || pShown->GetSafeHwnd() == nullptr || GetSafeHwnd() == nullptr)
        return;
    pShown->MoveWindow(GetInsideRect(), TRUE);
    pShown->ShowWindow(SW_SHOW);
}

void CFolderCtrl::LayoutChildren()
{
    if (GetSafeHwnd() == nullptr)
        return;
    const CRect inside = GetInsideRect();
    for (const auto& pFolder : m_folders)
    {
        if (pFolder->m_pChild != nullptr && pFolder->m_pChild->GetSafeHwnd() != nullptr)
            pFolder->m_pChild->MoveWindow(inside, FALSE);
    }
}

void CFolderCtrl::LayoutHeader()
{
    m_nHeaderHeight = 0;
    if (!HasHeader())
        return;
    CRect client;
    GetClientRect(&client);
    m_header.MoveWindow(0, 0, client.Width(), m_nFolderHeight);
    CRect rcHeader;
    m_header.GetWindowRect(&rcHeader);
    m_nHeaderHeight = rcHeader.Height();
}

LRESULT CFolderCtrl::Notify(int nCode, int nFolder, int nSubItem)
{
    NMLISTVIEW nm{};
    nm.hdr.hwndFrom = m_hWnd;
    nm.hdr.idFrom = static_cast<UINT_PTR>(GetDlgCtrlID());
    nm.hdr.code = static_cast<UINT>(nCode);
    nm.iItem = nFolder;
    nm.iSubItem = nSubItem;
    nm.uNewState = LVIS_SELECTED | LVIS_FOCUSED;
    nm.uChanged = LVIF_STATE;
    CWnd* pTarget = GetOwner();
    if (pTarget == nullptr || pTarget->GetSafeHwnd() == nullptr)
        return 0;
    return ::SendMessageA(pTarget->m_hWnd, WM_NOTIFY, nm.hdr.idFrom, reinterpret_cast<LPARAM>(&nm));
}

// --- columns ----------------------------------------------------------------

int CFolderCtrl::ColumnCount() const
{
    return HasHeader() ? m_header.GetItemCount() : 0;
}

CSortHeaderCtrl* CFolderCtrl::GetHeaderCtrl()
{
    return HasHeader() ? &m_header : nullptr;
}

int CFolderCtrl::InsertColumn(int nCol, LPCSTR lpszHeading, int nFormat, int nWidth,
                              int /*nSubItem*/)
{
    if (!HasHeader())
        return -1;
    HDITEMA item{};
    item.mask = HDI_TEXT | HDI_FORMAT;
    item.pszText = const_cast<LPSTR>(lpszHeading != nullptr ? lpszHeading : "");
    item.fmt = HDF_STRING | (nFormat & HDF_JUSTIFYMASK);
    if (nWidth >= 0)
    {
        item.mask |= HDI_WIDTH;
        item.cxy = nWidth;
    }
    const int nAt = static_cast<int>(m_header.SendMessage(
        HDM_INSERTITEMA, static_cast<WPARAM>(std::max(nCol, 0)), reinterpret_cast<LPARAM>(&item)));
    if (nAt < 0)
        return -1;
    // Every folder keeps one text and image a column, the new one empty.
    for (const auto& pFolder : m_folders)
    {
        const auto nSlot = std::min(static_cast<std::size_t>(nAt), pFolder->m_texts.size());
        if (pFolder->m_texts.size() < static_cast<std::size_t>(ColumnCount()))
        {
            pFolder->m_texts.insert(pFolder->m_texts.begin() + static_cast<std::ptrdiff_t>(nSlot),
                                    CString());
            pFolder->m_images.insert(pFolder->m_images.begin() + static_cast<std::ptrdiff_t>(nSlot),
                                     -1);
        }
    }
    Invalidate(FALSE);
    return nAt;
}

BOOL CFolderCtrl::DeleteColumn(int nCol)
{
    if (!HasHeader() || !m_header.SendMessage(HDM_DELETEITEM, static_cast<WPARAM>(nCol)))
        return FALSE;
    for (const auto& pFolder : m_folders)
    {
        if (pFolder->m_texts.size() > 1 && nCol < static_cast<int>(pFolder->m_texts.size()))
        {
            pFolder->m_texts.erase(pFolder->m_texts.begin() + nCol);
            pFolder->m_images.erase(pFolder->m_images.begin() + nCol);
        }
    }
    Invalidate(FALSE);
    return TRUE;
}

BOOL CFolderCtrl::IsValidFolderItem(int nFolder, int nColumn) const
{
    const CSubFolder* pFolder = GetFolderBar(nFolder);
    return pFolder != nullptr && nColumn >= 0 &&
           nColumn < static_cast<int>(pFolder->m_texts.size());
}

BOOL CFolderCtrl::SetFolderItem(int nFolder, int nColumn, UINT nMask, LPCSTR lpszText, int nImage)
{
    if (!IsValidFolderItem(nFolder, nColumn))
        return FALSE;
    CSubFolder& folder = *GetFolderBar(nFolder);
    const auto nAt = static_cast<std::size_t>(nColumn);
    if (nMask & FCIF_TEXT)
        folder.m_texts[nAt] = lpszText != nullptr ? lpszText : "";
    if (nMask & FCIF_IMAGE)
        folder.m_images[nAt] = nImage;
    if (GetSafeHwnd() != nullptr)
        InvalidateRect(GetFolderBarRect(Resolve(nFolder)), FALSE);
    return TRUE;
}

BOOL CFolderCtrl::GetFolderItem(int nFolder, int nColumn, UINT nMask, CString* pText,
                                int* pImage) const
{
    if (!IsValidFolderItem(nFolder, nColumn))
        return FALSE;
    const CSubFolder& folder = *GetFolderBar(nFolder);
    const auto nAt = static_cast<std::size_t>(nColumn);
    if ((nMask & FCIF_TEXT) && pText != nullptr)
        *pText = folder.m_texts[nAt];
    if ((nMask & FCIF_IMAGE) && pImage != nullptr)
        *pImage = folder.m_images[nAt];
    return TRUE;
}

CString CFolderCtrl::GetFolderText(int nFolder, int nColumn) const
{
    CString text;
    GetFolderItem(nFolder, nColumn, FCIF_TEXT, &text, nullptr);
    return text;
}

BOOL CFolderCtrl::SetFolderText(int nFolder, int nColumn, LPCSTR lpszText)
{
    return SetFolderItem(nFolder, nColumn, FCIF_TEXT, lpszText, -1);
}

int CFolderCtrl::GetItemImage(int nFolder, int nColumn) const
{
    int nImage = -1;
    GetFolderItem(nFolder, nColumn, FCIF_IMAGE, nullptr, &nImage);
    return nImage;
}

int CFolderCtrl::GetItemExtent(int nFolder, int nColumn, CDC* pDC) const
{
    if (!IsValidFolderItem(nFolder, nColumn) || pDC == nullptr)
        return 0;
    int nExtent =
        pDC->GetTextExtent(GetFolderText(nFolder, nColumn)).cx + pDC->GetTextExtent(" ").cx + 1;
    IMAGEINFO info{};
    const int nImage = GetItemImage(nFolder, nColumn);
    if (nImage >= 0 && m_pImageList != nullptr && m_pImageList->GetImageInfo(nImage, &info))
        nExtent += info.rcImage.right - info.rcImage.left;
    return nExtent;
}

BOOL CFolderCtrl::AutoSizeColumn(int nColumn)
{
    if (!HasHeader() || nColumn < 0 || nColumn >= ColumnCount())
        return FALSE;
    CClientDC dc(this);
    CFont* pOldFont = dc.SelectObject(CFont::FromHandle(
        m_hFont != nullptr ? m_hFont : static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT))));
    int nWidth = 0;
    for (int i = 0; i < GetFolderCount(); ++i)
        nWidth = std::max(nWidth, GetItemExtent(i, nColumn, &dc));
    dc.SelectObject(pOldFont);
    HDITEMA item{};
    item.mask = HDI_WIDTH;
    item.cxy = nWidth;
    m_header.SetItem(nColumn, &item);
    InvalidateRect(GetFolderRect(), FALSE);
    return TRUE;
}

// Neighbours change places while the first goes after the second, so
// folders that compare equal keep their order.
BOOL CFolderCtrl::SortItems(PFNLVCOMPARE pfnCompare, LPARAM lParamSort)
{
    if (m_folders.empty() || pfnCompare == nullptr)
        return FALSE;
    const auto keyOf = [](const CSubFolder& folder)
    { return folder.m_lSortKey != 0 ? folder.m_lSortKey : reinterpret_cast<LPARAM>(&folder); };
    for (std::size_t nEnd = m_folders.size(); nEnd > 1; --nEnd)
    {
        bool bSwapped = false;
        for (std::size_t i = 0; i + 1 < nEnd; ++i)
        {
            if (pfnCompare(keyOf(*m_folders[i]), keyOf(*m_folders[i + 1]), lParamSort) > 0)
            {
                std::swap(m_folders[i], m_folders[i + 1]);
                bSwapped = true;
            }
        }
        if (!bSwapped)
            break;
    }
    return TRUE;
}

// The folder that was selected stays selected, at its new place.
void CFolderCtrl::SortColumn(int nColumn, BOOL bFromHeader)
{
    for (std::size_t i = 0; i < m_folders.size(); ++i)
        m_folders[i]->m_nPosition = static_cast<int>(i);
    const CSubFolder* pSelected = GetFolderBar(m_nSelected);
    m_sortState.SortColumn(GetHeaderCtrl(), nColumn, bFromHeader,
                           [this, nColumn](BOOL bAscending)
                           {
                               FolderItemSorter sorter(*this, nColumn, FALSE);
                               sorter.Sort(bAscending);
                           });
    const auto found = std::find_if(m_folders.begin(), m_folders.end(),
                                    [pSelected](const auto& p) { return p.get() == pSelected; });
    if (found != m_folders.end())
        SelectAfterChange(static_cast<int>(found - m_folders.begin()));
    if (GetSafeHwnd() != nullptr)
        InvalidateRect(GetFolderRect(), FALSE);
}

// --- appearance -------------------------------------------------------------

int CFolderCtrl::SetFolderHeight(int nHeight)
{
    const int nOld = m_nFolderHeight;
    m_nFolderHeight = nHeight;
    if (GetSafeHwnd() != nullptr)
    {
        LayoutHeader();
        LayoutChildren();
        Invalidate(FALSE);
    }
    return nOld;
}

int CFolderCtrl::CalcMinimumFolderHeight()
{
    CClientDC dc(this);
    CFont* pOldFont = dc.SelectObject(CFont::FromHandle(
        m_hFont != nullptr ? m_hFont : static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT))));
    TEXTMETRICA tm{};
    dc.GetTextMetrics(&tm);
    dc.SelectObject(pOldFont);
    return std::max(static_cast<int>(tm.tmHeight), 8);
}

CImageList* CFolderCtrl::SetImageList(CImageList* pImageList)
{
    CImageList* pOld = m_pImageList;
    m_pImageList = pImageList;
    if (GetSafeHwnd() != nullptr)
        Invalidate(FALSE);
    return pOld;
}

HCURSOR CFolderCtrl::SetFolderCursor(HCURSOR hCursor)
{
    const HCURSOR hOld = m_hFolderCursor;
    m_hFolderCursor = hCursor;
    return hOld;
}

// The bars may turn from stacked to side by side: the children follow.
void CFolderCtrl::ModifyFlag(DWORD dwRemove, DWORD dwAdd, UINT nSwpFlags)
{
    m_dwFlags = (m_dwFlags & ~dwRemove) | dwAdd;
    if (GetSafeHwnd() == nullptr)
        return;
    LayoutChildren();
    if (nSwpFlags != 0)
        SetWindowPos(nullptr, 0, 0, 0, 0, nSwpFlags | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER);
    else
        Invalidate(FALSE);
}

// --- geometry ---------------------------------------------------------------

CRect CFolderCtrl::GetFolderRect() const
{
    CRect area;
    GetClientRect(&area);
    area.top += m_nHeaderHeight;
    return area;
}

// Bars up to the selected one line up from the start of the area, the rest
// from its end; the start of bar 0 lies one pixel outside.
CRect CFolderCtrl::BarRectFor(int nFolder, int nSelected) const
{
    const CRect area = GetFolderRect();
    const int h = m_nFolderHeight;
    const int n = GetFolderCount();
    const int nStart = IsVertical() ? area.top : area.left;
    const int nEnd = IsVertical() ? area.bottom : area.right;
    const int nLead = nFolder <= nSelected ? nStart + nFolder * h - 1 : nEnd - h * (n - nFolder);
    const int nTrail =
        nFolder <= nSelected ? nStart + (nFolder + 1) * h - 1 : nEnd - h * (n - nFolder - 1);
    return IsVertical() ? CRect(area.left, nLead, area.right, nTrail)
                        : CRect(nLead, area.top, nTrail, area.bottom);
}

CRect CFolderCtrl::InsideRectFor(int nSelected) const
{
    CRect inside = GetFolderRect();
    if (!IsValidFolder(nSelected))
        return inside;
    const CRect rcSelected = BarRectFor(nSelected, nSelected);
    const bool bNext = nSelected + 1 < GetFolderCount();
    const CRect rcNext = bNext ? BarRectFor(nSelected + 1, nSelected) : inside;
    if (IsVertical())
    {
        inside.top = rcSelected.bottom;
        inside.bottom = bNext ? rcNext.top : inside.bottom;
    }
    else
    {
        inside.left = rcSelected.right;
        inside.right = bNext ? rcNext.left : inside.right;
    }
    return inside;
}

CRect CFolderCtrl::GetFolderBarRect(int nFolder) const
{
    return IsValidFolder(nFolder) ? BarRectFor(nFolder, m_nSelected) : CRect(0, 0, 0, 0);
}

CRect CFolderCtrl::GetInsideRect() const
{
    return InsideRectFor(m_nSelected);
}

CRect CFolderCtrl::GetDropDownRect(int nFolder) const
{
    CRect rc = GetFolderBarRect(nFolder);
    rc.left = std::max(rc.left, rc.right - kDropDownWidth);
    return rc;
}

CRect CFolderCtrl::GetSubItemRect(int nFolder, int nColumn, int nCode) const
{
    return SubItemRectOf(GetFolderBarRect(nFolder), nColumn, nCode);
}

// The part of a bar under a heading column.
CRect CFolderCtrl::SubItemRectOf(const CRect& rcBar, int nColumn, int nCode) const
{
    CRect rc = rcBar;
    CRect rcColumn;
    if (HasHeader() && m_header.GetItemRect(nColumn, &rcColumn))
    {
        m_header.MapWindowPoints(const_cast<CFolderCtrl*>(this), &rcColumn);
        rc.left = rcColumn.left;
        rc.right = rcColumn.right;
    }
    if (nCode == FCSR_ICON)
        rc.DeflateRect(0, kSubItemInset);
    return rc;
}

int CFolderCtrl::HitTestEx(CPoint point, int* pFolder) const
{
    for (int i = 0; i < GetFolderCount(); ++i)
    {
        if (!GetFolderBarRect(i).PtInRect(point))
            continue;
        if (pFolder != nullptr)
            *pFolder = i;
        return (m_dwFlags & FC_DROPDOWN) && GetDropDownRect(i).PtInRect(point) ? FCHT_DROPDOWN
                                                                               : FCHT_BAR;
    }
    if (pFolder != nullptr)
        *pFolder = -1;
    return FCHT_NOWHERE;
}

// --- messages ---------------------------------------------------------------

BOOL CFolderCtrl::OnEraseBkgnd(CDC* pDC)
{
    return EraseClient(*this, *pDC, m_crBackground);
}

void CFolderCtrl::OnSize(UINT nType, int cx, int cy)
{
    CWnd::OnSize(nType, cx, cy);
    LayoutHeader();
    LayoutChildren();
    Invalidate(FALSE);
}

LRESULT CFolderCtrl::OnSetFont(WPARAM wParam, LPARAM lParam)
{
    m_hFont = reinterpret_cast<HFONT>(wParam);
    if (HasHeader())
        m_header.SendMessage(WM_SETFONT, wParam, lParam);
    if (LOWORD(lParam))
        Invalidate(FALSE);
    return 0;
}

LRESULT CFolderCtrl::OnGetFont(WPARAM, LPARAM)
{
    return reinterpret_cast<LRESULT>(m_hFont);
}
