// Writing 1,000 and 10,000 new files into one folder through the file layer,
// each run into a folder of its own made empty before it:
// - CreateFile: CreateFileA with CREATE_ALWAYS, one write of 512 bytes,
//   CloseHandle;
// - SaveByRename: as a writer saves a file that must appear whole: a look
//   whether it is there (CreateFileA with OPEN_EXISTING, which finds
//   nothing), the bytes written to a temporary file beside it, and the
//   temporary moved onto the name (MoveFileA);
// - SystemCalls: open, write and close of the same files, the work below
//   any file layer.
// The time per file stays the same as the count grows ten times when no
// step looks through the folder's other files. After the table the time per
// file of each, and CreateFile's ratio to the system calls.
#include "CpuTimeReporter.h"
#include "SecondsPerFile.h"
#include "WinFile.h"

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

namespace
{

namespace fs = std::filesystem;

constexpr char Contents[512] = {};
constexpr int Counts[] = {1000, 10000};
const char* const Kinds[] = {"CreateFile", "SaveByRename", "SystemCalls"};

std::vector<std::string> MakeNames(const fs::path& folder, int count)
{
    std::vector<std::string> names;
    names.reserve(static_cast<std::size_t>(count));
    for (int index = 0; index < count; ++index)
    {
        char name[32];
        std::snprintf(name, sizeof name, "IM%06d.dcm", index);
        names.push_back((folder / name).string());
    }
    return names;
}

bool WriteThroughLayer(const std::string& path)
{
    HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    DWORD written = 0;
    const bool wrote = WriteFile(file, Contents, sizeof Contents, &written, nullptr) != FALSE;
    return CloseHandle(file) != FALSE && wrote;
}

bool SaveByRename(const std::string& path)
{
    HANDLE probe = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    if (probe != INVALID_HANDLE_VALUE)
        CloseHandle(probe);
    const std::string temporary = path + ".tmp";
    return WriteThroughLayer(temporary) && MoveFileA(temporary.c_str(), path.c_str()) != FALSE;
}

bool WriteWithSystemCalls(const std::string& path)
{
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0)
        return false;
    const bool wrote = write(fd, Contents, sizeof Contents) == sizeof Contents;
    return close(fd) == 0 && wrote;
}

template <bool (*Write)(const std::string&)> void WriteFolder(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    const fs::path folder =
        fs::temp_directory_path() / ("folder_write_bench." + std::to_string(::getpid()));
    const std::vector<std::string> names = MakeNames(folder, count);
    for (auto _ : state)
    {
        state.PauseTiming();
        std::error_code error;
        fs::remove_all(folder, error);
        fs::create_directory(folder, error);
        state.ResumeTiming();
        for (const std::string& name : names)
        {
            if (!Write(name))
            {
                state.SkipWithError("a file could not be written");
                break;
            }
        }
    }
    std::error_code error;
    fs::remove_all(folder, error);
    SetSecondsPerFile(state, count);
}

BENCHMARK(WriteFolder<WriteThroughLayer>)
    ->Name("FolderWrite/CreateFile")
    ->Arg(Counts[0])
    ->Arg(Counts[1])
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK(WriteFolder<SaveByRename>)
    ->Name("FolderWrite/SaveByRename")
    ->Arg(Counts[0])
    ->Arg(Counts[1])
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK(WriteFolder<WriteWithSystemCalls>)
    ->Name("FolderWrite/SystemCalls")
    ->Arg(Counts[0])
    ->Arg(Counts[1])
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

double PerFile(const BenchTimes& times, const char* kind, int count)
{
    const std::string name =
        std::string("FolderWrite/") + kind + "/" + std::to_string(count) + "/iterations:3";
    return GetBenchTime(times, name) / count * 1e6;
}

void PrintSummary(const BenchTimes& times)
{
    std::printf("\nMicroseconds of CPU time per new file in one folder\n");
    for (const int count : Counts)
    {
        std::printf("  %6d files:", count);
        for (const char* kind : Kinds)
            std::printf("  %s %7.2f", kind, PerFile(times, kind, count));
        const double calls = PerFile(times, "SystemCalls", count);
        if (calls > 0.0)
            std::printf("  CreateFile / system calls %5.2f",
                        PerFile(times, "CreateFile", count) / calls);
        std::printf("\n");
    }
}

} // namespace

int main(int argc, char** argv)
{
    return RunBenchmarksWithSummary(argc, argv, PrintSummary);
}
