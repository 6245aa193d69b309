// The folder bar under scripted input: bars stacked around the selected
// folder (and side by side), folders added and removed, selection with the
// slide and outline animations on the replaceable clock, clicks, double and
// right clicks, drop-down buttons, hot bars, heading columns and sorting.
#include "FolderCtrl.h"
#include "ListTestSupport.h"
#include "RotatedLabel.h"

#include <string>
#include <vector>

namespace
{
constexpr UINT kFolderId = 50;
constexpr int kBar = 44;
constexpr COLORREF kOldColour = RGB(200, 40, 40);
constexpr COLORREF kNewColour = RGB(40, 40, 200);

// A clock whose pauses keep what the folder bar shows at that moment.
class CFilmingClock : public CManualClock
{
public:
    explicit CFilmingClock(HWND hWnd) : m_hWnd(hWnd) {}
    void Sleep(DWORD milliseconds) override
    {
        frames.push_back(ClientPictureOf(m_hWnd));
        pauses.push_back(milliseconds);
        CManualClock::Sleep(milliseconds);
    }

    std::vector<WindowPicture> frames;
    std::vector<DWORD> pauses;

private:
    HWND m_hWnd;
};

class FolderCtrlTest : public testing::Test
{
protected:
    // A folder bar of 200 x 300 with the flags, and folders named A, B...
    void Make(int nFolders, DWORD dwFlags = FC_DEFAULT)
    {
        m_folder.ModifyFlag(FC_DEFAULT, dwFlags);
        ASSERT_TRUE(m_folder.Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 200, 300),
                                    &m_parent, kFolderId));
        for (int i = 0; i < nFolders; ++i)
            m_folder.AddFolder(std::string(1, char('A' + i)).c_str(), DWORD_PTR(i));
        m_harness.PumpPending();
        m_parent.heard.clear();
    }

    POINT At(int x, int y) { return CUiHarness::ScreenPoint(m_folder.m_hWnd, x, y); }
    POINT OnBar(int nFolder)
    {
        const CRect rc = m_folder.GetFolderBarRect(nFolder);
        return At(rc.left + 40, rc.CenterPoint().y);
    }
    POINT OnDropDown(int nFolder)
    {
        const CRect rc = m_folder.GetDropDownRect(nFolder);
        return At(rc.CenterPoint().x, rc.CenterPoint().y);
    }
    void Click(POINT pt, enMouseButton button = enMouseButton::Left)
    {
        m_harness.AdvanceClock(1000);
        m_harness.Click(button, pt);
        m_harness.PumpPending();
    }
    std::vector<std::string> Labels()
    {
        std::vector<std::string> labels;
        for (int i = 0; i < m_folder.GetFolderCount(); ++i)
            labels.emplace_back(LPCSTR(m_folder.GetFolderText(i, 0)));
        return labels;
    }
    WindowPicture Picture()
    {
        m_harness.PumpPending();
        return ClientPictureOf(m_folder.m_hWnd);
    }

    CFailOnBlockHarness m_harness;
    CNotifyParent m_parent{CRect(100, 100, 400, 500)};
    CFolderCtrl m_folder;
};

TEST_F(FolderCtrlTest, BarsStackBeforeAndAfterTheSelectedFolderOrStandSideBySide)
{
    struct Case
    {
        DWORD dwFlags;
        CRect bars[3];
        CRect inside;
    };
    // With 3 folders and the second selected, bars 0 and 1 lead, bar 2
    // ends the area, the second folder's space lies between.
    const Case cases[] = {
        {FC_VERTICAL,
         {CRect(0, -1, 200, 43), CRect(0, 43, 200, 87), CRect(0, 256, 200, 300)},
         CRect(0, 87, 200, 256)},
        {0,
         {CRect(-1, 0, 43, 300), CRect(43, 0, 87, 300), CRect(156, 0, 200, 300)},
         CRect(87, 0, 156, 300)},
    };
    Make(3);
    m_folder.SetAnimationTickCount(-1);
    m_folder.SetSelFolder(1, FALSE);
    for (const Case& c : cases)
    {
        m_folder.ModifyFlag(FC_VERTICAL, c.dwFlags);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(m_folder.GetFolderBarRect(i), c.bars[i]) << c.dwFlags << " bar " << i;
        EXPECT_EQ(m_folder.GetInsideRect(), c.inside) << c.dwFlags;
        int nFolder = -1;
        EXPECT_EQ(m_folder.HitTestEx(c.bars[2].CenterPoint(), &nFolder), FCHT_BAR);
        EXPECT_EQ(nFolder, 2);
        EXPECT_EQ(m_folder.HitTestEx(c.inside.CenterPoint(), &nFolder), FCHT_NOWHERE);
        EXPECT_EQ(nFolder, -1);
    }
}

TEST_F(FolderCtrlTest, OnlyTheSelectedFoldersChildShowsAndFillsTheSpaceBetween)
{
    Make(0);
    CSolidWnd first(kOldColour);
    CSolidWnd second(kNewColour);
    ASSERT_TRUE(first.CreateIn(&m_folder, 1));
    ASSERT_TRUE(second.CreateIn(&m_folder, 2));
    m_folder.SetAnimationTickCount(-1);
    EXPECT_EQ(m_folder.AddFolder("First", &first), 0);
    EXPECT_EQ(m_folder.AddFolder("Second", &second), 1);
    m_folder.AddFolder("Third");
    EXPECT_EQ(RectInClient(m_folder, first.m_hWnd), m_folder.GetInsideRect());
    EXPECT_TRUE(first.IsWindowVisible());
    EXPECT_FALSE(second.IsWindowVisible());

    m_folder.SetSelFolder(1);
    EXPECT_FALSE(first.IsWindowVisible());
    EXPECT_TRUE(second.IsWindowVisible());
    EXPECT_EQ(RectInClient(m_folder, second.m_hWnd), m_folder.GetInsideRect());
    const WindowPicture picture = Picture();
    EXPECT_EQ(ColourAt(picture, 100, m_folder.GetInsideRect().CenterPoint().y), kNewColour);
    // A folder without a child shows the background between the bars.
    m_folder.SetSelFolder(2);
    EXPECT_EQ(ColourAt(Picture(), 100, m_folder.GetInsideRect().CenterPoint().y),
              GetSysColor(COLOR_BACKGROUND));
}

TEST_F(FolderCtrlTest, SelectionSlidesTheBarsABarHeightEachTickOfTheClock)
{
    Make(0);
    CSolidWnd first(kOldColour);
    CSolidWnd last(kNewColour);
    ASSERT_TRUE(first.CreateIn(&m_folder, 1));
    ASSERT_TRUE(last.CreateIn(&m_folder, 2));
    m_folder.AddFolder("First", &first);
    m_folder.AddFolder("Middle");
    m_folder.AddFolder("Last", &last);
    m_harness.PumpPending();
    m_parent.heard.clear();

    CFilmingClock clock(m_folder.m_hWnd);
    {
        CScopedPlatformClock scope(clock);
        m_folder.SetSelFolder(2);
    }
    // Bar 1 rises from y 212 to y 43, the last folder's content under it,
    // over the first folder's content, which stays.
    const std::vector<int> leads = {168, 124, 80, 43};
    ASSERT_EQ(clock.frames.size(), leads.size());
    EXPECT_EQ(clock.pauses, std::vector<DWORD>(leads.size(), 10));
    for (std::size_t k = 0; k < leads.size(); ++k)
    {
        const WindowPicture& frame = clock.frames[k];
        const int y = leads[k];
        EXPECT_EQ(ColourAt(frame, 100, y), GetSysColor(COLOR_BACKGROUND)) << k;
        EXPECT_EQ(ColourAt(frame, 100, y + 1), GetSysColor(COLOR_BTNHIGHLIGHT)) << k;
        if (y + 2 * kBar + 5 < 300)
        {
            EXPECT_EQ(ColourAt(frame, 100, y + 2 * kBar + 5), kNewColour) << k;
        }
        if (y - 5 > 43)
        {
            EXPECT_EQ(ColourAt(frame, 100, y - 5), kOldColour) << k;
        }
    }
    EXPECT_EQ(m_folder.GetSelFolder(), 2);
    ASSERT_EQ(m_parent.heard.size(), 1U);
    EXPECT_EQ(m_parent.heard[0].nCode, int(LVN_ITEMCHANGED));
    EXPECT_EQ(m_parent.heard[0].iItem, 2);
    DumpPicture(m_parent.m_hWnd, "folder-bar-slid");
    EXPECT_EQ(ColourAt(Picture(), 100, 200), kNewColour);

    // Back up: the bars sink again, the last folder's content with them.
    clock.frames.clear();
    {
        CScopedPlatformClock scope(clock);
        m_folder.SetSelFolder(0);
    }
    ASSERT_EQ(clock.frames.size(), 4U);
    EXPECT_EQ(ColourAt(clock.frames[0], 100, 87 + 1), GetSysColor(COLOR_BTNHIGHLIGHT));
    EXPECT_EQ(ColourAt(clock.frames[0], 100, 60), kOldColour);
    EXPECT_EQ(ColourAt(clock.frames[0], 100, 87 + 2 * kBar + 5), kNewColour);
}

TEST_F(FolderCtrlTest, WithoutATickOrWithOutlinesTheSelectionNeedsNoSlide)
{
    Make(3);
    m_folder.SetAnimationTickCount(-1);
    CFilmingClock clock(m_folder.m_hWnd);
    {
        CScopedPlatformClock scope(clock);
        m_folder.SetSelFolder(2);
    }
    EXPECT_TRUE(clock.frames.empty());
    EXPECT_EQ(m_folder.GetSelFolder(), 2);

    // Outlines close in inside the old space while bar 1 falls to its
    // place at the end.
    m_folder.ModifyFlag(FC_SLIDE, 0);
    m_folder.SetAnimationTickCount(20);
    m_harness.PumpPending();
    {
        CScopedPlatformClock scope(clock);
        m_folder.SetSelFolder(0);
    }
    ASSERT_GE(clock.frames.size(), 2U);
    EXPECT_EQ(clock.pauses.front(), 20U);
    const COLORREF crWhite = RGB(255, 255, 255);
    // The first outline runs along the old space's top, the second starts
    // a bar lower.
    EXPECT_EQ(ColourAt(clock.frames[0], 100, 131), crWhite);
    EXPECT_EQ(ColourAt(clock.frames[1], 100, 131 + kBar), crWhite);
    EXPECT_EQ(ColourAt(clock.frames[1], 4, 200), crWhite);
    EXPECT_EQ(m_folder.GetSelFolder(), 0);
}

TEST_F(FolderCtrlTest, ClicksSelectOnceAndTellTheParent)
{
    Make(3);
    Click(OnBar(2));
    EXPECT_EQ(m_folder.GetSelFolder(), 2);
    EXPECT_EQ(m_parent.Codes(), (std::vector<int>{int(LVN_ITEMCHANGED), int(NM_CLICK)}));
    for (const HeardNotification& note : m_parent.heard)
    {
        EXPECT_EQ(note.hWndFrom, m_folder.m_hWnd);
        EXPECT_EQ(note.idFrom, kFolderId);
        EXPECT_EQ(note.iItem, 2);
        EXPECT_EQ(note.iSubItem, 0);
    }
    // The selected bar again: nothing to say.
    m_parent.heard.clear();
    Click(OnBar(2));
    EXPECT_TRUE(m_parent.heard.empty());

    // Pressed on a bar, released off it: no click.
    m_harness.MouseDown(enMouseButton::Left, OnBar(0));
    m_harness.MouseMove(OnBar(1));
    m_harness.MouseUp(enMouseButton::Left, OnBar(1));
    m_harness.PumpPending();
    EXPECT_EQ(m_folder.GetSelFolder(), 2);
    EXPECT_TRUE(m_parent.heard.empty());

    // A double click selects, then tells of the double click.
    m_harness.AdvanceClock(1000);
    m_harness.Click(enMouseButton::Left, OnBar(0));
    m_harness.Click(enMouseButton::Left, OnBar(0));
    m_harness.PumpPending();
    EXPECT_EQ(m_folder.GetSelFolder(), 0);
    EXPECT_EQ(m_parent.Codes(),
              (std::vector<int>{int(LVN_ITEMCHANGED), int(NM_CLICK), int(NM_DBLCLK)}));

    // Right clicks, single and double.
    m_parent.heard.clear();
    Click(OnBar(1), enMouseButton::Right);
    m_harness.Click(enMouseButton::Right, OnBar(1));
    m_harness.PumpPending();
    EXPECT_EQ(m_parent.Codes(),
              (std::vector<int>{int(NM_RCLICK), int(NM_RDBLCLK), int(NM_RCLICK)}));
    EXPECT_EQ(m_folder.GetSelFolder(), 0);
}

TEST_F(FolderCtrlTest, DropDownButtonsClickWhileDrawnPressedAndSelectNothing)
{
    Make(3, FC_DEFAULT | FC_DROPDOWN);
    const CRect button = m_folder.GetDropDownRect(2);
    EXPECT_EQ(button.Width(), 32);
    EXPECT_EQ(button.right, 200);
    COLORREF crTriangle = 0;
    COLORREF crFrame = 0;
    m_parent.onNotify = [&](const NMHDR& hdr)
    {
        if (hdr.code != NM_CLICK)
            return;
        const WindowPicture picture = ClientPictureOf(m_folder.m_hWnd);
        crTriangle = ColourAt(picture, button.left + 13, button.top + 10);
        crFrame = ColourAt(picture, button.left + 4, button.top + 2);
    };
    Click(OnDropDown(2));
    m_parent.onNotify = nullptr;
    ASSERT_EQ(m_parent.heard.size(), 1U);
    EXPECT_EQ(m_parent.heard[0].nCode, int(NM_CLICK));
    EXPECT_EQ(m_parent.heard[0].iItem, 2);
    EXPECT_EQ(m_parent.heard[0].iSubItem, -1);
    EXPECT_EQ(crTriangle, RGB(255, 255, 255));
    EXPECT_EQ(crFrame, GetSysColor(COLOR_3DDKSHADOW));
    EXPECT_EQ(m_folder.GetSelFolder(), 0);
    // Released, the button is flat again with its black mark... unless the
    // pointer stays on it, which makes it hot.
    const WindowPicture picture = Picture();
    EXPECT_NE(ColourAt(picture, button.left + 4, button.top + 2), GetSysColor(COLOR_3DDKSHADOW));

    m_parent.heard.clear();
    Click(OnDropDown(1), enMouseButton::Right);
    ASSERT_EQ(m_parent.heard.size(), 1U);
    EXPECT_EQ(m_parent.heard[0].nCode, int(NM_RCLICK));
    EXPECT_EQ(m_parent.heard[0].iItem, 1);
    EXPECT_EQ(m_parent.heard[0].iSubItem, -1);
    DumpPicture(m_parent.m_hWnd, "folder-bar-dropdowns");
}

TEST_F(FolderCtrlTest, TheBarUnderThePointerIsMarkedHot)
{
    Make(3, FC_DEFAULT | FC_DROPDOWN);
    const CRect bar = m_folder.GetFolderBarRect(1);
    const CRect button = m_folder.GetDropDownRect(1);
    const COLORREF crDark = GetSysColor(COLOR_3DDKSHADOW);
    // The control keeps the cursor set last and hands back the one before.
    const auto hCursor = reinterpret_cast<HCURSOR>(MakeSolidIcon(RGB(0, 0, 0)));
    EXPECT_EQ(m_folder.SetFolderCursor(reinterpret_cast<HCURSOR>(MakeSolidIcon(RGB(9, 9, 9)))),
              nullptr);
    DestroyCursor(m_folder.SetFolderCursor(hCursor));
    m_harness.MouseMove(At(20, bar.CenterPoint().y));
    m_harness.PumpPending();
    EXPECT_EQ(GetCursor(), hCursor);
    WindowPicture picture = ClientPictureOf(m_folder.m_hWnd);
    EXPECT_EQ(ColourAt(picture, 20, bar.bottom - 1), crDark);
    // The drop-down button of the bar lights up when the pointer comes.
    m_harness.MouseMove(OnDropDown(1));
    m_harness.PumpPending();
    picture = ClientPictureOf(m_folder.m_hWnd);
    EXPECT_EQ(ColourAt(picture, button.left + 13, button.top + 10), RGB(255, 255, 255));
    m_harness.MouseMove(OnBar(2));
    m_harness.PumpPending();
    picture = ClientPictureOf(m_folder.m_hWnd);
    EXPECT_EQ(ColourAt(picture, 20, bar.bottom - 1), GetSysColor(COLOR_BACKGROUND));
    EXPECT_NE(ColourAt(picture, button.left + 13, button.top + 10), RGB(255, 255, 255));
    EXPECT_EQ(ColourAt(picture, 20, m_folder.GetFolderBarRect(2).bottom - 1), crDark);
    // Between the bars the cursor is the window's own.
    m_harness.MouseMove(At(20, m_folder.GetInsideRect().CenterPoint().y));
    m_harness.PumpPending();
    EXPECT_NE(GetCursor(), hCursor);
}

TEST_F(FolderCtrlTest, TheHotLookGoesWhenThePointerLeavesForAnotherWindow)
{
    Make(3, FC_DEFAULT | FC_DROPDOWN);
    const CRect bar = m_folder.GetFolderBarRect(1);
    const CRect button = m_folder.GetDropDownRect(1);
    m_harness.MouseMove(OnDropDown(1));
    m_harness.PumpPending();
    WindowPicture picture = ClientPictureOf(m_folder.m_hWnd);
    ASSERT_EQ(ColourAt(picture, button.left + 13, button.top + 10), RGB(255, 255, 255));
    ASSERT_EQ(ColourAt(picture, 20, bar.bottom - 1), GetSysColor(COLOR_3DDKSHADOW));
    // Onto the parent beside the control, which hears of no move there.
    m_harness.MouseMove(CUiHarness::ScreenPoint(m_parent.m_hWnd, 250, 350));
    m_harness.PumpPending();
    m_harness.AdvanceClock(300);
    m_harness.PumpPending();
    picture = ClientPictureOf(m_folder.m_hWnd);
    DumpPicture(m_folder.m_hWnd, "folder-bar-left");
    EXPECT_NE(ColourAt(picture, button.left + 13, button.top + 10), RGB(255, 255, 255));
    EXPECT_EQ(ColourAt(picture, 20, bar.bottom - 1), GetSysColor(COLOR_BACKGROUND));
}

TEST_F(FolderCtrlTest, RemovingAFolderKeepsTheSelectionAndTellsOnce)
{
    struct Case
    {
        int nSelected;
        int nRemoved;
        int nSelectedAfter;
        const char* pszSelectedAfter;
    };
    const Case cases[] = {
        {2, 0, 1, "C"}, // an earlier folder goes: the same folder, one place up
        {2, 3, 2, "C"}, // a later one goes: nothing moves
        {2, 2, 1, "B"}, // the selected one goes: the one before it
        {0, 0, 0, "B"}, // the first, selected, goes: the new first
    };
    for (const Case& c : cases)
    {
        CFolderCtrl folder;
        ASSERT_TRUE(folder.Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 200, 300),
                                  &m_parent, kFolderId));
        folder.SetAnimationTickCount(-1);
        for (const char* psz : {"A", "B", "C", "D"})
            folder.AddFolder(psz);
        folder.SetSelFolder(c.nSelected, FALSE);
        m_parent.heard.clear();
        EXPECT_TRUE(folder.RemoveFolder(c.nRemoved));
        EXPECT_EQ(folder.GetFolderCount(), 3);
        EXPECT_EQ(folder.GetSelFolder(), c.nSelectedAfter) << c.nRemoved;
        EXPECT_EQ(std::string(LPCSTR(folder.GetFolderText(-1))), c.pszSelectedAfter);
        ASSERT_EQ(m_parent.heard.size(), 1U) << c.nRemoved;
        EXPECT_EQ(m_parent.heard[0].nCode, int(LVN_ITEMCHANGED));
        EXPECT_EQ(m_parent.heard[0].iItem, c.nSelectedAfter);
    }
}

TEST_F(FolderCtrlTest, FolderDataHoldsAWholePointer)
{
    Make(0);
    const auto dwPointer = static_cast<DWORD_PTR>(0x123456789ABCULL);
    const int nFolder = m_folder.AddFolder("Pointer", dwPointer);
    EXPECT_EQ(m_folder.GetFolderData(nFolder), dwPointer);
    m_folder.SetFolderData(nFolder, dwPointer + 8);
    EXPECT_EQ(m_folder.GetFolderData(-1), dwPointer + 8);
    EXPECT_FALSE(m_folder.SetFolderData(4, 1));
    EXPECT_EQ(m_folder.GetFolderData(4), 0U);
}

class FolderColumnsTest : public FolderCtrlTest
{
protected:
    void SetUp() override
    {
        Make(0, FC_DEFAULT | FC_HEADER);
        ASSERT_NE(m_folder.GetHeaderCtrl(), nullptr);
        EXPECT_EQ(m_folder.InsertColumn(0, "Name", LVCFMT_LEFT, 90), 0);
        EXPECT_EQ(m_folder.InsertColumn(1, "Images", LVCFMT_RIGHT, 60), 1);
        const char* rows[][2] = {{"beta", "12"}, {"Alpha", "3"}, {"gamma", "100"}};
        for (const auto& row : rows)
        {
            const int nFolder = m_folder.AddFolder(row[0]);
            m_folder.SetFolderText(nFolder, 1, row[1]);
        }
        m_folder.SetAnimationTickCount(-1);
        m_harness.PumpPending();
        m_parent.heard.clear();
    }

    void ClickHeader(int nColumn)
    {
        CRect rc;
        m_folder.GetHeaderCtrl()->GetItemRect(nColumn, &rc);
        m_harness.AdvanceClock(1000);
        m_harness.Click(enMouseButton::Left,
                        CUiHarness::ScreenPoint(m_folder.GetHeaderCtrl()->m_hWnd,
                                                rc.CenterPoint().x, rc.CenterPoint().y));
        m_harness.PumpPending();
    }

    enum class enArrow
    {
        None,
        Up,
        Down,
    };

    // The arrows differ one row above the base of the up arrow: blue in
    // it, white at the tip of the down arrow.
    static enArrow ArrowOf(HBITMAP hBitmap)
    {
        if (hBitmap == nullptr)
            return enArrow::None;
        const HDC hdc = CreateCompatibleDC(nullptr);
        const HGDIOBJ hOld = SelectObject(hdc, hBitmap);
        const COLORREF cr = GetPixel(hdc, 7, 11);
        SelectObject(hdc, hOld);
        DeleteDC(hdc);
        return cr == RGB(0, 64, 200) ? enArrow::Up
                                     : (cr == RGB(255, 255, 255) ? enArrow::Down : enArrow::None);
    }

    HBITMAP SortImage(int nColumn)
    {
        HDITEMA item{};
        item.mask = HDI_FORMAT | HDI_BITMAP;
        m_folder.GetHeaderCtrl()->GetItem(nColumn, &item);
        return (item.fmt & HDF_BITMAP) ? item.hbm : nullptr;
    }
};

TEST_F(FolderColumnsTest, TheHeadingTopsTheBarsAndCutsThemIntoColumns)
{
    CRect header;
    m_folder.GetHeaderCtrl()->GetWindowRect(&header);
    EXPECT_EQ(header.Height(), kBar);
    char szText[32] = {};
    m_folder.GetHeaderCtrl()->GetWindowText(szText, sizeof(szText));
    EXPECT_STREQ(szText, "FolderCtrlHeader");
    EXPECT_EQ(m_folder.GetFolderRect().top, kBar);
    EXPECT_EQ(m_folder.GetFolderBarRect(0).top, kBar - 1);
    const CRect bar = m_folder.GetFolderBarRect(1);
    // The heading's border puts its items one pixel in.
    EXPECT_EQ(m_folder.GetSubItemRect(1, 1, FCSR_BOUNDS), CRect(91, bar.top, 151, bar.bottom));
    EXPECT_EQ(m_folder.GetSubItemRect(1, 1, FCSR_ICON),
              CRect(91, bar.top + 4, 151, bar.bottom - 4));
    EXPECT_TRUE(m_folder.IsValidFolderItem(2, 1));
    EXPECT_FALSE(m_folder.IsValidFolderItem(2, 2));
    EXPECT_EQ(std::string(LPCSTR(m_folder.GetItemText(2, 1))), "100");

    // A divider's double click fits the column to its widest text.
    CClientDC dc(&m_folder);
    CFont* pOld =
        dc.SelectObject(CFont::FromHandle(static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT))));
    int nWidest = 0;
    for (int i = 0; i < 3; ++i)
        nWidest = std::max(nWidest, m_folder.GetItemExtent(i, 0, &dc));
    EXPECT_EQ(nWidest, dc.GetTextExtent("gamma").cx + dc.GetTextExtent(" ").cx + 1);
    CRect column;
    m_folder.GetHeaderCtrl()->GetItemRect(0, &column);
    const POINT divider = CUiHarness::ScreenPoint(m_folder.GetHeaderCtrl()->m_hWnd, column.right,
                                                  column.CenterPoint().y);
    m_harness.Click(enMouseButton::Left, divider);
    m_harness.Click(enMouseButton::Left, divider);
    m_harness.PumpPending();
    m_folder.GetHeaderCtrl()->GetItemRect(0, &column);
    EXPECT_EQ(column.Width(), nWidest);
    EXPECT_EQ(m_folder.CalcMinimumFolderHeight(), dc.GetTextExtent("Ag").cy);
    dc.SelectObject(pOld);
}

TEST_F(FolderColumnsTest, HeadingClicksSortBothWaysAndKeepTheSelectedFolder)
{
    m_folder.SetSelFolder(0, FALSE); // "beta"
    ClickHeader(0);
    EXPECT_EQ(Labels(), (std::vector<std::string>{"Alpha", "beta", "gamma"}));
    EXPECT_EQ(ArrowOf(SortImage(0)), enArrow::Up);
    EXPECT_EQ(m_folder.GetSelFolder(), 1);
    EXPECT_EQ(std::string(LPCSTR(m_folder.GetFolderText(-1))), "beta");
    // The selection once, then the click as the control's own.
    ASSERT_EQ(m_parent.heard.size(), 2U);
    EXPECT_EQ(m_parent.heard[0].nCode, int(LVN_ITEMCHANGED));
    EXPECT_EQ(m_parent.heard[0].iItem, 1);
    EXPECT_EQ(m_parent.heard[1].nCode, int(HDN_ITEMCLICKA));
    EXPECT_EQ(m_parent.heard[1].hWndFrom, m_folder.m_hWnd);
    EXPECT_EQ(m_parent.heard[1].iItem, 0);
    DumpPicture(m_parent.m_hWnd, "folder-bar-sorted-up");

    ClickHeader(0);
    EXPECT_EQ(Labels(), (std::vector<std::string>{"gamma", "beta", "Alpha"}));
    EXPECT_EQ(ArrowOf(SortImage(0)), enArrow::Down);
    EXPECT_EQ(std::string(LPCSTR(m_folder.GetFolderText(-1))), "beta");

    // Another column sorts by its texts, ascending first, and alone shows
    // an arrow.
    ClickHeader(1);
    EXPECT_EQ(Labels(), (std::vector<std::string>{"gamma", "beta", "Alpha"}));
    EXPECT_EQ(SortImage(0), nullptr);
    EXPECT_EQ(ArrowOf(SortImage(1)), enArrow::Up);
    EXPECT_EQ(m_folder.GetHeaderCtrl()->GetLastColumn(), 1);

    // A sort from elsewhere repeats the direction shown, arrows untouched.
    m_folder.SortColumn(0, FALSE);
    EXPECT_EQ(Labels(), (std::vector<std::string>{"gamma", "beta", "Alpha"}));
    EXPECT_EQ(SortImage(0), nullptr);
}
} // namespace
