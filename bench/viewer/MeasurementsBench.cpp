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
#include "BenchImages.h"
#include "ImageShow.h"
#include "MeasuredImageOpen.h"
#include "MeasurementDocuments.h"
#include "MedImage.h"
#include "VeltaroLibrary.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <memory>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace
{

constexpr int kMeasurements = 100000;
constexpr int kSide = 512;

// Callipers, angles, arrows and COBB angles in turn, spread over the image.
std::vector<StoredMeasurement> ManyMeasurements()
{
    const std::string style = StyleBlock(255, 255, 0, 1);
    std::vector<StoredMeasurement> items;
    items.reserve(kMeasurements);
    for (int i = 0; i < kMeasurements; ++i)
    {
        const int x = (i * 37) % (kSide - 80);
        const int y = (i * 101) % (kSide - 80);
        const POINT p1{x, y};
        const POINT p2{x + 20 + i % 50, y + 10 + i % 30};
        const POINT p3{x + 5, y + 60};
        switch (i % 4)
        {
        case 0:
            items.push_back({"XML", "ORoiCalliper", LineDocument("Calliper", p1, p2, style)});
            break;
        case 1:
            items.push_back({"XML", "ORoiAngle", AngleDocument(p1, p2, p3, style)});
            break;
        case 2:
            items.push_back({"XML", "ORoiArrow", LineDocument("Arrow", p1, p2, style)});
            break;
        default:
        {
            const POINT cobb[4] = {p1, p2, p3, {x + 70, y + 40}};
            items.push_back({"XML", "ORoiCOBBAngle", CobbDocument(cobb, style)});
            break;
        }
        }
    }
    return items;
}

// The measured image written once; empty when it cannot be.
std::string WriteMeasuredFile()
{
    VeltaroInitialize();
    const std::filesystem::path path =
        std::filesystem::temp_directory_path() /
        ("pelivo-bench-measurements-" + std::to_string(getpid()) + ".dcm");
    DICOMImage image;
    image.SetTransferSyntax(UidTransferLittleEndianExplicit);
    image.Add(0x0008, 0x0016, UID("1.2.840.10008.5.1.4.1.1.7"));
    image.Add(0x0008, 0x0018, UID("1.2.826.0.1.3680043.8.27.9"));
    image.Add(0x0008, 0x0060, "OT");
    AddMonochrome12(image, kSide);
    image.Add(0x0028, 0x0030, "0.5\\0.5");
    std::vector<unsigned short> pixels(std::size_t(kSide) * kSide);
    for (std::size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = static_cast<unsigned short>((i * 7) % 4096);
    image.Add(0x7FE0, 0x0010, pixels.data(), static_cast<int>(pixels.size()));
    AddStoredMeasurements(image, ManyMeasurements());
    image.BuildMetaHead();
    return image.WriteFile(path.string().c_str(), 1) != 0 ? path.string() : std::string();
}

// Written on first use, removed when the program ends.
class MeasuredFile
{
public:
    MeasuredFile() : m_path(WriteMeasuredFile()) {}
    ~MeasuredFile()
    {
        if (!m_path.empty())
            std::filesystem::remove(m_path);
    }
    const std::string& GetPath() const { return m_path; }

private:
    std::string m_path;
};

const MeasuredFile& TheMeasuredFile()
{
    static const MeasuredFile file;
    return file;
}

// A host window with one image pane, as large as the image.
class PaneHost
{
public:
    PaneHost()
    {
        m_pHost->Create(nullptr, "Bench", WS_POPUP | WS_VISIBLE, CRect(0, 0, kSide, kSide));
        m_pPane->Create(nullptr, "Pane", WS_CHILD | WS_VISIBLE, CRect(0, 0, kSide, kSide), m_pHost,
                        1);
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

int CountAnnotations(const ImageShow& show)
{
    int count = 0;
    for (auto* node = show.GetAnnotations().GetHead(); node != nullptr; node = node->next)
        ++count;
    return count;
}

double PeakResidentMegabytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

struct OpenResult
{
    double seconds = 0.0;
    // The processor time of the open: the wall time less the waits of a
    // busy machine.
    double cpuSeconds = 0.0;
    int measurements = 0;
    double peakMegabytes = 0.0;
};

double ProcessCpuSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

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
    int fds[2];
    if (::pipe(fds) != 0)
        return false;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    std::string option = kOpenMeasuredImageOption;
    std::string file = path;
    char* argv[] = {self.data(), option.data(), file.data(), nullptr};
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, self.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(fds[1]);
    std::string output;
    char buffer[256];
    for (ssize_t got; (got = ::read(fds[0], buffer, sizeof(buffer))) > 0;)
        output.append(buffer, static_cast<std::size_t>(got));
    ::close(fds[0]);
    int status = 0;
    if (spawned != 0 || ::waitpid(pid, &status, 0) != pid || !WIFEXITED(status) ||
        WEXITSTATUS(status) != 0)
        return false;
    return std::sscanf(output.c_str(), "%lf %lf %d %lf", &result.seconds, &result.cpuSeconds,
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
