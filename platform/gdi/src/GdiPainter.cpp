/*
 * Fills spans, rectangles and coverages on a pixel surface and combines each pixel with the
 * destination through a mix mode or a ternary raster code. Most fills pass through FillSpan and
 * then FillSpanMixed to EditSpan, which clips, marks the changed area and gives the pixels to a
 * callback. When row copies are kept, CopiedSpan decodes surface pixels into m_rows and they stay
 * there until Flush writes back the changed columns, so Flush must follow the last drawing. Solid
 * copies onto rows that IsOpenDirectly accepts skip per-span clipping.
 */
#include "GdiPainter.h"

#include <algorithm>

namespace
{
// Eight-by-eight hatch masks, one byte per row, bit 7 the leftmost pixel.
const std::uint8_t kHatches[6][8] = {
    {0x00, 0x00, 0x00, 0x00, 0xFF, 0x00, 0x00, 0x00}, // HS_HORIZONTAL
    {0x08, 0x08, 0x08, 0x08, 0x08, 0x08, 0x08, 0x08}, // HS_VERTICAL
    {0x80, 0x40, 0x20, 0x10, 0x08, 0x04, 0x02, 0x01}, // HS_FDIAGONAL
    {0x01, 0x02, 0x04, 0x08, 0x10, 0x20, 0x40, 0x80}, // HS_BDIAGONAL
    {0x08, 0x08, 0x08, 0x08, 0xFF, 0x08, 0x08, 0x08}, // HS_CROSS
    {0x81, 0x42, 0x24, 0x18, 0x18, 0x24, 0x42, 0x81}, // HS_DIAGCROSS
};

// Gives a remainder in [0, size) even for a negative value: Wrap(-3, 8) takes -3 % 8 = -3 and
// returns 5. size must be positive.
int Wrap(int value, int size)
{
    const int m = value % size;
    return m < 0 ? m + size : m;
}
} // namespace

bool PaintSource::PixelAt(int x, int y, std::uint32_t& pixel) const
{
    switch (kind)
    {
    case enKind::Solid:
        pixel = color;
        return true;
    case enKind::Pattern:
    {
        // The pattern tile repeats from the brush origin. With width 8, brushOrg.x 2 and x 1, this
        // is Wrap(-1, 8), which gives column 7.
        const int px = Wrap(x - brushOrg.x, pBrush->m_nPatternWidth);
        const int py = Wrap(y - brushOrg.y, pBrush->m_nPatternHeight);
        const std::uint32_t v =
            pBrush->m_pattern[std::size_t(py) * std::size_t(pBrush->m_nPatternWidth) +
                              std::size_t(px)];
        // In a monochrome pattern a set bit gives the background colour and a clear bit gives the
        // foreground.
        pixel = pBrush->m_bPatternMonochrome ? (v ? background : foreground) : v;
        return true;
    }
    case enKind::Hatch:
    {
        // The hatch index is clamped, so an out-of-range style still reads a row of the table.
        const int hatch = std::clamp(pBrush->m_nHatch, 0, 5);
        const bool on =
            (kHatches[hatch][Wrap(y - brushOrg.y, 8)] >> (7 - Wrap(x - brushOrg.x, 8))) & 1;
        pixel = on ? foreground : background;
        // A gap in a transparent hatch returns false, and the caller then leaves the destination
        // pixel alone.
        return on || bOpaqueHatch;
    }
    }
    // None of the three kinds reaches this line; it reports no pixel.
    return false;
}

std::uint32_t ApplyRop2(int rop2, std::uint32_t p, std::uint32_t d)
{
    std::uint32_t r;
    switch (rop2)
    {
    case R2_BLACK:
        r = 0;
        break;
    case R2_NOTMERGEPEN:
        r = ~(p | d);
        break;
    case R2_MASKNOTPEN:
        r = ~p & d;
        break;
    case R2_NOTCOPYPEN:
        r = ~p;
        break;
    case R2_MASKPENNOT:
        r = p & ~d;
        break;
    case R2_NOT:
        r = ~d;
        break;
    case R2_XORPEN:
        r = p ^ d;
        break;
    case R2_NOTMASKPEN:
        r = ~(p & d);
        break;
    case R2_MASKPEN:
        r = p & d;
        break;
    case R2_NOTXORPEN:
        r = ~(p ^ d);
        break;
    case R2_NOP:
        r = d;
        break;
    case R2_MERGENOTPEN:
        r = ~p | d;
        break;
    case R2_MERGEPENNOT:
        r = p | ~d;
        break;
    case R2_MERGEPEN:
        r = p | d;
        break;
    case R2_WHITE:
        r = 0xFFFFFF;
        break;
    // Any unlisted mix mode acts as a plain copy of the pen.
    default:
        r = p;
        break;
    }
    // The complement operators set the top byte, so the result is cut back to 24 bits.
    return r & 0xFFFFFF;
}

std::uint32_t ApplyRop3(std::uint8_t code, std::uint32_t p, std::uint32_t s, std::uint32_t d)
{
    switch (code)
    {
    case 0xCC:
        return s;
    case 0xF0:
        return p;
    case 0x00:
        return 0;
    case 0xFF:
        return 0xFFFFFF;
    case 0x55:
        return ~d;
    case 0x88:
        return s & d;
    case 0xEE:
        return s | d;
    case 0x66:
        return s ^ d;
    case 0x5A:
        return p ^ d;
    // Common codes return directly above; every other code is worked out from its truth table
    // below.
    default:
        break;
    }
    // Bit i of the code is the result for pattern = bit 2 of i, source =
    // bit 1 and destination = bit 0.
    std::uint32_t r = 0;
    // For example, code 0x88 has bits 3 and 7 set. Those give ~p&s&d and p&s&d, whose union is
    // s&d.
    for (int i = 0; i < 8; ++i)
    {
        if ((code >> i) & 1)
            r |= ((i & 4) ? p : ~p) & ((i & 2) ? s : ~s) & ((i & 1) ? d : ~d);
    }
    return r;
}

// The surface and the clip are held by reference, so both must outlive the painter. The clip's
// bounds are cached once here.
Painter::Painter(const PixelSurface& surface, POINT origin, const Region& clip)
    : m_surface(surface), m_origin(origin), m_clip(clip), m_bounds(clip.GetBounds())
{
}

RECT Painter::GetWindow(std::int64_t nMargin) const
{
    // An empty clip gives an empty window, so callers do no work.
    if (m_clip.IsEmpty())
        return RECT{0, 0, 0, 0};
    return InflatedRect(m_bounds, nMargin);
}

std::uint32_t* Painter::CopiedSpan(int y, int x0, int x1)
{
    // The copies are indexed by surface row and sized to the whole surface height on first use.
    if (m_rows.empty())
        m_rows.resize(std::size_t(m_surface.GetHeight()));
    RowCopy& row = m_rows[std::size_t(y)];
    // On a row's first touch, exactly [x0, x1) is decoded and marked dirty.
    if (row.pixels.empty())
    {
        row.x0 = x0;
        row.pixels.resize(std::size_t(x1 - x0));
        m_surface.Read(y, x0, x1, row.pixels.data());
        row.dirty0 = x0;
        row.dirty1 = x1;
        return row.pixels.data();
    }
    const int have0 = row.x0;
    const int have1 = row.x0 + int(row.pixels.size());
    // The copy grows to the left and keeps earlier edits. For example, if it has [10, 20) and [5,
    // 12) is asked for, five pixels are inserted and [5, 10) is read.
    if (x0 < have0)
    {
        row.pixels.insert(row.pixels.begin(), std::size_t(have0 - x0), 0);
        m_surface.Read(y, x0, have0, row.pixels.data());
        row.x0 = x0;
    }
    if (x1 > have1)
    {
        row.pixels.resize(std::size_t(x1 - row.x0));
        m_surface.Read(y, have1, x1, row.pixels.data() + (have1 - row.x0));
    }
    // The whole requested span counts as changed, whether or not the caller writes to it.
    row.dirty0 = std::min(row.dirty0, x0);
    row.dirty1 = std::max(row.dirty1, x1);
    return row.pixels.data() + (x0 - row.x0);
}

void Painter::Flush()
{
    // Only the dirty columns are written back. Each row is then reset, so a later touch decodes
    // fresh pixels.
    for (std::size_t y = 0; y < m_rows.size(); ++y)
    {
        RowCopy& row = m_rows[y];
        if (row.dirty1 > row.dirty0)
            m_surface.Write(int(y), row.dirty0, row.dirty1,
                            row.pixels.data() + (row.dirty0 - row.x0));
        row = RowCopy{};
    }
}

void Painter::FillSpanMixed(int y, int x0, int x1, const PaintSource& source, int rop2)
{
    const bool mono = m_surface.IsMonochrome();
    // A solid copy needs no mix: the span is filled with the colour cut to 24 bits.
    if (source.kind == PaintSource::enKind::Solid && rop2 == R2_COPYPEN)
    {
        EditSpan(y, x0, x1,
                 [&](std::uint32_t* dst, int a, int b)
                 { std::fill(dst, dst + (b - a), source.color & 0xFFFFFF); });
        return;
    }
    if (source.kind == PaintSource::enKind::Solid)
    {
        // On a monochrome surface the pen is reduced once, outside the pixel loop.
        const std::uint32_t pen = mono ? ToMonochrome(source.color) : source.color;
        EditSpan(y, x0, x1,
                 [&](std::uint32_t* dst, int a, int b)
                 {
                     for (int x = a; x < b; ++x, ++dst)
                         *dst = ApplyRop2(rop2, pen, *dst);
                 });
        return;
    }
    EditSpan(y, x0, x1,
             [&](std::uint32_t* dst, int a, int b)
             {
                 for (int x = a; x < b; ++x, ++dst)
                 {
                     std::uint32_t pen;
                     if (!source.PixelAt(x, y, pen))
                         continue;
                     *dst = ApplyRop2(rop2, mono ? ToMonochrome(pen) : pen, *dst);
                 }
             });
}

void Painter::FillCoverage(const Region& coverage, const PaintSource& source, int rop2)
{
    const bool bCopy = source.kind == PaintSource::enKind::Solid && rop2 == R2_COPYPEN;
    for (const Region::Band& band : coverage.GetBands())
    {
        // Only the rows the clip reaches.
        const int top = std::max<int>(band.y0, m_bounds.top);
        const int bottom = std::min<int>(band.y1, m_bounds.bottom);
        if (top >= bottom)
            continue;
        // Rows are filled without per-span clipping only when every span of the band lies open for
        // all of its rows.
        const bool bOpen =
            bCopy && std::all_of(band.spans.begin(), band.spans.end(),
                                 [&](const Span& s) {
                                     return IsOpenDirectly(RECT{s.x0, top, s.x1, bottom});
                                 });
        for (int y = top; y < bottom; ++y)
        {
            for (const Span& s : band.spans)
            {
                if (bOpen)
                    FillOpenSpan(y, s.x0, s.x1, source.color);
                else
                    FillSpan(y, s.x0, s.x1, source, rop2);
            }
        }
    }
}

void Painter::FillRect(const RECT& rect, const PaintSource& source, int rop2)
{
    // A solid copy of a rectangle that lies wholly open is filled row by row with no clipping.
    if (source.kind == PaintSource::enKind::Solid && rop2 == R2_COPYPEN && IsOpenDirectly(rect))
    {
        for (int y = rect.top; y < rect.bottom; ++y)
            FillOpenSpan(y, rect.left, rect.right, source.color);
        return;
    }
    // Rows are clamped to the clip's bounds here; FillSpan clips the columns.
    const int top = std::max<int>(rect.top, m_bounds.top);
    const int bottom = std::min<int>(rect.bottom, m_bounds.bottom);
    for (int y = top; y < bottom; ++y)
        FillSpan(y, rect.left, rect.right, source, rop2);
}

bool Painter::IsVisible(int x, int y) const
{
    return m_clip.Contains(x, y);
}

std::uint32_t Painter::GetPixel(int x, int y) const
{
    // Device coordinates move to surface coordinates by the origin.
    const int sx = x + m_origin.x;
    const int sy = y + m_origin.y;
    // A kept row copy may hold pixels that are not yet flushed, so it is read before the surface.
    if (!m_rows.empty())
    {
        const RowCopy& row = m_rows[std::size_t(sy)];
        if (sx >= row.x0 && sx < row.x0 + int(row.pixels.size()))
            return row.pixels[std::size_t(sx - row.x0)] & 0xFFFFFF;
    }
    std::uint32_t pixel = 0;
    m_surface.Read(sy, sx, sx + 1, &pixel);
    return pixel;
}

void Painter::PutPixel(int x, int y, std::uint32_t pixel)
{
    // This goes through EditSpan, so the pixel is clipped, marked dirty and cut to 24 bits.
    EditSpan(y, x, x + 1, [&](std::uint32_t* dst, int, int) { *dst = pixel & 0xFFFFFF; });
}
