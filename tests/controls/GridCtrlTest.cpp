// The grid's data and its pixels: shape changes, cells and their fields,
// the selection map, geometry, scroll bars and scrolling, sizes from the
// test font, painting and the text file.
#include "GridCtrl.h"
#include "ControlTestSupport.h"

#include "DibTestHelpers.h"
#include "GdiRecorder.h"
#include "ModalAnswers.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <new>
#include <sstream>
#include <string>
#include <vector>

namespace
{
// What the user is told when a file holds more than the grid takes.
constexpr const char* kCutMessage =
    "The file holds more than the grid takes: only part of it was loaded.";

// Each test gets its own harness, a parent window and an uncreated m_grid that MakeGrid turns into
// a window. Members are built in declaration order and destroyed in reverse, so the grid window
// goes before the parent it was created in, and the parent before the harness.
class GridCtrlTest : public testing::Test
{
protected:
    // A grid window of rows x cols (fixed 1 x 1) in the parent's client.
    void MakeGrid(int nRows, int nCols, CRect rect = CRect(0, 0, 300, 200))
    {
        // The shape is set before Create, so the window starts with its rows and columns. Fixed
        // counts come after the counts because the shape tests show a fixed count above the count
        // changes the count itself.
        m_grid.SetRowCount(nRows);
        m_grid.SetColumnCount(nCols);
        m_grid.SetFixedRowCount(1);
        m_grid.SetFixedColumnCount(1);
        ASSERT_TRUE(m_grid.Create(rect, &m_parent, 100, WS_CHILD | WS_VISIBLE));
        // With every row 20 high and every column 50 wide, cell (r, c) covers x 50c to 50c+49 and
        // y 20r to 20r+19. For example, (2, 3) is (150, 40, 199, 59). The geometry, scrolling and
        // painting tests below read their pixel positions from this layout.
        for (int row = 0; row < nRows; ++row)
            m_grid.SetRowHeight(row, 20);
        for (int col = 0; col < nCols; ++col)
            m_grid.SetColumnWidth(col, 50);
        // The scroll ranges are reset after the sizes change so they describe the 50 by 20 cells.
        // Pending messages are then pumped so the window's size and paint reach it before a test
        // reads its client or its pixels.
        m_grid.ResetScrollBars();
        m_harness.PumpPending();
    }

    // Converts to std::string so EXPECT_EQ compares the characters rather than the pointers. A
    // cell outside the grid reads back as an empty string.
    static std::string Text(CGridCtrl& grid, int row, int col)
    {
        return std::string(LPCSTR(grid.GetItemText(row, col)));
    }

    CFailOnBlockHarness m_harness;
    CTestParent m_parent{CRect(100, 100, 500, 400)};
    CGridCtrl m_grid;
};

// A grid whose cells a test draws on a DC of its own.
struct CDrawingGrid : CGridCtrl
{
    using CGridCtrl::DrawCell;
};

// A cell that counts its own deletion.
struct CountedCell : CGridCell
{
    // The counter belongs to the caller and must outlive every cell made with it. In the test
    // below it lives until after DeleteAllItems.
    explicit CountedCell(int* pDeleted) : m_pDeleted(pDeleted) {}
    // The override only takes effect if the grid deletes cells through a CGridCell pointer with a
    // virtual destructor. Each deletion adds one, so the test can tell which replaced cells the
    // grid freed.
    ~CountedCell() override { ++*m_pDeleted; }
    int* m_pDeleted;
};

TEST_F(GridCtrlTest, ShapeChangesKeepCountsFocusAndFormats)
{
    // No window is created: every call in this test works on the grid's data alone.
    CGridCtrl grid;
    EXPECT_EQ(grid.GetRowCount(), 0);
    // Inserting into an empty grid makes the missing row or column first.
    EXPECT_EQ(grid.InsertColumn("Name", DT_RIGHT), 0);
    EXPECT_EQ(grid.GetRowCount(), 1);
    EXPECT_EQ(Text(grid, 0, 0), "Name");
    EXPECT_EQ(grid.InsertColumn("Age", DT_CENTER), 1);
    // With no position given, the row is appended at index 1 and its text goes into column 0.
    EXPECT_EQ(grid.InsertRow("first"), 1);
    EXPECT_EQ(Text(grid, 1, 0), "first");
    // A new row takes the formats of the row above.
    EXPECT_EQ(grid.GetItemFormat(1, 0), UINT(DT_RIGHT));
    EXPECT_EQ(grid.GetItemFormat(1, 1), UINT(DT_CENTER));
    // A column inserted in the middle takes its format in every row.
    EXPECT_EQ(grid.InsertColumn("Mid", DT_LEFT | DT_VCENTER, 1), 1);
    EXPECT_EQ(grid.GetItemFormat(0, 1), UINT(DT_LEFT | DT_VCENTER));
    EXPECT_EQ(grid.GetItemFormat(1, 1), UINT(DT_LEFT | DT_VCENTER));
    EXPECT_EQ(Text(grid, 0, 2), "Age");
    // At this point there are 3 columns and 2 rows. Positions equal to those counts are refused
    // with -1, not treated as an append.
    EXPECT_EQ(grid.InsertColumn("x", 0, 3), -1);
    EXPECT_EQ(grid.InsertRow("x", 2), -1);

    CGridCtrl empty;
    // An empty grid given a row also gets the one column that row's text needs.
    EXPECT_EQ(empty.InsertRow("only"), 0);
    EXPECT_EQ(empty.GetColumnCount(), 1);
    EXPECT_EQ(Text(empty, 0, 0), "only");

    // The four arguments are rows, columns, fixed rows and fixed columns: 10 by 6 with 3 fixed
    // rows and 2 fixed columns.
    CGridCtrl sized(10, 6, 3, 2);
    EXPECT_EQ(sized.GetFixedRowCount(), 3);
    sized.SetFocusCell(5, 4);
    // Shrinking to 2 rows lowers the fixed rows from 3 to 2 and drops the focus cell (5, 4), which
    // no longer exists.
    sized.SetRowCount(2);
    EXPECT_EQ(sized.GetFixedRowCount(), 2);
    EXPECT_FALSE(sized.GetFocusCell().IsValid());
    // A fixed column count above the 6 columns grows the grid to 8 columns instead of being
    // refused.
    sized.SetFixedColumnCount(8);
    EXPECT_EQ(sized.GetColumnCount(), 8);
    // Deleting a fixed column lowers the fixed count from 8 to 7.
    EXPECT_TRUE(sized.DeleteColumn(0));
    EXPECT_EQ(sized.GetFixedColumnCount(), 7);
    // Only rows 0 and 1 remain, so row 5 cannot be deleted.
    EXPECT_FALSE(sized.DeleteRow(5));
    EXPECT_TRUE(sized.DeleteAllItems());
    EXPECT_EQ(sized.GetRowCount() + sized.GetColumnCount() + sized.GetFixedRowCount() +
                  sized.GetFixedColumnCount(),
              0);
}

TEST_F(GridCtrlTest, FocusMovesWithInsertedAndDeletedRowsAndColumns)
{
    // The focus cell (3, 3) lies below and right of the row and column deleted next.
    CGridCtrl grid(6, 6, 1, 1);
    grid.SetFocusCell(3, 3);
    grid.DeleteRow(1);
    EXPECT_EQ(grid.GetFocusCell(), CCellID(-1, -1)); // deleting a row resets focus first
    grid.SetFocusCell(3, 3);
    // Deleting a column also clears the focus rather than moving it one column left.
    grid.DeleteColumn(1);
    EXPECT_EQ(grid.GetFocusCell(), CCellID(-1, -1));
    // Cell (3, 1) now holds what was column 2, which was never given text, so it reads back empty.
    EXPECT_EQ(grid.GetItemText(3, 1), CString());
    // Only the single fixed row survives.
    EXPECT_TRUE(grid.DeleteNonFixedRows());
    EXPECT_EQ(grid.GetRowCount(), 1);
}

TEST_F(GridCtrlTest, CellFieldsAndTheirNeutralValuesOutsideTheGrid)
{
    CGridCtrl grid(3, 3, 1, 1);
    LOGFONT lf{};
    lf.lfHeight = -20;
    std::strcpy(lf.lfFaceName, "Serif");
    GV_ITEM item;
    item.row = 2;
    item.col = 1;
    // All eight mask bits are set, so SetItem writes every field and GetItem, given the same mask,
    // reads every one back.
    item.mask = GVIF_TEXT | GVIF_IMAGE | GVIF_PARAM | GVIF_STATE | GVIF_BKCLR | GVIF_FGCLR |
                GVIF_FORMAT | GVIF_FONT;
    item.szText = "cell";
    item.iImage = 4;
    item.lParam = 77;
    // Read-only state makes (2, 1) not editable, while its neighbour (2, 2) stays editable.
    item.state = GVIS_READONLY;
    item.crBkClr = RGB(1, 2, 3);
    item.crFgClr = RGB(4, 5, 6);
    item.nFormat = DT_RIGHT;
    item.lfFont = lf;
    EXPECT_TRUE(grid.SetItem(&item));

    GV_ITEM back;
    back.row = 2;
    back.col = 1;
    back.mask = item.mask;
    EXPECT_TRUE(grid.GetItem(&back));
    EXPECT_EQ(std::string(LPCSTR(back.szText)), "cell");
    EXPECT_EQ(back.iImage, 4);
    EXPECT_EQ(back.lParam, 77);
    EXPECT_EQ(back.state, UINT(GVIS_READONLY));
    EXPECT_EQ(back.crBkClr, RGB(1, 2, 3));
    EXPECT_EQ(back.crFgClr, RGB(4, 5, 6));
    EXPECT_EQ(back.nFormat, UINT(DT_RIGHT));
    EXPECT_EQ(back.lfFont.lfHeight, -20);
    EXPECT_FALSE(grid.IsCellEditable(2, 1));
    EXPECT_TRUE(grid.IsCellEditable(2, 2));

    // Defaults of a new cell.
    EXPECT_EQ(grid.GetItemImage(1, 1), -1);
    EXPECT_EQ(grid.GetItemBkColour(1, 1), CLR_DEFAULT_CELL);

    // Outside the grid: FALSE and the neutral values.
    back.row = 3;
    EXPECT_FALSE(grid.GetItem(&back));
    EXPECT_FALSE(grid.SetItemText(3, 0, "x"));
    EXPECT_EQ(Text(grid, -1, 0), "");
    EXPECT_EQ(grid.GetItemData(0, 3), 0);
    EXPECT_EQ(grid.GetItemImage(9, 9), -1);
    EXPECT_EQ(grid.GetItemState(9, 9), 0U);
    EXPECT_EQ(grid.GetItemFormat(9, 9), 0U);
    // Outside the grid the colours read 0, not CLR_DEFAULT_CELL as an in-grid default cell does.
    EXPECT_EQ(grid.GetItemBkColour(9, 9), 0U);
    EXPECT_EQ(grid.GetItemFgColour(9, 9), 0U);
    // Even outside the grid the font pointer is not null and carries the grid's own height, so the
    // test dereferences it without a check.
    EXPECT_EQ(grid.GetItemFont(9, 9)->lfHeight, grid.GetItemFont(0, 0)->lfHeight);
    EXPECT_EQ(grid.GetRowHeight(9), -1);
    // A negative width is refused.
    EXPECT_FALSE(grid.SetColumnWidth(1, -2));
}

TEST_F(GridCtrlTest, CellsDrawInTheGridFontUntilGivenOneOfTheirOwn)
{
    CGridCtrl grid(3, 3, 1, 1);
    ASSERT_TRUE(grid.Create(CRect(0, 0, 200, 200), &m_parent, 101, WS_CHILD));
    // A cell outside the grid reports the grid's font, so its height stands for the grid font's
    // height.
    const LONG nGridHeight = grid.GetItemFont(9, 9)->lfHeight;
    LOGFONT own{};
    // The cell's height is 7 away from the grid's, so the two fonts can be told apart.
    own.lfHeight = nGridHeight - 7;
    std::strcpy(own.lfFaceName, "Serif");
    EXPECT_TRUE(grid.SetItemFont(1, 1, &own));
    EXPECT_EQ(grid.GetItemFont(1, 1)->lfHeight, own.lfHeight);
    EXPECT_EQ(grid.GetItemFont(1, 2)->lfHeight, nGridHeight);

    // A font given to the window replaces every cell's, its own too.
    LOGFONT larger = *grid.GetItemFont(1, 2);
    // This font differs from both the grid's height and the cell's own height.
    larger.lfHeight = nGridHeight - 12;
    CFont font;
    ASSERT_TRUE(font.CreateFontIndirect(&larger));
    // After WM_SETFONT, every cell reads the new height, including (1, 1), which had a font of its
    // own; GetItem reports the same.
    grid.SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(font.GetSafeHandle()), 0);
    for (int col = 0; col < 3; ++col)
        EXPECT_EQ(grid.GetItemFont(1, col)->lfHeight, larger.lfHeight) << col;
    GV_ITEM item;
    item.row = 1;
    item.col = 1;
    item.mask = GVIF_FONT;
    ASSERT_TRUE(grid.GetItem(&item));
    EXPECT_EQ(item.lfFont.lfHeight, larger.lfHeight);
}

TEST_F(GridCtrlTest, ModifiedFlagsOfTheGridAndItsCells)
{
    CGridCtrl grid(4, 4, 1, 1);
    // Marking a cell also sets the grid-wide flag, which the next two lines check.
    grid.SetModified(TRUE, 2, 2);
    EXPECT_TRUE(grid.GetModified(2, 2));
    EXPECT_TRUE(grid.GetModified());
    // Row or column 0 asks for the grid-wide flag, not cell (0, 0).
    EXPECT_TRUE(grid.GetModified(0, 0));
    grid.SetModified(FALSE, 2, 2);
    EXPECT_FALSE(grid.GetModified(2, 2));
    grid.SetModified(TRUE, 3, 3);
    // Clearing without a cell clears the grid flag and every cell's flag, as (3, 3) shows.
    grid.SetModified(FALSE);
    EXPECT_FALSE(grid.GetModified(3, 3));
    EXPECT_FALSE(grid.GetModified());
}

TEST_F(GridCtrlTest, SelectionMapFollowsTheCellsOnLargeGrids)
{
    // Rows past 65,535 and wide grids must not share keys.
    CGridCtrl grid(70000, 3, 1, 1);
    // Row 65537 is 65536 + 1. If keys used only the low 16 bits of the row, (65537, 1) would
    // collide with (1, 1) and the count would read 2 instead of 3.
    EXPECT_TRUE(grid.SetItemState(1, 1, GVIS_SELECTED));
    EXPECT_TRUE(grid.SetItemState(65537, 1, GVIS_SELECTED));
    EXPECT_TRUE(grid.SetItemState(1, 2, GVIS_SELECTED));
    EXPECT_EQ(grid.GetSelectedCount(), 3);
    // The selected range spans the smallest and largest selected rows and columns: rows 1 to 65537
    // and columns 1 to 2.
    EXPECT_EQ(grid.GetSelectedCellRange(), CCellRange(1, 1, 65537, 2));
    // Clearing the state takes the cell out of the map, so the count falls from 3 to 2.
    grid.SetItemState(65537, 1, 0);
    EXPECT_EQ(grid.GetSelectedCount(), 2);

    // Shrinking empties the cells it removes, so they leave the map.
    grid.SetItemState(60000, 2, GVIS_SELECTED);
    grid.SetRowCount(50000);
    EXPECT_EQ(grid.GetSelectedCount(), 2);
}

TEST_F(GridCtrlTest, SetCellReplacesAndDeletesTheOldCell)
{
    CGridCtrl grid(3, 3, 1, 1);
    int nDeleted = 0;
    auto* pFirst = new CountedCell(&nDeleted);
    pFirst->szText = "first";
    // The grid takes ownership of the cell; the test never deletes it itself.
    EXPECT_TRUE(grid.SetCell(1, 1, pFirst));
    grid.SetItemState(1, 1, GVIS_SELECTED);
    EXPECT_EQ(grid.GetSelectedCount(), 1);
    // Setting the pointer the cell already holds keeps it. Deleting it here would leave the grid
    // holding a freed cell.
    EXPECT_TRUE(grid.SetCell(1, 1, pFirst)); // the same cell stays
    EXPECT_EQ(nDeleted, 0);

    auto* pSecond = new CountedCell(&nDeleted);
    // With state 0, the new cell is unselected, so replacing the old one also drops (1, 1) from
    // the selection map and the count reads 0.
    pSecond->state = 0;
    EXPECT_TRUE(grid.SetCell(1, 1, pSecond));
    EXPECT_EQ(nDeleted, 1);
    EXPECT_EQ(grid.GetSelectedCount(), 0);
    EXPECT_EQ(grid.GetCell(1, 1), pSecond);

    auto* pSelected = new CGridCell;
    pSelected->state = GVIS_SELECTED;
    // A cell that is already selected when set enters the map at once.
    EXPECT_TRUE(grid.SetCell(2, 2, pSelected));
    EXPECT_EQ(grid.GetSelectedCount(), 1);
    // (5, 5) is outside the 3 by 3 grid, so the call fails. pSelected is already owned by cell (2,
    // 2).
    EXPECT_FALSE(grid.SetCell(5, 5, pSelected));
    // Deleting all items frees pSecond, the second counted cell, so the count reaches 2. pSelected
    // is a plain CGridCell and is not counted.
    grid.DeleteAllItems();
    EXPECT_EQ(nDeleted, 2);
}

TEST_F(GridCtrlTest, GeometryOfCellsRangesAndPoints)
{
    MakeGrid(20, 10);
    CRect rect;
    ASSERT_TRUE(m_grid.GetCellRect(0, 0, rect));
    // A cell rectangle includes its last pixel: a 50 by 20 cell at the origin ends at (49, 19).
    EXPECT_EQ(rect, CRect(0, 0, 49, 19));
    ASSERT_TRUE(m_grid.GetCellRect(2, 3, rect));
    EXPECT_EQ(rect, CRect(150, 40, 199, 59));
    // The range rectangle reaches the last cell's far edges.
    ASSERT_TRUE(m_grid.GetCellRangeRect(CCellRange(1, 1, 2, 3), rect));
    EXPECT_EQ(rect, CRect(50, 20, 200, 60));

    struct PointCase
    {
        CPoint point;
        BOOL bAllowFixed;
        CCellID expected;
    };
    // (10, 10) lies in fixed cell (0, 0), which gives -1, -1 when fixed cells are not allowed. In
    // the fixed row, column 1 gives row -1. x 149 and y 39 are the last pixels of column 2 and row
    // 1. A point left of the grid gives column -1.
    const PointCase cases[] = {
        {CPoint(10, 10), TRUE, CCellID(0, 0)},   {CPoint(10, 10), FALSE, CCellID(-1, -1)},
        {CPoint(60, 10), FALSE, CCellID(-1, 1)}, {CPoint(60, 25), FALSE, CCellID(1, 1)},
        {CPoint(149, 39), TRUE, CCellID(1, 2)},  {CPoint(-1, 5), TRUE, CCellID(0, -1)},
    };
    for (const PointCase& c : cases)
        EXPECT_EQ(m_grid.GetCellFromPt(c.point, c.bAllowFixed), c.expected)
            << c.point.x << "," << c.point.y;

    // Both scroll bars show: the client is 300 x 200 less their widths, so
    // row 9 and column 5 are cut by its edges.
    CRect client;
    m_grid.GetClientRect(client);
    ASSERT_LT(client.Height(), 200);
    ASSERT_GT(client.Height(), 180);
    ASSERT_LT(client.Width(), 300);
    ASSERT_GT(client.Width(), 250);
    // The visible range includes row 9 (y 180 to 199) and column 5 (x 250 to 299), which the
    // client's edges cut. The unobstructed range leaves them out and ends at 8 and 4.
    EXPECT_EQ(m_grid.GetVisibleNonFixedCellRange(&rect), CCellRange(1, 1, 9, 5));
    EXPECT_EQ(rect, CRect(0, 0, client.right, client.bottom));
    EXPECT_EQ(m_grid.GetUnobstructedNonFixedCellRange(), CCellRange(1, 1, 8, 4));
    EXPECT_TRUE(m_grid.IsCellVisible(9, 5));
    EXPECT_FALSE(m_grid.IsCellVisible(10, 5));
    EXPECT_FALSE(m_grid.IsCellVisible(1, 6));
    // 10 columns of 50 make 500, and 20 rows of 20 make 400.
    EXPECT_EQ(m_grid.GetVirtualWidth(), 500);
    EXPECT_EQ(m_grid.GetVirtualHeight(), 400);
    EXPECT_EQ(m_grid.GetTopleftNonFixedCell(), CCellID(1, 1));

    // Column 4 at 20 wide moves column 5 to x 200 to 249, inside a client over 250 wide, so column
    // 5 is now whole.
    m_grid.SetColumnWidth(4, 20); // column 5 now ends inside
    EXPECT_EQ(m_grid.GetUnobstructedNonFixedCellRange().GetMaxCol(), 5);
}

TEST_F(GridCtrlTest, ScrollBarsAndLineAndPageScrolling)
{
    MakeGrid(20, 10);
    CRect client;
    m_grid.GetClientRect(client);
    // The vertical page is the client height less the 20-pixel fixed row, which never scrolls.
    const int nPageHeight = client.Height() - 20;
    SCROLLINFO si{};
    si.cbSize = sizeof(si);
    m_grid.GetScrollInfo(SB_VERT, &si, SIF_ALL);
    // Scrolling covers only the non-fixed part: 400 − 20 − 1 = 379 vertically and 500 − 50 − 1 =
    // 449 horizontally.
    EXPECT_EQ(si.nMax, 400 - 20 - 1);
    EXPECT_EQ(si.nPage, UINT(nPageHeight));
    m_grid.GetScrollInfo(SB_HORZ, &si, SIF_ALL);
    EXPECT_EQ(si.nMax, 500 - 50 - 1);
    EXPECT_EQ(si.nPage, UINT(client.Width() - 50));

    // One line is one 20-pixel row, so row 2 becomes the top non-fixed row.
    m_grid.SendMessage(WM_VSCROLL, SB_LINEDOWN, 0);
    EXPECT_EQ(m_grid.GetScrollPos32(SB_VERT), 20);
    EXPECT_EQ(m_grid.GetTopleftNonFixedCell(), CCellID(2, 1));
    CRect rect;
    // Row 1 is scrolled away and has no rectangle. Row 2 now sits just under the fixed row, at top
    // 20.
    EXPECT_FALSE(m_grid.GetCellRect(1, 1, rect)); // scrolled away
    ASSERT_TRUE(m_grid.GetCellRect(2, 1, rect));
    EXPECT_EQ(rect.top, 20);
    m_grid.SendMessage(WM_VSCROLL, SB_LINEUP, 0);
    EXPECT_EQ(m_grid.GetScrollPos32(SB_VERT), 0);
    m_grid.SendMessage(WM_VSCROLL, SB_LINEUP, 0); // at the top nothing moves
    EXPECT_EQ(m_grid.GetScrollPos32(SB_VERT), 0);

    m_grid.SendMessage(WM_VSCROLL, SB_PAGEDOWN, 0);
    EXPECT_EQ(m_grid.GetScrollPos32(SB_VERT), nPageHeight);
    // The bottom: the last position the page allows, the first row whose
    // top reaches it at the top.
    m_grid.SendMessage(WM_VSCROLL, SB_BOTTOM, 0);
    // The last position lets one full page end at the grid's end. For a client 183 high the page
    // is 163 and nLast is 217, so the top row is 1 + 236 / 20 = 12, the first whose top (220)
    // reaches 217.
    const int nLast = 400 - 20 - nPageHeight;
    EXPECT_EQ(m_grid.GetScrollPos32(SB_VERT), nLast);
    EXPECT_EQ(m_grid.GetTopleftNonFixedCell().row, 1 + (nLast + 19) / 20);
    m_grid.SendMessage(WM_VSCROLL, SB_TOP, 0);
    // After returning to the top, one line right makes column 2 the left-most non-fixed column.
    m_grid.SendMessage(WM_HSCROLL, SB_LINERIGHT, 0);
    EXPECT_EQ(m_grid.GetTopleftNonFixedCell(), CCellID(1, 2));

    // EnsureVisible brings the last cell in whole.
    m_grid.EnsureVisible(19, 9);
    ASSERT_TRUE(m_grid.GetCellRect(19, 9, rect));
    EXPECT_LE(rect.bottom, client.bottom);
    EXPECT_LE(rect.right, client.right);

    // A grid whose cells fit has no scrolling.
    m_grid.SetRowCount(3);
    m_grid.SetColumnCount(3);
    m_grid.ResetScrollBars();
    m_grid.GetScrollInfo(SB_VERT, &si, SIF_RANGE);
    EXPECT_EQ(si.nMax, 0);
}

TEST_F(GridCtrlTest, SizesFromTheFontAndExpandingToFit)
{
    MakeGrid(3, 3);
    m_grid.SetItemText(1, 1, "a much longer text");
    m_grid.SetItemText(2, 2, "x");
    // The expected sizes are measured with the grid's own font, so they match what the grid
    // measures. The old font is selected back before the DC goes.
    CClientDC dc(&m_grid);
    CFont* pOld =
        dc.SelectObject(CFont::FromHandle(reinterpret_cast<HFONT>(m_grid.SendMessage(WM_GETFONT))));
    const CSize text = dc.GetTextExtent("a much longer text");
    const CSize space = dc.GetTextExtent(" ");
    dc.SelectObject(pOld);

    ASSERT_TRUE(m_grid.AutoSizeColumn(1));
    // An auto-sized column is the text width plus four space widths. An auto-sized row is the text
    // height plus two space widths, taken from the width, not the height, of a space.
    EXPECT_EQ(m_grid.GetColumnWidth(1), text.cx + 4 * space.cx);
    ASSERT_TRUE(m_grid.AutoSizeRow(1));
    EXPECT_EQ(m_grid.GetRowHeight(1), text.cy + 2 * space.cx);
    // Column 7 does not exist in this 3-column grid.
    EXPECT_FALSE(m_grid.AutoSizeColumn(7));

    // AutoSize gives column 1 the same width because its longest text is the one measured above.
    m_grid.AutoSize();
    EXPECT_EQ(m_grid.GetColumnWidth(1), text.cx + 4 * space.cx);

    // 300 pixels over three columns, the remainder to the first.
    m_grid.SetColumnWidth(0, 10);
    m_grid.SetColumnWidth(1, 10);
    m_grid.SetColumnWidth(2, 11);
    m_grid.ExpandColumnsToFit();
    EXPECT_EQ(m_grid.GetColumnWidth(0) + m_grid.GetColumnWidth(1) + m_grid.GetColumnWidth(2), 300);
    EXPECT_EQ(m_grid.GetColumnWidth(0), 100);
    EXPECT_EQ(m_grid.GetColumnWidth(2), 100);
    // Wider than the window: the columns narrow, never below zero.
    m_grid.SetColumnWidth(0, 500);
    m_grid.SetColumnWidth(1, 2);
    m_grid.SetColumnWidth(2, 2);
    m_grid.ExpandColumnsToFit();
    EXPECT_GE(m_grid.GetColumnWidth(1), 0);
    EXPECT_LT(m_grid.GetColumnWidth(0), 500);

    // After DeleteAllItems there are no columns, and ExpandToFit leaves the count at 0.
    CGridCtrl empty;
    ASSERT_TRUE(empty.Create(CRect(0, 0, 100, 100), &m_parent, 101, WS_CHILD));
    empty.DeleteAllItems();
    empty.ExpandToFit(); // nothing to spread over
    EXPECT_EQ(empty.GetColumnCount(), 0);
}

TEST_F(GridCtrlTest, PaintsCellsFixedCellsSelectionFocusAndLines)
{
    MakeGrid(6, 5);
    m_grid.SetItemBkColour(2, 2, RGB(255, 0, 0));
    m_grid.SetItemState(3, 3, GVIS_SELECTED);
    m_grid.SetFocusCell(4, 1);
    m_grid.SetFixedBkColor(RGB(0, 0, 200));
    m_grid.SetGridColor(RGB(0, 255, 0));
    m_grid.SetItemText(1, 1, "Text");
    m_grid.Invalidate();
    m_harness.PumpPending();
    const WindowPicture picture = ClientPictureOf(m_grid.m_hWnd);
    DumpPicture(m_grid.m_hWnd, "grid_paint");

    // Cell (2, 2) covers x 100 to 149 and y 40 to 59. Likewise, (170, 65) lies in the selected
    // cell (3, 3), and (20, 5) lies in the fixed cell (0, 0).
    EXPECT_EQ(picture.GetPixel(105 + 20, 45), PixelOf(RGB(255, 0, 0)));
    EXPECT_EQ(picture.GetPixel(150 + 20, 65), PixelOf(::GetSysColor(COLOR_HIGHLIGHT)));
    EXPECT_EQ(picture.GetPixel(20, 5), PixelOf(RGB(0, 0, 200)));
    // Grid lines along the right and bottom edges of non-fixed cells.
    EXPECT_EQ(picture.GetPixel(99, 30), PixelOf(RGB(0, 255, 0)));
    EXPECT_EQ(picture.GetPixel(75, 39), PixelOf(RGB(0, 255, 0)));
    // The focus cell is framed in black.
    EXPECT_EQ(picture.GetPixel(60, 80), PixelOf(RGB(0, 0, 0)));
    // Right of and below the cells: the background colour.
    EXPECT_EQ(picture.GetPixel(290, 150), PixelOf(m_grid.GetBkColor()));

    m_grid.SetGridLines(GVL_HORZ);
    m_harness.PumpPending();
    const WindowPicture horizontal = ClientPictureOf(m_grid.m_hWnd);
    // With horizontal lines only, the vertical line at x 149 is gone, while the bottom line at y
    // 39 stays.
    EXPECT_NE(horizontal.GetPixel(149, 30), PixelOf(RGB(0, 255, 0)));
    EXPECT_EQ(horizontal.GetPixel(175, 39), PixelOf(RGB(0, 255, 0)));
    m_grid.SetGridLines(GVL_NONE);
    m_harness.PumpPending();
    // The area covers the non-fixed cells of rows 1 to 5 and columns 1 to 4. With no grid lines it
    // holds no line colour at all.
    EXPECT_EQ(CountPixels(ClientPictureOf(m_grid.m_hWnd), CRect(50, 20, 250, 120), RGB(0, 255, 0)),
              0);
}

TEST_F(GridCtrlTest, FixedCellsOnTheFocusLineAreDrawnSunkenAndBold)
{
    MakeGrid(6, 5);
    m_grid.SetItemText(0, 2, "WWW");
    m_grid.SetItemText(0, 3, "WWW");
    // Focus on column 2 puts heading (0, 2) on the focus line, while (0, 3) is off it; both show
    // the same text.
    m_grid.SetFocusCell(2, 2);
    m_grid.Invalidate();
    m_harness.PumpPending();
    const WindowPicture picture = ClientPictureOf(m_grid.m_hWnd);
    DumpPicture(m_grid.m_hWnd, "grid_focus_headings");
    const COLORREF crText = m_grid.GetFixedTextColor();
    // Pixels within 60 of the text colour are counted, so edge-smoothed pixels of the glyphs count
    // too. Bold text in x 100 to 149 must cover more of them than the plain text in x 150 to 199.
    const int nBold = CountPixelsNear(picture, CRect(100, 0, 150, 20), crText, 60);
    const int nPlain = CountPixelsNear(picture, CRect(150, 0, 200, 20), crText, 60);
    EXPECT_GT(nPlain, 0);
    EXPECT_GT(nBold, nPlain);
    // Raised: a light top edge; sunken: the top edge in shadow.
    EXPECT_EQ(picture.GetPixel(170, 0), PixelOf(::GetSysColor(COLOR_3DHIGHLIGHT)));
    EXPECT_NE(picture.GetPixel(120, 0), PixelOf(::GetSysColor(COLOR_3DHIGHLIGHT)));
}

std::string ReadBack(const std::string& path)
{
    // The whole file is read as bytes. A file that cannot be opened reads back as an empty string.
    std::ifstream in(path, std::ios::binary);
    std::stringstream content;
    content << in.rdbuf();
    return content.str();
}

TEST_F(GridCtrlTest, SavedFileLoadsBackAndOlderFilesLoadAsBefore)
{
    CGridCtrl grid(4, 3, 1, 1);
    ASSERT_TRUE(grid.Create(CRect(0, 0, 200, 200), &m_parent, 102, WS_CHILD));
    const char* texts[4][3] = {
        {"Name", "Age", "Note"}, {"Ann", "31", ""}, {"Bob", "", "tall"}, {"", "", ""}};
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 3; ++col)
            grid.SetItemText(row, col, texts[row][col]);
    const std::string path = testing::TempDir() + "grid_file.csv";
    ASSERT_TRUE(grid.Save(path.c_str()));
    // Each row ends in a single line feed and its fields are joined by commas, so empty cells make
    // empty fields and an empty row is ",,".
    EXPECT_EQ(ReadBack(path), "Name,Age,Note\nAnn,31,\nBob,,tall\n,,\n");

    CGridCtrl loaded;
    ASSERT_TRUE(loaded.Create(CRect(0, 0, 200, 200), &m_parent, 103, WS_CHILD));
    ASSERT_TRUE(loaded.Load(path.c_str()));
    ASSERT_EQ(loaded.GetRowCount(), 4);
    ASSERT_EQ(loaded.GetColumnCount(), 3);
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 3; ++col)
            EXPECT_EQ(Text(loaded, row, col), texts[row][col]) << row << "," << col;
    // Loaded cells are given centred, vertically centred, single-line formats.
    EXPECT_EQ(loaded.GetItemFormat(2, 1), UINT(DT_CENTER | DT_VCENTER | DT_SINGLELINE));

    // A file of an older build (title row twice, CR LF, a line too short
    // and one too long, a title ending in a comma) loads as it always did.
    const std::string oldPath = testing::TempDir() + "grid_old.csv";
    const std::string longText(5000, 'w');
    {
        std::ofstream out(oldPath, std::ios::binary);
        // The title "A,B," ends in a comma and so has three fields, the third empty. The repeated
        // title line stays as row 1, "x" fills only column 0, the fourth field of "1,2,3,4" is
        // dropped, and the 5000-character field is kept whole.
        out << "A,B,\r\nA,B,\r\nx\r\n1,2,3,4\r\n" << longText << ",y\r\n";
    }
    ASSERT_TRUE(loaded.Load(oldPath.c_str()));
    ASSERT_EQ(loaded.GetColumnCount(), 3);
    ASSERT_EQ(loaded.GetRowCount(), 5);
    EXPECT_EQ(Text(loaded, 0, 2), "");
    EXPECT_EQ(Text(loaded, 1, 0), "A");
    EXPECT_EQ(Text(loaded, 2, 0), "x");
    EXPECT_EQ(Text(loaded, 2, 1), "");
    EXPECT_EQ(Text(loaded, 3, 2), "3");
    EXPECT_EQ(Text(loaded, 4, 0), longText);
    EXPECT_EQ(Text(loaded, 4, 1), "y");

    // A file that cannot be opened leaves the grid's earlier 5 rows untouched.
    EXPECT_FALSE(loaded.Load((testing::TempDir() + "no/such/file.csv").c_str()));
    EXPECT_EQ(loaded.GetRowCount(), 5); // nothing loaded, nothing lost
    std::remove(path.c_str());
    std::remove(oldPath.c_str());
}
// Writes a file of the given bytes under the test's temporary folder.
std::string WriteFile(const char* pszName, const std::string& content)
{
    // The temporary stream is flushed and closed at the end of its statement, so the file is
    // complete before the path is returned. An existing file of that name is overwritten.
    const std::string path = testing::TempDir() + pszName;
    std::ofstream(path, std::ios::binary) << content;
    return path;
}

TEST_F(GridCtrlTest, LinesEndAtCarriageReturnsLineFeedsOrBoth)
{
    struct Case
    {
        const char* pszName;
        const char* pszText;
    };
    // Every case yields 4 rows of 2 columns. A blank line is an empty row, CR LF counts as one
    // line end, "\n\r\n" ends one line and then a blank one, and a last line with no end still
    // counts.
    const Case cases[] = {
        {"line feeds", "A,B\n1,2\n\n3\n"},
        {"carriage returns", "A,B\r1,2\r\r3\r"},
        {"both", "A,B\r\n1,2\r\n\r\n3\r\n"},
        {"mixed, no end after the last line", "A,B\r1,2\n\r\n3"},
    };
    for (const Case& c : cases)
    {
        const std::string path = WriteFile("grid_line_ends.csv", c.pszText);
        // A new grid for each case, so rows from an earlier case cannot carry over.
        CGridCtrl grid;
        ASSERT_TRUE(grid.Create(CRect(0, 0, 200, 200), &m_parent, 104, WS_CHILD));
        ASSERT_TRUE(grid.Load(path.c_str())) << c.pszName;
        ASSERT_EQ(grid.GetColumnCount(), 2) << c.pszName;
        ASSERT_EQ(grid.GetRowCount(), 4) << c.pszName;
        const char* expected[4][2] = {{"A", "B"}, {"1", "2"}, {"", ""}, {"3", ""}};
        for (int row = 0; row < 4; ++row)
            for (int col = 0; col < 2; ++col)
                EXPECT_EQ(Text(grid, row, col), expected[row][col])
                    << c.pszName << " " << row << "," << col;
        std::remove(path.c_str());
    }
}

TEST_F(GridCtrlTest, ALoadedFileShowsFromItsFirstRowAndColumn)
{
    // A grid scrolled down and right, then a file as large: its title row
    // and first column show, as when each row and column went in one by one.
    MakeGrid(200, 40);
    // 200 rows of 20 and 40 columns of 50 leave room for both positions.
    ASSERT_TRUE(m_grid.SetScrollPos32(SB_VERT, 1000));
    ASSERT_TRUE(m_grid.SetScrollPos32(SB_HORZ, 600));
    ASSERT_EQ(m_grid.GetScrollPos32(SB_VERT), 1000);
    std::string text;
    for (int row = 0; row < 300; ++row)
    {
        text += "R" + std::to_string(row);
        for (int col = 1; col < 40; ++col)
            text += ",field " + std::to_string(col);
        text += "\n";
    }
    const std::string path = WriteFile("grid_scrolled.csv", text);
    ASSERT_TRUE(m_grid.Load(path.c_str()));
    m_harness.PumpPending();
    // After the load both positions return to 0, and the top-left non-fixed cell is expected to be
    // (0, 0), the very first cell.
    EXPECT_EQ(m_grid.GetScrollPos32(SB_VERT), 0);
    EXPECT_EQ(m_grid.GetScrollPos32(SB_HORZ), 0);
    const CCellID topLeft = m_grid.GetTopleftNonFixedCell();
    EXPECT_EQ(topLeft.row, 0);
    EXPECT_EQ(topLeft.col, 0);
    std::remove(path.c_str());
}

// A table such as users keep: a title line, then rows of ten short fields
// like "17,name17,CT,2024-01-18,51,a17,b,c,d,e".
std::string ShortFieldTable(int nRows)
{
    // The title and every data line have ten fields, so each row fills all ten columns.
    std::string text = "Id,Name,Modality,Date,Age,A,B,C,D,E\n";
    for (int row = 0; row < nRows; ++row)
    {
        const std::string n = std::to_string(row);
        // row % 90 keeps the age field to at most two digits.
        text += n + ",name" + n + ",CT,2024-01-18," + std::to_string(row % 90) + ",a" + n +
                ",b,c,d,e\n";
    }
    return text;
}

TEST_F(GridCtrlTest, AnOrdinaryTableOfMoreThanAMillionCellsLoadsWholeAndSavesBack)
{
    // More than a million cells of fewer than ten bytes each.
    constexpr int kRows = 110000;
    // 110000 rows of ten fields make 1.1 million cells, plus the title row.
    const std::string text = ShortFieldTable(kRows);
    const std::string path = WriteFile("grid_ordinary.csv", text);
    // Dialog requests are cleared first, so the empty list afterwards shows this load raised no
    // cut message.
    ClearModalRequests();
    EXPECT_TRUE(m_grid.Load(path.c_str()));
    EXPECT_TRUE(GetModalRequests().empty());
    ASSERT_EQ(m_grid.GetColumnCount(), 10);
    ASSERT_EQ(m_grid.GetRowCount(), kRows + 1);
    // Row kRows holds data line kRows − 1, because the title takes row 0, and column 5 holds "a"
    // followed by that number.
    EXPECT_EQ(Text(m_grid, kRows, 5), "a" + std::to_string(kRows - 1));

    const std::string savedPath = testing::TempDir() + "grid_ordinary_saved.csv";
    ASSERT_TRUE(m_grid.Save(savedPath.c_str()));
    const std::string saved = ReadBack(savedPath);
    // Comparing with EXPECT_TRUE avoids printing megabytes on failure; the message gives the two
    // sizes instead.
    EXPECT_TRUE(saved == text) << "saved " << saved.size() << " bytes of " << text.size();
    std::remove(path.c_str());
    std::remove(savedPath.c_str());
}

// A grid whose memory runs out after it made a number of cells.
struct CStarvedGrid : CGridCtrl
{
    explicit CStarvedGrid(int nCellsLeft) : m_nCellsLeft(nCellsLeft) {}
    CGridCell* CreateCell(int nRow, int nCol) override
    {
        // The post-decrement lets exactly nCellsLeft cells be made and throws on the next one.
        // After that one throw the counter is negative, so any later cells are made again.
        if (m_nCellsLeft-- == 0)
            throw std::bad_alloc();
        return CGridCtrl::CreateCell(nRow, nCol);
    }
    int m_nCellsLeft;
};

TEST_F(GridCtrlTest, MemoryRunningOutDuringALoadKeepsTheWholeRowsBefore)
{
    struct Case
    {
        int nCellsLeft;
        int nRowsKept;           // columns kept: 4, or none with no rows
        const char* pszLastText; // the last kept row's last text
    };
    // Out of memory within the title, at the first cell of a row, within a
    // row, and never.
    const Case cases[] = {{2, 0, ""}, {4, 1, "D"}, {10, 2, "4"}, {16, 4, "c"}};
    const std::string path = WriteFile("grid_starved.csv", "A,B,C,D\n1,2,3,4\n5,6,7,8\n9,a,b,c\n");
    for (const Case& c : cases)
    {
        CStarvedGrid grid(c.nCellsLeft);
        const bool bWhole = c.nRowsKept == 4;
        ClearModalRequests();
        testing::internal::CaptureStderr();
        // Load returns FALSE whenever it keeps only part of the file.
        EXPECT_EQ(grid.Load(path.c_str()) != FALSE, bWhole) << c.nCellsLeft;
        const std::string log = testing::internal::GetCapturedStderr();
        ASSERT_EQ(grid.GetRowCount(), c.nRowsKept) << c.nCellsLeft;
        EXPECT_EQ(grid.GetColumnCount(), c.nRowsKept > 0 ? 4 : 0) << c.nCellsLeft;
        for (int row = 0; row < c.nRowsKept; ++row)
            for (int col = 0; col < 4; ++col)
                ASSERT_NE(grid.GetCell(row, col), nullptr) << row << "," << col;
        // With no rows kept, the row index is -1, which reads back as "", matching the case's
        // empty text.
        EXPECT_EQ(Text(grid, c.nRowsKept - 1, 3), c.pszLastText) << c.nCellsLeft;
        if (bWhole)
        {
            EXPECT_TRUE(GetModalRequests().empty());
            continue;
        }
        // A cut load writes a log line naming CGridCtrl::Load and raises exactly one dialog, with
        // the cut message.
        EXPECT_NE(log.find("CGridCtrl::Load"), std::string::npos) << log;
        ASSERT_EQ(GetModalRequests().size(), 1U) << c.nCellsLeft;
        EXPECT_EQ(GetModalRequests()[0].text, kCutMessage);
    }
    std::remove(path.c_str());
}

TEST_F(GridCtrlTest, ATitleLineWiderThanTheGridTakesIsCutWithALogLine)
{
    // One field more than the grid takes as columns, then a data line as
    // wide.
    constexpr int kColumns = 1 << 18;
    std::string line = "T0";
    for (int col = 1; col <= kColumns; ++col)
        line += ",T" + std::to_string(col);
    const std::string path = WriteFile("grid_wide.csv", line + "\n" + line + "\n");
    // Without a window nothing is measured: the test times only the cut.
    ClearModalRequests();
    testing::internal::CaptureStderr();
    // The load fails but keeps the first 2^18 fields of both lines, so the last kept field is
    // T262143.
    EXPECT_FALSE(m_grid.Load(path.c_str()));
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("CGridCtrl::Load"), std::string::npos) << log;
    EXPECT_NE(log.find("more fields than the grid takes"), std::string::npos) << log;
    ASSERT_EQ(GetModalRequests().size(), 1U);
    EXPECT_EQ(GetModalRequests()[0].text, kCutMessage);
    ASSERT_EQ(m_grid.GetColumnCount(), kColumns);
    ASSERT_EQ(m_grid.GetRowCount(), 2);
    const std::string last = "T" + std::to_string(kColumns - 1);
    EXPECT_EQ(Text(m_grid, 0, kColumns - 1), last);
    EXPECT_EQ(Text(m_grid, 1, kColumns - 1), last);
    std::remove(path.c_str());
}

// A grid told how much memory the process has left.
struct CRoomGrid : CGridCtrl
{
    using CGridCtrl::SetMemoryRoomSource;
};

TEST_F(GridCtrlTest, ALoadStopsWhereTheProcessRunsOutOfMemory)
{
    constexpr int kWide = 1 << 18;
    // 2^18 − 1 commas make a title of 2^18 empty fields. Each following line "x" is a whole row of
    // 2^18 cells.
    std::string wideTitleShortLines(kWide - 1, ',');
    for (int row = 0; row < 1000; ++row)
        wideTitleShortLines += "\nx";
    constexpr int kLines = 12 << 10;
    // One "x" and 1023 commas make 1024 fields, and there are 12 × 1024 such lines.
    const std::string emptyFieldsLine = "x" + std::string(1023, ',') + "\n";
    std::string emptyFields;
    // Reserving the full size avoids repeated regrowth while the text, about 12 MB, is appended.
    emptyFields.reserve(emptyFieldsLine.size() * kLines);
    for (int row = 0; row < kLines; ++row)
        emptyFields += emptyFieldsLine;
    const std::string ordinary = ShortFieldTable(20000);

    struct Case
    {
        const char* pszName;
        const std::string& text;
        ULONGLONG nCellsFit; // the room runs out once the grid holds these
        int nMinRows;
        int nMaxRows;
    };
    constexpr ULONGLONG kAll = ~ULONGLONG(0);
    const Case cases[] = {
        // Each line a row of 2^18 cells: the room is measured on every row.
        {"short lines under a wide title", wideTitleShortLines, 1 << 19, 2, 2},
        {"lines of empty fields", emptyFields, 1 << 18, 256, 1024},
        {"no room at all", ordinary, 0, 0, 0},
        {"an ordinary table", ordinary, kAll, 20001, 20001},
    };
    for (const Case& c : cases)
    {
        const std::string path = WriteFile("grid_room.csv", c.text);
        CRoomGrid grid;
        // The source reports 2^40 bytes while the grid holds fewer cells than the case allows, and
        // 0 once it reaches them. It reads the grid by reference, so it sees the load's progress.
        grid.SetMemoryRoomSource(
            [&grid, &c]
            {
                const ULONGLONG nCells = ULONGLONG(grid.GetRowCount()) * grid.GetColumnCount();
                // For the wide title, one row is 2^18 cells and two rows are 2^19, so room runs
                // out after 2 rows. For the empty-field lines, 2^18 cells are 256 rows of 1024,
                // and the bounds allow stopping anywhere from 256 to 1024.
                return c.nCellsFit == kAll || nCells < c.nCellsFit ? ULONGLONG(1) << 40 : 0;
            });
        const bool bWhole = c.nCellsFit == kAll;
        ClearModalRequests();
        testing::internal::CaptureStderr();
        EXPECT_EQ(grid.Load(path.c_str()) != FALSE, bWhole) << c.pszName;
        const std::string log = testing::internal::GetCapturedStderr();
        const int nRows = grid.GetRowCount();
        EXPECT_GE(nRows, c.nMinRows) << c.pszName;
        EXPECT_LE(nRows, c.nMaxRows) << c.pszName;
        // A grid of fewer than two rows has no data row to check. The last kept data row starts
        // with "19999" in the ordinary table and "x" in the others.
        if (nRows > 1)
        {
            EXPECT_EQ(Text(grid, nRows - 1, 0), bWhole ? "19999" : "x") << c.pszName;
        }
        if (bWhole)
        {
            EXPECT_TRUE(GetModalRequests().empty()) << c.pszName;
            continue;
        }
        EXPECT_NE(log.find("more memory than the process has left"), std::string::npos) << log;
        ASSERT_EQ(GetModalRequests().size(), 1U) << c.pszName;
        EXPECT_EQ(GetModalRequests()[0].text, kCutMessage);
    }
    std::remove((testing::TempDir() + "grid_room.csv").c_str());
}

TEST_F(GridCtrlTest, AFileTooLargeForTheGridIsRefusedWithoutReadingIt)
{
    const std::string path = testing::TempDir() + "grid_huge.csv";
    std::ofstream(path, std::ios::binary) << "A,B\n";
    // 3 << 30 bytes is 3 GiB, above the 2 GB limit the log line names.
    std::filesystem::resize_file(path, std::uintmax_t(3) << 30); // sparse: no disk used
    MakeGrid(3, 3);
    m_grid.SetItemText(1, 1, "kept?");
    ClearModalRequests();
    testing::internal::CaptureStderr();
    // Unlike the missing file above, this refusal leaves the grid empty: the earlier 3 by 3 grid
    // and its "kept?" text are gone. The dialog carries its own message, not the cut one.
    EXPECT_FALSE(m_grid.Load(path.c_str()));
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("larger than 2 GB"), std::string::npos) << log;
    ASSERT_EQ(GetModalRequests().size(), 1U);
    EXPECT_EQ(GetModalRequests()[0].text, "Unable to load grid data");
    EXPECT_EQ(m_grid.GetRowCount(), 0);
    std::remove(path.c_str());
}

TEST_F(GridCtrlTest, ACellShowsAndMeasuresOnlyItsFirstCharacters)
{
    // Two-byte characters, so the cut has to fall between characters.
    const auto repeat = [](int nCount)
    {
        std::string text;
        for (int i = 0; i < nCount; ++i)
            text += "\xC3\xA9";
        return text;
    };
    // A cell shows and measures at most 4096 characters. The three texts have one fewer, exactly
    // that many, and 1000 more.
    constexpr int kShown = 4096;
    const std::string texts[] = {repeat(kShown - 1), repeat(kShown), repeat(kShown + 1000)};
    CDrawingGrid grid;
    grid.SetRowCount(2);
    grid.SetColumnCount(2);
    ASSERT_TRUE(grid.Create(CRect(0, 0, 200, 200), &m_parent, 104, WS_CHILD));
    MemorySurface surface(200, 20);
    // Recording the GDI calls on the memory surface lets the test read the byte count of each
    // DrawTextA call afterwards.
    GdiRecordCalls(surface.Dc(), true);
    std::vector<int> widths;
    for (const std::string& text : texts)
    {
        grid.SetItemText(1, 1, text.c_str());
        ASSERT_TRUE(grid.AutoSizeColumn(1));
        widths.push_back(grid.GetColumnWidth(1));
        grid.DrawCell(CDC::FromHandle(surface.Dc()), 1, 1, CRect(0, 0, 200, 20));
    }
    // The width grows up to 4096 characters and then stops, so the 5096-character text measures
    // the same as the 4096-character one.
    EXPECT_LT(widths[0], widths[1]);
    EXPECT_EQ(widths[1], widths[2]);

    std::vector<std::string> drawn;
    // rfind with position 0 tests only whether the call's text starts with "DrawTextA(".
    for (const std::string& call : GdiGetRecordedCalls(surface.Dc()))
        if (call.rfind("DrawTextA(", 0) == 0)
            drawn.push_back(call);
    const auto drawText = [](int nBytes) { return "DrawTextA(" + std::to_string(nBytes) + ",0)"; };
    // At 2 bytes a character the drawn lengths are 8190, 8192 and 8192 bytes. The cut falls at
    // byte 8192, between two characters.
    EXPECT_EQ(drawn, (std::vector<std::string>{drawText(2 * kShown - 2), drawText(2 * kShown),
                                               drawText(2 * kShown)}));
}
} // namespace
