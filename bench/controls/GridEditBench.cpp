// The grid's in-place editor opened on a cell of 5 MB and of 50 MB, as
// Enter on the cell opens it, and closed without a change, as the focus
// going back to the grid closes it. The time is the processor time of the
// open, which is to answer within a second for a cell of megabytes; per_byte
// is that time per byte of the cell, to stay flat from 5 to 50 MB; close_ms
// is the processor time of the close; cell_copies is the process's peak
// resident memory above what it held before, in cells' sizes: a few.
#include "FreshProcess.h"
#include "GridBenchHost.h"
#include "GridCtrl.h"
#include "PeakMemory.h"
#include "TimedSteps.h"

#include <benchmark/benchmark.h>

#include <string>

namespace
{
void OpenEditorOnHugeCell(benchmark::State& state)
{
    const size_t nBytes = size_t(state.range(0)) << 20;
    static GridHost host;
    CGridCtrl& grid = host.Grid();
    grid.DeleteAllItems();
    grid.SetRowCount(2);
    grid.SetColumnCount(2);
    grid.SetFixedRowCount(1);
    grid.SetFixedColumnCount(1);
    grid.SetColumnWidth(1, 300);
    grid.SetItemText(1, 1, (std::string(nBytes - 8, 'w') + " the end").c_str());
    grid.SetFocus();
    grid.SetFocusCell(1, 1);
    PumpAllMessages();
    ResetPeakMemory();
    const double baseMegabytes = ResidentMegabytes();
    double closeSeconds = 0;
    for (auto _ : state)
    {
        grid.SendMessage(WM_CHAR, VK_RETURN);
        if (grid.GetDlgItem(IDC_INPLACE_EDIT) == nullptr)
            state.SkipWithError("the editor did not open");
        state.PauseTiming();
        const double closeStart = ProcessCpuSeconds();
        grid.SetFocus();
        PumpAllMessages();
        closeSeconds += ProcessCpuSeconds() - closeStart;
        state.ResumeTiming();
        if (grid.GetDlgItem(IDC_INPLACE_EDIT) != nullptr || grid.GetModified(1, 1))
            state.SkipWithError("the editor did not close without a change");
    }
    state.counters["close_ms"] = closeSeconds * 1000 / double(state.iterations());
    state.counters["cell_copies"] = (PeakMemoryMegabytes() - baseMegabytes) / double(nBytes >> 20);
    state.counters["per_byte"] =
        benchmark::Counter(double(nBytes), benchmark::Counter::kIsIterationInvariantRate |
                                               benchmark::Counter::kInvert);
    grid.DeleteAllItems();
}
} // namespace

BENCHMARK(OpenEditorOnHugeCell)
    ->Name("OpenEditorOnCellOfMB")
    ->Arg(5)
    ->Arg(50)
    ->Unit(benchmark::kMillisecond);
