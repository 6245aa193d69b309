// Menus: items and their states, menus from resources, the popup tracking
// loop (owner draw, keyboard, mouse, command delivery), popups taller than
// the work area or their own limit scrolling, menu bars and accelerators.
#include "UserTestSupport.h"

#include "ResourceRegistry.h"
#include "WinModule.h"

#include <algorithm>
#include <string>
#include <vector>

namespace
{
// Screen rectangle of the owner window that MenuOwnerTest creates; the popups below open at (200,
// 200), inside it.
const RECT kOwnerRect{100, 100, 600, 500};

using MenuTest = UserTest;

// The buffer starts zeroed, so a lookup that finds no item gives an empty string; captions of 64
// characters or more come back cut to 63.
std::string Caption(HMENU hMenu, UINT nItem, UINT nFlags)
{
    char buffer[64] = {};
    GetMenuStringA(hMenu, nItem, buffer, sizeof(buffer), nFlags);
    return buffer;
}

// The bar holds one popup, File. After the three appends and the insert before command 102, File
// reads Open, separator, Save, Exit, which gives four items, with Save at position 2 and Exit at
// position 3.
TEST_F(MenuTest, ItemsAreFoundByPositionOrByCommandInSubmenus)
{
    const HMENU hBar = CreateMenu();
    const HMENU hFile = CreatePopupMenu();
    ASSERT_TRUE(AppendMenuA(hFile, MF_STRING, 101, "&Open\tCtrl+O"));
    ASSERT_TRUE(AppendMenuA(hFile, MF_SEPARATOR, 0, nullptr));
    ASSERT_TRUE(AppendMenuA(hFile, MF_STRING | MF_GRAYED, 102, "E&xit"));
    ASSERT_TRUE(AppendMenuA(hBar, MF_POPUP, reinterpret_cast<UINT_PTR>(hFile), "&File"));
    ASSERT_TRUE(InsertMenuA(hFile, 102, MF_BYCOMMAND | MF_STRING, 103, "&Save"));

    EXPECT_EQ(GetMenuItemCount(hFile), 4);
    EXPECT_EQ(GetSubMenu(hBar, 0), hFile);
    EXPECT_EQ(GetMenuItemID(hBar, 0), UINT(-1)) << "a popup item has no id";
    EXPECT_EQ(GetMenuItemID(hFile, 2), 103u);
    // MF_BYCOMMAND on the bar searches its submenus too, so command 101 is found inside File.
    EXPECT_EQ(Caption(hBar, 101, MF_BYCOMMAND), "&Open\tCtrl+O") << "found in the submenu";
    EXPECT_EQ(Caption(hFile, 3, MF_BYPOSITION), "E&xit");
    // With no buffer the call returns the caption's length: "&Open" 5, tab 1, "Ctrl+O" 6, which is
    // 12.
    EXPECT_EQ(GetMenuStringA(hFile, 101, nullptr, 0, MF_BYCOMMAND), 12);

    // CheckMenuItem and EnableMenuItem return the item's previous state, so the second call
    // reports the MF_CHECKED set by the first, and an unknown command gives -1.
    EXPECT_EQ(CheckMenuItem(hBar, 101, MF_CHECKED), DWORD(MF_UNCHECKED));
    EXPECT_EQ(CheckMenuItem(hBar, 101, MF_UNCHECKED), DWORD(MF_CHECKED));
    EXPECT_EQ(EnableMenuItem(hFile, 102, MF_ENABLED), BOOL(MF_GRAYED));
    EXPECT_EQ(CheckMenuItem(hBar, 999, MF_CHECKED), DWORD(-1));
    EXPECT_EQ(GetMenuState(hFile, 1, MF_BYPOSITION) & MF_SEPARATOR, UINT(MF_SEPARATOR));
    // For a popup item the high byte of the state holds the submenu's item count, here the four
    // items of File.
    EXPECT_EQ(GetMenuState(hBar, 0, MF_BYPOSITION) >> 8, 4u) << "a popup reports its item count";

    // ModifyMenuA replaces command 103 in place, so position 2 now carries 104; removing the
    // separator leaves three items, and position 7 does not exist.
    ASSERT_TRUE(ModifyMenuA(hFile, 103, MF_BYCOMMAND | MF_STRING, 104, "Save &As"));
    EXPECT_EQ(GetMenuItemID(hFile, 2), 104u);
    ASSERT_TRUE(RemoveMenu(hFile, 1, MF_BYPOSITION));
    EXPECT_EQ(GetMenuItemCount(hFile), 3);
    EXPECT_FALSE(RemoveMenu(hFile, 7, MF_BYPOSITION));
    EXPECT_TRUE(DestroyMenu(hBar));
    EXPECT_FALSE(IsMenu(hFile)) << "destroying a menu destroys its submenus";
}

// RemoveMenu at position 0 detaches Kept, which shifts Dropped to position 0, where DeleteMenu
// destroys it. Kept stays a valid menu that the test must destroy itself.
TEST_F(MenuTest, DeleteDestroysTheSubmenuAndRemoveKeepsIt)
{
    const HMENU hMenu = CreatePopupMenu();
    const HMENU hKept = CreatePopupMenu();
    const HMENU hDropped = CreatePopupMenu();
    AppendMenuA(hMenu, MF_POPUP, reinterpret_cast<UINT_PTR>(hKept), "Kept");
    AppendMenuA(hMenu, MF_POPUP, reinterpret_cast<UINT_PTR>(hDropped), "Dropped");
    // 0x1234 is not a menu handle, so the append fails and the menu keeps only two items.
    EXPECT_FALSE(AppendMenuA(hMenu, MF_POPUP, 0x1234, "Not a menu"));
    ASSERT_TRUE(RemoveMenu(hMenu, 0, MF_BYPOSITION));
    ASSERT_TRUE(DeleteMenu(hMenu, 0, MF_BYPOSITION));
    EXPECT_TRUE(IsMenu(hKept));
    EXPECT_FALSE(IsMenu(hDropped));
    EXPECT_EQ(GetMenuItemCount(hMenu), 0);
    DestroyMenu(hKept);
    DestroyMenu(hMenu);
}

// An owner-drawn item's type, state and data, and a menu's brush and data, read back exactly as
// they were set.
TEST_F(MenuTest, ItemInfoAndMenuInfoRoundTrip)
{
    const HMENU hMenu = CreatePopupMenu();
    MENUITEMINFOA info{};
    info.cbSize = sizeof(info);
    info.fMask = MIIM_ID | MIIM_TYPE | MIIM_DATA | MIIM_STATE;
    info.fType = MFT_OWNERDRAW;
    info.fState = MFS_CHECKED;
    info.wID = 300;
    info.dwItemData = 0xABCDEF;
    ASSERT_TRUE(InsertMenuItemA(hMenu, 0, TRUE, &info));
    // The structure is cleared before the read, so every value checked comes from the menu and not
    // from the insert.
    info = MENUITEMINFOA{};
    info.cbSize = sizeof(info);
    info.fMask = MIIM_ID | MIIM_TYPE | MIIM_DATA | MIIM_STATE;
    // FALSE selects by command, so 300 is the item's id and not a position.
    ASSERT_TRUE(GetMenuItemInfoA(hMenu, 300, FALSE, &info));
    EXPECT_EQ(info.fType, UINT(MFT_OWNERDRAW));
    EXPECT_EQ(info.fState, UINT(MFS_CHECKED));
    EXPECT_EQ(info.dwItemData, ULONG_PTR(0xABCDEF));

    char text[32] = {};
    MENUITEMINFOA textInfo{};
    textInfo.cbSize = sizeof(textInfo);
    textInfo.fMask = MIIM_STRING;
    textInfo.dwTypeData = const_cast<LPSTR>("&Zoom");
    ASSERT_TRUE(SetMenuItemInfoA(hMenu, 0, TRUE, &textInfo));
    textInfo.dwTypeData = text;
    textInfo.cch = sizeof(text);
    // cch comes back as the text length without the terminator: "&Zoom" has 5 characters.
    ASSERT_TRUE(GetMenuItemInfoA(hMenu, 0, TRUE, &textInfo));
    EXPECT_STREQ(text, "&Zoom");
    EXPECT_EQ(textInfo.cch, 5u);

    const HBRUSH hBrush = CreateSolidBrush(RGB(10, 20, 30));
    // In field order this is cbSize, fMask, dwStyle, cyMax, hbrBack, dwContextHelpID, dwMenuData;
    // only the background and the menu data are set.
    MENUINFO menuInfo{sizeof(MENUINFO), MIM_BACKGROUND | MIM_MENUDATA, 0, 0, hBrush, 0, 77};
    ASSERT_TRUE(SetMenuInfo(hMenu, &menuInfo));
    MENUINFO read{sizeof(MENUINFO), MIM_BACKGROUND | MIM_MENUDATA, 0, 0, nullptr, 0, 0};
    ASSERT_TRUE(GetMenuInfo(hMenu, &read));
    EXPECT_EQ(read.hbrBack, hBrush);
    EXPECT_EQ(read.dwMenuData, ULONG_PTR(77));
    DestroyMenu(hMenu);
    // The brush is deleted only after the menu that refers to it has been destroyed.
    DeleteObject(hBrush);
}

// View's items: Zoom 201, a separator, and Grid 202, which starts checked.
constexpr MenuItemTemplate kViewItems[] = {
    {MF_STRING, 201, "&Zoom", {}},
    {MF_SEPARATOR, 0, nullptr, {}},
    {MF_STRING | MF_CHECKED, 202, "&Grid", {}},
};
// The bar: the View popup built from kViewItems, then the plain command Help 203.
constexpr MenuItemTemplate kBarItems[] = {{MF_POPUP, 0, "&View", kViewItems},
                                          {MF_STRING, 203, "&Help", {}}};
constexpr MenuTemplate kMenuTemplate{kBarItems};
const ResourceMenuEntry kMenus[] = {{MAKEINTRESOURCE(128), &kMenuTemplate}};
// Ctrl+Z and F5 are virtual keys, while 'g' carries no FVIRTKEY and so matches the WM_CHAR
// character 'g' alone.
constexpr AcceleratorEntry kAccelerators[] = {
    {FVIRTKEY | FCONTROL, 'Z', 201},
    {FVIRTKEY, VK_F5, 203},
    {0, 'g', 202},
};
const ResourceAcceleratorEntry kAcceleratorTables[] = {{MAKEINTRESOURCE(128), kAccelerators}};
// Module handle under which the tables are registered and from which LoadMenuA and
// LoadAcceleratorsA load them.
const auto kResourceModule = reinterpret_cast<HMODULE>(0x5EED1000);

void RegisterMenuResources()
{
    // The function-local static runs the registration once, however many tests call
    // RegisterMenuResources.
    static const bool bDone = []
    {
        RegisterModuleResources(
            kResourceModule, ResourceTables{.menus = kMenus, .accelerators = kAcceleratorTables});
        return true;
    }();
    // The cast only marks bDone as used.
    static_cast<void>(bDone);
}

// Resource 128 builds the bar and its View submenu with their template states; id 129 was never
// registered, so it loads nothing.
TEST_F(MenuTest, MenusLoadFromModuleResources)
{
    RegisterMenuResources();
    const HMENU hMenu = LoadMenuA(kResourceModule, MAKEINTRESOURCE(128));
    ASSERT_NE(hMenu, nullptr);
    EXPECT_EQ(GetMenuItemCount(hMenu), 2);
    const HMENU hView = GetSubMenu(hMenu, 0);
    ASSERT_NE(hView, nullptr);
    EXPECT_EQ(GetMenuItemCount(hView), 3);
    EXPECT_EQ(GetMenuState(hView, 202, MF_BYCOMMAND) & MF_CHECKED, UINT(MF_CHECKED));
    EXPECT_EQ(Caption(hMenu, 203, MF_BYCOMMAND), "&Help");
    EXPECT_EQ(LoadMenuA(kResourceModule, MAKEINTRESOURCE(129)), nullptr);
    DestroyMenu(hMenu);
}

// The menu messages an owner gets, in order, as short readable lines.
class MenuOwnerTest : public UserTest
{
protected:
    // Messages left from creating the window are pumped before the handler is installed, so
    // m_events starts with the menu traffic alone.
    MenuOwnerTest()
    {
        m_hOwner = CreateTopLevel(kOwnerRect);
        m_harness.PumpPending();
        SetHandler(m_hOwner, [this](HWND, UINT nMsg, WPARAM wParam, LPARAM lParam)
                   { return OnOwnerMessage(nMsg, wParam, lParam); });
    }

    // Records each menu message as a short line and returns its answer; any other message returns
    // std::nullopt and is not recorded.
    std::optional<LRESULT> OnOwnerMessage(UINT nMsg, WPARAM wParam, LPARAM lParam)
    {
        switch (nMsg)
        {
        case WM_INITMENUPOPUP:
            // LOWORD(lParam) is the popup's position in its parent; a popup tracked on its own
            // reports 0.
            m_events.push_back("init " + std::to_string(LOWORD(lParam)));
            return 0;
        case WM_MEASUREITEM:
        {
            auto* mis = reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
            m_events.push_back("measure " + std::to_string(mis->itemID));
            // Every owner-drawn item measures 80 by 20; the scrolling test relies on the 20-pixel
            // height.
            mis->itemWidth = 80;
            mis->itemHeight = 20;
            return TRUE;
        }
        case WM_DRAWITEM:
        {
            const auto* dis = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
            std::string line = "draw " + std::to_string(dis->itemID);
            line += dis->itemAction == ODA_DRAWENTIRE ? " entire" : " select";
            if (dis->itemState & ODS_SELECTED)
                line += " selected";
            if (dis->itemState & ODS_GRAYED)
                line += " grayed";
            m_events.push_back(line);
            EXPECT_EQ(dis->CtlType, UINT(ODT_MENU));
            // OwnerDrawnMenu stores 0x1000 + id as each item's data, so item 12 must carry 0x100C.
            EXPECT_EQ(dis->itemData, ULONG_PTR(0x1000 + dis->itemID));
            return TRUE;
        }
        case WM_MENUSELECT:
            // A high word of 0xFFFF with a null menu is the notification that the menu closed.
            if (HIWORD(wParam) == 0xFFFF && lParam == 0)
                m_events.push_back("closed");
            else
                m_events.push_back("select " + std::to_string(LOWORD(wParam)));
            return 0;
        case WM_MENUCHAR:
            m_events.push_back("char " + std::string(1, static_cast<char>(LOWORD(wParam))));
            // Defaults to 0, MNC_IGNORE; the MenuChar test sets MNC_EXECUTE or MNC_CLOSE answers.
            return m_menuCharAnswer;
        case WM_COMMAND:
            // The high word of wParam is 0 for a menu choice and 1 for an accelerator.
            m_events.push_back("command " + std::to_string(LOWORD(wParam)) + " from " +
                               std::to_string(HIWORD(wParam)));
            return 0;
        default:
            return std::nullopt;
        }
    }

    // For MF_OWNERDRAW the last argument is the item's data, not text, so each item gets 0x1000 +
    // id.
    HMENU OwnerDrawnMenu(std::initializer_list<UINT> ids)
    {
        const HMENU hMenu = CreatePopupMenu();
        for (UINT nId : ids)
            AppendMenuA(hMenu, MF_OWNERDRAW, nId,
                        reinterpret_cast<LPCSTR>(static_cast<ULONG_PTR>(0x1000 + nId)));
        return hMenu;
    }

    // "#32768" is the window class of popup menus.
    static HWND FindPopup() { return FindWindowA("#32768", nullptr); }

    HWND m_hOwner = nullptr;
    std::vector<std::string> m_events;
    LRESULT m_menuCharAnswer = 0;
};

// Item 13 is grayed before tracking. The first Down selects 11 and the second moves to 12,
// redrawing 11 unselected. Enter chooses 12, but without TPM_RETURNCMD the command is posted, so
// it is absent from the list that ends at "closed".
TEST_F(MenuOwnerTest, TrackedOwnerDrawnPopupSendsTheDrawingProtocolMessageByMessage)
{
    const HMENU hMenu = OwnerDrawnMenu({11, 12, 13});
    EnableMenuItem(hMenu, 13, MF_GRAYED);
    m_harness.Script().KeyPress(VK_DOWN).KeyPress(VK_DOWN).KeyPress(VK_RETURN);
    EXPECT_TRUE(TrackPopupMenu(hMenu, TPM_LEFTALIGN, 200, 200, 0, m_hOwner, nullptr));
    const std::vector<std::string> expected = {
        "init 0",
        "measure 11",
        "measure 12",
        "measure 13",
        "draw 11 entire",
        "draw 12 entire",
        "draw 13 entire grayed",
        "select 11",
        "draw 11 select selected",
        "select 12",
        "draw 11 select",
        "draw 12 select selected",
        "closed",
    };
    EXPECT_EQ(m_events, expected);

    // Shown again: the items keep their sizes and are not measured again.
    m_events.clear();
    m_harness.Script().KeyPress(VK_ESCAPE);
    // Escape cancels this second tracking.
    TrackPopupMenu(hMenu, TPM_LEFTALIGN, 200, 200, 0, m_hOwner, nullptr);
    EXPECT_EQ(std::count(m_events.begin(), m_events.end(), "measure 11"), 0);
    DestroyMenu(hMenu);
}

// Down selects 21 and Enter chooses it. The WM_COMMAND is posted, so it arrives only at the pump,
// after "closed".
TEST_F(MenuOwnerTest, ChosenCommandIsPostedAndHandledAfterTheMenuCloses)
{
    const HMENU hMenu = OwnerDrawnMenu({21, 22});
    m_harness.Script().KeyPress(VK_DOWN).KeyPress(VK_RETURN);
    EXPECT_TRUE(TrackPopupMenu(hMenu, 0, 200, 200, 0, m_hOwner, nullptr));
    EXPECT_EQ(m_events.back(), "closed") << "nothing reaches the owner before the menu closes";
    m_harness.PumpPending();
    EXPECT_EQ(m_events.back(), "command 21 from 0");

    // With TPM_RETURNCMD the id comes back and nothing is posted.
    m_events.clear();
    // Up from no selection wraps to the last item, 22.
    m_harness.Script().KeyPress(VK_UP).KeyPress(VK_RETURN);
    EXPECT_EQ(TrackPopupMenu(hMenu, TPM_RETURNCMD, 200, 200, 0, m_hOwner, nullptr), 22);
    m_harness.PumpPending();
    EXPECT_EQ(std::count(m_events.begin(), m_events.end(), "command 22 from 0"), 0);
    m_harness.Script().KeyPress(VK_ESCAPE);
    // Escape makes TrackPopupMenu return 0.
    EXPECT_EQ(TrackPopupMenu(hMenu, TPM_RETURNCMD, 200, 200, 0, m_hOwner, nullptr), 0);
    DestroyMenu(hMenu);
}

// With TPM_NONOTIFY the owner gets no init, select or close messages, yet the chosen id still
// comes back.
TEST_F(MenuOwnerTest, NoNotifyKeepsTheOwnerOutOfTheSelection)
{
    const HMENU hMenu = CreatePopupMenu();
    AppendMenuA(hMenu, MF_STRING, 31, "&First");
    AppendMenuA(hMenu, MF_STRING, 32, "&Second");
    m_harness.Script().KeyPress(VK_DOWN).KeyPress(VK_RETURN);
    EXPECT_EQ(TrackPopupMenu(hMenu, TPM_RETURNCMD | TPM_NONOTIFY, 200, 200, 0, m_hOwner, nullptr),
              31);
    EXPECT_TRUE(m_events.empty());
    DestroyMenu(hMenu);
}

// One keyboard case: its name, the keys scripted in order, and the id expected back, with 0 for a
// cancel.
struct KeyCase
{
    // Also turned into the test's name by the generator below.
    const char* pszName;
    std::vector<UINT> keys;
    UINT nExpected;
};

class MenuKeyTest : public MenuOwnerTest, public ::testing::WithParamInterface<KeyCase>
{
};

// &Open, separator, &Recent > (&One, &Two), E&xit (grey), &Options, O&ther.
TEST_P(MenuKeyTest, KeysNavigateAndChoose)
{
    // Positions: 0 Open 41, 1 separator, 2 Recent, 3 Exit 42 (grey), 4 Options 43, 5 Other 44;
    // Recent holds One 51 and Two 52.
    const HMENU hRecent = CreatePopupMenu();
    AppendMenuA(hRecent, MF_STRING, 51, "&One");
    AppendMenuA(hRecent, MF_STRING, 52, "&Two");
    const HMENU hMenu = CreatePopupMenu();
    AppendMenuA(hMenu, MF_STRING, 41, "&Open");
    AppendMenuA(hMenu, MF_SEPARATOR, 0, nullptr);
    AppendMenuA(hMenu, MF_POPUP, reinterpret_cast<UINT_PTR>(hRecent), "&Recent");
    AppendMenuA(hMenu, MF_STRING | MF_GRAYED, 42, "E&xit");
    AppendMenuA(hMenu, MF_STRING, 43, "&Options");
    AppendMenuA(hMenu, MF_STRING, 44, "O&ther");
    for (UINT nKey : GetParam().keys)
        m_harness.Script().KeyPress(nKey);
    EXPECT_EQ(UINT(TrackPopupMenu(hMenu, TPM_RETURNCMD, 200, 200, 0, m_hOwner, nullptr)),
              GetParam().nExpected)
        << GetParam().pszName;
    m_harness.Script().Clear();
    DestroyMenu(hMenu);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, MenuKeyTest,
    ::testing::Values(
        KeyCase{"down skips the separator", {VK_DOWN, VK_DOWN, VK_RIGHT, VK_RETURN}, 51},
        KeyCase{"up wraps to the last item", {VK_UP, VK_RETURN}, 44},
        KeyCase{"a grey item is not chosen", {VK_UP, VK_UP, VK_UP, VK_RETURN, VK_ESCAPE}, 0},
        KeyCase{"left closes the submenu", {'R', VK_LEFT, VK_DOWN, VK_DOWN, VK_RETURN}, 43},
        KeyCase{"escape closes one level", {'R', VK_ESCAPE, VK_UP, VK_RETURN}, 41},
        KeyCase{"a unique mnemonic chooses", {'T'}, 44},
        KeyCase{"a mnemonic opens a submenu", {'R', 'T'}, 52},
        KeyCase{"shared mnemonics step through", {'O', 'O', 'O', VK_RETURN}, 41}),
    [](const ::testing::TestParamInfo<KeyCase>& info)
    {
        // Characters other than letters and digits become underscores, since a test name must be
        // an identifier.
        std::string name = info.param.pszName;
        std::replace_if(
            name.begin(), name.end(), [](char ch) { return !std::isalnum(ch); }, '_');
        return name;
    });

// Owner-drawn items have no text and so no mnemonic, so 'Q' reaches the owner as WM_MENUCHAR.
// MNC_EXECUTE with position 2 chooses 63, and MNC_CLOSE ends tracking with 0.
TEST_F(MenuOwnerTest, UnansweredCharacterAsksTheOwnerThroughMenuChar)
{
    const HMENU hMenu = OwnerDrawnMenu({61, 62, 63});
    m_menuCharAnswer = MAKELRESULT(2, MNC_EXECUTE);
    m_harness.Script().KeyPress('Q');
    EXPECT_EQ(TrackPopupMenu(hMenu, TPM_RETURNCMD, 200, 200, 0, m_hOwner, nullptr), 63);
    EXPECT_NE(std::find(m_events.begin(), m_events.end(), "char q"), m_events.end());

    m_menuCharAnswer = MAKELRESULT(0, MNC_CLOSE);
    m_harness.Script().KeyPress('Q');
    EXPECT_EQ(TrackPopupMenu(hMenu, TPM_RETURNCMD, 200, 200, 0, m_hOwner, nullptr), 0);
    DestroyMenu(hMenu);
}

TEST_F(MenuOwnerTest, MouseChoosesAnItemAndAPressOutsideCancels)
{
    const HMENU hMenu = CreatePopupMenu();
    AppendMenuA(hMenu, MF_STRING, 71, "&First");
    AppendMenuA(hMenu, MF_STRING, 72, "&Second");
    POINT ptSecond{};
    m_harness.Script()
        .Do(
            [&]
            {
                RECT rcPopup{};
                GetWindowRect(FindPopup(), &rcPopup);
                // The height is taken as two equal items inside a 3-pixel frame at top and bottom.
                // If the popup is 46 pixels tall, each item is 20, and the point lands 3 + 30
                // pixels down, the middle of the second item.
                const int nItemHeight = (rcPopup.bottom - rcPopup.top - 6) / 2;
                ptSecond = POINT{rcPopup.left + 20, rcPopup.top + 3 + nItemHeight * 3 / 2};
                UserQueueMouseMove(ptSecond);
            })
        .Do([&] { UserQueueMouseButton(enMouseButton::Left, true, ptSecond); })
        .Do([&] { UserQueueMouseButton(enMouseButton::Left, false, ptSecond); });
    EXPECT_EQ(TrackPopupMenu(hMenu, TPM_RETURNCMD, 200, 200, 0, m_hOwner, nullptr), 72);
    EXPECT_EQ(FindPopup(), nullptr) << "the popup window is gone";

    // (50, 50) lies outside the popup opened at (200, 200), so the press cancels and tracking
    // returns 0.
    m_harness.Script().MouseDown(enMouseButton::Left, POINT{50, 50});
    EXPECT_EQ(TrackPopupMenu(hMenu, TPM_RETURNCMD, 200, 200, 0, m_hOwner, nullptr), 0);
    m_harness.Script().Clear();
    UserResetInput();
    DestroyMenu(hMenu);
}

// A display smaller than the virtual screen (an X display of 1280 x 1024): a
// popup opened at its lower right corner opens up and to the left, whole on
// the display, as do the screen metrics.
TEST_F(MenuOwnerTest, PopupAtTheCornerOfASmallerDisplayStaysOnIt)
{
    // Opened at (1250, 1010) on a 1280 by 1024 display, the popup cannot fit right or down, so it
    // flips: its right edge sits at 1250 and its bottom at 1010.
    UserSetScreenSize(1280, 1024);
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 1280);
    EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), 1024);
    RECT rcWork{};
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &rcWork, 0);
    EXPECT_EQ(rcWork.right, 1280);
    const HMENU hMenu = CreatePopupMenu();
    AppendMenuA(hMenu, MF_STRING, 81, "A rather long first item");
    AppendMenuA(hMenu, MF_STRING, 82, "Second");
    RECT rcPopup{};
    m_harness.Script().Do([&] { GetWindowRect(FindPopup(), &rcPopup); }).KeyPress(VK_ESCAPE);
    TrackPopupMenu(hMenu, TPM_RETURNCMD, 1250, 1010, 0, m_hOwner, nullptr);
    // The default size is restored as soon as tracking ends, before any assertion runs.
    UserSetScreenSize(GDI_SCREEN_WIDTH, GDI_SCREEN_HEIGHT);
    DestroyMenu(hMenu);
    EXPECT_GT(rcPopup.right, rcPopup.left);
    EXPECT_LE(rcPopup.right, 1280);
    EXPECT_LE(rcPopup.bottom, 1024);
    EXPECT_EQ(rcPopup.bottom, 1010) << "opened upwards from the point";
    EXPECT_EQ(rcPopup.right, 1250) << "and leftwards";
}

// Whether an item's rectangle lies in sight in the popup: inside its frame
// and clear of the scroll arrows' strips.
bool IsInSight(const RECT& rcItem, const RECT& rcPopup)
{
    // Example: with the popup's top at 0, an item counts as in sight only if its top is at least 3
    // + 12 = 15.
    constexpr int kFrame = 3;
    constexpr int kLeastArrow = 12;
    return rcItem.top >= rcPopup.top + kFrame + kLeastArrow &&
           rcItem.bottom <= rcPopup.bottom - kFrame - kLeastArrow && rcItem.left >= rcPopup.left &&
           rcItem.right <= rcPopup.right;
}

// A thousand owner-drawn entries of 20 pixels: the popup is as tall as the
// work area, draws only the entries in sight, and the keys reach the last
// entry (up from none wraps to it) by scrolling it into sight and come
// back to the first.
TEST_F(MenuOwnerTest, AMenuTallerThanTheWorkAreaScrollsToItsLastEntry)
{
    // 1000 items of 20 pixels make 20000 pixels, far taller than any work area, so the popup is
    // clamped to the work area.
    constexpr UINT kCount = 1000;
    const HMENU hMenu = CreatePopupMenu();
    // Ids run from 1 to 1000, so position 999 holds id 1000, the id expected back.
    for (UINT nId = 1; nId <= kCount; ++nId)
        AppendMenuA(hMenu, MF_OWNERDRAW, nId,
                    reinterpret_cast<LPCSTR>(static_cast<ULONG_PTR>(0x1000 + nId)));
    RECT rcPopup{};
    RECT rcLastAtFirst{};
    RECT rcLast{};
    RECT rcFirstThen{};
    RECT rcFirstBack{};
    long nDrawn = 0;
    // Reads an item's rectangle by position.
    const auto item = [&](UINT nItem)
    {
        RECT rcItem{};
        GetMenuItemRect(m_hOwner, hMenu, nItem, &rcItem);
        return rcItem;
    };
    m_harness.Script()
        .Do(
            [&]
            {
                GetWindowRect(FindPopup(), &rcPopup);
                // Counts the full draws made before any key, that is, what the first show painted.
                nDrawn = std::count_if(m_events.begin(), m_events.end(),
                                       [](const std::string& e)
                                       { return e.find(" entire") != std::string::npos; });
                rcLastAtFirst = item(kCount - 1);
            })
        .KeyPress(VK_UP)
        .Do(
            [&]
            {
                rcLast = item(kCount - 1);
                rcFirstThen = item(0);
            })
        .KeyPress(VK_DOWN)
        .Do([&] { rcFirstBack = item(0); })
        .KeyPress(VK_UP)
        .KeyPress(VK_RETURN);
    EXPECT_EQ(UINT(TrackPopupMenu(hMenu, TPM_RETURNCMD, 200, 200, 0, m_hOwner, nullptr)), kCount);
    RECT rcWork{};
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &rcWork, 0);
    EXPECT_EQ(rcPopup.top, rcWork.top);
    EXPECT_EQ(rcPopup.bottom, rcWork.bottom);
    EXPECT_GT(nDrawn, 0);
    EXPECT_LT(nDrawn, 60) << "only the entries in sight are drawn";
    EXPECT_GT(rcLastAtFirst.top, rcPopup.bottom) << "the last entry starts out of sight";
    EXPECT_TRUE(IsInSight(rcLast, rcPopup)) << rcLast.top << ".." << rcLast.bottom;
    EXPECT_EQ(rcLast.bottom - rcLast.top, 20);
    EXPECT_LT(rcFirstThen.bottom, rcPopup.top) << "scrolled out above";
    EXPECT_TRUE(IsInSight(rcFirstBack, rcPopup)) << "down from the last wraps to the first";
    DestroyMenu(hMenu);
}

// A menu kept to 150 pixels by its maximum height: a notch of the wheel
// scrolls three entries, a press on the lower arrow one, the pointer
// resting on the upper arrow scrolls back while it rests there, and the
// wheel stops at the first entry.
TEST_F(MenuOwnerTest, TheWheelAndTheArrowsScrollAMenuKeptShortByItsMaximumHeight)
{
    // Thirty text items under a 150-pixel maximum height; every offset below is measured against
    // nItemHeight, the distance between the tops of items 0 and 1.
    const HMENU hMenu = CreatePopupMenu();
    for (int i = 0; i < 30; ++i)
        AppendMenuA(hMenu, MF_STRING, UINT(100 + i), ("Entry " + std::to_string(i)).c_str());
    MENUINFO info{sizeof(MENUINFO), MIM_MAXHEIGHT, 0, 150, nullptr, 0, 0};
    ASSERT_TRUE(SetMenuInfo(hMenu, &info));
    RECT rcPopup{};
    int nItemHeight = 0;
    std::vector<LONG> tops;
    const auto recordTop = [&]
    {
        RECT rcItem{};
        GetMenuItemRect(m_hOwner, hMenu, 0, &rcItem);
        tops.push_back(rcItem.top);
    };
    // A point 60 pixels below the popup's top, clear of both arrow strips.
    const auto centre = [&] { return POINT{(rcPopup.left + rcPopup.right) / 2, rcPopup.top + 60}; };
    m_harness.Script()
        .Do(
            [&]
            {
                GetWindowRect(FindPopup(), &rcPopup);
                RECT rcSecond{};
                GetMenuItemRect(m_hOwner, hMenu, 1, &rcSecond);
                recordTop();
                // Each recordTop adds the top of item 0, so tops gets five entries: the start,
                // after one wheel notch down, after the press on the lower arrow, after the rest
                // on the upper arrow, and after five notches up.
                nItemHeight = rcSecond.top - tops[0];
                UserQueueMouseWheel(-WHEEL_DELTA, centre());
            })
        .Do(recordTop)
        .Do(
            [&]
            {
                // Six pixels above the bottom edge, inside the lower arrow's strip.
                const POINT ptDown{centre().x, rcPopup.bottom - 6};
                UserQueueMouseMove(ptDown);
                UserQueueMouseButton(enMouseButton::Left, true, ptDown);
                UserQueueMouseButton(enMouseButton::Left, false, ptDown);
            })
        .Do(recordTop)
        .Do(
            [&] {
                UserQueueMouseMove(POINT{centre().x, rcPopup.top + 6});
            })
        .Wait(200)
        .Do(recordTop)
        .Do([&] { UserQueueMouseWheel(5 * WHEEL_DELTA, centre()); })
        .Do(recordTop)
        .KeyPress(VK_ESCAPE);
    EXPECT_EQ(TrackPopupMenu(hMenu, TPM_RETURNCMD, 200, 200, 0, m_hOwner, nullptr), 0);
    UserResetInput();
    DestroyMenu(hMenu);
    EXPECT_EQ(rcPopup.bottom - rcPopup.top, 150);
    ASSERT_EQ(tops.size(), 5u);
    ASSERT_GT(nItemHeight, 0);
    EXPECT_EQ(tops[0] - tops[1], 3 * nItemHeight) << "three entries a notch";
    EXPECT_EQ(tops[1] - tops[2], nItemHeight) << "one entry a press on the arrow";
    EXPECT_GT(tops[3], tops[2]) << "resting on the upper arrow";
    EXPECT_EQ(tops[4], tops[0]) << "no further than the first entry";
}

TEST_F(MenuOwnerTest, BackgroundBrushPaintsThePopupAndHoverOpensASubmenu)
{
    // The brush colour is compared below against a pixel captured from the popup's own picture.
    const COLORREF kBack = RGB(40, 90, 160);
    const HBRUSH hBrush = CreateSolidBrush(kBack);
    const HMENU hSub = CreatePopupMenu();
    AppendMenuA(hSub, MF_STRING, 82, "Inner");
    const HMENU hMenu = CreatePopupMenu();
    AppendMenuA(hMenu, MF_POPUP, reinterpret_cast<UINT_PTR>(hSub), "&More");
    MENUINFO info{sizeof(MENUINFO), MIM_BACKGROUND, 0, 0, hBrush, 0, 0};
    SetMenuInfo(hMenu, &info);
    WindowPicture picture;
    int nPopupsAfterHover = 0;
    m_harness.Script()
        .Do(
            [&]
            {
                // The picture is taken before the pointer moves, while the popup shows only its
                // unselected item.
                UserGetWindowPicture(FindPopup(), false, picture);
                RECT rcPopup{};
                GetWindowRect(FindPopup(), &rcPopup);
                // Ten pixels right and eight down lands on More, the popup's only item; after 500
                // ms of rest its submenu should be open.
                UserQueueMouseMove(POINT{rcPopup.left + 10, rcPopup.top + 8});
            })
        .Wait(500)
        .Do(
            [&]
            {
                for (HWND hTop : UserGetTopLevelWindows())
                {
                    char name[16] = {};
                    GetClassNameA(hTop, name, sizeof(name));
                    // Counts the popup menu windows: the outer one and the submenu make 2.
                    nPopupsAfterHover += std::string(name) == "#32768" ? 1 : 0;
                }
            })
        .KeyPress(VK_DOWN)
        .KeyPress(VK_RETURN);
    EXPECT_EQ(TrackPopupMenu(hMenu, TPM_RETURNCMD, 200, 200, 0, m_hOwner, nullptr), 82);
    ASSERT_GT(picture.nWidth, 10);
    // The bottom-left inside the frame, below the item, shows the brush.
    EXPECT_EQ(picture.GetPixel(picture.nWidth / 2, picture.nHeight - 4), SurfacePixel(kBack));
    EXPECT_EQ(nPopupsAfterHover, 2) << "resting on a popup item opens its submenu";
    // The outer popup and the submenu each send WM_INITMENUPOPUP, and the submenu sits at position
    // 0 of its parent, so "init 0" appears twice.
    EXPECT_EQ(std::count(m_events.begin(), m_events.end(), "init 0"), 2);
    DestroyMenu(hMenu);
    DeleteObject(hBrush);
}

class MenuBarTest : public MenuOwnerTest
{
protected:
    // Passing hMenu as the menu argument of an overlapped window makes it the window's bar. The
    // frame gets the same recording handler as the owner.
    HWND CreateFrame(HMENU hMenu)
    {
        const HWND hFrame =
            CreateWindowExA(0, "UserTestWindow", "Frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100,
                            100, 400, 300, nullptr, hMenu, GetModuleHandleA(nullptr), nullptr);
        SetHandler(hFrame, [this](HWND, UINT nMsg, WPARAM wParam, LPARAM lParam)
                   { return OnOwnerMessage(nMsg, wParam, lParam); });
        m_harness.PumpPending();
        return hFrame;
    }
};

// A plain frame and a frame with a bar share one size, so the gap between their client heights is
// the bar's room: SM_CYMENU plus one pixel.
TEST_F(MenuBarTest, BarTakesRoomAboveTheClientAreaAndAnswersHitTests)
{
    RegisterMenuResources();
    const HMENU hMenu = LoadMenuA(kResourceModule, MAKEINTRESOURCE(128));
    const HWND hPlain = CreateFrame(nullptr);
    const HWND hFrame = CreateFrame(hMenu);
    RECT rcPlain{};
    RECT rcFrame{};
    GetClientRect(hPlain, &rcPlain);
    GetClientRect(hFrame, &rcFrame);
    EXPECT_EQ(rcPlain.bottom - rcFrame.bottom, GetSystemMetrics(SM_CYMENU) + 1);
    EXPECT_EQ(GetMenu(hFrame), hMenu);
    RECT rcItem{};
    // Position 1 is Help; a point three pixels inside its rectangle hits HTMENU, and the client
    // area starts at or below the item.
    ASSERT_TRUE(GetMenuItemRect(hFrame, hMenu, 1, &rcItem));
    const POINT ptItem{rcItem.left + 3, rcItem.top + 3};
    EXPECT_EQ(SendMessageA(hFrame, WM_NCHITTEST, 0, MAKELPARAM(ptItem.x, ptItem.y)), HTMENU);
    POINT ptClient{0, 0};
    ClientToScreen(hFrame, &ptClient);
    EXPECT_GE(ptClient.y, rcItem.bottom);
    // The bar menu is never destroyed explicitly; the window's destruction takes it along.
    DestroyWindow(hFrame);
    EXPECT_FALSE(IsMenu(hMenu)) << "the menu bar goes with its window";
}

TEST_F(MenuBarTest, AltLetterOpensThePopupAndEnterPostsTheCommand)
{
    RegisterMenuResources();
    const HWND hFrame = CreateFrame(LoadMenuA(kResourceModule, MAKEINTRESOURCE(128)));
    SetFocus(hFrame);
    // Alt held with 'V' opens View by its mnemonic. The bar item View is reported as "select 0"
    // and its first item Zoom is selected at once; Down skips the separator to Grid, and Enter
    // posts 202.
    m_harness.KeyDown(VK_MENU);
    m_harness.KeyPress('V');
    m_harness.Script().Key(VK_MENU, false).KeyPress(VK_DOWN).KeyPress(VK_RETURN);
    m_harness.PumpPending();
    const std::vector<std::string> expected = {"select 0",   "init 0", "select 201",
                                               "select 202", "closed", "command 202 from 0"};
    EXPECT_EQ(m_events, expected);
}

TEST_F(MenuBarTest, PressOnTheBarOpensThePopupAndAClickChooses)
{
    RegisterMenuResources();
    const HMENU hMenu = LoadMenuA(kResourceModule, MAKEINTRESOURCE(128));
    const HWND hFrame = CreateFrame(hMenu);
    RECT rcView{};
    GetMenuItemRect(hFrame, hMenu, 0, &rcView);
    const POINT ptView{rcView.left + 5, rcView.top + 5};
    POINT ptZoom{};
    // The click on View starts tracking, and the script, run inside that tracking, moves to and
    // clicks Zoom, eight pixels below the popup's top.
    m_harness.Click(enMouseButton::Left, ptView);
    m_harness.Script()
        .Do(
            [&]
            {
                RECT rcPopup{};
                GetWindowRect(FindPopup(), &rcPopup);
                ptZoom = POINT{rcPopup.left + 20, rcPopup.top + 8};
                UserQueueMouseMove(ptZoom);
            })
        .Do([&] { UserQueueMouseButton(enMouseButton::Left, true, ptZoom); })
        .Do([&] { UserQueueMouseButton(enMouseButton::Left, false, ptZoom); });
    m_harness.PumpPending();
    m_harness.PumpPending();
    EXPECT_EQ(m_events.back(), "command 201 from 0");
    // Once the menu closes, no window keeps the mouse capture.
    EXPECT_EQ(GetCapture(), nullptr);
}

class AcceleratorTest : public MenuBarTest
{
protected:
    // Builds a bare message with lParam 0 and returns TranslateAcceleratorA's result, nonzero when
    // a table entry matched.
    int Translate(HWND hWnd, HACCEL hAccel, UINT nMsg, WPARAM wParam)
    {
        MSG msg{hWnd, nMsg, wParam, 0, 0, {0, 0}};
        return TranslateAcceleratorA(hWnd, hAccel, &msg);
    }
};

TEST_F(AcceleratorTest, KeysOfTheTableBecomeCommandsFromAnAccelerator)
{
    RegisterMenuResources();
    const HWND hFrame = CreateFrame(LoadMenuA(kResourceModule, MAKEINTRESOURCE(128)));
    const HACCEL hAccel = LoadAcceleratorsA(kResourceModule, MAKEINTRESOURCE(128));
    ASSERT_NE(hAccel, nullptr);
    // With no buffer the call returns the entry count, 3.
    EXPECT_EQ(CopyAcceleratorTableA(hAccel, nullptr, 0), 3);
    EXPECT_EQ(Translate(hFrame, hAccel, WM_KEYDOWN, 'Z'), 0) << "Ctrl is not down";
    EXPECT_EQ(Translate(hFrame, hAccel, WM_KEYDOWN, VK_F5), 1);
    // 'g' matches as a character, so it fires through WM_CHAR.
    EXPECT_EQ(Translate(hFrame, hAccel, WM_CHAR, 'g'), 1);
    EXPECT_EQ(Translate(hFrame, hAccel, WM_CHAR, 'G'), 0) << "characters match exactly";
    // The message-time state of Ctrl counts.
    m_harness.KeyDown(VK_CONTROL);
    m_harness.PumpPending();
    EXPECT_EQ(Translate(hFrame, hAccel, WM_KEYDOWN, 'Z'), 1);
    m_harness.KeyUp(VK_CONTROL);
    m_harness.PumpPending();
    // Before sending a command for an item in the View popup, the accelerator sends
    // WM_INITMENUPOPUP for it, so 202 and 201 are each preceded by "init 0", while Help 203, on
    // the bar itself, is not.
    const std::vector<std::string> commands = {"command 203 from 1", "init 0", "command 202 from 1",
                                               "init 0", "command 201 from 1"};
    EXPECT_EQ(m_events, commands);
    DestroyAcceleratorTable(hAccel);
}

TEST_F(AcceleratorTest, AnItemTheMenuUpdateDisablesTakesTheKeyAndDoesNothing)
{
    RegisterMenuResources();
    const HMENU hMenu = LoadMenuA(kResourceModule, MAKEINTRESOURCE(128));
    const HWND hFrame = CreateFrame(hMenu);
    // Replaces the frame's handler: on WM_INITMENUPOPUP it grays Zoom before recording as usual.
    SetHandler(hFrame,
               [this, hMenu](HWND, UINT nMsg, WPARAM wParam, LPARAM lParam)
               {
                   if (nMsg == WM_INITMENUPOPUP)
                       EnableMenuItem(hMenu, 201, MF_GRAYED);
                   return OnOwnerMessage(nMsg, wParam, lParam);
               });
    ACCEL accel{FVIRTKEY, VK_F2, 201};
    const HACCEL hAccel = CreateAcceleratorTableA(&accel, 1);
    // The translation still reports 1, so the key is consumed, but the update has just disabled
    // 201, so no WM_COMMAND follows the "init 0".
    EXPECT_EQ(Translate(hFrame, hAccel, WM_KEYDOWN, VK_F2), 1);
    EXPECT_EQ(m_events, std::vector<std::string>{"init 0"});
    DestroyAcceleratorTable(hAccel);
}

TEST_F(MenuTest, SystemCheckMarkIsAMonochromeBitmap)
{
    const HBITMAP hCheck = LoadBitmapA(nullptr, MAKEINTRESOURCE(OBM_CHECK));
    ASSERT_NE(hCheck, nullptr);
    BITMAP bm{};
    // GetObjectA returns the number of bytes it filled, the whole BITMAP.
    ASSERT_EQ(GetObjectA(hCheck, sizeof(bm), &bm), int(sizeof(bm)));
    EXPECT_EQ(bm.bmBitsPixel, 1);
    // The check mark is one bit per pixel and as wide as SM_CXMENUCHECK.
    EXPECT_EQ(bm.bmWidth, GetSystemMetrics(SM_CXMENUCHECK));
    DeleteObject(hCheck);
}
} // namespace
