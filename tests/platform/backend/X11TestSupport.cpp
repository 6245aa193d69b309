/*
 * This is the shared fixture. It starts one Xvfb for the whole test program and, for each test, a
 * fresh CX11Backend installed as the layer's backend plus a second Xlib connection. Tests fake
 * input with XTest on the second connection, which syncs after every event, then run the layer's
 * queue with PumpUntil or Settle. Messages of logged windows go into one global log, searched with
 * FindLogged. RunSoon keeps one pending step that a zero-delay timer runs, even from inside a
 * modal loop. Pictures come from the root window through the second connection, or from the layer
 * through SaveWindowPicture.
 */
#include "X11TestSupport.h"

#include "WinCursor.h"
#include "WinMessageQueue.h"
#include "WinPaint.h"
#include "WinSync.h"
#include "WinWindow.h"
#include "XvfbServer.h"

#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

#include <chrono>
#include <cstdio>
#include <future>
#include <string>

namespace
{
// The server lives for the whole test suite. SetUp asserts it is running before each test.
std::unique_ptr<CXvfbServer> gServer;

LRESULT CALLBACK LoggingProc(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam)
{
    // Every message is logged and then handled by default, so a logged window behaves like a plain
    // one.
    MessageLog().push_back(LoggedMessage{hWnd, nMsg, wParam, lParam});
    return DefWindowProcA(hWnd, nMsg, wParam, lParam);
}
} // namespace

std::vector<LoggedMessage>& MessageLog()
{
    // A function-local static, so the log exists before any window and is shared by all of them.
    // It grows until a test clears it.
    static std::vector<LoggedMessage> log;
    return log;
}

HWND CreateLoggedWindow(DWORD dwStyle, const RECT& rc, HWND hParent, DWORD dwExStyle)
{
    // The class is registered once per process and the result is kept. If registration fails,
    // every later call returns null.
    static const bool bRegistered = []
    {
        WNDCLASSA wc{};
        // CS_DBLCLKS makes a second quick click arrive as a double-click message.
        wc.style = CS_DBLCLKS;
        wc.lpfnWndProc = &LoggingProc;
        wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
        // COLOR_WINDOW + 1 is the Win32 way of naming a system colour as a class brush.
        wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
        wc.lpszClassName = "X11LoggedWindow";
        return RegisterClassA(&wc) != 0;
    }();
    if (!bRegistered)
        return nullptr;
    // The rectangle is the window rectangle. It is turned into a position and a size for
    // CreateWindowExA.
    return CreateWindowExA(dwExStyle, "X11LoggedWindow", "logged", dwStyle, rc.left, rc.top,
                           rc.right - rc.left, rc.bottom - rc.top, hParent, nullptr, nullptr,
                           nullptr);
}

// The log is scanned linearly from nFrom. The returned pointer points into the vector, so it is
// valid only until the log grows again.
const LoggedMessage* FindLogged(HWND hWnd, UINT nMsg, std::size_t nFrom)
{
    const std::vector<LoggedMessage>& log = MessageLog();
    for (std::size_t i = nFrom; i < log.size(); ++i)
    {
        if (log[i].hWnd == hWnd && log[i].nMsg == nMsg)
            return &log[i];
    }
    return nullptr;
}

void X11BackendTest::SetUpTestSuite()
{
    gServer = std::make_unique<CXvfbServer>();
}

void X11BackendTest::TearDownTestSuite()
{
    gServer.reset();
}

void X11BackendTest::SetUp()
{
    ASSERT_TRUE(gServer->IsRunning()) << gServer->GetError();
    // Windows left by an earlier test are destroyed before the new backend is installed.
    UserDestroyAllWindows();
    MessageLog().clear();
    m_pBackend = std::make_unique<CX11Backend>(gServer->GetDisplayName().c_str());
    ASSERT_TRUE(m_pBackend->IsOpen()) << m_pBackend->GetOpenError();
    SetDisplayBackend(m_pBackend.get());
    // The second connection is a separate client of the same server, used to play the user and the
    // window manager.
    m_pOutside = XOpenDisplay(gServer->GetDisplayName().c_str());
    ASSERT_NE(m_pOutside, nullptr);
    // Start every test with the pointer in a corner no window covers.
    MovePointer(POINT{1900, 1060});
}

namespace
{
std::function<void()>& SoonStep()
{
    // There is a single slot. A second RunSoon before the first step has run replaces that step.
    static std::function<void()> step;
    return step;
}

void CALLBACK OnSoon(HWND hWnd, UINT, UINT_PTR nId, DWORD)
{
    // The timer is killed first, since a zero-delay timer would otherwise fire again on every
    // loop.
    KillTimer(hWnd, nId);
    // The step is moved out and the slot cleared before it runs, so the step may call RunSoon
    // again to schedule its next round.
    const std::function<void()> step = std::move(SoonStep());
    SoonStep() = nullptr;
    if (step)
        step();
}
} // namespace

void X11BackendTest::RunSoon(HWND hOwner, std::function<void()> step)
{
    SoonStep() = std::move(step);
    // The same id is used on every call, so a pending timer of the same window is replaced rather
    // than added to.
    SetTimer(hOwner, 0x50, 0, &OnSoon);
}

WindowPicture X11BackendTest::PaintedPicture(HWND hTop)
{
    WindowPicture picture;
    // The file goes to a fixed temporary path and is removed once it has been read back.
    const std::string path = testing::TempDir() + "x11-painted.bmp";
    EXPECT_TRUE(SaveWindowPicture(hTop, path.c_str()));
    EXPECT_TRUE(ReadPictureFile(path.c_str(), picture));
    std::remove(path.c_str());
    return picture;
}

WindowPicture X11BackendTest::ShownPicture(HWND hTop, const char* pszName)
{
    // The backend pushes its pending output, then XSync on the second connection makes the server
    // handle it before the root window is read.
    m_pBackend->Sync();
    XSync(m_pOutside, False);
    const WindowPicture shot = TakeScreenshot(hTop);
    WritePictureFile(shot, (std::string(SUITE_OUTPUT_DIR) + "/" + pszName).c_str());
    return shot;
}

void X11BackendTest::Click(POINT ptScreen)
{
    MovePointer(ptScreen);
    PressButton(1, true);
    PressButton(1, false);
}

void X11BackendTest::TearDown()
{
    // The step is cleared so that a step left by a failed test cannot run in the next one.
    SoonStep() = nullptr;
    // Windows are destroyed while the backend is still installed, so their X windows go with them.
    UserDestroyAllWindows();
    SetDisplayBackend(nullptr);
    m_pBackend.reset();
    // The backend named its display as the session of named objects; later
    // tests of the program, and the programs they start, are headless.
    SetNamedObjectSession(nullptr);
    if (m_pOutside != nullptr)
        XCloseDisplay(m_pOutside);
    m_pOutside = nullptr;
}

bool X11BackendTest::PumpUntil(const std::function<bool()>& done, int nTimeoutMs)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(nTimeoutMs);
    for (;;)
    {
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
        {
            // WM_QUIT is posted again and the inner loop left, so an enclosing message loop still
            // sees it.
            if (msg.message == WM_QUIT)
            {
                PostQuitMessage(static_cast<int>(msg.wParam));
                break;
            }
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
        // The condition is checked only after the queue has been drained.
        if (done())
            return true;
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        // The sync makes any XTest events still on the second connection reach the server. The
        // backend then waits up to 20 ms for news.
        XSync(m_pOutside, False);
        m_pBackend->Wait(20);
    }
}

void X11BackendTest::Settle()
{
    // Each round may ask the server for more (a paint pushed, a window
    // mapped); a few rounds see it all through.
    for (int nRound = 0; nRound < 4; ++nRound)
    {
        XSync(m_pOutside, False);
        m_pBackend->Sync();
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE) && msg.message != WM_QUIT)
        {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
    }
}

std::string X11BackendTest::DisplayName()
{
    return gServer != nullptr ? gServer->GetDisplayName() : std::string();
}

WindowPicture X11BackendTest::TakeScreenshot(HWND hTop)
{
    WindowPicture picture;
    RECT shown{};
    // The flag is false for a frame that draws its own caption, whose whole window is shown.
    // Without a shown rectangle the picture stays empty.
    if (!UserGetShownRect(hTop, !UserIsSelfDrawnFrame(hTop), &shown))
        return picture;
    picture.nWidth = shown.right - shown.left;
    picture.nHeight = shown.bottom - shown.top;
    // The image is read from the root window, so it holds what the screen shows there, whichever
    // window drew it.
    XImage* pImage = XGetImage(m_pOutside, DefaultRootWindow(m_pOutside), shown.left, shown.top,
                               static_cast<unsigned>(picture.nWidth),
                               static_cast<unsigned>(picture.nHeight), AllPlanes, ZPixmap);
    if (pImage == nullptr)
        return WindowPicture{};
    for (int y = 0; y < picture.nHeight; ++y)
    {
        // Pixels are stored row by row. The mask keeps the low 24 bits of each XGetPixel value.
        for (int x = 0; x < picture.nWidth; ++x)
            picture.pixels.push_back(
                static_cast<std::uint32_t>(XGetPixel(pImage, x, y) & 0xFFFFFF));
    }
    XDestroyImage(pImage);
    return picture;
}

// whole is a picture of the entire window starting at its window rectangle, and this copies out
// the part the X window shows. For example, with the window's left edge at 40 and the shown part
// at 44, column 0 of the result reads column 4 of whole.
WindowPicture X11BackendTest::CropToShown(HWND hTop, const WindowPicture& whole)
{
    RECT window{};
    RECT shown{};
    GetWindowRect(hTop, &window);
    // A frame drawing its own caption shows whole.
    UserGetShownRect(hTop, !UserIsSelfDrawnFrame(hTop), &shown);
    WindowPicture part;
    part.nWidth = shown.right - shown.left;
    part.nHeight = shown.bottom - shown.top;
    for (int y = 0; y < part.nHeight; ++y)
    {
        for (int x = 0; x < part.nWidth; ++x)
            part.pixels.push_back(
                whole.GetPixel(shown.left - window.left + x, shown.top - window.top + y));
    }
    return part;
}

void X11BackendTest::MovePointer(POINT ptScreen)
{
    // The last argument is the delay in milliseconds, 0 here. The sync makes the motion happen
    // before the call returns.
    XTestFakeMotionEvent(m_pOutside, DefaultScreen(m_pOutside), ptScreen.x, ptScreen.y, 0);
    XSync(m_pOutside, False);
}

void X11BackendTest::PressButton(unsigned nButton, bool bDown)
{
    XTestFakeButtonEvent(m_pOutside, nButton, bDown ? True : False, 0);
    XSync(m_pOutside, False);
}

void X11BackendTest::PressKey(unsigned long keysym, bool bDown)
{
    const KeyCode code = XKeysymToKeycode(m_pOutside, keysym);
    // A keysym without a key code fails the test. The assertion returns only from PressKey, so the
    // caller carries on.
    ASSERT_NE(code, 0) << "no key for the symbol " << keysym;
    XTestFakeKeyEvent(m_pOutside, code, bDown ? True : False, 0);
    XSync(m_pOutside, False);
}

DragOutcome X11BackendTest::DragFromOtherClient(HWND hTop, POINT ptScreen,
                                                const std::string& uriList, bool bManyTypes,
                                                enDragSteps steps)
{
    // The other client runs on another thread and is given the display name. This thread keeps
    // dispatching meanwhile, so the window can answer the drag.
    auto dragged = std::async(std::launch::async, DragAsOtherClient, DisplayName(), XidOf(hTop),
                              ptScreen, uriList, bManyTypes, steps);
    // wait_for with zero time only polls the future, so PumpUntil keeps pumping until the drag has
    // finished.
    EXPECT_TRUE(PumpUntil(
        [&] { return dragged.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }));
    // Settle dispatches whatever messages the last steps of the drag left behind.
    Settle();
    return dragged.get();
}
