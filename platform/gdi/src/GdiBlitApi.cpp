// Block transfers: BitBlt, StretchBlt, PatBlt, AlphaBlend and the DIB
// painters. The DCs' mappings, clips and colours, and the DIBs' layouts,
// become block transfers for the painter.
#include "DeviceContext.h"
#include "GdiTransfer.h"

#include <algorithm>
#include <cstring>

namespace
{
// The part of the destination rectangle inside the clip's bounds, so that
// huge transfers map only pixels somebody can see.
bool VisiblePart(const Region& clip, const RECT& rect, RECT& visible)
{
    // The bounds test alone could pass a rectangle lying in a gap of a complex clip, so the region
    // is also asked. When this returns false, nothing is painted.
    const RECT bounds = clip.GetBounds();
    return IntersectRect(&visible, &rect, &bounds) && clip.IntersectsRect(visible);
}

// The brush a ternary operation combines, when it reads one.
PaintSource PatternOf(const DeviceContext& dc, std::uint8_t code)
{
    // Solid 0 stays when the code ignores the pattern and also when the brush cannot become a
    // source, so every transfer carries a pattern.
    PaintSource pattern = PaintSource::Solid(0);
    if (Rop3NeedsPattern(code) && !dc.MakeBrushSource(dc.GetBrush(), pattern))
        pattern = PaintSource::Solid(0);
    return pattern;
}

// Monochrome and colour meet through the DCs' text and background colours.
ColorConversion ConversionBetween(const DeviceContext& src, const DeviceContext& dst)
{
    // Mono to colour maps 0 bits to the destination's text colour and 1 bits to its background
    // colour. Colour to mono records only the source's background colour. DCs of the same kind
    // keep the default conversion.
    ColorConversion convert;
    const bool srcMono = src.IsMonochrome();
    const bool dstMono = dst.IsMonochrome();
    if (srcMono && !dstMono)
    {
        convert.mode = ColorConversion::enMode::MonoToColor;
        convert.zeroColor = PixelFromColorRef(dst.State().textColor);
        convert.oneColor = PixelFromColorRef(dst.State().bkColor);
    }
    else if (!srcMono && dstMono)
    {
        convert.mode = ColorConversion::enMode::ColorToMono;
        convert.srcBackground = PixelFromColorRef(src.State().bkColor);
    }
    return convert;
}

// The source pixels a transfer reads, in the source's device coordinates.
RECT SourceRect(const TransferAxis& h, const TransferAxis& v)
{
    // Orders each axis so that left is less than right even for negative extents, saturating every
    // edge to the coordinate range. Only this rectangle is read back from the screen.
    return RECT{SaturatedCoordinate(std::min(h.srcStart, h.srcStart + h.srcExtent)),
                SaturatedCoordinate(std::min(v.srcStart, v.srcStart + v.srcExtent)),
                SaturatedCoordinate(std::max(h.srcStart, h.srcStart + h.srcExtent)),
                SaturatedCoordinate(std::max(v.srcStart, v.srcStart + v.srcExtent))};
}

// The map of the visible destination columns (or rows) [lo, hi) of an axis.
std::vector<int> MapVisible(const TransferAxis& axis, LONG lo, LONG hi, int srcLimit)
{
    // MapAxis takes offsets from the destination's low edge, so the visible bounds are shifted by
    // that edge first.
    return MapAxis(axis, lo - axis.GetDstLow(), hi - axis.GetDstLow(), srcLimit);
}

BOOL StretchFromDC(DeviceContext& dst, const TransferAxis& h, const TransferAxis& v,
                   DeviceContext* src, std::uint8_t code, enBlend blend, BYTE alpha)
{
    // An empty destination succeeds without painting. An invalid session fails only on information
    // DCs. A code that reads a source fails when the source extent is empty.
    if (h.dstExtent == 0 || v.dstExtent == 0)
        return TRUE;
    DrawSession session(dst);
    if (!session.IsValid())
        return dst.GetKind() == enDcKind::Info ? FALSE : TRUE;
    const RECT full = TransferRect(h, v);
    BlockTransfer transfer;
    if (!VisiblePart(session.GetClip(), full, transfer.dst))
        return TRUE;
    transfer.code = code;
    transfer.pattern = PatternOf(dst, code);
    // Pattern-only codes, and calls with no source DC, paint without any source mapping.
    if (src == nullptr || !Rop3NeedsSource(code))
    {
        session.GetPainter().TransferBlock(transfer);
        return TRUE;
    }
    if (h.srcExtent == 0 || v.srcExtent == 0)
        return FALSE;
    if (src->GetKind() == enDcKind::Screen)
        ReadScreenInto(SourceRect(h, v));
    std::optional<DrawSession> srcSession;
    // Within one DC, the destination session doubles as the source, and no second session is
    // opened on it.
    if (src != &dst)
    {
        srcSession.emplace(*src, false);
        if (!srcSession->IsValid())
            return FALSE;
    }
    const DrawSession& source = srcSession ? *srcSession : session;
    // Source indices are bounded by the source's visible bounds: the right and bottom edges go to
    // MapVisible, and indices left of or above the left and top edges become -1.
    const RECT srcBounds = src->GetVisibleRegion().GetBounds();
    const RECT& rect = transfer.dst;
    transfer.xmap = MapVisible(h, rect.left, rect.right, srcBounds.right);
    transfer.ymap = MapVisible(v, rect.top, rect.bottom, srcBounds.bottom);
    for (int& sx : transfer.xmap)
        sx = sx < srcBounds.left ? -1 : sx;
    for (int& sy : transfer.ymap)
        sy = sy < srcBounds.top ? -1 : sy;
    transfer.pSource = &source.GetSurface();
    transfer.srcOrigin = source.GetOrigin();
    transfer.convert = ConversionBetween(*src, dst);
    transfer.blend = blend;
    transfer.alpha = alpha;
    session.GetPainter().TransferBlock(transfer);
    return TRUE;
}

// Extents are end minus start in device units, so a mapping that flips an axis gives a negative
// extent.
TransferAxis MakeAxis(std::int64_t dstStart, std::int64_t dstEnd, std::int64_t srcStart,
                      std::int64_t srcEnd)
{
    return TransferAxis{dstStart, dstEnd - dstStart, srcStart, srcEnd - srcStart};
}

BOOL Transfer(HDC hdcDest, int xDest, int yDest, int destWidth, int destHeight, HDC hdcSrc,
              int xSrc, int ySrc, int srcWidth, int srcHeight, DWORD rop, enBlend blend, BYTE alpha)
{
    DeviceContext* dst = LookupDC(hdcDest);
    if (dst == nullptr)
        return FALSE;
    // The ROP3 code is the third byte of the raster-operation DWORD; for example, SRCCOPY
    // 0x00CC0020 gives 0xCC.
    const std::uint8_t code = std::uint8_t((rop >> 16) & 0xFF);
    DeviceContext* src = nullptr;
    // The source handle is looked up only when blending or when the code reads a source, so
    // pattern-only calls may pass any handle.
    if (blend != enBlend::None || Rop3NeedsSource(code))
    {
        src = LookupDC(hdcSrc);
        if (src == nullptr)
            return FALSE;
    }
    // The far corners are summed in 64 bits before mapping, so x + width never overflows int.
    const POINT d0 = dst->ToDevice(xDest, yDest);
    const POINT d1 =
        dst->ToDevice(std::int64_t(xDest) + destWidth, std::int64_t(yDest) + destHeight);
    POINT s0{0, 0};
    POINT s1{0, 0};
    if (src != nullptr)
    {
        s0 = src->ToDevice(xSrc, ySrc);
        s1 = src->ToDevice(std::int64_t(xSrc) + srcWidth, std::int64_t(ySrc) + srcHeight);
    }
    return StretchFromDC(*dst, MakeAxis(d0.x, d1.x, s0.x, s1.x), MakeAxis(d0.y, d1.y, s0.y, s1.y),
                         src, code, blend, alpha);
}

// Paints rows of a DIB: source image rows count from the top; rowOf turns
// an image row into a row of source (-1 when the caller gave no such row).
template <typename RowFn>
int PaintDib(DeviceContext& dc, const TransferAxis& h, const TransferAxis& v,
             const DibLayout& layout, const PixelSurface& source, RowFn rowOf, std::uint8_t code)
{
    // Returns 0 for an empty destination or an invalid session. Otherwise it returns the absolute
    // source row count, even when the clip hides everything.
    if (h.dstExtent == 0 || v.dstExtent == 0)
        return 0;
    DrawSession session(dc);
    if (!session.IsValid())
        return 0;
    const RECT full = TransferRect(h, v);
    BlockTransfer transfer;
    if (!VisiblePart(session.GetClip(), full, transfer.dst))
        return std::abs(v.srcExtent);
    const RECT& rect = transfer.dst;
    transfer.code = code;
    transfer.pattern = PatternOf(dc, code);
    // Maps are limited by the full image's width and height. Each row is then passed through
    // rowOf, so rows the caller did not supply become -1.
    transfer.xmap = MapVisible(h, rect.left, rect.right, layout.nWidth);
    transfer.ymap = MapVisible(v, rect.top, rect.bottom, layout.nHeight);
    for (int& sy : transfer.ymap)
        sy = sy >= 0 ? rowOf(sy) : -1;
    transfer.pSource = &source;
    session.GetPainter().TransferBlock(transfer);
    return std::abs(v.srcExtent);
}

// The pixels of a DIB given to a call: its own rows, or the decoded image
// of a run-length encoded one.
struct DibSource
{
    // An RLE DIB is decoded by reader into 32-bit rows, read as contiguous rows of width*4 bytes
    // starting at row 0. The surface points into the reader's storage, so reader is declared first
    // and must outlive it. Other DIBs are wrapped in place.
    DibSource(const DibLayout& layout, const void* bits) : reader(layout, bits)
    {
        if (reader.IsRle())
            surface = PixelSurface::Rows32(
                reinterpret_cast<std::uint8_t*>(const_cast<std::uint32_t*>(reader.GetRow(0))),
                layout.nWidth, layout.nHeight, std::ptrdiff_t(layout.nWidth) * 4, false);
        else
            surface = PixelSurface::OfDib(static_cast<std::uint8_t*>(const_cast<void*>(bits)),
                                          layout, nullptr);
    }
    DibReader reader;
    PixelSurface surface;
};
} // namespace

BOOL BitBlt(HDC hdcDest, int x, int y, int width, int height, HDC hdcSrc, int xSrc, int ySrc,
            DWORD rop)
{
    GdiRecord(hdcDest, "BitBlt", {x, y, width, height, xSrc, ySrc, rop});
    return Transfer(hdcDest, x, y, width, height, hdcSrc, xSrc, ySrc, width, height, rop,
                    enBlend::None, 255);
}

BOOL StretchBlt(HDC hdcDest, int xDest, int yDest, int destWidth, int destHeight, HDC hdcSrc,
                int xSrc, int ySrc, int srcWidth, int srcHeight, DWORD rop)
{
    GdiRecord(hdcDest, "StretchBlt",
              {xDest, yDest, destWidth, destHeight, xSrc, ySrc, srcWidth, srcHeight, rop});
    return Transfer(hdcDest, xDest, yDest, destWidth, destHeight, hdcSrc, xSrc, ySrc, srcWidth,
                    srcHeight, rop, enBlend::None, 255);
}

BOOL PatBlt(HDC hdc, int x, int y, int width, int height, DWORD rop)
{
    GdiRecord(hdc, "PatBlt", {x, y, width, height, rop});
    const std::uint8_t code = std::uint8_t((rop >> 16) & 0xFF);
    if (Rop3NeedsSource(code))
        return FALSE;
    return Transfer(hdc, x, y, width, height, nullptr, 0, 0, 0, 0, rop, enBlend::None, 255);
}

BOOL AlphaBlend(HDC hdcDest, int xDest, int yDest, int destWidth, int destHeight, HDC hdcSrc,
                int xSrc, int ySrc, int srcWidth, int srcHeight, BLENDFUNCTION blend)
{
    GdiRecord(hdcDest, "AlphaBlend",
              {xDest, yDest, destWidth, destHeight, xSrc, ySrc, srcWidth, srcHeight,
               blend.SourceConstantAlpha});
    if (blend.BlendOp != AC_SRC_OVER ||
        (blend.AlphaFormat != 0 && blend.AlphaFormat != AC_SRC_ALPHA) || destWidth < 0 ||
        destHeight < 0 || srcWidth < 0 || srcHeight < 0)
        return FALSE;
    return Transfer(hdcDest, xDest, yDest, destWidth, destHeight, hdcSrc, xSrc, ySrc, srcWidth,
                    srcHeight, SRCCOPY,
                    blend.AlphaFormat == AC_SRC_ALPHA ? enBlend::PerPixel : enBlend::Constant,
                    blend.SourceConstantAlpha);
}

int SetDIBitsToDevice(HDC hdc, int xDest, int yDest, DWORD width, DWORD height, int xSrc, int ySrc,
                      UINT startScan, UINT scanLines, const void* bits, const BITMAPINFO* info,
                      UINT usage)
{
    GdiRecord(hdc, "SetDIBitsToDevice",
              {xDest, yDest, width, height, xSrc, ySrc, startScan, scanLines});
    DeviceContext* dc = LookupDC(hdc);
    DibLayout layout;
    // Sizes above INT_MAX are refused because they are cast to int below.
    if (dc == nullptr || bits == nullptr || !ParseDibLayout(info, usage, layout) ||
        width > 0x7FFFFFFF || height > 0x7FFFFFFF)
        return 0;
    const bool rle = layout.nCompression == BI_RLE8 || layout.nCompression == BI_RLE4;
    // RLE data is accepted only from scan 0. For RLE, given keeps the full layout and offset stays
    // 0.
    if (rle && startScan != 0)
        return 0;
    const int w = int(width);
    const int h = int(height);
    // The band's top row counted from the image's top: bottom-up DIBs count
    // ySrc from the lower-left corner.
    const std::int64_t bandTop =
        layout.bTopDown ? std::int64_t(ySrc) : std::int64_t(layout.nHeight) - ySrc - h;
    // The caller's bits hold the stored rows [startScan, startScan + lines):
    // an image of their own, whose top row is image row offset.
    DibLayout given = layout;
    std::int64_t offset = 0;
    if (!rle)
    {
        // Rows past the image are cut off. For example, a bottom-up image of 100 rows with
        // startScan 20 and scanLines 30 gives 30 lines and offset 100-20-30 = 50, so image rows 50
        // to 79 map to given rows 0 to 29. With ySrc 10 and h 20, bandTop is 100-10-20 = 70.
        const std::int64_t lines =
            std::min<std::int64_t>(scanLines, std::int64_t(layout.nHeight) - startScan);
        given.nHeight = int(std::max<std::int64_t>(lines, 0));
        offset = layout.bTopDown ? std::int64_t(startScan)
                                 : std::int64_t(layout.nHeight) - startScan - lines;
    }
    auto rowOf = [&](int rowFromTop)
    {
        // Converts a row counted from the image top into a row of the caller's bits, or -1 outside
        // them.
        const std::int64_t row = rowFromTop - offset;
        return row >= 0 && row < given.nHeight ? int(row) : -1;
    };
    // The band's rows that are image rows the caller gave.
    const std::int64_t rowsSet = std::max<std::int64_t>(
        0, std::min({bandTop + h, std::int64_t(layout.nHeight), offset + given.nHeight}) -
               std::max({bandTop, std::int64_t(0), offset}));
    // In the example, rowsSet is min(90, 100, 80) - max(70, 0, 50) = 10, and that count is
    // returned. A band that touches no supplied row paints nothing and returns 0.
    if (rowsSet == 0)
        return 0;
    const DibSource source(given, bits);
    const POINT d = dc->ToDevice(xDest, yDest);
    // Equal extents make this a one-to-one copy. x and the band top index the full image, and
    // rowOf moves rows into the supplied part.
    const TransferAxis ax{d.x, w, xSrc, w};
    const TransferAxis ay{d.y, h, bandTop, h};
    // PaintDib returns 0 only for an empty size or an invalid session. A band hidden by the clip
    // still reports its rows.
    if (PaintDib(*dc, ax, ay, layout, source.surface, rowOf, 0xCC) == 0)
        return 0;
    return int(rowsSet);
}

int StretchDIBits(HDC hdc, int xDest, int yDest, int destWidth, int destHeight, int xSrc, int ySrc,
                  int srcWidth, int srcHeight, const void* bits, const BITMAPINFO* info, UINT usage,
                  DWORD rop)
{
    GdiRecord(hdc, "StretchDIBits",
              {xDest, yDest, destWidth, destHeight, xSrc, ySrc, srcWidth, srcHeight, rop});
    DeviceContext* dc = LookupDC(hdc);
    DibLayout layout;
    // Zero source extents are refused; negative ones go through unchanged.
    if (dc == nullptr || bits == nullptr || !ParseDibLayout(info, usage, layout) || srcWidth == 0 ||
        srcHeight == 0)
        return 0;
    // Bottom-up example: with 100 rows, ySrc 0 and srcHeight 40, top is 60, the image's bottom 40
    // rows.
    const DibSource source(layout, bits);
    // Bottom-up DIBs count ySrc from the lower-left corner.
    const std::int64_t top =
        layout.bTopDown ? std::int64_t(ySrc) : std::int64_t(layout.nHeight) - ySrc - srcHeight;
    const POINT d0 = dc->ToDevice(xDest, yDest);
    const POINT d1 =
        dc->ToDevice(std::int64_t(xDest) + destWidth, std::int64_t(yDest) + destHeight);
    const TransferAxis ax{d0.x, std::int64_t(d1.x) - d0.x, xSrc, srcWidth};
    const TransferAxis ay{d0.y, std::int64_t(d1.y) - d0.y, top, srcHeight};
    // The whole image was supplied, so rows map to themselves. The result is PaintDib's absolute
    // source row count.
    return PaintDib(
        *dc, ax, ay, layout, source.surface, [](int rowFromTop) { return rowFromTop; },
        std::uint8_t((rop >> 16) & 0xFF));
}

COLORREF SetPixel(HDC hdc, int x, int y, COLORREF color)
{
    DeviceContext* dc = LookupDC(hdc);
    if (dc == nullptr)
        return CLR_INVALID;
    DrawSession session(*dc);
    const POINT d = dc->ToDevice(x, y);
    if (!session.IsValid() || !session.GetPainter().IsVisible(d.x, d.y))
        return CLR_INVALID;
    session.GetPainter().PutPixel(d.x, d.y, PixelFromColorRef(color));
    // Reads the pixel back, so the return is what the surface holds after the write.
    return ColorRefFromPixel(session.GetPainter().GetPixel(d.x, d.y));
}

COLORREF GetPixel(HDC hdc, int x, int y)
{
    DeviceContext* dc = LookupDC(hdc);
    if (dc == nullptr)
        return CLR_INVALID;
    const POINT d = dc->ToDevice(x, y);
    // Screen DCs first read the one pixel from the screen.
    if (dc->GetKind() == enDcKind::Screen)
        ReadScreenInto(RECT{d.x, d.y, d.x + 1, d.y + 1});
    DrawSession session(*dc, false);
    if (!session.IsValid() || !session.GetPainter().IsVisible(d.x, d.y))
        return CLR_INVALID;
    return ColorRefFromPixel(session.GetPainter().GetPixel(d.x, d.y));
}

BOOL ScrollDC(HDC hdc, int dx, int dy, const RECT* scroll, const RECT* clip, HRGN update,
              LPRECT updateRect)
{
    DeviceContext* dc = LookupDC(hdc);
    if (dc == nullptr)
        return FALSE;
    // With no scroll rectangle, the clip box is the source. With no clip rectangle, the limit is
    // the source, or the clip box when both are null.
    RECT source;
    if (scroll != nullptr)
        source = *scroll;
    else
        GetClipBox(hdc, &source);
    RECT limit = clip != nullptr ? *clip : source;
    if (clip == nullptr && scroll == nullptr)
        GetClipBox(hdc, &limit);
    RECT area;
    IntersectRect(&area, &source, &limit);

    // The move itself: a blit within the DC, its destination kept inside
    // the clip rectangle. It is worked out in device units, where the
    // source's width and its moved edges may take 33 bits.
    DcState& state = dc->State();
    const std::optional<Region> savedClip = state.clip;
    const Region limitRegion(dc->ToDevice(limit));
    // The limit is ANDed into the DC's clip only for the blit, and the saved clip is restored
    // afterwards.
    state.clip = state.clip ? Region::Combine(*state.clip, limitRegion, RGN_AND) : limitRegion;
    const RECT from = dc->ToDevice(source);
    // dx and dy are scaled as logical lengths. The source's own width and height serve as both
    // extents, so the move is one-to-one.
    const int dxDevice = dc->ScaleX(dx);
    const int dyDevice = dc->ScaleY(dy);
    StretchFromDC(
        *dc,
        TransferAxis{std::int64_t(from.left) + dxDevice, WidthOf(from), from.left, WidthOf(from)},
        TransferAxis{std::int64_t(from.top) + dyDevice, HeightOf(from), from.top, HeightOf(from)},
        dc, 0xCC, enBlend::None, 255);
    state.clip = savedClip;

    // What the move uncovered: the area minus where its pixels went.
    Region moved(from);
    moved.Offset(dxDevice, dyDevice);
    // What remains uncovered is the area minus the moved rectangle clipped to the limit. For
    // example, a 0..100 square scrolled by dy=10 moves to rows 10..110, clipped to 10..100,
    // leaving rows 0..10.
    const Region uncovered = Region::Combine(
        Region(dc->ToDevice(area)), Region::Combine(moved, limitRegion, RGN_AND), RGN_DIFF);
    // The update region is filled only when the handle is a region.
    if (GdiRegion* region = GdiLookupAs<GdiRegion>(update))
        region->m_region = uncovered;
    if (updateRect != nullptr)
    {
        // The bounds are converted back to logical units, and an empty result gives all zeros.
        const RECT bounds = uncovered.GetBounds();
        const POINT a = dc->ToLogical(bounds.left, bounds.top);
        const POINT b = dc->ToLogical(bounds.right, bounds.bottom);
        *updateRect = uncovered.IsEmpty() ? RECT{0, 0, 0, 0} : RECT{a.x, a.y, b.x, b.y};
    }
    return TRUE;
}
