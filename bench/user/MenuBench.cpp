// A popup menu of 100 and of 1,000 entries, as a viewer's series menu is,
// opened (laid out, shown, painted) and closed, and scrolled a notch of the
// wheel at a time while it is open. Both menus are taller than the screen.
// Opening lays out every entry, so its cost a entry must stay flat as the
// entries grow ten times; a scroll step paints what is in sight, so its cost
// must not grow at all.
#include "UiHarness.h"
#include "WinMenu.h"
#include "WinMessageQueue.h"
#include "WinWindow.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>

namespace
{
// Ten notches down and ten up: thirty entries, within reach of both menus.
constexpr int kScrollSteps = 20;

// An owner window and a popup of nCount entries "Series 0001" ...: every
// entry as wide in both menus, so that they paint the same screenful.
class MenuHost
{
public:
    explicit MenuHost(int nCount)
    {
        m_hOwner = CreateWindowExA(0, "Static", "Owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 100,
                                   400, 300, nullptr, nullptr, nullptr, nullptr);
        m_hMenu = CreatePopupMenu();
        char caption[32];
        for (int i = 0; i < nCount; ++i)
        {
            std::snprintf(caption, sizeof(caption), "Series %04d", i + 1);
            AppendMenuA(m_hMenu, MF_STRING, UINT(1000 + i), caption);
        }
    }
    ~MenuHost()
    {
        DestroyMenu(m_hMenu);
        DestroyWindow(m_hOwner);
    }
    MenuHost(const MenuHost&) = delete;
    MenuHost& operator=(const MenuHost&) = delete;

    // Tracks the popup until the script closes it.
    void Track() const { TrackPopupMenu(m_hMenu, TPM_RETURNCMD, 200, 150, 0, m_hOwner, nullptr); }

private:
    HWND m_hOwner = nullptr;
    HMENU m_hMenu = nullptr;
};

void OpenMenu(benchmark::State& state)
{
    CUiHarness harness;
    const auto nCount = static_cast<int>(state.range(0));
    MenuHost host(nCount);
    for (auto _ : state)
    {
        harness.Script().KeyPress(VK_ESCAPE);
        host.Track();
    }
    state.counters["entry"] =
        benchmark::Counter(double(nCount), benchmark::Counter::kIsIterationInvariantRate |
                                               benchmark::Counter::kInvert);
}

void ScrollMenu(benchmark::State& state)
{
    CUiHarness harness;
    MenuHost host(static_cast<int>(state.range(0)));
    const POINT ptOver{250, 300};
    for (auto _ : state)
    {
        // Timed from the first notch until the last one has been painted.
        std::chrono::steady_clock::time_point start;
        std::chrono::steady_clock::time_point end;
        harness.Script().Do([&] { start = std::chrono::steady_clock::now(); });
        for (int i = 0; i < kScrollSteps; ++i)
            harness.Script().Wheel(i < kScrollSteps / 2 ? -WHEEL_DELTA : WHEEL_DELTA, ptOver);
        harness.Script().Do([&] { end = std::chrono::steady_clock::now(); }).KeyPress(VK_ESCAPE);
        host.Track();
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
    }
    state.counters["step"] =
        benchmark::Counter(double(kScrollSteps), benchmark::Counter::kIsIterationInvariantRate |
                                                     benchmark::Counter::kInvert);
}
} // namespace

BENCHMARK(OpenMenu)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(ScrollMenu)->Arg(100)->Arg(1000)->UseManualTime()->Unit(benchmark::kMicrosecond);
