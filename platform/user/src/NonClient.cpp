#include "NonClient.h"

#include "InputState.h"
#include "MenuBar.h"
#include "ScrollBars.h"
#include "WinDrawing.h"
#include "WinFrameControls.h"
#include "WinPaint.h"
#include "WinSysMetrics.h"
#include "WinWindow.h"

#include <algorithm>
#include <vector>

namespace
{
bool HasCaption(DWORD dwStyle)
{
    return (dwStyle & WS_CAPTION) == WS_CAPTION;
}

int GetFrameThickness(DWORD dwStyle, DWORD dwExStyle)
{
    int thickness = 0;
    if (dwStyle & WS_THICKFRAME)
        thickness = GetSystemMetrics(SM_CXFRAME);
    else if ((dwStyle & WS_DLGFRAME) || (dwExStyle & WS_EX_DLGMODALFRAME))
        thickness = GetSystemMetrics(SM_CXDLGFRAME);
    else if (dwStyle & WS_BORDER)
        thickness = GetSystemMetrics(SM_CXBORDER);
    if (dwExStyle & WS_EX_CLIENTEDGE)
        thickness += GetSystemMetrics(SM_CXEDGE);
    if (dwExStyle & WS_EX_STATICEDGE)
        thickness += GetSystemMetrics(SM_CXBORDER);
    return thickness;
}

int GetCaptionHeight(DWORD dwExStyle)
{
    return GetSystemMetrics((dwExStyle & WS_EX_TOOLWINDOW) ? SM_CYSMCAPTION : SM_CYCAPTION);
}

void DrawOuterFrame(HDC hdc, const WindowData& window, RECT& rect)
{
    const DWORD dwStyle = window.dwStyle;
    if ((dwStyle & WS_THICKFRAME) || (dwStyle & WS_DLGFRAME) ||
        (window.dwExStyle & WS_EX_DLGMODALFRAME))
    {
        const int thickness = GetFrameThickness(dwStyle & (WS_THICKFRAME | WS_DLGFRAME),
                                                window.dwExStyle & WS_EX_DLGMODALFRAME);
        RECT inner = rect;
        InflateRect(&inner, -thickness, -thickness);
        DrawEdge(hdc, &rect, EDGE_RAISED, BF_RECT | BF_MIDDLE);
        rect = inner;
    }
    else if (dwStyle & WS_BORDER)
    {
        DrawEdge(hdc, &rect, BDR_OUTER, BF_RECT | BF_ADJUST | BF_MONO);
    }
}

bool IsActiveFrame(const WindowData& window)
{
    return InputState::Get().hActive == GetTopLevelOf(const_cast<WindowData&>(window)).hWnd;
}

struct CaptionButtonPlace
{
    int nHitTest;
    UINT nState;
    RECT rect;
};

// The caption's buttons as the window's styles ask for them, from the bar's
// right end: close 2 pixels in, maximise (restore when maximised) 2 pixels
// further, minimise (restore when minimised) beside it; each SM_CXSIZE wide
// and a pixel short of the bar at its top and bottom (SM_CYSIZE - 2 in a
// full caption). Programs painting their own caption draw theirs in the
// same places, so presses find what they see.
std::vector<CaptionButtonPlace> GetCaptionButtons(const WindowData& window, const RECT& rcBar)
{
    std::vector<CaptionButtonPlace> buttons;
    if (!(window.dwStyle & WS_SYSMENU))
        return buttons;
    const int cx = GetSystemMetrics(SM_CXSIZE);
    const int top = rcBar.top + 1;
    const int bottom = rcBar.bottom - 1;
    int x = rcBar.right - 2;
    const auto add = [&](int nHitTest, UINT nState, int nGap)
    {
        x -= cx + nGap;
        buttons.push_back({nHitTest, nState, RECT{x, top, x + cx, bottom}});
    };
    add(HTCLOSE, DFCS_CAPTIONCLOSE, 0);
    if (window.dwStyle & WS_MAXIMIZEBOX)
        add(HTMAXBUTTON, (window.dwStyle & WS_MAXIMIZE) ? DFCS_CAPTIONRESTORE : DFCS_CAPTIONMAX, 2);
    if (window.dwStyle & WS_MINIMIZEBOX)
        add(HTMINBUTTON, (window.dwStyle & WS_MINIMIZE) ? DFCS_CAPTIONRESTORE : DFCS_CAPTIONMIN, 0);
    return buttons;
}

// The caption's bar: the caption but the line under it.
RECT GetCaptionBar(const RECT& rcCaption)
{
    return RECT{rcCaption.left, rcCaption.top, rcCaption.right,
                rcCaption.bottom - GetSystemMetrics(SM_CYBORDER)};
}

void PaintCaption(HDC hdc, const WindowData& window, const RECT& rcBar, bool bActive)
{
    RECT rcTitle = rcBar;
    const std::vector<CaptionButtonPlace> buttons = GetCaptionButtons(window, rcBar);
    if (!buttons.empty())
    {
        rcTitle.right = std::max(rcTitle.left, buttons.back().rect.left);
        const RECT rcButtons{rcTitle.right, rcBar.top, rcBar.right, rcBar.bottom};
        FillRect(hdc, &rcButtons,
                 GetSysColorBrush(bActive ? COLOR_ACTIVECAPTION : COLOR_INACTIVECAPTION));
    }
    for (CaptionButtonPlace button : buttons)
        DrawFrameControl(hdc, &button.rect, DFC_CAPTION, button.nState);
    DrawCaption(window.hWnd, hdc, &rcTitle,
                DC_TEXT | DC_ICON | (bActive ? DC_ACTIVE : 0) |
                    ((window.dwExStyle & WS_EX_TOOLWINDOW) ? DC_SMALLCAP : 0));
}
} // namespace

FrameInsets GetFrameInsets(DWORD dwStyle, DWORD dwExStyle)
{
    const int thickness = GetFrameThickness(dwStyle, dwExStyle);
    FrameInsets insets{thickness, thickness, thickness, thickness};
    if (HasCaption(dwStyle))
        insets.top += GetCaptionHeight(dwExStyle);
    return insets;
}

RECT CalcDefaultClientRect(const WindowData& window, const RECT& rcWindow)
{
    if (window.dwStyle & WS_MINIMIZE)
        return RECT{rcWindow.left, rcWindow.top, rcWindow.left, rcWindow.top};
    const FrameInsets insets = GetFrameInsets(window.dwStyle, window.dwExStyle);
    RECT rect{rcWindow.left + insets.left, rcWindow.top + insets.top, rcWindow.right - insets.right,
              rcWindow.bottom - insets.bottom};
    rect.top += CalcMenuBarHeight(window, rcWindow.right - rcWindow.left);
    if (window.dwStyle & WS_VSCROLL)
        rect.right -= GetSystemMetrics(SM_CXVSCROLL);
    if (window.dwStyle & WS_HSCROLL)
        rect.bottom -= GetSystemMetrics(SM_CYHSCROLL);
    rect.right = std::max(rect.right, rect.left);
    rect.bottom = std::max(rect.bottom, rect.top);
    return rect;
}

RECT GetCaptionRect(const WindowData& window)
{
    if (!HasCaption(window.dwStyle))
        return RECT{0, 0, 0, 0};
    const int thickness = GetFrameThickness(window.dwStyle, window.dwExStyle);
    const int top = thickness;
    return RECT{thickness, top, window.GetWidth() - thickness,
                top + GetCaptionHeight(window.dwExStyle)};
}

int CalcDefaultHitTest(const WindowData& window, POINT ptScreen)
{
    const RECT rcWindow = GetScreenWindowRect(window);
    if (!PtInRect(&rcWindow, ptScreen))
        return HTNOWHERE;
    const RECT rcClient = GetScreenClientRect(window);
    if (PtInRect(&rcClient, ptScreen))
        return HTCLIENT;
    const POINT pt{ptScreen.x - rcWindow.left, ptScreen.y - rcWindow.top};
    for (int nBar : {SB_VERT, SB_HORZ})
    {
        ScrollBarLayout layout;
        if (GetScrollBarLayout(window, nBar, layout) && PtInRect(&layout.rcBar, pt))
            return nBar == SB_VERT ? HTVSCROLL : HTHSCROLL;
    }
    const RECT rcMenuBar = GetMenuBarRect(window);
    if (PtInRect(&rcMenuBar, pt))
        return HTMENU;
    const RECT rcCaption = GetCaptionRect(window);
    if (PtInRect(&rcCaption, pt))
    {
        // A button's whole column of the caption is the button's.
        for (const CaptionButtonPlace& button : GetCaptionButtons(window, GetCaptionBar(rcCaption)))
        {
            if (pt.x >= button.rect.left && pt.x < button.rect.right)
                return button.nHitTest;
        }
        return HTCAPTION;
    }
    if (window.dwStyle & WS_THICKFRAME)
    {
        const int frame = GetSystemMetrics(SM_CXFRAME);
        const bool bLeft = pt.x < frame;
        const bool bRight = pt.x >= window.GetWidth() - frame;
        const bool bTop = pt.y < frame;
        const bool bBottom = pt.y >= window.GetHeight() - frame;
        if (bTop)
            return bLeft ? HTTOPLEFT : bRight ? HTTOPRIGHT : HTTOP;
        if (bBottom)
            return bLeft ? HTBOTTOMLEFT : bRight ? HTBOTTOMRIGHT : HTBOTTOM;
        if (bLeft)
            return HTLEFT;
        if (bRight)
            return HTRIGHT;
    }
    return HTBORDER;
}

BOOL DrawCaption(HWND hWnd, HDC hdc, const RECT* lprect, UINT flags)
{
    const WindowData* window = FindWindowData(hWnd);
    if (window == nullptr || hdc == nullptr || lprect == nullptr)
        return FALSE;
    const bool bActive = (flags & DC_ACTIVE) != 0;
    FillRect(hdc, lprect, GetSysColorBrush(bActive ? COLOR_ACTIVECAPTION : COLOR_INACTIVECAPTION));
    RECT rcText = *lprect;
    rcText.left += 4;
    const auto hIcon = reinterpret_cast<HICON>(GetClassLongPtrA(hWnd, GCLP_HICONSM) != 0
                                                   ? GetClassLongPtrA(hWnd, GCLP_HICONSM)
                                                   : GetClassLongPtrA(hWnd, GCLP_HICON));
    if ((flags & DC_ICON) && hIcon != nullptr && !(flags & DC_SMALLCAP))
    {
        const int cx = GetSystemMetrics(SM_CXSMICON);
        const int cy = GetSystemMetrics(SM_CYSMICON);
        const int y = lprect->top + (lprect->bottom - lprect->top - cy) / 2;
        DrawIconEx(hdc, lprect->left + 2, y, hIcon, cx, cy, 0, nullptr, DI_NORMAL);
        rcText.left = lprect->left + 2 + cx + 4;
    }
    if (!(flags & DC_TEXT))
        return TRUE;
    SetBkMode(hdc, TRANSPARENT);
    SetTextColor(hdc, GetSysColor(bActive ? COLOR_CAPTIONTEXT : COLOR_INACTIVECAPTIONTEXT));
    HGDIOBJ hOldFont = SelectObject(hdc, GetStockObject(DEFAULT_GUI_FONT));
    DrawTextA(hdc, window->text.c_str(), -1, &rcText,
              DT_SINGLELINE | DT_VCENTER | DT_LEFT | DT_NOPREFIX | DT_END_ELLIPSIS);
    SelectObject(hdc, hOldFont);
    return TRUE;
}

void PaintDefaultFrame(WindowData& window, std::optional<bool> bActive, HRGN hUpdate)
{
    HDC hdc = GetWindowDC(window.hWnd);
    if (hdc == nullptr)
        return;
    RECT rcClient = window.rcClient;
    ExcludeClipRect(hdc, rcClient.left, rcClient.top, rcClient.right, rcClient.bottom);
    if (hUpdate != nullptr)
    {
        // The update region is in screen coordinates, the DC's in the window's.
        const RECT rcScreen = GetScreenWindowRect(window);
        HRGN hClip = CreateRectRgn(0, 0, 0, 0);
        if (CombineRgn(hClip, hUpdate, nullptr, RGN_COPY) != ERROR)
        {
            OffsetRgn(hClip, -rcScreen.left, -rcScreen.top);
            ExtSelectClipRgn(hdc, hClip, RGN_AND);
        }
        DeleteObject(hClip);
    }
    RECT rect{0, 0, window.GetWidth(), window.GetHeight()};
    DrawOuterFrame(hdc, window, rect);
    // The edges take their width at every side inside the outer frame, the
    // caption and the menu bar within them, so the top edge runs along the
    // frame's top rows, never under the caption or the bar.
    if (window.dwExStyle & WS_EX_CLIENTEDGE)
        DrawEdge(hdc, &rect, EDGE_SUNKEN, BF_RECT | BF_ADJUST);
    if (window.dwExStyle & WS_EX_STATICEDGE)
        DrawEdge(hdc, &rect, BDR_SUNKENOUTER, BF_RECT | BF_ADJUST);
    const RECT rcCaption = GetCaptionRect(window);
    if (!IsRectEmpty(&rcCaption))
    {
        // The caption's height holds its bar and, under it, a line in the
        // frame's colour: programs painting their own caption paint the bar.
        const RECT rcBar = GetCaptionBar(rcCaption);
        PaintCaption(hdc, window, rcBar, bActive.value_or(IsActiveFrame(window)));
        const RECT rcLine{rcCaption.left, rcBar.bottom, rcCaption.right, rcCaption.bottom};
        FillRect(hdc, &rcLine, GetSysColorBrush(COLOR_3DFACE));
    }
    PaintMenuBar(hdc, window);
    ScrollBarLayout vertical;
    ScrollBarLayout horizontal;
    const bool bVertical = GetScrollBarLayout(window, SB_VERT, vertical);
    const bool bHorizontal = GetScrollBarLayout(window, SB_HORZ, horizontal);
    if (bVertical)
        DrawScrollBar(hdc, vertical);
    if (bHorizontal)
        DrawScrollBar(hdc, horizontal);
    if (bVertical && bHorizontal)
    {
        const RECT corner{vertical.rcBar.left, horizontal.rcBar.top, vertical.rcBar.right,
                          horizontal.rcBar.bottom};
        FillRect(hdc, &corner, GetSysColorBrush(COLOR_3DFACE));
    }
    ReleaseDC(window.hWnd, hdc);
}
