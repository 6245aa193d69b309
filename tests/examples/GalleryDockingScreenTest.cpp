// The gallery's frame of docking bars on a private Xvfb: the gallery's
// File menu, pressed and chosen by its key as a user does, opens the frame
// as a window of its own showing its bars; its picture is read back from
// the X server and kept.
#include "GalleryScreenTest.h"

#include <gtest/gtest.h>

#include <X11/keysym.h>

namespace
{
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
    RequestClose(m_pDisplay, gallery);
    EXPECT_EQ(WaitForExit(20000), 0);
}
} // namespace
