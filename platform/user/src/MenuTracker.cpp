/*
 * Runs the modal loop for a popup menu or a window's menu bar. A MenuTracker keeps a stack of
 * levels: level 0 is the bar or the first popup, and each open submenu sits one level above its
 * parent, so closing a level closes everything above it. StartPopup or StartBar builds level 0 and
 * takes the mouse capture. Run then routes mouse, key, character and the two menu timers into the
 * tracker until m_bDone is set or the capture moves, and Finish takes the levels down. gTracker
 * points at the one running tracker, which lets the popup window procedure and the query functions
 * reach it.
 */
#include "MenuTracker.h"

#include "ControlSupport.h"
#include "MenuBar.h"
#include "Timers.h"
#include "WinBeep.h"
#include "WinInput.h"
#include "WinMessageQueue.h"
#include "WinPaint.h"
#include "WinSysMetrics.h"
#include "WinWindow.h"
#include "WindowTree.h"

#include <algorithm>
#include <cctype>

namespace
{
// Timer IDs are set on popup windows through TimerTable; Run tells the hover and scroll ticks
// apart by the wParam of WM_SYSTIMER.
constexpr UINT_PTR kHoverTimer = 0xFFE0;
// After the pointer has rested this long on an item with a submenu, OnHoverTimer opens that
// submenu.
constexpr UINT kHoverDelayMs = 400;
// Finish sends this as the flags word of the last WM_MENUSELECT, with a null menu, when tracking
// ends.
constexpr UINT kMenuSelectClosed = 0xFFFF;
// While the pointer rests on a scroll arrow the items move one at each
// tick.
constexpr UINT_PTR kScrollTimer = 0xFFE1;
// At one item per 60 ms tick, holding the pointer on an arrow moves about sixteen items a second.
constexpr UINT kScrollDelayMs = 60;

// One open menu in the stack. nSelected is -1 when no item is selected.
struct MenuLevel
{
    HMENU hMenu = nullptr;
    HWND hWnd = nullptr; // the popup window; the frame for the bar
    bool bBar = false;
    int nSelected = -1;
    MenuPlacement placement; // popup client or frame window coordinates
    POINT ptOrigin{0, 0};    // the screen point of those coordinates' origin
};

// The result of HitTest. nLevel is -1 when the point lies over no menu. nItem is -1 over a menu's
// frame, over an arrow strip, or where no item lies.
struct MenuHit
{
    int nLevel = -1;
    int nItem = -1;
    int nArrow = 0; // a scroll arrow of the popup: -1 the top one, 1 the bottom one
};

// Only such an item ends tracking when chosen. An item with a submenu is left out, so choosing it
// opens the submenu instead.
bool IsChoosable(const MenuItem& item)
{
    return !item.IsSeparator() && item.hSubMenu == nullptr &&
           (item.fState & (MF_GRAYED | MF_DISABLED)) == 0;
}

RECT ToScreen(const RECT& rect, POINT origin)
{
    RECT result = rect;
    OffsetRect(&result, origin.x, origin.y);
    return result;
}

// Starts as the whole screen's size, which stays the answer should the SPI_GETWORKAREA query leave
// the rect untouched.
RECT WorkArea()
{
    RECT rcWork{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &rcWork, 0);
    return rcWork;
}

// Clamps the top-left corner so the whole size lies in the work area. Example: area 0..800 wide,
// cx 300, x 700 gives clamp(700, 0, 500) = 500. The std::max keeps a popup wider than the area at
// its left edge rather than past it.
POINT FitOnScreen(POINT pt, SIZE size)
{
    const RECT rcWork = WorkArea();
    pt.x = std::clamp<LONG>(pt.x, rcWork.left, std::max<LONG>(rcWork.right - size.cx, rcWork.left));
    pt.y = std::clamp<LONG>(pt.y, rcWork.top, std::max<LONG>(rcWork.bottom - size.cy, rcWork.top));
    return pt;
}

// A popup's items where they go, the popup no taller than the work area
// (nor than the menu's own limit): beyond that its items scroll.
MenuPlacement PlacePopup(MenuData& menu, HWND hOwner)
{
    MenuPlacement placement = LayoutPopupMenu(menu, hOwner);
    const RECT rcWork = WorkArea();
    int nMaxHeight = rcWork.bottom - rcWork.top;
    // A cyMax of 0 sets no limit of the menu's own. Example: a work area 600 high and a cyMax of
    // 400 make the popup scroll beyond 400.
    if (menu.cyMax > 0)
        nMaxHeight = std::min(nMaxHeight, static_cast<int>(menu.cyMax));
    FitPopupToHeight(placement, nMaxHeight);
    return placement;
}

// The state of one tracking session, from Start through Run to Finish. Levels are pushed only with
// a window that exists, and only popped from the top.
class MenuTracker
{
public:
    // Under TPM_NONOTIFY the owner gets no WM_INITMENU, WM_INITMENUPOPUP, WM_MENUSELECT or
    // WM_MENUCHAR.
    MenuTracker(HWND hOwner, UINT uFlags)
        : m_hOwner(hOwner), m_uFlags(uFlags), m_bNotify((uFlags & TPM_NONOTIFY) == 0)
    {
    }

    bool StartPopup(HMENU hMenu, POINT pt);
    bool StartBar(HWND hWnd, int nItem, char ch);
    void Run();
    void Finish();
    // Only sets the flag. Run sees it at the top of its loop, after the message in hand has been
    // handled.
    void Cancel() { m_bDone = true; }

    UINT GetChosen() const { return m_nChosen; }
    // The index of the selected bar item while level 0 is hWnd's bar; otherwise -1.
    int GetBarItem(HWND hWnd) const
    {
        return !m_levels.empty() && m_levels[0].bBar && m_levels[0].hWnd == hWnd
                   ? m_levels[0].nSelected
                   : -1;
    }
    // The screen rect of item uItem in the first open popup of hMenu, with its scroll applied.
    // Returns false when hMenu is not open as a popup or uItem is past its items.
    bool GetPopupItemRect(HMENU hMenu, UINT uItem, RECT& rcItem) const
    {
        for (const MenuLevel& level : m_levels)
        {
            if (level.bBar || level.hMenu != hMenu || uItem >= level.placement.items.size())
                continue;
            rcItem = GetShownItemRect(level.placement, uItem);
            OffsetRect(&rcItem, level.ptOrigin.x, level.ptOrigin.y);
            return true;
        }
        return false;
    }
    void PaintPopup(HWND hWnd, HDC hdc);

private:
    // The menu is looked up on each use rather than kept, so a menu gone from the table shows up
    // as null. Callers must check for that.
    MenuData* MenuOf(int nLevel) const { return MenuTable::Get().Find(m_levels[nLevel].hMenu); }
    int TopLevel() const { return static_cast<int>(m_levels.size()) - 1; }
    bool IsPopupOpenAbove(int nLevel) const { return TopLevel() > nLevel; }

    bool OpenPopup(HMENU hMenu, UINT nIndexInParent, POINT pt, const RECT* prcParentItem);
    bool OpenSelectedSubmenu(int nLevel, bool bSelectFirst);
    void CloseAbove(int nLevel);
    // bShow: a selection made by the keyboard, which scrolls the item into
    // sight.
    void Select(int nLevel, int nItem, bool bShow = false);
    // Scrolls a popup's items; its open submenus close.
    void ScrollTo(int nLevel, int nScroll);
    void ScrollBy(int nLevel, int nItems);
    // Starts or stops the scrolling of a popup while the pointer rests on
    // one of its arrows.
    void TrackScrollArrow(const MenuHit& hit);
    void OnScrollTimer();
    void OnWheel(const MSG& msg);
    void RedrawItem(int nLevel, int nItem, bool bSelected);
    void Choose(int nLevel, int nItem);
    int NextSelectable(int nLevel, int nFrom, int nStep) const;
    MenuHit HitTest(POINT ptScreen) const;

    void OnMouse(const MSG& msg);
    void OnKeyDown(const MSG& msg);
    void OnChar(char ch);
    void OnEscape();
    void OnHoverTimer(HWND hPopup);
    void MoveAlongBar(int nStep);
    void NotifyMenuSelect(int nLevel, int nItem);

    HWND m_hOwner;
    UINT m_uFlags;
    bool m_bNotify;
    std::vector<MenuLevel> m_levels;
    HWND m_hCapture = nullptr;
    bool m_bDone = false;
    UINT m_nChosen = 0;
    // The popup and the arrow the pointer rests on (nArrow 0: none).
    MenuHit m_scrollArrow;
};

MenuTracker* gTracker = nullptr;

// WM_INITMENUPOPUP comes first so the owner can fill the menu before it is measured. The lookup
// and the checks follow it, because the owner's handler may remove the menu, destroy itself or end
// tracking. When prcParentItem, in screen coordinates, is given, pt is ignored.
bool MenuTracker::OpenPopup(HMENU hMenu, UINT nIndexInParent, POINT pt, const RECT* prcParentItem)
{
    if (m_bNotify)
        SendMessageA(m_hOwner, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(hMenu),
                     MAKELPARAM(nIndexInParent, 0));
    MenuData* menu = MenuTable::Get().Find(hMenu);
    if (menu == nullptr || menu->items.empty() || !IsWindow(m_hOwner) || m_bDone)
        return false;
    MenuLevel level;
    level.hMenu = hMenu;
    level.placement = PlacePopup(*menu, m_hOwner);
    const SIZE size = level.placement.size;
    if (prcParentItem != nullptr)
    {
        // Beside the parent item, overlapping the parent's frame, or on its
        // left when the screen ends.
        pt = POINT{prcParentItem->right - kMenuPopupBorder, prcParentItem->top - kMenuPopupBorder};
        // On the left side, the popup's right edge overlaps the parent item's left by the border.
        // FitOnScreen then keeps either placement inside the work area.
        if (pt.x + size.cx > WorkArea().right)
            pt.x = prcParentItem->left - size.cx + kMenuPopupBorder;
    }
    else
    {
        // Where the work area ends, the popup opens upwards or leftwards
        // from the point instead.
        const RECT rcWork = WorkArea();
        // Flips only when the flipped popup fits; otherwise FitOnScreen shifts it. Example: work
        // bottom 768, pt.y 700, cy 200 give a top of 500.
        if (pt.y + size.cy > rcWork.bottom && pt.y - size.cy >= rcWork.top)
            pt.y -= size.cy;
        if (pt.x + size.cx > rcWork.right && pt.x - size.cx >= rcWork.left)
            pt.x -= size.cx;
    }
    level.ptOrigin = FitOnScreen(pt, size);
    // "#32768" is the standard popup menu class name. The popup stays topmost and out of the
    // taskbar, and it is owned by m_hOwner.
    level.hWnd =
        CreateWindowExA(WS_EX_TOPMOST | WS_EX_TOOLWINDOW, "#32768", "", WS_POPUP, level.ptOrigin.x,
                        level.ptOrigin.y, size.cx, size.cy, m_hOwner, nullptr, nullptr, nullptr);
    if (level.hWnd == nullptr)
        return false;
    // The level is pushed before the window is shown, so the paint that UpdateWindow brings on
    // finds this level when PaintPopup searches m_levels.
    m_levels.push_back(std::move(level));
    const HWND hPopup = m_levels.back().hWnd;
    // Shown without activation, so the owner keeps its active state while the menu runs.
    SetWindowPos(hPopup, HWND_TOPMOST, 0, 0, 0, 0,
                 SWP_SHOWWINDOW | SWP_NOACTIVATE | SWP_NOMOVE | SWP_NOSIZE);
    UpdateWindow(hPopup);
    return true;
}

// Here the menu is measured once to align pt by the TPM flags, and OpenPopup measures it again.
// Example: TPM_RIGHTALIGN with cx 150 at x 400 puts the popup's left edge at 250.
bool MenuTracker::StartPopup(HMENU hMenu, POINT pt)
{
    MenuData* menu = MenuTable::Get().Find(hMenu);
    if (menu == nullptr)
        return false;
    // The alignment needs the size, which the owner's answers decide.
    if (m_bNotify)
        SendMessageA(m_hOwner, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(hMenu), 0);
    // Notifications are off during OpenPopup so the owner gets WM_INITMENUPOPUP once, from the
    // line above; they are restored afterwards.
    const bool bNotify = m_bNotify;
    m_bNotify = false;
    // Looked up again, because the owner's handler may have changed or removed the menu.
    if ((menu = MenuTable::Get().Find(hMenu)) != nullptr && !menu->items.empty())
    {
        const SIZE size = PlacePopup(*menu, m_hOwner).size;
        if (m_uFlags & TPM_CENTERALIGN)
            pt.x -= size.cx / 2;
        else if (m_uFlags & TPM_RIGHTALIGN)
            pt.x -= size.cx;
        if (m_uFlags & TPM_VCENTERALIGN)
            pt.y -= size.cy / 2;
        else if (m_uFlags & TPM_BOTTOMALIGN)
            pt.y -= size.cy;
    }
    const bool bOpened = OpenPopup(hMenu, 0, pt, nullptr);
    m_bNotify = bNotify;
    if (!bOpened)
        return false;
    // Run stops as soon as the capture leaves this window.
    m_hCapture = m_levels[0].hWnd;
    SetCapture(m_hCapture);
    return true;
}

// With nItem >= 0, that bar item is selected and its popup opened. With ch 0, the first selectable
// item is selected and nothing opens. Otherwise ch is taken as a mnemonic.
bool MenuTracker::StartBar(HWND hWnd, int nItem, char ch)
{
    const WindowData* window = FindWindowData(hWnd);
    if (window == nullptr)
        return false;
    const HMENU hMenu = GetMenuBarOf(*window);
    if (MenuTable::Get().Find(hMenu) == nullptr)
        return false;
    if (m_bNotify)
        SendMessageA(hWnd, WM_INITMENU, reinterpret_cast<WPARAM>(hMenu), 0);
    // WM_INITMENU runs owner code, so the window and the menu are checked again before use.
    if ((window = FindWindowData(hWnd)) == nullptr || MenuTable::Get().Find(hMenu) == nullptr)
        return false;
    MenuLevel bar;
    bar.hMenu = hMenu;
    bar.hWnd = hWnd;
    bar.bBar = true;
    // Bar items are in window coordinates, so the origin is the window's top-left corner on
    // screen.
    bar.placement = LayoutWindowMenuBar(*window);
    const RECT rcWindow = GetScreenWindowRect(*window);
    bar.ptOrigin = POINT{rcWindow.left, rcWindow.top};
    m_levels.push_back(std::move(bar));
    m_hCapture = hWnd;
    SetCapture(hWnd);
    if (nItem >= 0)
    {
        Select(0, nItem);
        // With false, the opened popup starts with no item selected.
        OpenSelectedSubmenu(0, false);
        return true;
    }
    if (ch == 0)
    {
        Select(0, NextSelectable(0, -1, 1));
        return true;
    }
    // Alt with a letter no bar item answers to does not enter the menu.
    OnChar(ch);
    // A bar item without a submenu that the letter chose has already set m_nChosen, so its command
    // is still posted.
    if (!IsPopupOpenAbove(0))
        m_bDone = true;
    return true;
}

// Draws only the level whose window is hWnd. Nothing is drawn once the menu has left the table.
void MenuTracker::PaintPopup(HWND hWnd, HDC hdc)
{
    for (int i = 0; i <= TopLevel(); ++i)
    {
        const MenuLevel& level = m_levels[i];
        if (level.hWnd != hWnd || level.bBar)
            continue;
        if (const MenuData* menu = MenuOf(i))
            DrawPopupMenu(hdc, *menu, level.placement, level.nSelected, m_hOwner);
        return;
    }
}

// Pops from the top, so each child goes before its parent. The popup's timers are killed first,
// and m_scrollArrow is reset when its level is gone, so no later tick indexes a popped level.
void MenuTracker::CloseAbove(int nLevel)
{
    while (TopLevel() > nLevel)
    {
        const HWND hPopup = m_levels.back().hWnd;
        m_levels.pop_back();
        TimerTable::Get().Kill(hPopup, kHoverTimer, true);
        TimerTable::Get().Kill(hPopup, kScrollTimer, true);
        if (m_scrollArrow.nLevel > TopLevel())
            m_scrollArrow = MenuHit{};
        DestroyWindow(hPopup);
    }
}

// The flags are the item's type and state plus MF_HILITE, cut to 16 bits to fit the high word. For
// an item with a submenu the ID is its index. Example: item 2 holding a submenu sends low word 2
// with MF_POPUP set.
void MenuTracker::NotifyMenuSelect(int nLevel, int nItem)
{
    const MenuData* menu = MenuOf(nLevel);
    if (!m_bNotify || menu == nullptr || nItem < 0)
        return;
    const MenuItem& item = menu->items[nItem];
    UINT nFlags = (item.fType | item.fState | MF_HILITE) & 0xFFFF;
    const bool bPopupItem = item.hSubMenu != nullptr;
    if (bPopupItem)
        nFlags |= MF_POPUP;
    const UINT nId = bPopupItem ? static_cast<UINT>(nItem) : item.wID;
    SendMessageA(m_hOwner, WM_MENUSELECT, MAKEWPARAM(nId, nFlags),
                 reinterpret_cast<LPARAM>(menu->hMenu));
}

// Redraws one item with ODA_SELECT. A bar draws on the window DC because its rects are window
// coordinates. The index is checked against both the menu and the placement, whose counts can
// differ once the menu changes after layout.
void MenuTracker::RedrawItem(int nLevel, int nItem, bool bSelected)
{
    const MenuLevel& level = m_levels[nLevel];
    const MenuData* menu = MenuOf(nLevel);
    if (menu == nullptr || nItem < 0 || nItem >= static_cast<int>(menu->items.size()) ||
        nItem >= static_cast<int>(level.placement.items.size()))
        return;
    HDC hdc = level.bBar ? GetWindowDC(level.hWnd) : GetDC(level.hWnd);
    if (hdc == nullptr)
        return;
    if (level.bBar)
        DrawMenuItem(hdc, *menu, static_cast<std::size_t>(nItem), level.placement.items[nItem],
                     bSelected, true, m_hOwner, ODA_SELECT);
    else
        DrawPopupItem(hdc, *menu, level.placement, static_cast<std::size_t>(nItem), bSelected,
                      m_hOwner, ODA_SELECT);
    ReleaseDC(level.hWnd, hdc);
}

// An nItem of -1 clears the selection. Any change closes the popups above this level and stops its
// hover timer, so a pending submenu never opens for a stale item.
void MenuTracker::Select(int nLevel, int nItem, bool bShow)
{
    if (nLevel > TopLevel())
        return;
    MenuLevel& level = m_levels[nLevel];
    if (level.nSelected == nItem)
        return;
    CloseAbove(nLevel);
    TimerTable::Get().Kill(level.hWnd, kHoverTimer, true);
    const int nOld = level.nSelected;
    level.nSelected = nItem;
    NotifyMenuSelect(nLevel, nItem);
    // WM_MENUSELECT runs owner code, so the level is checked again before it is used.
    if (nLevel > TopLevel())
        return;
    if (bShow && nItem >= 0 && !level.bBar &&
        static_cast<std::size_t>(nItem) < level.placement.items.size())
    {
        // When a keyboard selection needs scrolling, ScrollTo repaints the whole popup with the
        // new selection, and the two single-item redraws are skipped.
        const int nScroll = GetScrollShowing(level.placement, static_cast<std::size_t>(nItem));
        if (nScroll != level.placement.nScroll)
        {
            ScrollTo(nLevel, nScroll);
            return;
        }
    }
    RedrawItem(nLevel, nOld, false);
    RedrawItem(nLevel, nItem, true);
}

// The scroll is clamped to [0, GetMaxScroll]; bars never scroll. The submenus close because each
// was placed beside its parent item, which moves with the scroll.
void MenuTracker::ScrollTo(int nLevel, int nScroll)
{
    MenuLevel& level = m_levels[nLevel];
    nScroll = std::clamp(nScroll, 0, GetMaxScroll(level.placement));
    if (level.bBar || nScroll == level.placement.nScroll)
        return;
    CloseAbove(nLevel);
    level.placement.nScroll = nScroll;
    // No erase is asked for: DrawPopupMenu paints the background. UpdateWindow shows each step at
    // once while an arrow is held.
    InvalidateRect(level.hWnd, nullptr, FALSE);
    UpdateWindow(level.hWnd);
}

void MenuTracker::ScrollBy(int nLevel, int nItems)
{
    ScrollTo(nLevel, GetScrollByItems(m_levels[nLevel].placement, nItems));
}

// Called on every mouse move. While the pointer stays on the same arrow, or stays off all arrows,
// nothing changes, so the running timer keeps ticking instead of restarting.
void MenuTracker::TrackScrollArrow(const MenuHit& hit)
{
    if (hit.nArrow == m_scrollArrow.nArrow && hit.nLevel == m_scrollArrow.nLevel)
        return;
    // The old level may already be closed, which CloseAbove has handled.
    if (m_scrollArrow.nArrow != 0 && m_scrollArrow.nLevel <= TopLevel())
        TimerTable::Get().Kill(m_levels[m_scrollArrow.nLevel].hWnd, kScrollTimer, true);
    m_scrollArrow = hit.nArrow != 0 ? hit : MenuHit{};
    if (m_scrollArrow.nArrow != 0)
        TimerTable::Get().Set(m_levels[hit.nLevel].hWnd, kScrollTimer, kScrollDelayMs, nullptr,
                              true);
}

// nArrow (-1 or 1) is used as a count of items, so each tick moves one item. At either end,
// ScrollTo does nothing, but ticks continue until the pointer leaves the arrow.
void MenuTracker::OnScrollTimer()
{
    if (m_scrollArrow.nArrow == 0 || m_scrollArrow.nLevel > TopLevel())
        return;
    ScrollBy(m_scrollArrow.nLevel, m_scrollArrow.nArrow);
}

// Wheel movement away from the user scrolls up. Example: a delta of 240 with 3 lines gives
// nNotches -2, which is 6 items up. A delta under WHEEL_DELTA moves nothing.
void MenuTracker::OnWheel(const MSG& msg)
{
    // The popup under the pointer, else the deepest one that scrolls.
    const MenuHit hit = HitTest(msg.pt);
    int nLevel = hit.nLevel >= 0 && m_levels[hit.nLevel].placement.Scrolls() ? hit.nLevel : -1;
    for (int i = TopLevel(); i >= 0 && nLevel < 0; --i)
        nLevel = m_levels[i].placement.Scrolls() ? i : -1;
    if (nLevel < 0)
        return;
    // 3 stays the count should the query leave nLines untouched, and the std::max below keeps it
    // at least 1.
    UINT nLines = 3;
    SystemParametersInfoA(SPI_GETWHEELSCROLLLINES, 0, &nLines, 0);
    const int nNotches = -GET_WHEEL_DELTA_WPARAM(msg.wParam) / WHEEL_DELTA;
    ScrollBy(nLevel, nNotches * static_cast<int>(std::max(nLines, 1u)));
}

// Fails when nothing is selected, a popup above is already open, or the item has no submenu or is
// grayed. A bar item's popup opens below its bottom-left corner. A popup item's submenu opens
// beside the item where it shows now.
bool MenuTracker::OpenSelectedSubmenu(int nLevel, bool bSelectFirst)
{
    const MenuData* menu = MenuOf(nLevel);
    const int nItem = m_levels[nLevel].nSelected;
    if (menu == nullptr || nItem < 0 || IsPopupOpenAbove(nLevel))
        return false;
    const MenuItem& item = menu->items[nItem];
    if (item.hSubMenu == nullptr || item.IsGrayed())
        return false;
    const MenuLevel& level = m_levels[nLevel];
    const RECT rcItem =
        ToScreen(level.bBar ? level.placement.items[nItem]
                            : GetShownItemRect(level.placement, static_cast<std::size_t>(nItem)),
                 level.ptOrigin);
    const bool bOpened = level.bBar
                             ? OpenPopup(item.hSubMenu, static_cast<UINT>(nItem),
                                         POINT{rcItem.left, rcItem.bottom}, nullptr)
                             : OpenPopup(item.hSubMenu, static_cast<UINT>(nItem), POINT{}, &rcItem);
    if (bOpened && bSelectFirst)
        Select(TopLevel(), NextSelectable(TopLevel(), -1, 1), true);
    return bOpened;
}

// An item with a submenu opens it and selects its first item, as from the keyboard. A choosable
// item stores its ID and ends the loop. Anything else is ignored.
void MenuTracker::Choose(int nLevel, int nItem)
{
    const MenuData* menu = MenuOf(nLevel);
    if (menu == nullptr || nItem < 0)
        return;
    const MenuItem& item = menu->items[nItem];
    if (item.hSubMenu != nullptr)
    {
        Select(nLevel, nItem);
        OpenSelectedSubmenu(nLevel, true);
        return;
    }
    if (!IsChoosable(item))
        return;
    m_nChosen = item.wID;
    m_bDone = true;
}

// Wraps around, trying at most nCount items. Example with 5 items: from 4 with step 1, ((5 % 5) +
// 5) % 5 = 0; from 0 with step -1, ((-1 % 5) + 5) % 5 = 4. Returns -1 when no item is selectable.
int MenuTracker::NextSelectable(int nLevel, int nFrom, int nStep) const
{
    const MenuData* menu = MenuOf(nLevel);
    if (menu == nullptr || menu->items.empty())
        return -1;
    const int nCount = static_cast<int>(menu->items.size());
    // From no selection, down starts at the first item and up at the last.
    int nItem = nFrom >= 0 ? nFrom : (nStep > 0 ? -1 : nCount);
    for (int i = 0; i < nCount; ++i)
    {
        nItem = ((nItem + nStep) % nCount + nCount) % nCount;
        if (menu->items[nItem].IsSelectable())
            return nItem;
    }
    return -1;
}

MenuHit MenuTracker::HitTest(POINT ptScreen) const
{
    // Searched from the deepest level down, because a submenu lies over its parent and must win
    // where they overlap.
    for (int i = TopLevel(); i >= 0; --i)
    {
        const MenuLevel& level = m_levels[i];
        RECT rcArea{};
        if (level.bBar)
        {
            const WindowData* window = FindWindowData(level.hWnd);
            if (window == nullptr)
                continue;
            rcArea = ToScreen(GetMenuBarRect(*window), level.ptOrigin);
        }
        else
        {
            GetWindowRect(level.hWnd, &rcArea);
        }
        if (!PtInRect(&rcArea, ptScreen))
            continue;
        const auto& items = level.placement.items;
        if (level.bBar)
        {
            for (std::size_t n = 0; n < items.size(); ++n)
            {
                const RECT rcItem = ToScreen(items[n], level.ptOrigin);
                if (PtInRect(&rcItem, ptScreen))
                    return MenuHit{i, static_cast<int>(n)};
            }
            return MenuHit{i, -1};
        }
        const POINT ptClient{ptScreen.x - level.ptOrigin.x, ptScreen.y - level.ptOrigin.y};
        // The arrow strips are tested before the items, and they win when they overlap items.
        for (const bool bDown : {false, true})
        {
            const RECT rcArrow = GetScrollArrowRect(level.placement, bDown);
            if (PtInRect(&rcArrow, ptClient))
                return MenuHit{i, -1, bDown ? 1 : -1};
        }
        const RECT rcView = GetItemView(level.placement);
        MenuHit hit{i, -1};
        // Only the single row ptClient.y is searched. Each column gives at most its item there,
        // and PtInRect picks the column by x.
        if (PtInRect(&rcView, ptClient))
            ForEachItemShownAcross(level.placement, ptClient.y, ptClient.y + 1,
                                   [&](std::size_t n)
                                   {
                                       const RECT rcItem = GetShownItemRect(level.placement, n);
                                       if (PtInRect(&rcItem, ptClient))
                                           hit.nItem = static_cast<int>(n);
                                   });
        return hit;
    }
    return MenuHit{};
}

void MenuTracker::OnMouse(const MSG& msg)
{
    if (msg.message == WM_MOUSEWHEEL)
    {
        OnWheel(msg);
        return;
    }
    const MenuHit hit = HitTest(msg.pt);
    const bool bRightButtonChooses = (m_uFlags & TPM_RIGHTBUTTON) != 0;
    switch (msg.message)
    {
    case WM_MOUSEMOVE:
    {
        // Called on every move, off the menus too, which stops any arrow scrolling there.
        TrackScrollArrow(hit);
        if (hit.nLevel < 0)
        {
            // Off every menu: the deepest popup drops a selection that
            // opened nothing.
            const int nTop = TopLevel();
            // When the deepest level is the bar, its selection stays.
            if (!m_levels[nTop].bBar)
                Select(nTop, -1);
            return;
        }
        if (hit.nItem < 0)
            return;
        const MenuLevel& level = m_levels[hit.nLevel];
        if (level.bBar)
        {
            // Across the bar while one of its popups is open.
            if (IsPopupOpenAbove(0) && level.nSelected != hit.nItem)
            {
                Select(0, hit.nItem);
                OpenSelectedSubmenu(0, false);
            }
            return;
        }
        if (level.nSelected == hit.nItem)
            return;
        // Select kills the old hover timer, so each new item with a submenu restarts the full
        // delay.
        Select(hit.nLevel, hit.nItem);
        const MenuData* menu = MenuOf(hit.nLevel);
        if (menu != nullptr && menu->items[hit.nItem].hSubMenu != nullptr)
            TimerTable::Get().Set(level.hWnd, kHoverTimer, kHoverDelayMs, nullptr, true);
        return;
    }
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
        // A press outside every menu ends tracking with nothing chosen.
        if (hit.nLevel < 0)
        {
            m_bDone = true;
            return;
        }
        if (hit.nArrow != 0)
        {
            ScrollBy(hit.nLevel, hit.nArrow);
            return;
        }
        if (hit.nItem < 0)
            return;
        if (m_levels[hit.nLevel].bBar && m_levels[0].nSelected == hit.nItem && IsPopupOpenAbove(0))
        {
            // A second press on the open bar item leaves the menu.
            m_bDone = true;
            return;
        }
        // A press opens a submenu at once; command items are chosen only on release.
        Select(hit.nLevel, hit.nItem);
        OpenSelectedSubmenu(hit.nLevel, false);
        return;
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
        // A right-button release chooses only under TPM_RIGHTBUTTON. A middle-button release never
        // chooses.
        if (msg.message == WM_RBUTTONUP && !bRightButtonChooses)
            return;
        if (hit.nLevel >= 0 && hit.nItem >= 0 && !m_levels[hit.nLevel].bBar)
        {
            const MenuData* menu = MenuOf(hit.nLevel);
            // The IsChoosable check stops Choose from acting on a submenu item here, so a release
            // over one does nothing more.
            if (menu != nullptr && IsChoosable(menu->items[hit.nItem]))
                Choose(hit.nLevel, hit.nItem);
        }
        return;
    default:
        return;
    }
}

// Select closes the old bar item's popup. If one was open, the new item's popup opens with its
// first item selected, so Left and Right move from popup to popup.
void MenuTracker::MoveAlongBar(int nStep)
{
    const bool bWasOpen = IsPopupOpenAbove(0);
    Select(0, NextSelectable(0, m_levels[0].nSelected, nStep));
    if (bWasOpen)
        OpenSelectedSubmenu(0, true);
}

// At level 0, bar or lone popup, Escape ends tracking. Otherwise only the deepest popup closes.
void MenuTracker::OnEscape()
{
    const int nTop = TopLevel();
    if (nTop == 0)
    {
        m_bDone = true;
        return;
    }
    CloseAbove(nTop - 1);
    if (!m_levels[nTop - 1].bBar)
        return;
    // Back on the bar with its item still selected.
    RedrawItem(0, m_levels[0].nSelected, true);
}

void MenuTracker::OnKeyDown(const MSG& msg)
{
    // Up and Down on the bar open its popup. In a popup they move the selection with wrap-around
    // and scroll it into sight.
    const int nTop = TopLevel();
    MenuLevel& top = m_levels[nTop];
    switch (msg.wParam)
    {
    case VK_UP:
    case VK_DOWN:
        if (top.bBar)
            OpenSelectedSubmenu(0, true);
        else
            Select(nTop, NextSelectable(nTop, top.nSelected, msg.wParam == VK_DOWN ? 1 : -1), true);
        return;
    case VK_RIGHT:
        if (top.bBar)
            MoveAlongBar(1);
        else if (!OpenSelectedSubmenu(nTop, true) && m_levels[0].bBar)
            MoveAlongBar(1);
        return;
    case VK_LEFT:
        // Left closes the deepest popup when its parent is a popup. When its parent is the bar, it
        // moves to the previous bar item. A lone popup at level 0 ignores Left.
        if (top.bBar)
            MoveAlongBar(-1);
        else if (nTop >= 2 || (nTop == 1 && !m_levels[0].bBar))
            CloseAbove(nTop - 1);
        else if (m_levels[0].bBar)
            MoveAlongBar(-1);
        return;
    case VK_RETURN:
        if (top.bBar)
            OpenSelectedSubmenu(0, true);
        else
            Choose(nTop, top.nSelected);
        return;
    case VK_ESCAPE:
        OnEscape();
        return;
    case VK_MENU:
    case VK_F10:
        m_bDone = true;
        return;
    default:
        // Other keys are translated, so that their WM_CHAR reaches OnChar as a mnemonic.
        TranslateMessage(&msg);
        return;
    }
}

void MenuTracker::OnChar(char ch)
{
    // Control characters are ignored.
    if (static_cast<unsigned char>(ch) < ' ')
        return;
    const int nTop = TopLevel();
    const MenuData* menu = MenuOf(nTop);
    if (menu == nullptr)
        return;
    // Mnemonics are matched without regard to case. Owner-drawn items are skipped.
    const char key = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    std::vector<int> matches;
    for (std::size_t i = 0; i < menu->items.size(); ++i)
    {
        if (!menu->items[i].IsOwnerDraw() && GetCaptionMnemonic(menu->items[i].text.c_str()) == key)
            matches.push_back(static_cast<int>(i));
    }
    if (matches.size() == 1)
    {
        Select(nTop, matches[0], true);
        Choose(nTop, matches[0]);
        return;
    }
    if (matches.size() > 1)
    {
        const int nCurrent = m_levels[nTop].nSelected;
        // Several matches cycle without choosing. Example: with matches {1, 4, 7}, a selection of
        // 4 moves to 7, and 7 wraps to 1.
        const auto next = std::upper_bound(matches.begin(), matches.end(), nCurrent);
        Select(nTop, next != matches.end() ? *next : matches[0], true);
        return;
    }
    LRESULT answer = 0;
    if (m_bNotify)
    {
        const WORD nFlags = m_levels[nTop].bBar ? 0 : MF_POPUP;
        answer =
            SendMessageA(m_hOwner, WM_MENUCHAR, MAKEWPARAM(static_cast<unsigned char>(ch), nFlags),
                         reinterpret_cast<LPARAM>(menu->hMenu));
    }
    // The high word of the answer is the action and the low word an item index. With no
    // notification the answer is 0, which is MNC_IGNORE, and the default case beeps.
    const int nItem = LOWORD(answer);
    // Looked up again after the send. nCount is 0 when the menu is gone, so no index passes.
    const int nCount = (menu = MenuOf(nTop)) != nullptr ? static_cast<int>(menu->items.size()) : 0;
    switch (HIWORD(answer))
    {
    case MNC_EXECUTE:
        if (nItem < nCount)
        {
            Select(nTop, nItem, true);
            Choose(nTop, nItem);
        }
        return;
    case MNC_SELECT:
        if (nItem < nCount)
            Select(nTop, nItem, true);
        return;
    case MNC_CLOSE:
        m_bDone = true;
        return;
    default:
        MessageBeep(0);
        return;
    }
}

// Killed first, so the timer acts once. The submenu opens only while hPopup is still the deepest
// level.
void MenuTracker::OnHoverTimer(HWND hPopup)
{
    TimerTable::Get().Kill(hPopup, kHoverTimer, true);
    const int nTop = TopLevel();
    if (m_levels[nTop].hWnd == hPopup)
        OpenSelectedSubmenu(nTop, false);
}

// The loop ends on m_bDone, a destroyed owner, a lost capture, or WM_QUIT. GetMessage takes
// messages for every window of the thread. Mouse input never reaches the windows under the menu,
// key-ups are dropped, and everything else, paint included, is dispatched.
void MenuTracker::Run()
{
    MSG msg{};
    while (!m_bDone)
    {
        if (!IsWindow(m_hOwner) || m_hCapture == nullptr || GetCapture() != m_hCapture)
            break;
        if (!GetMessageA(&msg, nullptr, 0, 0))
        {
            // The quit is posted again, so the caller's own message loop also sees it.
            PostQuitMessage(static_cast<int>(msg.wParam));
            break;
        }
        if (msg.message >= WM_MOUSEFIRST && msg.message <= WM_MOUSELAST)
            OnMouse(msg);
        else if (msg.message == WM_KEYDOWN || msg.message == WM_SYSKEYDOWN)
            OnKeyDown(msg);
        else if (msg.message == WM_CHAR || msg.message == WM_SYSCHAR)
            OnChar(static_cast<char>(msg.wParam));
        else if (msg.message == WM_KEYUP || msg.message == WM_SYSKEYUP)
            continue;
        else if (msg.message == WM_SYSTIMER && msg.wParam == kHoverTimer)
            OnHoverTimer(msg.hwnd);
        else if (msg.message == WM_SYSTIMER && msg.wParam == kScrollTimer)
            OnScrollTimer();
        else
            DispatchMessageA(&msg);
    }
}

// Runs even when Start failed. Level 0 is copied before m_levels is cleared, so during the bar's
// repaint GetBarItem reports no selected item. A first popup is destroyed instead of repainted.
// Capture is released only when that window still holds it.
void MenuTracker::Finish()
{
    CloseAbove(0);
    const MenuLevel first = m_levels.empty() ? MenuLevel{} : m_levels[0];
    m_levels.clear();
    if (first.bBar)
    {
        if (WindowData* window = FindWindowData(first.hWnd))
        {
            HDC hdc = GetWindowDC(first.hWnd);
            PaintMenuBar(hdc, *window);
            ReleaseDC(first.hWnd, hdc);
        }
    }
    else if (IsWindow(first.hWnd))
    {
        DestroyWindow(first.hWnd);
    }
    if (GetCapture() == first.hWnd && first.hWnd != nullptr)
        ReleaseCapture();
    if (m_bNotify && IsWindow(m_hOwner))
        SendMessageA(m_hOwner, WM_MENUSELECT, MAKEWPARAM(0, kMenuSelectClosed), 0);
}

// Makes the tracker the current one for its lifetime.
class TrackerScope
{
public:
    // The destructor clears gTracker on every way out of the tracking call.
    explicit TrackerScope(MenuTracker& tracker) { gTracker = &tracker; }
    ~TrackerScope() { gTracker = nullptr; }
    TrackerScope(const TrackerScope&) = delete;
    TrackerScope& operator=(const TrackerScope&) = delete;
};
} // namespace

// Refuses while another tracker runs. bShown tells whether the popup opened. Finish runs either
// way, so the owner still gets the closing WM_MENUSELECT.
UINT TrackMenuPopup(HMENU hMenu, UINT uFlags, POINT pt, HWND hOwner, bool& bShown)
{
    bShown = false;
    if (gTracker != nullptr || !IsWindow(hOwner))
        return 0;
    MenuTracker tracker(hOwner, uFlags);
    TrackerScope scope(tracker);
    bShown = tracker.StartPopup(hMenu, pt);
    if (bShown)
        tracker.Run();
    tracker.Finish();
    return tracker.GetChosen();
}

// hWnd is both owner and bar window. The scope ends before WM_COMMAND is posted, so the command is
// handled with no tracker running.
void TrackMenuBar(HWND hWnd, int nItem, char ch)
{
    if (gTracker != nullptr)
        return;
    MenuTracker tracker(hWnd, 0);
    UINT nChosen = 0;
    {
        TrackerScope scope(tracker);
        if (tracker.StartBar(hWnd, nItem, ch))
            tracker.Run();
        tracker.Finish();
        nChosen = tracker.GetChosen();
    }
    if (nChosen != 0 && IsWindow(hWnd))
        PostMessageA(hWnd, WM_COMMAND, MAKEWPARAM(nChosen, 0), 0);
}

bool IsMenuTracked()
{
    return gTracker != nullptr;
}

void CancelMenuTracking()
{
    if (gTracker != nullptr)
        gTracker->Cancel();
}

int GetTrackedBarItem(HWND hWnd)
{
    return gTracker != nullptr ? gTracker->GetBarItem(hWnd) : -1;
}

bool GetTrackedPopupItemRect(HMENU hMenu, UINT uItem, RECT& rcItem)
{
    return gTracker != nullptr && gTracker->GetPopupItemRect(hMenu, uItem, rcItem);
}

// WM_ERASEBKGND is answered with 1 because DrawPopupMenu paints the background. MA_NOACTIVATE
// keeps a click from activating the popup. WM_CANCELMODE ends tracking.
LRESULT MenuPopupWindowProc(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam)
{
    switch (nMsg)
    {
    case WM_PAINT:
    {
        PAINTSTRUCT paint;
        HDC hdc = BeginPaint(hWnd, &paint);
        if (gTracker != nullptr)
            gTracker->PaintPopup(hWnd, hdc);
        EndPaint(hWnd, &paint);
        return 0;
    }
    case WM_ERASEBKGND:
        return 1;
    case WM_MOUSEACTIVATE:
        return MA_NOACTIVATE;
    case WM_CANCELMODE:
        CancelMenuTracking();
        return 0;
    default:
        return DefWindowProcA(hWnd, nMsg, wParam, lParam);
    }
}

BOOL TrackPopupMenu(HMENU hMenu, UINT uFlags, int x, int y, int, HWND hWnd, const RECT*)
{
    bool bShown = false;
    const UINT nChosen = TrackMenuPopup(hMenu, uFlags, POINT{x, y}, hWnd, bShown);
    // Under TPM_RETURNCMD the chosen ID is returned, 0 for none, and nothing is posted.
    if (uFlags & TPM_RETURNCMD)
        return static_cast<BOOL>(nChosen);
    // Posted, so that the owner handles it after this call has returned.
    if (nChosen != 0)
        PostMessageA(hWnd, WM_COMMAND, MAKEWPARAM(nChosen, 0), 0);
    return bShown ? TRUE : FALSE;
}

BOOL TrackPopupMenuEx(HMENU hMenu, UINT uFlags, int x, int y, HWND hWnd, LPTPMPARAMS lptpm)
{
    return TrackPopupMenu(hMenu, uFlags, x, y, 0, hWnd,
                          lptpm != nullptr ? &lptpm->rcExclude : nullptr);
}

// Only asks the running loop to stop, and returns TRUE even when no menu is tracked.
BOOL EndMenu()
{
    CancelMenuTracking();
    return TRUE;
}
