// Loading the grid's comma-separated text file at the sizes a user can hand
// it: 20,000 and 200,000 rows, 20,000 and 200,000 columns, tables of
// 200,000 and 1,000,000 rows of ten short fields (10 and 50 MB), one line of
// 10 MB (a single text, and nothing but commas) and 10 MB of lines of
// commas as wide as the grid takes; then painting a cell that holds 10 MB of
// text. The per_item counter is the time per row or column: it is to stay
// flat from 20,000 to 200,000 (at most 2 times, so the larger file loads in
// at most 20 times the time of the smaller). The 10 MB files are to load in
// seconds; the peak_MB counter is the process's peak resident memory during
// the loads, which is to stay under 400 MB for the table of 200,000 rows
// and under 1.5 GB for the table of 1,000,000 rows and the lines of commas.
#include "GridBenchHost.h"
#include "GridCtrl.h"
#include "PeakMemory.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <string>
#include <unistd.h>

namespace
{
constexpr int kColumnsOfRowFile = 5;
constexpr int kRowsOfColumnFile = 2;
constexpr size_t kLongLine = 10u << 20;
// The widest line the grid takes, and as many of them as make 10 MB.
constexpr size_t kWidestLine = 1u << 18;
constexpr size_t kWidestLines = kLongLine / kWidestLine;

enum enShape
{
    ROWS = 0,
    COLUMNS = 1,
    LONG_TEXT = 2,
    COMMAS = 3,
    LINES_OF_COMMAS = 4,
    TABLE = 5,
};

// The file cut to the columns the grid takes, whose load says so.
bool IsCut(enShape shape)
{
    return shape == COMMAS;
}

std::string TempPath(const std::string& name)
{
    return "/tmp/GridLoadBench_" + std::to_string(::getpid()) + "_" + name + ".csv";
}

// The file of a shape and size, written once per run and removed at exit.
const std::string& FileOf(enShape shape, int nCount)
{
    struct Files
    {
        std::map<std::pair<int, int>, std::string> paths;
        ~Files()
        {
            for (const auto& [key, path] : paths)
                std::remove(path.c_str());
        }
    };
    static Files files;
    const auto key = std::make_pair(int(shape), nCount);
    auto found = files.paths.find(key);
    if (found != files.paths.end())
        return found->second;

    const std::string path = TempPath(std::to_string(int(shape)) + "_" + std::to_string(nCount));
    std::ofstream out(path, std::ios::binary);
    const auto line = [&out](int nFields, int nRow)
    {
        for (int col = 0; col < nFields; ++col)
            out << (col > 0 ? "," : "") << "R" << nRow << "C" << col;
        out << "\n";
    };
    switch (shape)
    {
    case ROWS:
        for (int row = 0; row <= nCount; ++row)
            line(kColumnsOfRowFile, row);
        break;
    case COLUMNS:
        for (int row = 0; row <= kRowsOfColumnFile; ++row)
            line(nCount, row);
        break;
    case LONG_TEXT:
        out << "Title\n" << std::string(kLongLine, 'w') << "\n";
        break;
    case COMMAS:
        out << std::string(kLongLine, ',') << "\n";
        break;
    case LINES_OF_COMMAS:
        for (size_t row = 0; row < kWidestLines; ++row)
            out << std::string(kWidestLine - 1, ',') << "\n";
        break;
    case TABLE:
        out << "Id,Name,Modality,Date,Age,A,B,C,D,E\n";
        for (int row = 0; row < nCount; ++row)
            out << row << ",name" << row << ",CT,2024-01-18," << row % 90 << ",a" << row
                << ",b,c,d,e\n";
        break;
    }
    return files.paths.emplace(key, path).first->second;
}

GridHost& Host()
{
    static GridHost host;
    return host;
}

void LoadFile(benchmark::State& state, enShape shape)
{
    const int nCount = int(state.range(0));
    const std::string& path = FileOf(shape, nCount);
    CGridCtrl& grid = Host().Grid();
    grid.DeleteAllItems();
    ResetPeakMemory();
    for (auto _ : state)
    {
        if ((grid.Load(path.c_str()) != FALSE) == IsCut(shape))
            state.SkipWithError("the file did not load as it should");
        grid.UpdateWindow();
    }
    state.counters["peak_MB"] = PeakMemoryMegabytes();
    grid.DeleteAllItems();
    state.counters["per_item"] =
        benchmark::Counter(double(nCount), benchmark::Counter::kIsIterationInvariantRate |
                                               benchmark::Counter::kInvert);
}

// A cell of 10 MB text painted again and again.
void PaintLongCell(benchmark::State& state)
{
    CGridCtrl& grid = Host().Grid();
    grid.DeleteAllItems();
    grid.SetRowCount(2);
    grid.SetColumnCount(2);
    grid.SetItemText(1, 1, std::string(kLongLine, 'w').c_str());
    grid.SetColumnWidth(1, 400);
    grid.UpdateWindow();
    for (auto _ : state)
    {
        grid.Invalidate();
        grid.UpdateWindow();
    }
    grid.DeleteAllItems();
}
} // namespace

BENCHMARK_CAPTURE(LoadFile, Rows, ROWS)->Arg(20000)->Arg(200000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(LoadFile, Columns, COLUMNS)
    ->Arg(20000)
    ->Arg(200000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(LoadFile, TableOfShortFields, TABLE)
    ->Arg(200000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(LoadFile, LineOfText10MB, LONG_TEXT)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(LoadFile, LineOfCommas10MB, COMMAS)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(LoadFile, LinesOfCommas10MB, LINES_OF_COMMAS)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(PaintLongCell)->Name("PaintCellOfText10MB")->Unit(benchmark::kMillisecond);
