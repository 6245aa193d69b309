// The folder bar under the mouse, and the notifications of its heading.
#include "FolderCtrl.h"

namespace
{
// While a bar or a button is hot, the pointer is looked for this often: the
// control hears of no move once it has left for another window.
constexpr UINT_PTR kHoverTimer = 1;
constexpr UINT kHoverInterval = 250;

bool IsEscape(const MSG& msg)
{
    return (msg.message == WM_KEYDOWN || msg.message == WM_SYSKEYDOWN) && msg.wParam == VK_ESCAPE;
}
} // namespace

void CFolderCtrl::OnMouseMove(UINT nFlags, CPoint point)
{
    CWnd::OnMouseMove(nFlags, point);
    // While one of its children has the focus the bar stays as it is.
    const HWND hFocus = ::GetFocus();
    if (hFocus != nullptr && hFocus != m_hWnd && ::IsChild(m_hWnd, hFocus))
        return;
    int nFolder = -1;
    const int nHit = HitTestEx(point, &nFolder);
    HighlightFolder(nHit != FCHT_NOWHERE ? nFolder : -1);
    HighlightDropDown(nHit == FCHT_DROPDOWN ? nFolder : -1);
    if (m_nHotFolder >= 0 || m_nHotDropDown >= 0)
        SetTimer(kHoverTimer, kHoverInterval, nullptr);
}

// The pointer gone to another window (the selected folder's child among
// them) takes the hot look off the bar and its button.
void CFolderCtrl::OnTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent != kHoverTimer)
    {
        CWnd::OnTimer(nIDEvent);
        return;
    }
    CPoint point;
    ::GetCursorPos(&point);
    if (::WindowFromPoint(point) == m_hWnd)
        return;
    HighlightFolder(-1);
    HighlightDropDown(-1);
    KillTimer(kHoverTimer);
}

void CFolderCtrl::OnLButtonDown(UINT nFlags, CPoint point)
{
    SetFocus();
    if (!PressAt(point, false))
        CWnd::OnLButtonDown(nFlags, point);
}

void CFolderCtrl::OnLButtonDblClk(UINT nFlags, CPoint point)
{
    if (!PressAt(point, true))
        CWnd::OnLButtonDblClk(nFlags, point);
}

// A press on a drop-down button, or on a bar: a single one selects when
// released there, the second of a double click selects at once and tells
// of the double click. FALSE when it hit no bar.
bool CFolderCtrl::PressAt(CPoint point, bool bDouble)
{
    int nFolder = -1;
    switch (HitTestEx(point, &nFolder))
    {
    case FCHT_DROPDOWN:
        PressDropDown(nFolder);
        return true;
    case FCHT_BAR:
        if (bDouble)
        {
            if (nFolder != m_nSelected)
                SetSelFolder(nFolder, TRUE);
            Notify(static_cast<int>(NM_DBLCLK), nFolder, 0);
        }
        else if (StartTrack(nFolder) && nFolder != m_nSelected)
        {
            SetSelFolder(nFolder, TRUE);
            Notify(static_cast<int>(NM_CLICK), nFolder, 0);
        }
        return true;
    default:
        return false;
    }
}

void CFolderCtrl::OnRButtonUp(UINT nFlags, CPoint point)
{
    if (!NotifyHit(static_cast<int>(NM_RCLICK), point))
        CWnd::OnRButtonUp(nFlags, point);
}

void CFolderCtrl::OnRButtonDblClk(UINT nFlags, CPoint point)
{
    if (!NotifyHit(static_cast<int>(NM_RDBLCLK), point))
        CWnd::OnRButtonDblClk(nFlags, point);
}

// Tells of a click on a bar (sub-item 0) or its drop-down button (-1);
// FALSE when it hit no bar.
bool CFolderCtrl::NotifyHit(int nCode, CPoint point)
{
    int nFolder = -1;
    const int nHit = HitTestEx(point, &nFolder);
    if (nHit == FCHT_NOWHERE)
        return false;
    Notify(nCode, nFolder, nHit == FCHT_DROPDOWN ? -1 : 0);
    return true;
}

BOOL CFolderCtrl::OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message)
{
    if (nHitTest == HTCLIENT && m_hFolderCursor != nullptr)
    {
        CPoint point;
        ::GetCursorPos(&point);
        ScreenToClient(&point);
        if (HitTestEx(point, nullptr) != FCHT_NOWHERE)
        {
            ::SetCursor(m_hFolderCursor);
            return TRUE;
        }
    }
    return CWnd::OnSetCursor(pWnd, nHitTest, message);
}

// The button shows pressed while its owner hears of the click.
void CFolderCtrl::PressDropDown(int nFolder)
{
    {
        CClientDC dc(this);
        DrawDropDown(dc, GetDropDownRect(nFolder), enDropDown::Pressed);
    }
    Notify(static_cast<int>(NM_CLICK), nFolder, -1);
    if (!IsValidFolder(nFolder) || GetSafeHwnd() == nullptr)
        return;
    CClientDC dc(this);
    DrawDropDown(dc, GetDropDownRect(nFolder),
                 nFolder == m_nHotDropDown ? enDropDown::Hot : enDropDown::Normal);
}

// The bar shows pushed while the pointer stays on it, until the button
// comes up or Escape is pressed (both count where the pointer is then); a
// lost capture ends it without a click. TRUE when it ended on the bar.
bool CFolderCtrl::StartTrack(int nFolder)
{
    const auto onBar = [this, nFolder](CPoint point)
    {
        int nHit = -1;
        return HitTestEx(point, &nHit) == FCHT_BAR && nHit == nFolder;
    };
    SetCapture();
    bool bPushed = true;
    {
        CClientDC dc(this);
        DrawBar(dc, nFolder, true);
    }
    bool bOnBar = false;
    MSG msg{};
    for (;;)
    {
        if (::GetCapture() != m_hWnd)
            break;
        if (!::GetMessageA(&msg, nullptr, 0, 0))
        {
            ::PostQuitMessage(static_cast<int>(msg.wParam));
            break;
        }
        if (msg.message == WM_MOUSEMOVE && msg.hwnd == m_hWnd)
        {
            const bool bOn = onBar(CPoint(GET_X_LPARAM(msg.lParam), GET_Y_LPARAM(msg.lParam)));
            if (bOn != bPushed)
            {
                bPushed = bOn;
                CClientDC dc(this);
                DrawBar(dc, nFolder, bPushed);
            }
            continue;
        }
        if (msg.message == WM_LBUTTONUP || IsEscape(msg))
        {
            CPoint point;
            ::GetCursorPos(&point);
            ScreenToClient(&point);
            if (msg.message == WM_LBUTTONUP)
                point = CPoint(GET_X_LPARAM(msg.lParam), GET_Y_LPARAM(msg.lParam));
            ::ReleaseCapture();
            bOnBar = onBar(point);
            break;
        }
        ::TranslateMessage(&msg);
        ::DispatchMessageA(&msg);
    }
    if (::GetCapture() == m_hWnd)
        ::ReleaseCapture();
    if (GetSafeHwnd() != nullptr)
    {
        CClientDC dc(this);
        DrawBar(dc, nFolder, false);
    }
    return bOnBar;
}

BOOL CFolderCtrl::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    const auto* pHdr = reinterpret_cast<const NMHDR*>(lParam);
    if (!HasHeader() || pHdr == nullptr || pHdr->hwndFrom != m_header.m_hWnd)
        return CWnd::OnNotify(wParam, lParam, pResult);
    const auto& header = *reinterpret_cast<const NMHEADERA*>(lParam);
    *pResult = 0;
    switch (pHdr->code)
    {
    case HDN_BEGINDRAG:
    case HDN_BEGINTRACKA:
    case HDN_ITEMDBLCLICKA:
        return TRUE;
    case HDN_ENDDRAG:
    case HDN_TRACKA:
    case HDN_ENDTRACKA:
    case HDN_ITEMCHANGEDA:
        InvalidateRect(GetFolderRect(), FALSE);
        return TRUE;
    case HDN_DIVIDERDBLCLICKA:
        AutoSizeColumn(header.iItem);
        return TRUE;
    case HDN_ITEMCLICKA:
    case HDN_ITEMCLICKW:
        OnHeaderItemClick(header);
        return TRUE;
    default:
        return CWnd::OnNotify(wParam, lParam, pResult);
    }
}

// The click sorts, then the owner hears of it as from the control.
void CFolderCtrl::OnHeaderItemClick(const NMHEADERA& header)
{
    const NMHEADERA click = header;
    SortColumn(click.iItem, TRUE);
    NotifyHeaderClick(*this, m_header, click);
}
