// The caption banner: the raised frame on the face, the banner inset, the
// bottom line without the no-border flag, the text in the caller's colour
// and the small icon at the right, all of it painted again when it grows.
#include "Caption.h"
#include "ControlPictures.h"

namespace
{
TEST(CaptionTest, PaintsFrameBannerTextAndIcon)
{
    CFailOnBlockHarness harness;
    CTestParent parent;
    CCaption caption;
    ASSERT_TRUE(caption.Create("", WS_CHILD | WS_VISIBLE, CRect(10, 10, 260, 40), &parent, 70));
    caption.m_clrBanner = RGB(0, 0, 140);
    caption.m_nBannerInset = 2;
    caption.m_clrText = RGB(255, 255, 0);
    const HICON hIcon = MakeSolidIcon(RGB(0, 200, 0));
    caption.SetCaptionText("Explorer", hIcon);
    CString strText;
    caption.GetWindowText(strText);
    EXPECT_EQ(strText, CString("Explorer"));
    DumpPicture(caption.m_hWnd, "caption-banner");

    CClientPixels pixels(caption.m_hWnd);
    EXPECT_EQ(pixels.At(0, 10), GetSysColor(COLOR_BTNHIGHLIGHT));
    EXPECT_EQ(pixels.At(249, 10), GetSysColor(COLOR_BTNSHADOW));
    EXPECT_EQ(pixels.At(1, 10), GetSysColor(COLOR_BTNFACE));
    EXPECT_EQ(pixels.At(2, 2), RGB(0, 0, 140));
    // The text from eight pixels in, the icon 21 pixels from the right.
    const WindowPicture picture = ClientPictureOf(caption.m_hWnd);
    EXPECT_GT(CountPixelsNear(picture, CRect(10, 2, 120, 28), RGB(255, 255, 0), 60), 20);
    EXPECT_EQ(CountPixelsNear(picture, CRect(2, 2, 9, 28), RGB(255, 255, 0), 60), 0);
    EXPECT_EQ(CountPixels(picture, CRect(229, 9, 245, 25), RGB(0, 200, 0)), 16 * 16);
    EXPECT_EQ(pixels.At(249 - 21, 15), RGB(0, 0, 140));

    // Without the no-border flag the bottom edge is the face but for its
    // corners.
    EXPECT_EQ(pixels.At(125, 29), GetSysColor(COLOR_BTNSHADOW));
    caption.ShowNoBorder(FALSE);
    caption.UpdateWindow();
    CClientPixels open(caption.m_hWnd);
    EXPECT_EQ(open.At(125, 29), GetSysColor(COLOR_BTNFACE));
    EXPECT_EQ(open.At(249, 29), GetSysColor(COLOR_BTNSHADOW));
    EXPECT_EQ(open.At(0, 29), GetSysColor(COLOR_BTNSHADOW));
    caption.DestroyWindow();
    DestroyIcon(hIcon);
}

TEST(CaptionTest, AWiderCaptionShowsItsEdgeAndIconOnlyAtItsNewRightEnd)
{
    CFailOnBlockHarness harness;
    CTestParent parent;
    CCaption caption;
    ASSERT_TRUE(caption.Create("", WS_CHILD | WS_VISIBLE, CRect(10, 10, 200, 40), &parent, 70));
    const HICON hIcon = MakeSolidIcon(RGB(0, 200, 0));
    caption.SetCaptionText("Folders", hIcon);
    for (int nRight = 220; nRight <= 280; nRight += 20)
    {
        caption.MoveWindow(10, 10, nRight - 10, 30);
        caption.UpdateWindow();
        const WindowPicture drawn = ClientPictureOf(caption.m_hWnd);
        caption.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
        EXPECT_EQ(drawn.pixels, ClientPictureOf(caption.m_hWnd).pixels) << nRight;
        // The old right edge's shadow and the old icon are gone.
        CClientPixels pixels(caption.m_hWnd);
        EXPECT_EQ(pixels.At(nRight - 10 - 20 - 1, 4), GetSysColor(COLOR_BTNFACE)) << nRight;
        EXPECT_EQ(CountPixels(drawn, CRect(0, 2, nRight - 10 - 21, 28), RGB(0, 200, 0)), 0)
            << nRight;
    }
    caption.DestroyWindow();
    DestroyIcon(hIcon);
}
} // namespace
