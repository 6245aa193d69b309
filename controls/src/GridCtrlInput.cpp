// What a user does with the grid: focus and selection, mouse modes, row
// and column sizing, auto-scroll, the wheel, keys and in-place editing.
#include "GridCtrl.h"
#include "InPlaceEdit.h"

#include <algorithm>

// Each window message, notification and edit command below goes to its CGridCtrl handler. The
// in-place editor's end-of-edit notice arrives as GVN_ENDLABELEDIT from IDC_INPLACE_EDIT. Copy,
// cut, paste and select-all each have both a command handler and an update handler.
BEGIN_MESSAGE_MAP(CGridCtrl, CWnd)
ON_WM_PAINT()
ON_WM_ERASEBKGND()
ON_WM_HSCROLL()
ON_WM_VSCROLL()
ON_WM_SIZE()
ON_WM_LBUTTONDOWN()
ON_WM_LBUTTONUP()
ON_WM_MOUSEMOVE()
ON_WM_LBUTTONDBLCLK()
ON_WM_SETCURSOR()
ON_WM_CAPTURECHANGED()
ON_WM_TIMER()
ON_WM_MOUSEWHEEL()
ON_WM_KEYDOWN()
ON_WM_CHAR()
ON_WM_GETDLGCODE()
ON_WM_SYSCOLORCHANGE()
ON_MESSAGE(WM_SETFONT, OnSetFont)
ON_MESSAGE(WM_GETFONT, OnGetFont)
ON_NOTIFY(GVN_ENDLABELEDIT, IDC_INPLACE_EDIT, OnEndInPlaceEdit)
ON_COMMAND(ID_EDIT_COPY, OnEditCopy)
ON_UPDATE_COMMAND_UI(ID_EDIT_COPY, OnUpdateEditCopy)
ON_COMMAND(ID_EDIT_CUT, OnEditCut)
ON_UPDATE_COMMAND_UI(ID_EDIT_CUT, OnUpdateEditCut)
ON_COMMAND(ID_EDIT_PASTE, OnEditPaste)
ON_UPDATE_COMMAND_UI(ID_EDIT_PASTE, OnUpdateEditPaste)
ON_COMMAND(ID_EDIT_SELECT_ALL, OnEditSelectAll)
ON_UPDATE_COMMAND_UI(ID_EDIT_SELECT_ALL, OnUpdateEditSelectAll)
END_MESSAGE_MAP()

namespace
{
bool IsKeyDown(int nKey)
{
    // The high bit of GetKeyState is set while the key was down when the current message was
    // posted, so the answer matches the key state that came with the message being handled.
    return (::GetKeyState(nKey) & 0x8000) != 0;
}
} // namespace

// --- focus and selection ---------------------------------------------------

void CGridCtrl::RedrawFixedOf(int nRow, int nCol, BOOL bRow)
{
    // With bRow TRUE the fixed-column cells of row nRow (its header) are redrawn and nCol is not
    // used. With FALSE the fixed-row cells of column nCol are redrawn and nRow is not used.
    if (bRow)
        for (int col = 0; col < m_nFixedCols; ++col)
            RedrawCell(nRow, col);
    else
        for (int row = 0; row < m_nFixedRows; ++row)
            RedrawCell(row, nCol);
}

CCellID CGridCtrl::SetFocusCell(int nRow, int nCol)
{
    return SetFocusCell(CCellID(nRow, nCol));
}

CCellID CGridCtrl::SetFocusCell(CCellID cell)
{
    // Setting the cell that already has focus returns at once, so the parent gets no
    // GVN_SELCHANGING or GVN_SELCHANGED for a move that did not happen.
    if (cell == m_idCurrentCell)
        return m_idCurrentCell;
    const CCellID idPrev = m_idCurrentCell;
    // m_idCurrentCell already holds the new cell while the parent gets GVN_SELCHANGING for the old
    // one, so a handler that reads the focus cell sees the new one.
    m_idCurrentCell = cell;

    if (IsValid(idPrev))
    {
        SendMessageToParent(idPrev.row, idPrev.col, GVN_SELCHANGING);
        SetItemState(idPrev.row, idPrev.col, GetItemState(idPrev.row, idPrev.col) & ~GVIS_FOCUSED);
        RedrawCell(idPrev);
        // Header cells are repainted only on an axis that changed. Moving within one row leaves
        // that row's header alone and repaints only the old and new column headers.
        if (idPrev.col != m_idCurrentCell.col)
            RedrawFixedOf(idPrev.row, idPrev.col, FALSE);
        if (idPrev.row != m_idCurrentCell.row)
            RedrawFixedOf(idPrev.row, idPrev.col, TRUE);
    }
    if (IsValid(m_idCurrentCell))
    {
        SetItemState(m_idCurrentCell.row, m_idCurrentCell.col,
                     GetItemState(m_idCurrentCell.row, m_idCurrentCell.col) | GVIS_FOCUSED);
        RedrawCell(m_idCurrentCell);
        if (idPrev.col != m_idCurrentCell.col)
            RedrawFixedOf(m_idCurrentCell.row, m_idCurrentCell.col, FALSE);
        if (idPrev.row != m_idCurrentCell.row)
            RedrawFixedOf(m_idCurrentCell.row, m_idCurrentCell.col, TRUE);
        SendMessageToParent(m_idCurrentCell.row, m_idCurrentCell.col, GVN_SELCHANGED);
    }
    // The caller gets the cell that had focus before, whether it was valid or not.
    return idPrev;
}

void CGridCtrl::ResetSelectedRange()
{
    // The four -1 values make an invalid range, so SetSelectedRange only takes the selection off
    // every cell and marks nothing new.
    SetSelectedRange(-1, -1, -1, -1);
    SetFocusCell(-1, -1);
}

void CGridCtrl::SetSelectedRange(const CCellRange& Range, BOOL bForceRepaint)
{
    SetSelectedRange(Range.GetMinRow(), Range.GetMinCol(), Range.GetMaxRow(), Range.GetMaxCol(),
                     bForceRepaint);
}

void CGridCtrl::SetSelectedRange(int nMinRow, int nMinCol, int nMaxRow, int nMaxCol,
                                 BOOL bForceRepaint)
{
    if (!m_bEnableSelection)
        return;
    // With bForceRepaint and a live window, cells are painted at once through one device context.
    // Otherwise their rectangles are only invalidated and painted on the next WM_PAINT.
    CDC* pDC = nullptr;
    if (bForceRepaint && GetSafeHwnd() != nullptr)
        pDC = GetDC();
    const auto refresh = [&](const CCellID& cell)
    {
        if (pDC != nullptr)
            RedrawCell(cell, pDC);
        else
            InvalidateCellRect(cell);
    };
    const CCellRange newRange(nMinRow, nMinCol, nMaxRow, nMaxCol);

    // Copies: SetItemState changes the map under the loop.
    const SelectionMap selected = m_SelectedCellMap;
    // Every selected cell loses GVIS_SELECTED. A cell inside the new range is not repainted here,
    // because the loop below marks it again and repaints it, so each such cell is drawn once.
    for (const auto& [key, cell] : selected)
    {
        (void)key;
        if (!IsValid(cell))
            continue;
        SetItemState(cell.row, cell.col, GetItemState(cell.row, cell.col) & ~GVIS_SELECTED);
        if (!newRange.InRange(cell))
            refresh(cell);
    }
    // When Ctrl was held at the press, m_PrevSelectedCellMap holds the selection from before it
    // (see OnLButtonDown). Those cells get GVIS_SELECTED back, so the new range is added to the
    // old selection instead of replacing it. Single-row selection never keeps an earlier
    // selection.
    if (!m_bSingleRowSelection)
        for (const auto& [key, cell] : m_PrevSelectedCellMap)
        {
            (void)key;
            if (IsValid(cell))
                SetItemState(cell.row, cell.col, GetItemState(cell.row, cell.col) | GVIS_SELECTED);
        }
    // Only cells that are not already marked are set and repainted. Cells kept from the Ctrl
    // selection are skipped. Example: rows 2..3 and columns 1..2 visit four cells.
    if (IsValid(newRange))
        for (int row = nMinRow; row <= nMaxRow; ++row)
            for (int col = nMinCol; col <= nMaxCol; ++col)
            {
                const UINT state = GetItemState(row, col);
                if ((state & GVIS_SELECTED) != 0)
                    continue;
                SetItemState(row, col, state | GVIS_SELECTED);
                refresh(CCellID(row, col));
            }
    if (pDC != nullptr)
        ReleaseDC(pDC);
}

void CGridCtrl::OnEditSelectAll()
{
    // The select-all command and Ctrl+A do nothing while selection is disabled.
    if (!m_bEnableSelection)
        return;
    SelectAllNonFixed();
}

void CGridCtrl::SelectAllNonFixed()
{
    // The range runs from the first non-fixed row and column to the last row and column, so
    // headers are never selected.
    SetSelectedRange(m_nFixedRows, m_nFixedCols, m_nRows - 1, m_nCols - 1);
}

void CGridCtrl::SelectColumns(CCellID currentCell)
{
    // A pointer in the fixed columns does not change a column selection. The span runs from the
    // anchor column to the current column in either order and covers every non-fixed row. Example:
    // anchor column 5 and current column 2 select columns 2..5.
    if (currentCell.col < m_nFixedCols)
        return;
    if (!IsValid(currentCell))
        return;
    SetSelectedRange(m_nFixedRows, std::min(m_SelectionStartCell.col, currentCell.col), m_nRows - 1,
                     std::max(m_SelectionStartCell.col, currentCell.col));
}

void CGridCtrl::SelectRows(CCellID currentCell)
{
    if (currentCell.row < m_nFixedRows)
        return;
    if (!IsValid(currentCell))
        return;
    // In list mode with single-row selection only the row under the pointer is chosen and the
    // anchor is ignored. Otherwise every row from the anchor to the current row is chosen, across
    // all non-fixed columns.
    if (m_bListMode && m_bSingleRowSelection)
        SetSelectedRange(currentCell.row, m_nFixedCols, currentCell.row, m_nCols - 1);
    else
        SetSelectedRange(std::min(m_SelectionStartCell.row, currentCell.row), m_nFixedCols,
                         std::max(m_SelectionStartCell.row, currentCell.row), m_nCols - 1);
}

void CGridCtrl::SelectCells(CCellID currentCell)
{
    // A pointer over any fixed cell, or outside the grid, leaves the selection as it is.
    if (currentCell.row < m_nFixedRows || currentCell.col < m_nFixedCols || !IsValid(currentCell))
        return;
    // The rectangle between the anchor and the current cell is put in order with min and max.
    // Example: anchor (3,4) and current (1,6) give rows 1..3 and columns 4..6.
    SetSelectedRange(std::min(m_SelectionStartCell.row, currentCell.row),
                     std::min(m_SelectionStartCell.col, currentCell.col),
                     std::max(m_SelectionStartCell.row, currentCell.row),
                     std::max(m_SelectionStartCell.col, currentCell.col));
}

void CGridCtrl::OnSelecting(const CCellID& currentCell)
{
    if (!m_bEnableSelection)
        return;
    // Only the four selecting modes change the selection. Sizing, dragging and the edit and drag
    // preparations fall to default and do nothing.
    switch (m_MouseMode)
    {
    case MOUSE_SELECT_ALL:
        SelectAllNonFixed();
        break;
    case MOUSE_SELECT_COL:
        SelectColumns(currentCell);
        break;
    case MOUSE_SELECT_ROW:
        SelectRows(currentCell);
        break;
    case MOUSE_SELECT_CELLS:
        SelectCells(currentCell);
        break;
    default:
        break;
    }
}

CCellID CGridCtrl::GetNextItem(CCellID& cell, int nFlags) const
{
    // The low byte of nFlags holds the state bits. A cell matches when it has any one of them.
    const int nStateFlags = nFlags & 0xFF;
    const auto matches = [&](int row, int col)
    { return (GetItemState(row, col) & UINT(nStateFlags)) != 0; };

    // GVNI_ALL scans row by row, starting just after the given cell and going back to the first
    // non-fixed column on each later row. Example: cell (-1,-1) gives row m_nFixedRows and column
    // 0, which is below 1, so the search starts at the first non-fixed cell.
    if ((nFlags & GVNI_ALL) == GVNI_ALL)
    {
        int row = std::max(cell.row, m_nFixedRows);
        int col = cell.col + 1;
        if (cell.row < 1)
            row = m_nFixedRows;
        if (col < 1)
            col = m_nFixedCols;
        for (; row < m_nRows; ++row, col = m_nFixedCols)
            for (; col < m_nCols; ++col)
                if (matches(row, col))
                    return CCellID(row, col);
        return CCellID(-1, -1);
    }
    // The direction flags are tested in the order above, below, left, right, and only the first
    // one set is used. No search enters the fixed rows or columns.
    if (nFlags & GVNI_ABOVE)
    {
        for (int row = cell.row - 1; row >= m_nFixedRows; --row)
            if (matches(row, cell.col))
                return CCellID(row, cell.col);
    }
    else if (nFlags & GVNI_BELOW)
    {
        for (int row = std::max(cell.row + 1, m_nFixedRows); row < m_nRows; ++row)
            if (matches(row, cell.col))
                return CCellID(row, cell.col);
    }
    else if (nFlags & GVNI_TOLEFT)
    {
        for (int col = cell.col - 1; col >= m_nFixedCols; --col)
            if (matches(cell.row, col))
                return CCellID(cell.row, col);
    }
    else if (nFlags & GVNI_TORIGHT)
    {
        for (int col = std::max(cell.col + 1, m_nFixedCols); col < m_nCols; ++col)
            if (matches(cell.row, col))
                return CCellID(cell.row, col);
    }
    // (-1,-1) is returned when no cell matches or no direction flag is set.
    return CCellID(-1, -1);
}

// --- fixed-cell clicks -----------------------------------------------------

void CGridCtrl::OnFixedRowClick(CCellID& cell)
{
    if (!IsValid(cell))
        return;
    // Outside list mode, a click on a header row selects that column. A click in the corner where
    // fixed rows and fixed columns meet selects everything.
    if (!m_bListMode)
    {
        m_MouseMode = cell.col < m_nFixedCols ? MOUSE_SELECT_ALL : MOUSE_SELECT_COL;
        OnSelecting(cell);
        return;
    }
    // In list mode a header click sorts instead, and only when sorting on click is enabled.
    if (!m_bSortOnClick)
        return;
    // The wait cursor is shown for the length of the sort, and the earlier cursor is put back
    // after the repaint request.
    const HCURSOR hOld = ::SetCursor(::LoadCursor(nullptr, IDC_WAIT));
    // A second click on the sorted column reverses the order. A click on another column always
    // starts ascending.
    if (cell.col == m_nSortColumn)
        m_bAscending = !m_bAscending;
    else
    {
        m_bAscending = TRUE;
        m_nSortColumn = cell.col;
    }
    SortTextItems(m_nSortColumn, m_bAscending);
    Invalidate();
    ::SetCursor(hOld);
}

void CGridCtrl::OnFixedColumnClick(CCellID& cell)
{
    if (!IsValid(cell))
        return;
    // A click on a row header selects that row. A click in the corner selects all.
    m_MouseMode = cell.row < m_nFixedRows ? MOUSE_SELECT_ALL : MOUSE_SELECT_ROW;
    OnSelecting(cell);
}

// --- dividers --------------------------------------------------------------

BOOL CGridCtrl::MouseOverColumnResizeArea(CPoint& point) const
{
    // GetCellFromPt and GetCellOrigin are called through a non-const pointer from this const
    // check.
    auto* pThis = const_cast<CGridCtrl*>(this);
    // Column dividers can only be grabbed inside the band of fixed rows at the top.
    if (point.y >= GetFixedRowHeight())
        return FALSE;
    const CCellID idCurrentCell = pThis->GetCellFromPt(point);
    CPoint start;
    if (!pThis->GetCellOrigin(idCurrentCell, &start))
        return FALSE;
    const int endx = start.x + GetColumnWidth(idCurrentCell.col);
    // A point near the cell's left edge counts unless the cell is column 0. A point near its right
    // edge always counts. Example: capture range 3, and a cell that starts at x=100 and is 50
    // wide, counts x 100..103 and 147..150.
    return (point.x - start.x <= m_nResizeCaptureRange && idCurrentCell.col != 0) ||
           endx - point.x <= m_nResizeCaptureRange;
}

BOOL CGridCtrl::MouseOverRowResizeArea(CPoint& point) const
{
    auto* pThis = const_cast<CGridCtrl*>(this);
    // Row dividers can only be grabbed inside the band of fixed columns at the left.
    if (point.x >= GetFixedColumnWidth())
        return FALSE;
    const CCellID idCurrentCell = pThis->GetCellFromPt(point);
    CPoint start;
    if (!pThis->GetCellOrigin(idCurrentCell, &start))
        return FALSE;
    const int endy = start.y + GetRowHeight(idCurrentCell.row);
    return (point.y - start.y <= m_nResizeCaptureRange && idCurrentCell.row != 0) ||
           endy - point.y <= m_nResizeCaptureRange;
}

// The row or column a divider press sizes: the one under the point, or
// the one before it when the point is on its leading edge.
int CGridCtrl::ResizeTarget(CPoint point, BOOL bColumn)
{
    // If the cell has no origin, the cell under the point is returned unchanged.
    const CCellID cell = GetCellFromPt(point);
    CPoint start;
    if (!GetCellOrigin(cell, &start))
        return bColumn ? cell.col : cell.row;
    // Example: capture range 3 and column 4 starting at x=200. A press at 202 sizes column 3, and
    // a press at 248 sizes column 4.
    if (bColumn)
        return point.x - start.x <= m_nResizeCaptureRange ? cell.col - 1 : cell.col;
    return point.y - start.y <= m_nResizeCaptureRange ? cell.row - 1 : cell.row;
}

void CGridCtrl::DrawTrackingBar(int nPos, BOOL bColumn)
{
    CRect rect;
    GetClientRect(rect);
    CDC* pDC = GetDC();
    if (pDC == nullptr)
        return;
    // The bar is 2 pixels wide and spans the whole client area. InvertRect inverts the pixels, so
    // drawing at the same position twice erases the bar. OnMouseMove draws the old position and
    // then the new one, and OnLButtonUp draws the last position once to remove it.
    const CRect bar = bColumn ? CRect(nPos, rect.top, nPos + 2, rect.bottom)
                              : CRect(rect.left, nPos, rect.right, nPos + 2);
    pDC->InvertRect(bar);
    ReleaseDC(pDC);
}

// --- mouse -----------------------------------------------------------------

void CGridCtrl::OnLButtonDown(UINT nFlags, CPoint point)
{
    // The press point and cell are kept for the button release, which uses them for the no-move
    // check when sizing and for the owner notice. Double-click uses them too.
    m_LeftClickDownPoint = point;
    m_LeftClickDownCell = GetCellFromPt(point);
    if (!IsValid(m_LeftClickDownCell))
        return;
    // With Shift, the current focus cell stays the anchor, so the selection grows from it.
    // Otherwise the clicked cell starts a new selection.
    m_SelectionStartCell = (nFlags & MK_SHIFT) != 0 ? m_idCurrentCell : m_LeftClickDownCell;

    // Focus is read before SetFocus. A drag starts only when the grid already had focus, so the
    // first click into an unfocused grid selects instead of dragging.
    const BOOL bHadFocus = ::GetFocus() == m_hWnd;
    SetFocus();

    // A press on the focus cell only arms editing. The release opens the editor if the mode is
    // still MOUSE_PREPARE_EDIT, and no capture or timer is started.
    if (m_LeftClickDownCell == m_idCurrentCell)
    {
        m_MouseMode = MOUSE_PREPARE_EDIT;
        return;
    }
    // A press on a divider does not move focus. Otherwise focus is pushed out of the fixed area.
    // Example: with one fixed row, a click on header (0,3) gives focus to (1,3).
    if (m_MouseMode != MOUSE_OVER_COL_DIVIDE && m_MouseMode != MOUSE_OVER_ROW_DIVIDE)
        SetFocusCell(std::max(m_LeftClickDownCell.row, m_nFixedRows),
                     std::max(m_LeftClickDownCell.col, m_nFixedCols));

    if (m_bAllowDragAndDrop && bHadFocus &&
        (GetItemState(m_LeftClickDownCell.row, m_LeftClickDownCell.col) & GVIS_SELECTED) != 0)
    {
        m_MouseMode = MOUSE_PREPARE_DRAG;
        return;
    }

    // Capture makes moves and the release still reach the grid when the pointer leaves the window.
    SetCapture();
    // The divider mode is normally set by hover in OnMouseMove. It is checked again here in case
    // no move came before the press.
    if (m_MouseMode == MOUSE_NOTHING)
    {
        if (m_bAllowColumnResize && MouseOverColumnResizeArea(point))
        {
            ::SetCursor(::LoadCursor(nullptr, IDC_SIZEWE));
            m_MouseMode = MOUSE_OVER_COL_DIVIDE;
        }
        else if (m_bAllowRowResize && MouseOverRowResizeArea(point))
        {
            ::SetCursor(::LoadCursor(nullptr, IDC_SIZENS));
            m_MouseMode = MOUSE_OVER_ROW_DIVIDE;
        }
    }

    if (m_MouseMode == MOUSE_OVER_COL_DIVIDE || m_MouseMode == MOUSE_OVER_ROW_DIVIDE)
    {
        const BOOL bColumn = m_MouseMode == MOUSE_OVER_COL_DIVIDE;
        m_MouseMode = bColumn ? MOUSE_SIZING_COL : MOUSE_SIZING_ROW;
        m_nResizeIndex = ResizeTarget(point, bColumn);
        CPoint start;
        // The origin of the column (in row 0) or of the row (in column 0) being sized gives its
        // leading edge. (0,0) is used when that edge is not on screen.
        if (!GetCellOrigin(bColumn ? 0 : m_nResizeIndex, bColumn ? m_nResizeIndex : 0, &start))
            start = CPoint(0, 0);
        DrawTrackingBar(bColumn ? point.x : point.y, bColumn);
        CRect clip;
        GetClientRect(clip);
        // The cursor cannot be dragged past the leading edge of the column or row being sized, so
        // the size measured at release is at least 1 pixel.
        if (bColumn)
            clip.left = start.x + 1;
        else
            clip.top = start.y + 1;
        // ClipCursor takes screen coordinates, so the client rectangle is converted first.
        ClientToScreen(clip);
        ::ClipCursor(clip);
        m_LastMousePoint = point;
        return;
    }

    // The old selection is kept only when Ctrl is held, so SetSelectedRange adds to it. Otherwise
    // the map is emptied and the new selection replaces the old one.
    m_PrevSelectedCellMap.clear();
    if ((nFlags & MK_CONTROL) != 0)
        m_PrevSelectedCellMap = m_SelectedCellMap;

    // Header rows are tested first, so a corner cell is handled as a header row click.
    if (m_LeftClickDownCell.row < m_nFixedRows)
        OnFixedRowClick(m_LeftClickDownCell);
    else if (m_LeftClickDownCell.col < m_nFixedCols)
        OnFixedColumnClick(m_LeftClickDownCell);
    else
    {
        m_MouseMode = m_bListMode ? MOUSE_SELECT_ROW : MOUSE_SELECT_CELLS;
        OnSelecting(m_LeftClickDownCell);
    }
    // The auto-scroll timer runs while the button is held. OnLButtonUp or OnCaptureChanged stops
    // it.
    m_nTimerID = SetTimer(GRID_AUTOSCROLL_TIMER, UINT(m_nTimerInterval), nullptr);
    m_LastMousePoint = point;
}

void CGridCtrl::OnMouseMove(UINT nFlags, CPoint point)
{
    CRect rect;
    GetClientRect(rect);
    // Moves outside the client area are ignored, except while dragging.
    if (!rect.PtInRect(point) && m_MouseMode != MOUSE_DRAGGING)
        return;

    // With no button held, or no mouse operation running, a move only tracks hovering. The cursor
    // and mode change only when the pointer enters or leaves a divider.
    if ((nFlags & MK_LBUTTON) == 0 || m_MouseMode == MOUSE_NOTHING)
    {
        if (m_bAllowColumnResize && MouseOverColumnResizeArea(point))
        {
            if (m_MouseMode != MOUSE_OVER_COL_DIVIDE)
            {
                ::SetCursor(::LoadCursor(nullptr, IDC_SIZEWE));
                m_MouseMode = MOUSE_OVER_COL_DIVIDE;
            }
        }
        else if (m_bAllowRowResize && MouseOverRowResizeArea(point))
        {
            if (m_MouseMode != MOUSE_OVER_ROW_DIVIDE)
            {
                ::SetCursor(::LoadCursor(nullptr, IDC_SIZENS));
                m_MouseMode = MOUSE_OVER_ROW_DIVIDE;
            }
        }
        else if (m_MouseMode != MOUSE_NOTHING)
        {
            ::SetCursor(::LoadCursor(nullptr, IDC_ARROW));
            m_MouseMode = MOUSE_NOTHING;
        }
        // The title tip is shown for the cell under the pointer only when the pointer is over no
        // divider. Its text is cut to ShownLength characters.
        if (m_MouseMode == MOUSE_NOTHING && m_bTitleTips)
        {
            const CCellID idCurrentCell = GetCellFromPt(point);
            CRect TextRect;
            CRect CellRect;
            if (m_TitleTip.GetSafeHwnd() != nullptr && GetTextRect(idCurrentCell, &TextRect) &&
                GetCellRect(idCurrentCell, CellRect))
            {
                const CString text = GetItemText(idCurrentCell.row, idCurrentCell.col);
                m_TitleTip.Show(TextRect, CString(text, ShownLength(text, text.GetLength())), 0,
                                CellRect, GetItemFont(idCurrentCell.row, idCurrentCell.col));
            }
        }
        m_LastMousePoint = point;
        return;
    }

    // A press that began outside any cell changes nothing while the button is held.
    if (!IsValid(m_LeftClickDownCell))
    {
        m_LastMousePoint = point;
        return;
    }
    switch (m_MouseMode)
    {
    case MOUSE_SELECT_ALL:
        break;
    case MOUSE_SELECT_COL:
    case MOUSE_SELECT_ROW:
    case MOUSE_SELECT_CELLS:
    {
        const CCellID idCurrentCell = GetCellFromPt(point);
        if (!IsValid(idCurrentCell))
            return;
        // The selection is redone only when the pointer reaches a cell other than the focus cell.
        // Focus follows only onto non-fixed cells, so dragging over headers extends the selection
        // but leaves focus where it was.
        if (idCurrentCell != GetFocusCell())
        {
            OnSelecting(idCurrentCell);
            if (idCurrentCell.row >= m_nFixedRows && idCurrentCell.col >= m_nFixedCols)
                SetFocusCell(idCurrentCell);
        }
        break;
    }
    case MOUSE_SIZING_COL:
        // The bar at the last position is erased by inverting it again, then drawn at the new one.
        DrawTrackingBar(m_LastMousePoint.x, TRUE);
        DrawTrackingBar(point.x, TRUE);
        break;
    case MOUSE_SIZING_ROW:
        DrawTrackingBar(m_LastMousePoint.y, FALSE);
        DrawTrackingBar(point.y, FALSE);
        break;
    // The first move with the button held, after a press on a selected cell, starts the drag.
    case MOUSE_PREPARE_DRAG:
        OnBeginDrag();
        break;
    default:
        break;
    }
    m_LastMousePoint = point;
}

void CGridCtrl::OnLButtonUp(UINT nFlags, CPoint point)
{
    // ClipCursor(nullptr) frees the cursor from any limit set when sizing began.
    CWnd::OnLButtonUp(nFlags, point);
    ::ClipCursor(nullptr);
    // The timer is stopped here only while the grid still holds the capture. When the capture went
    // elsewhere, OnCaptureChanged has already stopped it.
    if (GetCapture() != nullptr && GetCapture()->GetSafeHwnd() == GetSafeHwnd())
    {
        ::ReleaseCapture();
        KillTimer(m_nTimerID);
        m_nTimerID = 0;
    }

    switch (m_MouseMode)
    {
    case MOUSE_PREPARE_EDIT:
        // A press and release on the focus cell opens the editor. VK_LBUTTON passes on that the
        // edit began with a click, not a key.
        OnEditCell(m_idCurrentCell.row, m_idCurrentCell.col, VK_LBUTTON);
        break;
    case MOUSE_PREPARE_DRAG:
        // A press on a selected cell that is released without dragging clears the selection and
        // the focus.
        ResetSelectedRange();
        break;
    case MOUSE_SIZING_COL:
    {
        DrawTrackingBar(m_LastMousePoint.x, TRUE);
        CPoint start;
        // A release at the press point leaves the size unchanged. Otherwise the width runs from
        // the column's left edge to the release point. Example: edge at 120 and release at 200
        // give width 80.
        if (m_LeftClickDownPoint != point && GetCellOrigin(0, m_nResizeIndex, &start))
        {
            SetColumnWidth(m_nResizeIndex, std::max<int>(0, point.x - start.x));
            ResetScrollBars();
            Invalidate();
        }
        break;
    }
    case MOUSE_SIZING_ROW:
    {
        DrawTrackingBar(m_LastMousePoint.y, FALSE);
        CPoint start;
        if (m_LeftClickDownPoint != point && GetCellOrigin(m_nResizeIndex, 0, &start))
        {
            SetRowHeight(m_nResizeIndex, std::max<int>(0, point.y - start.y));
            ResetScrollBars();
            Invalidate();
        }
        break;
    }
    default:
        break;
    }
    // Every release ends whatever mouse operation was running.
    m_MouseMode = MOUSE_NOTHING;
    ::SetCursor(::LoadCursor(nullptr, IDC_ARROW));

    if (!IsValid(m_LeftClickDownCell))
        return;
    // The owner gets WM_COMMAND with the control ID and window handle after every release whose
    // press began on a valid cell.
    CWnd* pOwner = GetOwner();
    if (pOwner != nullptr && pOwner->GetSafeHwnd() != nullptr)
        pOwner->PostMessage(WM_COMMAND, WPARAM(GetDlgCtrlID()), reinterpret_cast<LPARAM>(m_hWnd));
}

void CGridCtrl::OnLButtonDblClk(UINT nFlags, CPoint point)
{
    // The platform sends no move after a capture ends, so the divider
    // state is taken from the point itself.
    if (m_MouseMode == MOUSE_NOTHING)
    {
        // The mode is taken from the point here, so a double-click on a divider works even when no
        // hover move set it.
        if (m_bAllowColumnResize && MouseOverColumnResizeArea(point))
            m_MouseMode = MOUSE_OVER_COL_DIVIDE;
        else if (m_bAllowRowResize && MouseOverRowResizeArea(point))
            m_MouseMode = MOUSE_OVER_ROW_DIVIDE;
    }
    if (m_MouseMode == MOUSE_OVER_COL_DIVIDE)
    {
        // A double-click on a divider auto-sizes the same column that a press there would size.
        AutoSizeColumn(ResizeTarget(point, TRUE));
        Invalidate();
    }
    else if (m_MouseMode == MOUSE_OVER_ROW_DIVIDE)
    {
        AutoSizeRow(ResizeTarget(point, FALSE));
        Invalidate();
    }
    else if (m_MouseMode == MOUSE_NOTHING)
    {
        // A double-click on a non-fixed cell edits the focus cell, which the first click set. In
        // list mode, a double-click on a fixed-column cell of a data row edits that cell. Either
        // way, OnEditCell refuses cells that are not editable.
        if (IsValid(m_LeftClickDownCell) && m_LeftClickDownCell.row >= m_nFixedRows &&
            m_LeftClickDownCell.col >= m_nFixedCols)
            OnEditCell(m_idCurrentCell.row, m_idCurrentCell.col, VK_LBUTTON);
        else if (m_bListMode)
        {
            const CCellID cell = GetCellFromPt(point);
            if (IsValid(cell) && cell.row >= m_nFixedRows && cell.col < m_nFixedCols)
                OnEditCell(cell.row, cell.col, VK_LBUTTON);
        }
    }
    CWnd::OnLButtonDblClk(nFlags, point);
}

BOOL CGridCtrl::OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message)
{
    // Outside the client area the base class chooses the cursor.
    if (nHitTest != HTCLIENT)
        return CWnd::OnSetCursor(pWnd, nHitTest, message);
    switch (m_MouseMode)
    {
    case MOUSE_OVER_COL_DIVIDE:
        ::SetCursor(::LoadCursor(nullptr, IDC_SIZEWE));
        break;
    case MOUSE_OVER_ROW_DIVIDE:
        ::SetCursor(::LoadCursor(nullptr, IDC_SIZENS));
        break;
    // While dragging, the cursor set by the drag is left alone.
    case MOUSE_DRAGGING:
        break;
    default:
        ::SetCursor(::LoadCursor(nullptr, IDC_ARROW));
        break;
    }
    // TRUE stops the parent window from setting its own cursor over the grid.
    return TRUE;
}

void CGridCtrl::OnCaptureChanged(CWnd* pWnd)
{
    // Capture passing to the grid itself changes nothing.
    if (pWnd != nullptr && pWnd->GetSafeHwnd() == GetSafeHwnd())
        return;
    // Losing the capture stops auto-scroll and ends a drag. Sizing and selecting modes are left
    // for the button release to reset.
    if (m_nTimerID != 0)
    {
        KillTimer(m_nTimerID);
        m_nTimerID = 0;
    }
    if (m_MouseMode == MOUSE_DRAGGING)
        m_MouseMode = MOUSE_NOTHING;
}

// On each timer tick, a pointer beyond an edge of the non-fixed area sends the matching arrow key,
// which moves focus and scrolls. The selection is then extended to the cell at that edge, with the
// other coordinate held inside the client area.
void CGridCtrl::AutoScrollStep()
{
    CPoint pt;
    ::GetCursorPos(&pt);
    ScreenToClient(&pt);
    CRect rect;
    GetClientRect(rect);
    const int nFixedRowHeight = GetFixedRowHeight();
    const int nFixedColWidth = GetFixedColumnWidth();
    const auto clampX = [&](int x) { return std::clamp<int>(x, rect.left, rect.right); };
    const auto clampY = [&](int y) { return std::clamp<int>(y, rect.top, rect.bottom); };

    // Vertical and horizontal edges are handled separately, so a pointer past a corner scrolls
    // both ways on one tick.
    if (pt.y > rect.bottom)
    {
        SendMessage(WM_KEYDOWN, VK_DOWN, 0);
        OnSelecting(GetCellFromPt(CPoint(clampX(pt.x), rect.bottom)));
    }
    else if (pt.y < nFixedRowHeight)
    {
        SendMessage(WM_KEYDOWN, VK_UP, 0);
        OnSelecting(GetCellFromPt(CPoint(clampX(pt.x), nFixedRowHeight + 1)));
    }

    // When the pointer is within the columns, the step ends after the vertical part.
    int x = 0;
    if (pt.x > rect.right)
    {
        SendMessage(WM_KEYDOWN, VK_RIGHT, 0);
        x = rect.right;
    }
    else if (pt.x < nFixedColWidth)
    {
        SendMessage(WM_KEYDOWN, VK_LEFT, 0);
        x = nFixedColWidth + 1;
    }
    else
        return;
    OnSelecting(GetCellFromPt(CPoint(x, clampY(pt.y))));
}

void CGridCtrl::OnTimer(UINT_PTR nIDEvent)
{
    // Other timers go to the base class.
    if (nIDEvent != GRID_AUTOSCROLL_TIMER)
    {
        CWnd::OnTimer(nIDEvent);
        return;
    }
    AutoScrollStep();
}

BOOL CGridCtrl::OnMouseWheel(UINT nFlags, short zDelta, CPoint pt)
{
    if (m_nRowsPerWheelNotch == -1)
    {
        // -1 means one notch scrolls a page. A notch is 120 units, and a positive delta scrolls
        // up. Example: zDelta 240 posts two SB_PAGEUP.
        int nPagesScrolled = zDelta / 120;
        for (; nPagesScrolled > 0; --nPagesScrolled)
            PostMessage(WM_VSCROLL, SB_PAGEUP, 0);
        for (; nPagesScrolled < 0; ++nPagesScrolled)
            PostMessage(WM_VSCROLL, SB_PAGEDOWN, 0);
    }
    else
    {
        // The multiplication comes before the division, so partial notches still scroll once the
        // product reaches 120. Example: 3 rows per notch and zDelta -120 give three SB_LINEDOWN,
        // and zDelta 40 gives one SB_LINEUP.
        int nRowsScrolled = m_nRowsPerWheelNotch * zDelta / 120;
        for (; nRowsScrolled > 0; --nRowsScrolled)
            PostMessage(WM_VSCROLL, SB_LINEUP, 0);
        for (; nRowsScrolled < 0; ++nRowsScrolled)
            PostMessage(WM_VSCROLL, SB_LINEDOWN, 0);
    }
    // The scroll messages are posted and handled after this handler returns.
    return CWnd::OnMouseWheel(nFlags, zDelta, pt);
}

// --- keyboard --------------------------------------------------------------

UINT CGridCtrl::OnGetDlgCode()
{
    // Arrows and characters always come to the grid. Tab comes only when m_bHandleTabKey is set
    // and Ctrl is up, so Ctrl+Tab still reaches the dialog.
    UINT nCode = DLGC_WANTARROWS | DLGC_WANTCHARS;
    if (m_bHandleTabKey && !IsKeyDown(VK_CONTROL))
        nCode |= DLGC_WANTTAB;
    return nCode;
}

// The next focus cell is worked out from m_idCurrentCell. Moves stop at the edges, so the result
// can equal the current cell. bWrapped is set when Tab crosses into another row.
CCellID CGridCtrl::NextFocusForKey(UINT nChar, BOOL& bWrapped)
{
    CCellID next = m_idCurrentCell;
    bWrapped = FALSE;
    switch (nChar)
    {
    // Shift+Tab moves left. At the first non-fixed column it wraps to the last column of the row
    // above, and at the first non-fixed cell it stays.
    case VK_TAB:
        if (IsKeyDown(VK_SHIFT))
        {
            if (next.col > m_nFixedCols)
                --next.col;
            else if (next.col == m_nFixedCols && next.row > m_nFixedRows)
            {
                --next.row;
                next.col = m_nCols - 1;
                bWrapped = TRUE;
            }
        }
        else if (next.col < m_nCols - 1)
            ++next.col;
        else if (next.col == m_nCols - 1 && next.row < m_nRows - 1)
        {
            ++next.row;
            next.col = m_nFixedCols;
            bWrapped = TRUE;
        }
        break;
    case VK_DOWN:
        // Down stops at the last row. Up stops at the first non-fixed row.
        if (next.row < m_nRows - 1)
            ++next.row;
        break;
    case VK_UP:
        if (next.row > m_nFixedRows)
            --next.row;
        break;
    case VK_RIGHT:
        if (next.col < m_nCols - 1)
            ++next.col;
        break;
    case VK_LEFT:
        if (next.col > m_nFixedCols)
            --next.col;
        break;
    case VK_NEXT:
    case VK_PRIOR:
    {
        // Page keys scroll first, then move focus by as many rows as the top-left cell moved. If
        // the view did not move, focus jumps to the last or first non-fixed row. Example: top-left
        // row 10 to 30 moves focus from 15 to 35.
        const CCellID idOldTopLeft = GetTopleftNonFixedCell();
        SendMessage(WM_VSCROLL, nChar == VK_NEXT ? SB_PAGEDOWN : SB_PAGEUP, 0);
        const CCellID idNewTopLeft = GetTopleftNonFixedCell();
        if (idNewTopLeft == idOldTopLeft)
            next.row = nChar == VK_NEXT ? m_nRows - 1 : m_nFixedRows;
        else
            next.row = std::clamp(next.row + idNewTopLeft.row - idOldTopLeft.row, m_nFixedRows,
                                  m_nRows - 1);
        break;
    }
    case VK_END:
        SendMessage(WM_VSCROLL, SB_BOTTOM, 0);
        next.row = m_nRows - 1;
        break;
    case VK_HOME:
        SendMessage(WM_VSCROLL, SB_TOP, 0);
        next.row = m_nFixedRows;
        break;
    case VK_DELETE:
        // Delete clears an editable cell between begin and end label-edit notices and marks it
        // modified. Focus does not move.
        if (IsCellEditable(m_idCurrentCell))
        {
            SendMessageToParent(m_idCurrentCell.row, m_idCurrentCell.col, GVN_BEGINLABELEDIT);
            SetItemText(m_idCurrentCell.row, m_idCurrentCell.col, "");
            SetModified(TRUE, m_idCurrentCell.row, m_idCurrentCell.col);
            SendMessageToParent(m_idCurrentCell.row, m_idCurrentCell.col, GVN_ENDLABELEDIT);
            RedrawCell(m_idCurrentCell);
        }
        break;
    default:
        break;
    }
    return next;
}

void CGridCtrl::ScrollIntoViewAfterKey(UINT nChar, BOOL bWrapped, const CCellID& next)
{
    // After EnsureVisible, one more line is scrolled in the direction of the key.
    EnsureVisible(next.row, next.col);
    switch (nChar)
    {
    case VK_RIGHT:
        SendMessage(WM_HSCROLL, SB_LINEDOWN, 0);
        break;
    case VK_LEFT:
        SendMessage(WM_HSCROLL, SB_LINEUP, 0);
        break;
    case VK_DOWN:
        SendMessage(WM_VSCROLL, SB_LINEDOWN, 0);
        break;
    case VK_UP:
        SendMessage(WM_VSCROLL, SB_LINEUP, 0);
        break;
    case VK_TAB:
        // A wrapped Tab scrolls one row and sets the horizontal scroll to the end the new cell is
        // in: the far right for Shift+Tab, the left for Tab.
        if (!bWrapped)
            SendMessage(WM_HSCROLL, IsKeyDown(VK_SHIFT) ? SB_LINEUP : SB_LINEDOWN, 0);
        else if (IsKeyDown(VK_SHIFT))
        {
            SendMessage(WM_VSCROLL, SB_LINEUP, 0);
            SetScrollPos32(SB_HORZ, m_nHScrollMax);
        }
        else
        {
            SendMessage(WM_VSCROLL, SB_LINEDOWN, 0);
            SetScrollPos32(SB_HORZ, 0);
        }
        break;
    default:
        break;
    }
    Invalidate();
}

void CGridCtrl::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    // Keys come to the focus window, not to the tip holding the capture.
    if (m_TitleTip.GetSafeHwnd() != nullptr && m_TitleTip.IsWindowVisible())
        m_TitleTip.Hide();
    // Without a valid focus cell, keys go to the base class.
    if (!IsValid(m_idCurrentCell))
    {
        CWnd::OnKeyDown(nChar, nRepCnt, nFlags);
        return;
    }
    // Ctrl shortcuts run first. The letter then also goes through navigation, where it does not
    // move focus and is passed to the base class.
    if (IsKeyDown(VK_CONTROL))
    {
        switch (nChar)
        {
        case 'A':
            OnEditSelectAll();
            break;
        case 'C':
            OnEditCopy();
            break;
        case 'V':
            OnEditPaste();
            break;
        case 'X':
            OnEditCut();
            break;
        default:
            break;
        }
    }

    BOOL bWrapped = FALSE;
    const CCellID next = NextFocusForKey(nChar, bWrapped);
    // When focus does not move, navigation keys and Delete are taken as handled. Any other key
    // goes to the base class.
    if (next == m_idCurrentCell)
    {
        const bool bHandled = nChar == VK_DELETE || nChar == VK_DOWN || nChar == VK_UP ||
                              nChar == VK_RIGHT || nChar == VK_LEFT || nChar == VK_NEXT ||
                              nChar == VK_PRIOR || nChar == VK_HOME || nChar == VK_END;
        if (!bHandled)
            CWnd::OnKeyDown(nChar, nRepCnt, nFlags);
        return;
    }

    // Keyboard selection happens only when no mouse operation is running. The mode is set just
    // long enough for OnSelecting to choose rows or cells. Shift extends from the anchor, except
    // Tab, which always starts a new selection.
    if (m_MouseMode == MOUSE_NOTHING)
    {
        m_PrevSelectedCellMap.clear();
        m_MouseMode = m_bListMode ? MOUSE_SELECT_ROW : MOUSE_SELECT_CELLS;
        if (!IsKeyDown(VK_SHIFT) || nChar == VK_TAB)
            m_SelectionStartCell = next;
        OnSelecting(next);
        m_MouseMode = MOUSE_NOTHING;
    }
    SetFocusCell(next);
    // Scrolling happens only when the new focus cell is not fully visible.
    if (!IsCellVisible(next))
        ScrollIntoViewAfterKey(nChar, bWrapped, next);
}

void CGridCtrl::OnChar(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    // A character of several bytes comes one message a byte, all queued for
    // the grid; its first byte opens the editor, so the others that follow
    // belong to the editor, which holds the focus by then.
    const HWND hFocus = ::GetFocus();
    // While a child window such as the editor has focus, each character is passed on to it, not
    // handled here.
    if (hFocus != nullptr && hFocus != m_hWnd && ::IsChild(m_hWnd, hFocus))
    {
        ::SendMessage(hFocus, WM_CHAR, nChar, MAKELPARAM(nRepCnt, nFlags));
        return;
    }
    // A typed character opens the editor on the focus cell and hands it the character. This does
    // not happen with Ctrl held, during a mouse operation, or for Tab when the grid handles Tab.
    if (!IsKeyDown(VK_CONTROL) && m_MouseMode == MOUSE_NOTHING &&
        !(m_bHandleTabKey && nChar == VK_TAB))
        OnEditCell(m_idCurrentCell.row, m_idCurrentCell.col, nChar);
    CWnd::OnChar(nChar, nRepCnt, nFlags);
}

// --- editing ---------------------------------------------------------------

void CGridCtrl::OnEditCell(int nRow, int nCol, UINT nChar)
{
    // The cell is scrolled in first so the visibility check can pass. A cell that still cannot be
    // fully shown is not edited.
    EnsureVisible(nRow, nCol);
    const CCellID cell(nRow, nCol);
    if (!IsValid(cell) || !IsCellEditable(nRow, nCol) || !IsCellVisible(nRow, nCol))
        return;
    CRect rect;
    if (!GetCellRect(cell, rect))
        return;
    // The parent is told before the editor window is created.
    SendMessageToParent(nRow, nCol, GVN_BEGINLABELEDIT);
    // Clicks pass through a shown tip and leave it up; over the editor it
    // would hide the text being edited.
    m_TitleTip.Hide();

    // The editor's alignment follows the cell's format. Right alignment takes precedence over
    // center.
    const UINT nFormat = GetItemFormat(nRow, nCol);
    DWORD dwStyle = ES_LEFT;
    if (nFormat & DT_RIGHT)
        dwStyle = ES_RIGHT;
    else if (nFormat & DT_CENTER)
        dwStyle = ES_CENTER;
    // The character goes to the editor so it can start from the typed key or learn the edit came
    // from a click.
    CreateInPlaceEditControl(rect, dwStyle, IDC_INPLACE_EDIT, nRow, nCol, GetItemText(nRow, nCol),
                             int(nChar));
}

void CGridCtrl::CreateInPlaceEditControl(CRect& rect, DWORD dwStyle, UINT nID, int nRow, int nCol,
                                         LPCSTR szText, int nChar)
{
    // The editor deletes itself when its window goes.
    new CInPlaceEdit(this, rect, dwStyle, nID, nRow, nCol, szText, UINT(nChar));
}

void CGridCtrl::OnEndInPlaceEdit(NMHDR* pNMHDR, LRESULT* pResult)
{
    *pResult = 0;
    // A notice that arrives after the window is gone is ignored.
    if (GetSafeHwnd() == nullptr)
        return;
    const auto* pDispInfo = reinterpret_cast<const GV_DISPINFO*>(pNMHDR);
    const GV_ITEM& item = pDispInfo->item;
    // The text is stored (only when it changed), the cell is repainted, and then the parent is
    // told.
    OnEndEditCell(item.row, item.col, item.szText);
    InvalidateCellRect(CCellID(item.row, item.col));
    SendMessageToParent(item.row, item.col, GVN_ENDLABELEDIT);

    // lParam holds the key that ended the edit. A navigation key moves focus as a key press would,
    // then opens the editor on the new cell, so editing runs from cell to cell. Any other key just
    // ends the edit.
    switch (item.lParam)
    {
    case VK_TAB:
    case VK_DOWN:
    case VK_UP:
    case VK_RIGHT:
    case VK_LEFT:
    case VK_NEXT:
    case VK_PRIOR:
    case VK_HOME:
    case VK_END:
        OnKeyDown(UINT(item.lParam), 0, 0);
        OnEditCell(m_idCurrentCell.row, m_idCurrentCell.col, UINT(item.lParam));
        break;
    default:
        break;
    }
}

void CGridCtrl::OnEndEditCell(int nRow, int nCol, CString str)
{
    // Text that did not change leaves the cell unmarked.
    if (str != GetItemText(nRow, nCol))
    {
        SetModified(TRUE, nRow, nCol);
        SetItemText(nRow, nCol, str);
    }
}
