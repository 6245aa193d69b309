#include "GdiGlyphRun.h"

#include "GdiShapes.h"

#include <cmath>
#include <cstring>

#if defined(__x86_64__)
#include <immintrin.h>
#elif defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace
{
#if defined(__SSE2__)
// Two pixels' channels of the text over the destination at coverage k in
// 16-bit lanes: (t k + d (255 - k) + 127) / 255, where the sum x stays
// under 65153 and (x * 0x8081) >> 23 is x / 255 for every such x.
__m128i BlendLanes(__m128i text, __m128i destination, __m128i k)
{
    const __m128i x = _mm_add_epi16(
        _mm_add_epi16(_mm_mullo_epi16(text, k),
                      _mm_mullo_epi16(destination, _mm_sub_epi16(_mm_set1_epi16(255), k))),
        _mm_set1_epi16(127));
    return _mm_srli_epi16(_mm_mulhi_epu16(x, _mm_set1_epi16(short(0x8081))), 7);
}

// Up to four pixels of glyph coverage blended in the text colour, their
// coverage in the low bytes of coverage, pixels without coverage keeping
// all their bits; textLanes holds the text colour's channels in
// the 16-bit lanes of two pixels.
__m128i BlendFourPixels(__m128i textLanes, __m128i pixels, std::uint32_t coverage)
{
    const __m128i zero = _mm_setzero_si128();
    // Each pixel's coverage in the four bytes of its pixel.
    __m128i k = _mm_cvtsi32_si128(int(coverage));
    k = _mm_unpacklo_epi8(k, k);
    k = _mm_unpacklo_epi16(k, k);
    const __m128i low =
        BlendLanes(textLanes, _mm_unpacklo_epi8(pixels, zero), _mm_unpacklo_epi8(k, zero));
    const __m128i high =
        BlendLanes(textLanes, _mm_unpackhi_epi8(pixels, zero), _mm_unpackhi_epi8(k, zero));
    const __m128i blended = _mm_and_si128(_mm_packus_epi16(low, high), _mm_set1_epi32(0xFFFFFF));
    const __m128i uncovered = _mm_cmpeq_epi8(k, zero);
    return _mm_or_si128(_mm_and_si128(uncovered, pixels), _mm_andnot_si128(uncovered, blended));
}
#else
// One channel of the same blend, (x + 1 + (x >> 8)) >> 8 being x / 255.
std::uint32_t BlendChannel(std::uint32_t t, std::uint32_t d, std::uint32_t k)
{
    const std::uint32_t x = t * k + d * (255 - k) + 127;
    return (x + 1 + (x >> 8)) >> 8;
}

// Pixels of glyph coverage blended in the text colour, one at a time;
// pixels without coverage keep all their bits.
void BlendCoveragePixels(std::uint32_t* out, const std::uint8_t* coverage, int count,
                         std::uint32_t text)
{
    const std::uint32_t red = (text >> 16) & 0xFF;
    const std::uint32_t green = (text >> 8) & 0xFF;
    const std::uint32_t blue = text & 0xFF;
    for (int i = 0; i < count; ++i)
    {
        const std::uint32_t k = coverage[i];
        if (k == 0)
            continue;
        const std::uint32_t d = out[i];
        out[i] = (BlendChannel(red, (d >> 16) & 0xFF, k) << 16) |
                 (BlendChannel(green, (d >> 8) & 0xFF, k) << 8) | BlendChannel(blue, d & 0xFF, k);
    }
}
#endif

// A row of glyph coverage blended in the text colour, four pixels at a
// time where the processor allows it; the same results as one at a time.
// Full coverage gives exactly the text colour, (255 t + 127) / 255 being t,
// so four such pixels are stored without blending.
[[gnu::always_inline]] inline void
BlendCoverageRow(std::uint32_t* out, const std::uint8_t* coverage, int count, std::uint32_t text)
{
#if defined(__SSE2__)
    const __m128i textLanes =
        _mm_unpacklo_epi8(_mm_set1_epi32(int(text & 0xFFFFFF)), _mm_setzero_si128());
    const __m128i solid = _mm_set1_epi32(int(text & 0xFFFFFF));
    int i = 0;
    for (; i + 4 <= count; i += 4)
    {
        std::uint32_t k4 = 0;
        std::memcpy(&k4, coverage + i, 4);
        if (k4 == 0)
            continue;
        auto* pixels = reinterpret_cast<__m128i*>(out + i);
        if (k4 == 0xFFFFFFFF)
            _mm_storeu_si128(pixels, solid);
        else
            _mm_storeu_si128(pixels, BlendFourPixels(textLanes, _mm_loadu_si128(pixels), k4));
    }
    // The last one to three pixels, their missing neighbours uncovered.
    const std::uint8_t* k = coverage + i;
    std::uint32_t* last = out + i;
    switch (count - i)
    {
    case 1:
        if (k[0] != 0)
            *last = std::uint32_t(
                _mm_cvtsi128_si32(BlendFourPixels(textLanes, _mm_cvtsi32_si128(int(*last)), k[0])));
        break;
    case 2:
        if (const std::uint32_t k2 = k[0] | (std::uint32_t(k[1]) << 8); k2 != 0)
        {
            auto* pixels = reinterpret_cast<__m128i*>(last);
            _mm_storel_epi64(pixels, BlendFourPixels(textLanes, _mm_loadl_epi64(pixels), k2));
        }
        break;
    case 3:
        if (const std::uint32_t k3 =
                k[0] | (std::uint32_t(k[1]) << 8) | (std::uint32_t(k[2]) << 16);
            k3 != 0)
        {
            auto* pixels = reinterpret_cast<__m128i*>(last);
            const __m128i blended = BlendFourPixels(
                textLanes,
                _mm_unpacklo_epi64(_mm_loadl_epi64(pixels), _mm_cvtsi32_si128(int(last[2]))), k3);
            _mm_storel_epi64(pixels, blended);
            last[2] = std::uint32_t(_mm_cvtsi128_si32(_mm_srli_si128(blended, 8)));
        }
        break;
    default:
        break;
    }
#else
    BlendCoveragePixels(out, coverage, count, text);
#endif
}

#if defined(__x86_64__)
// BlendLanes for four pixels' channels.
__attribute__((target("avx2"))) __m256i BlendWideLanes(__m256i text, __m256i destination, __m256i k)
{
    const __m256i x = _mm256_add_epi16(
        _mm256_add_epi16(
            _mm256_mullo_epi16(text, k),
            _mm256_mullo_epi16(destination, _mm256_sub_epi16(_mm256_set1_epi16(255), k))),
        _mm256_set1_epi16(127));
    return _mm256_srli_epi16(_mm256_mulhi_epu16(x, _mm256_set1_epi16(short(0x8081))), 7);
}

// The text colour for blending eight pixels at a time.
struct WideBlend
{
    __m256i zero;
    __m256i solid;     // the text colour in every pixel
    __m256i textLanes; // its channels in the 16-bit lanes of two pixels
};

// Up to eight pixels blended as BlendFourPixels does: those of the lanes
// in mask, whose coverage bytes keep selects. Whole coverage gives exactly
// the text colour.
[[gnu::always_inline]] inline __attribute__((target("avx2"))) void
BlendEightPixels(const WideBlend& w, std::uint32_t* out, const std::uint8_t* coverage, __m256i mask,
                 std::uint64_t keep)
{
    std::uint64_t k8 = 0;
    std::memcpy(&k8, coverage, 8);
    k8 &= keep;
    if (k8 == 0)
        return;
    int* target = reinterpret_cast<int*>(out);
    if (k8 == keep)
    {
        _mm256_maskstore_epi32(target, mask, w.solid);
        return;
    }
    const __m256i d = _mm256_maskload_epi32(target, mask);
    // Each pixel's coverage in the four bytes of its pixel.
    __m128i kb = _mm_cvtsi64_si128(static_cast<long long>(k8));
    kb = _mm_unpacklo_epi8(kb, kb);
    const __m256i kk = _mm256_set_m128i(_mm_unpackhi_epi16(kb, kb), _mm_unpacklo_epi16(kb, kb));
    const __m256i low = BlendWideLanes(w.textLanes, _mm256_unpacklo_epi8(d, w.zero),
                                       _mm256_unpacklo_epi8(kk, w.zero));
    const __m256i high = BlendWideLanes(w.textLanes, _mm256_unpackhi_epi8(d, w.zero),
                                        _mm256_unpackhi_epi8(kk, w.zero));
    const __m256i blended =
        _mm256_and_si256(_mm256_packus_epi16(low, high), _mm256_set1_epi32(0xFFFFFF));
    const __m256i uncovered = _mm256_cmpeq_epi8(kk, w.zero);
    _mm256_maskstore_epi32(
        target, mask,
        _mm256_or_si256(_mm256_and_si256(uncovered, d), _mm256_andnot_si256(uncovered, blended)));
}

// The same blend eight pixels at a time on processors that have AVX2, the
// last pixels of a row through a masked load and store worked out once for
// the glyph. Coverage is read eight bytes at a time, up to seven past the
// row (see CachedGlyph).
__attribute__((target("avx2"))) void
BlendCoverageRowsWide(std::uint32_t* out, std::ptrdiff_t stride, const std::uint8_t* coverage,
                      int pitch, int width, int height, std::uint32_t text)
{
    if (width <= 0)
        return;
    WideBlend w;
    w.zero = _mm256_setzero_si256();
    w.solid = _mm256_set1_epi32(int(text & 0xFFFFFF));
    w.textLanes = _mm256_unpacklo_epi8(w.solid, w.zero);
    const __m256i all = _mm256_set1_epi32(-1);
    // Whole groups of eight, then one of 1 to 8 pixels.
    const int last = (width - 1) / 8 * 8;
    const int rest = width - last;
    const __m256i lastMask =
        _mm256_cmpgt_epi32(_mm256_set1_epi32(rest), _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7));
    const std::uint64_t lastKeep =
        rest == 8 ? ~std::uint64_t(0) : (std::uint64_t(1) << (8 * rest)) - 1;
    for (int row = 0; row < height; ++row)
    {
        std::uint32_t* pixels = out + row * stride;
        const std::uint8_t* k = coverage + std::ptrdiff_t(row) * pitch;
        for (int i = 0; i < last; i += 8)
            BlendEightPixels(w, pixels + i, k + i, all, ~std::uint64_t(0));
        BlendEightPixels(w, pixels + last, k + last, lastMask, lastKeep);
    }
}

bool HasWideBlend()
{
    static const bool bWide = __builtin_cpu_supports("avx2");
    return bWide;
}
#endif

// A glyph's rows of coverage (pitch bytes apart) blended in the text colour
// into rows of pixels stride pixels apart.
void BlendCoverageRows(std::uint32_t* out, std::ptrdiff_t stride, const std::uint8_t* coverage,
                       int pitch, int width, int height, std::uint32_t text)
{
#if defined(__x86_64__)
    if (HasWideBlend())
    {
        BlendCoverageRowsWide(out, stride, coverage, pitch, width, height, text);
        return;
    }
#endif
    for (int row = 0; row < height; ++row)
        BlendCoverageRow(out + row * stride, coverage + std::ptrdiff_t(row) * pitch, width, text);
}
} // namespace

std::int64_t GetAdvanceSum(RealFont& font, std::u32string_view text)
{
    std::int64_t total = 0;
    for (char32_t c : text)
        total += FontEngine::Get().GetAdvance(font, c);
    return total;
}

int GetTextWidth(RealFont& font, std::u32string_view text)
{
    return int((GetAdvanceSum(font, text) + 32) >> 6);
}

void Painter::DrawGlyphRun(const GlyphRun& run)
{
    RealFont& font = *run.pFont;
    const TEXTMETRICA& tm = font.m_metrics;
    FontEngine& engine = FontEngine::Get();
    const std::int64_t total = GetAdvanceSum(font, run.text);
    const double c = std::cos(font.m_escapement);
    const double s = std::sin(font.m_escapement);
    // Offsets of the baseline origin from the reference point, along and
    // across the baseline.
    double along = 0;
    if ((run.nAlign & TA_CENTER) == TA_CENTER)
        along = -total / 128.0;
    else if (run.nAlign & TA_RIGHT)
        along = -total / 64.0;
    double down = tm.tmAscent;
    if ((run.nAlign & TA_BASELINE) == TA_BASELINE)
        down = 0;
    else if (run.nAlign & TA_BOTTOM)
        down = -tm.tmDescent;
    const double ox = run.origin.x + along * c + down * s;
    const double oy = run.origin.y - along * s + down * c;
    const std::uint32_t textPixel = run.textColor;
    const bool mono = IsMonochrome();
    // The cell, the glyphs and the lines may cover a pixel more than once.
    KeepRowCopies();

    // A box along the baseline: [a0, a1) along it, [d0, d1) below it.
    auto fillQuad = [&](double a0, double a1, double d0, double d1, std::uint32_t pixel)
    {
        const auto corner = [&](double a, double d)
        {
            return POINT{SaturatedCoordinate(std::round(ox + a * c + d * s)),
                         SaturatedCoordinate(std::round(oy - a * s + d * c))};
        };
        const POINT first = corner(a0, d0);
        const POINT third = corner(a1, d1);
        if (font.m_escapement == 0)
        {
            FillRect(RECT{first.x, first.y, third.x, third.y}, PaintSource::Solid(pixel),
                     R2_COPYPEN);
            return;
        }
        const std::vector<POINT> quad{first, corner(a1, d0), third, corner(a0, d1)};
        FillCoverage(PolygonCoverage(quad, ALTERNATE, GetWindow(1)), PaintSource::Solid(pixel),
                     R2_COPYPEN);
    };
    if (run.opaqueRect)
        FillRect(*run.opaqueRect, PaintSource::Solid(run.bkColor), R2_COPYPEN);
    else if (run.bOpaque)
        fillQuad(0, total / 64.0, -tm.tmAscent, tm.tmDescent, run.bkColor);

    auto blendGlyph = [&](const GlyphImage& g, int originX, int originY)
    {
        const int top = originY - g.top;
        const int left = originX + g.left;
        const RECT box{left, top, left + g.width, top + g.height};
        if (!mono && IsOpenDirectly(box))
        {
            MarkDirty(box.top, box.left, box.right);
            MarkDirty(box.bottom - 1, box.left, box.right);
            std::uint32_t* first = m_surface.Row(top + m_origin.y) + left + m_origin.x;
            const std::ptrdiff_t stride =
                g.height > 1 ? m_surface.Row(top + 1 + m_origin.y) + left + m_origin.x - first : 0;
            BlendCoverageRows(first, stride, g.pCoverage, g.pitch, g.width, g.height, textPixel);
            return;
        }
        for (int row = 0; row < g.height; ++row)
        {
            const std::uint8_t* cov = g.pCoverage + row * g.pitch;
            EditSpan(top + row, left, box.right,
                     [&](std::uint32_t* out, int a, int b)
                     {
                         if (!mono)
                         {
                             BlendCoverageRows(out, 0, cov + (a - left), 0, b - a, 1, textPixel);
                             return;
                         }
                         for (int xx = a; xx < b; ++xx, ++out)
                         {
                             if (cov[xx - left] >= 128)
                                 *out = ToMonochrome(textPixel);
                         }
                     });
        }
    };
    // Glyphs whose pen position lies further from the clip than any glyph
    // of the font reaches, however turned, are not rendered at all.
    const RECT seen = GetWindow(0);
    const double reach = 2.0 * (double(tm.tmHeight) + tm.tmMaxCharWidth) + 2;
    const auto isNear = [&](double x, double y)
    {
        return x + reach >= seen.left && x - reach < seen.right && y + reach >= seen.top &&
               y - reach < seen.bottom;
    };
    std::int64_t pen = 0;
    for (std::size_t i = 0; i < run.text.size(); ++i)
    {
        const double px = ox + (pen / 64.0) * c;
        const double py = oy - (pen / 64.0) * s;
        if (isNear(px, py))
            engine.Render(font, run.text[i], std::llround(px * 64), std::llround(py * 64),
                          blendGlyph);
        const std::int64_t advance = engine.GetAdvance(font, run.text[i]);
        if (int(i) == run.nUnderlineIndex)
            fillQuad(pen / 64.0, (pen + advance) / 64.0, 1, 2, textPixel);
        pen += advance;
    }
    const double width = total / 64.0;
    if (font.m_bUnderline)
        fillQuad(0, width, font.m_nUnderlinePos, font.m_nUnderlinePos + font.m_nLineThickness,
                 textPixel);
    if (font.m_bStrikeOut)
        fillQuad(0, width, -font.m_nStrikePos, -font.m_nStrikePos + font.m_nLineThickness,
                 textPixel);
}
