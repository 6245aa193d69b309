// What a cell of the grid costs: the heap bytes a grid of a million cells
// takes per cell, with its place in its row, empty and holding a short text
// such as the fields of an ordinary table hold. Figures of the allocator of
// an uninstrumented build.
#include "GridCtrl.h"

#include <benchmark/benchmark.h>

#include <malloc.h>

namespace
{
constexpr int kRows = 100000;
constexpr int kColumns = 10;

// Bytes of the heap in use, the allocator's headers and rounding included.
double HeapBytes()
{
    const struct mallinfo2 info = mallinfo2();
    return double(info.uordblks + info.hblkhd);
}

void CellBytes(benchmark::State& state, const char* pszText)
{
    double dPerCell = 0;
    for (auto _ : state)
    {
        CGridCtrl grid;
        const double dBefore = HeapBytes();
        grid.SetColumnCount(kColumns);
        grid.SetRowCount(kRows);
        for (int row = 0; row < kRows && *pszText != '\0'; ++row)
            for (int col = 0; col < kColumns; ++col)
                grid.SetItemText(row, col, pszText);
        dPerCell = (HeapBytes() - dBefore) / (double(kRows) * kColumns);
    }
    state.counters["bytes_per_cell"] = dPerCell;
    state.counters["object_bytes"] = double(sizeof(CGridCell));
}
} // namespace

BENCHMARK_CAPTURE(CellBytes, Empty, "")->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(CellBytes, Short, "name17")->Iterations(1)->Unit(benchmark::kMillisecond);
