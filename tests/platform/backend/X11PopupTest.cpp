// Menus and drop-down lists on a real X server: each opens as an
// override-redirect window that grabs the pointer while it is up, shows the
// pixels the layer painted, and takes the click that chooses an item; a
// menu taller than the screen stays on it and scrolls to the item a key
// reaches.
#include "UiHarness.h"
#include "WinControls.h"
#include "WinInput.h"
#include "WinMenu.h"
#include "WinMessageQueue.h"
#include "WinSysMetrics.h"
#include "WinWindow.h"
#include "X11TestSupport.h"

#include <X11/keysym.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <thread>

namespace
{
// The fixture adds one reader, for how the X server itself sees a popup and the pointer, taken
// through the outside connection.
class X11PopupTest : public X11BackendTest
{
protected:
    // A popup as the X server has it.
    struct PopupState
    {
        bool bOverrideRedirect = false;
        bool bViewable = false;
        bool bPointerGrabbed = false;
    };

    // If the window is already gone, XGetWindowAttributes fails and both window flags stay false.
    // The grab flag is still probed.
    PopupState ReadPopupState(HWND hPopup)
    {
        PopupState state;
        XWindowAttributes attributes{};
        if (XGetWindowAttributes(Outside(), XidOf(hPopup), &attributes) != 0)
        {
            state.bOverrideRedirect = attributes.override_redirect != False;
            state.bViewable = attributes.map_state == IsViewable;
        }
        state.bPointerGrabbed = IsPointerGrabbed();
        return state;
    }

    // The probe tries its own grab on the root window. AlreadyGrabbed means another client holds
    // the pointer. A grab that succeeds is released at once and synced, so probing leaves no grab
    // behind. Any other result counts as not grabbed.
    bool IsPointerGrabbed()
    {
        const Window root = DefaultRootWindow(Outside());
        const int nResult = XGrabPointer(Outside(), root, False, ButtonPressMask, GrabModeAsync,
                                         GrabModeAsync, None, None, CurrentTime);
        if (nResult == GrabSuccess)
            XUngrabPointer(Outside(), CurrentTime);
        XSync(Outside(), False);
        return nResult == AlreadyGrabbed;
    }
};

TEST_F(X11PopupTest, TrackedMenuGrabsThePointerShowsItsItemsAndTakesTheClick)
{
    const HWND hOwner =
        CreateLoggedWindow(WS_OVERLAPPEDWINDOW | WS_VISIBLE, RECT{50, 60, 450, 360});
    const HMENU hMenu = CreatePopupMenu();
    AppendMenuA(hMenu, MF_STRING, 101, "&Open");
    AppendMenuA(hMenu, MF_STRING | MF_CHECKED, 102, "&Keep");
    AppendMenuA(hMenu, MF_SEPARATOR, 0, nullptr);
    // Item indexes for GetMenuItemRect are 0 for Open, 1 for Keep (id 102), 2 for the separator
    // and 3 for the greyed Exit.
    AppendMenuA(hMenu, MF_STRING | MF_GRAYED, 103, "E&xit");
    Settle();

    HWND hPopup = nullptr;
    PopupState open;
    WindowPicture painted;
    WindowPicture shown;
    // TrackPopupMenu blocks in its own modal loop. The step runs from that loop through the
    // owner's timer while the menu is up. The capture then belongs to the menu's popup window.
    RunSoon(hOwner,
            [&]
            {
                hPopup = GetCapture();
                open = ReadPopupState(hPopup);
                painted = PaintedPicture(hPopup);
                shown = ShownPicture(hPopup, "x11-popup-menu.bmp");
                RECT rcItem{};
                // This is the screen rectangle of index 1, the Keep item. Clicking its centre
                // chooses id 102 and ends the modal loop.
                GetMenuItemRect(hOwner, hMenu, 1, &rcItem);
                Click(CentreOf(rcItem));
            });
    // With TPM_RETURNCMD, the chosen id is the return value rather than a posted WM_COMMAND.
    const UINT nChosen = static_cast<UINT>(TrackPopupMenu(
        hMenu, TPM_RETURNCMD | TPM_LEFTALIGN | TPM_TOPALIGN, 200, 150, 0, hOwner, nullptr));

    EXPECT_EQ(nChosen, 102u);
    ASSERT_NE(hPopup, nullptr);
    EXPECT_NE(hPopup, hOwner);
    EXPECT_TRUE(open.bOverrideRedirect);
    EXPECT_TRUE(open.bViewable);
    EXPECT_TRUE(open.bPointerGrabbed);
    // The server shows exactly the pixels the layer painted for the popup.
    EXPECT_EQ(shown.nWidth, painted.nWidth);
    EXPECT_EQ(shown.nHeight, painted.nHeight);
    EXPECT_EQ(shown.pixels, painted.pixels);
    // Settle lets the destruction of the popup and the end of its grab reach the server before
    // they are checked.
    Settle();
    EXPECT_FALSE(IsWindow(hPopup));
    EXPECT_FALSE(IsPointerGrabbed());
    DestroyMenu(hMenu);
}

TEST_F(X11PopupTest, AMenuTallerThanTheScreenStaysOnItAndScrollsToTheItemAKeyReaches)
{
    const HWND hOwner =
        CreateLoggedWindow(WS_OVERLAPPEDWINDOW | WS_VISIBLE, RECT{50, 60, 450, 360});
    const HMENU hMenu = CreatePopupMenu();
    // There are far more items than the screen can hold, so the menu must be clamped to the screen
    // and scroll.
    constexpr UINT kCount = 1000;
    for (UINT i = 0; i < kCount; ++i)
        AppendMenuA(hMenu, MF_STRING, 1000 + i, ("Series " + std::to_string(i + 1)).c_str());
    Settle();

    HWND hPopup = nullptr;
    RECT rcPopup{};
    RECT rcLast{};
    WindowPicture painted;
    WindowPicture shown;
    // Up from no item wraps to the last one; the key comes through the X
    // server, so the step looks again until the menu has scrolled to it.
    int nLooks = 0;
    // The step is a std::function captured by reference so that it can schedule itself again
    // through RunSoon.
    std::function<void()> lookAtTheLast = [&]
    {
        GetMenuItemRect(hOwner, hMenu, kCount - 1, &rcLast);
        // While the last item's bottom lies below the popup's bottom, the menu has not yet
        // scrolled to it, so the step looks again later.
        if (rcLast.bottom > rcPopup.bottom && ++nLooks < 250)
        {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            RunSoon(hOwner, lookAtTheLast);
            return;
        }
        painted = PaintedPicture(hPopup);
        shown = ShownPicture(hPopup, "x11-popup-menu-scrolled.bmp");
        // Return chooses the highlighted last item and ends TrackPopupMenu.
        PressKey(XK_Return, true);
        PressKey(XK_Return, false);
    };
    RunSoon(hOwner,
            [&]
            {
                hPopup = GetCapture();
                GetWindowRect(hPopup, &rcPopup);
                // Up is pressed with no item highlighted, which wraps to the last item.
                PressKey(XK_Up, true);
                PressKey(XK_Up, false);
                RunSoon(hOwner, lookAtTheLast);
            });
    const UINT nChosen = static_cast<UINT>(TrackPopupMenu(
        hMenu, TPM_RETURNCMD | TPM_LEFTALIGN | TPM_TOPALIGN, 200, 150, 0, hOwner, nullptr));

    // The last item's id is 1000 + 999.
    EXPECT_EQ(nChosen, 1000 + kCount - 1);
    // The popup fills the screen's height from 0 to SM_CYSCREEN.
    EXPECT_EQ(rcPopup.top, 0);
    EXPECT_EQ(rcPopup.bottom, GetSystemMetrics(SM_CYSCREEN));
    EXPECT_GT(rcLast.top, rcPopup.top);
    EXPECT_LT(rcLast.bottom, rcPopup.bottom) << "the last item in sight";
    EXPECT_EQ(shown.nHeight, rcPopup.bottom - rcPopup.top);
    EXPECT_EQ(shown.pixels, painted.pixels);
    Settle();
    EXPECT_FALSE(IsWindow(hPopup));
    DestroyMenu(hMenu);
}

TEST_F(X11PopupTest, DropDownListGrabsThePointerShowsItsItemsAndTakesTheClick)
{
    const HWND hOwner =
        CreateLoggedWindow(WS_OVERLAPPEDWINDOW | WS_VISIBLE, RECT{50, 60, 450, 360});
    // The HMENU argument of a child window is its control id, 7. The same number must come back in
    // the low word of the parent's WM_COMMAND.
    const HWND hCombo =
        CreateWindowExA(0, "ComboBox", "", WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST, 20, 20, 160,
                        150, hOwner, reinterpret_cast<HMENU>(7), nullptr, nullptr);
    ASSERT_NE(hCombo, nullptr);
    for (const char* pszItem : {"Axial", "Coronal", "Sagittal", "Oblique"})
        SendMessageA(hCombo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(pszItem));
    // Item 0 is selected first, so that choosing item 2 changes the selection.
    SendMessageA(hCombo, CB_SETCURSEL, 0, 0);
    Settle();

    RECT rcCombo{};
    GetWindowRect(hCombo, &rcCombo);
    Click(CentreOf(rcCombo));
    ASSERT_TRUE(PumpUntil([&] { return SendMessageA(hCombo, CB_GETDROPPEDSTATE, 0, 0) != 0; }));
    // While the list is dropped it holds the capture, so GetCapture yields the list window and not
    // the combo box.
    const HWND hList = GetCapture();
    ASSERT_NE(hList, nullptr);
    ASSERT_NE(hList, hCombo);
    Settle();
    const PopupState open = ReadPopupState(hList);
    EXPECT_TRUE(open.bOverrideRedirect);
    EXPECT_TRUE(open.bViewable);
    EXPECT_TRUE(open.bPointerGrabbed);
    const WindowPicture painted = PaintedPicture(hList);
    const WindowPicture shown = ShownPicture(hList, "x11-popup-dropdown.bmp");
    EXPECT_EQ(shown.pixels, painted.pixels);

    RECT rcItem{};
    SendMessageA(hList, LB_GETITEMRECT, 2, reinterpret_cast<LPARAM>(&rcItem));
    // Both corners of the item's client rectangle are mapped to screen coordinates for the click.
    MapWindowPoints(hList, nullptr, reinterpret_cast<POINT*>(&rcItem), 2);
    // nBefore keeps any WM_COMMAND sent while the list was opening out of the search.
    const std::size_t nBefore = MessageLog().size();
    Click(CentreOf(rcItem));
    ASSERT_TRUE(PumpUntil([&] { return SendMessageA(hCombo, CB_GETDROPPEDSTATE, 0, 0) == 0; }));
    EXPECT_EQ(SendMessageA(hCombo, CB_GETCURSEL, 0, 0), 2);
    const LoggedMessage* pCommand = FindLogged(hOwner, WM_COMMAND, nBefore);
    ASSERT_NE(pCommand, nullptr);
    EXPECT_EQ(LOWORD(pCommand->wParam), 7);
    Settle();
    // The list is checked as no longer viewable rather than destroyed, and the pointer as no
    // longer grabbed.
    EXPECT_FALSE(ReadPopupState(hList).bViewable);
    EXPECT_FALSE(IsPointerGrabbed());
}
} // namespace
