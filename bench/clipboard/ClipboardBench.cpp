// The X CLIPBOARD bridge handing a copied picture to another program, as
// the viewer's Edit > Copy leaves it: a 2048 x 2048 DIB of 8-bit grey, on a
// private Xvfb, read by xclip as image/png. The PNG written alone (goal:
// well under 0.5 s); the first request of a copy, which writes it (goal:
// under 0.5 s of this process's processor time), and a later request, which
// gets the same bytes at once; and the resident memory of the process
// before twenty requestors take a first chunk of a copy and stop, while
// they hold it, and once they are gone and another client holds the
// clipboard (goal: back within 50 MB of the start).
#include "OtherClipboardClient.h"
#include "PackedDib.h"
#include "PeakMemory.h"
#include "PngFile.h"
#include "SyntheticImages.h"
#include "WinClipboard.h"
#include "WinMessageQueue.h"
#include "X11Backend.h"
#include "XvfbServer.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <future>
#include <memory>
#include <poll.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace
{
constexpr int kSide = 2048;

// The backend on a private X server, for the whole run.
class CClipboardDesk
{
public:
    CClipboardDesk() : m_backend(m_server.GetDisplayName().c_str())
    {
        if (m_backend.IsOpen())
            SetDisplayBackend(&m_backend);
    }
    ~CClipboardDesk() { SetDisplayBackend(nullptr); }
    CClipboardDesk(const CClipboardDesk&) = delete;
    CClipboardDesk& operator=(const CClipboardDesk&) = delete;

    bool IsReady() const { return m_backend.IsOpen(); }
    const std::string& GetDisplayName() const { return m_server.GetDisplayName(); }
    CX11Backend& Backend() { return m_backend; }

    // Handles this process's messages until done() holds.
    void PumpUntil(const std::function<bool()>& done)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (!done() && std::chrono::steady_clock::now() < deadline)
        {
            MSG msg;
            while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
                DispatchMessageA(&msg);
            m_backend.Wait(5);
        }
    }

private:
    CXvfbServer m_server;
    CX11Backend m_backend;
};

CClipboardDesk& Desk()
{
    static CClipboardDesk desk;
    return desk;
}

// Smooth shading with fine noise, grey through a palette, as the viewer
// copies an image.
std::vector<BYTE> GreyPictureDib()
{
    const std::vector<std::uint8_t> samples = MakeShadedImage(kSide, 1, 1, 8);
    RGBQUAD grey[256];
    for (int i = 0; i < 256; ++i)
        grey[i] = RGBQUAD{BYTE(i), BYTE(i), BYTE(i), 0};
    PackedDibFormat format;
    format.nWidth = kSide;
    format.nHeight = kSide;
    format.nBitCount = 8;
    format.pColors = grey;
    format.nColors = 256;
    std::vector<BYTE> dib(GetPackedDibSize(format));
    WritePackedDib(format, dib.data(),
                   [&](int nRow, std::uint8_t* pRow)
                   { std::memcpy(pRow, samples.data() + std::size_t(nRow) * kSide, kSide); });
    return dib;
}

const std::vector<BYTE>& Picture()
{
    static const std::vector<BYTE> dib = GreyPictureDib();
    return dib;
}

// A new copy of the picture on the clipboard.
void CopyPicture()
{
    HGLOBAL hMem = GlobalAlloc(GMEM_MOVEABLE, Picture().size());
    std::memcpy(GlobalLock(hMem), Picture().data(), Picture().size());
    GlobalUnlock(hMem);
    OpenClipboard(nullptr);
    EmptyClipboard();
    SetClipboardData(CF_DIB, hMem);
    CloseClipboard();
}

std::size_t CommandOutputSize(const std::string& command)
{
    std::size_t nSize = 0;
    if (FILE* pPipe = popen(command.c_str(), "r"))
    {
        char buffer[65536];
        std::size_t nRead = 0;
        while ((nRead = std::fread(buffer, 1, sizeof(buffer), pPipe)) > 0)
            nSize += nRead;
        pclose(pPipe);
    }
    return nSize;
}

// The bytes xclip read as image/png while this thread served them.
std::size_t ReadPngWithXclip()
{
    auto size = std::async(std::launch::async, CommandOutputSize,
                           "xclip -out -display " + Desk().GetDisplayName() +
                               " -selection clipboard -target image/png");
    Desk().PumpUntil(
        [&] { return size.wait_for(std::chrono::seconds(0)) == std::future_status::ready; });
    return size.get();
}

void WritePng(benchmark::State& state)
{
    std::size_t nSize = 0;
    for (auto _ : state)
        nSize = PngFileOfPackedDib(Picture()).size();
    state.counters["PNG MB"] = double(nSize) / (1024 * 1024);
}
BENCHMARK(WritePng)->Unit(benchmark::kMillisecond);

// Processor time is this thread's: the serving side, not xclip.
void ServeFirstRequest(benchmark::State& state)
{
    if (!Desk().IsReady())
    {
        state.SkipWithError("no X server");
        return;
    }
    std::size_t nSize = 0;
    for (auto _ : state)
    {
        state.PauseTiming();
        CopyPicture();
        state.ResumeTiming();
        nSize = ReadPngWithXclip();
    }
    if (nSize == 0)
        state.SkipWithError("xclip read nothing");
}
BENCHMARK(ServeFirstRequest)->Unit(benchmark::kMillisecond)->Iterations(10);

void ServeLaterRequest(benchmark::State& state)
{
    if (!Desk().IsReady())
    {
        state.SkipWithError("no X server");
        return;
    }
    CopyPicture();
    std::size_t nSize = ReadPngWithXclip();
    for (auto _ : state)
        nSize = ReadPngWithXclip();
    if (nSize == 0)
        state.SkipWithError("xclip read nothing");
}
BENCHMARK(ServeLaterRequest)->Unit(benchmark::kMillisecond)->Iterations(10);

// Twenty requestors in a child process, so that their own memory is not
// counted here: each takes the first chunk of the picture and stops; they
// go when the object does.
class CAbandoningReaders
{
public:
    explicit CAbandoningReaders(const std::string& displayName)
    {
        if (pipe(m_ready) != 0 || pipe(m_quit) != 0)
            return;
        m_pid = fork();
        if (m_pid == 0)
            RunChild(displayName);
    }
    ~CAbandoningReaders()
    {
        if (m_pid > 0)
        {
            const char c = 'q';
            (void)!write(m_quit[1], &c, 1);
            waitpid(m_pid, nullptr, 0);
        }
        for (const int fd : {m_ready[0], m_ready[1], m_quit[0], m_quit[1]})
            close(fd);
    }
    CAbandoningReaders(const CAbandoningReaders&) = delete;
    CAbandoningReaders& operator=(const CAbandoningReaders&) = delete;

    bool IsHolding() const
    {
        pollfd fd{m_ready[0], POLLIN, 0};
        return m_pid > 0 && poll(&fd, 1, 0) == 1;
    }

private:
    void RunChild(const std::string& displayName)
    {
        std::vector<std::unique_ptr<CIncrementReader>> readers;
        for (int i = 0; i < 20; ++i)
        {
            readers.push_back(std::make_unique<CIncrementReader>(displayName, "image/png"));
            readers.back()->TakeChunk();
            while (readers.back()->GetChunksTaken() == 0)
                usleep(1000);
        }
        const char c = 'r';
        (void)!write(m_ready[1], &c, 1);
        char quit = 0;
        (void)!read(m_quit[0], &quit, 1);
        // Leaving closes the connections, which destroys the readers' windows.
        _exit(0);
    }

    int m_ready[2] = {-1, -1};
    int m_quit[2] = {-1, -1};
    pid_t m_pid = -1;
};

void AbandonedTransfers(benchmark::State& state)
{
    if (!Desk().IsReady())
    {
        state.SkipWithError("no X server");
        return;
    }
    double nStart = 0;
    double nHeld = 0;
    double nReleased = 0;
    for (auto _ : state)
    {
        CopyPicture();
        nStart = ResidentMegabytes();
        {
            const CAbandoningReaders readers(Desk().GetDisplayName());
            Desk().PumpUntil([&] { return readers.IsHolding(); });
            nHeld = ResidentMegabytes();
        }
        Desk().PumpUntil([] { return Desk().Backend().GetClipboardTransferCount() == 0; });
        const DWORD dwSequence = GetClipboardSequenceNumber();
        CForeignOwner owner(Desk().GetDisplayName(), {{"UTF8_STRING", BytesOf("other")}});
        Desk().PumpUntil([&] { return GetClipboardSequenceNumber() != dwSequence; });
        nReleased = ResidentMegabytes();
    }
    state.counters["start MB"] = nStart;
    state.counters["held MB"] = nHeld;
    state.counters["released MB"] = nReleased;
}
BENCHMARK(AbandonedTransfers)->Unit(benchmark::kMillisecond)->Iterations(1);
} // namespace
