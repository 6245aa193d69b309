// The grid in pixels: cell geometry, painting, scroll bars and scrolling,
// sizes from text, fonts and system colours.
#include "GridCtrl.h"
#include "MemDC.h"
#include "WinMbString.h"

#include <algorithm>
#include <cstring>
#include <functional>

namespace
{
// A cell shows, and is measured by, no more than its first characters:
// text past them lies beyond any cell a screen holds, and laying out
// megabytes of it would cost seconds and a gigabyte on every paint.
constexpr int kMaxShownChars = 4096;

// WM_SIZE can come back in while the scroll bars appear or go; the second
// pass would work on a half-updated client area.
bool g_bInSize = false;

// The row or column whose span holds pos: the fixed ones from 0, the
// others from the first one scrolled to; -1 outside them.
int IndexAt(int pos, BOOL bAllowFixed, int nFixed, int nCount, int nFirstScrolled,
            const std::function<int(int)>& size)
{
    // The fixed rows or columns sit at the start of the window whatever the scroll position, so
    // their total size splits pos into a fixed part and a scrolled part. For example, fixed
    // columns of 20 and 30 give 50.
    int nFixedSize = 0;
    for (int i = 0; i < nFixed; ++i)
        nFixedSize += size(i);
    // A negative position gets -1 before any search. So does a position inside the fixed band when
    // fixed indices are not allowed.
    if (pos < 0 || (!bAllowFixed && pos < nFixedSize))
        return -1;
    const bool bInFixed = pos < nFixedSize;
    int nEdge = bInFixed ? 0 : nFixedSize;
    // Past the fixed band, the walk starts at the fixed total and at the first scrolled index. For
    // example, with a fixed total of 50 and a first scrolled index 4 that is 60 wide, pos 100
    // gives 50+60=110, which is past 100, so the result is 4. A position past the last index falls
    // through to -1.
    for (int i = bInFixed ? 0 : nFirstScrolled; i < (bInFixed ? nFixed : nCount); ++i)
    {
        nEdge += size(i);
        if (nEdge > pos)
            return i;
    }
    return -1;
}
} // namespace

// --- sizes -----------------------------------------------------------------

int CGridCtrl::GetRowHeight(int nRow) const
{
    // An index outside 0..m_nRows-1 gives -1. Otherwise the stored unsigned height is returned as
    // an int.
    if (nRow < 0 || nRow >= m_nRows)
        return -1;
    return int(m_arRowHeights[size_t(nRow)]);
}

int CGridCtrl::GetColumnWidth(int nCol) const
{
    if (nCol < 0 || nCol >= m_nCols)
        return -1;
    return int(m_arColWidths[size_t(nCol)]);
}

BOOL CGridCtrl::SetRowHeight(int nRow, int height)
{
    // A negative size is refused, so the unsigned store never wraps. Nothing here resets the
    // scroll bars or repaints.
    if (nRow < 0 || nRow >= m_nRows || height < 0)
        return FALSE;
    m_arRowHeights[size_t(nRow)] = UINT(height);
    return TRUE;
}

BOOL CGridCtrl::SetColumnWidth(int nCol, int width)
{
    if (nCol < 0 || nCol >= m_nCols || width < 0)
        return FALSE;
    m_arColWidths[size_t(nCol)] = UINT(width);
    return TRUE;
}

// Sums rows 0 to m_nFixedRows-1. The result is 0 when there are no fixed rows.
int CGridCtrl::GetFixedRowHeight() const
{
    int nHeight = 0;
    for (int i = 0; i < m_nFixedRows; ++i)
        nHeight += GetRowHeight(i);
    return nHeight;
}

int CGridCtrl::GetFixedColumnWidth() const
{
    int nWidth = 0;
    for (int i = 0; i < m_nFixedCols; ++i)
        nWidth += GetColumnWidth(i);
    return nWidth;
}

// Totals every column, fixed ones included. ResetScrollBars subtracts the fixed width again to get
// the scrollable width.
long CGridCtrl::GetVirtualWidth() const
{
    long lVirtualWidth = 0;
    for (UINT w : m_arColWidths)
        lVirtualWidth += long(w);
    return lVirtualWidth;
}

long CGridCtrl::GetVirtualHeight() const
{
    long lVirtualHeight = 0;
    for (UINT h : m_arRowHeights)
        lVirtualHeight += long(h);
    return lVirtualHeight;
}

// --- geometry --------------------------------------------------------------

CCellID CGridCtrl::GetTopleftNonFixedCell()
{
    // Scroll positions count pixels of the non-fixed area only. Fixed rows and columns never
    // scroll.
    const int nVertScroll = GetScrollPos(SB_VERT);
    const int nHorzScroll = GetScrollPos(SB_HORZ);

    // Adds widths from the first non-fixed column until the sum reaches the scroll position. The
    // result is therefore the first column whose left edge is at or past that position, and a
    // partly scrolled column is passed over. For example, with 40-pixel columns and position 50,
    // the sum goes 40 then 80, giving m_nFixedCols+2. The walk never goes past the last column.
    int nColumn = m_nFixedCols;
    int nRight = 0;
    while (nRight < nHorzScroll && nColumn < m_nCols - 1)
        nRight += GetColumnWidth(nColumn++);

    int nRow = m_nFixedRows;
    int nTop = 0;
    while (nTop < nVertScroll && nRow < m_nRows - 1)
        nTop += GetRowHeight(nRow++);
    return CCellID(nRow, nColumn);
}

// Adds row heights from the top-left row until they reach the client bottom, so a partly shown
// last row still counts. If the rows end first, i is m_nRows and the min brings it back to the
// last row. pRect spans from 0,0, fixed band included, to the clamped right and bottom.
CCellRange CGridCtrl::GetVisibleNonFixedCellRange(LPRECT pRect)
{
    CRect rect;
    GetClientRect(rect);
    const CCellID idTopLeft = GetTopleftNonFixedCell();

    int bottom = GetFixedRowHeight();
    int i = idTopLeft.row;
    for (; i < m_nRows; ++i)
    {
        bottom += GetRowHeight(i);
        if (bottom >= rect.bottom)
        {
            bottom = rect.bottom;
            break;
        }
    }
    const int maxVisibleRow = std::min(i, m_nRows - 1);

    int right = GetFixedColumnWidth();
    for (i = idTopLeft.col; i < m_nCols; ++i)
    {
        right += GetColumnWidth(i);
        if (right >= rect.right)
        {
            right = rect.right;
            break;
        }
    }
    const int maxVisibleCol = std::min(i, m_nCols - 1);
    if (pRect != nullptr)
        *pRect = CRect(0, 0, right, bottom);
    return CCellRange(idTopLeft.row, idTopLeft.col, maxVisibleRow, maxVisibleCol);
}

// Works like GetVisibleNonFixedCellRange, but drops a last row or column that sticks out past the
// client edge. For example, with a client bottom of 100, fixed height 20 and 30-pixel rows, the
// sums go 50, 80, 110, and the row ending at 110 is dropped. A row ending exactly at 100 is kept.
CCellRange CGridCtrl::GetUnobstructedNonFixedCellRange()
{
    CRect rect;
    GetClientRect(rect);
    const CCellID idTopLeft = GetTopleftNonFixedCell();

    int bottom = GetFixedRowHeight();
    int i = idTopLeft.row;
    for (; i < m_nRows; ++i)
    {
        bottom += GetRowHeight(i);
        if (bottom >= rect.bottom)
            break;
    }
    int maxVisibleRow = std::min(i, m_nRows - 1);
    if (maxVisibleRow > 0 && bottom > rect.bottom)
        --maxVisibleRow;

    int right = GetFixedColumnWidth();
    for (i = idTopLeft.col; i < m_nCols; ++i)
    {
        right += GetColumnWidth(i);
        if (right >= rect.right)
            break;
    }
    int maxVisibleCol = std::min(i, m_nCols - 1);
    if (maxVisibleCol > 0 && right > rect.right)
        --maxVisibleCol;
    return CCellRange(idTopLeft.row, idTopLeft.col, maxVisibleRow, maxVisibleCol);
}

CCellRange CGridCtrl::GetSelectedCellRange() const
{
    // Starts from an inverted range, min at the counts and max at -1, so the first selected cell
    // sets all four bounds. An empty selection map returns this inverted range unchanged.
    CCellRange selection(m_nRows, m_nCols, -1, -1);
    for (const auto& [key, cell] : m_SelectedCellMap)
    {
        (void)key;
        selection.SetMinRow(std::min(selection.GetMinRow(), cell.row));
        selection.SetMinCol(std::min(selection.GetMinCol(), cell.col));
        selection.SetMaxRow(std::max(selection.GetMaxRow(), cell.row));
        selection.SetMaxCol(std::max(selection.GetMaxCol(), cell.col));
    }
    return selection;
}

CCellRange CGridCtrl::GetCellRange() const
{
    // For an empty grid the maxima are -1, below the minima.
    return CCellRange(0, 0, m_nRows - 1, m_nCols - 1);
}

BOOL CGridCtrl::GetCellOrigin(int nRow, int nCol, LPPOINT p)
{
    if (!IsValid(nRow, nCol))
        return FALSE;
    // The scroll position is read only when the cell is outside the fixed corner. A corner cell
    // leaves idTopLeft default-constructed, and its test below cannot use it.
    CCellID idTopLeft;
    if (nCol >= m_nFixedCols || nRow >= m_nFixedRows)
        idTopLeft = GetTopleftNonFixedCell();
    // A non-fixed row or column scrolled off before the top-left gives FALSE. A cell past the
    // right or bottom edge is not refused; it gets an origin beyond the client area.
    if ((nRow >= m_nFixedRows && nRow < idTopLeft.row) ||
        (nCol >= m_nFixedCols && nCol < idTopLeft.col))
        return FALSE;

    p->x = 0;
    // A fixed column is placed from x = 0. A scrolled column is placed from the fixed width plus
    // the widths from the top-left column onward. Rows work the same way below.
    if (nCol < m_nFixedCols)
        for (int i = 0; i < nCol; ++i)
            p->x += GetColumnWidth(i);
    else
    {
        p->x = GetFixedColumnWidth();
        for (int i = idTopLeft.col; i < nCol; ++i)
            p->x += GetColumnWidth(i);
    }

    p->y = 0;
    if (nRow < m_nFixedRows)
        for (int i = 0; i < nRow; ++i)
            p->y += GetRowHeight(i);
    else
    {
        p->y = GetFixedRowHeight();
        for (int i = idTopLeft.row; i < nRow; ++i)
            p->y += GetRowHeight(i);
    }
    return TRUE;
}

BOOL CGridCtrl::GetCellOrigin(const CCellID& cell, LPPOINT p)
{
    return GetCellOrigin(cell.row, cell.col, p);
}

BOOL CGridCtrl::GetCellRect(int nRow, int nCol, LPRECT pRect)
{
    CPoint CellOrigin;
    if (!GetCellOrigin(nRow, nCol, &CellOrigin))
        return FALSE;
    pRect->left = CellOrigin.x;
    pRect->top = CellOrigin.y;
    // Right and bottom are the last pixels inside the cell. For example, origin x 50 and width 30
    // give left 50 and right 79.
    pRect->right = CellOrigin.x + GetColumnWidth(nCol) - 1;
    pRect->bottom = CellOrigin.y + GetRowHeight(nRow) - 1;
    return TRUE;
}

BOOL CGridCtrl::GetCellRect(const CCellID& cell, LPRECT pRect)
{
    return GetCellRect(cell.row, cell.col, pRect);
}

BOOL CGridCtrl::GetTextRect(int nRow, int nCol, LPRECT pRect)
{
    if (!GetCellRect(nRow, nCol, pRect))
        return FALSE;
    const int nImage = GetItemImage(nRow, nCol);
    IMAGEINFO Info{};
    // Moves the text start past the cell's image, one margin and one more pixel. With no image
    // list, no image, or failed image info, the text rectangle is the cell rectangle.
    if (m_pImageList != nullptr && nImage >= 0 && m_pImageList->GetImageInfo(nImage, &Info))
        pRect->left += (Info.rcImage.right - Info.rcImage.left) + m_nMargin + 1;
    return TRUE;
}

BOOL CGridCtrl::GetTextRect(const CCellID& cell, LPRECT pRect)
{
    return GetTextRect(cell.row, cell.col, pRect);
}

BOOL CGridCtrl::GetCellRangeRect(const CCellRange& cellRange, LPRECT lpRect)
{
    CPoint MinOrigin;
    CPoint MaxOrigin;
    if (!GetCellOrigin(cellRange.GetMinRow(), cellRange.GetMinCol(), &MinOrigin) ||
        !GetCellOrigin(cellRange.GetMaxRow(), cellRange.GetMaxCol(), &MaxOrigin))
        return FALSE;
    // The far edges reach the last cell's own right and bottom, so the
    // rectangle covers every cell of the range.
    lpRect->left = MinOrigin.x;
    lpRect->top = MinOrigin.y;
    // Unlike GetCellRect, right and bottom here are one past the last pixel. The call fails when
    // either corner cell is scrolled off before the top-left.
    lpRect->right = MaxOrigin.x + GetColumnWidth(cellRange.GetMaxCol());
    lpRect->bottom = MaxOrigin.y + GetRowHeight(cellRange.GetMaxRow());
    return TRUE;
}

int CGridCtrl::ColumnOfPoint(int x, BOOL bAllowFixed)
{
    // Hit-tests against the current top-left column, so the same x maps to different columns as
    // the grid scrolls.
    return IndexAt(x, bAllowFixed, m_nFixedCols, m_nCols, GetTopleftNonFixedCell().col,
                   [this](int col) { return GetColumnWidth(col); });
}

int CGridCtrl::RowOfPoint(int y, BOOL bAllowFixed)
{
    return IndexAt(y, bAllowFixed, m_nFixedRows, m_nRows, GetTopleftNonFixedCell().row,
                   [this](int row) { return GetRowHeight(row); });
}

CCellID CGridCtrl::GetCellFromPt(CPoint point, BOOL bAllowFixedCellCheck)
{
    // Row and column are found separately, so either one can be -1 on its own.
    return CCellID(RowOfPoint(point.y, bAllowFixedCellCheck),
                   ColumnOfPoint(point.x, bAllowFixedCellCheck));
}

BOOL CGridCtrl::IsCellVisible(CCellID cell)
{
    return IsCellVisible(cell.row, cell.col);
}

BOOL CGridCtrl::IsCellVisible(int nRow, int nCol)
{
    // With no window there is no client area to be visible in.
    if (GetSafeHwnd() == nullptr)
        return FALSE;
    CCellID TopLeft;
    if (nCol >= m_nFixedCols || nRow >= m_nFixedRows)
    {
        TopLeft = GetTopleftNonFixedCell();
        if (nCol >= m_nFixedCols && nCol < TopLeft.col)
            return FALSE;
        if (nRow >= m_nFixedRows && nRow < TopLeft.row)
            return FALSE;
    }
    CRect rect;
    GetClientRect(rect);
    if (nCol < m_nFixedCols)
    {
        int x = 0;
        // Checks each column's left edge before adding its width, so a cell counts as visible when
        // any part of it starts inside the client area. For example, a fixed column starting at x
        // 190 in a 200-wide client is visible.
        for (int i = 0; i <= nCol; ++i)
        {
            if (x >= rect.right)
                return FALSE;
            x += GetColumnWidth(i);
        }
    }
    else
    {
        int x = GetFixedColumnWidth();
        for (int i = TopLeft.col; i <= nCol; ++i)
        {
            if (x >= rect.right)
                return FALSE;
            x += GetColumnWidth(i);
        }
    }
    if (nRow < m_nFixedRows)
    {
        int y = 0;
        for (int i = 0; i <= nRow; ++i)
        {
            if (y >= rect.bottom)
                return FALSE;
            y += GetRowHeight(i);
        }
    }
    else
    {
        if (nRow < TopLeft.row)
            return FALSE;
        int y = GetFixedRowHeight();
        for (int i = TopLeft.row; i <= nRow; ++i)
        {
            if (y >= rect.bottom)
                return FALSE;
            y += GetRowHeight(i);
        }
    }
    return TRUE;
}

// --- painting --------------------------------------------------------------

void CGridCtrl::OnPaint()
{
    CPaintDC dc(this);
    // With m_bDoubleBuffer set, OnDraw draws into a CMemDC built on the paint DC instead of
    // straight into the paint DC.
    if (m_bDoubleBuffer)
    {
        CMemDC MemDC(&dc);
        OnDraw(&MemDC);
    }
    else
        OnDraw(&dc);
}

BOOL CGridCtrl::OnEraseBkgnd(CDC* /*pDC*/)
{
    // Reports the background as erased without doing any work. The background is filled by
    // EraseBkgnd inside OnDraw instead.
    return TRUE;
}

void CGridCtrl::EraseBkgnd(CDC* pDC)
{
    CRect VisRect;
    CRect ClipRect;
    CRect rect;
    CBrush FixedBack(GetFixedBkColor());
    CBrush TextBack(GetTextBkColor());
    CBrush Back(GetBkColor());
    // Fills only the parts of five bands that meet the clip box. These are the fixed-column band,
    // the fixed-row band, the cell area in the text background colour, and the space right of and
    // below the cells in the background colour. VisRect spans from 0,0 and includes the fixed
    // bands.
    if (pDC->GetClipBox(ClipRect) == ERROR)
        return;
    GetVisibleNonFixedCellRange(VisRect);

    if (ClipRect.left < GetFixedColumnWidth() && ClipRect.top < VisRect.bottom)
        pDC->FillRect(CRect(ClipRect.left, ClipRect.top, GetFixedColumnWidth(), VisRect.bottom),
                      &FixedBack);
    // The fixed-row band starts one pixel left of the fixed width.
    if (ClipRect.top < GetFixedRowHeight() && ClipRect.right > GetFixedColumnWidth() &&
        ClipRect.left < VisRect.right)
        pDC->FillRect(
            CRect(GetFixedColumnWidth() - 1, ClipRect.top, VisRect.right, GetFixedRowHeight()),
            &FixedBack);
    if (rect.IntersectRect(VisRect, ClipRect))
    {
        CRect CellRect(std::max(GetFixedColumnWidth(), int(rect.left)),
                       std::max(GetFixedRowHeight(), int(rect.top)), rect.right, rect.bottom);
        pDC->FillRect(CellRect, &TextBack);
    }
    if (VisRect.right < ClipRect.right)
        pDC->FillRect(CRect(VisRect.right, ClipRect.top, ClipRect.right, ClipRect.bottom), &Back);
    if (VisRect.bottom < ClipRect.bottom && ClipRect.left < VisRect.right)
        pDC->FillRect(CRect(ClipRect.left, VisRect.bottom, VisRect.right, ClipRect.bottom), &Back);
}

void CGridCtrl::OnDraw(CDC* pDC)
{
    CRect clipRect;
    // An empty or unreadable clip box means there is nothing to paint.
    if (pDC->GetClipBox(&clipRect) == ERROR || clipRect.IsRectEmpty())
        return;
    // The background goes first and the grid lines last, so the lines lie on top of the cell
    // fills.
    EraseBkgnd(pDC);

    const int nFixedRowHeight = GetFixedRowHeight();
    const int nFixedColWidth = GetFixedColumnWidth();
    const CCellID idTopLeft = GetTopleftNonFixedCell();
    const int minVisibleRow = idTopLeft.row;
    const int minVisibleCol = idTopLeft.col;
    CRect VisRect;
    const CCellRange VisCellRange = GetVisibleNonFixedCellRange(VisRect);
    const int maxVisibleRow = VisCellRange.GetMaxRow();
    const int maxVisibleCol = VisCellRange.GetMaxCol();

    // One drawer serves all three fixed passes. When m_nFixedRows or m_nFixedCols is 0, the
    // matching range runs from 0 to -1 and ForEachCellRect draws nothing for it.
    const auto drawFixed = [&](int row, int col, const CRect& rect)
    { DrawFixedCell(pDC, row, col, rect); };
    // The fixed corner always; the fixed columns of the visible rows, the
    // fixed rows over the visible columns and the visible cells where they
    // meet the clip box.
    ForEachCellRect(CCellRange(0, 0, m_nFixedRows - 1, m_nFixedCols - 1), CPoint(0, 0), nullptr,
                    drawFixed);
    // The fixed columns are drawn for the scrolled rows only, placed below the fixed band, so they
    // move with those rows.
    ForEachCellRect(CCellRange(minVisibleRow, 0, maxVisibleRow, m_nFixedCols - 1),
                    CPoint(0, nFixedRowHeight), &clipRect, drawFixed);
    ForEachCellRect(CCellRange(0, minVisibleCol, m_nFixedRows - 1, maxVisibleCol),
                    CPoint(nFixedColWidth, 0), &clipRect, drawFixed);
    ForEachCellRect(CCellRange(minVisibleRow, minVisibleCol, maxVisibleRow, maxVisibleCol),
                    CPoint(nFixedColWidth, nFixedRowHeight), &clipRect,
                    [&](int row, int col, const CRect& rect) { DrawCell(pDC, row, col, rect); });
    DrawGridLines(pDC, VisRect, VisCellRange);
}

void CGridCtrl::ForEachCellRect(const CCellRange& cells, CPoint origin, const CRect* pClip,
                                const std::function<void(int, int, const CRect&)>& fn)
{
    CRect rect;
    // Rectangles are inclusive, so the first top is origin.y and each next one starts a pixel
    // after the last bottom. For example, origin y 20 and 25-pixel rows give 20..44, then 45..69.
    rect.bottom = origin.y - 1;
    for (int row = cells.GetMinRow(); row <= cells.GetMaxRow(); ++row)
    {
        rect.top = rect.bottom + 1;
        rect.bottom = rect.top + GetRowHeight(row) - 1;
        // Rows only go down the screen, so once a top passes the clip bottom no later row can meet
        // it. Rows above the clip are skipped but still advance the position.
        if (pClip != nullptr && rect.top > pClip->bottom)
            break;
        if (pClip != nullptr && rect.bottom < pClip->top)
            continue;
        rect.right = origin.x - 1;
        for (int col = cells.GetMinCol(); col <= cells.GetMaxCol(); ++col)
        {
            rect.left = rect.right + 1;
            rect.right = rect.left + GetColumnWidth(col) - 1;
            // Columns are clipped the same way as rows. With a null pClip every cell in the range
            // is handed to fn.
            if (pClip != nullptr && rect.left > pClip->right)
                break;
            if (pClip != nullptr && rect.right < pClip->left)
                continue;
            fn(row, col, rect);
        }
    }
}

void CGridCtrl::DrawGridLines(CDC* pDC, const CRect& VisRect, const CCellRange& VisCells)
{
    CPen pen;
    // Width 0 draws one-pixel lines.
    pen.CreatePen(PS_SOLID, 0, m_crGridColour);
    CPen* pOldPen = pDC->SelectObject(&pen);
    const int nFixedRowHeight = GetFixedRowHeight();
    const int nFixedColWidth = GetFixedColumnWidth();
    if (m_nGridLines == GVL_BOTH || m_nGridLines == GVL_VERT)
    {
        int x = nFixedColWidth;
        for (int col = VisCells.GetMinCol(); col <= VisCells.GetMaxCol(); ++col)
        {
            x += GetColumnWidth(col);
            // Each line sits at x-1, the last pixel column of the cell. This matches the inclusive
            // right edges from ForEachCellRect. Lines run from the fixed band to the visible
            // bottom.
            pDC->MoveTo(x - 1, nFixedRowHeight);
            pDC->LineTo(x - 1, VisRect.bottom);
        }
    }
    if (m_nGridLines == GVL_BOTH || m_nGridLines == GVL_HORZ)
    {
        int y = nFixedRowHeight;
        for (int row = VisCells.GetMinRow(); row <= VisCells.GetMaxRow(); ++row)
        {
            y += GetRowHeight(row);
            pDC->MoveTo(nFixedColWidth, y - 1);
            pDC->LineTo(VisRect.right, y - 1);
        }
    }
    // Puts back the pen that was selected before, then selects the stock NULL_PEN.
    pDC->SelectObject(pOldPen);
    pDC->SelectStockObject(NULL_PEN);
}

int CGridCtrl::ShownLength(LPCSTR text, int nLength)
{
    // Text up to kMaxShownChars bytes needs no multibyte walk.
    if (nLength <= kMaxShownChars)
        return nLength;
    const auto* pStart = reinterpret_cast<const unsigned char*>(text);
    // _mbsninc steps over whole multibyte characters, so the cut never splits a lead byte from its
    // trail byte. The result is a byte count and never exceeds nLength. For example, 5000
    // single-byte characters give 4096.
    const unsigned char* pEnd = _mbsninc(pStart, kMaxShownChars);
    return int(std::min<std::ptrdiff_t>(pEnd - pStart, nLength));
}

void CGridCtrl::DrawCellText(CDC* pDC, CGridCell* pCell, CRect rect, BOOL bBold)
{
    // A copy of the cell's font is made, raised to weight 600 when bold. It is built for this call
    // and deleted after.
    LOGFONT lf = *FontOf(pCell);
    if (bBold)
        lf.lfWeight = 600;
    CFont Font;
    Font.CreateFontIndirect(&lf);
    CFont* pOldFont = pDC->SelectObject(&Font);

    // The margin is taken from left and right only; the vertical placement is left to the nFormat
    // flags.
    rect.DeflateRect(m_nMargin, 0);
    IMAGEINFO Info{};
    if (m_pImageList != nullptr && pCell->iImage >= 0 &&
        m_pImageList->GetImageInfo(pCell->iImage, &Info))
    {
        const int nImageWidth = Info.rcImage.right - Info.rcImage.left + 1;
        // The image goes at the top-left of the reduced rectangle. The text then starts one image
        // width and one margin further right.
        m_pImageList->Draw(pDC, pCell->iImage, rect.TopLeft(), ILD_NORMAL);
        rect.left += nImageWidth + m_nMargin;
    }
    pDC->DrawText(pCell->szText, ShownLength(pCell->szText, pCell->szText.GetLength()), rect,
                  pCell->nFormat);
    pDC->SelectObject(pOldFont);
    Font.DeleteObject();
}

BOOL CGridCtrl::DrawFixedCell(CDC* pDC, int nRow, int nCol, CRect rect, BOOL /*bEraseBk*/)
{
    if (!m_bAllowDraw)
        return FALSE;
    CGridCell* pCell = GetCell(nRow, nCol);
    if (pCell == nullptr)
        return FALSE;
    // SaveDC and RestoreDC undo the colours, background mode and pens set for this cell.
    const int nSavedDC = pDC->SaveDC();
    // When printing, no background is filled.
    if (!pDC->IsPrinting())
    {
        const COLORREF crBk =
            pCell->crBkClr == CLR_DEFAULT_CELL ? GetFixedBkColor() : pCell->crBkClr;
        CBrush brush(crBk);
        pDC->FillRect(rect, &brush);
    }
    pDC->SetTextColor(pCell->crFgClr == CLR_DEFAULT_CELL ? GetFixedTextColor() : pCell->crFgClr);
    pDC->SetBkMode(TRANSPARENT);

    const CCellID FocusCell = GetFocusCell();
    // Every fixed cell in the focus cell's row or column is drawn sunken, with bold text.
    const BOOL bOnFocusLine =
        FocusCell.IsValid() && (FocusCell.row == nRow || FocusCell.col == nCol);
    if (bOnFocusLine)
    {
        // The inclusive rectangle is grown by one because DrawEdge stops short of its right and
        // bottom edges.
        rect.right++;
        rect.bottom++;
        ::DrawEdge(pDC->GetSafeHdc(), rect, BDR_SUNKENINNER, BF_RECT);
        rect.DeflateRect(1, 1);
    }
    else
    {
        // Raised look: highlight on the top and left edges, dark shadow on the right and bottom.
        CPen lightpen(PS_SOLID, 1, ::GetSysColor(COLOR_3DHIGHLIGHT));
        CPen darkpen(PS_SOLID, 1, ::GetSysColor(COLOR_3DDKSHADOW));
        CPen* pOldPen = pDC->GetCurrentPen();
        pDC->SelectObject(&lightpen);
        pDC->MoveTo(rect.right, rect.top);
        pDC->LineTo(rect.left, rect.top);
        pDC->LineTo(rect.left, rect.bottom);
        pDC->SelectObject(&darkpen);
        pDC->MoveTo(rect.right, rect.top);
        pDC->LineTo(rect.right, rect.bottom);
        pDC->LineTo(rect.left, rect.bottom);
        pDC->SelectObject(pOldPen);
        rect.DeflateRect(1, 1);
    }
    DrawCellText(pDC, pCell, rect, bOnFocusLine);
    pDC->RestoreDC(nSavedDC);
    return TRUE;
}

BOOL CGridCtrl::DrawCell(CDC* pDC, int nRow, int nCol, CRect rect, BOOL /*bEraseBk*/)
{
    if (!m_bAllowDraw)
        return FALSE;
    CGridCell* pCell = GetCell(nRow, nCol);
    if (pCell == nullptr)
        return FALSE;
    const COLORREF TextBkClr =
        pCell->crBkClr == CLR_DEFAULT_CELL ? GetTextBkColor() : pCell->crBkClr;
    const COLORREF TextClr = pCell->crFgClr == CLR_DEFAULT_CELL ? GetTextColor() : pCell->crFgClr;

    // When printing, no fill or outline is drawn; only the text colour is set.
    const int nSavedDC = pDC->SaveDC();
    pDC->SetBkMode(TRANSPARENT);
    if (!pDC->IsPrinting())
    {
        if ((pCell->state & GVIS_FOCUSED) != 0)
        {
            // FillRect leaves out the right and bottom edges, so the inclusive rectangle is grown
            // by one for the fill and shrunk back after.
            rect.right++;
            rect.bottom++;
            CBrush brush(TextBkClr);
            pDC->FillRect(rect, &brush);
            rect.right--;
            rect.bottom--;
            pDC->SelectStockObject(BLACK_PEN);
            pDC->SelectStockObject(NULL_BRUSH);
            // With a null brush, Rectangle draws only the outline. It leaves out the right and
            // bottom edges, so the last pixel row and column stay free for grid lines. The text is
            // inset by one more pixel.
            pDC->Rectangle(rect);
            pDC->SetTextColor(TextClr);
            rect.DeflateRect(1, 1);
        }
        else if ((pCell->state & GVIS_SELECTED) != 0)
        {
            rect.right++;
            rect.bottom++;
            // Selected cells use the system highlight colours instead of the cell's own colours.
            pDC->FillSolidRect(rect, ::GetSysColor(COLOR_HIGHLIGHT));
            rect.right--;
            rect.bottom--;
            pDC->SetTextColor(::GetSysColor(COLOR_HIGHLIGHTTEXT));
        }
        else
        {
            rect.right++;
            rect.bottom++;
            CBrush brush(TextBkClr);
            pDC->FillRect(rect, &brush);
            rect.right--;
            rect.bottom--;
            pDC->SetTextColor(TextClr);
        }
        // The drop highlight outline is drawn over whichever fill was chosen.
        if ((pCell->state & GVIS_DROPHILITED) != 0)
        {
            pDC->SelectStockObject(BLACK_PEN);
            pDC->SelectStockObject(NULL_BRUSH);
            pDC->Rectangle(rect);
        }
    }
    else
        pDC->SetTextColor(TextClr);
    DrawCellText(pDC, pCell, rect, FALSE);
    pDC->RestoreDC(nSavedDC);
    return TRUE;
}

BOOL CGridCtrl::RedrawCell(const CCellID& cell, CDC* pDC)
{
    return RedrawCell(cell.row, cell.col, pDC);
}

BOOL CGridCtrl::RedrawCell(int nRow, int nCol, CDC* pDC)
{
    // A cell that is off screen or with drawing turned off gives FALSE and is not painted.
    if (!m_bAllowDraw || !IsCellVisible(nRow, nCol))
        return FALSE;
    CRect rect;
    if (!GetCellRect(nRow, nCol, rect))
        return FALSE;

    BOOL bMustReleaseDC = FALSE;
    if (pDC == nullptr)
    {
        pDC = GetDC();
        // Without a DC, the cell is invalidated so the next paint draws it. This counts as
        // success.
        if (pDC == nullptr)
        {
            InvalidateRect(rect, TRUE);
            return TRUE;
        }
        bMustReleaseDC = TRUE;
    }
    BOOL bResult = TRUE;
    if (IsCellFixed(nRow, nCol))
        bResult = DrawFixedCell(pDC, nRow, nCol, rect, TRUE);
    else
    {
        // DrawCell fills over the cell's own right and bottom grid lines, so they are drawn again.
        // LineTo leaves out its end point, hence the +1.
        bResult = DrawCell(pDC, nRow, nCol, rect, TRUE);
        CPen pen;
        pen.CreatePen(PS_SOLID, 0, m_crGridColour);
        CPen* pOldPen = pDC->SelectObject(&pen);
        if (m_nGridLines == GVL_BOTH || m_nGridLines == GVL_HORZ)
        {
            pDC->MoveTo(rect.left, rect.bottom);
            pDC->LineTo(rect.right + 1, rect.bottom);
        }
        if (m_nGridLines == GVL_BOTH || m_nGridLines == GVL_VERT)
        {
            pDC->MoveTo(rect.right, rect.top);
            pDC->LineTo(rect.right, rect.bottom + 1);
        }
        pDC->SelectObject(pOldPen);
    }
    if (bMustReleaseDC)
        ReleaseDC(pDC);
    return bResult;
}

BOOL CGridCtrl::RedrawRow(int row)
{
    BOOL bResult = TRUE;
    CDC* pDC = GetDC();
    for (int col = 0; col < m_nCols; ++col)
        bResult = RedrawCell(row, col, pDC) && bResult;
    if (pDC != nullptr)
        ReleaseDC(pDC);
    return bResult;
}

BOOL CGridCtrl::RedrawColumn(int col)
{
    BOOL bResult = TRUE;
    CDC* pDC = GetDC();
    for (int row = 0; row < m_nRows; ++row)
        bResult = RedrawCell(row, col, pDC) && bResult;
    if (pDC != nullptr)
        ReleaseDC(pDC);
    return bResult;
}

BOOL CGridCtrl::InvalidateCellRect(const CCellID& cell)
{
    if (GetSafeHwnd() == nullptr || !m_bAllowDraw || !IsValid(cell))
        return FALSE;
    CRect rect;
    // The rectangle ends one past the cell's last pixel, as InvalidateRect takes it. A cell
    // scrolled off before the top-left gives FALSE.
    if (!GetCellOrigin(cell, &rect.TopLeft()))
        return FALSE;
    rect.right = rect.left + GetColumnWidth(cell.col);
    rect.bottom = rect.top + GetRowHeight(cell.row);
    InvalidateRect(rect, TRUE);
    return TRUE;
}

BOOL CGridCtrl::InvalidateCellRect(const CCellRange& cellRange)
{
    if (GetSafeHwnd() == nullptr || !m_bAllowDraw || !IsValid(cellRange))
        return FALSE;
    // Only the part of the range that overlaps the visible non-fixed cells is invalidated.
    const CCellRange visible = GetVisibleNonFixedCellRange().Intersect(cellRange);
    CRect rect;
    if (!GetCellRangeRect(visible, rect))
        return FALSE;
    InvalidateRect(rect, TRUE);
    return TRUE;
}

void CGridCtrl::SetRedraw(BOOL bAllowDraw, BOOL bResetScrollBars)
{
    // Turning drawing back on repaints the whole window so changes made while it was off appear.
    // The flag is set before ResetScrollBars, which does nothing while m_bAllowDraw is FALSE.
    if (bAllowDraw && !m_bAllowDraw)
        Invalidate();
    m_bAllowDraw = bAllowDraw;
    if (bResetScrollBars)
        ResetScrollBars();
}

// --- scrolling -------------------------------------------------------------

void CGridCtrl::ResetScrollBars()
{
    if (!m_bAllowDraw || GetSafeHwnd() == nullptr)
        return;
    CRect rect;
    GetClientRect(rect);
    rect.left += GetFixedColumnWidth();
    rect.top += GetFixedRowHeight();
    // Nothing is done when the client area is no larger than the fixed band.
    if (rect.left >= rect.right || rect.top >= rect.bottom)
        return;
    if (!IsValid(GetUnobstructedNonFixedCellRange()))
        return;

    const long nVirtHeight = GetVirtualHeight() - GetFixedRowHeight();
    const long nVirtWidth = GetVirtualWidth() - GetFixedColumnWidth();
    // The range covers the non-fixed size. For example, 1000 pixels of rows with a 300-pixel page
    // give nMax 999, and the top can reach 700. When everything fits, nMax 0 with a larger page
    // leaves nothing to scroll, and the system hides the bar.
    m_nVScrollMax = nVirtHeight > rect.Height() ? int(nVirtHeight - 1) : 0;
    m_nHScrollMax = nVirtWidth > rect.Width() ? int(nVirtWidth - 1) : 0;

    // Page and range in one call, so the bar never shows a page over a stale
    // range.
    SCROLLINFO si{};
    si.cbSize = sizeof(SCROLLINFO);
    si.fMask = SIF_PAGE | SIF_RANGE;
    si.nMin = 0;
    si.nPage = UINT(rect.Height());
    si.nMax = m_nVScrollMax;
    SetScrollInfo(SB_VERT, &si, TRUE);
    si.nPage = UINT(rect.Width());
    si.nMax = m_nHScrollMax;
    SetScrollInfo(SB_HORZ, &si, TRUE);
}

int CGridCtrl::GetScrollPos32(int nBar, BOOL bGetTrackPos)
{
    SCROLLINFO si{};
    si.cbSize = sizeof(SCROLLINFO);
    // Reads the full 32-bit position from SCROLLINFO, because the nPos of WM_VSCROLL and
    // WM_HSCROLL holds only 16 bits. bGetTrackPos reads the thumb while it is dragged. Failure
    // gives 0.
    if (bGetTrackPos)
    {
        if (GetScrollInfo(nBar, &si, SIF_TRACKPOS))
            return si.nTrackPos;
    }
    else if (GetScrollInfo(nBar, &si, SIF_POS))
        return si.nPos;
    return 0;
}

BOOL CGridCtrl::SetScrollPos32(int nBar, int nPos, BOOL bRedraw)
{
    SCROLLINFO si{};
    si.cbSize = sizeof(SCROLLINFO);
    si.fMask = SIF_POS;
    si.nPos = nPos;
    // The system clamps the position to nMax - nPage + 1, so callers reread it when they need the
    // real value.
    return SetScrollInfo(nBar, &si, bRedraw);
}

void CGridCtrl::InvalidateNonFixed(int nBar)
{
    CRect rect;
    GetClientRect(rect);
    // Vertical scrolls repaint everything below the fixed rows, including the fixed columns, which
    // move with the rows. Horizontal scrolls repaint everything right of the fixed columns.
    if (nBar == SB_VERT)
        rect.top = GetFixedRowHeight();
    else
        rect.left = GetFixedColumnWidth();
    InvalidateRect(rect);
}

// Moves the non-fixed area by nDelta pixels (positive: contents go up or
// left); the window invalidates only the strip the move uncovers.
void CGridCtrl::ScrollArea(int nBar, int nDelta)
{
    CRect rect;
    GetClientRect(rect);
    // Passing rect as both scroll and clip rectangle keeps the fixed rows or columns still.
    if (nBar == SB_VERT)
    {
        rect.top = GetFixedRowHeight();
        ScrollWindow(0, -nDelta, rect, rect);
    }
    else
    {
        rect.left = GetFixedColumnWidth();
        ScrollWindow(-nDelta, 0, rect, rect);
    }
}

void CGridCtrl::OnScroll(int nBar, UINT nSBCode)
{
    // Takes focus and hides the title tip before the contents move.
    if (GetFocus() != this)
        SetFocus();
    if (m_bTitleTips && m_TitleTip.GetSafeHwnd() != nullptr)
        m_TitleTip.Hide();

    const bool bVert = nBar == SB_VERT;
    const int scrollPos = GetScrollPos32(nBar);
    const int nMax = bVert ? m_nVScrollMax : m_nHScrollMax;
    const CCellID idTopLeft = GetTopleftNonFixedCell();
    const int nTopIndex = bVert ? idTopLeft.row : idTopLeft.col;
    const int nFirst = bVert ? m_nFixedRows : m_nFixedCols;
    const auto size = [&](int i) { return bVert ? GetRowHeight(i) : GetColumnWidth(i); };
    CRect rect;
    GetClientRect(rect);
    const int nPage =
        bVert ? rect.Height() - GetFixedRowHeight() : rect.Width() - GetFixedColumnWidth();

    switch (nSBCode)
    {
    // SB_LINERIGHT and SB_LINELEFT have the same values as SB_LINEDOWN and SB_LINEUP, so one case
    // serves both bars. The step is the size of the current top index, so the top-left moves by
    // exactly one index. For example, a top row 25 high at position 100 moves to 125.
    case SB_LINEDOWN:
        if (scrollPos < nMax)
        {
            const int delta = size(nTopIndex);
            SetScrollPos32(nBar, scrollPos + delta);
            // The position is reread because the system may clamp it. The pixels move only if it
            // changed.
            const int nNewPos = GetScrollPos32(nBar);
            if (nNewPos != scrollPos)
                ScrollArea(nBar, delta);
        }
        break;
    case SB_LINEUP:
        // Steps back by the size of the index before the top one. This is only done while a
        // non-fixed index lies before it.
        if (scrollPos > 0 && nTopIndex > nFirst)
        {
            const int delta = size(nTopIndex - 1);
            SetScrollPos32(nBar, std::max(0, scrollPos - delta));
            ScrollArea(nBar, -delta);
        }
        break;
    case SB_PAGEDOWN:
        if (scrollPos < nMax)
        {
            // A page is the non-fixed client size. The new position need not fall on a cell edge,
            // so the whole non-fixed area is repainted.
            SetScrollPos32(nBar, std::min(nMax, scrollPos + nPage));
            InvalidateNonFixed(nBar);
        }
        break;
    case SB_PAGEUP:
        if (scrollPos > 0)
        {
            SetScrollPos32(nBar, std::max(0, scrollPos - nPage));
            InvalidateNonFixed(nBar);
        }
        break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK:
        SetScrollPos32(nBar, GetScrollPos32(nBar, TRUE));
        // Drawing starts from whole cells, so a thumb move that keeps the same top-left cell
        // changes nothing on screen and is not repainted.
        if (GetTopleftNonFixedCell() != idTopLeft)
            InvalidateNonFixed(nBar);
        break;
    case SB_TOP:
        if (scrollPos > 0)
        {
            SetScrollPos32(nBar, 0);
            Invalidate();
        }
        break;
    case SB_BOTTOM:
        if (scrollPos < nMax)
        {
            SetScrollPos32(nBar, nMax);
            Invalidate();
        }
        break;
    default:
        break;
    }
}

void CGridCtrl::OnVScroll(UINT nSBCode, UINT /*nPos*/, CScrollBar* /*pScrollBar*/)
{
    OnScroll(SB_VERT, nSBCode);
}

void CGridCtrl::OnHScroll(UINT nSBCode, UINT /*nPos*/, CScrollBar* /*pScrollBar*/)
{
    OnScroll(SB_HORZ, nSBCode);
}

void CGridCtrl::EnsureVisible(int nRow, int nCol)
{
    const CCellRange VisibleCells = GetVisibleNonFixedCellRange();
    // Counts how many indices the cell lies outside the visible range and sends one line scroll
    // per index, each moving the top-left by one. For example, visible rows 10..20 and target 23
    // give three SB_LINEDOWN messages.
    int right = nCol - VisibleCells.GetMaxCol();
    int left = VisibleCells.GetMinCol() - nCol;
    int down = nRow - VisibleCells.GetMaxRow();
    int up = VisibleCells.GetMinRow() - nRow;
    while (right-- > 0)
        SendMessage(WM_HSCROLL, SB_LINERIGHT, 0);
    while (left-- > 0)
        SendMessage(WM_HSCROLL, SB_LINELEFT, 0);
    while (down-- > 0)
        SendMessage(WM_VSCROLL, SB_LINEDOWN, 0);
    while (up-- > 0)
        SendMessage(WM_VSCROLL, SB_LINEUP, 0);

    CRect rectCell;
    CRect rectWindow;
    // A cell still scrolled off before the top-left has no rectangle and ends the call.
    if (!GetCellRect(nRow, nCol, rectCell))
        return;
    GetClientRect(rectWindow);
    // A cell left partly shown past the edge gets one more line step.
    if (rectCell.right > rectWindow.right)
        SendMessage(WM_HSCROLL, SB_LINERIGHT, 0);
    if (rectCell.bottom > rectWindow.bottom)
        SendMessage(WM_VSCROLL, SB_LINEDOWN, 0);
}

void CGridCtrl::OnSize(UINT nType, int cx, int cy)
{
    // g_bInSize is one flag shared by every grid control.
    if (g_bInSize)
        return;
    g_bInSize = true;
    if (::GetFocus() != m_hWnd)
        SetFocus();
    // The base handler runs before ResetScrollBars.
    CWnd::OnSize(nType, cx, cy);
    ResetScrollBars();
    g_bInSize = false;
}

// --- sizes from text -------------------------------------------------------

CSize CGridCtrl::GetTextExtent(LPCSTR str, BOOL bUseSelectedFont)
{
    // With no window or DC the extent is 0 by 0.
    if (GetSafeHwnd() == nullptr)
        return CSize(0, 0);
    CDC* pDC = GetDC();
    if (pDC == nullptr)
        return CSize(0, 0);
    CFont* pOldFont = nullptr;
    CFont boldFont;
    // bUseSelectedFont measures in a weight-600 copy of the grid font; otherwise m_Font is used.
    // The bold font outlives its selection and is deleted at the end of the scope.
    if (bUseSelectedFont)
    {
        LOGFONT lf = m_Logfont;
        lf.lfWeight = 600;
        boldFont.CreateFontIndirect(&lf);
        pOldFont = pDC->SelectObject(&boldFont);
    }
    else
        pOldFont = pDC->SelectObject(&m_Font);
    CSize size = pDC->GetTextExtent(str, ShownLength(str, int(std::strlen(str))));
    pDC->SelectObject(pOldFont);
    ReleaseDC(pDC);
    // One margin is added on each side in both directions.
    return size + CSize(2 * m_nMargin, 2 * m_nMargin);
}

CSize CGridCtrl::GetCellExtent(int nRow, int nCol, CDC* pDC)
{
    LOGFONT* pLF = GetItemFont(nRow, nCol);
    LOGFONT lf = *pLF;
    // Fixed cells are measured at weight 600, the weight DrawFixedCell uses on the focus line.
    if (IsCellFixed(nRow, nCol))
        lf.lfWeight = 600;
    CFont font;
    font.CreateFontIndirect(&lf);
    CFont* pOldFont = pDC->SelectObject(&font);
    const CString text = GetItemText(nRow, nCol);
    CSize size = pDC->GetTextExtent(text, ShownLength(text, text.GetLength()));
    pDC->SelectObject(pOldFont);

    // For example, margin 4 and text 60 by 16 give 76 by 24. An image with rcImage 15 across and
    // 15 down, counted as 16 each, then gives 76+17=93 by max(24,17)=24.
    size.cx += 4 * m_nMargin;
    size.cy += 2 * m_nMargin;
    IMAGEINFO Info{};
    const int nImage = GetItemImage(nRow, nCol);
    if (m_pImageList != nullptr && nImage >= 0 && m_pImageList->GetImageInfo(nImage, &Info))
    {
        const int nImageWidth = Info.rcImage.right - Info.rcImage.left + 1;
        const int nImageHeight = Info.rcImage.bottom - Info.rcImage.top + 1;
        size.cx += nImageWidth + 1;
        size.cy = std::max<LONG>(size.cy, nImageHeight + 1);
    }
    return size;
}

void CGridCtrl::SizeColumnToCells(int nCol, CDC* pDC)
{
    int nWidth = 0;
    // The widest extent over all rows is used, fixed rows included. With no rows the width becomes
    // 0. The scroll bars are left to the caller.
    for (int nRow = 0; nRow < m_nRows; ++nRow)
        nWidth = std::max<int>(nWidth, GetCellExtent(nRow, nCol, pDC).cx);
    m_arColWidths[size_t(nCol)] = UINT(nWidth);
}

BOOL CGridCtrl::AutoSizeColumn(int nCol)
{
    if (nCol < 0 || nCol >= m_nCols || GetSafeHwnd() == nullptr)
        return FALSE;
    CDC* pDC = GetDC();
    if (pDC == nullptr)
        return FALSE;
    // One DC serves every row of the column. The scroll bars follow the new width.
    SizeColumnToCells(nCol, pDC);
    ReleaseDC(pDC);
    ResetScrollBars();
    return TRUE;
}

BOOL CGridCtrl::AutoSizeRow(int nRow)
{
    if (nRow < 0 || nRow >= m_nRows || GetSafeHwnd() == nullptr)
        return FALSE;
    CDC* pDC = GetDC();
    if (pDC == nullptr)
        return FALSE;
    // The tallest extent across the row's columns becomes its height. With no columns it becomes
    // 0.
    int nHeight = 0;
    for (int nCol = 0; nCol < m_nCols; ++nCol)
        nHeight = std::max<int>(nHeight, GetCellExtent(nRow, nCol, pDC).cy);
    m_arRowHeights[size_t(nRow)] = UINT(nHeight);
    ReleaseDC(pDC);
    ResetScrollBars();
    return TRUE;
}

// One DC for all columns: a file of many columns sizes them all at once.
void CGridCtrl::AutoSizeColumns()
{
    if (GetSafeHwnd() == nullptr)
        return;
    CDC* pDC = GetDC();
    if (pDC == nullptr)
        return;
    for (int nCol = 0; nCol < m_nCols; ++nCol)
        SizeColumnToCells(nCol, pDC);
    ReleaseDC(pDC);
    ResetScrollBars();
}

void CGridCtrl::AutoSizeRows()
{
    // Each row gets its own DC and its own scroll bar reset. With no window every AutoSizeRow
    // returns FALSE.
    for (int nRow = 0; nRow < m_nRows; ++nRow)
        AutoSizeRow(nRow);
}

void CGridCtrl::AutoSize()
{
    if (GetSafeHwnd() == nullptr)
        return;
    CDC* pDC = GetDC();
    if (pDC == nullptr)
        return;
    // Sizes are zeroed first, so they can shrink as well as grow. One pass over all cells then
    // sets each column's width and each row's height to their widest and tallest cells.
    std::fill(m_arColWidths.begin(), m_arColWidths.end(), 0U);
    std::fill(m_arRowHeights.begin(), m_arRowHeights.end(), 0U);
    for (int nRow = 0; nRow < m_nRows; ++nRow)
        for (int nCol = 0; nCol < m_nCols; ++nCol)
        {
            const CSize size = GetCellExtent(nRow, nCol, pDC);
            m_arColWidths[size_t(nCol)] = std::max(m_arColWidths[size_t(nCol)], UINT(size.cx));
            m_arRowHeights[size_t(nRow)] = std::max(m_arRowHeights[size_t(nRow)], UINT(size.cy));
        }
    ReleaseDC(pDC);
    // The scroll bars are reset and the window repainted only while drawing is allowed.
    if (m_bAllowDraw)
    {
        ResetScrollBars();
        Invalidate();
    }
}

namespace
{
// Spreads nDifference over the sizes as evenly as whole pixels allow; no
// size goes below 0.
void SpreadDifference(std::vector<UINT>& sizes, long nDifference)
{
    const long nCount = long(sizes.size());
    if (nCount == 0)
        return;
    // Division truncates toward zero, and the remainder goes one pixel each to the first sizes.
    // For example, 10 over 3 gives 4, 3, 3, and -10 over 3 takes 4, 3, 3 away. Clamping at 0 can
    // leave a shrink short of its target.
    const long nEach = nDifference / nCount;
    const long nLeftOver = (nDifference >= 0 ? nDifference : -nDifference) % nCount;
    for (long i = 0; i < nCount; ++i)
    {
        long nSize = long(sizes[size_t(i)]) + nEach;
        if (i < nLeftOver)
            nSize += nDifference >= 0 ? 1 : -1;
        sizes[size_t(i)] = UINT(std::max(0L, nSize));
    }
}
} // namespace

void CGridCtrl::ExpandColumnsToFit()
{
    if (m_nCols <= 0 || GetSafeHwnd() == nullptr)
        return;
    CRect rect;
    GetClientRect(rect);
    // The difference counts all columns, fixed ones included, so fixed columns change too. When
    // the columns are wider than the client, the difference is negative and they shrink. The
    // scroll bars are not reset.
    SpreadDifference(m_arColWidths, rect.Width() - GetVirtualWidth());
    Invalidate();
}

void CGridCtrl::ExpandRowsToFit()
{
    if (m_nRows <= 0 || GetSafeHwnd() == nullptr)
        return;
    CRect rect;
    GetClientRect(rect);
    SpreadDifference(m_arRowHeights, rect.Height() - GetVirtualHeight());
    Invalidate();
}

void CGridCtrl::ExpandToFit()
{
    // Columns are fitted again to the client width read after the rows. When the first pass
    // reached the width exactly and the width has not changed, the second pass finds a difference
    // of 0.
    ExpandColumnsToFit();
    ExpandRowsToFit();
    ExpandColumnsToFit();
}

// --- fonts and colours -----------------------------------------------------

void CGridCtrl::ApplyFont(const LOGFONT& lf)
{
    m_Logfont = lf;
    // Passes nullptr to SetFont of every cell present.
    for (auto& row : m_RowData)
        for (CGridCell* pCell : row)
            if (pCell != nullptr)
                pCell->SetFont(nullptr);
    m_Font.DeleteObject();
    m_Font.CreateFontIndirect(&m_Logfont);

    CDC* pDC = GetDC();
    if (pDC == nullptr)
        return;
    CFont* pOldFont = pDC->SelectObject(&m_Font);
    TEXTMETRIC tm{};
    pDC->GetTextMetrics(&tm);
    // The margin is the width of a space in the new font. The default height is text height plus
    // external leading plus two margins. The default width is twelve average characters plus two
    // margins. For example, space 4, average 7 and height 16 give 24 and 92. Without a DC these
    // values keep their old settings.
    m_nMargin = pDC->GetTextExtent(" ", 1).cx;
    pDC->SelectObject(pOldFont);
    ReleaseDC(pDC);
    m_nDefCellHeight = tm.tmHeight + tm.tmExternalLeading + 2 * m_nMargin;
    m_nDefCellWidth = 2 * (m_nMargin + 6 * tm.tmAveCharWidth);
}

LRESULT CGridCtrl::OnSetFont(WPARAM hFont, LPARAM /*lParam*/)
{
    // The window's default handling of WM_SETFONT runs first. A zero handle, or one GetObject
    // cannot read as a LOGFONT, changes nothing more.
    const LRESULT result = Default();
    LOGFONT lf{};
    if (hFont == 0 ||
        ::GetObject(reinterpret_cast<HGDIOBJ>(hFont), sizeof(LOGFONT), &lf) != sizeof(LOGFONT))
        return result;
    // The grid builds its own font from the LOGFONT, so the caller's handle is not kept.
    ApplyFont(lf);
    if (GetSafeHwnd() != nullptr)
        Invalidate();
    return result;
}

LRESULT CGridCtrl::OnGetFont(WPARAM /*wParam*/, LPARAM /*lParam*/)
{
    // Returns the grid's own font, the one built by ApplyFont.
    return reinterpret_cast<LRESULT>(m_Font.GetSafeHandle());
}

void CGridCtrl::OnSysColorChange()
{
    CWnd::OnSysColorChange();
    // A colour still equal to the previous system colour follows the new one; any other colour is
    // kept. The comparison must run before the stored system colours are updated below.
    const auto follow = [](COLORREF& crGrid, COLORREF crWas, int nIndex)
    {
        if (crGrid == crWas)
            crGrid = ::GetSysColor(nIndex);
    };
    follow(m_crTextColour, m_crWindowText, COLOR_WINDOWTEXT);
    follow(m_crTextBkColour, m_crWindowColour, COLOR_WINDOW);
    follow(m_crBkColour, m_crShadow, COLOR_BTNSHADOW);
    follow(m_crFixedTextColour, m_crWindowText, COLOR_WINDOWTEXT);
    follow(m_crFixedBkColour, m_cr3DFace, COLOR_BTNFACE);
    m_crWindowText = ::GetSysColor(COLOR_WINDOWTEXT);
    m_crWindowColour = ::GetSysColor(COLOR_WINDOW);
    // COLOR_3DFACE and COLOR_BTNFACE, like COLOR_3DSHADOW and COLOR_BTNSHADOW, name the same
    // system colour, so each pair stays in step.
    m_cr3DFace = ::GetSysColor(COLOR_3DFACE);
    m_crShadow = ::GetSysColor(COLOR_3DSHADOW);
}

void CGridCtrl::OnSettingChange(UINT uFlags, LPCSTR lpszSection)
{
    CWnd::OnSettingChange(uFlags, lpszSection);
    // A settings change also rereads the system colours and the wheel setting.
    OnSysColorChange();
    ReadWheelSetting();
}
