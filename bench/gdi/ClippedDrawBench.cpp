// Drawing primitives on a 256 x 256 surface with shapes of a given size, from
// a thousand pixels to a billion, placed so that they cross the surface
// (and a rectangle that size wholly below it). What is drawn is at most the
// surface's pixels whatever the shape's size, so the cost of each stays
// flat as the size grows tenfold.
#include "GdiBenchSurfaces.h"

#include <benchmark/benchmark.h>

#include <string>

namespace
{
constexpr int kSurface = 256;

// The surface with the pen and brush a primitive draws with.
class CToolsDC
{
public:
    explicit CToolsDC(HPEN hPen)
        : m_dc(CreateScreenFormatBitmap(kSurface, kSurface)), m_hPen(hPen),
          m_hBrush(CreateSolidBrush(RGB(200, 120, 40))), m_hOldPen(SelectObject(Get(), m_hPen)),
          m_hOldBrush(SelectObject(Get(), m_hBrush))
    {
    }
    ~CToolsDC()
    {
        SelectObject(Get(), m_hOldPen);
        SelectObject(Get(), m_hOldBrush);
        DeleteObject(m_hPen);
        DeleteObject(m_hBrush);
    }
    CToolsDC(const CToolsDC&) = delete;
    CToolsDC& operator=(const CToolsDC&) = delete;

    HDC Get() const { return m_dc.Get(); }

private:
    CBenchMemoryDC m_dc;
    HPEN m_hPen;
    HBRUSH m_hBrush;
    HGDIOBJ m_hOldPen;
    HGDIOBJ m_hOldBrush;
};

HPEN WideDashedPen()
{
    const LOGBRUSH brush{BS_SOLID, RGB(0, 0, 160), 0};
    return ExtCreatePen(PS_GEOMETRIC | PS_DASH, 5, &brush, 0, nullptr);
}

void FillRectCrossing(benchmark::State& state)
{
    CToolsDC dc(CreatePen(PS_SOLID, 1, 0));
    const int n = int(state.range(0));
    const RECT r{10, -n / 2, 200, n / 2};
    for (auto _ : state)
        FillRect(dc.Get(), &r, static_cast<HBRUSH>(GetStockObject(GRAY_BRUSH)));
}

void FillRectBelow(benchmark::State& state)
{
    CToolsDC dc(CreatePen(PS_SOLID, 1, 0));
    const RECT r{10, kSurface + 1, 200, kSurface + 1 + int(state.range(0))};
    for (auto _ : state)
        FillRect(dc.Get(), &r, static_cast<HBRUSH>(GetStockObject(GRAY_BRUSH)));
}

void RectangleCrossing(benchmark::State& state)
{
    CToolsDC dc(CreatePen(PS_DOT, 1, 0));
    const int n = int(state.range(0));
    for (auto _ : state)
        Rectangle(dc.Get(), -n / 2, 20, n / 2, n);
}

void EllipseCrossing(benchmark::State& state, bool bWidePen)
{
    CToolsDC dc(bWidePen ? WideDashedPen() : CreatePen(PS_SOLID, 1, 0));
    const int n = int(state.range(0));
    // The right end of the ellipse runs through the surface.
    for (auto _ : state)
        Ellipse(dc.Get(), 128 - n, -n / 2, 128, n / 2);
}

void RoundRectCrossing(benchmark::State& state)
{
    CToolsDC dc(CreatePen(PS_SOLID, 4, 0));
    const int n = int(state.range(0));
    for (auto _ : state)
        RoundRect(dc.Get(), 128 - n, 128 - n, 128, 128, n / 2, n / 2);
}

void PolygonCrossing(benchmark::State& state)
{
    CToolsDC dc(CreatePen(PS_DASH, 1, 0));
    const int n = int(state.range(0));
    const POINT triangle[] = {{-n, -n}, {n, 0}, {-n, n}};
    for (auto _ : state)
        Polygon(dc.Get(), triangle, 3);
}

void DashedLineCrossing(benchmark::State& state)
{
    CToolsDC dc(WideDashedPen());
    const int n = int(state.range(0));
    for (auto _ : state)
    {
        MoveToEx(dc.Get(), -n, 0, nullptr);
        LineTo(dc.Get(), n, kSurface);
    }
}

void StretchBltCrossing(benchmark::State& state)
{
    CToolsDC dc(CreatePen(PS_SOLID, 1, 0));
    CBenchMemoryDC source(CreateScreenFormatBitmap(16, 16));
    SetStretchBltMode(dc.Get(), COLORONCOLOR);
    const int n = int(state.range(0));
    for (auto _ : state)
        StretchBlt(dc.Get(), -n / 2, -n / 2, n, n, source.Get(), 0, 0, 16, 16, SRCCOPY);
}

// A line of text n / 1000 characters long, its middle on the surface.
void TextCrossing(benchmark::State& state)
{
    CToolsDC dc(CreatePen(PS_SOLID, 1, 0));
    const std::string text(std::size_t(state.range(0) / 1000), 'x');
    SIZE size{};
    GetTextExtentPoint32A(dc.Get(), text.c_str(), int(text.size()), &size);
    for (auto _ : state)
        TextOutA(dc.Get(), 128 - size.cx / 2, 100, text.c_str(), int(text.size()));
}

void AtScales(benchmark::internal::Benchmark* pBench)
{
    pBench->RangeMultiplier(10)->Range(1000, 1000000000)->Unit(benchmark::kMicrosecond);
}
} // namespace

BENCHMARK(FillRectCrossing)->Name("Gdi/Clipped/FillRectCrossing")->Apply(AtScales);
BENCHMARK(FillRectBelow)->Name("Gdi/Clipped/FillRectBelow")->Apply(AtScales);
BENCHMARK(RectangleCrossing)->Name("Gdi/Clipped/DottedRectangleCrossing")->Apply(AtScales);
BENCHMARK_CAPTURE(EllipseCrossing, Thin, false)
    ->Name("Gdi/Clipped/EllipseCrossing")
    ->Apply(AtScales);
BENCHMARK_CAPTURE(EllipseCrossing, WideDashed, true)
    ->Name("Gdi/Clipped/WideDashedEllipseCrossing")
    ->Apply(AtScales);
BENCHMARK(RoundRectCrossing)->Name("Gdi/Clipped/WideRoundRectCrossing")->Apply(AtScales);
BENCHMARK(PolygonCrossing)->Name("Gdi/Clipped/DashedPolygonCrossing")->Apply(AtScales);
BENCHMARK(DashedLineCrossing)->Name("Gdi/Clipped/WideDashedLineCrossing")->Apply(AtScales);
BENCHMARK(StretchBltCrossing)->Name("Gdi/Clipped/StretchBltCrossing")->Apply(AtScales);
BENCHMARK(TextCrossing)->Name("Gdi/Clipped/TextCrossing")->Apply(AtScales);
