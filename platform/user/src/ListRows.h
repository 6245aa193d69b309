// What the list box, the list view and the tree view share of their
// scrolling: the rows shown from the first shown one, moved by the scroll
// bar, the wheel, the navigation keys and the rows that must come into view;
// and, for the lists whose rows may be wider than the client area, the
// pixels scrolled off to the left. Each list tells how many rows it has and
// shows whole, and keeps its scroll bars by its own rule.
#pragma once

#include "WinUserDefs.h"

class ListRows
{
public:
    explicit ListRows(HWND hWnd) : m_hWnd(hWnd) {}
    virtual ~ListRows() = default;
    ListRows(const ListRows&) = delete;
    ListRows& operator=(const ListRows&) = delete;

protected:
    virtual int Count() const = 0;
    // The rows the client area shows whole, at least 1.
    virtual int VisibleCount() const = 0;
    // The scroll bar set to the first shown row.
    virtual void UpdateScrollBar() = 0;

    // A scroll-bar request (WM_VSCROLL) or a turn of the wheel
    // (WM_MOUSEWHEEL): the rows move, the list repaints. With Shift held the
    // wheel scrolls sideways while there is width to scroll.
    void OnVScroll(WORD nCode);
    void OnMouseWheel(WPARAM wParam);
    // A horizontal scroll-bar request (WM_HSCROLL) within the width last
    // shown on the bar: the rows move sideways, the list repaints.
    void OnHScroll(WORD nCode);
    // The first shown row kept within the rows, and the vertical scroll bar
    // set to it, shown only while the rows do not all fit.
    void ShowRowsOnScrollBar();
    // Both bars: the vertical one as above, the horizontal one over the
    // content's width (0: no sideways scrolling) with the pixels scrolled
    // kept within it. Each bar takes room from the other's page, so they
    // are set again until the client area stays as it is; the WM_SIZE the
    // changes send meanwhile is left to this loop (see IsSettingBars).
    void ShowViewOnScrollBars(int cxContent);
    bool IsSettingBars() const { return m_bSettingBars; }
    // Scrolls sideways as little as brings the span [nLeft, nRight) of the
    // content into view, its left end first when both cannot be.
    void EnsureSpanVisible(int nLeft, int nRight);
    // Scrolls as little as brings the row among the rows shown.
    void EnsureVisible(int nItem);
    // The row a navigation key (arrows, pages, Home, End) leads to from
    // nFrom (-1: from before the first); -1 for other keys or no rows.
    int RowAfterKey(WPARAM nKey, int nFrom) const;
    // One past the last row to paint: the rows shown whole and the one
    // partly shown below them.
    int EndOfPaintedRows() const;

    HWND m_hWnd;
    int m_nTop = 0;  // the first row shown
    int m_nLeft = 0; // the pixels of the content scrolled off to the left

private:
    void ShowWidthOnScrollBar(int cxContent);
    void ScrollLeftTo(int nLeft);

    int m_cxContent = 0; // the width last shown on the horizontal bar
    bool m_bSettingBars = false;
};
