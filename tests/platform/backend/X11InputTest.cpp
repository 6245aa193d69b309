// X input through the backend: keys and buttons typed with XTest become the
// layer's messages (virtual keys, scan codes, the extended bit, sided
// modifiers, characters, wheel, double clicks), the key and pointer state
// comes from the server, and X input keeps its place before timers.
#include "WinClock.h"
#include "WinCodePage.h"
#include "WinInput.h"
#include "WinMessageQueue.h"
#include "WinWindow.h"
#include "X11TestSupport.h"

#include "../base/ScopedCodePage.h"

#include <X11/keysym.h>

#include <chrono>
#include <functional>
#include <string>

namespace
{
class X11InputTest : public X11BackendTest
{
protected:
    void SetUp() override
    {
        X11BackendTest::SetUp();
        // The window is 400 by 300 at (100, 100). It is made visible so that the layer gives it
        // focus before the X focus is touched.
        m_hWnd = CreateLoggedWindow(WS_OVERLAPPEDWINDOW | WS_VISIBLE, RECT{100, 100, 500, 400});
        ASSERT_NE(m_hWnd, nullptr);
        // The layer's focus is waited for first. Xvfb runs no window manager, so the outside
        // connection then gives the X window the keyboard focus itself. Without that, XTest keys
        // would not reach this window.
        ASSERT_TRUE(PumpUntil([&] { return GetFocus() == m_hWnd; }));
        XSetInputFocus(Outside(), XidOf(m_hWnd), RevertToParent, CurrentTime);
        XSync(Outside(), False);
        Settle();
        // Clearing after Settle drops the creation, activation and paint messages, so each test
        // sees only the messages its own input brings.
        MessageLog().clear();
    }

    // The characters WM_CHAR brought since the log was cleared.
    std::string TypedCharacters() const
    {
        std::string text;
        for (const LoggedMessage& logged : MessageLog())
        {
            // Each WM_CHAR is narrowed to one byte. A character that arrives as several WM_CHARs,
            // such as a UTF-8 sequence, is rebuilt byte by byte in the order the messages came.
            if (logged.nMsg == WM_CHAR)
                text += static_cast<char>(logged.wParam);
        }
        return text;
    }

    // A press and a release with no pumping in between, so both messages arrive at the caller's
    // next PumpUntil.
    void Type(unsigned long keysym)
    {
        PressKey(keysym, true);
        PressKey(keysym, false);
    }

    // Another client holds the keyboard while whileAway runs, then gives it
    // back to the window.
    void HoldKeyboardElsewhere(const std::function<void()>& whileAway)
    {
        // The helper window sits at (600, 100), away from the test window. It is mapped and
        // settled before it takes the focus, because X refuses input focus to a window that is not
        // viewable.
        const Window other =
            XCreateSimpleWindow(Outside(), DefaultRootWindow(Outside()), 600, 100, 50, 50, 0, 0, 0);
        XMapWindow(Outside(), other);
        XSync(Outside(), False);
        Settle();
        XSetInputFocus(Outside(), other, RevertToParent, CurrentTime);
        // While the focus is on the helper window, XTest key events go to it and not to the test
        // window, so the layer never hears of them.
        whileAway();
        XSetInputFocus(Outside(), XidOf(m_hWnd), RevertToParent, CurrentTime);
        XDestroyWindow(Outside(), other);
        XSync(Outside(), False);
    }

    // TearDown runs even when an assertion ended the test early, so cleanup of held keys belongs
    // here rather than in the test body.
    void TearDown() override
    {
        // Whatever the test's end, the next one starts with NumLock off.
        if (m_bKeypadOneHeld)
        {
            // The keypad test turned NumLock on with one Type. Releasing KP_1 and typing NumLock
            // once more turns it off again.
            PressKey(XK_KP_1, false);
            Type(XK_Num_Lock);
        }
        X11BackendTest::TearDown();
    }

    HWND m_hWnd = nullptr;
    // Set by the keypad test as soon as it presses KP_1, so that TearDown knows there is a key and
    // a lock to undo.
    bool m_bKeypadOneHeld = false;
};

// One row of the key table: the keysym typed, then the virtual key, scan code and extended bit
// expected in WM_KEYDOWN, and the WM_CHAR text expected. An empty pszChars means the key must
// bring no WM_CHAR at all.
struct KeyCase
{
    unsigned long keysym;
    UINT nVirtKey;
    BYTE nScan;
    bool bExtended;
    const char* pszChars;
};

TEST_F(X11InputTest, KeysBecomeVirtualKeysWithScanCodesExtendedBitsAndCharacters)
{
    // Return and KP_Enter share VK_RETURN and scan code and differ only in the extended bit. The
    // main minus key and KP_Subtract type the same "-" but map to different virtual keys.
    const KeyCase cases[] = {
        {XK_a, 'A', 0x1E, false, "a"},
        {XK_7, '7', 0x08, false, "7"},
        {XK_Return, VK_RETURN, 0x1C, false, "\r"},
        {XK_KP_Enter, VK_RETURN, 0x1C, true, "\r"},
        {XK_Escape, VK_ESCAPE, 0x01, false, "\x1B"},
        {XK_Tab, VK_TAB, 0x0F, false, "\t"},
        {XK_BackSpace, VK_BACK, 0x0E, false, "\b"},
        {XK_Left, VK_LEFT, 0x4B, true, ""},
        {XK_Up, VK_UP, 0x48, true, ""},
        {XK_Home, VK_HOME, 0x47, true, ""},
        {XK_Next, VK_NEXT, 0x51, true, ""},
        {XK_Delete, VK_DELETE, 0x53, true, ""},
        {XK_Insert, VK_INSERT, 0x52, true, ""},
        {XK_F5, VK_F5, 0x3F, false, ""},
        {XK_F12, VK_F12, 0x58, false, ""},
        {XK_minus, VK_OEM_MINUS, 0x0C, false, "-"},
        {XK_equal, VK_OEM_PLUS, 0x0D, false, "="},
        {XK_KP_Add, VK_ADD, 0x4E, false, "+"},
        {XK_KP_Subtract, VK_SUBTRACT, 0x4A, false, "-"},
        {XK_space, VK_SPACE, 0x39, false, " "},
    };
    for (const KeyCase& c : cases)
    {
        // The log is cleared for each case, so FindLogged finds this key's messages and not those
        // of an earlier row.
        MessageLog().clear();
        Type(c.keysym);
        // Waiting for WM_KEYUP is enough: the key-down message is queued before it, and
        // TranslateMessage inside PumpUntil has produced any WM_CHAR by then.
        ASSERT_TRUE(PumpUntil([&] { return FindLogged(m_hWnd, WM_KEYUP) != nullptr; }))
            << "key " << c.keysym;
        const LoggedMessage* down = FindLogged(m_hWnd, WM_KEYDOWN);
        ASSERT_NE(down, nullptr);
        EXPECT_EQ(down->wParam, WPARAM(c.nVirtKey)) << "key " << c.keysym;
        // The Win32 key lParam keeps the scan code in bits 16 to 23, the extended flag in bit 24
        // and the repeat count in the low 16 bits. For KP_Enter this reads 0x1C and 1.
        EXPECT_EQ((down->lParam >> 16) & 0xFF, LPARAM(c.nScan)) << "key " << c.keysym;
        EXPECT_EQ((down->lParam >> 24) & 1, c.bExtended ? 1 : 0) << "key " << c.keysym;
        EXPECT_EQ(down->lParam & 0xFFFF, 1);
        const LoggedMessage* up = FindLogged(m_hWnd, WM_KEYUP);
        EXPECT_EQ(up->wParam, WPARAM(c.nVirtKey));
        // Bit 31, the transition state, is set on every key-up message.
        EXPECT_NE(up->lParam & (1L << 31), 0);
        EXPECT_EQ(TypedCharacters(), c.pszChars) << "key " << c.keysym;
    }
}

TEST_F(X11InputTest, ModifiersAreSidedInTheKeyStateAndGenericInMessages)
{
    PressKey(XK_Shift_R, true);
    ASSERT_TRUE(PumpUntil([&] { return FindLogged(m_hWnd, WM_KEYDOWN) != nullptr; }));
    // The message carries the generic VK_SHIFT. The side shows only in the scan code and in the
    // key state checked below.
    EXPECT_EQ(FindLogged(m_hWnd, WM_KEYDOWN)->wParam, WPARAM(VK_SHIFT));
    EXPECT_EQ((FindLogged(m_hWnd, WM_KEYDOWN)->lParam >> 16) & 0xFF, 0x36);
    // A negative GetKeyState means the key is down. Only the right side reads down, while the
    // generic VK_SHIFT reads down as well.
    EXPECT_LT(GetKeyState(VK_RSHIFT), 0);
    EXPECT_GE(GetKeyState(VK_LSHIFT), 0);
    EXPECT_LT(GetKeyState(VK_SHIFT), 0);
    EXPECT_LT(GetAsyncKeyState(VK_RSHIFT), 0);
    EXPECT_GE(GetAsyncKeyState(VK_LSHIFT), 0);
    // Typed with right Shift held, so the first WM_CHAR is "A".
    Type(XK_a);
    PressKey(XK_Shift_R, false);
    PressKey(XK_Control_R, true);
    // Waiting for right Ctrl to read down also guarantees that the Shift release and the 'a'
    // before it were handled.
    ASSERT_TRUE(PumpUntil([&] { return GetKeyState(VK_RCONTROL) < 0; }));
    // The search starts at the last logged message, so only the newest one is looked at. Ctrl's
    // WM_KEYDOWN must be it, and the earlier Shift and 'a' downs are skipped.
    const LoggedMessage* control = FindLogged(m_hWnd, WM_KEYDOWN, MessageLog().size() - 1);
    ASSERT_NE(control, nullptr);
    EXPECT_EQ(control->wParam, WPARAM(VK_CONTROL));
    EXPECT_EQ((control->lParam >> 24) & 1, 1) << "right Ctrl is extended";
    Type(XK_a);
    PressKey(XK_Control_R, false);
    ASSERT_TRUE(PumpUntil([&] { return GetKeyState(VK_CONTROL) >= 0; }));
    // Shift+a gives "A", then Ctrl+a gives the control character 0x01, so the expected text holds
    // both in that order.
    EXPECT_EQ(TypedCharacters(), "A\x01");
    // The async state is read after the release, without waiting for any message.
    EXPECT_GE(GetAsyncKeyState(VK_CONTROL), 0);
}

TEST_F(X11InputTest, AKeyReleasedWhileAnotherClientHeldTheKeyboardIsUpWhenItComesBack)
{
    // Alt+F4 as a window manager takes it: Alt reaches the window, then
    // another client takes the keyboard and gets Alt's release.
    PressKey(XK_Alt_L, true);
    ASSERT_TRUE(PumpUntil([&] { return GetKeyState(VK_MENU) < 0; }));
    // Alt is let go while the other client has the keyboard, so the window gets no release event.
    // Alt must still read up once the keyboard comes back.
    HoldKeyboardElsewhere([this] { PressKey(XK_Alt_L, false); });
    EXPECT_TRUE(PumpUntil([&] { return GetKeyState(VK_MENU) >= 0; }));
    EXPECT_GE(GetKeyState(VK_LMENU), 0);
    MessageLog().clear();
    // Had Alt stayed down in the layer's state, Return would arrive as WM_SYSKEYDOWN. The checks
    // below require a plain WM_KEYDOWN and no system key messages.
    Type(XK_Return);
    ASSERT_TRUE(PumpUntil([&] { return FindLogged(m_hWnd, WM_KEYUP) != nullptr; }));
    ASSERT_NE(FindLogged(m_hWnd, WM_KEYDOWN), nullptr);
    EXPECT_EQ(FindLogged(m_hWnd, WM_KEYDOWN)->wParam, WPARAM(VK_RETURN));
    EXPECT_EQ(FindLogged(m_hWnd, WM_SYSKEYDOWN), nullptr);
    EXPECT_EQ(FindLogged(m_hWnd, WM_SYSKEYUP), nullptr) << "no Alt release reaches the window";
}

TEST_F(X11InputTest, AKeypadDigitHeldWhileAnotherClientTookTheKeyboardStaysDown)
{
    // With NumLock on a keypad key goes down as a digit, a name the key's
    // code has only with NumLock.
    constexpr UINT kNumpad1 = VK_NUMPAD0 + 1;
    // NumLock is toggled on first, so that KP_1 goes down as a keypad digit.
    Type(XK_Num_Lock);
    PressKey(XK_KP_1, true);
    // The flag is set before any assertion can end the test, so TearDown still releases the key
    // and turns NumLock off.
    m_bKeypadOneHeld = true;
    ASSERT_TRUE(PumpUntil([&] { return GetKeyState(kNumpad1) < 0; }));
    // The keyboard leaves and returns with KP_1 still physically down. It must still read down
    // under its NumLock name afterwards.
    HoldKeyboardElsewhere([] {});
    // A key typed after the keyboard came back arrives after its key map.
    MessageLog().clear();
    // Typing a key and waiting for its release makes sure the backend has handled the return of
    // the focus before the state is read.
    Type(XK_a);
    ASSERT_TRUE(PumpUntil([&] { return FindLogged(m_hWnd, WM_KEYUP) != nullptr; }));
    EXPECT_LT(GetKeyState(kNumpad1), 0) << "the held key was let go";
    EXPECT_LT(GetAsyncKeyState(kNumpad1), 0);
}

TEST_F(X11InputTest, TypedTextReachesWmCharInTheAnsiCodePage)
{
    // A key of a foreign layout: a spare key code typing u with diaeresis.
    int nMin = 0;
    int nMax = 0;
    // The highest key code the server allows is taken as the spare key for the new symbol.
    XDisplayKeycodes(Outside(), &nMin, &nMax);
    KeySym symbols[] = {XK_udiaeresis, XK_Udiaeresis};
    // One key code, nMax, gets two symbols: the lower-case one unshifted and the upper-case one
    // shifted. PressKey's XKeysymToKeycode then finds that code.
    XChangeKeyboardMapping(Outside(), nMax, 2, symbols, 1);
    XSync(Outside(), False);
    Settle();
    Type(XK_udiaeresis);
    // The wait is for two characters rather than for WM_KEYUP, because in UTF-8 this character
    // arrives as two WM_CHAR messages.
    ASSERT_TRUE(PumpUntil([&] { return TypedCharacters().size() >= 2; }));
    EXPECT_EQ(TypedCharacters(), "\xC3\xBC") << "UTF-8, one WM_CHAR per byte";
    {
        // Within this scope the ANSI code page is 1252, and the same key must yield the single
        // byte the expectation shows.
        CScopedCodePage latin(1252);
        MessageLog().clear();
        Type(XK_udiaeresis);
        ASSERT_TRUE(PumpUntil([&] { return FindLogged(m_hWnd, WM_KEYUP) != nullptr; }));
        EXPECT_EQ(TypedCharacters(), "\xFC");
    }
    // The spare key code is cleared again, so that later tests see the keyboard map as it was.
    KeySym none[] = {NoSymbol, NoSymbol};
    XChangeKeyboardMapping(Outside(), nMax, 2, none, 1);
    XSync(Outside(), False);
}

// One mouse button: its X button number and the Win32 down and up messages expected for it.
struct ButtonCase
{
    unsigned nButton;
    UINT nDown;
    UINT nUp;
};

TEST_F(X11InputTest, ButtonsWheelAndDoubleClicksBecomeMouseMessages)
{
    // The point is (30, 40) in client coordinates. It is converted to screen coordinates for
    // XTest, and button messages must report it back as (30, 40).
    POINT pt{30, 40};
    ClientToScreen(m_hWnd, &pt);
    MovePointer(pt);
    for (const ButtonCase& c :
         {ButtonCase{1, WM_LBUTTONDOWN, WM_LBUTTONUP}, ButtonCase{2, WM_MBUTTONDOWN, WM_MBUTTONUP},
          ButtonCase{3, WM_RBUTTONDOWN, WM_RBUTTONUP}})
    {
        MessageLog().clear();
        PressButton(c.nButton, true);
        PressButton(c.nButton, false);
        ASSERT_TRUE(PumpUntil([&] { return FindLogged(m_hWnd, c.nUp) != nullptr; }));
        const LoggedMessage* down = FindLogged(m_hWnd, c.nDown);
        ASSERT_NE(down, nullptr) << "button " << c.nButton;
        EXPECT_EQ(GET_X_LPARAM(down->lParam), 30);
        EXPECT_EQ(GET_Y_LPARAM(down->lParam), 40);
        // The down message's wParam must carry the MK_ flag of the button being pressed.
        EXPECT_NE(down->wParam & (c.nButton == 1   ? MK_LBUTTON
                                  : c.nButton == 2 ? MK_MBUTTON
                                                   : MK_RBUTTON),
                  0u);
    }
    // Wheel notches are X buttons 4 and 5. Each press must become one WM_MOUSEWHEEL of plus or
    // minus 120.
    for (const int nDelta : {120, -120})
    {
        MessageLog().clear();
        PressButton(nDelta > 0 ? 4 : 5, true);
        PressButton(nDelta > 0 ? 4 : 5, false);
        ASSERT_TRUE(PumpUntil([&] { return FindLogged(m_hWnd, WM_MOUSEWHEEL) != nullptr; }));
        const LoggedMessage* wheel = FindLogged(m_hWnd, WM_MOUSEWHEEL);
        EXPECT_EQ(GET_WHEEL_DELTA_WPARAM(wheel->wParam), nDelta);
        // WM_MOUSEWHEEL carries screen coordinates, unlike the button messages above, so pt.x is
        // compared after ClientToScreen.
        EXPECT_EQ(GET_X_LPARAM(wheel->lParam), pt.x) << "screen coordinates";
    }
    MessageLog().clear();
    // Two quick clicks. The class has CS_DBLCLKS, so the second down becomes WM_LBUTTONDBLCLK
    // while the first stays WM_LBUTTONDOWN.
    for (int i = 0; i < 2; ++i)
    {
        PressButton(1, true);
        PressButton(1, false);
    }
    ASSERT_TRUE(PumpUntil([&] { return FindLogged(m_hWnd, WM_LBUTTONDBLCLK) != nullptr; }));
    EXPECT_NE(FindLogged(m_hWnd, WM_LBUTTONDOWN), nullptr);
}

TEST_F(X11InputTest, PointerAndButtonStateComeFromTheServer)
{
    // Where no window of ours is, the layer gets no event at all.
    MovePointer(POINT{1500, 900});
    POINT pt{};
    GetCursorPos(&pt);
    EXPECT_EQ(pt.x, 1500);
    EXPECT_EQ(pt.y, 900);
    PressButton(1, true);
    // The button is queried right after the XTest press, with no event dispatched in between.
    EXPECT_LT(GetAsyncKeyState(VK_LBUTTON), 0);
    PressButton(1, false);
    EXPECT_GE(GetAsyncKeyState(VK_LBUTTON), 0);
}

TEST_F(X11InputTest, InputComesBeforeADueTimerAndAfterPostedMessages)
{
    // With a manual clock, the timer falls due only when the test advances it.
    CManualClock clock;
    CScopedPlatformClock clockScope(clock);
    // The timer is set to 100 ms, and the clock has not moved yet, so no WM_TIMER is due.
    SetTimer(m_hWnd, 7, 100, nullptr);
    Type(XK_b);
    MSG msg;
    // The key is in the layer's queue once a peek has read the connection.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    // WM_KEYUP is only peeked and not removed. The loop ends once the backend has queued both key
    // messages, and it fails after five seconds.
    while (!PeekMessageA(&msg, nullptr, WM_KEYUP, WM_KEYUP, PM_NOREMOVE))
    {
        ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "the key never came";
        Backend().Wait(20);
    }
    // The message is posted after the input is already queued, yet it is expected first: posted
    // messages come before input.
    PostMessageA(m_hWnd, WM_USER + 5, 0, 0);
    // Advancing 200 ms, past the timer's 100 ms, makes WM_TIMER due. It is still expected after
    // the input.
    clock.Advance(200);
    std::vector<UINT> order;
    // The loop is capped at eight messages in case of an endless stream. WM_PAINT is left out of
    // the order because its place depends on when the window was invalidated.
    while (PeekMessageA(&msg, m_hWnd, 0, 0, PM_REMOVE) && order.size() < 8)
    {
        if (msg.message != WM_PAINT)
            order.push_back(msg.message);
        DispatchMessageA(&msg);
    }
    const std::vector<UINT> expected{WM_USER + 5, WM_KEYDOWN, WM_KEYUP, WM_TIMER};
    EXPECT_EQ(order, expected);
    KillTimer(m_hWnd, 7);
}
} // namespace
