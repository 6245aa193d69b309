// The tabbed docking bar: its tab control along the bottom, the views
// above it, and a tip for each tab.
#include "TabCtrlBar.h"

#include "TabbedViews.h"
#include "WinSysMetrics.h"

#include <algorithm>

namespace
{
constexpr UINT kTabCtrlId = 1000;
// Between the child area's edge and the views, and the room a row of tabs
// takes at the bottom.
constexpr int kViewInset = 3;
constexpr int kTabRowHeight = 21;

// The text of the tab control's own tip of a tab; a tab's tool is named by
// its index, 0 included (which the tip wrapper would take for the whole
// window).
void SetTabTipText(HWND hTip, HWND hTabs, UINT_PTR nTool, LPCSTR lpszText)
{
    TOOLINFOA info{};
    info.cbSize = sizeof(info);
    info.hwnd = hTabs;
    info.uId = nTool;
    info.lpszText = const_cast<LPSTR>(lpszText);
    ::SendMessageA(hTip, TTM_UPDATETIPTEXTA, 0, reinterpret_cast<LPARAM>(&info));
}

BOOL MakeMessageFont(CFont& font)
{
    NONCLIENTMETRICSA metrics{};
    metrics.cbSize = sizeof(metrics);
    if (!::SystemParametersInfoA(SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0))
        return FALSE;
    return font.CreateFontIndirect(&metrics.lfMessageFont);
}
} // namespace

IMPLEMENT_DYNAMIC(CTabCtrlBar, CSizeControlBar)

BEGIN_MESSAGE_MAP(CTabCtrlBar, CSizeControlBar)
ON_WM_CREATE()
ON_WM_SIZE()
ON_WM_SHOWWINDOW()
ON_NOTIFY(TCN_SELCHANGE, kTabCtrlId, OnTabSelChange)
END_MESSAGE_MAP()

CTabCtrlBar::CTabCtrlBar() : m_pViews(std::make_unique<CTabbedViews>()) {}

CTabCtrlBar::~CTabCtrlBar() = default;

int CTabCtrlBar::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CSizeControlBar::OnCreate(lpCreateStruct) == -1)
        return -1;
    if (!m_tabctrl.Create(WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | TCS_TOOLTIPS | TCS_BOTTOM,
                          CRect(0, 0, 0, 0), this, kTabCtrlId))
        return -1;
    m_ToolTip = m_tabctrl.GetToolTips();
    if (MakeMessageFont(m_font))
        m_tabctrl.SetFont(&m_font);
    m_pViews->SetTabs(m_tabctrl.m_hWnd);
    return 0;
}

BOOL CTabCtrlBar::AddView(LPCSTR lpszLabel, CRuntimeClass* pViewClass, CCreateContext* pContext)
{
    if (pViewClass == nullptr || m_hWnd == nullptr)
        return FALSE;
    CCreateContext context{.m_pNewViewClass = pViewClass, .m_pCurrentFrame = GetDockingFrame()};
    const int nView = m_pViews->GetCount();
    CWnd* pWnd = CreateTabbedView(this, pViewClass, pContext != nullptr ? pContext : &context,
                                  WS_CHILD | WS_VISIBLE | WS_BORDER,
                                  AFX_IDW_PANE_FIRST + static_cast<UINT>(nView));
    if (pWnd == nullptr)
        return FALSE;
    const CString strLabel = CutTabText(lpszLabel);
    m_pViews->Insert(nView, TabbedView{pWnd, strLabel, strLabel, m_nNextToolTipId}, nView);
    // The tab's tip exists once the tabs are laid out.
    LayoutViews();
    RenumberToolTips();
    SetActiveView(nView);
    return TRUE;
}

void CTabCtrlBar::RenumberToolTips()
{
    m_ToolTip = m_tabctrl.GetToolTips();
    const int nCount = m_pViews->GetCount();
    for (int i = 0; i < nCount; ++i)
    {
        TabbedView* pView = m_pViews->GetAt(i);
        pView->uiToolTipId = static_cast<UINT>(i);
        if (m_ToolTip != nullptr)
            SetTabTipText(m_ToolTip->m_hWnd, m_tabctrl.m_hWnd, pView->uiToolTipId,
                          pView->strToolTip);
    }
    m_nNextToolTipId = static_cast<UINT>(nCount);
}

void CTabCtrlBar::RemoveView(int nView)
{
    if (m_pViews->TakeOut(nView) != nullptr)
        RenumberToolTips();
}

void CTabCtrlBar::DeleteView(int nView)
{
    CWnd* pWnd = m_pViews->TakeOut(nView);
    if (pWnd == nullptr)
        return;
    pWnd->DestroyWindow();
    RenumberToolTips();
}

void CTabCtrlBar::DeleteView(CRuntimeClass* pViewClass)
{
    DeleteView(m_pViews->Find(pViewClass));
}

void CTabCtrlBar::SetActiveView(int nNewTab)
{
    m_pViews->Activate(nNewTab);
}

void CTabCtrlBar::SetActiveView(CRuntimeClass* pViewClass)
{
    SetActiveView(m_pViews->Find(pViewClass));
}

CWnd* CTabCtrlBar::GetActiveView() const
{
    return m_pViews->GetActiveView();
}

CWnd* CTabCtrlBar::GetView(int nView) const
{
    return m_pViews->GetView(nView);
}

CWnd* CTabCtrlBar::GetView(CRuntimeClass* pViewClass) const
{
    return GetView(m_pViews->Find(pViewClass));
}

CString CTabCtrlBar::GetViewName(int nView) const
{
    const TabbedView* pView = m_pViews->GetAt(nView);
    return pView != nullptr ? pView->strTitle : CString();
}

CString CTabCtrlBar::GetViewName(CRuntimeClass* pViewClass) const
{
    return GetViewName(m_pViews->Find(pViewClass));
}

void CTabCtrlBar::SetViewToolTip(int nView, LPCSTR lpszLabel)
{
    TabbedView* pView = m_pViews->GetAt(nView);
    if (pView == nullptr)
        return;
    pView->strToolTip = lpszLabel != nullptr ? lpszLabel : "";
    RenumberToolTips();
}

void CTabCtrlBar::SetViewToolTip(CRuntimeClass* pViewClass, LPCSTR lpszLabel)
{
    SetViewToolTip(m_pViews->Find(pViewClass), lpszLabel);
}

CImageList* CTabCtrlBar::SetTabImageList(CImageList* pImageList)
{
    return m_tabctrl.SetImageList(pImageList);
}

BOOL CTabCtrlBar::ModifyTabStyle(DWORD dwRemove, DWORD dwAdd, UINT nFlags)
{
    const BOOL bChanged = m_tabctrl.ModifyStyle(dwRemove, dwAdd, nFlags);
    LayoutViews();
    return bChanged;
}

void CTabCtrlBar::LayoutViews()
{
    if (m_tabctrl.m_hWnd == nullptr)
        return;
    CRect rect;
    GetChildRect(rect);
    m_tabctrl.MoveWindow(&rect);
    rect.DeflateRect(kViewInset, kViewInset);
    rect.bottom -= kTabRowHeight * m_tabctrl.GetRowCount();
    m_pViews->Place(rect);
}

CSize CTabCtrlBar::GetMinClientSize(BOOL) const
{
    const int nRows = m_tabctrl.m_hWnd != nullptr ? std::max(1, m_tabctrl.GetRowCount()) : 1;
    return CSize(0, kTabRowHeight * nRows + 2 * kViewInset);
}

void CTabCtrlBar::OnSize(UINT nType, int cx, int cy)
{
    CSizeControlBar::OnSize(nType, cx, cy);
    LayoutViews();
}

void CTabCtrlBar::OnShowWindow(BOOL bShow, UINT nStatus)
{
    CSizeControlBar::OnShowWindow(bShow, nStatus);
    if (!bShow)
        m_pViews->LeaveActiveViewOf(GetDockingFrame());
}

void CTabCtrlBar::OnTabSelChange(NMHDR*, LRESULT* pResult)
{
    SetActiveView(m_tabctrl.GetCurSel());
    *pResult = 0;
}
