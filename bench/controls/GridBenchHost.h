// The grid the grid benchmarks load and print: a frame of 800 x 600 that
// the grid fills.
#pragma once

#include "GridCtrl.h"

class GridHost
{
public:
    GridHost()
    {
        m_pFrame->Create(nullptr, "Grid", WS_POPUP | WS_VISIBLE, CRect(0, 0, 800, 600));
        m_grid.Create(CRect(0, 0, 800, 600), m_pFrame, 100, WS_CHILD | WS_VISIBLE);
    }
    ~GridHost() { m_pFrame->DestroyWindow(); }
    GridHost(const GridHost&) = delete;
    GridHost& operator=(const GridHost&) = delete;

    CGridCtrl& Grid() { return m_grid; }

private:
    CFrameWnd* m_pFrame = new CFrameWnd;
    CGridCtrl m_grid;
};
