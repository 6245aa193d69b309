// Top-level windows on a real X server: painting compared with the headless
// dump, popups, capture as a pointer grab, cursors, and what a window
// manager does, played through the second connection since Xvfb has none
// (XMoveResizeWindow for a resize, a WM_DELETE_WINDOW message for the close
// box, XSetInputFocus for activation, unmapping for iconify); frames that
// draw their own caption ask it for moves and states, their caption buttons
// pressed through XTest.
#include "../CaptionButtonPoints.h"
#include "ResourceRegistry.h"
#include "TestPanes.h"
#include "UiHarness.h"
#include "WinCursor.h"
#include "WinInput.h"
#include "WinWindow.h"
#include "X11TestSupport.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xfixes.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>

namespace
{
// A 32 x 32 icon or cursor file at 24 bits with its AND mask.
std::vector<BYTE> MakeImageFile(WORD type, POINT hotSpot,
                                const std::function<COLORREF(int, int)>& colour,
                                const std::function<bool(int, int)>& transparent)
{
    // The ICO and CUR layout: a 6-byte header, one 16-byte directory entry, the 40-byte
    // BITMAPINFOHEADER, 32 rows of 96 colour bytes, then 32 rows of 4 mask bytes. That makes 22 +
    // 40 + 3072 + 128 bytes.
    constexpr int kSide = 32;
    std::vector<BYTE> bytes(22 + 40 + kSide * kSide * 3 + kSide * 4, 0);
    // The header holds reserved 0, then the type (1 for an icon, 2 for a cursor), then a count of
    // one image.
    const WORD directory[3] = {0, type, 1};
    std::memcpy(bytes.data(), directory, sizeof(directory));
    bytes[6] = kSide;
    bytes[7] = kSide;
    // In an icon entry, bytes 10 to 13 hold the planes and bit count. In a cursor entry the same
    // bytes hold the hotspot's x and y.
    const WORD planesOrX = type == 2 ? WORD(hotSpot.x) : 1;
    const WORD bitsOrY = type == 2 ? WORD(hotSpot.y) : 24;
    const DWORD size = DWORD(bytes.size() - 22);
    const DWORD offset = 22;
    std::memcpy(bytes.data() + 10, &planesOrX, 2);
    std::memcpy(bytes.data() + 12, &bitsOrY, 2);
    // Bytes 14 to 21 hold the image's byte size and its offset, which is 22, right after the
    // directory.
    std::memcpy(bytes.data() + 14, &size, 4);
    std::memcpy(bytes.data() + 18, &offset, 4);
    BITMAPINFOHEADER header{};
    header.biSize = sizeof(header);
    header.biWidth = kSide;
    // The height is doubled because the image holds both the colour rows and the AND mask rows.
    header.biHeight = kSide * 2;
    header.biPlanes = 1;
    header.biBitCount = 24;
    std::memcpy(bytes.data() + 22, &header, sizeof(header));
    BYTE* xorRows = bytes.data() + 22 + 40;
    BYTE* andRows = xorRows + kSide * kSide * 3;
    for (int y = 0; y < kSide; ++y)
    {
        // Rows are stored bottom up, so y = 0 goes into stored row 31.
        const int stored = kSide - 1 - y;
        for (int x = 0; x < kSide; ++x)
        {
            const COLORREF c = colour(x, y);
            BYTE* pixel = xorRows + stored * kSide * 3 + x * 3;
            // Colour bytes are stored in blue, green, red order.
            pixel[0] = GetBValue(c);
            pixel[1] = GetGValue(c);
            pixel[2] = GetRValue(c);
            if (transparent(x, y))
                andRows[stored * 4 + x / 8] |= BYTE(0x80 >> (x % 8));
        }
    }
    return bytes;
}

// The fixture adds a two-pane frame scene and helpers to compare pictures, to reopen the backend
// and to read window properties.
class X11WindowTest : public X11BackendTest
{
protected:
    // A frame with two panes, as the headless frame test has it.
    struct PaneScene
    {
        // The frame is allocated with new, and the scene never deletes it. The destructor only
        // destroys its window.
        CFrameWnd* pFrame = new CFrameWnd;
        CPane left{RGB(240, 240, 200)};
        CPane right{RGB(200, 220, 250)};

        bool Build()
        {
            // The frame is created hidden and shown last, after both panes exist. The comma
            // expression puts ShowWindow into the && chain as true.
            return pFrame->Create(nullptr, "Panes", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN,
                                  CRect(40, 30, 460, 290)) &&
                   left.Create(nullptr, "left", WS_VISIBLE | WS_CLIPSIBLINGS, CRect(4, 4, 204, 204),
                               pFrame, 1) &&
                   right.Create(nullptr, "right", WS_VISIBLE | WS_CLIPSIBLINGS,
                                CRect(210, 4, 400, 204), pFrame, 2) &&
                   (pFrame->ShowWindow(SW_SHOW), true);
        }
        ~PaneScene()
        {
            if (IsWindow(pFrame->m_hWnd))
                pFrame->DestroyWindow();
        }
    };

    // Waits until the server shows what the backend holds, and returns it.
    WindowPicture ScreenshotOnceEqual(HWND hTop, const WindowPicture& expected)
    {
        // The screenshot is taken again on every PumpUntil round until it equals the expected
        // pixels, or the five-second timeout passes. The last shot is returned either way, so the
        // caller's comparison reports the difference.
        WindowPicture shot;
        PumpUntil(
            [&]
            {
                shot = TakeScreenshot(hTop);
                return shot.pixels == expected.pixels;
            });
        return shot;
    }

    static int CountDifferences(const WindowPicture& a, const WindowPicture& b)
    {
        // -1 stands for a size mismatch, which can never be a count of differing pixels.
        if (a.nWidth != b.nWidth || a.nHeight != b.nHeight)
            return -1;
        int nDifferent = 0;
        for (std::size_t i = 0; i < a.pixels.size(); ++i)
            nDifferent += a.pixels[i] != b.pixels[i] ? 1 : 0;
        return nDifferent;
    }

    // The picture the headless backend dumps for the same scene.
    WindowPicture HeadlessScene()
    {
        // The scene is built and dumped with no backend installed, so its windows never reach the
        // X server. The backend is reinstalled only after the scene's scope has destroyed them.
        SetDisplayBackend(nullptr);
        WindowPicture dumped;
        {
            PaneScene scene;
            EXPECT_TRUE(scene.Build());
            MSG msg;
            while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
                DispatchMessageA(&msg);
            const std::string path = testing::TempDir() + "x11-headless-panes.bmp";
            EXPECT_TRUE(SaveWindowPicture(scene.pFrame->m_hWnd, path.c_str()));
            EXPECT_TRUE(ReadPictureFile(path.c_str(), dumped));
            std::remove(path.c_str());
        }
        SetDisplayBackend(m_pBackend.get());
        return dumped;
    }

    void ReopenBackend(bool bUseSharedMemory)
    {
        // The layer's backend is unset before the old one is destroyed by the assignment, so the
        // layer never holds a pointer to a destroyed backend.
        SetDisplayBackend(nullptr);
        const std::string name = DisplayString(Outside());
        m_pBackend =
            std::make_unique<CX11Backend>(name.c_str(), CX11Backend::Options{bUseSharedMemory});
        ASSERT_TRUE(m_pBackend->IsOpen());
        SetDisplayBackend(m_pBackend.get());
    }

    std::string ReadUtf8Property(HWND hWnd, const char* pszName)
    {
        Atom type = 0;
        int format = 0;
        unsigned long count = 0;
        unsigned long after = 0;
        unsigned char* pData = nullptr;
        std::string value;
        // The length is given in 32-bit units, so at most 4096 bytes are read. For 8-bit data,
        // count is the number of bytes.
        if (XGetWindowProperty(Outside(), XidOf(hWnd), XInternAtom(Outside(), pszName, False), 0,
                               1024, False, AnyPropertyType, &type, &format, &count, &after,
                               &pData) == Success &&
            pData != nullptr)
            value.assign(reinterpret_cast<const char*>(pData), count);
        if (pData != nullptr)
            XFree(pData);
        return value;
    }
};

TEST_F(X11WindowTest, FramePanesShowTheHeadlessPicturesPixelsThroughBothPushPaths)
{
    // The headless picture is taken once and reused for both push paths.
    const WindowPicture headless = HeadlessScene();
    for (const bool bShm : {true, false})
    {
        ReopenBackend(bShm);
        EXPECT_EQ(Backend().IsUsingSharedMemory(), bShm);
        PaneScene scene;
        ASSERT_TRUE(scene.Build());
        const HWND hFrame = scene.pFrame->m_hWnd;
        EXPECT_LT(reinterpret_cast<std::uintptr_t>(hFrame), 0x20000000u) << "the frame's XID";
        // Both panes must have painted before the expected picture is compared with the screen.
        ASSERT_TRUE(PumpUntil([&] { return scene.left.nPaints > 0 && scene.right.nPaints > 0; }));
        // Only the part of the headless picture that the X window shows is compared.
        const WindowPicture expected = CropToShown(hFrame, headless);
        const WindowPicture shot = ScreenshotOnceEqual(hFrame, expected);
        EXPECT_EQ(CountDifferences(shot, expected), 0) << (bShm ? "shared memory" : "XPutImage");
        if (bShm)
        {
            const std::string path = std::string(SUITE_OUTPUT_DIR) + "/x11-frame-panes.bmp";
            WritePictureFile(shot, path.c_str());
        }
    }
}

TEST_F(X11WindowTest, DragWithCaptureAcrossTheOtherPaneStaysWithThePressedPane)
{
    PaneScene scene;
    ASSERT_TRUE(scene.Build());
    ASSERT_TRUE(PumpUntil([&] { return scene.right.nPaints > 0; }));
    const HWND hLeft = scene.left.m_hWnd;
    // The stroke starts at (20, 20) in the left pane's client coordinates. All later points are
    // recorded in that pane's coordinates.
    POINT start{20, 20};
    ClientToScreen(hLeft, &start);
    MovePointer(start);
    PressButton(1, true);
    MovePointer(POINT{start.x + 100, start.y + 60});
    // The start plus (240, 150) is (260, 170) in left-pane coordinates, the third stroke point.
    // The next move gives (480, 320).
    MovePointer(POINT{start.x + 240, start.y + 150}); // over the right pane
    MovePointer(POINT{start.x + 460, start.y + 300}); // outside the frame
    PressButton(1, false);
    // The wait lasts until at least five points are recorded and the release has ended the
    // capture.
    ASSERT_TRUE(
        PumpUntil([&] { return scene.left.stroke.size() >= 5 && GetCapture() == nullptr; }));

    EXPECT_TRUE(scene.left.bCaptureHeldInLoop);
    EXPECT_EQ(scene.left.stroke[2], CPoint(260, 170)) << "over the right pane";
    EXPECT_EQ(scene.left.stroke[3], CPoint(480, 320)) << "outside the frame";
    // The right pane keeps its single initial paint: the captured drag over it reached only the
    // left pane.
    EXPECT_EQ(scene.right.nPaints, 1) << "the right pane saw nothing";
    // The second paint of the left pane is the one that draws the stroke.
    ASSERT_TRUE(PumpUntil([&] { return scene.left.nPaints == 2; }));
    WindowPicture whole;
    UserGetWindowPicture(scene.pFrame->m_hWnd, false, whole);
    const WindowPicture shot =
        ScreenshotOnceEqual(scene.pFrame->m_hWnd, CropToShown(scene.pFrame->m_hWnd, whole));
    RECT frame{};
    // The shown rectangle gives the screen position of the shot, so the left pane's origin can be
    // placed inside it.
    UserGetShownRect(scene.pFrame->m_hWnd, true, &frame);
    POINT origin{0, 0};
    ClientToScreen(hLeft, &origin);
    EXPECT_EQ(CountPictureDifferences(shot, CPoint(origin.x - frame.left, origin.y - frame.top),
                                      DrawExpectedPane(scene.left)),
              0);
}

TEST_F(X11WindowTest, ResizeAndMoveByTheWindowManagerReachTheWindow)
{
    const HWND hWnd = CreateLoggedWindow(WS_OVERLAPPEDWINDOW | WS_VISIBLE, RECT{50, 60, 450, 360});
    ASSERT_NE(hWnd, nullptr);
    Settle();
    const std::size_t nBefore = MessageLog().size();
    // Acting as the window manager, the outside connection moves and sizes the X window. That X
    // window holds the client area, so the test expects WM_SIZE of 520 by 330 and a client origin
    // at (200, 150).
    XMoveResizeWindow(Outside(), XidOf(hWnd), 200, 150, 520, 330);
    XSync(Outside(), False);
    // The wait is for WM_MOVE. WM_SIZE and WM_WINDOWPOSCHANGED are then searched from the same
    // starting index.
    ASSERT_TRUE(PumpUntil([&] { return FindLogged(hWnd, WM_MOVE, nBefore) != nullptr; }));

    const LoggedMessage* size = FindLogged(hWnd, WM_SIZE, nBefore);
    ASSERT_NE(size, nullptr);
    EXPECT_EQ(size->wParam, WPARAM(SIZE_RESTORED));
    EXPECT_EQ(LOWORD(size->lParam), 520);
    EXPECT_EQ(HIWORD(size->lParam), 330);
    EXPECT_NE(FindLogged(hWnd, WM_WINDOWPOSCHANGED, nBefore), nullptr);
    const LoggedMessage* move = FindLogged(hWnd, WM_MOVE, nBefore);
    EXPECT_EQ(GET_X_LPARAM(move->lParam), 200);
    EXPECT_EQ(GET_Y_LPARAM(move->lParam), 150);
    RECT client{};
    GetClientRect(hWnd, &client);
    EXPECT_EQ(client.right, 520);
    EXPECT_EQ(client.bottom, 330);
    POINT origin{0, 0};
    ClientToScreen(hWnd, &origin);
    EXPECT_EQ(origin.x, 200);
    EXPECT_EQ(origin.y, 150);
}

// A storm of sizes from the window manager, each arriving while the repaint
// of the size before still waits to be pushed: a push never reaches past
// the window or its surface, through either push path, and the window
// ends showing its last size.
TEST_F(X11WindowTest, AStormOfResizesIsSurvivedThroughBothPushPaths)
{
    constexpr int kResizes = 300;
    // Shared memory is tested again after XPutImage, so the switch back between push paths is
    // covered too.
    for (const bool bUseSharedMemory : {true, false, true})
    {
        ReopenBackend(bUseSharedMemory);
        PaneScene scene;
        ASSERT_TRUE(scene.Build());
        Settle();
        const Window xid = XidOf(scene.pFrame->m_hWnd);
        for (int i = 0; i < kResizes; ++i)
        {
            // Even rounds alternate with odd ones. Round 0: the program asks for 90 by 70 at (5,
            // 5), while the window manager sets 700 by 500 at (20, 20). Round 1: the program asks
            // for 900 by 700, while the window manager sets 2 by 2.
            const bool bBig = i % 2 == 0;
            // The program sizes its window while the window manager's sizes
            // are still on their way: for a moment the two disagree.
            scene.pFrame->MoveWindow(bBig ? 5 + i % 50 : 300, bBig ? 5 : 200 + i % 30,
                                     bBig ? 90 + i % 13 : 900, bBig ? 70 : 700);
            scene.pFrame->Invalidate();
            scene.pFrame->UpdateWindow();
            // Down to a sliver, below the smallest size the frame keeps.
            XMoveResizeWindow(Outside(), xid, 20 + i % 7, 20, bBig ? 700 + i % 90 : 1 + i % 40,
                              bBig ? 500 + i % 60 : 1 + i % 30);
            XSync(Outside(), False);
            MSG msg;
            // Messages are dispatched without pumping the backend, so repaints stay pending while
            // the next size arrives.
            while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
                DispatchMessageA(&msg);
        }
        // The last size, 420 by 260, must end up as the client area before pictures are compared.
        XMoveResizeWindow(Outside(), xid, 40, 30, 420, 260);
        XSync(Outside(), False);
        ASSERT_TRUE(PumpUntil(
            [&]
            {
                RECT client{};
                scene.pFrame->GetClientRect(&client);
                return client.right == 420 && client.bottom == 260;
            }));
        Settle();
        // After the storm, the screen is compared with the layer's own painted picture, not with a
        // headless one.
        const WindowPicture painted =
            CropToShown(scene.pFrame->m_hWnd, PaintedPicture(scene.pFrame->m_hWnd));
        const WindowPicture shot = ScreenshotOnceEqual(scene.pFrame->m_hWnd, painted);
        EXPECT_EQ(CountDifferences(shot, painted), 0) << "shared memory " << bUseSharedMemory;
    }
}

TEST_F(X11WindowTest, CloseRequestComesAsSysCommandThenCloseAndDestroys)
{
    const HWND hWnd = CreateLoggedWindow(WS_OVERLAPPEDWINDOW | WS_VISIBLE, RECT{50, 60, 450, 360});
    ASSERT_NE(hWnd, nullptr);
    XEvent event{};
    // This is the ICCCM close request: WM_PROTOCOLS with WM_DELETE_WINDOW in data.l[0] and a
    // timestamp in data.l[1]. With an empty event mask, the server delivers the event to the
    // client that created the window, the backend.
    event.xclient.type = ClientMessage;
    event.xclient.window = XidOf(hWnd);
    event.xclient.message_type = XInternAtom(Outside(), "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(Outside(), "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(Outside(), XidOf(hWnd), False, NoEventMask, &event);
    XSync(Outside(), False);
    // The logged window leaves everything to DefWindowProc, which turns SC_CLOSE into WM_CLOSE and
    // WM_CLOSE into destruction.
    ASSERT_TRUE(PumpUntil([&] { return !IsWindow(hWnd); }));

    const LoggedMessage* command = FindLogged(hWnd, WM_SYSCOMMAND);
    ASSERT_NE(command, nullptr);
    // Win32 reserves the low four bits of a WM_SYSCOMMAND wParam, so they are masked off.
    EXPECT_EQ(command->wParam & 0xFFF0, WPARAM(SC_CLOSE));
    const LoggedMessage* close = FindLogged(hWnd, WM_CLOSE);
    ASSERT_NE(close, nullptr);
    // Both pointers point into the same log, so a greater address means a later message.
    EXPECT_GT(close, command);
    XWindowAttributes attributes{};
    EXPECT_EQ(XGetWindowAttributes(Outside(), XidOf(hWnd), &attributes), 0) << "X window gone";
}

TEST_F(X11WindowTest, FocusGivenByTheDisplayActivatesAndFocusTakenDeactivates)
{
    const HWND hFirst =
        CreateLoggedWindow(WS_OVERLAPPEDWINDOW | WS_VISIBLE, RECT{50, 60, 350, 260});
    const HWND hSecond =
        CreateLoggedWindow(WS_OVERLAPPEDWINDOW | WS_VISIBLE, RECT{400, 60, 700, 260});
    // The second window, created last, becomes active first.
    ASSERT_TRUE(PumpUntil([&] { return GetActiveWindow() == hSecond; }));
    std::size_t nBefore = MessageLog().size();
    XSetInputFocus(Outside(), XidOf(hFirst), RevertToParent, CurrentTime);
    XSync(Outside(), False);
    ASSERT_TRUE(PumpUntil([&] { return GetActiveWindow() == hFirst; }));
    const LoggedMessage* deactivated = FindLogged(hSecond, WM_ACTIVATE, nBefore);
    ASSERT_NE(deactivated, nullptr);
    EXPECT_EQ(LOWORD(deactivated->wParam), WA_INACTIVE);
    // WM_ACTIVATE's lParam names the other window taking part in the change.
    EXPECT_EQ(deactivated->lParam, reinterpret_cast<LPARAM>(hFirst));
    const LoggedMessage* activated = FindLogged(hFirst, WM_ACTIVATE, nBefore);
    ASSERT_NE(activated, nullptr);
    EXPECT_EQ(LOWORD(activated->wParam), WA_ACTIVE);
    EXPECT_NE(FindLogged(hFirst, WM_SETFOCUS, nBefore), nullptr);
    EXPECT_EQ(GetFocus(), hFirst);

    nBefore = MessageLog().size();
    // With focus handed to PointerRoot, the focus follows the pointer, which SetUp left in a
    // corner no window covers. None of the layer's windows stays active.
    XSetInputFocus(Outside(), PointerRoot, RevertToPointerRoot, CurrentTime);
    XSync(Outside(), False);
    ASSERT_TRUE(PumpUntil([&] { return GetActiveWindow() == nullptr; }));
    EXPECT_NE(FindLogged(hFirst, WM_KILLFOCUS, nBefore), nullptr);
    EXPECT_EQ(GetFocus(), nullptr);
}

TEST_F(X11WindowTest, IconifiedByTheWindowManagerIsMinimisedUntilMappedAgain)
{
    const HWND hWnd = CreateLoggedWindow(WS_OVERLAPPEDWINDOW | WS_VISIBLE, RECT{50, 60, 450, 360});
    Settle();
    std::size_t nBefore = MessageLog().size();
    // The unmap comes from another client and not from the backend, so the layer takes it as
    // iconify.
    XUnmapWindow(Outside(), XidOf(hWnd)); // what a window manager does to iconify
    XSync(Outside(), False);
    ASSERT_TRUE(PumpUntil([&] { return IsIconic(hWnd) != FALSE; }));
    const LoggedMessage* size = FindLogged(hWnd, WM_SIZE, nBefore);
    ASSERT_NE(size, nullptr);
    EXPECT_EQ(size->wParam, WPARAM(SIZE_MINIMIZED));
    // As in Win32, a minimised window stays visible.
    EXPECT_TRUE(IsWindowVisible(hWnd));

    nBefore = MessageLog().size();
    XMapWindow(Outside(), XidOf(hWnd));
    XSync(Outside(), False);
    ASSERT_TRUE(PumpUntil([&] { return !IsIconic(hWnd); }));
    size = FindLogged(hWnd, WM_SIZE, nBefore);
    ASSERT_NE(size, nullptr);
    EXPECT_EQ(size->wParam, WPARAM(SIZE_RESTORED));
    // The X window holds the client area, so the restored width is 400 less a frame on each side.
    // For example, with SM_CXFRAME at 4 it is 392.
    EXPECT_EQ(LOWORD(size->lParam), 400 - 2 * GetSystemMetrics(SM_CXFRAME));
}

TEST_F(X11WindowTest, WithNoWindowManagerASelfDrawnFrameMovesAndMinimisesItself)
{
    const HWND hWnd = CreateLoggedWindow(WS_OVERLAPPEDWINDOW | WS_VISIBLE, RECT{60, 50, 460, 350});
    UserSetSelfDrawnFrame(hWnd, TRUE);
    // shown returns the X window's rectangle in root coordinates: its origin from
    // XTranslateCoordinates and its size from the attributes.
    const auto shown = [&]
    {
        XWindowAttributes attributes{};
        XGetWindowAttributes(Outside(), XidOf(hWnd), &attributes);
        POINT origin{};
        Window child = 0;
        XTranslateCoordinates(Outside(), XidOf(hWnd), DefaultRootWindow(Outside()), 0, 0,
                              reinterpret_cast<int*>(&origin.x), reinterpret_cast<int*>(&origin.y),
                              &child);
        return RECT{origin.x, origin.y, origin.x + attributes.width, origin.y + attributes.height};
    };
    // A height of 300 is the whole window (50 to 350), since the X window of a self-drawn frame
    // covers the whole window.
    ASSERT_TRUE(PumpUntil([&] { return shown().bottom - shown().top == 300; }));

    // The caption dragged by hand: the layer moves the window itself.
    MovePointer(POINT{200, 60});
    PressButton(1, true);
    MovePointer(POINT{230, 80});
    MovePointer(POINT{260, 100});
    PressButton(1, false);
    ASSERT_TRUE(PumpUntil([&] { return shown().left == 120; }));
    EXPECT_EQ(shown().top, 90);
    EXPECT_EQ(GetCapture(), nullptr);

    // Minimised, it shows the minimised caption the layer draws, whose
    // restore button brings it back.
    const POINT ptMin = CaptionButtonPoint(hWnd, 2);
    MovePointer(ptMin);
    PressButton(1, true);
    PressButton(1, false);
    ASSERT_TRUE(PumpUntil([&] { return shown().bottom - shown().top < 100; }));
    EXPECT_TRUE(IsIconic(hWnd));
    // The minimised window is SM_CXMIN wide.
    EXPECT_EQ(shown().right - shown().left, GetSystemMetrics(SM_CXMIN));
    ShownPicture(hWnd, "x11-self-drawn-minimised.bmp");
    const POINT ptRestore = CaptionButtonPoint(hWnd, 2);
    MovePointer(ptRestore);
    PressButton(1, true);
    PressButton(1, false);
    ASSERT_TRUE(PumpUntil([&] { return shown().bottom - shown().top == 300; }));
    EXPECT_FALSE(IsIconic(hWnd));
    // Restoring keeps the position the drag gave the window.
    EXPECT_EQ(shown().left, 120);
}

TEST_F(X11WindowTest, TitleIsUtf8AndHidingWithdrawsTheWindow)
{
    const HWND hWnd = CreateLoggedWindow(WS_OVERLAPPEDWINDOW | WS_VISIBLE, RECT{50, 60, 450, 360});
    // These title bytes are valid UTF-8, and the expectation requires them to reach _NET_WM_NAME
    // unchanged.
    SetWindowTextA(hWnd, "Pelivo - \xC3\xBC"
                         "ber.dcm");
    Settle();
    EXPECT_EQ(ReadUtf8Property(hWnd, "_NET_WM_NAME"), "Pelivo - \xC3\xBC"
                                                      "ber.dcm");
    // Bytes that are no UTF-8 (a Latin-1 patient name) never reach the
    // display as they are.
    SetWindowTextA(hWnd, "Pelivo - \xC4neas^R\xFC"
                         "diger");
    Settle();
    EXPECT_EQ(ReadUtf8Property(hWnd, "_NET_WM_NAME"), "Pelivo - \xEF\xBF\xBDneas^R\xEF\xBF\xBD"
                                                      "diger");
    XWindowAttributes attributes{};
    XGetWindowAttributes(Outside(), XidOf(hWnd), &attributes);
    EXPECT_EQ(attributes.map_state, IsViewable);
    EXPECT_FALSE(attributes.override_redirect);
    // Hiding unmaps the X window. The layer must not take its own unmap for an iconify, unlike the
    // unmap done by the outside connection in the iconify test.
    ShowWindow(hWnd, SW_HIDE);
    Settle();
    XGetWindowAttributes(Outside(), XidOf(hWnd), &attributes);
    EXPECT_EQ(attributes.map_state, IsUnmapped);
    EXPECT_FALSE(IsIconic(hWnd)) << "our own unmap is no iconify";
}

TEST_F(X11WindowTest, PopupIsOverrideRedirectAndItsCaptureGrabsThePointer)
{
    const HWND hOwner =
        CreateLoggedWindow(WS_OVERLAPPEDWINDOW | WS_VISIBLE, RECT{50, 60, 450, 360});
    const HWND hPopup = CreateLoggedWindow(WS_POPUP | WS_BORDER, RECT{300, 300, 400, 380}, hOwner,
                                           WS_EX_TOOLWINDOW | WS_EX_TOPMOST);
    ASSERT_NE(hPopup, nullptr);
    ShowWindow(hPopup, SW_SHOWNOACTIVATE);
    Settle();
    XWindowAttributes attributes{};
    ASSERT_NE(XGetWindowAttributes(Outside(), XidOf(hPopup), &attributes), 0);
    EXPECT_TRUE(attributes.override_redirect);
    EXPECT_EQ(attributes.map_state, IsViewable);
    // A popup's X window covers the whole window, border included, unlike an overlapped window
    // whose X window holds only the client area.
    EXPECT_EQ(attributes.x, 300) << "a popup shows its whole window";
    EXPECT_EQ(attributes.width, 100);

    SetCapture(hPopup);
    Settle();
    const std::size_t nBefore = MessageLog().size();
    // (120, 100) lies over the owner. With the capture held, the move must still go to the popup.
    MovePointer(POINT{120, 100}); // over the owner, far from the popup
    ASSERT_TRUE(PumpUntil([&] { return FindLogged(hPopup, WM_MOUSEMOVE, nBefore) != nullptr; }));
    const LoggedMessage* move = FindLogged(hPopup, WM_MOUSEMOVE, nBefore);
    POINT client{120, 100};
    // The expected point is in the popup's client coordinates. It is negative in x because the
    // pointer lies left of the popup.
    ScreenToClient(hPopup, &client);
    EXPECT_EQ(GET_X_LPARAM(move->lParam), client.x);
    EXPECT_EQ(GET_Y_LPARAM(move->lParam), client.y);
    EXPECT_LT(client.x, 0);
    EXPECT_EQ(FindLogged(hOwner, WM_MOUSEMOVE, nBefore), nullptr);
    const Window root = DefaultRootWindow(Outside());
    // The outside grab fails while the capture stands, which shows the capture is a server grab. A
    // failed grab leaves nothing to release.
    EXPECT_EQ(XGrabPointer(Outside(), root, False, ButtonPressMask, GrabModeAsync, GrabModeAsync,
                           None, None, CurrentTime),
              AlreadyGrabbed);

    ReleaseCapture();
    Settle();
    // Once the capture is released, the outside grab succeeds. It is released at once so no grab
    // is left for later tests.
    EXPECT_EQ(XGrabPointer(Outside(), root, False, ButtonPressMask, GrabModeAsync, GrabModeAsync,
                           None, None, CurrentTime),
              GrabSuccess);
    XUngrabPointer(Outside(), CurrentTime);
    XSync(Outside(), False);
}

// The cursor image the server shows against the authored bitmaps.
TEST_F(X11WindowTest, CursorsShowTheAuthoredImagesAndShowCursorHidesThem)
{
    int nEventBase = 0;
    int nErrorBase = 0;
    // XFixesGetCursorImage needs the XFixes extension, so the test stops without it.
    ASSERT_TRUE(XFixesQueryExtension(Outside(), &nEventBase, &nErrorBase));
    const HWND hWnd = CreateLoggedWindow(WS_OVERLAPPEDWINDOW | WS_VISIBLE, RECT{50, 60, 450, 360});
    POINT inside{100, 100};
    ClientToScreen(hWnd, &inside);
    // The pointer must be over the window for the cursor the layer sets to be the one the server
    // shows.
    MovePointer(inside);
    Settle();
    struct Case
    {
        LPCSTR id;
        int xHot;
        int yHot;
    };
    // Each case pairs a cursor with the hotspot expected in its 32 by 32 image: the arrow's at (0,
    // 0), the others at (15, 15).
    for (const Case& c : {Case{IDC_WAIT, 15, 15}, Case{IDC_SIZEWE, 15, 15}, Case{IDC_ARROW, 0, 0},
                          Case{IDC_IBEAM, 15, 15}})
    {
        SetCursor(LoadCursorA(nullptr, c.id));
        Settle();
        XFixesCursorImage* pImage = XFixesGetCursorImage(Outside());
        ASSERT_NE(pImage, nullptr);
        EXPECT_EQ(pImage->width, 32);
        EXPECT_EQ(pImage->xhot, c.xHot);
        EXPECT_EQ(pImage->yhot, c.yHot);
        int nBlack = 0;
        int nWhite = 0;
        for (int i = 0; i < pImage->width * pImage->height; ++i)
        {
            // Pixels are ARGB, masked to 32 bits. Opaque black is 0xFF000000 and opaque white is
            // 0xFFFFFFFF.
            const unsigned long pixel = pImage->pixels[i] & 0xFFFFFFFFUL;
            nBlack += pixel == 0xFF000000UL ? 1 : 0;
            nWhite += pixel == 0xFFFFFFFFUL ? 1 : 0;
        }
        EXPECT_GT(nBlack, 10);
        EXPECT_GT(nWhite, 10);
        XFree(pImage);
    }
    // The display count of the cursor is global, so it is restored after the check for the tests
    // that follow.
    ShowCursor(FALSE);
    Settle();
    XFixesCursorImage* pHidden = XFixesGetCursorImage(Outside());
    ASSERT_NE(pHidden, nullptr);
    bool bAnyShown = false;
    for (int i = 0; i < pHidden->width * pHidden->height; ++i)
        bAnyShown = bAnyShown || (pHidden->pixels[i] & 0xFF000000UL) != 0;
    EXPECT_FALSE(bAnyShown);
    XFree(pHidden);
    ShowCursor(TRUE);
}
} // namespace

namespace
{
TEST_F(X11WindowTest, ClassIconBecomesTheWindowIconAndModuleCursorsShowTheirImage)
{
    // The icon is red in its left 16 columns and blue in the rest, and its top 8 rows are
    // transparent.
    static const std::vector<BYTE> kIcon = MakeImageFile(
        1, POINT{0, 0}, [](int x, int) { return x < 16 ? RGB(255, 0, 0) : RGB(0, 0, 255); },
        [](int, int y) { return y < 8; });
    // The cursor's hotspot is (7, 9). It is black from 5 to 14 in both x and y, white elsewhere,
    // and transparent where x or y is 20 or more.
    static const std::vector<BYTE> kCursor = MakeImageFile(
        2, POINT{7, 9},
        [](int x, int y)
        { return x >= 5 && x < 15 && y >= 5 && y < 15 ? RGB(0, 0, 0) : RGB(255, 255, 255); },
        [](int x, int y) { return x >= 20 || y >= 20; });
    static const ResourceDataEntry kData[] = {
        {RT_GROUP_ICON, MAKEINTRESOURCE(128), kIcon.data(), DWORD(kIcon.size())},
        {RT_GROUP_CURSOR, MAKEINTRESOURCE(140), kCursor.data(), DWORD(kCursor.size())},
    };
    // A handle value used only as the key under which the resources are registered and then
    // loaded.
    const auto hModule = reinterpret_cast<HMODULE>(0x5EED1100);
    RegisterModuleResources(hModule, ResourceTables{.data = kData});
    WNDCLASSA wc{};
    wc.lpfnWndProc = DefWindowProcA;
    wc.hInstance = hModule;
    wc.hIcon = LoadIconA(hModule, MAKEINTRESOURCE(128));
    wc.lpszClassName = "X11IconWindow";
    ASSERT_NE(wc.hIcon, nullptr);
    ASSERT_NE(RegisterClassA(&wc), 0);
    const HWND hWnd = CreateWindowExA(0, "X11IconWindow", "icon", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                                      50, 60, 400, 300, nullptr, nullptr, hModule, nullptr);
    ASSERT_NE(hWnd, nullptr);

    Atom type = 0;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* pData = nullptr;
    // Format-32 property data comes back from Xlib as longs. The value is width, height, then 32 ×
    // 32 ARGB pixels row by row.
    ASSERT_EQ(XGetWindowProperty(Outside(), XidOf(hWnd),
                                 XInternAtom(Outside(), "_NET_WM_ICON", False), 0, 4096, False,
                                 XA_CARDINAL, &type, &format, &count, &after, &pData),
              Success);
    ASSERT_NE(pData, nullptr);
    const auto* values = reinterpret_cast<const long*>(pData);
    ASSERT_EQ(count, 2u + 32 * 32);
    EXPECT_EQ(values[0], 32);
    EXPECT_EQ(values[1], 32);
    // Index 2 + row × 32 + column: pixel (3, 2) lies in the transparent top rows, (3, 20) in the
    // red half and (25, 20) in the blue half.
    EXPECT_EQ(values[2 + 2 * 32 + 3] & 0xFFFFFFFF, 0) << "transparent";
    EXPECT_EQ(values[2 + 20 * 32 + 3] & 0xFFFFFFFF, 0xFFFF0000) << "opaque red";
    EXPECT_EQ(values[2 + 20 * 32 + 25] & 0xFFFFFFFF, 0xFF0000FF) << "opaque blue";
    XFree(pData);

    POINT inside{100, 100};
    ClientToScreen(hWnd, &inside);
    MovePointer(inside);
    Settle();
    SetCursor(LoadCursorA(hModule, MAKEINTRESOURCE(140)));
    Settle();
    XFixesCursorImage* pImage = XFixesGetCursorImage(Outside());
    ASSERT_NE(pImage, nullptr);
    EXPECT_EQ(pImage->xhot, 7);
    EXPECT_EQ(pImage->yhot, 9);
    // Pixel (6, 6) lies inside the black square, (17, 17) in the white part, and (25, 25) where
    // the mask is transparent.
    EXPECT_EQ(pImage->pixels[6 * pImage->width + 6] & 0xFFFFFFFF, 0xFF000000) << "black";
    EXPECT_EQ(pImage->pixels[17 * pImage->width + 17] & 0xFFFFFFFF, 0xFFFFFFFF) << "white";
    EXPECT_EQ(pImage->pixels[25 * pImage->width + 25] & 0xFF000000, 0u) << "transparent";
    XFree(pImage);
}
} // namespace

namespace
{
// The second connection as a window manager: it takes the map and configure
// requests, announces _NET_ACTIVE_WINDOW and records the client messages the
// backend sends to the root window.
class X11ManagedWindowTest : public X11WindowTest
{
protected:
    // SubstructureRedirectMask on the root window makes this connection the window manager. Map
    // and configure requests of top-level windows now come to it instead of being carried out, and
    // root client messages reach it. _NET_SUPPORTED tells the backend which requests it may send.
    void SetUp() override
    {
        X11WindowTest::SetUp();
        const Window root = DefaultRootWindow(Outside());
        XSelectInput(Outside(), root, SubstructureRedirectMask | SubstructureNotifyMask);
        const Atom supported[] = {Intern("_NET_ACTIVE_WINDOW"), Intern("_NET_WM_STATE")};
        XChangeProperty(Outside(), root, Intern("_NET_SUPPORTED"), XA_ATOM, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(supported), 2);
        Settle();
    }

    void TearDown() override
    {
        // Removing the property leaves the next test with no announced window manager.
        XDeleteProperty(Outside(), DefaultRootWindow(Outside()), Intern("_NET_SUPPORTED"));
        X11WindowTest::TearDown();
    }

    Atom Intern(const char* pszName) { return XInternAtom(Outside(), pszName, False); }

    // Serves the requests that came so far.
    void Serve()
    {
        // Only events already received are served. The loop never blocks waiting for new ones.
        while (XPending(Outside()) > 0)
        {
            XEvent event;
            XNextEvent(Outside(), &event);
            if (event.type == MapRequest)
            {
                XMapWindow(Outside(), event.xmaprequest.window);
            }
            else if (event.type == ConfigureRequest)
            {
                const XConfigureRequestEvent& request = event.xconfigurerequest;
                XWindowChanges changes{request.x, request.y, request.width, request.height, 0,
                                       0,         0};
                // Only position and size are honoured. Border width and stacking in the request
                // are ignored.
                XConfigureWindow(Outside(), request.window,
                                 request.value_mask & (CWX | CWY | CWWidth | CWHeight), &changes);
            }
            else if (event.type == ClientMessage)
            {
                m_requests.push_back(event.xclient);
            }
        }
        // The sync makes the maps and configures just issued reach the server.
        XSync(Outside(), False);
    }

    bool ServeUntil(const std::function<bool()>& done)
    {
        // Requests are served on every round of pumping, so the window manager and the backend
        // both keep moving.
        return PumpUntil(
            [&]
            {
                Serve();
                return done();
            });
    }

    const XClientMessageEvent* FindRequest(const char* pszType) const
    {
        // With only_if_exists set, an atom no client ever interned comes back as None, and then no
        // recorded request matches.
        const Atom type = XInternAtom(Outside(), pszType, True);
        for (const XClientMessageEvent& request : m_requests)
        {
            if (request.message_type == type)
                return &request;
        }
        return nullptr;
    }

    // Client messages in the order they arrived. Tests clear the list before each step they check.
    std::vector<XClientMessageEvent> m_requests;
};

TEST_F(X11ManagedWindowTest, MaximiseRestoreAndActivationAreAskedOfTheWindowManager)
{
    const HWND hFirst =
        CreateLoggedWindow(WS_OVERLAPPEDWINDOW | WS_VISIBLE, RECT{50, 60, 450, 360});
    const HWND hSecond =
        CreateLoggedWindow(WS_OVERLAPPEDWINDOW | WS_VISIBLE, RECT{500, 60, 900, 360});
    XWindowAttributes attributes{};
    // Mapping now waits for Serve, so the second window becomes viewable only through ServeUntil.
    ASSERT_TRUE(ServeUntil(
        [&]
        {
            return XGetWindowAttributes(Outside(), XidOf(hSecond), &attributes) &&
                   attributes.map_state == IsViewable;
        }));

    m_requests.clear();
    // Activation is asked of the window manager as a _NET_ACTIVE_WINDOW message naming the window.
    SetActiveWindow(hFirst);
    ASSERT_TRUE(ServeUntil([&] { return FindRequest("_NET_ACTIVE_WINDOW") != nullptr; }));
    EXPECT_EQ(FindRequest("_NET_ACTIVE_WINDOW")->window, XidOf(hFirst));

    m_requests.clear();
    ShowWindow(hFirst, SW_SHOWMAXIMIZED);
    ASSERT_TRUE(ServeUntil([&] { return FindRequest("_NET_WM_STATE") != nullptr; }));
    const XClientMessageEvent* maximise = FindRequest("_NET_WM_STATE");
    EXPECT_EQ(maximise->window, XidOf(hFirst));
    // Under EWMH, data.l[0] is 1 to add a state and 0 to remove it. l[1] and l[2] name the two
    // maximised states.
    EXPECT_EQ(maximise->data.l[0], 1) << "add";
    EXPECT_EQ(Atom(maximise->data.l[1]), Intern("_NET_WM_STATE_MAXIMIZED_VERT"));
    EXPECT_EQ(Atom(maximise->data.l[2]), Intern("_NET_WM_STATE_MAXIMIZED_HORZ"));

    m_requests.clear();
    ShowWindow(hFirst, SW_RESTORE);
    ASSERT_TRUE(ServeUntil([&] { return FindRequest("_NET_WM_STATE") != nullptr; }));
    EXPECT_EQ(FindRequest("_NET_WM_STATE")->data.l[0], 0) << "remove";
}

TEST_F(X11ManagedWindowTest, MaximisedByTheWindowManagerGivesSizeMaximizedAndItsSize)
{
    const HWND hWnd = CreateLoggedWindow(WS_OVERLAPPEDWINDOW | WS_VISIBLE, RECT{50, 60, 450, 360});
    // There is no condition to wait for, so four rounds of serving and settling let the window get
    // mapped.
    for (int nRound = 0; nRound < 4; ++nRound)
    {
        Serve();
        Settle();
    }
    const std::size_t nBefore = MessageLog().size();
    const Atom states[] = {Intern("_NET_WM_STATE_MAXIMIZED_VERT"),
                           Intern("_NET_WM_STATE_MAXIMIZED_HORZ")};
    // Like a window manager, the test first sets the state property and then sizes the X window
    // that holds the client area.
    XChangeProperty(Outside(), XidOf(hWnd), Intern("_NET_WM_STATE"), XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(states), 2);
    XMoveResizeWindow(Outside(), XidOf(hWnd), 0, 30, 1920, 1000);
    XSync(Outside(), False);
    ASSERT_TRUE(ServeUntil(
        [&]
        {
            RECT client{};
            GetClientRect(hWnd, &client);
            return IsZoomed(hWnd) && client.right == 1920 && client.bottom == 1000;
        }));
    const LoggedMessage* size = FindLogged(hWnd, WM_SIZE, nBefore);
    ASSERT_NE(size, nullptr);
    EXPECT_EQ(size->wParam, WPARAM(SIZE_MAXIMIZED));
    POINT origin{0, 0};
    ClientToScreen(hWnd, &origin);
    EXPECT_EQ(origin.y, 30);
}
} // namespace

namespace
{
// Frames that draw their own caption and border: shown whole and
// undecorated, and moved and sized by the window manager when asked.
class X11SelfDrawnFrameTest : public X11ManagedWindowTest
{
protected:
    // The motif hints of a window: flags and decorations, or (-1, -1).
    std::pair<long, long> MotifHints(HWND hWnd)
    {
        // The property is read as five longs. The flags are at index 0 and the decorations at
        // index 2. The pair stays (-1, -1) when the property is missing or shorter.
        Atom type = 0;
        int format = 0;
        unsigned long count = 0;
        unsigned long after = 0;
        unsigned char* pData = nullptr;
        std::pair<long, long> hints{-1, -1};
        const Atom name = Intern("_MOTIF_WM_HINTS");
        if (XGetWindowProperty(Outside(), XidOf(hWnd), name, 0, 5, False, name, &type, &format,
                               &count, &after, &pData) == Success &&
            pData != nullptr && count == 5)
        {
            const auto* pValues = reinterpret_cast<const long*>(pData);
            hints = {pValues[0], pValues[2]};
        }
        if (pData != nullptr)
            XFree(pData);
        return hints;
    }
    // If the window does not exist, the zeroed attributes give a size of 0 by 0.
    SIZE XSizeOf(HWND hWnd)
    {
        XWindowAttributes attributes{};
        XGetWindowAttributes(Outside(), XidOf(hWnd), &attributes);
        return SIZE{attributes.width, attributes.height};
    }
};

TEST_F(X11SelfDrawnFrameTest, AMarkedFrameIsShownWholeWithoutDecorationsUntilUnmarked)
{
    const RECT rc{60, 50, 460, 350};
    const HWND hWnd = CreateLoggedWindow(WS_OVERLAPPEDWINDOW | WS_VISIBLE, rc);
    // The wait lasts until the window manager has sized the X window. For a framed window it holds
    // only the client area, so it is shorter than 300.
    ASSERT_TRUE(ServeUntil([&] { return XSizeOf(hWnd).cy > 1; }));
    EXPECT_EQ(MotifHints(hWnd), (std::pair<long, long>{-1, -1}));
    EXPECT_LT(XSizeOf(hWnd).cy, 300);

    // Once marked, the X window must grow to the whole 400 by 300. The hints must read flags 2 and
    // decorations 0.
    UserSetSelfDrawnFrame(hWnd, TRUE);
    // The X window and the window agree on the whole window at last, late
    // news of the framed size notwithstanding.
    RECT rcWindow{};
    ASSERT_TRUE(ServeUntil(
        [&]
        {
            GetWindowRect(hWnd, &rcWindow);
            return XSizeOf(hWnd).cy == 300 && rcWindow.bottom - rcWindow.top == 300;
        }));
    EXPECT_EQ(MotifHints(hWnd), (std::pair<long, long>{2, 0}));
    EXPECT_EQ(XSizeOf(hWnd).cx, 400);
    EXPECT_EQ(rcWindow.right - rcWindow.left, 400);
    // The caption is ours on the screen.
    ScreenshotOnceEqual(hWnd, CropToShown(hWnd, PaintedPicture(hWnd)));
    const WindowPicture shot = ShownPicture(hWnd, "x11-self-drawn-frame.bmp");
    // This point lies inside the caption, just below the top frame edge.
    const int y = GetSystemMetrics(SM_CYFRAME) + 4;
    const std::uint32_t bgr = shot.GetPixel(150, y);
    // The shot's pixel is split by its bytes into a COLORREF for the comparison.
    const COLORREF shown = RGB((bgr >> 16) & 0xFF, (bgr >> 8) & 0xFF, bgr & 0xFF);
    // Either caption colour is accepted, since whether the window is active depends on the focus.
    EXPECT_TRUE(shown == GetSysColor(COLOR_ACTIVECAPTION) ||
                shown == GetSysColor(COLOR_INACTIVECAPTION));

    UserSetSelfDrawnFrame(hWnd, FALSE);
    ASSERT_TRUE(ServeUntil([&] { return XSizeOf(hWnd).cy < 300; }));
    EXPECT_EQ(MotifHints(hWnd), (std::pair<long, long>{-1, -1}));
}

TEST_F(X11SelfDrawnFrameTest, APressOnItsCaptionOrEdgeAsksTheWindowManagerToMoveOrSizeIt)
{
    const HWND hWnd = CreateLoggedWindow(WS_OVERLAPPEDWINDOW | WS_VISIBLE, RECT{60, 50, 460, 350});
    UserSetSelfDrawnFrame(hWnd, TRUE);
    ASSERT_TRUE(ServeUntil([&] { return XSizeOf(hWnd).cy == 300; }));
    struct
    {
        int nHit;
        long nDirection;
    } const cases[] = {{HTCAPTION, 8}, {HTBOTTOMRIGHT, 4}, {HTLEFT, 7}};
    // The left button held (away from the window) while each press is told.
    MovePointer(POINT{1000, 800});
    PressButton(1, true);
    for (const auto& c : cases)
    {
        m_requests.clear();
        // The hit code is sent directly. The point in lParam is in screen coordinates and must
        // come back as data.l[0] and data.l[1].
        SendMessageA(hWnd, WM_NCLBUTTONDOWN, static_cast<WPARAM>(c.nHit), MAKELPARAM(210, 60));
        ASSERT_TRUE(ServeUntil([&] { return FindRequest("_NET_WM_MOVERESIZE") != nullptr; }))
            << c.nHit;
        const XClientMessageEvent* pRequest = FindRequest("_NET_WM_MOVERESIZE");
        EXPECT_EQ(pRequest->window, XidOf(hWnd));
        EXPECT_EQ(pRequest->data.l[0], 210);
        EXPECT_EQ(pRequest->data.l[1], 60);
        // In _NET_WM_MOVERESIZE, l[2] is the direction (8 to move, 4 for bottom right, 7 for left)
        // and l[3] is the button.
        EXPECT_EQ(pRequest->data.l[2], c.nDirection);
        EXPECT_EQ(pRequest->data.l[3], 1);
    }
    PressButton(1, false);
}

TEST_F(X11SelfDrawnFrameTest, ItsCaptionButtonsActOnARealPressAndReleaseAndAskForNoMove)
{
    const HWND hWnd = CreateLoggedWindow(WS_OVERLAPPEDWINDOW | WS_VISIBLE, RECT{60, 50, 460, 350});
    UserSetSelfDrawnFrame(hWnd, TRUE);
    ASSERT_TRUE(ServeUntil([&] { return XSizeOf(hWnd).cy == 300; }));
    const auto button = [&](int nFromRight) { return CaptionButtonPoint(hWnd, nFromRight); };
    // Pressed, moved a little and let go where told, as a hand does it.
    const auto press = [&](POINT ptDown, POINT ptUp)
    {
        m_requests.clear();
        MovePointer(ptDown);
        PressButton(1, true);
        MovePointer(POINT{ptDown.x + 2, ptDown.y + 1});
        MovePointer(ptUp);
        PressButton(1, false);
    };

    // Let go 150 pixels left of the button, the press must change nothing and ask for no move.
    press(button(1), POINT{button(1).x - 150, button(1).y});
    // Nothing is expected to arrive, so four fixed rounds stand in for a wait.
    for (int nRound = 0; nRound < 4; ++nRound)
    {
        Serve();
        Settle();
    }
    EXPECT_FALSE(IsZoomed(hWnd));
    EXPECT_EQ(FindRequest("_NET_WM_MOVERESIZE"), nullptr) << "let go off the button";

    press(button(1), button(1));
    ASSERT_TRUE(ServeUntil([&] { return FindRequest("_NET_WM_STATE") != nullptr; }));
    EXPECT_TRUE(IsZoomed(hWnd));
    EXPECT_EQ(FindRequest("_NET_WM_STATE")->data.l[0], 1) << "add";
    EXPECT_EQ(FindRequest("_NET_WM_MOVERESIZE"), nullptr) << "maximise";

    press(button(1), button(1));
    ASSERT_TRUE(ServeUntil([&] { return FindRequest("_NET_WM_STATE") != nullptr; }));
    EXPECT_FALSE(IsZoomed(hWnd));
    EXPECT_EQ(FindRequest("_NET_WM_STATE")->data.l[0], 0) << "remove";
    EXPECT_EQ(FindRequest("_NET_WM_MOVERESIZE"), nullptr) << "restore";

    press(button(2), button(2));
    // Minimising is asked through the ICCCM WM_CHANGE_STATE message with IconicState.
    ASSERT_TRUE(ServeUntil([&] { return FindRequest("WM_CHANGE_STATE") != nullptr; }));
    EXPECT_EQ(FindRequest("WM_CHANGE_STATE")->data.l[0], IconicState);
    EXPECT_TRUE(IsIconic(hWnd));
    EXPECT_EQ(FindRequest("_NET_WM_MOVERESIZE"), nullptr) << "minimise";
}

TEST_F(X11SelfDrawnFrameTest, APressOnItsCaptionLeavesThePointerToTheWindowManagerAClickDoesNot)
{
    const HWND hWnd = CreateLoggedWindow(WS_OVERLAPPEDWINDOW | WS_VISIBLE, RECT{60, 50, 460, 350});
    UserSetSelfDrawnFrame(hWnd, TRUE);
    ASSERT_TRUE(ServeUntil([&] { return XSizeOf(hWnd).cy == 300; }));
    m_requests.clear();
    MovePointer(POINT{200, 60});
    PressButton(1, true);
    ASSERT_TRUE(ServeUntil([&] { return FindRequest("_NET_WM_MOVERESIZE") != nullptr; }));
    // The button still down, the window manager takes the pointer to move
    // the window, as a real one does.
    const Window root = DefaultRootWindow(Outside());
    // The grab succeeds only if the backend has let go of the pointer after asking for the move.
    EXPECT_EQ(XGrabPointer(Outside(), root, False, ButtonReleaseMask | PointerMotionMask,
                           GrabModeAsync, GrabModeAsync, None, None, CurrentTime),
              GrabSuccess);
    XUngrabPointer(Outside(), CurrentTime);
    PressButton(1, false);
    Settle();

    // A click whose button is up before the window hears of the press
    // asks for no move: the window manager would follow the pointer.
    m_requests.clear();
    // The button is up before the window hears of the press. The window must stay at 60 with no
    // request and no capture.
    MovePointer(POINT{300, 60});
    PressButton(1, true);
    PressButton(1, false);
    for (int nRound = 0; nRound < 4; ++nRound)
    {
        Serve();
        Settle();
    }
    EXPECT_EQ(FindRequest("_NET_WM_MOVERESIZE"), nullptr);
    RECT rc{};
    GetWindowRect(hWnd, &rc);
    EXPECT_EQ(rc.left, 60);
    EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(X11SelfDrawnFrameTest, TheBackendOptionLeavesEveryFrameToItsWindow)
{
    SetDisplayBackend(nullptr);
    const std::string name = DisplayString(Outside());
    CX11Backend::Options options;
    options.bSelfDrawnFrames = true;
    // The old backend is unset before it is replaced, as in ReopenBackend. Then every overlapped
    // frame draws its own frame without being marked.
    m_pBackend = std::make_unique<CX11Backend>(name.c_str(), options);
    ASSERT_TRUE(m_pBackend->IsOpen());
    SetDisplayBackend(m_pBackend.get());
    const HWND hWnd = CreateLoggedWindow(WS_OVERLAPPEDWINDOW | WS_VISIBLE, RECT{60, 50, 460, 350});
    ASSERT_TRUE(ServeUntil([&] { return XSizeOf(hWnd).cy == 300; }));
    EXPECT_EQ(MotifHints(hWnd), (std::pair<long, long>{2, 0}));
    // Popups stay as they were.
    const HWND hPopup = CreateLoggedWindow(WS_POPUP | WS_VISIBLE, RECT{500, 50, 600, 150});
    Settle();
    // A popup gets no motif hints even with the option on.
    EXPECT_EQ(MotifHints(hPopup), (std::pair<long, long>{-1, -1}));
}

// A bar of one colour, lying along a horizontal side or standing along a
// vertical one.
class CColourBar : public CControlBar
{
public:
    // The test creates bars with new and never deletes them. m_bAutoDelete is set in the
    // constructor, before Create.
    explicit CColourBar(COLORREF colour) : m_colour(colour) { m_bAutoDelete = TRUE; }

    BOOL Create(CWnd* pParent, UINT nID)
    {
        // The style is set before Create, so the bar starts out aligned to the top with a gripper.
        m_dwStyle = CBRS_TOP | CBRS_GRIPPER;
        return CWnd::Create(AfxRegisterWndClass(0), nullptr, WS_CHILD | WS_VISIBLE,
                            CRect(0, 0, 0, 0), pParent, nID);
    }
    CSize CalcFixedLayout(BOOL, BOOL bHorz) override
    {
        // Lying along a side, the bar is 140 by 28. Standing along one, it is 34 by 120.
        return bHorz ? CSize(140, 28) : CSize(34, 120);
    }
    // The bar has no command UI to update, so the override does nothing.
    void OnUpdateCmdUI(CFrameWnd*, BOOL) override {}

protected:
    afx_msg void OnPaint()
    {
        CPaintDC dc(this);
        CRect rect;
        GetClientRect(&rect);
        dc.FillSolidRect(&rect, m_colour);
    }

    COLORREF m_colour;

    DECLARE_MESSAGE_MAP()
};

// The map routes WM_PAINT to OnPaint, which fills the client area with the bar's colour.
BEGIN_MESSAGE_MAP(CColourBar, CControlBar)
ON_WM_PAINT()
END_MESSAGE_MAP()

TEST_F(X11WindowTest, AFrameWithBarsDockedOnTwoSidesShowsWhatItPaints)
{
    auto* pFrame = new CFrameWnd;
    ASSERT_TRUE(pFrame->Create(nullptr, "Docked bars", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN,
                               CRect(40, 30, 520, 380)));
    CPane view(RGB(250, 250, 240));
    // AFX_IDW_PANE_FIRST marks the view as the pane that fills whatever the docked bars leave
    // over.
    ASSERT_TRUE(
        view.Create(nullptr, "view", WS_VISIBLE, CRect(0, 0, 0, 0), pFrame, AFX_IDW_PANE_FIRST));
    // The frame must allow docking before any bar is docked to it.
    pFrame->EnableDocking(CBRS_ALIGN_ANY);
    auto* pToolBar = new CToolBar;
    pToolBar->m_bAutoDelete = TRUE;
    ASSERT_TRUE(pToolBar->CreateEx(
        pFrame, TBSTYLE_FLAT, WS_CHILD | WS_VISIBLE | CBRS_TOP | CBRS_GRIPPER | CBRS_SIZE_DYNAMIC));
    // Five entries, one of them a separator, as SetButtons is told.
    const UINT ids[] = {0x8101, 0x8102, ID_SEPARATOR, 0x8103, 0x8104};
    pToolBar->SetButtons(ids, 5);
    pToolBar->SetSizes(CSize(23, 22), CSize(16, 15));
    pToolBar->EnableDocking(CBRS_ALIGN_ANY);
    pFrame->DockControlBar(pToolBar, AFX_IDW_DOCKBAR_TOP);
    const struct
    {
        COLORREF colour;
        UINT nDockBarID;
    } sides[] = {{RGB(200, 60, 60), AFX_IDW_DOCKBAR_TOP},
                 {RGB(60, 160, 60), AFX_IDW_DOCKBAR_LEFT},
                 {RGB(60, 90, 200), AFX_IDW_DOCKBAR_LEFT}};
    UINT nID = 0xE830;
    for (const auto& side : sides)
    {
        auto* pBar = new CColourBar(side.colour);
        ASSERT_TRUE(pBar->Create(pFrame, nID++));
        pBar->EnableDocking(CBRS_ALIGN_ANY);
        pFrame->DockControlBar(pBar, side.nDockBarID);
    }
    pFrame->ShowWindow(SW_SHOW);
    Settle();
    const HWND hFrame = pFrame->m_hWnd;
    // The server must show exactly what the layer painted for the frame, bars included.
    const WindowPicture expected = CropToShown(hFrame, PaintedPicture(hFrame));
    const WindowPicture shot = ScreenshotOnceEqual(hFrame, expected);
    EXPECT_EQ(CountDifferences(shot, expected), 0);
    ShownPicture(hFrame, "x11-docked-bars.bmp");
    // Only the window is destroyed here. The frame object created with new is not deleted in this
    // test.
    pFrame->DestroyWindow();
}
} // namespace
