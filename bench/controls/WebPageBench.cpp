// A web page holding many pictures, served by a web server on the loopback
// address, loaded by the web view from the request to DocumentComplete with
// the window's message loop running as a program's does. The pictures come
// in the background and the page is laid out again as they arrive; the time
// a picture takes stays flat as the page holds ten times as many. The
// counter gives the time per picture.
#include "AfxFrame.h"
#include "BitmapFile.h"
#include "HTMLView.h"
#include "LoopbackHttpServer.h"
#include "PackedDib.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <thread>

namespace
{
class CCompletingView : public CHTMLView
{
public:
    bool m_bComplete = false;

protected:
    void DocumentComplete(LPCSTR) override { m_bComplete = true; }
};

std::string Picture()
{
    PackedDibFormat format;
    format.nWidth = 24;
    format.nHeight = 16;
    format.nBitCount = 24;
    const std::vector<std::uint8_t> bytes =
        BuildBitmapFile(format,
                        [](int y, std::uint8_t* pRow)
                        {
                            for (int x = 0; x < 24 * 3; ++x)
                                pRow[x] = static_cast<std::uint8_t>(x * 3 + y * 7);
                        });
    return std::string(bytes.begin(), bytes.end());
}

// A page of nPictures pictures, each under its own address, in a table of
// captioned cells as a study overview shows its series.
void ServePage(CLoopbackHttpServer& server, int nPictures)
{
    const std::string picture = Picture();
    std::string page = "<html><head><title>Pictures</title></head><body><table>";
    for (int i = 0; i < nPictures; ++i)
    {
        const std::string path = "/p" + std::to_string(i) + ".bmp";
        server.SetPage(path, {200, "image/bmp", picture});
        page += (i % 8 == 0 ? "<tr>" : "") + std::string("<td><img src=\"") + path.substr(1) +
                "\"><br>Series " + std::to_string(i) + "</td>";
    }
    server.SetPage("/page.html", {200, "text/html", page + "</table></body></html>"});
}

void LoadPageOfPictures(benchmark::State& state)
{
    const int nPictures = static_cast<int>(state.range(0));
    CLoopbackHttpServer server;
    ServePage(server, nPictures);
    auto* pFrame = new CFrameWnd;
    pFrame->Create(nullptr, "Pictures", WS_POPUP | WS_VISIBLE, CRect(0, 0, 800, 600));
    for (auto _ : state)
    {
        // A view of its own each time: a browser keeps the pictures it had.
        CCompletingView view;
        view.Create(CRect(0, 0, 800, 600), pFrame, 100);
        view.Navigate(server.Url("/page.html").c_str());
        MSG msg;
        while (!view.m_bComplete)
        {
            if (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
            {
                ::TranslateMessage(&msg);
                ::DispatchMessageA(&msg);
            }
            else
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        view.DestroyWindow();
    }
    pFrame->DestroyWindow();
    state.counters["per_picture"] = benchmark::Counter(
        nPictures, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(LoadPageOfPictures)->Arg(40)->Arg(400)->Unit(benchmark::kMillisecond)->UseRealTime();
} // namespace
