// Where the items of a menu go and how they look: popup columns and the
// rows of a menu bar, the layer's own item drawing and the owner-draw
// protocol (WM_MEASUREITEM, WM_DRAWITEM) for owner-drawn items.
#pragma once

#include "MenuTable.h"

#include <algorithm>
#include <cstddef>
#include <span>
#include <vector>

// The frame around the items of a popup, drawn inside the popup window.
constexpr int kMenuPopupBorder = 3;

struct MenuPlacement
{
    SIZE size{0, 0};         // the popup window, or the bar's height for a bar
    std::vector<RECT> items; // popup client or bar (window) coordinates; a
                             // scrolling popup's as they lie unscrolled
    // Where each column of a popup starts; within one its items run down.
    std::vector<std::size_t> columns;
    // A popup taller than the room it has shows its items between an arrow
    // strip nArrow pixels high at its top and one at its bottom and scrolls
    // them: nScroll pixels of them lie out of sight above; nFullHeight is
    // the height the popup would take to show them all.
    int nArrow = 0;
    int nScroll = 0;
    int nFullHeight = 0;

    bool Scrolls() const { return nArrow > 0; }
    // The items of one column of a popup.
    std::span<const RECT> Column(std::size_t nColumn) const
    {
        const std::size_t nEnd = nColumn + 1 < columns.size() ? columns[nColumn + 1] : items.size();
        return std::span<const RECT>(items).subspan(columns[nColumn], nEnd - columns[nColumn]);
    }
};

HFONT GetMenuFont();

// Measures owner-drawn items not measured yet by asking hOwner.
MenuPlacement LayoutPopupMenu(MenuData& menu, HWND hOwner);
// Makes a popup no taller than nMaxHeight: its items scroll when they
// need more.
void FitPopupToHeight(MenuPlacement& placement, int nMaxHeight);
// Where a popup's item shows now, in its client coordinates.
RECT GetShownItemRect(const MenuPlacement& placement, std::size_t nIndex);
// The items of a popup that show now at least in part across the rows
// [nTop, nBottom) of its client area, column by column: found by halving
// each column, so that a popup of a thousand items costs what a screenful
// does.
template <typename Each>
void ForEachItemShownAcross(const MenuPlacement& placement, int nTop, int nBottom, Each each);
// The part of the popup the items show in: between the arrow strips when
// it scrolls.
RECT GetItemView(const MenuPlacement& placement);
// The arrow strip at the top or at the bottom of a scrolling popup.
RECT GetScrollArrowRect(const MenuPlacement& placement, bool bDown);
int GetMaxScroll(const MenuPlacement& placement);
// The scroll nItems whole items further down (or up, when negative), and
// the least change of the scroll that shows an item whole; both within
// the scroll's range.
int GetScrollByItems(const MenuPlacement& placement, int nItems);
int GetScrollShowing(const MenuPlacement& placement, std::size_t nIndex);

// The rows of a bar that starts at (left, top) and is nWidth wide.
MenuPlacement LayoutMenuBar(MenuData& menu, HWND hOwner, int left, int top, int nWidth);

// Draws one item; an owner-drawn item is drawn by hOwner with the action
// given (ODA_DRAWENTIRE or ODA_SELECT).
void DrawMenuItem(HDC hdc, const MenuData& menu, std::size_t nIndex, const RECT& rcItem,
                  bool bSelected, bool bBar, HWND hOwner, UINT nAction);
template <typename Each>
void ForEachItemShownAcross(const MenuPlacement& placement, int nTop, int nBottom, Each each)
{
    // The rows in the items' unscrolled coordinates.
    const int nOffset = placement.nArrow - placement.nScroll;
    nTop -= nOffset;
    nBottom -= nOffset;
    for (std::size_t nColumn = 0; nColumn < placement.columns.size(); ++nColumn)
    {
        const std::span<const RECT> column = placement.Column(nColumn);
        auto it = std::partition_point(column.begin(), column.end(),
                                       [&](const RECT& rc) { return rc.bottom <= nTop; });
        for (; it != column.end() && it->top < nBottom; ++it)
            each(static_cast<std::size_t>(&*it - placement.items.data()));
    }
}

// One item of a popup where it shows, kept off the arrow strips of a
// scrolling popup.
void DrawPopupItem(HDC hdc, const MenuData& menu, const MenuPlacement& placement,
                   std::size_t nIndex, bool bSelected, HWND hOwner, UINT nAction);
// The popup's frame and background, the items in sight and, when it
// scrolls, its arrows (greyed where it can go no further).
void DrawPopupMenu(HDC hdc, const MenuData& menu, const MenuPlacement& placement, int nSelected,
                   HWND hOwner);
HBRUSH GetMenuBackground(const MenuData& menu);
