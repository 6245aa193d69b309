// The single-view window, headless, taking 400 and 4,000 files of one series
// dropped on it from a file manager, timed from the drop to the last message
// it queued, in a window made beforehand. Every file is checked as DICOM and
// added to the view, with the progress bar stepping and one waiting message
// handled between files. The time per file stays the same as the count
// grows ten times when nothing the window does per file looks through the
// files it holds.
#include "BenchImages.h"
#include "CImageView.h"
#include "CMiniWindow.h"
#include "PelivoApp.h"
#include "SecondsPerFile.h"
#include "TimedSteps.h"

#include "AfxFrame.h"
#include "WinDropFiles.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace
{
namespace fs = std::filesystem;

constexpr int kSide = 64;
const char kSeries[] = "1.2.826.0.1.3680043.8.27.4";

// A host frame filled by a single-view window, made as a host makes it.
class CDropHost
{
public:
    CDropHost()
    {
        m_pFrame = new CFrameWnd;
        m_pFrame->Create(nullptr, "Host", WS_POPUP | WS_VISIBLE, CRect(0, 0, 800, 600));
        CObject* object = RUNTIME_CLASS(pelivo::CMiniWindow)->CreateObject();
        m_pWindow = static_cast<pelivo::CMiniWindow*>(object);
        if (!m_pWindow->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 800, 600),
                               m_pFrame, 1, nullptr))
            m_pWindow = nullptr;
        PumpAllMessages();
    }
    ~CDropHost()
    {
        m_pFrame->DestroyWindow();
        PumpAllMessages();
    }
    CDropHost(const CDropHost&) = delete;
    CDropHost& operator=(const CDropHost&) = delete;

    pelivo::CMiniWindow* GetWindow() const { return m_pWindow; }

private:
    CFrameWnd* m_pFrame = nullptr;
    pelivo::CMiniWindow* m_pWindow = nullptr;
};

// A host with its window; null when the window was not made.
std::unique_ptr<CDropHost> MakeHost()
{
    auto host = std::make_unique<CDropHost>();
    return host->GetWindow() != nullptr ? std::move(host) : nullptr;
}

void DropFiles(benchmark::State& state)
{
    pelivo::PelivoInitialize();
    const int count = static_cast<int>(state.range(0));
    const std::vector<std::string> files =
        WriteSmallSeries(fs::temp_directory_path() / ("pelivo_drop_" + std::to_string(count) + "." +
                                                      std::to_string(::getpid())),
                         count, kSide, kSeries);
    if (files.empty())
    {
        state.SkipWithError("cannot write the series files");
        return;
    }
    TimeEachStep(
        state, "the window was not made", MakeHost,
        [&files](CDropHost& host)
        {
            POINT middle{400, 300};
            host.GetWindow()->ClientToScreen(&middle);
            DropFilesAt(middle, files);
        },
        [count](CDropHost& host)
        {
            return host.GetWindow()->GetHotView()->GetImageLayout().GetNbOfImage() != count
                       ? "the window did not take every file"
                       : nullptr;
        });
    fs::remove_all(fs::path(files.front()).parent_path());
    SetSecondsPerFile(state, count);
}

BENCHMARK(DropFiles)
    ->Name("Pelivo/DropFiles")
    ->Arg(400)
    ->Arg(4000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
} // namespace
