#include "ListRows.h"

#include "WinMessages.h"
#include "WinPaint.h"
#include "WinScrollBar.h"
#include "WinWindow.h"

#include <algorithm>

namespace
{
// The pixels a sideways line step moves: about a character or an indent.
constexpr int kColumnStep = 16;

// The position after the scroll-bar request nCode on the bar nBar, moving by
// nLine or a page of nPage, kept so that the page stays within nCount; -1
// for a request that moves nothing. The horizontal codes share the values
// of the vertical ones (line, page, thumb, the ends).
int ScrolledPosition(HWND hWnd, int nBar, WORD nCode, int nPos, int nLine, int nPage, int nCount)
{
    switch (nCode)
    {
    case SB_LINEUP:
        nPos -= nLine;
        break;
    case SB_LINEDOWN:
        nPos += nLine;
        break;
    case SB_PAGEUP:
        nPos -= nPage;
        break;
    case SB_PAGEDOWN:
        nPos += nPage;
        break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION:
    {
        SCROLLINFO info{sizeof(SCROLLINFO), SIF_TRACKPOS, 0, 0, 0, 0, 0};
        GetScrollInfo(hWnd, nBar, &info);
        nPos = info.nTrackPos;
        break;
    }
    case SB_TOP:
        nPos = 0;
        break;
    case SB_BOTTOM:
        nPos = nCount;
        break;
    default:
        return -1;
    }
    return std::clamp(nPos, 0, std::max(0, nCount - nPage));
}

int ClientWidth(HWND hWnd)
{
    RECT client{};
    GetClientRect(hWnd, &client);
    return std::max(1, static_cast<int>(client.right));
}
} // namespace

void ListRows::OnVScroll(WORD nCode)
{
    const int nTop = ScrolledPosition(m_hWnd, SB_VERT, nCode, m_nTop, 1, VisibleCount(), Count());
    if (nTop < 0 || nTop == m_nTop)
        return;
    m_nTop = nTop;
    UpdateScrollBar();
    InvalidateRect(m_hWnd, nullptr, TRUE);
}

void ListRows::OnMouseWheel(WPARAM wParam)
{
    const WORD nCode = GET_WHEEL_DELTA_WPARAM(wParam) > 0 ? SB_LINEUP : SB_LINEDOWN;
    if ((LOWORD(wParam) & MK_SHIFT) && m_cxContent > ClientWidth(m_hWnd))
        OnHScroll(nCode);
    else
        OnVScroll(nCode);
}

void ListRows::OnHScroll(WORD nCode)
{
    const int nLeft = ScrolledPosition(m_hWnd, SB_HORZ, nCode, m_nLeft, kColumnStep,
                                       ClientWidth(m_hWnd), m_cxContent);
    if (nLeft >= 0)
        ScrollLeftTo(nLeft);
}

void ListRows::ScrollLeftTo(int nLeft)
{
    if (nLeft == m_nLeft)
        return;
    m_nLeft = nLeft;
    UpdateScrollBar();
    InvalidateRect(m_hWnd, nullptr, TRUE);
}

void ListRows::ShowRowsOnScrollBar()
{
    const int nPage = VisibleCount();
    m_nTop = std::clamp(m_nTop, 0, std::max(0, Count() - nPage));
    SCROLLINFO info{sizeof(SCROLLINFO),
                    SIF_RANGE | SIF_PAGE | SIF_POS,
                    0,
                    std::max(0, Count() - 1),
                    static_cast<UINT>(nPage),
                    m_nTop,
                    0};
    SetScrollInfo(m_hWnd, SB_VERT, &info, TRUE);
    ShowScrollBar(m_hWnd, SB_VERT, Count() > nPage);
}

void ListRows::ShowWidthOnScrollBar(int cxContent)
{
    const int nPage = ClientWidth(m_hWnd);
    m_cxContent = std::max(0, cxContent);
    m_nLeft = std::clamp(m_nLeft, 0, std::max(0, m_cxContent - nPage));
    SCROLLINFO info{sizeof(SCROLLINFO),
                    SIF_RANGE | SIF_PAGE | SIF_POS,
                    0,
                    std::max(0, m_cxContent - 1),
                    static_cast<UINT>(nPage),
                    m_nLeft,
                    0};
    SetScrollInfo(m_hWnd, SB_HORZ, &info, TRUE);
    ShowScrollBar(m_hWnd, SB_HORZ, m_cxContent > nPage);
}

void ListRows::ShowViewOnScrollBars(int cxContent)
{
    if (m_bSettingBars)
        return;
    m_bSettingBars = true;
    // A bar shown in one round narrows the page the other is set to in the
    // next; the bars only ever follow the client area, so they agree by the
    // third round at the latest.
    for (int nRound = 0; nRound < 3; ++nRound)
    {
        RECT before{};
        GetClientRect(m_hWnd, &before);
        ShowRowsOnScrollBar();
        ShowWidthOnScrollBar(cxContent);
        RECT after{};
        GetClientRect(m_hWnd, &after);
        if (before.right == after.right && before.bottom == after.bottom)
            break;
    }
    m_bSettingBars = false;
}

void ListRows::EnsureSpanVisible(int nLeft, int nRight)
{
    const int nPage = ClientWidth(m_hWnd);
    int nNewLeft = m_nLeft;
    if (nRight > nNewLeft + nPage)
        nNewLeft = nRight - nPage;
    nNewLeft = std::clamp(std::min(nNewLeft, nLeft), 0, std::max(0, m_cxContent - nPage));
    ScrollLeftTo(nNewLeft);
}

void ListRows::EnsureVisible(int nItem)
{
    if (nItem < 0 || nItem >= Count())
        return;
    const int nPage = VisibleCount();
    int nTop = m_nTop;
    if (nItem < m_nTop)
        nTop = nItem;
    else if (nItem >= m_nTop + nPage)
        nTop = nItem - nPage + 1;
    if (nTop == m_nTop)
        return;
    m_nTop = nTop;
    UpdateScrollBar();
    InvalidateRect(m_hWnd, nullptr, TRUE);
}

int ListRows::RowAfterKey(WPARAM nKey, int nFrom) const
{
    const int nCount = Count();
    if (nCount == 0)
        return -1;
    // A page less one row, so that a row of the page before stays in sight.
    const int nPage = std::max(1, VisibleCount() - 1);
    switch (nKey)
    {
    case VK_UP:
        return std::max(0, nFrom - 1);
    case VK_DOWN:
        return std::min(nCount - 1, nFrom + 1);
    case VK_PRIOR:
        return std::max(0, nFrom - nPage);
    case VK_NEXT:
        return std::min(nCount - 1, nFrom + nPage);
    case VK_HOME:
        return 0;
    case VK_END:
        return nCount - 1;
    default:
        return -1;
    }
}

int ListRows::EndOfPaintedRows() const
{
    return std::min(Count(), m_nTop + VisibleCount() + 1);
}
