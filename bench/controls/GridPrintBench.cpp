// Printing a grid loaded from its text file, 20,000 and 200,000 rows of 5
// columns, into a PDF file in a temporary folder through the print dialog.
// The per_page counter is the time per printed page: it is to stay flat
// from 20,000 to 200,000 rows (the larger grid prints ten times the pages
// in about ten times the time); pdf_bytes_per_page is what a page adds to
// the file.
#include "AfxPrint.h"
#include "GridBenchHost.h"
#include "GridCtrl.h"
#include "ModalAnswers.h"
#include "WinDialog.h"
#include "WinPrint.h"
#include "WinPrintDialog.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace
{
constexpr int kColumns = 5;

std::string TempPath(const std::string& name)
{
    return (std::filesystem::temp_directory_path() /
            ("GridPrintBench_" + std::to_string(::getpid()) + "_" + name))
        .string();
}

// The grid's text file of a heading row and nRows rows.
std::string WriteGridFile(int nRows)
{
    const std::string path = TempPath(std::to_string(nRows) + ".csv");
    std::ofstream out(path, std::ios::binary);
    for (int row = 0; row <= nRows; ++row)
    {
        for (int col = 0; col < kColumns; ++col)
            out << (col > 0 ? "," : "") << "R" << row << "C" << col;
        out << "\n";
    }
    return path;
}

// Every print dialog answered with "Print to file (PDF)" to pdfPath.
void AnswerPrintDialog(const std::string& pdfPath)
{
    SetModalAnswerHook(
        [pdfPath](const ModalRequest& request) -> std::optional<INT_PTR>
        {
            if (request.kind != enModalKind::PrintDialog)
                return std::nullopt;
            SetPrintDialogChoice(PrintDialogChoice{GDI_PRINT_TO_FILE, pdfPath, 1});
            return IDOK;
        });
}

void PrintGrid(benchmark::State& state)
{
    const int nRows = int(state.range(0));
    const std::string csvPath = WriteGridFile(nRows);
    const std::string pdfPath = TempPath(std::to_string(nRows) + ".pdf");
    static GridHost host;
    CGridCtrl& grid = host.Grid();
    if (!grid.Load(csvPath.c_str()))
        state.SkipWithError("the grid file did not load");
    std::remove(csvPath.c_str());
    AnswerPrintDialog(pdfPath);

    // The pages of the job, counted as the print loop counts them.
    CPrintInfo info;
    CDC dc;
    dc.Attach(::CreateDCA(nullptr, GDI_PRINT_TO_FILE, pdfPath.c_str(), nullptr));
    dc.m_bPrinting = TRUE;
    grid.OnBeginPrinting(&dc, &info);
    grid.OnEndPrinting(&dc, &info);
    dc.DeleteDC();
    const double nPages = double(info.GetMaxPage());

    for (auto _ : state)
        grid.Print();

    std::error_code error;
    const double nBytes = double(std::filesystem::file_size(pdfPath, error));
    SetModalAnswerHook(nullptr);
    std::remove(pdfPath.c_str());
    grid.DeleteAllItems();
    state.counters["pages"] = nPages;
    state.counters["per_page"] = benchmark::Counter(
        nPages, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters["pdf_bytes_per_page"] = nPages > 0 && !error ? nBytes / nPages : 0.0;
}
} // namespace

BENCHMARK(PrintGrid)
    ->Name("Controls/Grid/PrintToPdf")
    ->Arg(20000)
    ->Arg(200000)
    ->Iterations(1)
    ->Unit(benchmark::kSecond);
