// An image view of either viewer library that counts how often it draws the
// frames of its panes.
#pragma once

#include "AfxDC.h"

template <class View> class FrameCountingView : public View
{
public:
    int drawings = 0;
    void DrawPaneBorders(CDC* pDC) override
    {
        ++drawings;
        View::DrawPaneBorders(pDC);
    }
};
