// The control gallery's frame with the library's bars: opened by the
// gallery's menu command, headless with its toolbar, status panes, caption
// banner and gradient caption drawn, and on a private Xvfb through the
// program, read back from the X server, the caption's line under it in the
// frame's colour; its caption buttons, pressed and let go through XTest
// with and without a window manager, maximise, restore and minimise it and
// never start a move. Pictures of all are kept.
#include "GalleryFrame.h"
#include "../platform/CaptionButtonPoints.h"
#include "../platform/PicturePixels.h"
#include "GalleryFixture.h"
#include "GalleryPictures.h"
#include "GalleryWindow.h"
#include "ScreenProgramTest.h"
#include "UiHarness.h"

#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <string>

namespace
{
class GalleryFrameTest : public GalleryFixture
{
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(GalleryFixture::SetUp());
        m_gallery.ShowWindow(SW_SHOW);
        m_gallery.PostMessage(WM_COMMAND, ID_GALLERY_FRAME);
        m_harness.PumpPending();
        const HWND hFrame = FindWindowA(nullptr, "Control gallery frame");
        m_pFrame = dynamic_cast<CGalleryFrame*>(CWnd::FromHandlePermanent(hFrame));
        ASSERT_NE(m_pFrame, nullptr) << "the menu command opens the frame";
        m_harness.PumpPending();
    }
    void TearDown() override
    {
        if (m_pFrame != nullptr && IsWindow(m_pFrame->m_hWnd))
            m_pFrame->DestroyWindow();
    }

    // A rectangle of a child in the frame's window picture.
    CRect InWindow(CWnd& child) const
    {
        CRect rect;
        child.GetWindowRect(&rect);
        CRect frame;
        m_pFrame->GetWindowRect(&frame);
        rect.OffsetRect(-frame.left, -frame.top);
        return rect;
    }
    WindowPicture Picture()
    {
        m_harness.PumpPending();
        WindowPicture picture;
        UserGetWindowPicture(m_pFrame->m_hWnd, false, picture);
        return picture;
    }

    CGalleryFrame* m_pFrame = nullptr;
};

TEST_F(GalleryFrameTest, TheFrameShowsEveryBarAndItsGradientCaption)
{
    CToolBarEx& bar = m_pFrame->m_toolBar;
    XStatusBar& status = m_pFrame->m_statusBar;
    EXPECT_EQ(bar.GetCount(), 8);
    EXPECT_EQ(status.GetCount(), enPaneTotal);
    ASSERT_NE(status.GetProgressCtrl(enPaneProgress), nullptr);
    EXPECT_TRUE(m_pFrame->m_captionPainter.IsHooked());

    // The pointer on the first button raises it; the ticker comes in.
    CRect first;
    bar.GetItemRect(0, &first);
    m_harness.MouseMove(CUiHarness::ScreenPoint(bar.m_hWnd, first.left + 5, first.top + 5));
    for (int i = 0; i < 120; ++i)
    {
        m_harness.AdvanceClock(100);
        m_harness.PumpPending();
    }
    WindowPicture picture = Picture();
    SaveWindowPicture(m_pFrame->m_hWnd, PicturePath("gallery-frame").c_str());
    const CRect rcBar = InWindow(bar);
    CRect client;
    bar.GetClientRect(&client);
    bar.ClientToScreen(&client);
    CRect rcWindow;
    m_pFrame->GetWindowRect(&rcWindow);
    const CPoint origin(client.left - rcWindow.left, client.top - rcWindow.top);
    EXPECT_EQ(ColourAt(picture, origin.x + first.left, origin.y + first.top + 8),
              GetSysColor(COLOR_BTNHIGHLIGHT));
    // The disabled printer is embossed: none of its own grey shows.
    CRect print;
    bar.GetItemRect(bar.CommandToIndex(ID_FRAME_PRINT), &print);
    print.OffsetRect(origin);
    EXPECT_EQ(CountColour(picture, print, RGB(150, 150, 150)), 0);
    EXPECT_GT(CountColour(picture, print, GetSysColor(COLOR_BTNSHADOW)), 20);
    EXPECT_GT(rcBar.Height(), 20);

    // The gradient caption: dark at the left, the caption colour at the right.
    const int nFrame = GetSystemMetrics(SM_CXFRAME);
    EXPECT_EQ(ColourAt(picture, rcWindow.Width() - nFrame - 80, nFrame + 1),
              GetSysColor(COLOR_ACTIVECAPTION));
    const COLORREF dark = ColourAt(picture, nFrame + 20, nFrame + 1);
    EXPECT_LT(GetRValue(dark) + GetGValue(dark) + GetBValue(dark), 60);

    // The banner under the toolbar, the status panes' own colours.
    const CRect banner = InWindow(m_pFrame->m_banner);
    EXPECT_EQ(banner.top, rcBar.bottom);
    EXPECT_GT(CountColour(picture, banner, RGB(0, 60, 140)), banner.Width() * 10);
    CRect ticker;
    status.GetItemRect(enPaneTicker, &ticker);
    const CRect rcStatus = InWindow(status);
    ticker.OffsetRect(rcStatus.TopLeft());
    EXPECT_GT(CountColour(picture, ticker, RGB(255, 250, 205)), ticker.Width() * 10);
    CRect lamp;
    status.GetItemRect(enPaneLamp, &lamp);
    lamp.OffsetRect(rcStatus.TopLeft());
    EXPECT_GT(CountColour(picture, lamp, RGB(0, 200, 80)), 30);
}

TEST_F(GalleryFrameTest, ButtonsCountInTheNumberPaneAndTheTickerRuns)
{
    CToolBarEx& bar = m_pFrame->m_toolBar;
    CRect open;
    bar.GetItemRect(bar.CommandToIndex(ID_FRAME_OPEN), &open);
    m_harness.Click(enMouseButton::Left,
                    CUiHarness::ScreenPoint(bar.m_hWnd, open.left + 5, open.top + 5));
    m_harness.PumpPending();
    EXPECT_EQ(m_pFrame->m_statusBar.GetNumber(enPaneCount), 213);
    const int nOffset = m_pFrame->m_statusBar.GetXPaneInfo(enPaneTicker).m_nHScroll;
    for (int i = 0; i < 5; ++i)
    {
        m_harness.AdvanceClock(100);
        m_harness.PumpPending();
    }
    EXPECT_EQ(m_pFrame->m_statusBar.GetXPaneInfo(enPaneTicker).m_nHScroll, nOffset + 5);
}

using GalleryFrameScreenTest = ScreenProgramTest;

TEST_F(GalleryFrameScreenTest, TheFrameShowsOnTheDisplayWithItsBars)
{
    Start("ControlGallery", {"--frame"});
    const Window window = WaitForWindowTitled("Control gallery frame");
    EXPECT_NE(window, Window(0)) << "no frame window";
    if (window != 0)
    {
        XWindowAttributes attributes{};
        XGetWindowAttributes(m_pDisplay, window, &attributes);
        EXPECT_EQ(attributes.width, 640);
        EXPECT_EQ(attributes.height, 340);
        // Drawn once the toolbar's pictures and the caption's gradient show.
        WindowPicture shot;
        const bool bDrawn = WaitForPicture(
            m_pDisplay, window, attributes.width, attributes.height,
            [](const WindowPicture& picture)
            {
                return CountColours(picture) > 60 &&
                       std::count(picture.pixels.begin(), picture.pixels.end(), 0xF0C83C) != 0;
            },
            shot, 20000);
        WritePictureFile(shot, PicturePath("gallery-frame-on-x").c_str());
        EXPECT_TRUE(bDrawn) << "the frame does not show its bars";
        const int nFrame = GetSystemMetrics(SM_CXFRAME);
        const int x = attributes.width - nFrame - 80;
        EXPECT_EQ(shot.GetPixel(x, nFrame + 1) & 0xFFFFFF,
                  PixelOf(GetSysColor(COLOR_ACTIVECAPTION)));
        // The painted caption covers the frame's bar: the line under it is
        // the frame's colour, not the caption's.
        const int nLine = nFrame + GetSystemMetrics(SM_CYCAPTION) - 1;
        EXPECT_NE(shot.GetPixel(x, nLine - 1) & 0xFFFFFF, PixelOf(GetSysColor(COLOR_3DFACE)));
        EXPECT_EQ(shot.GetPixel(x, nLine) & 0xFFFFFF, PixelOf(GetSysColor(COLOR_3DFACE)));
    }
    const Window gallery = FindWindowTitled(m_pDisplay, "Control gallery");
    if (gallery != 0)
    {
        RequestClose(m_pDisplay, gallery);
        EXPECT_EQ(WaitForExit(20000), 0);
    }
}

// The frame with its own caption on a display with a window manager
// (openbox) or with none.
class GalleryFrameButtonsTest : public ScreenProgramTest, public testing::WithParamInterface<bool>
{
protected:
    void TearDown() override
    {
        ScreenProgramTest::TearDown();
        if (m_windowManager > 0)
        {
            kill(m_windowManager, SIGTERM);
            waitpid(m_windowManager, nullptr, 0);
        }
    }

    SIZE SizeOf(Window window)
    {
        XWindowAttributes attributes{};
        XGetWindowAttributes(m_pDisplay, window, &attributes);
        return SIZE{attributes.width, attributes.height};
    }
    // Pressed, moved a little and let go where told, as a hand does it.
    void Press(POINT ptDown, POINT ptUp)
    {
        const int nScreen = DefaultScreen(m_pDisplay);
        XTestFakeMotionEvent(m_pDisplay, nScreen, ptDown.x, ptDown.y, CurrentTime);
        XTestFakeButtonEvent(m_pDisplay, 1, True, CurrentTime);
        XSync(m_pDisplay, False);
        WaitFor([] { return false; }, 150);
        XTestFakeMotionEvent(m_pDisplay, nScreen, ptDown.x + 2, ptDown.y + 1, CurrentTime);
        XTestFakeMotionEvent(m_pDisplay, nScreen, ptUp.x, ptUp.y, CurrentTime);
        XSync(m_pDisplay, False);
        WaitFor([] { return false; }, 150);
        XTestFakeButtonEvent(m_pDisplay, 1, False, CurrentTime);
        XSync(m_pDisplay, False);
    }
    // The whole screen once the programs have painted, kept for looking.
    void KeepScreen(const std::string& name)
    {
        WaitFor([] { return false; }, 1500);
        const Screen* pScreen = DefaultScreenOfDisplay(m_pDisplay);
        const WindowPicture shot =
            ReadWindow(m_pDisplay, DefaultRootWindow(m_pDisplay), pScreen->width, pScreen->height);
        WritePictureFile(shot, PicturePath(name + (GetParam() ? "-managed" : "")).c_str());
    }

    pid_t m_windowManager = -1;
};

TEST_P(GalleryFrameButtonsTest, ItsCaptionButtonsMaximiseRestoreAndMinimiseIt)
{
    const bool bManaged = GetParam();
    if (bManaged)
    {
        m_windowManager = StartWindowManager(m_pDisplay, m_server.GetDisplayName());
        ASSERT_GT(m_windowManager, 0) << "no openbox (scripts/bootstrap.sh installs it)";
    }
    Start("ControlGallery", {"--frame"});
    const Window frame = WaitForWindowTitled("Control gallery frame");
    ASSERT_NE(frame, Window(0)) << "no frame window";
    WindowPicture shot;
    ASSERT_TRUE(WaitForPicture(
        m_pDisplay, frame, 640, 340,
        [](const WindowPicture& picture)
        { return std::count(picture.pixels.begin(), picture.pixels.end(), 0xF0C83C) != 0; },
        shot, 20000))
        << "the frame does not show its bars";
    const auto button = [&](int nFromRight)
    {
        const POINT at = ScreenOriginOf(m_pDisplay, frame);
        const SIZE size = SizeOf(frame);
        return CaptionButtonPoint(RECT{at.x, at.y, at.x + size.cx, at.y + size.cy}, nFromRight);
    };
    const Screen* pScreen = DefaultScreenOfDisplay(m_pDisplay);
    const SIZE whole{pScreen->width, pScreen->height};
    const SIZE normal{640, 340};
    const auto sized = [&](SIZE size)
    {
        return WaitFor(
            [&]
            {
                const SIZE now = SizeOf(frame);
                return now.cx == size.cx && now.cy == size.cy;
            },
            10000);
    };
    const auto isAt = [&](POINT pt)
    {
        WaitFor([&] { return ScreenOriginOf(m_pDisplay, frame).x == pt.x; }, 5000);
        const POINT at = ScreenOriginOf(m_pDisplay, frame);
        return at.x == pt.x && at.y == pt.y;
    };
    const auto awayAndWait = [&]
    {
        XTestFakeMotionEvent(m_pDisplay, DefaultScreen(m_pDisplay), 900, 700, CurrentTime);
        XSync(m_pDisplay, False);
        WaitFor([] { return false; }, 800);
    };

    // The caption dragged moves the frame, and the frame stays where the
    // button went up.
    POINT origin = ScreenOriginOf(m_pDisplay, frame);
    Press(POINT{origin.x + 200, origin.y + 10}, POINT{origin.x + 260, origin.y + 50});
    origin = POINT{origin.x + 60, origin.y + 40};
    EXPECT_TRUE(isAt(origin)) << "moved by its caption";
    awayAndWait();
    EXPECT_TRUE(isAt(origin)) << "the frame follows the pointer after the drag";

    // Let go off the button: nothing, and the frame does not follow the
    // pointer afterwards.
    Press(button(1), POINT{button(1).x - 150, button(1).y + 3});
    awayAndWait();
    EXPECT_TRUE(isAt(origin)) << "moved by the maximise button";
    EXPECT_TRUE(sized(normal));

    Press(button(1), button(1));
    EXPECT_TRUE(sized(whole)) << "maximised";
    // Once the caption is painted across the whole width.
    const COLORREF caption = GetSysColor(COLOR_ACTIVECAPTION);
    WaitForPicture(
        m_pDisplay, frame, whole.cx, whole.cy,
        [&](const WindowPicture& picture)
        { return picture.GetPixel(whole.cx - 100, 6) == PixelOf(caption); },
        shot, 10000);
    KeepScreen("gallery-frame-maximised");
    Press(button(1), button(1));
    EXPECT_TRUE(sized(normal)) << "restored";
    EXPECT_TRUE(isAt(origin)) << "restored";
    KeepScreen("gallery-frame-restored");

    Press(button(2), button(2));
    if (bManaged)
    {
        // The window manager hides it (its owner too, a transient's).
        EXPECT_TRUE(WaitFor(
            [&]
            {
                XWindowAttributes attributes{};
                XGetWindowAttributes(m_pDisplay, frame, &attributes);
                return attributes.map_state == IsUnmapped;
            },
            10000))
            << "minimised";
        KeepScreen("gallery-frame-minimised");
        return;
    }
    // With none, the frame shows its minimised caption, whose restore
    // button brings it back.
    EXPECT_TRUE(sized(SIZE{GetSystemMetrics(SM_CXMIN), GetSystemMetrics(SM_CYMIN)})) << "minimised";
    KeepScreen("gallery-frame-minimised");
    Press(button(2), button(2));
    EXPECT_TRUE(sized(normal)) << "restored from minimised";
    EXPECT_TRUE(isAt(origin));
}

INSTANTIATE_TEST_SUITE_P(WithAndWithoutWindowManager, GalleryFrameButtonsTest,
                         testing::Values(false, true),
                         [](const testing::TestParamInfo<bool>& info)
                         { return info.param ? "Managed" : "Unmanaged"; });
} // namespace
