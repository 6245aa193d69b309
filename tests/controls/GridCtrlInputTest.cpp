// The grid under scripted mouse and keys: focus and selection by every
// mouse mode, dividers, keys, the wheel, in-place editing and its
// notifications, sorting, and the title tip's routing.
#include "ControlTestSupport.h"
#include "GridCtrl.h"
#include "HeapPeak.h"
#include "WinProfile.h"

#include <functional>
#include <string>
#include <vector>

namespace
{
// A parent that also records the grid's own notifications.
class CGridParent : public CTestParent
{
public:
    using CTestParent::CTestParent;
    std::vector<GridNotification> gridNotes;

protected:
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override
    {
        const auto* pHeader = reinterpret_cast<const NMHDR*>(lParam);
        if (pHeader->idFrom == 100)
        {
            gridNotes.push_back(*reinterpret_cast<const GridNotification*>(lParam));
            *pResult = 0;
            return TRUE;
        }
        return CTestParent::OnNotify(wParam, lParam, pResult);
    }
};

class GridCtrlInputTest : public testing::Test
{
protected:
    GridCtrlInputTest()
    {
        m_grid.SetRowCount(30);
        m_grid.SetColumnCount(8);
        m_grid.SetFixedRowCount(1);
        m_grid.SetFixedColumnCount(1);
        m_grid.Create(CRect(0, 0, 300, 200), &m_parent, 100, WS_CHILD | WS_VISIBLE);
        for (int row = 0; row < 30; ++row)
            m_grid.SetRowHeight(row, 20);
        for (int col = 0; col < 8; ++col)
            m_grid.SetColumnWidth(col, 50);
        m_grid.ResetScrollBars();
        m_harness.PumpPending();
        m_parent.gridNotes.clear();
    }

    POINT At(int x, int y) { return CUiHarness::ScreenPoint(m_grid.m_hWnd, x, y); }
    // The centre of a cell while nothing is scrolled.
    POINT Cell(int row, int col) { return At(col * 50 + 25, row * 20 + 10); }
    void Click(POINT pt, UINT nModifier = 0) { LeftClick(m_harness, pt, nModifier); }
    void Drag(POINT from, POINT to)
    {
        m_harness.MouseDown(enMouseButton::Left, from);
        m_harness.MouseMove(to);
        m_harness.MouseUp(enMouseButton::Left, to);
        m_harness.PumpPending();
    }
    // The pointer over a cut-off text in cell (2, 2) of the focused grid;
    // the title tip.
    HWND ShowTitleTipOverCell22()
    {
        m_grid.SetItemText(2, 2, "a text much wider than its cell");
        m_grid.SetFocus();
        m_harness.MouseMove(Cell(2, 2));
        m_harness.PumpPending();
        return ::FindWindowA(TITLETIP_CLASSNAME, nullptr);
    }
    void Press(UINT nKey, UINT nModifier = 0) { PressKey(m_harness, nKey, nModifier); }
    void Type(const char* psz)
    {
        for (; *psz != '\0'; ++psz)
            ::SendMessageA(::GetFocus(), WM_CHAR, static_cast<unsigned char>(*psz), 0);
        m_harness.PumpPending();
    }
    std::string Text(int row, int col) { return LPCSTR(m_grid.GetItemText(row, col)); }

    CFailOnBlockHarness m_harness;
    CGridParent m_parent{CRect(100, 100, 500, 400)};
    CGridCtrl m_grid;
};

TEST_F(GridCtrlInputTest, EveryMouseModeSelectsWhatItShould)
{
    struct Case
    {
        const char* pszName;
        POINT from;
        POINT to;
        CCellRange expected;
    };
    const Case cases[] = {
        {"cells", Cell(2, 2), Cell(4, 3), CCellRange(2, 2, 4, 3)},
        {"rows", Cell(3, 0), Cell(5, 0), CCellRange(3, 1, 5, 7)},
        {"columns", Cell(0, 2), Cell(0, 4), CCellRange(1, 2, 29, 4)},
        {"all", Cell(0, 0), Cell(0, 0), CCellRange(1, 1, 29, 7)},
    };
    for (const Case& c : cases)
    {
        m_grid.ResetSelectedRange();
        Drag(c.from, c.to);
        EXPECT_EQ(m_grid.GetSelectedCellRange(), c.expected) << c.pszName;
        const CCellRange range = m_grid.GetSelectedCellRange();
        EXPECT_EQ(m_grid.GetSelectedCount(), range.GetRowSpan() * range.GetColSpan()) << c.pszName;
    }
    // Every release on a cell is told to the parent as a command.
    ASSERT_FALSE(m_parent.commands.empty());
    EXPECT_EQ(m_parent.commands.back().nId, 100U);
    EXPECT_EQ(m_parent.commands.back().hWndControl, m_grid.m_hWnd);
}

TEST_F(GridCtrlInputTest, FocusNotificationsShiftAndCtrlSelection)
{
    Click(Cell(2, 2));
    EXPECT_EQ(m_grid.GetFocusCell(), CCellID(2, 2));
    ASSERT_EQ(m_parent.gridNotes.size(), 1U);
    EXPECT_EQ(int(m_parent.gridNotes[0].hdr.code), GVN_SELCHANGED);
    Click(Cell(3, 3));
    ASSERT_EQ(m_parent.gridNotes.size(), 3U);
    EXPECT_EQ(int(m_parent.gridNotes[1].hdr.code), GVN_SELCHANGING);
    EXPECT_EQ(m_parent.gridNotes[1].iRow, 2);
    EXPECT_EQ(int(m_parent.gridNotes[2].hdr.code), GVN_SELCHANGED);

    Click(Cell(5, 4), VK_SHIFT);
    EXPECT_EQ(m_grid.GetSelectedCellRange(), CCellRange(3, 3, 5, 4));
    // Ctrl keeps what was selected and adds the new cell.
    Click(Cell(7, 1), VK_CONTROL);
    EXPECT_EQ(m_grid.GetSelectedCount(), 7);
    EXPECT_TRUE(m_grid.GetItemState(7, 1) & GVIS_SELECTED);
    // With single-row selection the earlier selection goes.
    m_grid.SetSingleRowSelection();
    Click(Cell(8, 1), VK_CONTROL);
    EXPECT_EQ(m_grid.GetSelectedCount(), 1);
}

TEST_F(GridCtrlInputTest, ColumnAndRowDividersSizeAndAutoSize)
{
    // Drag the right edge of column 2 (x = 150) to x = 180.
    Drag(At(149, 10), At(180, 10));
    EXPECT_EQ(m_grid.GetColumnWidth(2), 80);
    // Dragging to the column's own left edge leaves it 0 wide, no less.
    Drag(At(179, 10), At(60, 10));
    EXPECT_EQ(m_grid.GetColumnWidth(2), 0);
    // Row divider: bottom of row 1 (y = 40) down by 10.
    Drag(At(25, 39), At(25, 50));
    EXPECT_EQ(m_grid.GetRowHeight(1), 30);

    // Column 2 is 0 wide now: column 3 ends at x = 150. A double click on
    // its edge fits it to its widest text.
    m_grid.SetItemText(0, 3, "a heading far wider than fifty");
    m_harness.AdvanceClock(1000);
    m_harness.Click(enMouseButton::Left, At(149, 10));
    m_harness.Click(enMouseButton::Left, At(149, 10));
    m_harness.PumpPending();
    EXPECT_GT(m_grid.GetColumnWidth(3), 100);
    // No cell under a resize stays selected or focused by the press.
    EXPECT_EQ(m_grid.GetSelectedCount(), 0);
}

TEST_F(GridCtrlInputTest, KeysMoveTheFocusWrapAndScroll)
{
    Click(Cell(1, 1));
    struct Step
    {
        UINT nKey;
        UINT nModifier;
        CCellID expected;
    };
    const Step steps[] = {
        {VK_RIGHT, 0, CCellID(1, 2)},      {VK_DOWN, 0, CCellID(2, 2)},
        {VK_LEFT, 0, CCellID(2, 1)},       {VK_LEFT, 0, CCellID(2, 1)}, // not into fixed cells
        {VK_UP, 0, CCellID(1, 1)},         {VK_UP, 0, CCellID(1, 1)},
        {VK_END, 0, CCellID(29, 1)},       {VK_HOME, 0, CCellID(1, 1)},
        {VK_TAB, VK_SHIFT, CCellID(1, 1)},
    };
    for (const Step& step : steps)
    {
        Press(step.nKey, step.nModifier);
        EXPECT_EQ(m_grid.GetFocusCell(), step.expected) << step.nKey;
    }
    // Tab at the end of a row wraps to the next row's first column.
    m_grid.SetFocusCell(3, 7);
    Press(VK_TAB);
    EXPECT_EQ(m_grid.GetFocusCell(), CCellID(4, 1));
    Press(VK_TAB, VK_SHIFT);
    EXPECT_EQ(m_grid.GetFocusCell(), CCellID(3, 7));
    // Tab on the very last cell stays.
    m_grid.SetFocusCell(29, 7);
    Press(VK_TAB);
    EXPECT_EQ(m_grid.GetFocusCell(), CCellID(29, 7));

    // Paging follows the rows scrolled; the focus cell comes into view.
    m_grid.SendMessage(WM_VSCROLL, SB_TOP);
    m_grid.SetFocusCell(1, 1);
    Press(VK_NEXT);
    EXPECT_EQ(m_grid.GetTopleftNonFixedCell().row, 10);
    EXPECT_EQ(m_grid.GetFocusCell(), CCellID(10, 1));
    m_grid.SendMessage(WM_VSCROLL, SB_TOP);
    m_grid.SetFocusCell(9, 1);
    Press(VK_DOWN);
    EXPECT_TRUE(m_grid.IsCellVisible(10, 1));
    // Shift extends the selection from the anchor.
    Press(VK_DOWN, VK_SHIFT);
    EXPECT_EQ(m_grid.GetSelectedCellRange(), CCellRange(10, 1, 11, 1));
}

TEST_F(GridCtrlInputTest, DeleteEmptiesEditableCellsOnly)
{
    m_grid.SetItemText(2, 2, "keep?");
    m_grid.SetItemText(2, 3, "locked");
    m_grid.SetItemState(2, 3, GVIS_READONLY);
    Click(Cell(2, 2));
    m_parent.gridNotes.clear();
    Press(VK_DELETE);
    EXPECT_EQ(Text(2, 2), "");
    EXPECT_TRUE(m_grid.GetModified(2, 2));
    ASSERT_EQ(m_parent.gridNotes.size(), 2U);
    EXPECT_EQ(int(m_parent.gridNotes[0].hdr.code), GVN_BEGINLABELEDIT);
    EXPECT_EQ(int(m_parent.gridNotes[1].hdr.code), GVN_ENDLABELEDIT);

    m_grid.SetFocusCell(2, 3);
    m_parent.gridNotes.clear();
    Press(VK_DELETE);
    EXPECT_EQ(Text(2, 3), "locked");
    EXPECT_TRUE(m_parent.gridNotes.empty());
}

TEST_F(GridCtrlInputTest, WheelScrollsByTheUsersSetting)
{
    struct Case
    {
        const char* pszSetting; // null: no value
        int nDelta;
        int nExpectedTop;
    };
    const Case cases[] = {
        {nullptr, -120, 4}, // three lines by default
        {"5", -120, 6},
        {"-1", -120, 10}, // a page
        {"2", 240, 1},    // up, already at the top
    };
    CProfileStore::SetInMemory(true);
    for (const Case& c : cases)
    {
        CProfileStore::GetApplicationStore().WriteProfileString("Control Panel\\Desktop",
                                                                "WheelScrollLines", c.pszSetting);
        m_grid.OnSettingChange(0, nullptr);
        m_grid.SendMessage(WM_VSCROLL, SB_TOP);
        m_grid.SetFocus();
        m_harness.Wheel(c.nDelta, Cell(3, 3));
        m_harness.PumpPending();
        EXPECT_EQ(m_grid.GetTopleftNonFixedCell().row, c.nExpectedTop)
            << (c.pszSetting != nullptr ? c.pszSetting : "none");
    }
    CProfileStore::ClearMemory();
    CProfileStore::SetInMemory(false);
}

TEST_F(GridCtrlInputTest, EditingBegunByClickAndCharacterEndsWithItsKey)
{
    m_grid.SetItemText(2, 2, "old");
    Click(Cell(2, 2));
    // A press on the focus cell and a release open the editor.
    Click(Cell(2, 2));
    CWnd* pEdit = m_grid.GetDlgItem(IDC_INPLACE_EDIT);
    ASSERT_NE(pEdit, nullptr);
    Type("er");
    m_parent.gridNotes.clear();
    Press(VK_RETURN);
    EXPECT_EQ(m_grid.GetDlgItem(IDC_INPLACE_EDIT), nullptr);
    EXPECT_EQ(Text(2, 2), "older");
    EXPECT_TRUE(m_grid.GetModified(2, 2));
    ASSERT_FALSE(m_parent.gridNotes.empty());
    EXPECT_EQ(int(m_parent.gridNotes.back().hdr.code), GVN_ENDLABELEDIT);

    // A typed character replaces the text; Escape keeps the old one.
    m_grid.SetFocus();
    ::SendMessage(m_grid.m_hWnd, WM_CHAR, 'z', 0);
    m_harness.PumpPending();
    ASSERT_NE(m_grid.GetDlgItem(IDC_INPLACE_EDIT), nullptr);
    Press(VK_ESCAPE);
    EXPECT_EQ(Text(2, 2), "older");

    // Down commits and opens the editor on the cell below.
    m_grid.SetFocus();
    ::SendMessage(m_grid.m_hWnd, WM_CHAR, 'n', 0);
    m_harness.PumpPending();
    Type("ew");
    Press(VK_DOWN);
    EXPECT_EQ(Text(2, 2), "new");
    EXPECT_EQ(m_grid.GetFocusCell(), CCellID(3, 2));
    ASSERT_NE(m_grid.GetDlgItem(IDC_INPLACE_EDIT), nullptr);
    // Focus loss ends the edit too.
    Type("x");
    m_parent.SetFocus();
    m_harness.PumpPending();
    EXPECT_EQ(m_grid.GetDlgItem(IDC_INPLACE_EDIT), nullptr);
    EXPECT_EQ(Text(3, 2), "x");

    // Read-only cells and a read-only grid open nothing.
    m_grid.SetItemState(4, 4, GVIS_READONLY);
    m_grid.SetFocusCell(4, 4);
    m_grid.SetFocus();
    ::SendMessage(m_grid.m_hWnd, WM_CHAR, 'q', 0);
    m_harness.PumpPending();
    EXPECT_EQ(m_grid.GetDlgItem(IDC_INPLACE_EDIT), nullptr);
}

TEST_F(GridCtrlInputTest, ACharacterOfSeveralBytesTypedOnACellOpensTheEditorWithIt)
{
    // A key of a German or other layout types a character that the ANSI
    // page (UTF-8) holds in two to four bytes, one WM_CHAR each.
    for (const char* pszTyped : {"\xC3\xB6", "\xE2\x82\xAC", "\xF0\x9F\x98\x80"})
    {
        SCOPED_TRACE(pszTyped);
        m_grid.SetItemText(2, 2, "old");
        m_grid.SetFocusCell(2, 2);
        m_grid.SetFocus();
        UserQueueKeyStroke(VK_OEM_3, true, KeyStroke{0x27, false, pszTyped});
        UserQueueKeyStroke(VK_OEM_3, false, KeyStroke{0x27, false, nullptr});
        m_harness.PumpPending();
        ASSERT_NE(m_grid.GetDlgItem(IDC_INPLACE_EDIT), nullptr);
        Type("x");
        Press(VK_RETURN);
        EXPECT_EQ(Text(2, 2), std::string(pszTyped) + "x");
    }
}

class GridHugeCellEditTest;

// How an editor opens on a cell and ends again without a change.
struct HugeCellEditCase
{
    const char* pszName;
    std::function<void(GridHugeCellEditTest&)> open;
    std::function<void(GridHugeCellEditTest&)> end;
    bool bCaretAtEnd;  // else all of the text is selected
    int nTextInEditor; // the editor's text is that many bytes short
};

class GridHugeCellEditTest : public GridCtrlInputTest,
                             public testing::WithParamInterface<HugeCellEditCase>
{
public:
    void ClickCell22()
    {
        Click(Cell(2, 2));
        Click(Cell(2, 2));
    }
    void BackspaceOnCell22()
    {
        m_grid.SetFocusCell(2, 2);
        Press(VK_BACK);
    }
    void TypeOnCell21AndMoveRight()
    {
        Type("a");
        Press(VK_RIGHT);
    }
    void GiveTheParentTheFocus()
    {
        m_parent.SetFocus();
        m_harness.PumpPending();
    }
    void PressKey(UINT nKey) { Press(nKey); }
};

// A cell of megabytes opens in its editor without the text being laid out
// whole: it takes a few copies of the text, no more, and the text comes back
// whole when the edit ends without a change.
TEST_P(GridHugeCellEditTest, TheEditorOpensOnACellOfMegabytesAndKeepsItWhole)
{
    const HugeCellEditCase& c = GetParam();
    const std::string text = std::string(4 << 20, 'w') + " the end";
    m_grid.SetItemText(2, 2, text.c_str());
    m_grid.SetFocusCell(2, 1);
    m_grid.SetFocus();
    m_harness.PumpPending();
    size_t nPeak = 0;
    {
        const CHeapPeak heap;
        c.open(*this);
        nPeak = heap.GetPeakGrowth();
    }
    auto* pEdit = static_cast<CEdit*>(m_grid.GetDlgItem(IDC_INPLACE_EDIT));
    ASSERT_NE(pEdit, nullptr);
    m_grid.UpdateWindow();
    pEdit->UpdateWindow();
    DumpPicture(m_grid.m_hWnd, std::string("grid_huge_cell_editor_") + c.pszName);
    if (CHeapPeak::IsCounted())
    {
        EXPECT_LE(nPeak, 8 * text.size()) << "bytes at most, the cell holding " << text.size();
    }
    const int nLength = pEdit->GetWindowTextLength();
    EXPECT_EQ(nLength, int(text.size()) - c.nTextInEditor);
    DWORD dwStart = 0;
    DWORD dwEnd = 0;
    pEdit->SendMessage(EM_GETSEL, reinterpret_cast<WPARAM>(&dwStart),
                       reinterpret_cast<LPARAM>(&dwEnd));
    EXPECT_EQ(dwStart, c.bCaretAtEnd ? DWORD(nLength) : 0U);
    EXPECT_EQ(dwEnd, DWORD(nLength));
    // The caret at the end of the text shows inside the editor.
    POINT ptCaret{};
    ::GetCaretPos(&ptCaret);
    CRect client;
    pEdit->GetClientRect(&client);
    EXPECT_GE(ptCaret.x, client.left);
    EXPECT_LT(ptCaret.x, client.right);

    c.end(*this);
    EXPECT_EQ(m_grid.GetDlgItem(IDC_INPLACE_EDIT), nullptr);
    EXPECT_TRUE(Text(2, 2) == text) << "the cell's text holds " << Text(2, 2).size() << " bytes";
    EXPECT_FALSE(m_grid.GetModified(2, 2));
}

INSTANTIATE_TEST_SUITE_P(
    Openings, GridHugeCellEditTest,
    testing::Values(
        HugeCellEditCase{"ClickEndedByFocusLoss", &GridHugeCellEditTest::ClickCell22,
                         &GridHugeCellEditTest::GiveTheParentTheFocus, true, 0},
        HugeCellEditCase{"BackspaceEndedByEscape", &GridHugeCellEditTest::BackspaceOnCell22,
                         [](GridHugeCellEditTest& test) { test.PressKey(VK_ESCAPE); }, true, 1},
        HugeCellEditCase{"ArrowFromTheCellBeforeEndedByEnter",
                         &GridHugeCellEditTest::TypeOnCell21AndMoveRight,
                         [](GridHugeCellEditTest& test) { test.PressKey(VK_RETURN); }, false, 0}),
    [](const testing::TestParamInfo<HugeCellEditCase>& info) { return info.param.pszName; });

TEST_F(GridCtrlInputTest, SortingKeepsSelectionAndCellsInStep)
{
    const char* texts[] = {"pear", "apple", "fig", "apple", "kiwi"};
    m_grid.SetRowCount(6);
    for (int row = 1; row < 6; ++row)
    {
        m_grid.SetItemText(row, 1, texts[row - 1]);
        m_grid.SetItemData(row, 2, LPARAM(10 - row));
        m_grid.SetItemText(row, 2, std::to_string(10 - row).c_str());
    }
    m_grid.SetSelectedRange(2, 1, 3, 2);
    m_grid.SetFocusCell(2, 1);
    ASSERT_TRUE(m_grid.SortTextItems(1, TRUE));
    EXPECT_EQ(m_grid.GetSelectedCount(), 0);
    EXPECT_FALSE(m_grid.GetFocusCell().IsValid());
    std::vector<std::string> sorted;
    for (int row = 1; row < 6; ++row)
    {
        sorted.push_back(Text(row, 1));
        EXPECT_EQ(m_grid.GetItemState(row, 1) & GVIS_SELECTED, 0U);
    }
    EXPECT_EQ(sorted, (std::vector<std::string>{"apple", "apple", "fig", "kiwi", "pear"}));
    // Rows move whole: "pear" kept its number.
    EXPECT_EQ(Text(5, 2), "9");

    ASSERT_TRUE(m_grid.SortTextItems(1, FALSE));
    EXPECT_EQ(Text(1, 1), "pear");
    const PFNLVCOMPARE byValue = [](LPARAM a, LPARAM b, LPARAM) -> int { return int(a - b); };
    ASSERT_TRUE(m_grid.SortItems(byValue, 2, TRUE));
    for (int row = 1; row < 5; ++row)
        EXPECT_LT(m_grid.GetItemData(row, 2), m_grid.GetItemData(row + 1, 2));

    // Fewer than two rows to sort: FALSE, nothing changes.
    m_grid.SetRowCount(2);
    m_grid.SetSelectedRange(1, 1, 1, 1);
    EXPECT_FALSE(m_grid.SortTextItems(1, TRUE));
    EXPECT_EQ(m_grid.GetSelectedCount(), 1);
}

TEST_F(GridCtrlInputTest, SortingARowRangeRefusesRangesOutsideTheRowsAndClearsTheSelection)
{
    const std::vector<std::string> texts = {"pear", "apple", "fig", "apple", "kiwi"};
    m_grid.SetRowCount(6);
    for (int row = 1; row < 6; ++row)
    {
        m_grid.SetItemText(row, 1, texts[size_t(row - 1)].c_str());
        m_grid.SetItemData(row, 1, LPARAM(row));
    }
    const auto column = [this]
    {
        std::vector<std::string> now;
        for (int row = 1; row < 6; ++row)
            now.push_back(Text(row, 1));
        return now;
    };
    const PFNLVCOMPARE byValue = [](LPARAM a, LPARAM b, LPARAM) -> int { return int(a - b); };

    struct Range
    {
        int nCol;
        int low;
        int high;
    };
    // Before the fixed row, on it, past the last row, reversed, empty, a
    // column outside the grid.
    const Range refused[] = {{1, -1, 4}, {1, 0, 4}, {1, 1, 6},  {1, 2, 100}, {1, -5, -1},
                             {1, 4, 2},  {1, 3, 3}, {1, 2, -2}, {-1, 1, 5},  {8, 1, 5}};
    m_grid.SetSelectedRange(2, 1, 2, 1);
    for (const Range& r : refused)
    {
        EXPECT_FALSE(m_grid.SortTextItems(r.nCol, FALSE, r.low, r.high))
            << r.nCol << " " << r.low << ".." << r.high;
        EXPECT_FALSE(m_grid.SortItems(byValue, r.nCol, FALSE, 0, r.low, r.high))
            << r.nCol << " " << r.low << ".." << r.high;
    }
    EXPECT_FALSE(m_grid.SortItems(nullptr, 1, FALSE, 0, 1, 5));
    EXPECT_EQ(column(), texts);
    EXPECT_EQ(m_grid.GetSelectedCount(), 1); // a refused sort changes nothing

    // A range inside the rows sorts only those rows and, as rows move,
    // drops selection and focus, so no cell keeps a mark.
    const auto expectNoMarks = [this](const char* pszWhen)
    {
        EXPECT_EQ(m_grid.GetSelectedCount(), 0) << pszWhen;
        EXPECT_FALSE(m_grid.GetFocusCell().IsValid()) << pszWhen;
        for (int row = 0; row < 6; ++row)
            for (int col = 0; col < 8; ++col)
                EXPECT_EQ(m_grid.GetItemState(row, col) & (GVIS_SELECTED | GVIS_FOCUSED), 0U)
                    << pszWhen << " " << row << "," << col;
    };
    m_grid.SetFocusCell(2, 1);
    ASSERT_TRUE(m_grid.SortTextItems(1, FALSE, 2, 4));
    EXPECT_EQ(column(), (std::vector<std::string>{"pear", "fig", "apple", "apple", "kiwi"}));
    expectNoMarks("text sort");

    m_grid.SetSelectedRange(2, 1, 2, 1);
    m_grid.SetFocusCell(2, 1);
    ASSERT_TRUE(m_grid.SortItems(byValue, 1, TRUE, 0, 2, -1));
    for (int row = 2; row < 5; ++row)
        EXPECT_LT(m_grid.GetItemData(row, 1), m_grid.GetItemData(row + 1, 1));
    expectNoMarks("value sort");
    m_grid.ResetSelectedRange();
    expectNoMarks("selection cleared");
}

TEST_F(GridCtrlInputTest, ListModeSelectsRowsAndSortsOnHeadingClicks)
{
    m_grid.SetListMode();
    m_grid.SetRowCount(4);
    m_grid.SetItemText(1, 2, "b");
    m_grid.SetItemText(2, 2, "c");
    m_grid.SetItemText(3, 2, "a");
    Click(Cell(2, 3));
    EXPECT_EQ(m_grid.GetSelectedCellRange(), CCellRange(2, 1, 2, 7));
    Click(Cell(0, 2));
    EXPECT_EQ(Text(1, 2), "a");
    m_harness.AdvanceClock(1000); // not a double click
    Click(Cell(0, 2));
    EXPECT_EQ(Text(1, 2), "c");
}

TEST_F(GridCtrlInputTest, GetNextItemWalksInEachDirection)
{
    m_grid.SetItemState(3, 4, GVIS_MODIFIED);
    m_grid.SetItemState(6, 2, GVIS_MODIFIED);
    m_grid.SetItemState(3, 1, GVIS_MODIFIED);
    CCellID start(3, 2);
    EXPECT_EQ(m_grid.GetNextItem(start, GVNI_MODIFIED | GVNI_ALL), CCellID(3, 4));
    EXPECT_EQ(m_grid.GetNextItem(start, GVNI_MODIFIED | GVNI_BELOW), CCellID(6, 2));
    EXPECT_EQ(m_grid.GetNextItem(start, GVNI_MODIFIED | GVNI_TOLEFT), CCellID(3, 1));
    EXPECT_EQ(m_grid.GetNextItem(start, GVNI_MODIFIED | GVNI_ABOVE), CCellID(-1, -1));
    EXPECT_EQ(m_grid.GetNextItem(start, GVNI_MODIFIED), CCellID(-1, -1));
}

TEST_F(GridCtrlInputTest, TitleTipShowsOverTheCellAndPassesInputOn)
{
    const HWND hTip = ShowTitleTipOverCell22();
    ASSERT_NE(hTip, nullptr);
    ASSERT_TRUE(::IsWindowVisible(hTip));
    EXPECT_EQ(::GetCapture(), hTip);
    CRect tip;
    ::GetWindowRect(hTip, tip);
    CRect cell;
    m_grid.GetCellRect(2, 2, cell);
    m_grid.ClientToScreen(cell);
    EXPECT_EQ(tip.TopLeft(), cell.TopLeft());
    EXPECT_GT(tip.Width(), cell.Width());
    DumpPicture(hTip, "grid_title_tip");

    // A click through the tip reaches the grid at the same place.
    m_harness.Click(enMouseButton::Left, Cell(2, 2));
    m_harness.PumpPending();
    EXPECT_EQ(m_grid.GetFocusCell(), CCellID(2, 2));

    // A key hides it and still reaches the grid.
    m_harness.MouseMove(Cell(3, 3));
    m_harness.PumpPending();
    m_grid.SetItemText(3, 3, "another long text for a tip");
    m_harness.MouseMove(Cell(3, 2));
    m_harness.MouseMove(Cell(3, 3));
    m_harness.PumpPending();
    Press(VK_RIGHT);
    EXPECT_FALSE(::IsWindowVisible(hTip));
    EXPECT_NE(::GetCapture(), hTip);

    // Moving out of the grid hides it.
    m_harness.MouseMove(Cell(4, 3));
    m_harness.PumpPending();
    m_harness.MouseMove(CUiHarness::ScreenPoint(m_parent.m_hWnd, 350, 250));
    m_harness.PumpPending();
    EXPECT_FALSE(::IsWindowVisible(hTip));
}

TEST_F(GridCtrlInputTest, ClicksThroughTheTitleTipThatOpenTheEditorHideTheTip)
{
    // A quick triple click: the first click focuses the cell, the pointer
    // stirs and the cell's tip shows, and the next clicks go through the
    // tip and open the cell's editor under it: the tip covered the editor
    // and the text being edited.
    Click(Cell(2, 2));
    m_harness.MouseMove(Cell(3, 3));
    const HWND hTip = ShowTitleTipOverCell22();
    ASSERT_NE(hTip, nullptr);
    ASSERT_TRUE(::IsWindowVisible(hTip));
    Click(Cell(2, 2));
    Click(Cell(2, 2));
    CWnd* pEdit = m_grid.GetDlgItem(IDC_INPLACE_EDIT);
    ASSERT_NE(pEdit, nullptr);
    EXPECT_FALSE(::IsWindowVisible(hTip));
    EXPECT_NE(::GetCapture(), hTip);
    EXPECT_EQ(::GetFocus(), pEdit->m_hWnd);
    // The pointer resting on the editor brings no tip back over it.
    m_harness.MouseMove(Cell(2, 2));
    m_harness.PumpPending();
    EXPECT_FALSE(::IsWindowVisible(hTip));
}

TEST_F(GridCtrlInputTest, TitleTipHidesOnItsNextMessageOnceTheFocusIsGone)
{
    const HWND hTip = ShowTitleTipOverCell22();
    ASSERT_TRUE(::IsWindowVisible(hTip));
    ::SetFocus(nullptr);
    // Its own hiding brings it messages while the focus is still away.
    ::SendMessageA(hTip, WM_USER, 0, 0);
    EXPECT_FALSE(::IsWindowVisible(hTip));
    EXPECT_NE(::GetCapture(), hTip);
}
} // namespace
