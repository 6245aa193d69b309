// libFuzzer target of the grid's comma-separated text file: every input is
// written to a file and loaded into a grid, which must take it whole, or
// cut it to the columns it holds or where memory runs out and say so, every
// position holding a cell, without touching memory outside what it
// allocated.
#include "../FuzzInputFile.h"
#include "GridCtrl.h"

#include <cstdint>
#include <cstdlib>

namespace
{
constexpr std::size_t kCellsFit = std::size_t(1) << 20;

std::size_t CellsOf(const CGridCtrl& grid)
{
    return std::size_t(grid.GetRowCount()) * std::size_t(grid.GetColumnCount());
}

// A grid whose process runs out of memory once it holds a million cells, so
// that a file of millions of empty fields stays within the fuzzer's memory.
struct CBoundedGrid : CGridCtrl
{
    CBoundedGrid()
    {
        SetMemoryRoomSource([this] { return CellsOf(*this) < kCellsFit ? ULONGLONG(1) << 40 : 0; });
    }
};
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const FuzzInputFile input("fuzz-gridload", ".csv", data, size);
    if (!input.IsWritten())
        return 0;
    // Without a window nothing is measured or drawn: the reading alone.
    CBoundedGrid grid;
    const bool bWhole = grid.Load(input.GetPath()) != FALSE;
    const int nColumns = grid.GetColumnCount();
    // A cut stops at the columns or where the memory ran out.
    const bool bAtBound = nColumns == (1 << 18) || CellsOf(grid) >= kCellsFit;
    if (!bWhole && !bAtBound)
        std::abort();
    if (nColumns > (1 << 18) || (size == 0) != (grid.GetRowCount() == 0))
        std::abort();
    for (int row = 0; row < grid.GetRowCount(); ++row)
        for (int col = 0; col < grid.GetColumnCount(); ++col)
            if (grid.GetCell(row, col) == nullptr)
                std::abort();
    return 0;
}
