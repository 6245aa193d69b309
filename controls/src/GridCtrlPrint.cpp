// Printing the grid scaled to the paper width, page by page, with a header
// of the program's and window's names and a footer of page and date.
#include "AfxPrint.h"
#include "GridCtrl.h"
#include "PrintAbort.h"
#include "WinPrint.h"
#include "WinProcessInfo.h"

#include <ctime>

namespace
{
// The printed date and time, the same on every system ("%c" is not).
CString PrintedDateTime()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    if (localtime_r(&now, &local) == nullptr)
        return CString();
    char szTime[128] = {};
    if (std::strftime(szTime, sizeof(szTime), "%a %b %e %H:%M:%S %Y", &local) == 0)
        return CString();
    return CString(szTime);
}

CString AppTitle()
{
    CString title;
    title.LoadString(AFX_IDS_APP_TITLE);
    return title;
}
} // namespace

std::vector<int> CGridCtrl::PageWalk() const
{
    // A page takes rows while they fit its height; the row that does not
    // begins the next page.
    std::vector<int> firstRows{m_nFixedRows};
    int nTotalRowHeight = 0;
    for (int row = m_nFixedRows; row < m_nRows; ++row)
    {
        nTotalRowHeight += GetRowHeight(row);
        if (nTotalRowHeight > m_nPageHeight)
        {
            firstRows.push_back(row);
            nTotalRowHeight = GetRowHeight(row);
        }
    }
    return firstRows;
}

int CGridCtrl::FirstRowOfPage(UINT nPage) const
{
    if (nPage < 1 || nPage > m_arPageFirstRows.size())
        return m_nRows;
    return m_arPageFirstRows[nPage - 1];
}

void CGridCtrl::Print()
{
    // FALSE asks for the Print dialog rather than Print Setup; a cancelled dialog or one that
    // yields no printer DC ends here before any job is started.
    CPrintDialog printDlg(FALSE);
    if (printDlg.DoModal() != IDOK || printDlg.GetPrinterDC() == nullptr)
        return;
    CDC dc;
    // The dialog's printer DC is attached here and released by DeleteDC below, after the inner
    // block has ended the abort object's lifetime.
    dc.Attach(printDlg.GetPrinterDC());
    // Marks the DC as a printer DC for the drawing code that runs on it during OnPrint.
    dc.m_bPrinting = TRUE;
    {
        const CPrintAbort abort(dc.GetSafeHdc(), m_hWnd);
        if (!PrintDocument(dc))
            abort.LogFailure("CGridCtrl::Print");
    }
    dc.DeleteDC();
}

BOOL CGridCtrl::PrintDocument(CDC& dc)
{
    const CString strTitle = AppTitle();
    DOCINFOA di{};
    di.cbSize = sizeof(DOCINFOA);
    // The document name points into strTitle, which stays alive until StartDocA returns.
    di.lpszDocName = strTitle;
    // StartDocA returns a job id above zero on success; on failure no page is started, because the
    // loop below tests bPrintingOK.
    BOOL bPrintingOK = ::StartDocA(dc.GetSafeHdc(), &di) > 0;

    CPrintInfo Info;
    // The draw rectangle starts as the whole printable area in device units; OnPrint later narrows
    // it to each band.
    Info.m_rectDraw.SetRect(0, 0, dc.GetDeviceCaps(HORZRES), dc.GetDeviceCaps(VERTRES));
    // A grid with no rows to print leaves the count as it is: one page,
    // not the print info's open end.
    Info.SetMaxPage(1);
    OnBeginPrinting(&dc, &Info);
    // The abort procedure runs in EndPage: a cancelled job ends there.
    for (UINT page = Info.GetMinPage(); bPrintingOK && page <= Info.GetMaxPage(); ++page)
    {
        ::StartPage(dc.GetSafeHdc());
        // The current page tells OnPrint which rows to draw and the footer which number to print.
        Info.m_nCurPage = page;
        OnPrint(&dc, &Info);
        bPrintingOK = ::EndPage(dc.GetSafeHdc()) > 0;
    }
    // Runs after success and failure alike, so the printer font and the page table are released
    // either way.
    OnEndPrinting(&dc, &Info);
    if (bPrintingOK)
        return ::EndDoc(dc.GetSafeHdc()) > 0;
    ::AbortDoc(dc.GetSafeHdc());
    return FALSE;
}

void CGridCtrl::OnBeginPrinting(CDC* pDC, CPrintInfo* pInfo)
{
    // With no data rows no font is made and the page count stays at the 1 set by PrintDocument;
    // OnPrint then returns at once on the missing font.
    if (pDC == nullptr || pInfo == nullptr || m_nFixedRows >= m_nRows)
        return;
    m_PrinterFont.DeleteObject();
    m_PrinterFont.CreateFont(-9, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, OUT_CHARACTER_PRECIS,
                             CLIP_CHARACTER_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE,
                             "Times New Roman");
    CFont* pOldFont = pDC->SelectObject(&m_PrinterFont);

    const CSize TextSize =
        pDC->GetTextExtent("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSATUVWXYZ", 52);
    // The average width comes from 52 letters, e.g. an extent of 520 wide gives 10 per character.
    m_CharSize = CSize(TextSize.cx / 52, TextSize.cy);
    m_PaperSize = CSize(pDC->GetDeviceCaps(HORZRES), pDC->GetDeviceCaps(VERTRES));
    // The logical width is the grid's full width plus four characters of margin on each side, so
    // the whole grid is scaled to the paper width.
    m_LogicalPageSize.cx = GetVirtualWidth() + 8 * m_CharSize.cx;
    // The height keeps the paper's aspect ratio: a width of 1000 on 4800 by 6600 paper gives 1375.
    m_LogicalPageSize.cy = ::MulDiv(m_LogicalPageSize.cx, m_PaperSize.cy, m_PaperSize.cx);
    // Rows get what is left after the fixed rows and six character heights, which cover the header
    // band, the gap under it and the footer band.
    m_nPageHeight = m_LogicalPageSize.cy - GetFixedRowHeight() - 6 * m_CharSize.cy;

    // The walk is done once: each page then starts at its row at once,
    // where walking again from the top for every page would cost the
    // square of the rows.
    m_arPageFirstRows = PageWalk();
    // There is one page for each first row that the walk records.
    pInfo->SetMaxPage(UINT(m_arPageFirstRows.size()));
    pInfo->m_nCurPage = 1;
    pDC->SelectObject(pOldFont);
}

// Each cell draws its right and bottom edges; top edges only on row 0 and left edges only on
// column 0, so neighbouring cells share one line. The minus-one starts close the one-unit gap that
// the layout leaves between cells.
void CGridCtrl::PrintRowLines(CDC* pDC, int nRow, const CRect& rect, int nCol, BOOL bFirstRow)
{
    if (m_nGridLines == GVL_BOTH || m_nGridLines == GVL_HORZ)
    {
        pDC->MoveTo(nCol == 0 ? rect.left : rect.left - 1, rect.bottom);
        pDC->LineTo(rect.right, rect.bottom);
        if (nRow == 0)
        {
            pDC->MoveTo(nCol == 0 ? rect.left : rect.left - 1, rect.top);
            pDC->LineTo(rect.right, rect.top);
        }
    }
    if (m_nGridLines == GVL_BOTH || m_nGridLines == GVL_VERT)
    {
        pDC->MoveTo(rect.right, bFirstRow ? rect.top : rect.top - 1);
        pDC->LineTo(rect.right, rect.bottom);
        if (nCol == 0)
        {
            pDC->MoveTo(rect.left, bFirstRow ? rect.top : rect.top - 1);
            pDC->LineTo(rect.left, rect.bottom);
        }
    }
}

void CGridCtrl::OnPrint(CDC* pDC, CPrintInfo* pInfo)
{
    // A grid without rows to print has no print font either.
    if (pDC == nullptr || pInfo == nullptr || m_PrinterFont.GetSafeHandle() == nullptr)
        return;
    CFont* pOldFont = pDC->SelectObject(&m_PrinterFont);
    // The anisotropic mapping stretches the logical page onto the paper, and the origin at minus
    // four characters puts logical x 0 inside the left margin.
    pDC->SetMapMode(MM_ANISOTROPIC);
    pDC->SetWindowExt(m_LogicalPageSize);
    pDC->SetViewportExt(m_PaperSize);
    pDC->SetWindowOrg(-4 * m_CharSize.cx, 0);

    pInfo->m_rectDraw.SetRect(0, 0, m_LogicalPageSize.cx - 8 * m_CharSize.cx, 2 * m_CharSize.cy);
    PrintHeader(pDC, pInfo);
    // The first offset moves below the two-character header, the second leaves a one-character
    // gap.
    pDC->OffsetWindowOrg(0, -2 * m_CharSize.cy);
    pDC->OffsetWindowOrg(0, -m_CharSize.cy);

    pInfo->m_rectDraw.bottom = GetFixedRowHeight();
    PrintColumnHeadings(pDC, pInfo);
    // Moves the origin below the fixed rows, so data rows are drawn from y 0.
    pDC->OffsetWindowOrg(0, -GetFixedRowHeight());

    CPen pen(PS_SOLID, 0, m_crGridColour);
    CPen* pOldPen = pDC->SelectObject(&pen);
    const int nFirstRow = FirstRowOfPage(pInfo->m_nCurPage);
    CRect rect;
    // Starting at -1 makes the first row's top 0; each cell spans height minus one, and the next
    // starts one unit lower.
    rect.bottom = -1;
    int nRowsHeight = 0;
    for (int row = nFirstRow; row < m_nRows; ++row)
    {
        nRowsHeight += GetRowHeight(row);
        // This stops at the same row where PageWalk began the next page.
        if (nRowsHeight > m_nPageHeight)
            break;
        rect.top = rect.bottom + 1;
        rect.bottom = rect.top + GetRowHeight(row) - 1;
        rect.right = -1;
        for (int col = 0; col < m_nCols; ++col)
        {
            rect.left = rect.right + 1;
            rect.right = rect.left + GetColumnWidth(col) - 1;
            DrawCell(pDC, row, col, rect);
            PrintRowLines(pDC, row, rect, col, row == nFirstRow);
        }
    }
    pDC->SelectObject(pOldPen);

    pInfo->m_rectDraw.bottom = 2 * m_CharSize.cy;
    // With the origin at 2 character heights minus the page height, the footer band's top lands
    // two character heights above the bottom of the logical page.
    pDC->SetWindowOrg(-4 * m_CharSize.cx, 2 * m_CharSize.cy - m_LogicalPageSize.cy);
    PrintFooter(pDC, pInfo);
    pDC->SetWindowOrg(0, 0);
    pDC->SelectObject(pOldFont);
}

void CGridCtrl::PrintColumnHeadings(CDC* pDC, CPrintInfo* /*pInfo*/)
{
    CPen pen(PS_SOLID, 0, m_crGridColour);
    CPen* pOldPen = pDC->SelectObject(&pen);
    // The range covers every fixed row and every column, with cells laid out from the origin that
    // OnPrint set.
    ForEachCellRect(CCellRange(0, 0, m_nFixedRows - 1, m_nCols - 1), CPoint(0, 0), nullptr,
                    [&](int row, int col, const CRect& rect)
                    {
                        DrawFixedCell(pDC, row, col, rect);
                        PrintRowLines(pDC, row, rect, col, row == 0);
                    });
    pDC->SelectObject(pOldPen);
}

void CGridCtrl::CreateBoldPrintFont(CFont& font)
{
    LOGFONT lf{};
    // The bold font copies the printer font's face and size and changes only the weight.
    m_PrinterFont.GetLogFont(&lf);
    lf.lfWeight = FW_BOLD;
    font.CreateFontIndirect(&lf);
}

void CGridCtrl::PrintHeader(CDC* pDC, CPrintInfo* pInfo)
{
    CRect rc(pInfo->m_rectDraw);
    CFont BoldFont;
    CreateBoldPrintFont(BoldFont);
    CFont* pNormalFont = pDC->SelectObject(&BoldFont);
    const int nPrevBkMode = pDC->SetBkMode(TRANSPARENT);

    pDC->DrawText(AppTitle(), &rc, DT_RIGHT | DT_SINGLELINE | DT_NOPREFIX | DT_VCENTER);
    CString strCaption;
    // Walks up the parents to the first non-empty caption; if there is none, an empty caption is
    // drawn.
    for (CWnd* pWnd = GetParent(); pWnd != nullptr; pWnd = pWnd->GetParent())
    {
        pWnd->GetWindowText(strCaption);
        if (!strCaption.IsEmpty())
            break;
    }
    pDC->DrawText(strCaption, &rc, DT_CENTER | DT_SINGLELINE | DT_NOPREFIX | DT_VCENTER);

    pDC->SetBkMode(nPrevBkMode);
    pDC->SelectObject(pNormalFont);
    pDC->SelectStockObject(BLACK_PEN);
    // The rule runs along the bottom of the header band.
    pDC->MoveTo(rc.left, rc.bottom);
    pDC->LineTo(rc.right, rc.bottom);
}

void CGridCtrl::PrintFooter(CDC* pDC, CPrintInfo* pInfo)
{
    CRect rc(pInfo->m_rectDraw);
    pDC->SelectStockObject(BLACK_PEN);
    pDC->MoveTo(rc.left, rc.top);
    pDC->LineTo(rc.right, rc.top);

    CFont BoldFont;
    CreateBoldPrintFont(BoldFont);
    CFont* pNormalFont = pDC->SelectObject(&BoldFont);
    const int nPrevBkMode = pDC->SetBkMode(TRANSPARENT);

    // Moves the text half a character down, below the rule drawn at the band's top.
    rc.OffsetRect(0, m_CharSize.cy / 2);
    CString strPage;
    strPage.Format("Page %d of %d", pInfo->m_nCurPage, pInfo->GetMaxPage());
    pDC->DrawText(strPage, &rc, DT_LEFT | DT_SINGLELINE | DT_NOPREFIX | DT_NOCLIP | DT_VCENTER);
    pDC->DrawText(PrintedDateTime(), &rc,
                  DT_RIGHT | DT_SINGLELINE | DT_NOPREFIX | DT_NOCLIP | DT_VCENTER);

    pDC->SetBkMode(nPrevBkMode);
    pDC->SelectObject(pNormalFont);
}

void CGridCtrl::OnEndPrinting(CDC* /*pDC*/, CPrintInfo* /*pInfo*/)
{
    // With the handle deleted, OnPrint skips drawing until OnBeginPrinting makes a new font.
    m_PrinterFont.DeleteObject();
    m_arPageFirstRows.clear();
}
