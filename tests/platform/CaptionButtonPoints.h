// Where a frame's caption buttons lie on the screen, as the layer draws them
// and as programs painting their own caption draw them: from the caption's
// right end, the close button 2 pixels in, the maximise button 2 pixels
// further, the minimise button beside it.
#pragma once

#include "WinSysMetrics.h"
#include "WinUserDefs.h"
#include "WinWindow.h"

// The middle of the button nFromRight buttons in from the close button of a
// frame whose window rectangle (screen coordinates) is rcWindow.
inline POINT CaptionButtonPoint(const RECT& rcWindow, int nFromRight)
{
    const int cx = GetSystemMetrics(SM_CXSIZE);
    const int right = rcWindow.right - GetSystemMetrics(SM_CXFRAME) - 2 - (nFromRight > 0 ? 2 : 0);
    return POINT{right - nFromRight * cx - cx / 2,
                 rcWindow.top + GetSystemMetrics(SM_CYFRAME) + GetSystemMetrics(SM_CYCAPTION) / 2};
}

// The same of a frame of the layer's, where it is now.
inline POINT CaptionButtonPoint(HWND hWnd, int nFromRight)
{
    RECT rc{};
    GetWindowRect(hWnd, &rc);
    return CaptionButtonPoint(rc, nFromRight);
}
