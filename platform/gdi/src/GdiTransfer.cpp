#include "GdiTransfer.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace
{
// The lowest and highest source coordinate an axis map names (lo > hi when
// it names none).
void GetMappedRange(const std::vector<int>& map, int& lo, int& hi)
{
    lo = INT32_MAX;
    hi = INT32_MIN;
    for (int s : map)
    {
        if (s >= 0)
        {
            lo = std::min(lo, s);
            hi = std::max(hi, s);
        }
    }
}

// The source rows of a transfer as 32-bit pixels, columns [xlo, xhi] of
// the source's device coordinates, indexed from xlo.
class SourceRows
{
public:
    SourceRows(const BlockTransfer& t, int xlo, int xhi, bool snapshot)
        : m_source(*t.pSource), m_origin(t.srcOrigin), m_xlo(xlo), m_width(xhi - xlo + 1),
          m_bKeepAlpha(t.blend == enBlend::PerPixel)
    {
        if (!snapshot)
            return;
        // Within one surface the rows are copied first, so overlapping
        // transfers read the pixels as they were before the call.
        int lo = 0;
        int hi = 0;
        GetMappedRange(t.ymap, lo, hi);
        if (lo > hi)
            return;
        m_snapshotTop = lo;
        m_snapshot.resize(std::size_t(hi - lo + 1) * std::size_t(m_width));
        for (int y = lo; y <= hi; ++y)
            Decode(y, &m_snapshot[std::size_t(y - lo) * std::size_t(m_width)]);
        m_bSnapshot = true;
    }

    const std::uint32_t* Get(int sy)
    {
        if (m_bSnapshot)
            return &m_snapshot[std::size_t(sy - m_snapshotTop) * std::size_t(m_width)];
        if (m_source.IsDirect())
            return m_source.Row(sy + m_origin.y) + m_origin.x + m_xlo;
        if (sy != m_cachedRow)
        {
            m_row.resize(std::size_t(m_width));
            Decode(sy, m_row.data());
            m_cachedRow = sy;
        }
        return m_row.data();
    }

private:
    // Decoded rows lose the high byte: a per-pixel blend keeps that of
    // 32-bit rows and counts other sources as opaque.
    void Decode(int sy, std::uint32_t* out) const
    {
        const int y = sy + m_origin.y;
        const int x0 = m_xlo + m_origin.x;
        if (m_bKeepAlpha && m_source.IsDirect())
        {
            std::memcpy(out, m_source.Row(y) + x0, std::size_t(m_width) * sizeof(std::uint32_t));
            return;
        }
        m_source.Read(y, x0, x0 + m_width, out);
        if (m_bKeepAlpha)
            for (int i = 0; i < m_width; ++i)
                out[i] |= 0xFF000000u;
    }

    const PixelSurface& m_source;
    POINT m_origin;
    int m_xlo;
    int m_width;
    bool m_bKeepAlpha;
    bool m_bSnapshot = false;
    int m_snapshotTop = 0;
    std::vector<std::uint32_t> m_snapshot;
    std::vector<std::uint32_t> m_row;
    int m_cachedRow = -1;
};

std::uint32_t Blend(std::uint32_t s, std::uint32_t d, std::uint32_t alpha)
{
    std::uint32_t r = 0;
    for (int shift = 0; shift < 24; shift += 8)
    {
        const std::uint32_t cs = (s >> shift) & 0xFF;
        const std::uint32_t cd = (d >> shift) & 0xFF;
        r |= ((cs * alpha + cd * (255u - alpha) + 127u) / 255u) << shift;
    }
    return r;
}

// A premultiplied source pixel over the destination, the source scaled by
// the constant alpha first.
std::uint32_t BlendPremultiplied(std::uint32_t s, std::uint32_t d, std::uint32_t constant)
{
    const std::uint32_t alpha = ((s >> 24) * constant + 127u) / 255u;
    std::uint32_t r = 0;
    for (int shift = 0; shift < 24; shift += 8)
    {
        const std::uint32_t cs = (((s >> shift) & 0xFF) * constant + 127u) / 255u;
        const std::uint32_t cd = (d >> shift) & 0xFF;
        r |= std::min(255u, cs + (cd * (255u - alpha) + 127u) / 255u) << shift;
    }
    return r;
}
} // namespace

std::vector<int> MapAxis(const TransferAxis& axis, std::int64_t from, std::int64_t to, int srcLimit)
{
    const std::int64_t de = std::abs(axis.dstExtent);
    const std::int64_t se = std::abs(axis.srcExtent);
    const bool mirror = (axis.dstExtent < 0) != (axis.srcExtent < 0);
    const std::int64_t srcLow = axis.srcExtent < 0 ? axis.srcStart + axis.srcExtent : axis.srcStart;
    std::vector<int> map(std::size_t(to - from), -1);
    for (std::int64_t i = from; i < to; ++i)
    {
        // Offsets and extents take 33 bits each, their product 66.
        std::int64_t s = static_cast<std::int64_t>(__int128(i) * se / de);
        if (mirror)
            s = se - 1 - s;
        const std::int64_t coordinate = srcLow + s;
        if (coordinate >= 0 && coordinate < srcLimit)
            map[std::size_t(i - from)] = int(coordinate);
    }
    return map;
}

RECT TransferRect(const TransferAxis& h, const TransferAxis& v)
{
    return RECT{SaturatedCoordinate(h.GetDstLow()), SaturatedCoordinate(v.GetDstLow()),
                SaturatedCoordinate(h.GetDstLow() + std::abs(h.dstExtent)),
                SaturatedCoordinate(v.GetDstLow() + std::abs(v.dstExtent))};
}

bool Rop3NeedsSource(std::uint8_t code)
{
    return (((code >> 2) ^ code) & 0x33) != 0;
}

bool Rop3NeedsPattern(std::uint8_t code)
{
    return (((code >> 4) ^ code) & 0x0F) != 0;
}

// Only the spans that change are written and reported as drawn: a picture
// copied again over itself (a pane painted as it stands through its memory
// surface) leaves nothing for the display to fetch again.
template <class Rows> void Painter::CopySpans(const BlockTransfer& t, Rows& rows, int firstColumn)
{
    const RECT& dst = t.dst;
    for (int y = dst.top; y < dst.bottom; ++y)
    {
        const int sy = t.ymap[std::size_t(y - dst.top)];
        if (sy < 0)
            continue;
        const std::uint32_t* row = rows.Get(sy) + firstColumn;
        ForEachClippedPart(y, dst.left, dst.right,
                           [&](int a, int b)
                           {
                               std::uint32_t* out = m_surface.Row(y + m_origin.y) + a + m_origin.x;
                               const std::uint32_t* in = row + (a - dst.left);
                               const std::size_t bytes = std::size_t(b - a) * sizeof(std::uint32_t);
                               if (std::memcmp(out, in, bytes) == 0)
                                   return;
                               MarkDirty(y, a, b);
                               std::memcpy(out, in, bytes);
                           });
    }
}

void Painter::TransferBlock(const BlockTransfer& t)
{
    const RECT& dst = t.dst;
    if (t.pSource == nullptr)
    {
        for (int y = dst.top; y < dst.bottom; ++y)
        {
            EditSpan(y, dst.left, dst.right,
                     [&](std::uint32_t* out, int a, int b)
                     {
                         for (int x = a; x < b; ++x, ++out)
                         {
                             std::uint32_t p = 0;
                             if (t.pattern.PixelAt(x, y, p))
                                 *out = ApplyRop3(t.code, p, 0, *out) & 0xFFFFFF;
                         }
                     });
        }
        return;
    }
    int xlo = 0;
    int xhi = 0;
    GetMappedRange(t.xmap, xlo, xhi);
    if (xlo > xhi)
        return;
    const bool sameSurface = t.pSource->SharesPixelsWith(m_surface);
    const bool plainCopy = t.code == 0xCC && t.convert.mode == ColorConversion::enMode::None &&
                           !m_surface.IsMonochrome() && t.blend == enBlend::None;
    if (plainCopy && !sameSurface && t.pSource->IsIndexed8() &&
        (m_surface.IsIndexed8() || m_surface.IsDirect()))
    {
        TransferIndexed(t);
        return;
    }
    SourceRows rows(t, xlo, xhi, sameSurface);
    // Columns of the source rows, which start at xlo.
    std::vector<int> columns(t.xmap);
    for (int& sx : columns)
        sx = sx >= 0 ? sx - xlo : -1;
    // A one-to-one copy of a run of source pixels moves whole spans.
    bool contiguous = plainCopy && m_surface.IsDirect() && columns.front() >= 0;
    for (std::size_t i = 1; contiguous && i < columns.size(); ++i)
        contiguous = columns[i] == columns[i - 1] + 1;
    if (contiguous && !m_surface.IsMonochrome())
    {
        CopySpans(t, rows, columns.front());
        return;
    }
    for (int y = dst.top; y < dst.bottom; ++y)
    {
        const int sy = t.ymap[std::size_t(y - dst.top)];
        if (sy < 0)
            continue;
        const std::uint32_t* row = rows.Get(sy);
        EditSpan(y, dst.left, dst.right,
                 [&](std::uint32_t* out, int a, int b)
                 {
                     const int* sx = columns.data() + (a - dst.left);
                     if (contiguous)
                     {
                         std::memcpy(out, row + *sx, std::size_t(b - a) * sizeof(std::uint32_t));
                         return;
                     }
                     for (int x = a; x < b; ++x, ++out, ++sx)
                     {
                         if (*sx < 0)
                             continue;
                         if (plainCopy)
                         {
                             *out = row[*sx] & 0xFFFFFF;
                             continue;
                         }
                         if (t.blend == enBlend::PerPixel)
                         {
                             *out = BlendPremultiplied(row[*sx], *out, t.alpha);
                             continue;
                         }
                         const std::uint32_t s = t.convert(row[*sx]);
                         if (t.blend == enBlend::Constant)
                         {
                             *out = Blend(s, *out, t.alpha);
                             continue;
                         }
                         std::uint32_t p = 0;
                         if (t.pattern.PixelAt(x, y, p))
                             *out = ApplyRop3(t.code, p, s, *out) & 0xFFFFFF;
                     }
                 });
    }
}

// Each source entry is looked up once, and each source row once, into
// what the destination stores. On a 32-bit surface a destination row that
// repeats the row above it (the same source row, the same clipping) is a
// copy of it: a picture stretched to twice its height is worked out for
// every other row only.
void Painter::TransferIndexed(const BlockTransfer& t)
{
    const PixelSurface& source = *t.pSource;
    const std::vector<std::uint32_t>& colors = source.GetLayout()->colors;
    const bool direct = m_surface.IsDirect();
    std::array<std::uint32_t, 256> lut{};
    for (std::size_t i = 0; i < lut.size(); ++i)
        lut[i] = direct ? colors[i] & 0xFFFFFF : m_surface.GetNearest()->Find(colors[i]);
    int xlo = 0;
    int xhi = 0;
    GetMappedRange(t.xmap, xlo, xhi);
    if (xlo > xhi)
        return;
    const bool allMapped = std::find(t.xmap.begin(), t.xmap.end(), -1) == t.xmap.end();
    // A one-to-one run of columns is looked up straight into the destination.
    bool contiguous = direct && allMapped;
    for (std::size_t i = 1; contiguous && i < t.xmap.size(); ++i)
        contiguous = t.xmap[i] == t.xmap[i - 1] + 1;
    // The source row's pixels of columns [xlo, xhi] in the destination's form.
    std::vector<std::uint32_t> decoded(std::size_t(xhi - xlo + 1));
    int decodedRow = -1;
    int lastRow = -1;
    int lastY = 0;
    const std::vector<Span>* lastClip = nullptr;
    const RECT& dst = t.dst;
    for (int y = dst.top; y < dst.bottom; ++y)
    {
        const int sy = t.ymap[std::size_t(y - dst.top)];
        if (sy < 0)
            continue;
        const std::vector<Span>* clip = m_clip.FindRow(y);
        const bool repeat =
            direct && allMapped && clip != nullptr && clip == lastClip && sy == lastRow;
        const std::uint8_t* row = source.DibRow(sy + t.srcOrigin.y) + t.srcOrigin.x;
        if (!repeat && !contiguous && sy != decodedRow)
        {
            for (std::size_t i = 0; i < decoded.size(); ++i)
                decoded[i] = lut[row[xlo + int(i)]];
            decodedRow = sy;
        }
        ForEachClippedSpan(
            y, dst.left, dst.right,
            [&](int a, int b)
            {
                const int* sx = t.xmap.data() + (a - dst.left);
                if (direct)
                {
                    std::uint32_t* out = m_surface.Row(y + m_origin.y) + a + m_origin.x;
                    if (contiguous && !repeat)
                    {
                        const std::uint8_t* in = row + *sx;
                        for (int x = a; x < b; ++x)
                            out[x - a] = lut[in[x - a]];
                        return;
                    }
                    if (repeat)
                    {
                        std::memcpy(out, m_surface.Row(lastY + m_origin.y) + a + m_origin.x,
                                    std::size_t(b - a) * sizeof(std::uint32_t));
                        return;
                    }
                    for (int x = a; x < b; ++x, ++out, ++sx)
                    {
                        if (*sx >= 0)
                            *out = decoded[std::size_t(*sx - xlo)];
                    }
                    return;
                }
                std::uint8_t* out = m_surface.DibRow(y + m_origin.y) + a + m_origin.x;
                for (int x = a; x < b; ++x, ++out, ++sx)
                {
                    if (*sx >= 0)
                        *out = std::uint8_t(decoded[std::size_t(*sx - xlo)]);
                }
            });
        lastRow = sy;
        lastY = y;
        lastClip = clip;
    }
}
