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
#include "BenchImages.h"
#include "DICOMDIRView.h"
#include "DicomDir.h"
#include "DicomDirRowClick.h"
#include "MainFrm.h"
#include "ModalAnswers.h"
#include "PelivoRunApp.h"
#include "PelivoWebView.h"
#include "SecondsPerFile.h"
#include "TimedSteps.h"
#include "WinFileDialog.h"
#include "WinProfile.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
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

// A program started before the timing and ended after it.
class CStartedProgram
{
public:
    CStartedProgram()
        : m_app({"PelivoRunBench"}, RUNTIME_CLASS(CPelivoWebView),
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

private:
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
} // namespace
