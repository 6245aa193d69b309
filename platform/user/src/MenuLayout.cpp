/*
 * Lays out and paints menus: popup menus as side-by-side columns that split at break items and
 * scroll vertically when too tall, and menu bars as rows that wrap. LayoutPopupMenu measures every
 * item and stores unscrolled item rectangles and column start indices in a MenuPlacement.
 * FitPopupToHeight must then run on that placement, because it records the full height, resets the
 * scroll and sets the arrow-strip height that the view, scroll and drawing helpers all read. Item
 * rectangles stay in unscrolled coordinates, and GetShownItemRect maps them into the window. Bar
 * and popup painting both go through DrawMenuItem.
 */
#include "MenuLayout.h"

#include "WinFrameControls.h"
#include "WinMessageQueue.h"
#include "WinSysMetrics.h"
#include "WinWindow.h"

#include <algorithm>
#include <cstdlib>

namespace
{
// Height of a separator in a popup; a separator has no width of its own.
constexpr int kSeparatorHeight = 8;
constexpr int kTextGap = 16;    // between a caption and its accelerator text
constexpr int kBarPadding = 6;  // on each side of a bar caption
constexpr int kTextPadding = 4; // above and below a popup caption

// The height of a scrolling popup's arrow strips.
int ScrollArrowHeight()
{
    return GetSystemMetrics(SM_CYMENUCHECK) + 3;
}

// The scroll that puts the top of the next item further down (or up) at
// the view's top.
int NextItemScroll(const MenuPlacement& placement, int nScroll, bool bDown)
{
    // Going down, the result starts at the maximum scroll, so it never passes that and stays there
    // when no column has an item further down; going up, it starts at 0.
    int nNext = bDown ? GetMaxScroll(placement) : 0;
    // The unscrolled y that sits at the view's top. A shown rect is moved by nArrow - nScroll, and
    // the view starts at border + nArrow, so that y is border + nScroll.
    const int nAt = nScroll + kMenuPopupBorder;
    for (std::size_t nColumn = 0; nColumn < placement.columns.size(); ++nColumn)
    {
        // partition_point needs the tops in a column to rise, which they do because
        // LayoutPopupMenu stacks each column's items downward. Example: tops at border, border+20
        // and border+40 with nScroll 0 give 20 going down; from 20, going up gives 0.
        const std::span<const RECT> column = placement.Column(nColumn);
        // The first item of the column that starts below the view's top.
        const auto below = std::partition_point(column.begin(), column.end(),
                                                [&](const RECT& rc) { return rc.top <= nAt; });
        if (bDown && below != column.end())
            nNext = std::min<int>(nNext, below->top - kMenuPopupBorder);
        // The last one that starts above it.
        auto above = std::partition_point(column.begin(), column.end(),
                                          [&](const RECT& rc) { return rc.top < nAt; });
        if (!bDown && above != column.begin())
            nNext = std::max<int>(nNext, (--above)->top - kMenuPopupBorder);
    }
    return nNext;
}

void DrawScrollArrows(HDC hdc, const MenuPlacement& placement)
{
    const int nBox = GetSystemMetrics(SM_CXMENUCHECK);
    for (const bool bDown : {false, true})
    {
        const RECT rcStrip = GetScrollArrowRect(placement, bDown);
        // Centres a check-box-sized glyph in each strip; the arrow that cannot move further is
        // grey.
        const int x = (rcStrip.left + rcStrip.right - nBox) / 2;
        const int y = (rcStrip.top + rcStrip.bottom - nBox) / 2;
        const RECT rcGlyph{x, y, x + nBox, y + nBox};
        const bool bCanScroll =
            bDown ? placement.nScroll < GetMaxScroll(placement) : placement.nScroll > 0;
        GdiDrawFrameGlyph(hdc, &rcGlyph, DFC_SCROLL, bDown ? DFCS_SCROLLDOWN : DFCS_SCROLLUP,
                          GetSysColor(bCanScroll ? COLOR_MENUTEXT : COLOR_GRAYTEXT));
    }
}

struct Caption
{
    std::string label;
    std::string accelerator;
};

// Splits at the first tab only, so any later tabs stay in the accelerator; with no tab, the
// accelerator is empty.
Caption SplitCaption(const std::string& text)
{
    const std::size_t tab = text.find('\t');
    if (tab == std::string::npos)
        return Caption{text, {}};
    return Caption{text.substr(0, tab), text.substr(tab + 1)};
}

// Memory DC with the menu font selected, used only for measuring. The destructor puts the old font
// back before deleting the DC, and copying is deleted so the DC is deleted only once.
class MeasureDC
{
public:
    MeasureDC() : m_hdc(CreateCompatibleDC(nullptr)), m_hOld(SelectObject(m_hdc, GetMenuFont())) {}
    ~MeasureDC()
    {
        SelectObject(m_hdc, m_hOld);
        DeleteDC(m_hdc);
    }
    MeasureDC(const MeasureDC&) = delete;
    MeasureDC& operator=(const MeasureDC&) = delete;

    SIZE Text(const std::string& text) const
    {
        RECT rect{0, 0, 0, 0};
        // DT_CALCRECT only measures the text into rect and draws nothing.
        DrawTextA(m_hdc, text.c_str(), static_cast<int>(text.size()), &rect,
                  DT_SINGLELINE | DT_CALCRECT);
        return SIZE{rect.right - rect.left, rect.bottom - rect.top};
    }
    int LineHeight() const
    {
        TEXTMETRICA metrics{};
        GetTextMetricsA(m_hdc, &metrics);
        return metrics.tmHeight;
    }

private:
    HDC m_hdc;
    HGDIOBJ m_hOld;
};

// Width of the check column at a popup item's left: the check box, 2 pixels on each side of it.
int CheckColumn()
{
    return GetSystemMetrics(SM_CXMENUCHECK) + 4;
}

SIZE BitmapSize(HBITMAP hBitmap)
{
    BITMAP bm{};
    // Yields a zero size for a null handle or when the bitmap cannot be queried, so callers lay
    // out and draw nothing for it.
    if (hBitmap == nullptr || GetObjectA(hBitmap, sizeof(bm), &bm) == 0)
        return SIZE{0, 0};
    return SIZE{bm.bmWidth, bm.bmHeight};
}

// Asks the owner for an owner-drawn item's size, once.
SIZE MeasureOwnerDrawn(MenuItem& item, HWND hOwner)
{
    // The cached size is used even when it is zero: if the owner is not a window, no message is
    // sent, the zero size is stored and the owner is not asked again.
    if (!item.bMeasured)
    {
        MEASUREITEMSTRUCT mis{ODT_MENU, 0, item.wID, 0, 0, item.dwItemData};
        if (IsWindow(hOwner))
            SendMessageA(hOwner, WM_MEASUREITEM, 0, reinterpret_cast<LPARAM>(&mis));
        item.measured = SIZE{static_cast<LONG>(mis.itemWidth), static_cast<LONG>(mis.itemHeight)};
        item.bMeasured = true;
    }
    return item.measured;
}

// Width (without the check and arrow columns) and height of a popup item;
// the accelerator width separately so that a column lines them up.
struct ItemExtent
{
    int nLabel = 0;
    int nAccelerator = 0;
    int nHeight = 0;
    bool bOwnerDraw = false;
};

ItemExtent MeasurePopupItem(MenuItem& item, HWND hOwner, const MeasureDC& dc)
{
    ItemExtent extent;
    if (item.IsOwnerDraw())
    {
        const SIZE size = MeasureOwnerDrawn(item, hOwner);
        // The layer keeps room for a check mark beside what the owner draws.
        extent.nLabel = size.cx + GetSystemMetrics(SM_CXMENUCHECK) - 1;
        extent.nHeight = size.cy;
        extent.bOwnerDraw = true;
        return extent;
    }
    if (item.IsSeparator())
    {
        extent.nHeight = kSeparatorHeight;
        return extent;
    }
    // Text and bitmap items are at least as tall as the taller of a text line and the check box,
    // plus 4 pixels above and below.
    const int nMinHeight =
        std::max(dc.LineHeight(), GetSystemMetrics(SM_CYMENUCHECK)) + 2 * kTextPadding;
    if (item.fType & MFT_BITMAP)
    {
        const SIZE size = BitmapSize(item.hbmpItem);
        extent.nLabel = size.cx;
        extent.nHeight = std::max<int>(size.cy, nMinHeight);
        return extent;
    }
    const Caption caption = SplitCaption(item.text);
    // Label and accelerator widths stay apart so that the column can line up every accelerator at
    // one x.
    extent.nLabel = dc.Text(caption.label).cx;
    if (!caption.accelerator.empty())
        extent.nAccelerator = dc.Text(caption.accelerator).cx;
    extent.nHeight = nMinHeight;
    return extent;
}

COLORREF TextColour(const MenuItem& item, bool bSelected)
{
    // Greyed wins over selected, so a selected grey item keeps grey text.
    if (item.IsGrayed())
        return GetSysColor(COLOR_GRAYTEXT);
    return GetSysColor(bSelected ? COLOR_HIGHLIGHTTEXT : COLOR_MENUTEXT);
}

void DrawCaptionText(HDC hdc, const std::string& text, RECT rect, UINT nFormat,
                     const MenuItem& item, bool bSelected)
{
    SetBkMode(hdc, TRANSPARENT);
    // Only an unselected grey item is embossed: a highlight copy moved 1 pixel right and down,
    // then the shadow-coloured text at its own place above it. A selected grey item takes the
    // plain grey path.
    if (item.IsGrayed() && !bSelected)
    {
        // Greyed text stands out of the menu face as an embossed shape.
        RECT rcLight = rect;
        OffsetRect(&rcLight, 1, 1);
        SetTextColor(hdc, GetSysColor(COLOR_3DHILIGHT));
        DrawTextA(hdc, text.c_str(), static_cast<int>(text.size()), &rcLight, nFormat);
        SetTextColor(hdc, GetSysColor(COLOR_3DSHADOW));
    }
    else
    {
        SetTextColor(hdc, TextColour(item, bSelected));
    }
    DrawTextA(hdc, text.c_str(), static_cast<int>(text.size()), &rect, nFormat);
}

void DrawBitmapAt(HDC hdc, HBITMAP hBitmap, int x, int y)
{
    const SIZE size = BitmapSize(hBitmap);
    // The bitmap is selected into a memory DC and copied at its full size; the old object is put
    // back before the DC is deleted.
    HDC hdcMem = CreateCompatibleDC(hdc);
    HGDIOBJ hOld = SelectObject(hdcMem, hBitmap);
    BitBlt(hdc, x, y, size.cx, size.cy, hdcMem, 0, 0, SRCCOPY);
    SelectObject(hdcMem, hOld);
    DeleteDC(hdcMem);
}

void DrawCheckColumn(HDC hdc, const MenuItem& item, const RECT& rcItem, bool bSelected)
{
    const bool bChecked = (item.fState & MFS_CHECKED) != 0;
    // An item's own bitmap for its current state takes precedence, even for an unchecked item;
    // without one, only a checked item gets a glyph, a bullet for radio checks.
    const HBITMAP hImage = bChecked ? item.hbmpChecked : item.hbmpUnchecked;
    const int nBox = GetSystemMetrics(SM_CXMENUCHECK);
    // The box sits 2 pixels in from the item's left and is centred vertically.
    const RECT rcBox{rcItem.left + 2, (rcItem.top + rcItem.bottom - nBox) / 2,
                     rcItem.left + 2 + nBox, (rcItem.top + rcItem.bottom + nBox) / 2};
    if (hImage != nullptr)
    {
        DrawBitmapAt(hdc, hImage, rcBox.left, rcBox.top);
        return;
    }
    if (!bChecked)
        return;
    const COLORREF colour = TextColour(item, bSelected);
    GdiDrawFrameGlyph(hdc, &rcBox, DFC_MENU,
                      (item.fType & MFT_RADIOCHECK) ? DFCS_MENUBULLET : DFCS_MENUCHECK, colour);
}

void DrawOwnerItem(HDC hdc, const MenuData& menu, const MenuItem& item, const RECT& rcItem,
                   bool bSelected, HWND hOwner, UINT nAction)
{
    UINT nState = bSelected ? ODS_SELECTED : 0;
    if (item.fState & MF_GRAYED)
        nState |= ODS_GRAYED;
    if (item.fState & MF_DISABLED)
        nState |= ODS_DISABLED;
    if (item.fState & MFS_CHECKED)
        nState |= ODS_CHECKED;
    // The DC gets the colours the layer would use itself, so the owner can draw with them.
    SetTextColor(hdc, TextColour(item, bSelected));
    SetBkColor(hdc, GetSysColor(bSelected ? COLOR_HIGHLIGHT : COLOR_MENU));
    // The menu handle goes in the window-handle slot of the structure. If the owner is not a
    // window, the item is left unpainted, because DrawMenuItem fills no background for owner-drawn
    // items.
    DRAWITEMSTRUCT dis{ODT_MENU, 0,      item.wID,
                       nAction,  nState, reinterpret_cast<HWND>(menu.hMenu),
                       hdc,      rcItem, item.dwItemData};
    if (IsWindow(hOwner))
        SendMessageA(hOwner, WM_DRAWITEM, 0, reinterpret_cast<LPARAM>(&dis));
}
} // namespace

HFONT GetMenuFont()
{
    // Created once, on the first call, from the system's non-client metrics; every later call
    // returns the same handle.
    static HFONT hFont = []
    {
        NONCLIENTMETRICSA metrics{};
        metrics.cbSize = sizeof(metrics);
        SystemParametersInfoA(SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0);
        return CreateFontIndirectA(&metrics.lfMenuFont);
    }();
    return hFont;
}

HBRUSH GetMenuBackground(const MenuData& menu)
{
    return menu.hbrBack != nullptr ? menu.hbrBack : GetSysColorBrush(COLOR_MENU);
}

MenuPlacement LayoutPopupMenu(MenuData& menu, HWND hOwner)
{
    const MeasureDC dc;
    std::vector<ItemExtent> extents;
    for (MenuItem& item : menu.items)
        extents.push_back(MeasurePopupItem(item, hOwner, dc));
    const int nArrowColumn = GetSystemMetrics(SM_CXMENUCHECK) + 4;
    MenuPlacement placement;
    placement.items.resize(menu.items.size());
    // Columns start at the first item and at every item that breaks.
    int nLeft = kMenuPopupBorder;
    int nBottom = kMenuPopupBorder;
    std::size_t nFirst = 0;
    while (nFirst < menu.items.size())
    {
        // nEnd starts past nFirst, so a break flag on the first item starts no empty column.
        std::size_t nEnd = nFirst + 1;
        while (nEnd < menu.items.size() &&
               (menu.items[nEnd].fType & (MFT_MENUBREAK | MFT_MENUBARBREAK)) == 0)
            ++nEnd;
        int nLabel = 0;
        int nAccelerator = 0;
        int nOwnerWidth = 0;
        for (std::size_t i = nFirst; i < nEnd; ++i)
        {
            if (extents[i].bOwnerDraw)
                nOwnerWidth = std::max(nOwnerWidth, extents[i].nLabel);
            nLabel = std::max(nLabel, extents[i].nLabel);
            nAccelerator = std::max(nAccelerator, extents[i].nAccelerator);
        }
        // Every item in a column gets the same width. Example, with a 13-pixel check box: check 17
        // + label 60 + gap 16 + accelerator 30 + arrow 17 = 140. The gap is added only when some
        // item in the column has an accelerator.
        int nWidth = CheckColumn() + nLabel + (nAccelerator > 0 ? kTextGap + nAccelerator : 0) +
                     nArrowColumn;
        nWidth = std::max(nWidth, nOwnerWidth);
        placement.columns.push_back(nFirst);
        int nTop = kMenuPopupBorder;
        for (std::size_t i = nFirst; i < nEnd; ++i)
        {
            placement.items[i] = RECT{nLeft, nTop, nLeft + nWidth, nTop + extents[i].nHeight};
            nTop += extents[i].nHeight;
        }
        nBottom = std::max(nBottom, nTop);
        nLeft += nWidth;
        nFirst = nEnd;
    }
    // The width has the right border added to the sum of the column widths; an empty menu gets 3 ×
    // border + 1. The height is the tallest column plus the bottom border.
    placement.size = SIZE{std::max(nLeft, 2 * kMenuPopupBorder + 1) + kMenuPopupBorder,
                          nBottom + kMenuPopupBorder};
    return placement;
}

void FitPopupToHeight(MenuPlacement& placement, int nMaxHeight)
{
    // Called also when the popup fits: it records the full height and clears the scroll and the
    // arrows, which GetMaxScroll and the view rely on.
    placement.nFullHeight = placement.size.cy;
    placement.nScroll = 0;
    placement.nArrow = 0;
    if (placement.size.cy <= nMaxHeight)
        return;
    placement.nArrow = ScrollArrowHeight();
    // The frame, both arrows and a few pixels of an item at least.
    const int nLeast = 2 * kMenuPopupBorder + 2 * placement.nArrow + kTextPadding;
    // The window may come out taller than nMaxHeight when that is smaller than the frame, both
    // strips and a few pixels of an item.
    placement.size.cy = std::max(nMaxHeight, nLeast);
}

RECT GetShownItemRect(const MenuPlacement& placement, std::size_t nIndex)
{
    RECT rect = placement.items[nIndex];
    // An item at unscrolled top T shows at T + nArrow - nScroll, below the top strip.
    OffsetRect(&rect, 0, placement.nArrow - placement.nScroll);
    return rect;
}

RECT GetItemView(const MenuPlacement& placement)
{
    // The band between the arrow strips and inside the border where items show.
    return RECT{kMenuPopupBorder, kMenuPopupBorder + placement.nArrow,
                placement.size.cx - kMenuPopupBorder,
                placement.size.cy - kMenuPopupBorder - placement.nArrow};
}

RECT GetScrollArrowRect(const MenuPlacement& placement, bool bDown)
{
    // With no scrolling there are no strips, and an empty rect is returned.
    if (!placement.Scrolls())
        return RECT{0, 0, 0, 0};
    const int nTop =
        bDown ? placement.size.cy - kMenuPopupBorder - placement.nArrow : kMenuPopupBorder;
    return RECT{kMenuPopupBorder, nTop, placement.size.cx - kMenuPopupBorder,
                nTop + placement.nArrow};
}

int GetMaxScroll(const MenuPlacement& placement)
{
    if (!placement.Scrolls())
        return 0;
    // The content (full height minus both borders) less the view (window height minus borders and
    // both strips). Example: full 500, window 300, strips 16 gives 500 - 300 + 32 = 232.
    return std::max(0, placement.nFullHeight - placement.size.cy + 2 * placement.nArrow);
}

int GetScrollByItems(const MenuPlacement& placement, int nItems)
{
    int nScroll = placement.nScroll;
    // Takes one item step per unit of nItems, down for positive and up for negative; zero returns
    // the current scroll.
    for (int i = 0; i < std::abs(nItems); ++i)
        nScroll = NextItemScroll(placement, nScroll, nItems > 0);
    return nScroll;
}

int GetScrollShowing(const MenuPlacement& placement, std::size_t nIndex)
{
    const RECT rcView = GetItemView(placement);
    const RECT& rcItem = placement.items[nIndex];
    // The view's ends in the items' unscrolled coordinates.
    const int nTop = kMenuPopupBorder + placement.nScroll;
    const int nBottom = nTop + (rcView.bottom - rcView.top);
    int nScroll = placement.nScroll;
    // Moves as little as needed: an item above the view aligns to its top, an item below it aligns
    // to its bottom. Example: view 200 high, scroll 0, item bottom at border + 250 gives 50. The
    // result is then clamped to 0..max scroll.
    if (rcItem.top < nTop)
        nScroll = rcItem.top - kMenuPopupBorder;
    else if (rcItem.bottom > nBottom)
        nScroll = rcItem.bottom - kMenuPopupBorder - (rcView.bottom - rcView.top);
    return std::clamp(nScroll, 0, GetMaxScroll(placement));
}

MenuPlacement LayoutMenuBar(MenuData& menu, HWND hOwner, int left, int top, int nWidth)
{
    const MeasureDC dc;
    const int nRowHeight = GetSystemMetrics(SM_CYMENU);
    MenuPlacement placement;
    int x = left;
    int y = top;
    for (MenuItem& item : menu.items)
    {
        int nItemWidth = 0;
        // Owner-drawn items get the owner's width without padding, and separators get zero width.
        if (item.IsOwnerDraw())
            nItemWidth = MeasureOwnerDrawn(item, hOwner).cx;
        else if (item.fType & MFT_BITMAP)
            nItemWidth = BitmapSize(item.hbmpItem).cx + 2 * kBarPadding;
        else if (!item.IsSeparator())
            nItemWidth = dc.Text(SplitCaption(item.text).label).cx + 2 * kBarPadding;
        // A new row when the item breaks or does not fit (a row holds one
        // item at least).
        const bool bBreak = (item.fType & (MFT_MENUBREAK | MFT_MENUBARBREAK)) != 0;
        // x > left keeps at least one item in every row, even when it is wider than the bar or
        // carries a break flag.
        if (x > left && (bBreak || x + nItemWidth > left + nWidth))
        {
            x = left;
            y += nRowHeight;
        }
        placement.items.push_back(RECT{x, y, x + nItemWidth, y + nRowHeight});
        x += nItemWidth;
    }
    // The height covers every row plus one pixel; the width is always the given bar width. No
    // column indices are set for a bar.
    placement.size = SIZE{nWidth, y + nRowHeight - top + 1};
    return placement;
}

void DrawMenuItem(HDC hdc, const MenuData& menu, std::size_t nIndex, const RECT& rcItem,
                  bool bSelected, bool bBar, HWND hOwner, UINT nAction)
{
    const MenuItem& item = menu.items[nIndex];
    // The old font is put back on every return path below.
    HGDIOBJ hOldFont = SelectObject(hdc, GetMenuFont());
    if (item.IsOwnerDraw())
    {
        DrawOwnerItem(hdc, menu, item, rcItem, bSelected, hOwner, nAction);
        SelectObject(hdc, hOldFont);
        return;
    }
    // Separators are never highlighted, even when selected.
    const bool bHighlight = bSelected && !item.IsSeparator();
    if (bHighlight)
        FillRect(hdc, &rcItem, GetSysColorBrush(COLOR_HIGHLIGHT));
    else
        FillRect(hdc, &rcItem, GetMenuBackground(menu));
    if (item.IsSeparator())
    {
        // A popup separator is an etched line through its middle; on a bar, a separator shows only
        // as background.
        if (!bBar)
        {
            const int y = (rcItem.top + rcItem.bottom) / 2 - 1;
            RECT line{rcItem.left + 1, y, rcItem.right - 1, y + 2};
            DrawEdge(hdc, &line, EDGE_ETCHED, BF_TOP);
        }
        SelectObject(hdc, hOldFont);
        return;
    }
    RECT rcText = rcItem;
    if (!bBar)
    {
        DrawCheckColumn(hdc, item, rcItem, bHighlight);
        rcText.left += CheckColumn();
        // The popup text stays between the check column and the submenu-arrow column; the
        // accelerator is right-aligned in that same rect.
        rcText.right -= GetSystemMetrics(SM_CXMENUCHECK) + 4;
    }
    if (item.fType & MFT_BITMAP)
    {
        const SIZE size = BitmapSize(item.hbmpItem);
        DrawBitmapAt(hdc, item.hbmpItem, bBar ? rcItem.left + kBarPadding : rcText.left,
                     (rcItem.top + rcItem.bottom - size.cy) / 2);
    }
    else
    {
        const Caption caption = SplitCaption(item.text);
        const UINT nFormat = DT_SINGLELINE | DT_VCENTER | (bBar ? DT_CENTER : DT_LEFT);
        DrawCaptionText(hdc, caption.label, rcText, nFormat, item, bHighlight);
        if (!caption.accelerator.empty() && !bBar)
            DrawCaptionText(hdc, caption.accelerator, rcText, DT_SINGLELINE | DT_VCENTER | DT_RIGHT,
                            item, bHighlight);
    }
    if (item.hSubMenu != nullptr && !bBar)
    {
        const int nArrow = GetSystemMetrics(SM_CXMENUCHECK);
        const RECT rcArrow{rcItem.right - nArrow - 2, rcItem.top, rcItem.right - 2, rcItem.bottom};
        GdiDrawFrameGlyph(hdc, &rcArrow, DFC_MENU, DFCS_MENUARROW, TextColour(item, bHighlight));
    }
    SelectObject(hdc, hOldFont);
}

void DrawPopupItem(HDC hdc, const MenuData& menu, const MenuPlacement& placement,
                   std::size_t nIndex, bool bSelected, HWND hOwner, UINT nAction)
{
    const RECT rcItem = GetShownItemRect(placement, nIndex);
    const RECT rcView = GetItemView(placement);
    RECT rcShown{};
    // An item fully outside the view, for example one scrolled under a strip, is not drawn.
    if (!IntersectRect(&rcShown, &rcItem, &rcView))
        return;
    // The clip keeps a part-shown item off the arrow strips; RestoreDC removes it again.
    const int nSaved = SaveDC(hdc);
    IntersectClipRect(hdc, rcView.left, rcView.top, rcView.right, rcView.bottom);
    DrawMenuItem(hdc, menu, nIndex, rcItem, bSelected, false, hOwner, nAction);
    RestoreDC(hdc, nSaved);
}

void DrawPopupMenu(HDC hdc, const MenuData& menu, const MenuPlacement& placement, int nSelected,
                   HWND hOwner)
{
    RECT rect{0, 0, placement.size.cx, placement.size.cy};
    FillRect(hdc, &rect, GetMenuBackground(menu));
    // Background and raised frame cover the whole window, strips included.
    DrawEdge(hdc, &rect, EDGE_RAISED, BF_RECT);
    // Only the items in sight are drawn.
    const RECT rcView = GetItemView(placement);
    const int nSaved = SaveDC(hdc);
    IntersectClipRect(hdc, rcView.left, rcView.top, rcView.right, rcView.bottom);
    ForEachItemShownAcross(placement, rcView.top, rcView.bottom,
                           [&](std::size_t i)
                           {
                               if (i < menu.items.size())
                                   DrawMenuItem(hdc, menu, i, GetShownItemRect(placement, i),
                                                static_cast<int>(i) == nSelected, false, hOwner,
                                                ODA_DRAWENTIRE);
                           });
    RestoreDC(hdc, nSaved);
    // The arrows are drawn after RestoreDC because they lie outside the item view's clip.
    if (placement.Scrolls())
        DrawScrollArrows(hdc, placement);
}
