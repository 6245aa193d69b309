// The paths of a drop of 8,000 and of 80,000 files read back as a window
// that takes dropped files reads them: their count, then each path's length
// and the path itself. Each path is read without walking the ones before
// it, so the cost a path must stay flat as the paths grow ten times.
#include "SecondsPerFile.h"
#include "WinDropFiles.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

namespace
{
// Paths as a scanner's export names them, all of one length.
std::vector<std::string> ScanPaths(int nCount)
{
    std::vector<std::string> paths;
    char szPath[64];
    for (int i = 0; i < nCount; ++i)
    {
        std::snprintf(szPath, sizeof(szPath), "/home/reader/exports/study-0042/IM%06d.dcm", i);
        paths.emplace_back(szPath);
    }
    return paths;
}

void ReadDroppedPaths(benchmark::State& state)
{
    const auto nCount = static_cast<int>(state.range(0));
    const HDROP hDrop = CreateDropFiles(ScanPaths(nCount), POINT{0, 0});
    std::size_t nBytes = 0;
    for (auto _ : state)
    {
        const UINT nPaths = DragQueryFileA(hDrop, 0xFFFFFFFF, nullptr, 0);
        for (UINT i = 0; i < nPaths; ++i)
        {
            std::string path(DragQueryFileA(hDrop, i, nullptr, 0) + 1, '\0');
            nBytes += DragQueryFileA(hDrop, i, path.data(), static_cast<UINT>(path.size()));
        }
    }
    benchmark::DoNotOptimize(nBytes);
    DragFinish(hDrop);
    SetSecondsPerFile(state, nCount);
}
BENCHMARK(ReadDroppedPaths)->Arg(8000)->Arg(80000)->Unit(benchmark::kMillisecond);
} // namespace
