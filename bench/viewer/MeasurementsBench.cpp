// Opening an image that carries 100,000 stored measurements, as the viewer
// opens a file: the file read, its frame decoded, every measurement of its
// group 6001 loaded, measured and labelled, and the image painted with them
// in an image pane. The goal is under 2 s for the first open in a new
// process, with none of the measurements dropped. The first open is timed
// apart, each time in a process of its own (this program started again to
// open the file once), from the warm opens that follow one another in one
// process; the counters give the measurements loaded and the peak resident
// memory of the process that opened.
#include "AfxWin.h"
#include "FreshProcess.h"
#include "ImageShow.h"
#include "MeasuredImageFile.h"
#include "MeasuredImageOpen.h"
#include "MedImage.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <string>

namespace
{

// A host window with one image pane, as large as the image.
class PaneHost
{
public:
    PaneHost()
    {
        m_pHost->Create(nullptr, "Bench", WS_POPUP | WS_VISIBLE,
                        CRect(0, 0, kMeasuredSide, kMeasuredSide));
        m_pPane->Create(nullptr, "Pane", WS_CHILD | WS_VISIBLE,
                        CRect(0, 0, kMeasuredSide, kMeasuredSide), m_pHost, 1);
    }
    ~PaneHost() { m_pHost->DestroyWindow(); }

    // The image painted in the pane, which lets go of it after.
    void Paint(ImageShow* show)
    {
        if (!m_pPane->AttachShow(show))
            return;
        m_pPane->Invalidate(FALSE);
        m_pPane->UpdateWindow();
        m_pPane->DetachShow();
    }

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

// One open of the file, as the viewer opens it, timed; false when the file
// cannot be loaded.
bool OpenOnce(const std::string& path, OpenResult& result)
{
    static PaneHost host;
    const auto start = std::chrono::steady_clock::now();
    const double cpuStart = ProcessCpuSeconds();
    Corvane holder;
    if (!holder.LoadDicomFile(path.c_str()))
        return false;
    auto show = std::make_unique<ImageShow>();
    show->AttachCorvane(holder, 0);
    show->EnsureLoaded();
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

} // namespace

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
