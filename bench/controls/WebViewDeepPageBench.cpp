// The web view opening pages whose elements nest deeper and deeper: the
// same opening tag written n times, never closed or closed again in the
// end, for blocks, inline elements, tables, lists and bold text. The page
// is read from a file and laid out within the call, as a user's page is.
// Elements nest only so deep, however deep the page asks: the time an
// opening tag takes stays flat as the page holds ten times as many. The
// counters give the time per tag and the process's peak resident size.
// Tables made by style sheets nest only so deep as tables too: the time a
// page takes grows some threefold with each table up to the bound; past
// it, each further level, laid out as blocks, adds the same time (per_tag
// stays flat), where each had multiplied it. So too behind a drawing the
// parser reads apart from the markup.
#include "FreshProcess.h"
#include "HTMLView.h"
#include "TimedSteps.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace
{
struct SNesting
{
    const char* pszOpen;
    const char* pszClose;
    const char* pszBefore = "";
};

constexpr SNesting kDivs{"<div>", "</div>"};
constexpr SNesting kSpans{"<span>", "</span>"};
constexpr SNesting kTables{"<table><tr><td>", "</td></tr></table>"};
constexpr SNesting kLists{"<ul><li>", "</li></ul>"};
constexpr SNesting kBold{"<b>", "</b>"};
// Behind a drawing whose empty end tag makes the engine's parser read the
// style sheet after it as elements.
constexpr SNesting kDivsAfterDrawing{"<div>", "</div>", "<svg></></svg><style>"};
// A table made by style sheets: each level a cell of text beside a cell
// holding the next level.
constexpr SNesting kStyledTables{
    "<div style=\"display:table\"><div style=\"display:table-cell\">level</div>"
    "<div style=\"display:table-cell\">",
    "</div></div>"};

void OpenNestedPage(benchmark::State& state, SNesting nesting, bool bClosed)
{
    const int nDepth = static_cast<int>(state.range(0));
    const std::string path = std::filesystem::temp_directory_path().string() + "/nested-" +
                             std::to_string(getpid()) + ".html";
    {
        std::ofstream page(path, std::ios::binary);
        page << nesting.pszBefore;
        for (int i = 0; i < nDepth; ++i)
            page << nesting.pszOpen;
        page << "deepest";
        for (int i = 0; bClosed && i < nDepth; ++i)
            page << nesting.pszClose;
    }
    CWnd parent;
    parent.CreateEx(0, AfxRegisterWndClass(0), "Nested", WS_POPUP | WS_VISIBLE,
                    CRect(0, 0, 800, 600), nullptr, 0);
    for (auto _ : state)
    {
        CHTMLView view;
        view.Create(CRect(0, 0, 800, 600), &parent, 100);
        view.Navigate(("file://" + path).c_str());
        PumpAllMessages();
        benchmark::DoNotOptimize(view.GetBusy());
        view.DestroyWindow();
    }
    parent.DestroyWindow();
    std::filesystem::remove(path);
    state.counters["per_tag"] = benchmark::Counter(
        nDepth, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters["peak_MB"] = PeakResidentMegabytes();
}
} // namespace

BENCHMARK_CAPTURE(OpenNestedPage, UnclosedDivs, kDivs, false)
    ->Name("Controls/WebView/Nested/UnclosedDivs")
    ->Arg(2500)
    ->Arg(12000)
    ->Arg(25000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(OpenNestedPage, UnclosedDivsAfterDrawing, kDivsAfterDrawing, false)
    ->Name("Controls/WebView/Nested/UnclosedDivsAfterDrawing")
    ->Arg(6000)
    ->Arg(25000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(OpenNestedPage, ClosedDivs, kDivs, true)
    ->Name("Controls/WebView/Nested/ClosedDivs")
    ->Arg(600)
    ->Arg(6000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(OpenNestedPage, UnclosedSpans, kSpans, false)
    ->Name("Controls/WebView/Nested/UnclosedSpans")
    ->Arg(2500)
    ->Arg(25000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(OpenNestedPage, ClosedTables, kTables, true)
    ->Name("Controls/WebView/Nested/ClosedTables")
    ->Arg(2500)
    ->Arg(25000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(OpenNestedPage, UnclosedLists, kLists, false)
    ->Name("Controls/WebView/Nested/UnclosedLists")
    ->Arg(2500)
    ->Arg(25000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(OpenNestedPage, UnclosedBold, kBold, false)
    ->Name("Controls/WebView/Nested/UnclosedBold")
    ->Arg(2500)
    ->Arg(25000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(OpenNestedPage, StyledTables, kStyledTables, true)
    ->Name("Controls/WebView/Nested/StyledTables")
    ->Arg(3)
    ->Arg(6)
    ->Arg(9)
    ->Arg(12)
    ->Arg(20)
    ->Arg(40)
    ->Unit(benchmark::kMillisecond);
