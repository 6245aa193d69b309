// The grid's comma-separated text file: the title row, then the rows.
#include "ControlLog.h"
#include "GridCtrl.h"
#include "ProcessMemoryRoom.h"

#include <algorithm>
#include <climits>
#include <functional>
#include <new>
#include <string>
#include <string_view>
#include <vector>

namespace
{
constexpr const char* kLoadCut =
    "The file holds more than the grid takes: only part of it was loaded.";
// Past this many columns a line is no table a person reads; a line of
// nothing but commas stops here instead of turning into millions of cells.
constexpr size_t kMaxFileColumns = size_t(1) << 18;
// Row counts and text lengths are ints; a larger file cannot be held.
constexpr ULONGLONG kMaxFileSize = ULONGLONG(INT_MAX);
constexpr UINT kReadBlock = 1u << 20;
// A load stops before it would leave the process less memory than this:
// enough to show what was loaded and say so, and to cover what the load's
// own count of its memory misses between two measurements.
constexpr ULONGLONG kMemoryReserve = ULONGLONG(64) << 20;
// The process's memory is measured again each time the load's own count has
// grown by this much.
constexpr ULONGLONG kMeasureStep = ULONGLONG(16) << 20;
// A cell costs its object, the allocator's header and its place in the row,
// a row its cell array's header, its place in the grid and its height; the
// texts take at most the line's bytes besides (a short one is held in the
// text object itself).
constexpr ULONGLONG kCellCost = sizeof(CGridCell) + 16 + sizeof(CGridCell*);
constexpr ULONGLONG kRowCost = sizeof(std::vector<CGridCell*>) + 16 + sizeof(UINT);

ULONGLONG RowCost(size_t nCells, size_t nLineBytes)
{
    return kRowCost + nCells * kCellCost + nLineBytes;
}

// Keeps a load within the memory the process may still take. The load counts
// what it takes, and the room is measured again after every step of that
// count, so what the count misses (larger cells of a subclass, the
// allocator's rounding) is caught up before it matters.
class CLoadRoom
{
public:
    explicit CLoadRoom(const std::function<ULONGLONG()>& fnRoom)
        : m_fnRoom(fnRoom ? fnRoom : std::function<ULONGLONG()>(GetProcessMemoryRoom)),
          m_nRoom(m_fnRoom())
    {
    }

    // FALSE when taking nBytes more would leave less than the reserve.
    BOOL Take(ULONGLONG nBytes)
    {
        if (m_nTaken + nBytes > kMeasureStep)
        {
            m_nRoom = m_fnRoom();
            m_nTaken = 0;
        }
        if (m_nRoom < kMemoryReserve + m_nTaken + nBytes)
            return FALSE;
        m_nTaken += nBytes;
        return TRUE;
    }

private:
    std::function<ULONGLONG()> m_fnRoom;
    ULONGLONG m_nRoom;
    ULONGLONG m_nTaken = 0;
};

BOOL StopForMemory()
{
    LogControlFailure("CGridCtrl::Load", "the file needs more memory than the process has left; "
                                         "the rest of the file is dropped");
    return FALSE;
}

// The whole file: one buffer, so every field is copied once, into its cell.
std::string ReadAll(CFile& file)
{
    std::string text(size_t(file.GetLength()), '\0');
    size_t nRead = 0;
    while (nRead < text.size())
    {
        const UINT nCount = UINT(std::min<size_t>(kReadBlock, text.size() - nRead));
        const UINT nGot = file.Read(text.data() + nRead, nCount);
        if (nGot == 0)
            break;
        nRead += nGot;
    }
    text.resize(nRead);
    return text;
}

// Cuts a text into lines at CR, LF or CR LF, so files of every system read
// alike; text after the last line end is a line too.
class CLineCutter
{
public:
    explicit CLineCutter(std::string_view text) : m_rest(text) {}

    bool Next(std::string_view& line)
    {
        if (m_rest.empty())
            return false;
        const size_t nEnd = m_rest.find_first_of("\r\n");
        line = m_rest.substr(0, nEnd);
        if (nEnd == std::string_view::npos)
        {
            m_rest = {};
            return true;
        }
        size_t nNext = nEnd + 1;
        if (m_rest[nEnd] == '\r' && nNext < m_rest.size() && m_rest[nNext] == '\n')
            ++nNext;
        m_rest.remove_prefix(nNext);
        return true;
    }

private:
    std::string_view m_rest;
};

// Calls fn(k, field) for the first nMax fields of a line cut at every comma
// (an empty field between two commas and one after a trailing comma
// count); TRUE when the line held more fields than that.
template <typename Fn> BOOL ForEachField(std::string_view line, size_t nMax, const Fn& fn)
{
    for (size_t k = 0;; ++k)
    {
        if (k == nMax)
            return TRUE;
        const size_t nComma = line.find(',');
        fn(k, line.substr(0, nComma));
        if (nComma == std::string_view::npos)
            return FALSE;
        line.remove_prefix(nComma + 1);
    }
}

CString TextOf(std::string_view field)
{
    return CString(field.data(), int(field.size()));
}
} // namespace

BOOL CGridCtrl::Save(LPCSTR filename)
{
    CStdioFile File;
    CFileException ex;
    if (!File.Open(filename, CFile::modeWrite | CFile::modeCreate | CFile::typeText, &ex))
    {
        ex.ReportError();
        return FALSE;
    }
    try
    {
        // The title row is row 0, written once; files of an older build
        // held it twice and load as they always did.
        for (int row = 0; row < m_nRows; ++row)
        {
            CString line;
            for (int col = 0; col < m_nCols; ++col)
            {
                line += GetItemText(row, col);
                line += col < m_nCols - 1 ? "," : "\n";
            }
            File.WriteString(line);
        }
        File.Close();
    }
    catch (CFileException* e)
    {
        e->Delete();
        File.Abort();
        AfxMessageBox("Unable to save grid list");
        return FALSE;
    }
    return TRUE;
}

BOOL CGridCtrl::Load(LPCSTR filename)
{
    CFile File;
    CFileException ex;
    if (!File.Open(filename, CFile::modeRead | CFile::typeBinary, &ex))
    {
        ex.ReportError();
        return FALSE;
    }
    DeleteAllItems();
    std::string text;
    BOOL bRead = FALSE;
    BOOL bRoom = TRUE;
    try
    {
        const ULONGLONG nLength = File.GetLength();
        if (nLength > kMaxFileSize)
            LogControlFailure("CGridCtrl::Load", "the file is larger than 2 GB");
        else if (!CLoadRoom(m_fnMemoryRoom).Take(nLength))
            bRoom = FALSE;
        else
        {
            text = ReadAll(File);
            bRead = TRUE;
        }
        File.Close();
    }
    catch (CFileException* e)
    {
        e->Delete();
        File.Abort();
    }
    catch (const std::bad_alloc&)
    {
        File.Abort();
        bRoom = FALSE;
    }
    if (!bRoom)
    {
        StopForMemory();
        AfxMessageBox(kLoadCut);
        return FALSE;
    }
    if (!bRead)
    {
        AfxMessageBox("Unable to load grid data");
        return FALSE;
    }
    // Rows and columns go in with redraw off, so no step adds up every
    // row height and column width again; the scroll bars follow once.
    // Added one by one, the first rows and columns would fit the window and
    // bring both bars back to their start: the file shows from its title.
    if (GetSafeHwnd() != nullptr)
    {
        SetScrollPos32(SB_VERT, 0, FALSE);
        SetScrollPos32(SB_HORZ, 0, FALSE);
    }
    const BOOL bAllowDraw = m_bAllowDraw;
    m_bAllowDraw = FALSE;
    const BOOL bWhole = FillFromText(text);
    text = std::string();
    AutoSizeColumns();
    m_bAllowDraw = bAllowDraw;
    if (GetSafeHwnd() != nullptr && m_bAllowDraw)
    {
        ResetScrollBars();
        Invalidate();
    }
    // What fitted stays in the grid, but the load did not take the file.
    if (!bWhole)
        AfxMessageBox(kLoadCut);
    return bWhole;
}

BOOL CGridCtrl::FillFromText(std::string_view text)
{
    // Memory running out is a cut like any other: the whole rows made
    // before stay.
    int nWholeRows = 0;
    try
    {
        return FillRowsFromText(text, nWholeRows);
    }
    catch (const std::bad_alloc&)
    {
        DropRowsFrom(nWholeRows);
        return StopForMemory();
    }
}

BOOL CGridCtrl::FillRowsFromText(std::string_view text, int& nWholeRows)
{
    CLoadRoom room(m_fnMemoryRoom);
    CLineCutter lines(text);
    std::string_view line;
    if (!lines.Next(line))
        return TRUE;
    std::vector<std::string_view> titles;
    const BOOL bTitlesCut =
        ForEachField(line, kMaxFileColumns,
                     [&titles](size_t, std::string_view title) { titles.push_back(title); });
    if (bTitlesCut)
        LogControlFailure("CGridCtrl::Load",
                          "the title line holds more fields than the grid takes columns; "
                          "the rest of each line is dropped");
    if (!room.Take(RowCost(titles.size(), line.size())))
        return StopForMemory();
    SetRowCount(1);
    SetColumnCount(int(titles.size()));
    for (size_t k = 0; k < titles.size(); ++k)
    {
        CGridCell* pCell = GetCell(0, int(k));
        pCell->szText = TextOf(titles[k]);
        pCell->nFormat = DT_CENTER | DT_VCENTER | DT_SINGLELINE;
    }
    nWholeRows = 1;

    // Each further line is a row: its first field in column 0, field k in
    // column k while the grid has it.
    const UINT nRowHeight = UINT(GetTextExtent("", TRUE).cy);
    while (lines.Next(line))
    {
        if (!room.Take(RowCost(size_t(m_nCols), line.size())))
            return StopForMemory();
        const int nRow = m_nRows;
        SetRowCount(nRow + 1);
        m_arRowHeights[size_t(nRow)] = nRowHeight;
        ForEachField(line, size_t(m_nCols),
                     [this, nRow](size_t k, std::string_view field)
                     { GetCell(nRow, int(k))->szText = TextOf(field); });
        nWholeRows = m_nRows;
    }
    return !bTitlesCut;
}
