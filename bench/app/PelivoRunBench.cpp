// The viewer program, headless, from its start to the first paint of its
// image: started on one file (the 512 x 512 corpus CT) as on a command
// line, and started empty, then opening a folder of 500 small CT files of
// one series through Open File. Each run makes the application, its frame,
// the viewer window and its grid anew, and ends when every message the
// start and the opening queued, the paints included, has been handled.
//
// Apart from the start: the program's own Open File of 1,000 and 4,000
// files of one series, timed from the command to the last paint it queued,
// in a program started beforehand. The time per file stays the same as the
// count grows when the bookkeeping of the open grows with the files alone.
// The same series reached through a DICOMDIR of 400 and 4,000 images: the
// browser opened on it, its patient, study and series chosen (each choice
// lists the records below it and makes a handle per image), and the choice
// imported into the view.
//
// The program started on an image that carries 100,000 stored measurements,
// as on a command line, each time in a process of its own (this program
// started again for that one start): the processor time from the start to
// the first stable paint of the image with every measurement and the idle
// work after it, goal under 2 s; the counters give the measurements of the
// image shown and the peak resident memory of the process.
#include "BenchImages.h"
#include "DICOMDIRView.h"
#include "DicomDir.h"
#include "DicomDirRowClick.h"
#include "FreshProcess.h"
#include "MainFrm.h"
#include "MeasuredImageFile.h"
#include "ModalAnswers.h"
#include "PelivoRunApp.h"
#include "PelivoWebView.h"
#include "SecondsPerFile.h"
#include "TimedSteps.h"
#include "WinFileDialog.h"
#include "WinProfile.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <unistd.h>
#include <vector>

namespace
{
namespace fs = std::filesystem;

constexpr int kFiles = 500;
constexpr int kSide = 64;
const char kSeries[] = "1.2.826.0.1.3680043.8.27.3";

// Starts the program, runs the step, paints, and ends the program; false
// when it did not start or nothing was shown.
bool RunProgram(std::vector<std::string> arguments, void (*step)(CMainFrame&))
{
    arguments.insert(arguments.begin(), "PelivoRunBench");
    CPelivoRunApp app(std::move(arguments), RUNTIME_CLASS(CPelivoWebView),
                      "PelivoRunBench." + std::to_string(::getpid()));
    if (!app.InitInstance())
        return false;
    auto* pFrame = dynamic_cast<CMainFrame*>(app.m_pMainWnd);
    if (step != nullptr)
        step(*pFrame);
    PumpAllMessages();
    const bool bShown = !pFrame->GetViewer()->IsHotImageEmpty();
    app.ExitInstance();
    pFrame->DestroyWindow();
    PumpAllMessages();
    return bShown;
}

// Written once per run, before the first timed start.
const std::vector<std::string>& SeriesFiles()
{
    static const std::vector<std::string> files = WriteSmallSeries(
        fs::temp_directory_path() / "pelivorun_open_bench", kFiles, kSide, kSeries);
    return files;
}

void OpenSeriesFolder(CMainFrame& frame)
{
    const std::vector<std::string>& files = SeriesFiles();
    std::vector<std::string> names;
    for (const std::string& path : files)
        names.push_back(fs::path(path).filename().string());
    SetModalAnswerHook([](const ModalRequest& request) -> std::optional<INT_PTR>
                       { return request.kind == enModalKind::FileDialog ? IDOK : IDCANCEL; });
    SetFileDialogChoice({fs::path(files.front()).parent_path().string(), names, 0});
    frame.SendMessage(WM_COMMAND, ID_FILE_OPEN);
    SetModalAnswerHook(nullptr);
}

void StartOnOneFile(benchmark::State& state)
{
    CProfileStore::SetInMemory(true);
    const std::string file =
        (fs::path(SUITE_CORPUS_DIR) / "octave-dicom/CT-MONO2-16-ankle.dcm").string();
    for (auto _ : state)
    {
        if (!RunProgram({file}, nullptr))
            state.SkipWithError("the program did not show the file");
    }
}

void StartAndOpen500Files(benchmark::State& state)
{
    CProfileStore::SetInMemory(true);
    if (SeriesFiles().empty())
    {
        state.SkipWithError("cannot write the series files");
        return;
    }
    for (auto _ : state)
    {
        if (!RunProgram({}, &OpenSeriesFolder))
            state.SkipWithError("the program did not show the series");
    }
}

// A program started before the timing and ended after it, on the command
// line's arguments.
class CStartedProgram
{
public:
    explicit CStartedProgram(std::vector<std::string> arguments = {})
        : m_app(WithProgramName(std::move(arguments)), RUNTIME_CLASS(CPelivoWebView),
                "PelivoRunBench." + std::to_string(::getpid()))
    {
        if (m_app.InitInstance())
            m_pFrame = dynamic_cast<CMainFrame*>(m_app.m_pMainWnd);
    }
    ~CStartedProgram()
    {
        if (m_pFrame == nullptr)
            return;
        m_app.ExitInstance();
        m_pFrame->DestroyWindow();
        PumpAllMessages();
    }
    CStartedProgram(const CStartedProgram&) = delete;
    CStartedProgram& operator=(const CStartedProgram&) = delete;
    CMainFrame* GetFrame() const { return m_pFrame; }
    // Every waiting message handled and then the idle work (the bars, the
    // title), as the program's loop does until it waits.
    void Settle()
    {
        PumpAllMessages();
        for (LONG nIdle = 0; m_app.OnIdle(nIdle); ++nIdle)
        {
        }
        PumpAllMessages();
    }

private:
    static std::vector<std::string> WithProgramName(std::vector<std::string> arguments)
    {
        arguments.insert(arguments.begin(), "PelivoRunBench");
        return arguments;
    }

    CPelivoRunApp m_app;
    CMainFrame* m_pFrame = nullptr;
};

// A started program; null when it did not start.
std::unique_ptr<CStartedProgram> StartProgram()
{
    auto program = std::make_unique<CStartedProgram>();
    return program->GetFrame() != nullptr ? std::move(program) : nullptr;
}

// Every file of the folder chosen in Open File, in their order.
void OpenChosen(CMainFrame& frame, const std::vector<std::string>& files)
{
    std::vector<std::string> names;
    names.reserve(files.size());
    for (const std::string& path : files)
        names.push_back(fs::path(path).filename().string());
    const FileDialogChoice choice{fs::path(files.front()).parent_path().string(), names, 0};
    // Each dialog the command shows is answered with the same choice.
    SetModalAnswerHook(
        [&choice](const ModalRequest& request) -> std::optional<INT_PTR>
        {
            if (request.kind != enModalKind::FileDialog)
                return IDOK;
            SetFileDialogChoice(choice);
            return IDOK;
        });
    frame.SendMessage(WM_COMMAND, ID_FILE_OPEN);
    SetModalAnswerHook(nullptr);
}

void OpenFiles(benchmark::State& state)
{
    CProfileStore::SetInMemory(true);
    const int count = static_cast<int>(state.range(0));
    const std::vector<std::string> files = WriteSmallSeries(
        fs::temp_directory_path() /
            ("pelivorun_open_files_" + std::to_string(count) + "." + std::to_string(::getpid())),
        count, kSide, kSeries);
    if (files.empty())
    {
        state.SkipWithError("cannot write the series files");
        return;
    }
    TimeEachStep(
        state, "the program did not start", StartProgram,
        [&files](CStartedProgram& program) { OpenChosen(*program.GetFrame(), files); },
        [count](CStartedProgram& program)
        {
            return program.GetFrame()->GetViewer()->GetNbOfImage() != count
                       ? "the view did not take every file"
                       : nullptr;
        });
    fs::remove_all(fs::path(files.front()).parent_path());
    SetSecondsPerFile(state, count);
}

// The series and a DICOMDIR beside it that refers to every file; the
// DICOMDIR's path, empty when they cannot be written.
std::string WriteSeriesWithDicomDir(const fs::path& folder, int count)
{
    if (WriteSmallSeries(folder, count, kSide, kSeries).empty())
        return {};
    DicomDir dicomDir;
    dicomDir.SetIcons(0);
    if (dicomDir.CreateDicomDir(folder.string().c_str(), "BENCH", "") == 0)
        return {};
    return (folder / "DICOMDIR").string();
}

void ImportDicomDir(benchmark::State& state)
{
    CProfileStore::SetInMemory(true);
    const int count = static_cast<int>(state.range(0));
    const fs::path folder =
        fs::temp_directory_path() /
        ("pelivorun_dicomdir_" + std::to_string(count) + "." + std::to_string(::getpid()));
    const std::string path = WriteSeriesWithDicomDir(folder, count);
    if (path.empty())
    {
        state.SkipWithError("cannot write the series and its DICOMDIR");
        return;
    }
    TimeEachStep(
        state, "the program did not start", StartProgram,
        [&path](CStartedProgram& program)
        {
            CMainFrame* frame = program.GetFrame();
            frame->OpenDicomDirBrowser(path.c_str());
            for (CDICOMDIRView::enLevel level :
                 {CDICOMDIRView::enPatient, CDICOMDIRView::enStudy, CDICOMDIRView::enSeries})
                NotifyRowClick(frame->GetDicomDirBrowser(), level, 0);
            frame->SendMessage(WM_DICOMDIR_SELECTION);
        },
        [count](CStartedProgram& program)
        {
            CMainFrame* frame = program.GetFrame();
            return frame->GetDicomDirBrowser().GetList(CDICOMDIRView::enImage).GetItemCount() !=
                               count ||
                           frame->GetViewer()->GetNbOfImage() != count
                       ? "the view did not take every image"
                       : nullptr;
        });
    fs::remove_all(folder);
    SetSecondsPerFile(state, count);
}

constexpr char kStartOnMeasuredImageOption[] = "--start-on-measured-image";

struct MeasuredStart
{
    double cpuSeconds = 0.0;
    int measurements = 0;
    double peakMegabytes = 0.0;
};

// The program started on the file and every message of its start handled;
// false when it showed no image.
bool StartOnMeasuredImage(const char* pszPath, MeasuredStart& result)
{
    const double cpuStart = ProcessCpuSeconds();
    CStartedProgram program({pszPath});
    if (program.GetFrame() == nullptr)
        return false;
    program.Settle();
    result.cpuSeconds = ProcessCpuSeconds() - cpuStart;
    const auto* pView = dynamic_cast<CPelivoWebView*>(program.GetFrame()->GetActiveView());
    const ImageShow* show = pView != nullptr ? pView->GetHotImageShow() : nullptr;
    result.measurements = show != nullptr ? CountAnnotations(*show) : 0;
    result.peakMegabytes = PeakResidentMegabytes();
    return show != nullptr;
}

void StartOnMeasuredImageInNewProcess(benchmark::State& state)
{
    const MeasuredFile& file = TheMeasuredFile();
    if (file.GetPath().empty())
    {
        state.SkipWithError("the measured image cannot be written");
        return;
    }
    MeasuredStart result;
    for (auto _ : state)
    {
        const std::optional<std::string> output =
            RunThisProgramAgain({kStartOnMeasuredImageOption, file.GetPath()});
        if (!output || std::sscanf(output->c_str(), "%lf %d %lf", &result.cpuSeconds,
                                   &result.measurements, &result.peakMegabytes) != 3)
        {
            state.SkipWithError("the new process did not show the image");
            return;
        }
        state.SetIterationTime(result.cpuSeconds);
    }
    if (result.measurements != kMeasurements)
        state.SkipWithError(
            ("measurements dropped: " + std::to_string(result.measurements)).c_str());
    state.counters["measurements"] = result.measurements;
    state.counters["peak_MB"] = result.peakMegabytes;
}

BENCHMARK(StartOnOneFile)
    ->Name("PelivoRun/StartToFirstPaint/OneFile")
    ->Unit(benchmark::kMillisecond);
BENCHMARK(StartAndOpen500Files)
    ->Name("PelivoRun/StartToFirstPaint/Open500Files")
    ->Unit(benchmark::kMillisecond);
BENCHMARK(OpenFiles)
    ->Name("PelivoRun/OpenFile")
    ->Arg(1000)
    ->Arg(4000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK(ImportDicomDir)
    ->Name("PelivoRun/DicomDir")
    ->Arg(400)
    ->Arg(4000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK(StartOnMeasuredImageInNewProcess)
    ->Name("PelivoRun/StartToFirstPaint/Measurements100k/FirstInNewProcess")
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(3);
} // namespace

// A start on the measured image asked for by the command line, its figures
// printed; else the benchmarks.
int main(int argc, char** argv)
{
    if (argc == 3 && std::strcmp(argv[1], kStartOnMeasuredImageOption) == 0)
    {
        CProfileStore::SetInMemory(true);
        MeasuredStart result;
        if (!StartOnMeasuredImage(argv[2], result))
            return 1;
        std::printf("%.6f %d %.1f\n", result.cpuSeconds, result.measurements, result.peakMegabytes);
        return 0;
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
