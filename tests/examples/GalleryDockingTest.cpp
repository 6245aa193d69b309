// The gallery's frame of docking bars, opened by its menu command: the
// bars stand on their sides (the series and the folders sharing the left,
// the properties at the right, the tabbed output at the bottom, the search
// and the banner along the top) around the tab view, and each draws in its
// place; a closed bar leaves its room to the tab view, edges and all; the
// left column widened by its edge in steps shows its captions as freshly
// painted at every step. Its pictures are written out to be looked at.
#include "GalleryDocking.h"
#include "../platform/PicturePixels.h"
#include "../platform/WindowRects.h"
#include "GalleryFixture.h"
#include "GalleryPictures.h"

#include <gtest/gtest.h>

#include <string>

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

// The pixels of a window's part of the frame's picture.
WindowPicture PartOf(const WindowPicture& picture, const CRect& rect)
{
    WindowPicture part;
    part.nWidth = rect.Width();
    part.nHeight = rect.Height();
    for (int y = rect.top; y < rect.bottom; ++y)
        for (int x = rect.left; x < rect.right; ++x)
            part.pixels.push_back(picture.GetPixel(x, y));
    return part;
}

TEST_F(GalleryDockingTest, TheFoldersCaptionKeepsNoEarlierEdgeWhileItsColumnWidens)
{
    CGalleryDocking* pFrame = m_gallery.OpenDockingFrame();
    ASSERT_NE(pFrame, nullptr);
    m_harness.PumpPending();
    // The bar's caption strip: its child titled as the bar.
    HWND hCaption = ::GetWindow(pFrame->m_folders.m_hWnd, GW_CHILD);
    char szText[32] = "";
    while (hCaption != nullptr &&
           (::GetWindowTextA(hCaption, szText, sizeof(szText)), std::string(szText) != "Folders"))
        hCaption = ::GetWindow(hCaption, GW_HWNDNEXT);
    ASSERT_NE(hCaption, nullptr);
    const auto strip = [&]
    {
        m_harness.PumpPending();
        WindowPicture picture;
        UserGetWindowPicture(pFrame->m_hWnd, false, picture);
        CRect rect;
        ::GetWindowRect(hCaption, &rect);
        CRect rcFrame;
        pFrame->GetWindowRect(&rcFrame);
        rect.OffsetRect(-rcFrame.left, -rcFrame.top);
        return PartOf(picture, rect);
    };

    // The column's right edge, dragged 20 pixels at a time.
    CRect rcBar;
    pFrame->m_folders.GetWindowRect(&rcBar);
    CRect rcCaption;
    ::GetWindowRect(hCaption, &rcCaption);
    CPoint point(rcBar.right - 2, rcBar.CenterPoint().y);
    m_harness.MouseDown(enMouseButton::Left, point);
    m_harness.PumpPending();
    int nWidth = rcCaption.Width();
    for (int nStep = 1; nStep <= 4; ++nStep)
    {
        point.x += 20;
        m_harness.MouseMove(point);
        const WindowPicture drawn = strip();
        RedrawWindow(pFrame->m_hWnd, nullptr, nullptr,
                     RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
        const WindowPicture fresh = strip();
        EXPECT_GT(drawn.nWidth, nWidth) << "the column widens at step " << nStep;
        nWidth = drawn.nWidth;
        ASSERT_EQ(drawn.pixels.size(), fresh.pixels.size());
        if (drawn.pixels != fresh.pixels)
        {
            WritePictureFile(drawn, PicturePath("control-gallery-dock-caption-drawn").c_str());
            WritePictureFile(fresh, PicturePath("control-gallery-dock-caption-fresh").c_str());
            ADD_FAILURE() << "the caption differs from a fresh painting at step " << nStep;
            break;
        }
    }
    m_harness.MouseUp(enMouseButton::Left, point);
    m_harness.PumpPending();
    SaveWindowPicture(pFrame->m_hWnd, PicturePath("control-gallery-dock-widened").c_str());
    EXPECT_EQ(GetCapture(), nullptr);
}
} // namespace
