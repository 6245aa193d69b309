// The gallery's frame of docking bars, opened by its menu command: the
// bars stand on their sides (the series and the folders sharing the left,
// the properties at the right, the tabbed output at the bottom, the search
// and the banner along the top) around the tab view, and each draws in its
// place; a closed bar leaves its room to the tab view, edges and all. Its
// pictures are written out to be looked at.
#include "GalleryDocking.h"
#include "../platform/PicturePixels.h"
#include "../platform/WindowRects.h"
#include "GalleryFixture.h"
#include "GalleryPictures.h"

#include <gtest/gtest.h>

namespace
{
using GalleryDockingTest = GalleryFixture;

TEST_F(GalleryDockingTest, TheBarsStandOnTheirSidesAroundTheTabViewAndDraw)
{
    CGalleryDocking* pFrame = m_gallery.OpenDockingFrame();
    ASSERT_NE(pFrame, nullptr);
    m_harness.PumpPending();
    SaveWindowPicture(pFrame->m_hWnd, PicturePath("control-gallery-docking").c_str());

    EXPECT_TRUE(pFrame->m_series.IsLeftDocked());
    EXPECT_TRUE(pFrame->m_folders.IsLeftDocked());
    EXPECT_TRUE(pFrame->m_properties.IsRightDocked());
    EXPECT_TRUE(pFrame->m_output.IsBottomDocked());
    const CRect client = ClientRectOf(*pFrame);
    const CRect info = RectInClient(*pFrame, pFrame->m_info.m_hWnd);
    const CRect series = RectInClient(*pFrame, pFrame->m_series.m_hWnd);
    const CRect properties = RectInClient(*pFrame, pFrame->m_properties.m_hWnd);
    const CRect output = RectInClient(*pFrame, pFrame->m_output.m_hWnd);
    const CRect view = RectInClient(*pFrame, pFrame->m_pTabView->m_hWnd);
    EXPECT_EQ(info.TopLeft(), CPoint(0, 0));
    EXPECT_EQ(info.right, client.right);
    EXPECT_EQ(output.bottom, client.bottom);
    EXPECT_EQ(output.Width(), client.Width());
    EXPECT_EQ(series.left, 0);
    // The folders share the series' row at the left, below them.
    const CRect folders = RectInClient(*pFrame, pFrame->m_folders.m_hWnd);
    EXPECT_EQ(folders.left, 0);
    EXPECT_EQ(folders.Width(), series.Width());
    EXPECT_EQ(folders.top, series.bottom - 2);
    EXPECT_EQ(folders.bottom, output.top);
    EXPECT_EQ(properties.right, client.right);
    EXPECT_EQ(view.left, series.right);
    EXPECT_EQ(view.right, properties.left);
    EXPECT_EQ(view.bottom, output.top);
    EXPECT_EQ(pFrame->m_output.GetViewName(1), CString("Measurements"));
    EXPECT_EQ(pFrame->m_pTabView->GetViewCount(), 2);
    EXPECT_EQ(pFrame->m_search.m_strSearch, CString("Chest CT"));

    ExpectItemsDrawInPlace(*pFrame, pFrame->GetItems());
}

TEST_F(GalleryDockingTest, TheTabViewsTopEdgeFollowsItAcrossTheWidthTheClosedBarLeaves)
{
    CGalleryDocking* pFrame = m_gallery.OpenDockingFrame();
    ASSERT_NE(pFrame, nullptr);
    m_harness.PumpPending();
    pFrame->ShowControlBar(&pFrame->m_properties, FALSE, FALSE);
    m_harness.PumpPending();
    SaveWindowPicture(pFrame->m_hWnd, PicturePath("control-gallery-dock-closed").c_str());

    const CRect view = RectInClient(*pFrame, pFrame->m_pTabView->m_hWnd);
    EXPECT_EQ(view.right, ClientRectOf(*pFrame).right);
    WindowPicture picture;
    ASSERT_TRUE(UserGetWindowPicture(pFrame->m_hWnd, true, picture));
    // The sunken edge's two top rows, from corner to corner of the grown view.
    const std::uint32_t shadow = PixelOf(GetSysColor(COLOR_3DSHADOW));
    const std::uint32_t darkShadow = PixelOf(GetSysColor(COLOR_3DDKSHADOW));
    for (int x = view.left + 2; x < view.right - 3; ++x)
    {
        ASSERT_EQ(picture.GetPixel(x, view.top), shadow) << x;
        ASSERT_EQ(picture.GetPixel(x, view.top + 1), darkShadow) << x;
    }
}
} // namespace
