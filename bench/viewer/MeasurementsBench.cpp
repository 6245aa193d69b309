// Opening an image that carries 100,000 stored measurements, as the viewer
// opens a file: the file read, its frame decoded, every measurement of its
// group 6001 loaded, measured and labelled, and the image painted with them
// in an image pane. The goal is under 2 s for the first open in a new
// process, with none of the measurements dropped. The first open is timed
// apart, each time in a process of its own (this program started again to
// open the file once), from the warm opens that follow one another in one
// process; the counters give the measurements loaded and the peak resident
// memory of the process that opened.
//
// Then the pointer over that image: each change of the measurement it rests
// on (moved off one onto another, the pane painted again) costs processor
// time, which the summary sets beside the first open's; the goal is under
// 20 ms a change. A move off the measurements, to where none lies, is timed
// beside it: there the pane hit-tests every measurement.
#include "AfxWin.h"
#include "FreshProcess.h"
#include "ImageShow.h"
#include "MeasuredImageFile.h"
#include "MeasuredImageOpen.h"
#include "MedImage.h"
#include "ViewerBenchSummaries.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <string>

namespace
{

// A host window with one image pane, as high as the image and as wide
// unless asked wider.
class PaneHost
{
public:
    explicit PaneHost(int width = kMeasuredSide)
    {
        m_pHost->Create(nullptr, "Bench", WS_POPUP | WS_VISIBLE, CRect(0, 0, width, kMeasuredSide));
        m_pPane->Create(nullptr, "Pane", WS_CHILD | WS_VISIBLE, CRect(0, 0, width, kMeasuredSide),
                        m_pHost, 1);
    }
    ~PaneHost() { m_pHost->DestroyWindow(); }

    // The image painted in the pane, which lets go of it after.
    void Paint(ImageShow* show)
    {
        if (Keep(show))
            m_pPane->DetachShow();
    }

    // The image shown in the pane, painted whole; false when the pane
    // cannot take it.
    bool Keep(ImageShow* show)
    {
        if (!m_pPane->AttachShow(show))
            return false;
        m_pPane->Invalidate(FALSE);
        m_pPane->UpdateWindow();
        return true;
    }

    // The pointer moved to a window point of the pane, and what that left
    // to paint painted.
    void MoveTo(POINT point)
    {
        m_pPane->SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(point.x, point.y));
        m_pPane->UpdateWindow();
    }

    MedImage& GetPane() { return *m_pPane; }

private:
    CFrameWnd* m_pHost = new CFrameWnd;
    MedImage* m_pPane = new MedImage;
};

struct OpenResult
{
    double seconds = 0.0;
    // The processor time of the open: the wall time less the waits of a
    // busy machine.
    double cpuSeconds = 0.0;
    int measurements = 0;
    double peakMegabytes = 0.0;
};

// The first open's report, for the summary.
OpenResult s_FirstOpen;

// The file loaded as the viewer loads it; null when it cannot be.
std::unique_ptr<ImageShow> LoadShow(const std::string& path)
{
    Corvane holder;
    if (!holder.LoadDicomFile(path.c_str()))
        return nullptr;
    auto show = std::make_unique<ImageShow>();
    show->AttachCorvane(holder, 0);
    show->EnsureLoaded();
    return show;
}

// One open of the file, as the viewer opens it, timed; false when the file
// cannot be loaded.
bool OpenOnce(const std::string& path, OpenResult& result)
{
    static PaneHost host;
    const auto start = std::chrono::steady_clock::now();
    const double cpuStart = ProcessCpuSeconds();
    const std::unique_ptr<ImageShow> show = LoadShow(path);
    if (show == nullptr)
        return false;
    host.Paint(show.get());
    result.seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    result.cpuSeconds = ProcessCpuSeconds() - cpuStart;
    result.measurements = CountAnnotations(*show);
    result.peakMegabytes = PeakResidentMegabytes();
    return true;
}

// This program started again to open the file once; false when it did not
// report an open.
bool OpenInNewProcess(const std::string& path, OpenResult& result)
{
    const std::optional<std::string> output = RunThisProgramAgain({kOpenMeasuredImageOption, path});
    return output &&
           std::sscanf(output->c_str(), "%lf %lf %d %lf", &result.seconds, &result.cpuSeconds,
                       &result.measurements, &result.peakMegabytes) == 4;
}

void ReportOpen(benchmark::State& state, const OpenResult& result)
{
    if (result.measurements != kMeasurements)
        state.SkipWithError(
            ("measurements dropped: " + std::to_string(result.measurements)).c_str());
    state.counters["measurements"] = result.measurements;
    state.counters["peak_MB"] = result.peakMegabytes;
    state.counters["open_cpu_s"] = result.cpuSeconds;
}

void FirstOpenInNewProcess(benchmark::State& state)
{
    const MeasuredFile& file = TheMeasuredFile();
    if (file.GetPath().empty())
    {
        state.SkipWithError("the measured image cannot be written");
        return;
    }
    OpenResult result;
    for (auto _ : state)
    {
        if (!OpenInNewProcess(file.GetPath(), result))
        {
            state.SkipWithError("the new process did not open the image");
            return;
        }
        state.SetIterationTime(result.seconds);
    }
    ReportOpen(state, result);
    s_FirstOpen = result;
}

void WarmOpen(benchmark::State& state)
{
    const MeasuredFile& file = TheMeasuredFile();
    OpenResult result;
    // The first open of this process is not timed.
    if (file.GetPath().empty() || !OpenOnce(file.GetPath(), result))
    {
        state.SkipWithError("the measured image cannot be written or loaded");
        return;
    }
    for (auto _ : state)
    {
        if (!OpenOnce(file.GetPath(), result))
        {
            state.SkipWithError("cannot load the measured image");
            return;
        }
    }
    ReportOpen(state, result);
}

// A window point on the measurement, at its first point.
POINT PointOn(const MedImage& pane, const ORoi& roi)
{
    POINT first{0, 0};
    roi.GetHandlePoints(&first, 1);
    return pane.ImageToScreen(first.x, first.y);
}

constexpr char kHoverBetween[] = "Viewer/Measurements/Hover100k/BetweenMeasurements";
constexpr char kHoverOff[] = "Viewer/Measurements/Hover100k/OffTheMeasurements";
// Pane pixels left and right of the image, where no measurement lies.
constexpr int kBeside = 32;

// The pointer moved from the last measurement drawn (the topmost) onto the
// one before it, or to a point beside the image, where the pane looks
// through every measurement and finds none; only that move is timed, not
// the one back.
void HoverChange(benchmark::State& state, bool offTheMeasurements)
{
    const MeasuredFile& file = TheMeasuredFile();
    static PaneHost host(kMeasuredSide + 2 * kBeside);
    const std::unique_ptr<ImageShow> show =
        file.GetPath().empty() ? nullptr : LoadShow(file.GetPath());
    if (show == nullptr || !host.Keep(show.get()))
    {
        state.SkipWithError("the measured image cannot be written or shown");
        return;
    }
    const auto* last = show->GetAnnotations().GetTail();
    const ORoi* ends[2] = {last->item.get(), offTheMeasurements ? nullptr : last->prev->item.get()};
    const POINT points[2] = {PointOn(host.GetPane(), *ends[0]),
                             offTheMeasurements ? POINT{kBeside / 2, kMeasuredSide / 2}
                                                : PointOn(host.GetPane(), *ends[1])};
    const auto moveTo = [&](std::size_t end)
    {
        host.MoveTo(points[end]);
        return host.GetPane().GetHoveredAnnotation() == ends[end];
    };
    bool resting = moveTo(0);
    for (auto _ : state)
    {
        resting = moveTo(1) && resting;
        state.PauseTiming();
        resting = moveTo(0) && resting;
        state.ResumeTiming();
    }
    if (!resting)
    {
        state.SkipWithError("the pointer does not rest on the measurement it is over");
    }
    host.MoveTo(POINT{-1, -1});
    host.GetPane().DetachShow();
    state.counters["measurements"] = CountAnnotations(*show);
}

BENCHMARK(FirstOpenInNewProcess)
    ->Name("Viewer/Measurements/Open100k/FirstInNewProcess")
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(3);
BENCHMARK(WarmOpen)
    ->Name("Viewer/Measurements/Open100k/Warm")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(3);
BENCHMARK_CAPTURE(HoverChange, between, false)->Name(kHoverBetween)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(HoverChange, off, true)->Name(kHoverOff)->Unit(benchmark::kMillisecond);

} // namespace

void PrintMeasurementsSummary(const BenchTimes& times)
{
    const double between = GetBenchTime(times, kHoverBetween);
    const double off = GetBenchTime(times, kHoverOff);
    if (between <= 0.0 && off <= 0.0)
        return;
    std::printf("\nAn image of %d measurements in its pane, processor time\n", kMeasurements);
    if (s_FirstOpen.cpuSeconds > 0.0)
        std::printf("  %-36s %10.1f ms\n", "first open", s_FirstOpen.cpuSeconds * 1e3);
    std::printf("  %-36s %10.1f ms (goal under 20)\n", "hover change between measurements",
                between * 1e3);
    std::printf("  %-36s %10.1f ms (every one hit-tested)\n", "hover change off them", off * 1e3);
}

int OpenMeasuredImageIfAsked(int argc, char** argv)
{
    if (argc != 3 || std::strcmp(argv[1], kOpenMeasuredImageOption) != 0)
        return -1;
    VeltaroInitialize();
    OpenResult result;
    if (!OpenOnce(argv[2], result))
        return 1;
    std::printf("%.6f %.6f %d %.1f\n", result.seconds, result.cpuSeconds, result.measurements,
                result.peakMegabytes);
    return 0;
}
