// The painter of one drawing call: the drawing algorithms of the GDI core
// behind a small interface in device coordinates (fill a coverage, stroke a
// path with a pen, transfer a block through axis maps and a raster
// operation, draw a glyph run), clipped to the DC's clip and combined with
// the destination through a binary (ROP2) or ternary raster operation. The
// entry points of the interface only turn DC state and handles into calls
// of this one.
#pragma once

#include "GdiCoordinates.h"
#include "GdiShapes.h"
#include "GdiTools.h"
#include "PixelSurface.h"
#include "Region.h"

#include <algorithm>
#include <cstdint>
#include <vector>

struct PenStroke;
struct StrokeCoverage;
struct ShapeFill;
struct BlockTransfer;
struct GlyphRun;

// What a span is filled with: a colour, or a brush whose pixel depends on
// the device position.
struct PaintSource
{
    enum class enKind
    {
        Solid,
        Pattern,
        Hatch,
    };
    enKind kind = enKind::Solid;
    std::uint32_t color = 0;
    const GdiBrush* pBrush = nullptr;
    std::uint32_t foreground = 0; // monochrome pattern 0 bits, hatch lines
    std::uint32_t background = 0; // monochrome pattern 1 bits, hatch gaps
    bool bOpaqueHatch = true;
    POINT brushOrg{0, 0};

    static PaintSource Solid(std::uint32_t pixel)
    {
        PaintSource s;
        s.color = pixel;
        return s;
    }
    // The pixel at device position (x, y); false where a transparent hatch
    // leaves the destination alone.
    bool PixelAt(int x, int y, std::uint32_t& pixel) const;
};

std::uint32_t ApplyRop2(int rop2, std::uint32_t pen, std::uint32_t dst);
std::uint32_t ApplyRop3(std::uint8_t code, std::uint32_t p, std::uint32_t s, std::uint32_t d);

class Painter
{
public:
    // clip is in device coordinates; origin is where device (0, 0) lies on
    // the surface.
    Painter(const PixelSurface& surface, POINT origin, const Region& clip);

    // Fill a coverage: every pixel of it once, through the mix mode.
    void FillCoverage(const Region& coverage, const PaintSource& source, int rop2);
    void FillRect(const RECT& rect, const PaintSource& source, int rop2);
    void FillSpan(int y, int x0, int x1, const PaintSource& source, int rop2)
    {
        // A plain colour copied: lines come here a pixel at a time.
        if (source.kind == PaintSource::enKind::Solid && rop2 == R2_COPYPEN && !m_bKeepCopies)
            ForEachClippedSpan(
                y, x0, x1,
                [&](int a, int b)
                { m_surface.Fill(y + m_origin.y, a + m_origin.x, b + m_origin.x, source.color); });
        else
            FillSpanMixed(y, x0, x1, source, rop2);
    }

    // Stroke a path with a pen (GdiStroke.cpp).
    // The pieces' pixels: a path of one piece closes when closed.
    StrokeCoverage GetStrokeCoverage(const PenStroke& pen, const PathPieces& pieces,
                                     bool closed) const;
    void PaintStroke(const StrokeCoverage& stroke, const PenStroke& pen, int rop2);
    void StrokePath(const PenStroke& pen, const std::vector<POINT>& pts, bool closed, int rop2);
    // A closed shape: its outline with the pen, the rest with the brush.
    void DrawShape(const ShapeFill& shape);
    // The part of an ellipse's outline from a0 sweeping by sweep radians.
    void StrokeArc(const PenStroke& pen, const RECT& box, double a0, double sweep, int rop2);

    // Transfer a block through axis maps and a raster operation
    // (GdiTransfer.cpp).
    void TransferBlock(const BlockTransfer& transfer);

    // Draw a glyph run (GdiGlyphRun.cpp).
    void DrawGlyphRun(const GlyphRun& run);

    bool IsVisible(int x, int y) const;
    // The clip's bounds grown by nMargin pixels on every side (empty when
    // nothing is visible): drawing works out only the pixels inside it, so
    // that its cost follows what the clip lets through, however large the
    // shape. Pixels within nMargin of the clip decide what the clip's own
    // show (a shape's boundary, a frame inside it).
    RECT GetWindow(std::int64_t nMargin) const;
    // Whether the pixels of rect all lie in the clip on 32-bit rows that the
    // call edits in place, so that drawing inside it needs no clipping.
    bool IsOpenDirectly(const RECT& rect)
    {
        if (rect.right <= rect.left || rect.bottom <= rect.top || !m_surface.IsDirect() ||
            m_bKeepCopies)
            return false;
        const Region::Band* band = ClipBand(rect.top);
        if (band == nullptr || rect.bottom > band->y1)
            return false;
        for (const Span& s : band->spans)
        {
            if (s.x0 > rect.left)
                return false;
            if (rect.right <= s.x1)
                return true;
        }
        return false;
    }
    // Pixels [x0, x1) of row y set to one colour, inside a rectangle that
    // IsOpenDirectly accepted.
    void FillOpenSpan(int y, int x0, int x1, std::uint32_t color)
    {
        MarkDirty(y, x0, x1);
        m_surface.Fill(y + m_origin.y, x0 + m_origin.x, x1 + m_origin.x, color);
    }
    std::uint32_t GetPixel(int x, int y) const;
    // Writes what the call drew on a DIB surface back into its bits.
    void Flush();
    void PutPixel(int x, int y, std::uint32_t pixel);
    const RECT& GetDirty() const { return m_dirty; }
    const Region& GetClip() const { return m_clip; }
    const PixelSurface& GetSurface() const { return m_surface; }
    POINT GetOrigin() const { return m_origin; }
    bool IsMonochrome() const { return m_surface.IsMonochrome(); }

    // Calls fn(a, b) for the parts [a, b) of row y's span [x0, x1) inside
    // the clip, each marked as drawn.
    template <typename SpanFn> void ForEachClippedSpan(int y, int x0, int x1, SpanFn fn);
    // The same parts, which fn marks as drawn (MarkDirty) where it changes them.
    template <typename SpanFn> void ForEachClippedPart(int y, int x0, int x1, SpanFn fn);
    void MarkDirty(int y, int x0, int x1)
    {
        if (m_dirty.right <= m_dirty.left)
        {
            m_dirty = RECT{x0, y, x1, y + 1};
            return;
        }
        m_dirty.left = std::min<LONG>(m_dirty.left, x0);
        m_dirty.right = std::max<LONG>(m_dirty.right, x1);
        m_dirty.top = std::min<LONG>(m_dirty.top, y);
        m_dirty.bottom = std::max<LONG>(m_dirty.bottom, y + 1);
    }
    // Calls fn(pixels, a, b) for each clipped part of the span with the
    // destination's pixels [a, b) as 32-bit pixels, which fn may change: in
    // place on a 32-bit surface; on a DIB surface read before and written
    // back after, or kept in the call's copy of the rows once it keeps one.
    template <typename EditFn> void EditSpan(int y, int x0, int x1, EditFn fn);
    // From now on keeps the DIB pixels the call touches in a 32-bit copy
    // until Flush, for calls that combine a pixel more than once.
    void KeepRowCopies() { m_bKeepCopies = !m_surface.IsDirect(); }

private:
    // The 32-bit copy of the pixels a call touches on one row of a DIB
    // surface: decoded on first touch, encoded once when the call ends, so
    // that a pixel drawn twice in one call (text on its opaque cell,
    // overlapping glyphs) is combined at full precision.
    struct RowCopy
    {
        int x0 = 0; // decoded columns [x0, x0 + pixels.size())
        std::vector<std::uint32_t> pixels;
        int dirty0 = 0; // changed columns [dirty0, dirty1)
        int dirty1 = 0;
    };

    // FillSpan through the mix mode, a brush or the call's row copies.
    void FillSpanMixed(int y, int x0, int x1, const PaintSource& source, int rop2);
    // The clip's band holding row y, or null; calls mostly go down the rows,
    // so the last band found is tried first.
    const Region::Band* ClipBand(int y)
    {
        if (m_pClipBand == nullptr || y < m_pClipBand->y0 || y >= m_pClipBand->y1)
            m_pClipBand = m_clip.FindBand(y);
        return m_pClipBand;
    }
    // Surface pixels [x0, x1) of surface row y in the row copies.
    std::uint32_t* CopiedSpan(int y, int x0, int x1);
    // A plain copy from 8-bit table entries through one table lookup per
    // entry.
    void TransferIndexed(const BlockTransfer& transfer);
    // The one-to-one copy of whole spans of the rows' pixels (columns from
    // firstColumn) onto a 32-bit surface.
    template <class Rows>
    void CopySpans(const BlockTransfer& transfer, Rows& rows, int firstColumn);

    const PixelSurface& m_surface;
    POINT m_origin;
    const Region& m_clip;
    RECT m_bounds; // the clip's
    const Region::Band* m_pClipBand = nullptr;
    RECT m_dirty{0, 0, 0, 0};
    bool m_bKeepCopies = false;
    std::vector<RowCopy> m_rows;       // by surface row, while copies are kept
    std::vector<std::uint32_t> m_span; // one span of a DIB surface
};

template <typename SpanFn> void Painter::ForEachClippedPart(int y, int x0, int x1, SpanFn fn)
{
    const Region::Band* band = ClipBand(y);
    if (band == nullptr)
        return;
    for (const Span& s : band->spans)
    {
        if (s.x0 >= x1)
            return; // the spans lie left to right
        const int a = x0 > s.x0 ? x0 : s.x0;
        const int b = x1 < s.x1 ? x1 : s.x1;
        if (a < b)
            fn(a, b);
    }
}

template <typename SpanFn> void Painter::ForEachClippedSpan(int y, int x0, int x1, SpanFn fn)
{
    ForEachClippedPart(y, x0, x1,
                       [&](int a, int b)
                       {
                           MarkDirty(y, a, b);
                           fn(a, b);
                       });
}

template <typename EditFn> void Painter::EditSpan(int y, int x0, int x1, EditFn fn)
{
    ForEachClippedSpan(y, x0, x1,
                       [&](int a, int b)
                       {
                           const int sy = y + m_origin.y;
                           const int sa = a + m_origin.x;
                           const int sb = b + m_origin.x;
                           if (m_surface.IsDirect())
                           {
                               std::uint32_t* pixels = m_surface.Row(sy) + sa;
                               fn(pixels, a, b);
                               if (m_surface.IsMonochrome())
                               {
                                   for (int i = 0; i < b - a; ++i)
                                       pixels[i] = ToMonochrome(pixels[i]);
                               }
                               return;
                           }
                           if (m_bKeepCopies)
                           {
                               fn(CopiedSpan(sy, sa, sb), a, b);
                               return;
                           }
                           m_span.resize(std::size_t(b - a));
                           m_surface.Read(sy, sa, sb, m_span.data());
                           fn(m_span.data(), a, b);
                           m_surface.Write(sy, sa, sb, m_span.data());
                       });
}
