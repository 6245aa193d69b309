// The gallery's shell widgets on a private Xvfb, on a desktop of the test's
// own: the File menu opens the page, a right click on the folder tree's root
// shows the folder's menu (its picture read back from the X server and
// kept), and "Open", chosen by the keys as a user does, starts the test's
// application with the folder.
#include "../platform/TestDesktop.h"
#include "../platform/base/ScopedEnvironment.h"
#include "GalleryScreenTest.h"

#include <gtest/gtest.h>

#include <X11/keysym.h>

#include <algorithm>
#include <filesystem>
#include <memory>

namespace
{
class GalleryShellScreenTest : public GalleryScreenTest
{
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(GalleryScreenTest::SetUp());
        AddTestApplications(m_desktop);
        for (const char* pszFolder : {"Reports", "Series"})
            std::filesystem::create_directories(m_home.GetPath(pszFolder));
    }

    // The gallery started in the test's home folder, on the test's desktop.
    Window StartGallery()
    {
        std::vector<std::unique_ptr<CScopedEnvironment>> kept;
        std::vector<std::string> entries = m_desktop.GetEnvironment();
        entries.push_back("HOME=" + m_home.GetPath());
        for (const std::string& entry : entries)
        {
            const std::string name = entry.substr(0, entry.find('='));
            kept.push_back(std::make_unique<CScopedEnvironment>(name.c_str()));
            setenv(name.c_str(), entry.substr(name.size() + 1).c_str(), 1);
        }
        return StartDrawnGallery();
    }

    CTestDesktop m_desktop;
    CTempFolder m_home;
};

TEST_F(GalleryShellScreenTest, ARightClickOnTheTreeShowsTheMenuWhoseOpenStartsTheApplication)
{
    const Window gallery = StartGallery();
    ASSERT_NE(gallery, Window(0)) << "no gallery";
    const Window page = ChooseFromGalleryFileMenu(m_pDisplay, gallery, XK_s, "Shell widgets");
    ASSERT_NE(page, Window(0)) << "the menu did not open the page";
    XWindowAttributes pageSize{};
    XGetWindowAttributes(m_pDisplay, page, &pageSize);
    WindowPicture shot;
    WaitForPicture(
        m_pDisplay, page, pageSize.width, pageSize.height,
        [](const WindowPicture& picture) { return CountColours(picture) > 20; }, shot, 20000);

    // The tree's root, the home folder, on its first row at the page's
    // top left; the menu opens below and to the right of the pointer, over
    // the tree's empty white rows.
    const POINT origin = ScreenOriginOf(m_pDisplay, page);
    ClickAt(m_pDisplay, origin.x + 56, origin.y + 19, 3);
    // The menu is a window of its own: the screen shows it.
    const Window root = DefaultRootWindow(m_pDisplay);
    const int nScreenWidth = DisplayWidth(m_pDisplay, DefaultScreen(m_pDisplay));
    const int nScreenHeight = DisplayHeight(m_pDisplay, DefaultScreen(m_pDisplay));
    const bool bShown = WaitForPicture(
        m_pDisplay, root, nScreenWidth, nScreenHeight,
        [&](const WindowPicture& picture)
        {
            const std::uint32_t pixel = picture.GetPixel(origin.x + 116, origin.y + 74);
            return pixel != 0xFFFFFF && pixel != 0;
        },
        shot, 10000);
    WindowPicture pageShot;
    pageShot.nWidth = std::min(pageSize.width, shot.nWidth - int(origin.x));
    pageShot.nHeight = std::min(pageSize.height, shot.nHeight - int(origin.y));
    for (int y = 0; y < pageShot.nHeight; ++y)
        for (int x = 0; x < pageShot.nWidth; ++x)
            pageShot.pixels.push_back(shot.GetPixel(origin.x + x, origin.y + y));
    WritePictureFile(pageShot, PicturePath("control-gallery-shell-menu-on-x").c_str());
    ASSERT_TRUE(bShown) << "no menu over the tree";

    PressKey(m_pDisplay, XK_Down);
    PressKey(m_pDisplay, XK_Return);
    EXPECT_EQ(m_desktop.WaitForRun("test-viewer"), m_home.GetPath() + "\n");
    RequestClose(m_pDisplay, gallery);
    EXPECT_EQ(WaitForExit(20000), 0);
}
} // namespace
