// The web view showing a page of one box, its background red, a given
// number of pixels tall: the page laid out again (the view resized by a
// pixel and painted) and painted again as it stands, as a user resizing or
// uncovering the window sees; and the same box with a tiled picture for
// background and a dotted border, painted again. What is drawn is the
// view's 800 x 600 pixels whatever the box's height, so the cost stays flat
// as the box grows tenfold, up to the 400,000,000 pixels that once took
// seconds each time.
#include "HTMLView.h"
#include "PngFile.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace
{
// The view in a window of its own with the page loaded.
class CTallPage
{
public:
    CTallPage(long nHeight, bool bTiledAndDotted)
    {
        if (bTiledAndDotted)
        {
            // A 4 x 4 grey tile, repeated over the box.
            std::vector<std::uint8_t> dib(sizeof(BITMAPINFOHEADER) + 4 * 4 * 4, 0x80);
            const BITMAPINFOHEADER header{
                sizeof(BITMAPINFOHEADER), 4, 4, 1, 32, BI_RGB, 64, 0, 0, 0, 0};
            std::memcpy(dib.data(), &header, sizeof(header));
            const std::vector<std::uint8_t> png = PngFileOfPackedDib(dib);
            std::ofstream(m_tilePath, std::ios::binary)
                .write(reinterpret_cast<const char*>(png.data()), std::streamsize(png.size()));
        }
        std::ofstream(m_path, std::ios::binary)
            << "<div style=\"height:" << nHeight << "px;background:red"
            << (bTiledAndDotted ? " url(" + m_tilePath + ") repeat;border:1px dotted blue" : "")
            << "\">x</div>";
        m_parent.CreateEx(0, AfxRegisterWndClass(0), "Web", WS_POPUP | WS_VISIBLE,
                          CRect(0, 0, 800, 600), nullptr, 0);
        m_view.Create(CRect(0, 0, 800, 600), &m_parent, 100);
        m_view.Navigate(("file://" + m_path).c_str());
        Pump();
        m_view.UpdateWindow();
    }
    ~CTallPage()
    {
        m_parent.DestroyWindow();
        std::filesystem::remove(m_path);
        std::filesystem::remove(m_tilePath);
    }
    CTallPage(const CTallPage&) = delete;
    CTallPage& operator=(const CTallPage&) = delete;

    static void Pump()
    {
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
        {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
    }

    CWnd m_parent;
    CHTMLView m_view;

private:
    std::string m_path = std::filesystem::temp_directory_path().string() + "/tall-box-" +
                         std::to_string(getpid()) + ".html";
    std::string m_tilePath = std::filesystem::temp_directory_path().string() + "/tall-box-" +
                             std::to_string(getpid()) + ".png";
};

void Relayout(benchmark::State& state)
{
    CTallPage page(state.range(0), false);
    int nWidth = 800;
    for (auto _ : state)
    {
        nWidth = nWidth == 800 ? 799 : 800;
        page.m_view.MoveWindow(0, 0, nWidth, 600);
        page.m_view.UpdateWindow();
        CTallPage::Pump();
    }
}

void Repaint(benchmark::State& state, bool bTiledAndDotted)
{
    CTallPage page(state.range(0), bTiledAndDotted);
    CWnd* pBrowser = page.m_view.GetBrowserWnd();
    for (auto _ : state)
    {
        pBrowser->Invalidate(FALSE);
        pBrowser->UpdateWindow();
        CTallPage::Pump();
    }
}
} // namespace

BENCHMARK(Relayout)
    ->Name("Controls/WebView/TallBox/Relayout")
    ->RangeMultiplier(10)
    ->Range(400000, 400000000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Repaint, Plain, false)
    ->Name("Controls/WebView/TallBox/Repaint")
    ->RangeMultiplier(10)
    ->Range(400000, 400000000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Repaint, TiledAndDotted, true)
    ->Name("Controls/WebView/TallBox/RepaintTiledAndDotted")
    ->RangeMultiplier(10)
    ->Range(400000, 400000000)
    ->Unit(benchmark::kMillisecond);
