// The outline a dragged bar shows where it would go if let go: a halftone
// frame on the screen, over every window. Drawing it through a window's DC
// would clip it to that window, so a bar dragged off its frame would show
// none; instead each side of the frame is a thin top-level window (an
// override-redirect window on X11) that takes no input and paints the
// halftone pattern.
#pragma once

#include "AfxWin.h"

#include <array>

class CDockOutline
{
public:
    CDockOutline() = default;
    ~CDockOutline();
    CDockOutline(const CDockOutline&) = delete;
    CDockOutline& operator=(const CDockOutline&) = delete;

    // Shows the outline nThickness pixels wide inside rect (screen
    // coordinates); an empty rectangle hides it.
    void Show(const CRect& rect, int nThickness);
    void Hide();

private:
    bool CreateSides();

    std::array<HWND, 4> m_sides{};
};
