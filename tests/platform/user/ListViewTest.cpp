// The list view in report mode with its header, and the progress bar:
// columns, items, sub-items and item data, selection, focus and the
// selection mark under scripted clicks and keys, the notifications a parent
// hears, sorting through comparators good and bad, owner-drawn header
// items, and what the controls look like.
#include "UserTestSupport.h"

#include "WinListView.h"
#include "WinModule.h"
#include "WinScrollBar.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <tuple>
#include <vector>

namespace
{
// Child id given to every list the fixture creates. OnNotify drops any notification whose idFrom
// differs, so the owner-drawn header test's header (id 7) and the progress bars add nothing to
// m_heard.
constexpr int kListId = 31;

// What a notification said, copied while the parent handled it.
struct Heard
{
    // For NM_SETFOCUS, NM_KILLFOCUS, NM_RETURN and LVN_KEYDOWN the fields below stay at -1 and 0,
    // because those records are not read as NMLISTVIEW.
    UINT code;
    int iItem;
    // For LVN_COLUMNCLICK this holds the clicked column, and iItem is -1.
    int iSubItem;
    UINT uNewState;
    UINT uOldState;
};

// The fixture builds a top-level parent whose handler records, in arrival order, every list-view
// notification and every owner-draw request. Tests create controls under that parent, drive them
// with the harness, and then read m_heard and m_draws.
class ListViewTest : public UserTest
{
protected:
    ListViewTest()
    {
        m_hParent = CreateTopLevel(RECT{100, 100, 500, 400});
        // The lambda captures this, so m_heard, m_draws and m_nRefused are shared between the
        // handler and the test bodies. Any other message gets no answer from this handler.
        SetHandler(m_hParent,
                   [this](HWND, UINT nMsg, WPARAM, LPARAM lParam) -> std::optional<LRESULT>
                   {
                       if (nMsg == WM_NOTIFY)
                           return OnNotify(*reinterpret_cast<const NMHDR*>(lParam));
                       if (nMsg == WM_DRAWITEM)
                       {
                           // The DRAWITEMSTRUCT is copied by value because lParam only points at
                           // it for the length of WM_DRAWITEM. Returning TRUE tells the sender the
                           // item was drawn.
                           m_draws.push_back(*reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
                           return TRUE;
                       }
                       return std::nullopt;
                   });
        // Lets the parent's creation traffic settle before a test body starts.
        m_harness.PumpPending();
    }

    // Appends one Heard per notification from the list. Its return value is the reply to
    // WM_NOTIFY, and that reply lets a test veto selecting a chosen row.
    LRESULT OnNotify(const NMHDR& hdr)
    {
        if (hdr.idFrom != kListId)
            return 0;
        // Focus changes, Enter and keys come with records of their own.
        if (hdr.code == NM_SETFOCUS || hdr.code == NM_KILLFOCUS || hdr.code == NM_RETURN ||
            hdr.code == LVN_KEYDOWN)
        {
            // These codes do not carry an NMLISTVIEW, so the item fields are not read from them.
            m_heard.push_back(Heard{hdr.code, -1, -1, 0, 0});
            return 0;
        }
        // The cast is only valid for codes whose record begins with NMLISTVIEW, which is why the
        // codes handled above return first.
        const auto& item = reinterpret_cast<const NMLISTVIEW&>(hdr);
        m_heard.push_back(
            Heard{hdr.code, item.iItem, item.iSubItem, item.uNewState, item.uOldState});
        // A TRUE reply to LVN_ITEMCHANGING stops the change. Only a change that sets LVIS_SELECTED
        // on row m_nRefused is refused, so that row can still lose its selection.
        return hdr.code == LVN_ITEMCHANGING && item.iItem == m_nRefused &&
                       (item.uNewState & LVIS_SELECTED)
                   ? TRUE
                   : 0;
    }

    // A report list of three columns and nRows rows "row N" | "N*10" | "odd"
    // or "even", with item data N.
    HWND CreateList(int nRows, DWORD dwStyle = LVS_REPORT)
    {
        // The list is 360 by 250 at (10, 10) in the parent. Its control id travels in the HMENU
        // argument, which is how notifications reach OnNotify with idFrom equal to kListId.
        const HWND hList = CreateWindowExA(
            0, WC_LISTVIEWA, "", WS_CHILD | WS_VISIBLE | dwStyle, 10, 10, 360, 250, m_hParent,
            reinterpret_cast<HMENU>(kListId), GetModuleHandleA(nullptr), nullptr);
        const char* const titles[] = {"Name", "Value", "Parity"};
        const int widths[] = {120, 80, 90};
        // The widths 120, 80 and 90 add up to 290, so columns 0, 1 and 2 begin at x = 0, 120 and
        // 200 before any scrolling. Column 1 ("Value") is right-aligned.
        for (int i = 0; i < 3; ++i)
        {
            LVCOLUMNA column{};
            column.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_FMT;
            column.fmt = i == 1 ? LVCFMT_RIGHT : LVCFMT_LEFT;
            column.cx = widths[i];
            column.pszText = const_cast<LPSTR>(titles[i]);
            SendMessageA(hList, LVM_INSERTCOLUMNA, static_cast<WPARAM>(i),
                         reinterpret_cast<LPARAM>(&column));
        }
        // Rows are appended in order, so right after creation each row's index equals its item
        // data.
        for (int n = 0; n < nRows; ++n)
            AddRow(hList, n);
        // The setup's own insert notifications are pumped out and then cleared, so m_heard starts
        // empty for the test body.
        m_harness.PumpPending();
        m_heard.clear();
        return hList;
    }

    // Adds row n. For n = 3 this gives "row 3", "30" and "odd" with item data 3. The sub-item
    // texts go to the index that LVM_INSERTITEMA returned rather than to n, so they follow the row
    // if the list placed it elsewhere.
    static void AddRow(HWND hList, int n)
    {
        std::string name = "row " + std::to_string(n);
        LVITEMA item{};
        item.mask = LVIF_TEXT | LVIF_PARAM;
        item.iItem = n;
        // The pointer must only outlive the send, because the list stores its own copy of item
        // text.
        item.pszText = name.data();
        item.lParam = n;
        const int nAt = static_cast<int>(
            SendMessageA(hList, LVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&item)));
        std::string value = std::to_string(n * 10);
        std::string parity = n % 2 != 0 ? "odd" : "even";
        SetText(hList, nAt, 1, value);
        SetText(hList, nAt, 2, parity);
    }

    // The text is taken by value so that data() yields a writable char* that lives until
    // SendMessageA returns. LVM_SETITEMTEXTA reads only iSubItem and pszText.
    static void SetText(HWND hList, int nItem, int nSub, std::string text)
    {
        LVITEMA item{};
        item.iSubItem = nSub;
        item.pszText = text.data();
        SendMessageA(hList, LVM_SETITEMTEXTA, static_cast<WPARAM>(nItem),
                     reinterpret_cast<LPARAM>(&item));
    }

    // Reads at most 63 characters plus the terminator. The buffer starts zeroed, so a failed read
    // returns an empty string.
    static std::string Text(HWND hList, int nItem, int nSub)
    {
        char buffer[64] = {};
        LVITEMA item{};
        item.iSubItem = nSub;
        item.pszText = buffer;
        item.cchTextMax = sizeof(buffer);
        SendMessageA(hList, LVM_GETITEMTEXTA, static_cast<WPARAM>(nItem),
                     reinterpret_cast<LPARAM>(&item));
        return buffer;
    }

    // Reads back the item data. The item is zeroed first, so a failed read gives 0.
    static LPARAM Data(HWND hList, int nItem)
    {
        LVITEMA item{};
        item.mask = LVIF_PARAM;
        item.iItem = nItem;
        SendMessageA(hList, LVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&item));
        return item.lParam;
    }

    // Each LVM_GETNEXTITEM call starts after the index it is given: -1 finds the first selected
    // row, each hit is fed back to find the next, and -1 ends the loop. The result is in ascending
    // order, and empty when nothing is selected.
    static std::vector<int> Selected(HWND hList)
    {
        std::vector<int> items;
        for (int i = -1;
             (i = static_cast<int>(SendMessageA(hList, LVM_GETNEXTITEM, static_cast<WPARAM>(i),
                                                LVNI_SELECTED))) >= 0;)
            items.push_back(i);
        return items;
    }

    // Returns -1 while the list has no selection mark.
    static int Mark(HWND hList)
    {
        return static_cast<int>(SendMessageA(hList, LVM_GETSELECTIONMARK, 0, 0));
    }

    // The screen point in the middle of a cell.
    static POINT CellPoint(HWND hList, int nItem, int nSub)
    {
        // LVM_GETSUBITEMRECT takes the sub-item in top and the kind of rectangle in left.
        RECT rc{};
        rc.top = nSub;
        rc.left = LVIR_BOUNDS;
        SendMessageA(hList, LVM_GETSUBITEMRECT, static_cast<WPARAM>(nItem),
                     reinterpret_cast<LPARAM>(&rc));
        // For sub-item 0 the bounds span the whole row, so the label rectangle from
        // LVM_GETITEMRECT is used to land inside the first column's cell.
        if (nSub == 0)
        {
            RECT rcLabel{};
            rcLabel.left = LVIR_LABEL;
            SendMessageA(hList, LVM_GETITEMRECT, static_cast<WPARAM>(nItem),
                         reinterpret_cast<LPARAM>(&rcLabel));
            rc = rcLabel;
        }
        // The midpoint is computed in list client coordinates and converted to screen coordinates
        // for the harness's mouse input.
        return CUiHarness::ScreenPoint(hList, (rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2);
    }

    // Keeps only the listed codes, in the order they were heard and with repeats, so a test can
    // check both the count and the order of those kinds alone.
    std::vector<UINT> HeardCodes(std::initializer_list<UINT> kinds) const
    {
        std::vector<UINT> codes;
        for (const Heard& heard : m_heard)
        {
            if (std::find(kinds.begin(), kinds.end(), heard.code) != kinds.end())
                codes.push_back(heard.code);
        }
        return codes;
    }

    HWND m_hParent = nullptr;
    std::vector<Heard> m_heard;
    std::vector<DRAWITEMSTRUCT> m_draws;
    // The row whose selection OnNotify refuses. The default of -1 names no row.
    int m_nRefused = -1;
};

// Round-trips text, data and column attributes. Inserting at index 1 pushes the old row 1 ("row
// 1", "10") to index 2. Deleting row 0 then makes the inserted item the first row, whose data is
// 99.
TEST_F(ListViewTest, ColumnsItemsSubItemsAndItemDataComeBackAsSet)
{
    const HWND hList = CreateList(4);
    EXPECT_EQ(SendMessageA(hList, LVM_GETITEMCOUNT, 0, 0), 4);
    EXPECT_EQ(Text(hList, 2, 0), "row 2");
    EXPECT_EQ(Text(hList, 2, 1), "20");
    EXPECT_EQ(Text(hList, 3, 2), "odd");
    EXPECT_EQ(Data(hList, 3), 3);
    EXPECT_EQ(SendMessageA(hList, LVM_GETCOLUMNWIDTH, 1, 0), 80);
    char title[16] = {};
    LVCOLUMNA column{};
    column.mask = LVCF_TEXT | LVCF_FMT;
    column.pszText = title;
    column.cchTextMax = sizeof(title);
    ASSERT_TRUE(SendMessageA(hList, LVM_GETCOLUMNA, 1, reinterpret_cast<LPARAM>(&column)));
    EXPECT_STREQ(title, "Value");
    EXPECT_EQ(column.fmt, LVCFMT_RIGHT);

    // The header shows the columns.
    const HWND hHeader = reinterpret_cast<HWND>(SendMessageA(hList, LVM_GETHEADER, 0, 0));
    ASSERT_NE(hHeader, nullptr);
    EXPECT_EQ(SendMessageA(hHeader, HDM_GETITEMCOUNT, 0, 0), 3);

    // An item inserted in the middle moves the later ones down.
    LVITEMA item{};
    item.mask = LVIF_TEXT | LVIF_PARAM;
    item.iItem = 1;
    item.pszText = const_cast<LPSTR>("inserted");
    item.lParam = 99;
    EXPECT_EQ(SendMessageA(hList, LVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&item)), 1);
    EXPECT_EQ(Text(hList, 1, 0), "inserted");
    EXPECT_EQ(Text(hList, 2, 1), "10");
    EXPECT_TRUE(SendMessageA(hList, LVM_DELETEITEM, 0, 0));
    EXPECT_EQ(Data(hList, 0), 99);
    // CreateList cleared the log, so exactly one insert and one delete are expected here.
    EXPECT_EQ(HeardCodes({LVN_INSERTITEM, LVN_DELETEITEM}),
              (std::vector<UINT>{LVN_INSERTITEM, LVN_DELETEITEM}));
}

// A comparator that answers at random, so no order is consistent with it.
int CALLBACK RandomOrder(LPARAM, LPARAM, LPARAM lParamSort)
{
    // The sort's user value points at a linear congruential state. Each call advances it and maps
    // bits from 16 upward to -1, 0 or 1, so the same pair can compare differently across calls.
    auto* pState = reinterpret_cast<unsigned*>(lParamSort);
    *pState = *pState * 1103515245U + 12345U;
    return static_cast<int>((*pState >> 16) % 3) - 1;
}

// By tens, descending: rows within one ten compare equal.
int CALLBACK ByTensDescending(LPARAM lParam1, LPARAM lParam2, LPARAM)
{
    // A positive result puts lParam1 after lParam2. For 23 against 41 it returns 4 - 2 = 2, so 41
    // comes first. For 23 against 27 it returns 0, so they tie.
    return static_cast<int>(lParam2 / 10 - lParam1 / 10);
}

// The first sort checks that ties keep their original relative order. The second checks that a
// comparator with no consistent order neither loses nor duplicates items, nor separates an item's
// texts from its data.
TEST_F(ListViewTest, SortByComparatorIsStableAndSurvivesOneThatIsNoOrder)
{
    const HWND hList = CreateList(57);
    // LVM_SORTITEMS takes the comparator's user value in wParam (0 here) and the comparator in
    // lParam.
    ASSERT_TRUE(SendMessageA(hList, LVM_SORTITEMS, 0, reinterpret_cast<LPARAM>(&ByTensDescending)));
    std::vector<LPARAM> expected;
    // The expected order has the tens descending with rows ascending inside each ten: 50..56, then
    // 40..49, down to 0..9. std::min cuts the top ten off at row 56 because there are only 57
    // rows.
    for (int ten = 5; ten >= 0; --ten)
        for (int n = ten * 10; n < std::min(ten * 10 + 10, 57); ++n)
            expected.push_back(n);
    std::vector<LPARAM> order;
    for (int i = 0; i < 57; ++i)
        order.push_back(Data(hList, i));
    EXPECT_EQ(order, expected);
    // Row 50 is now first, and its value column, set to 50 * 10, must have moved with it.
    EXPECT_EQ(Text(hList, 0, 1), "500") << "sub-items move with their item";

    // The seed lives on the stack and is passed by address as the sort's user value. The
    // comparator updates it through that pointer on every call.
    unsigned state = 7;
    ASSERT_TRUE(SendMessageA(hList, LVM_SORTITEMS, reinterpret_cast<WPARAM>(&state),
                             reinterpret_cast<LPARAM>(&RandomOrder)));
    ASSERT_EQ(SendMessageA(hList, LVM_GETITEMCOUNT, 0, 0), 57);
    std::vector<LPARAM> after;
    for (int i = 0; i < 57; ++i)
    {
        after.push_back(Data(hList, i));
        // Every row's name must still match its data, whatever order came out.
        EXPECT_EQ(Text(hList, i, 0), "row " + std::to_string(Data(hList, i)));
    }
    // Sorting both lists lets the comparison check membership and counts while ignoring order.
    std::sort(after.begin(), after.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(after, expected) << "every item is still there once";
}

TEST_F(ListViewTest, SelectionMarkKeepsTheLastSelectedRowThroughClicksOnEmptySpace)
{
    const HWND hList = CreateList(5);
    // A freshly filled list has no mark.
    EXPECT_EQ(Mark(hList), -1);
    m_harness.Click(enMouseButton::Left, CellPoint(hList, 2, 0));
    m_harness.PumpPending();
    EXPECT_EQ(Selected(hList), std::vector<int>{2});
    EXPECT_EQ(Mark(hList), 2);
    EXPECT_EQ(SendMessageA(hList, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_FOCUSED), 2);

    // Below the last row: the selection goes, the mark stays.
    m_harness.Click(enMouseButton::Left, CUiHarness::ScreenPoint(hList, 50, 220));
    // y = 220 lies inside the 250-high list but below the five rows, so the click hits no item.
    m_harness.PumpPending();
    EXPECT_TRUE(Selected(hList).empty());
    EXPECT_EQ(Mark(hList), 2);

    // Keys move the selection and the mark with it.
    m_harness.Click(enMouseButton::Left, CellPoint(hList, 1, 0));
    // Starting at row 1, two presses of the down key move the selection to row 3.
    m_harness.KeyPress(VK_DOWN);
    m_harness.KeyPress(VK_DOWN);
    m_harness.PumpPending();
    EXPECT_EQ(Selected(hList), std::vector<int>{3});
    EXPECT_EQ(Mark(hList), 3);

    // Emptying the list drops the mark back to -1.
    SendMessageA(hList, LVM_DELETEALLITEMS, 0, 0);
    EXPECT_EQ(Mark(hList), -1);
}

// Shift-click extends the selection from the mark without moving it. Control-click toggles a row
// and moves the mark to that row.
TEST_F(ListViewTest, ShiftAndControlClicksSelectRangesFromTheMarkAndToggle)
{
    const HWND hList = CreateList(6);
    m_harness.Click(enMouseButton::Left, CellPoint(hList, 1, 0));
    m_harness.KeyDown(VK_SHIFT);
    m_harness.Click(enMouseButton::Left, CellPoint(hList, 3, 0));
    m_harness.KeyUp(VK_SHIFT);
    m_harness.PumpPending();
    // The range runs from the mark at row 1 to the shift-clicked row 3, inclusive.
    EXPECT_EQ(Selected(hList), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(Mark(hList), 1);
    m_harness.KeyDown(VK_CONTROL);
    m_harness.Click(enMouseButton::Left, CellPoint(hList, 2, 0));
    // Row 2 is toggled off and row 5 on. The mark follows the last control-clicked row.
    m_harness.Click(enMouseButton::Left, CellPoint(hList, 5, 0));
    m_harness.KeyUp(VK_CONTROL);
    m_harness.PumpPending();
    EXPECT_EQ(Selected(hList), (std::vector<int>{1, 3, 5}));
    EXPECT_EQ(Mark(hList), 5);
}

// With LVS_SINGLESEL, selecting row 2 deselects row 0. Clicking row 3 while OnNotify refuses its
// selection leaves no row selected, because row 2 has already been released.
TEST_F(ListViewTest, SingleSelectionAndARefusedChangeKeepOneSelectedRow)
{
    const HWND hList = CreateList(4, LVS_REPORT | LVS_SINGLESEL);
    LVITEMA state{};
    state.state = LVIS_SELECTED;
    state.stateMask = LVIS_SELECTED;
    SendMessageA(hList, LVM_SETITEMSTATE, 0, reinterpret_cast<LPARAM>(&state));
    SendMessageA(hList, LVM_SETITEMSTATE, 2, reinterpret_cast<LPARAM>(&state));
    EXPECT_EQ(Selected(hList), std::vector<int>{2});
    EXPECT_EQ(SendMessageA(hList, LVM_GETSELECTEDCOUNT, 0, 0), 1);

    // The log is cleared so the search below finds only changes caused by this click.
    m_nRefused = 3;
    m_heard.clear();
    m_harness.Click(enMouseButton::Left, CellPoint(hList, 3, 0));
    m_harness.PumpPending();
    EXPECT_TRUE(Selected(hList).empty()) << "row 2 let go, row 3 was refused";
    const auto changed = std::find_if(
        m_heard.begin(), m_heard.end(),
        [](const Heard& heard) { return heard.code == LVN_ITEMCHANGED && heard.iItem == 2; });
    ASSERT_NE(changed, m_heard.end());
    // The record for row 2 must show the selected bit going from set to clear.
    EXPECT_EQ(changed->uOldState & LVIS_SELECTED, UINT(LVIS_SELECTED));
    EXPECT_EQ(changed->uNewState & LVIS_SELECTED, 0U);
}

// Two left clicks at one point form a double click. The filter on the log drops every other code
// the list sends.
TEST_F(ListViewTest, DoubleClickIsAClickThenADoubleClickAndRightClicksSaySo)
{
    const HWND hList = CreateList(3);
    const POINT pt = CellPoint(hList, 1, 0);
    m_harness.Click(enMouseButton::Left, pt);
    m_harness.Click(enMouseButton::Left, pt);
    m_harness.Click(enMouseButton::Right, CellPoint(hList, 2, 0));
    m_harness.PumpPending();
    EXPECT_EQ(HeardCodes({NM_CLICK, NM_DBLCLK, NM_RCLICK}),
              (std::vector<UINT>{NM_CLICK, NM_DBLCLK, NM_CLICK, NM_RCLICK}));
    const auto dbl = std::find_if(m_heard.begin(), m_heard.end(),
                                  [](const Heard& heard) { return heard.code == NM_DBLCLK; });
    EXPECT_EQ(dbl->iItem, 1);
    // The right click moves the selection to its own row.
    EXPECT_EQ(Selected(hList), std::vector<int>{2}) << "a right click selects its row";
}

// Without LVS_EX_FULLROWSELECT, a point in sub-item 2 is not on the item for LVM_HITTEST, which
// returns -1. LVM_SUBITEMHITTEST still finds row 1, column 2.
TEST_F(ListViewTest, OnlyFullRowSelectionMakesTheWholeRowTheItem)
{
    const HWND hList = CreateList(3);
    LVHITTESTINFO hit{};
    POINT pt = CellPoint(hList, 1, 2);
    // Both hit tests take client coordinates, while CellPoint returns screen ones.
    ScreenToClient(hList, &pt);
    hit.pt = pt;
    EXPECT_EQ(SendMessageA(hList, LVM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit)), -1);
    EXPECT_EQ(SendMessageA(hList, LVM_SUBITEMHITTEST, 0, reinterpret_cast<LPARAM>(&hit)), 1);
    EXPECT_EQ(hit.iSubItem, 2);

    SendMessageA(hList, LVM_SETEXTENDEDLISTVIEWSTYLE, LVS_EX_FULLROWSELECT, LVS_EX_FULLROWSELECT);
    // The earlier hit test may have written into hit, so the point is set again before reuse.
    hit.pt = pt;
    EXPECT_EQ(SendMessageA(hList, LVM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit)), 1);
    m_harness.Click(enMouseButton::Left, CellPoint(hList, 1, 2));
    m_harness.PumpPending();
    // With full-row selection on, the click in the third column selects row 1.
    EXPECT_EQ(Selected(hList), std::vector<int>{1});
}

// The list forwards a header click to its parent as LVN_COLUMNCLICK, with the column in iSubItem
// and -1 in iItem.
TEST_F(ListViewTest, HeaderClickBecomesColumnClickWithItsColumn)
{
    const HWND hList = CreateList(2);
    const HWND hHeader = reinterpret_cast<HWND>(SendMessageA(hList, LVM_GETHEADER, 0, 0));
    RECT rc{};
    SendMessageA(hHeader, HDM_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&rc));
    // The click lands in the middle of header item 1, halfway down the header.
    m_harness.Click(enMouseButton::Left,
                    CUiHarness::ScreenPoint(hHeader, (rc.left + rc.right) / 2, rc.bottom / 2));
    m_harness.PumpPending();
    ASSERT_EQ(HeardCodes({LVN_COLUMNCLICK}), std::vector<UINT>{LVN_COLUMNCLICK});
    const auto click =
        std::find_if(m_heard.begin(), m_heard.end(),
                     [](const Heard& heard) { return heard.code == LVN_COLUMNCLICK; });
    EXPECT_EQ(click->iItem, -1);
    EXPECT_EQ(click->iSubItem, 1);

    // A press let go outside the item clicks nothing.
    m_heard.clear();
    // The press is on column 1. The release at x = 5 is over column 0.
    m_harness.MouseDown(enMouseButton::Left,
                        CUiHarness::ScreenPoint(hHeader, (rc.left + rc.right) / 2, rc.bottom / 2));
    m_harness.MouseUp(enMouseButton::Left, CUiHarness::ScreenPoint(hHeader, 5, rc.bottom / 2));
    m_harness.PumpPending();
    EXPECT_TRUE(HeardCodes({LVN_COLUMNCLICK}).empty());
}

// Column 0 is 120 wide, so its divider is at header x = 120. The press there and the release at
// 160 should leave the column 160 wide, so the release point decides rather than the intermediate
// move to 150.
TEST_F(ListViewTest, DraggedDividerResizesTheColumnAndTheRowsFollow)
{
    const HWND hList = CreateList(2);
    const HWND hHeader = reinterpret_cast<HWND>(SendMessageA(hList, LVM_GETHEADER, 0, 0));
    // HDS_FULLDRAG is added through the style bits after the header exists.
    SetWindowLongPtrA(hHeader, GWL_STYLE, GetWindowLongPtrA(hHeader, GWL_STYLE) | HDS_FULLDRAG);
    m_harness.MouseDown(enMouseButton::Left, CUiHarness::ScreenPoint(hHeader, 120, 5));
    m_harness.MouseMove(CUiHarness::ScreenPoint(hHeader, 150, 5));
    m_harness.MouseUp(enMouseButton::Left, CUiHarness::ScreenPoint(hHeader, 160, 5));
    m_harness.PumpPending();
    EXPECT_EQ(SendMessageA(hList, LVM_GETCOLUMNWIDTH, 0, 0), 160);
    RECT rc{};
    rc.top = 1;
    rc.left = LVIR_BOUNDS;
    SendMessageA(hList, LVM_GETSUBITEMRECT, 0, reinterpret_cast<LPARAM>(&rc));
    // Column 1's cell now starts where column 0 ends.
    EXPECT_EQ(rc.left, 160);
}

// The header is created directly under the parent, so its WM_DRAWITEM reaches the fixture's
// handler. Its id of 7 keeps OnNotify from recording its notifications.
TEST_F(ListViewTest, OwnerDrawnHeaderItemIsDrawnByTheParentPressedWhileHeld)
{
    const HWND hHeader =
        CreateWindowExA(0, WC_HEADERA, "", WS_CHILD | WS_VISIBLE | HDS_BUTTONS, 10, 10, 300, 24,
                        m_hParent, reinterpret_cast<HMENU>(7), nullptr, nullptr);
    HDITEMA item{};
    item.mask = HDI_WIDTH | HDI_FORMAT | HDI_LPARAM;
    item.cxy = 100;
    item.fmt = HDF_OWNERDRAW;
    item.lParam = 1234;
    SendMessageA(hHeader, HDM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&item));
    m_harness.PumpPending();
    ASSERT_FALSE(m_draws.empty());
    EXPECT_EQ(m_draws.back().CtlType, UINT(ODT_HEADER));
    EXPECT_EQ(m_draws.back().CtlID, 7U);
    // itemData carries the lParam given to the header item.
    EXPECT_EQ(m_draws.back().itemData, 1234U);
    EXPECT_EQ(m_draws.back().itemState & ODS_SELECTED, 0U);
    // The rectangle of the only item ends at its 100-pixel width.
    EXPECT_EQ(m_draws.back().rcItem.right, 100);

    m_draws.clear();
    // While the button is held over an HDS_BUTTONS item, the item is redrawn as selected.
    m_harness.MouseDown(enMouseButton::Left, CUiHarness::ScreenPoint(hHeader, 40, 10));
    m_harness.PumpPending();
    ASSERT_FALSE(m_draws.empty());
    EXPECT_EQ(m_draws.back().itemState & ODS_SELECTED, UINT(ODS_SELECTED));
    m_harness.MouseUp(enMouseButton::Left, CUiHarness::ScreenPoint(hHeader, 40, 10));
    m_harness.PumpPending();
    EXPECT_EQ(m_draws.back().itemState & ODS_SELECTED, 0U);
}

// The range is 10..60. Positions set past an end are clamped, while a step past the top wraps
// round from the bottom.
TEST_F(ListViewTest, ProgressBarKeepsItsPositionInRangeAndStepsRoundTheTop)
{
    const HWND hBar = CreateWindowExA(0, PROGRESS_CLASSA, "", WS_CHILD | WS_VISIBLE, 10, 270, 300,
                                      20, m_hParent, nullptr, nullptr, nullptr);
    SendMessageA(hBar, PBM_SETRANGE32, 10, 60);
    // PBM_SETPOS returns the previous position. That is the low end, 10, and the new position of
    // 100 is clamped to 60.
    EXPECT_EQ(SendMessageA(hBar, PBM_SETPOS, 100, 0), 10) << "the old position";
    EXPECT_EQ(SendMessageA(hBar, PBM_GETPOS, 0, 0), 60);
    SendMessageA(hBar, PBM_SETPOS, 50, 0);
    SendMessageA(hBar, PBM_SETSTEP, 15, 0);
    // PBM_STEPIT returns the old position, 50. The new one, 50 + 15 = 65, overshoots 60 by 5 and
    // wraps to 10 + 5 = 15.
    EXPECT_EQ(SendMessageA(hBar, PBM_STEPIT, 0, 0), 50);
    EXPECT_EQ(SendMessageA(hBar, PBM_GETPOS, 0, 0), 15);
    // PBM_DELTAPOS also returns the old position. Here 15 - 20 = -5 is clamped to the low end, 10,
    // instead of wrapping.
    EXPECT_EQ(SendMessageA(hBar, PBM_DELTAPOS, static_cast<WPARAM>(-20), 0), 15);
    EXPECT_EQ(SendMessageA(hBar, PBM_GETPOS, 0, 0), 10);
    PBRANGE range{};
    // With FALSE the message returns the high limit and fills the PBRANGE with both ends.
    EXPECT_EQ(SendMessageA(hBar, PBM_GETRANGE, FALSE, reinterpret_cast<LPARAM>(&range)), 60);
    EXPECT_EQ(range.iLow, 10);
}

TEST_F(ListViewTest, ReportWithGridLinesFullRowSelectionAndColoursLooksRight)
{
    // Checks pixels of a report with grid lines and full-row selection after a click on row 3,
    // column 1, and saves a picture of the whole parent.
    const HWND hList = CreateList(12);
    SendMessageA(hList, LVM_SETEXTENDEDLISTVIEWSTYLE, 0, LVS_EX_GRIDLINES | LVS_EX_FULLROWSELECT);
    SendMessageA(hList, LVM_SETBKCOLOR, 0, RGB(224, 224, 224));
    SendMessageA(hList, LVM_SETTEXTBKCOLOR, 0, RGB(224, 224, 224));
    SendMessageA(hList, LVM_SETTEXTCOLOR, 0, RGB(0, 0, 128));
    const HWND hBar = CreateWindowExA(0, PROGRESS_CLASSA, "", WS_CHILD | WS_VISIBLE, 10, 270, 360,
                                      18, m_hParent, nullptr, nullptr, nullptr);
    SendMessageA(hBar, PBM_SETPOS, 45, 0);
    SetFocus(hList);
    m_harness.Click(enMouseButton::Left, CellPoint(hList, 3, 1));
    m_harness.PumpPending();

    const WindowPicture picture = ClientPicture(hList);
    // Row 3's bounds come from LVIR_BOUNDS placed in left, before the call.
    RECT rcRow{};
    rcRow.left = LVIR_BOUNDS;
    SendMessageA(hList, LVM_GETITEMRECT, 3, reinterpret_cast<LPARAM>(&rcRow));
    // Full-row selection with the focus on the list should paint the highlight colour near the
    // right end of the row, in the last column.
    EXPECT_EQ(picture.GetPixel(rcRow.right - 3, rcRow.top + 2),
              SurfacePixel(GetSysColor(COLOR_HIGHLIGHT)));
    // Three pixels above row 3 lies row 2, which keeps the background colour.
    EXPECT_EQ(picture.GetPixel(rcRow.right - 3, rcRow.top - 3), SurfacePixel(RGB(224, 224, 224)));
    // The grid line under the row above runs across every column.
    for (const int x : {5, 150, rcRow.right - 3})
        EXPECT_EQ(picture.GetPixel(x, rcRow.top - 1), SurfacePixel(GetSysColor(COLOR_BTNFACE)));
    // The picture is written to the suite's output directory under a fixed name.
    const std::string path = std::string(SUITE_OUTPUT_DIR) + "/list-view-report.bmp";
    SaveWindowPicture(m_hParent, path.c_str());
}

// A column's left and right ends in the list's client area, as the header
// shows it and as the rows' cells do.
struct ColumnSpan
{
    // The span is half-open: nLeft is in the column, nRight is not, matching how it is printed.
    int nLeft;
    int nRight;
    // The defaulted comparison is what lets EXPECT_EQ compare spans.
    bool operator==(const ColumnSpan&) const = default;
};

// Used by gtest to print spans in failure messages.
std::ostream& operator<<(std::ostream& out, const ColumnSpan& span)
{
    return out << "[" << span.nLeft << ", " << span.nRight << ")";
}

// Header item rectangles are in header coordinates. Mapping both corners into the list's client
// area makes them directly comparable with cell rectangles.
ColumnSpan HeaderSpan(HWND hList, int nColumn)
{
    const HWND hHeader = reinterpret_cast<HWND>(SendMessageA(hList, LVM_GETHEADER, 0, 0));
    RECT rc{};
    SendMessageA(hHeader, HDM_GETITEMRECT, static_cast<WPARAM>(nColumn),
                 reinterpret_cast<LPARAM>(&rc));
    // The RECT is passed as its two POINTs, top-left and bottom-right.
    MapWindowPoints(hHeader, hList, reinterpret_cast<POINT*>(&rc), 2);
    return ColumnSpan{rc.left, rc.right};
}

// The first column's bounds are the whole row's; its label, without images,
// is the cell.
ColumnSpan CellSpan(HWND hList, int nItem, int nColumn)
{
    // Sub-item and rectangle kind go in top and left, as in CellPoint.
    RECT rc{};
    rc.top = nColumn;
    rc.left = nColumn == 0 ? LVIR_LABEL : LVIR_BOUNDS;
    SendMessageA(hList, LVM_GETSUBITEMRECT, static_cast<WPARAM>(nItem),
                 reinterpret_cast<LPARAM>(&rc));
    return ColumnSpan{rc.left, rc.right};
}

// Columns totalling 530 pixels overflow the list, which gains a horizontal scroll bar. Every
// scroll step must shift the header and the rows by the same amount.
TEST_F(ListViewTest, ColumnsWiderThanTheListScrollTheHeaderAndTheRowsTogether)
{
    const HWND hList = CreateList(4);
    SendMessageA(hList, LVM_SETEXTENDEDLISTVIEWSTYLE, 0, LVS_EX_GRIDLINES);
    const int widths[] = {200, 150, 180};
    for (int i = 0; i < 3; ++i)
        SendMessageA(hList, LVM_SETCOLUMNWIDTH, static_cast<WPARAM>(i), widths[i]);
    RECT client{};
    GetClientRect(hList, &client);
    ASSERT_TRUE(GetWindowLongPtrA(hList, GWL_STYLE) & WS_HSCROLL);
    SCROLLINFO bar{sizeof(SCROLLINFO), SIF_ALL, 0, 0, 0, 0, 0};
    GetScrollInfo(hList, SB_HORZ, &bar);
    // The range runs from 0 to total width minus one, and the page is the client width.
    EXPECT_EQ(bar.nMax, 200 + 150 + 180 - 1);
    EXPECT_EQ(bar.nPage, static_cast<UINT>(client.right));
    // The largest position is the total minus the client width. For a client 356 wide that would
    // be 174, which leaves column 2 at [176, 356).
    const int nFarthest = 200 + 150 + 180 - client.right;

    // The four codes run in sequence from the left edge. After the first line right and the page
    // right, one line left still leaves a positive position, and SB_RIGHT ends at the far right.
    for (const WORD nCode : {SB_LINERIGHT, SB_PAGERIGHT, SB_LINELEFT, SB_RIGHT})
    {
        SendMessageA(hList, WM_HSCROLL, MAKEWPARAM(nCode, 0), 0);
        const int nPos = GetScrollPos(hList, SB_HORZ);
        EXPECT_GT(nPos, 0) << "after " << nCode;
        // At position p, column 0 starts at -p, and each later column starts where the previous
        // one ended.
        int nLeft = -nPos;
        for (int i = 0; i < 3; ++i)
        {
            const ColumnSpan expected{nLeft, nLeft + widths[i]};
            EXPECT_EQ(HeaderSpan(hList, i), expected) << "column " << i << " after " << nCode;
            EXPECT_EQ(CellSpan(hList, 2, i), expected) << "column " << i << " after " << nCode;
            nLeft += widths[i];
        }
    }
    EXPECT_EQ(GetScrollPos(hList, SB_HORZ), nFarthest);

    // The last column, in view now, answers clicks on its header and cells.
    m_harness.Click(
        enMouseButton::Left,
        CUiHarness::ScreenPoint(hList, (HeaderSpan(hList, 2).nLeft + client.right) / 2, 3));
    m_harness.PumpPending();
    const auto click =
        std::find_if(m_heard.begin(), m_heard.end(),
                     [](const Heard& heard) { return heard.code == LVN_COLUMNCLICK; });
    ASSERT_NE(click, m_heard.end());
    EXPECT_EQ(click->iSubItem, 2);
    RECT rcRow{};
    rcRow.left = LVIR_BOUNDS;
    SendMessageA(hList, LVM_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&rcRow));
    // Twenty pixels in from the right edge of row 1 must fall in the last column.
    LVHITTESTINFO hit{POINT{client.right - 20, (rcRow.top + rcRow.bottom) / 2}, 0, -1, -1};
    EXPECT_EQ(SendMessageA(hList, LVM_SUBITEMHITTEST, 0, reinterpret_cast<LPARAM>(&hit)), 1);
    EXPECT_EQ(hit.iSubItem, 2);
    // The grid line after the second column is painted where it was moved.
    UpdateWindow(hList);
    // Column 1 ends at 200 + 150 = 350, so the line's last pixel at 349 appears shifted left by
    // the scroll position.
    EXPECT_EQ(ClientPicture(hList).GetPixel(200 + 150 - 1 - nFarthest, rcRow.top + 3),
              SurfacePixel(GetSysColor(COLOR_BTNFACE)));
}

// The list box and the list view scroll alike: the same steps move the
// first shown row the same way, by each list's own page.
constexpr int kScrolledRows = 30;

// Each step is played on either a list box or a list view through the same messages. The list box
// gets LB_SETCURSEL where the list view gets LVM_ENSUREVISIBLE.
enum class enScrollStep
{
    WheelDown,
    PageDown,
    Bottom,
    LineUp,
    Top,
    Show20,
    Show2,
    KeyEnd,
    KeyHome,
};

struct ScrollCase
{
    const char* pszName;
    std::vector<enScrollStep> steps;
    // The first shown row expected: a + b * page.
    int a;
    // The expected first shown row is a + b * page. For the Bottom case with a page of 5 rows that
    // is 30 - 5 = 25.
    int b;
};

// Each test runs one scroll case against one kind of list. The bool picks a list view (true) or a
// list box (false).
class ListScrollTest : public ListViewTest,
                       public testing::WithParamInterface<std::tuple<bool, ScrollCase>>
{
protected:
    HWND CreateScrolledList(bool bListView)
    {
        if (bListView)
        {
            // The list view is shrunk to 140 pixels high so that, with its header, only a few of
            // the 30 rows fit in a page.
            const HWND hList = CreateList(kScrolledRows);
            SetWindowPos(hList, nullptr, 0, 0, 360, 140, SWP_NOMOVE | SWP_NOZORDER);
            return hList;
        }
        const HWND hList = CreateWindowExA(0, "ListBox", "", WS_CHILD | WS_VISIBLE | WS_VSCROLL, 10,
                                           10, 200, 120, m_hParent, nullptr, nullptr, nullptr);
        for (int i = 0; i < kScrolledRows; ++i)
        {
            const std::string text = "row " + std::to_string(i);
            SendMessageA(hList, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
        }
        return hList;
    }

    static int Top(HWND hList, bool bListView)
    {
        return static_cast<int>(
            SendMessageA(hList, bListView ? LVM_GETTOPINDEX : LB_GETTOPINDEX, 0, 0));
    }

    // For the list box, the integer division counts only rows that fit whole in the client area.
    static int Page(HWND hList, bool bListView)
    {
        if (bListView)
            return static_cast<int>(SendMessageA(hList, LVM_GETCOUNTPERPAGE, 0, 0));
        RECT client{};
        GetClientRect(hList, &client);
        return client.bottom / static_cast<int>(SendMessageA(hList, LB_GETITEMHEIGHT, 0, 0));
    }

    static void Play(HWND hList, bool bListView, enScrollStep step)
    {
        // WM_VSCROLL takes the scroll code in the low word of wParam.
        const auto scroll = [hList](WORD nCode)
        { SendMessageA(hList, WM_VSCROLL, MAKEWPARAM(nCode, 0), 0); };
        const auto show = [hList, bListView](int nItem)
        {
            SendMessageA(hList, bListView ? LVM_ENSUREVISIBLE : LB_SETCURSEL,
                         static_cast<WPARAM>(nItem), 0);
        };
        switch (step)
        {
        case enScrollStep::WheelDown:
            // The delta is in the high word of wParam, and a negative delta turns the wheel one
            // notch toward scrolling down.
            SendMessageA(hList, WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-WHEEL_DELTA)), 0);
            return;
        case enScrollStep::PageDown:
            return scroll(SB_PAGEDOWN);
        case enScrollStep::Bottom:
            return scroll(SB_BOTTOM);
        case enScrollStep::LineUp:
            return scroll(SB_LINEUP);
        case enScrollStep::Top:
            return scroll(SB_TOP);
        case enScrollStep::Show20:
            return show(20);
        case enScrollStep::Show2:
            return show(2);
        case enScrollStep::KeyEnd:
            SendMessageA(hList, WM_KEYDOWN, VK_END, 0);
            return;
        case enScrollStep::KeyHome:
            SendMessageA(hList, WM_KEYDOWN, VK_HOME, 0);
            return;
        }
    }
};

TEST_P(ListScrollTest, StepsMoveTheFirstShownRowByThePage)
{
    // The page is measured after creation. It must be between 3 and 9 rows so that every case's
    // expected row stays within the 30 rows.
    const auto& [bListView, testCase] = GetParam();
    const HWND hList = CreateScrolledList(bListView);
    const int nPage = Page(hList, bListView);
    ASSERT_GT(nPage, 2);
    ASSERT_LT(nPage, 10);
    for (const enScrollStep step : testCase.steps)
        Play(hList, bListView, step);
    const int nExpected = testCase.a + testCase.b * nPage;
    EXPECT_EQ(Top(hList, bListView), nExpected);
    SCROLLINFO info{sizeof(SCROLLINFO), SIF_POS, 0, 0, 0, 0, 0};
    GetScrollInfo(hList, SB_VERT, &info);
    // The vertical scroll bar's position must equal the first shown row.
    EXPECT_EQ(info.nPos, nExpected) << "the scroll bar follows";
    m_harness.PumpPending();
    // Pictures are written to gtest's temporary directory only when SUITE_KEEP_PICTURES is set.
    if (std::getenv("SUITE_KEEP_PICTURES") != nullptr)
        SaveWindowPicture(hList, (testing::TempDir() + (bListView ? "list-view-" : "list-box-") +
                                  testCase.pszName + ".bmp")
                                     .c_str());
}

// Each of the nine cases runs on both lists. PastTheBottom expects a page down at the bottom to
// stay put. LineUpFromTheTop expects no move above row 0. BringIntoViewBelow expects row 20 to end
// up as the last row shown, with 21 - page on top.
INSTANTIATE_TEST_SUITE_P(
    BothLists, ListScrollTest,
    testing::Combine(
        testing::Bool(),
        testing::Values(
            ScrollCase{"Wheel", {enScrollStep::WheelDown, enScrollStep::WheelDown}, 2, 0},
            ScrollCase{"WheelAndPage", {enScrollStep::WheelDown, enScrollStep::PageDown}, 1, 1},
            ScrollCase{"Bottom", {enScrollStep::Bottom}, kScrolledRows, -1},
            ScrollCase{
                "PastTheBottom", {enScrollStep::Bottom, enScrollStep::PageDown}, kScrolledRows, -1},
            ScrollCase{"LineUpFromTheTop", {enScrollStep::LineUp}, 0, 0},
            ScrollCase{"TopAgain", {enScrollStep::PageDown, enScrollStep::Top}, 0, 0},
            ScrollCase{"BringIntoViewBelow", {enScrollStep::Show20}, 21, -1},
            ScrollCase{"BringIntoViewAbove", {enScrollStep::Show20, enScrollStep::Show2}, 2, 0},
            ScrollCase{"KeysEndAndHome", {enScrollStep::KeyEnd, enScrollStep::KeyHome}, 0, 0})),
    [](const testing::TestParamInfo<std::tuple<bool, ScrollCase>>& info)
    {
        // Test names join the kind of list with the case name, for example ListViewWheel. The case
        // names are therefore kept unique and alphanumeric.
        return std::string(std::get<0>(info.param) ? "ListView" : "ListBox") +
               std::get<1>(info.param).pszName;
    });
} // namespace
