// The gallery's frame of docking bars on a private Xvfb: the gallery's
// File menu, pressed and chosen by its key as a user does, opens the frame
// as a window of its own showing its bars; the series bar's maximise button
// leaves the folders' caption in sight below it; dragged by its gripper
// beyond the frame, the series bar shows its outline there over the
// desktop and floats where it showed. The pictures are read back from the
// X server and kept.
#include "GalleryScreenTest.h"

#include <gtest/gtest.h>

#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <algorithm>

namespace
{
void MovePointer(Display* pDisplay, int x, int y)
{
    XTestFakeMotionEvent(pDisplay, DefaultScreen(pDisplay), x, y, CurrentTime);
    XSync(pDisplay, False);
}

void PressButton(Display* pDisplay, bool bDown)
{
    XTestFakeButtonEvent(pDisplay, 1, bDown ? True : False, CurrentTime);
    XSync(pDisplay, False);
}

// White pixels of the picture with black ones right of them and below
// them: the halftone pattern of an outline (the desktop is black).
int CountChecker(const WindowPicture& picture)
{
    int nChecker = 0;
    for (int y = 0; y + 1 < picture.nHeight; ++y)
        for (int x = 0; x + 1 < picture.nWidth; ++x)
            nChecker += picture.GetPixel(x, y) == 0xFFFFFF && picture.GetPixel(x + 1, y) == 0 &&
                                picture.GetPixel(x, y + 1) == 0
                            ? 1
                            : 0;
    return nChecker;
}

// Pixels of the picture within [left, right) x [top, bottom) that are
// black.
int CountBlack(const WindowPicture& picture, int left, int top, int right, int bottom)
{
    int nBlack = 0;
    for (int y = std::max(top, 0); y < std::min(bottom, picture.nHeight); ++y)
        for (int x = std::max(left, 0); x < std::min(right, picture.nWidth); ++x)
            nBlack += picture.GetPixel(x, y) == 0 ? 1 : 0;
    return nBlack;
}

// The topmost mapped window of the root at a root point.
Window WindowAt(Display* pDisplay, int x, int y)
{
    int xChild = 0;
    int yChild = 0;
    Window child = 0;
    XTranslateCoordinates(pDisplay, DefaultRootWindow(pDisplay), DefaultRootWindow(pDisplay), x, y,
                          &xChild, &yChild, &child);
    return child;
}

using GalleryDockingScreenTest = GalleryScreenTest;

TEST_F(GalleryDockingScreenTest, TheFileMenuOpensTheFrameOfDockingBarsOnTheDisplay)
{
    const Window gallery = StartDrawnGallery();
    ASSERT_NE(gallery, Window(0)) << "no gallery";
    const Window docking = ChooseFromGalleryFileMenu(m_pDisplay, gallery, XK_d, "Docking bars");
    ASSERT_NE(docking, Window(0)) << "the menu did not open the frame";
    XWindowAttributes frame{};
    XGetWindowAttributes(m_pDisplay, docking, &frame);
    // Drawn once the banner's grey runs along its top and the views'
    // gradients show many colours.
    WindowPicture shot;
    const bool bDrawn = WaitForPicture(
        m_pDisplay, docking, frame.width, frame.height,
        [](const WindowPicture& picture)
        {
            int nBanner = 0;
            for (int x = 0; x < picture.nWidth; ++x)
                nBanner += picture.GetPixel(x, 12) == 0x808080 ? 1 : 0;
            return nBanner > picture.nWidth / 2 && CountColours(picture) > 100;
        },
        shot, 20000);
    WritePictureFile(shot, PicturePath("control-gallery-docking-on-x").c_str());
    EXPECT_TRUE(bDrawn) << "the frame does not show its bars";
    EXPECT_GE(frame.width, 800);

    // The series bar stands at the left below the search bar (61 pixels
    // from the top), 190 wide; its maximise button lies on its gripper
    // strip, 28 pixels in from its right end. The folders below keep
    // their caption, with the cross of its close button, just above the
    // output bar (at 383).
    int xRoot = 0;
    int yRoot = 0;
    Window child = 0;
    XTranslateCoordinates(m_pDisplay, docking, DefaultRootWindow(m_pDisplay), 0, 0, &xRoot, &yRoot,
                          &child);
    ClickAt(m_pDisplay, xRoot + 162, yRoot + 72);
    const bool bCaptionShown = WaitForPicture(
        m_pDisplay, docking, frame.width, frame.height,
        [](const WindowPicture& picture) { return CountBlack(picture, 150, 340, 190, 383) > 10; },
        shot, 10000);
    WritePictureFile(shot, PicturePath("control-gallery-docking-maximised-on-x").c_str());
    EXPECT_TRUE(bCaptionShown) << "the folders' caption went out of sight";

    // Pressed on its gripper and dragged beyond the frame's right end, the
    // series bar shows where it would float, over the gallery and the desktop.
    const Window root = DefaultRootWindow(m_pDisplay);
    const int xBeyond = xRoot + frame.width + 100;
    const int yBeyond = yRoot + 200;
    MovePointer(m_pDisplay, xRoot + 60, yRoot + 72);
    PressButton(m_pDisplay, true);
    MovePointer(m_pDisplay, xRoot + 120, yRoot + 120);
    MovePointer(m_pDisplay, xBeyond, yBeyond);
    const int xShot = xRoot + frame.width;
    const int nShotWidth = 600;
    WindowPicture beyond;
    const bool bOutlined = WaitFor(
        [&]
        {
            const WindowPicture screen =
                ReadWindow(m_pDisplay, root, xShot + nShotWidth, yRoot + frame.height);
            beyond.nWidth = nShotWidth;
            beyond.nHeight = frame.height;
            beyond.pixels.clear();
            for (int y = yRoot; y < yRoot + frame.height; ++y)
                for (int x = xShot; x < xShot + nShotWidth; ++x)
                    beyond.pixels.push_back(screen.GetPixel(x, y));
            return CountChecker(beyond) > 100;
        },
        10000);
    WritePictureFile(beyond, PicturePath("control-gallery-docking-float-drag-on-x").c_str());
    EXPECT_TRUE(bOutlined) << "no outline beyond the frame";
    PressButton(m_pDisplay, false);
    const bool bFloated = WaitFor(
        [&]
        {
            const Window at = WindowAt(m_pDisplay, xBeyond, yBeyond);
            XWindowAttributes floating{};
            return at != 0 && at != docking && at != gallery &&
                   XGetWindowAttributes(m_pDisplay, at, &floating) && !floating.override_redirect;
        },
        10000);
    EXPECT_TRUE(bFloated) << "the bar does not float where it was let go";
    RequestClose(m_pDisplay, gallery);
    EXPECT_EQ(WaitForExit(20000), 0);
}
} // namespace
