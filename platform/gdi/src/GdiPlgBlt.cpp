// PlgBlt: the source rectangle onto a parallelogram of the destination.
// Every destination pixel whose centre lies in the parallelogram takes the
// source pixel its centre maps back to, so quarter turns and mirrors copy
// each pixel exactly once.
#include "DeviceContext.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace
{
// floor(n / d) for any signs, d != 0.
template <class Int> Int FloorDiv(Int n, Int d)
{
    const Int q = n / d;
    return (n % d != 0 && ((n < 0) != (d < 0))) ? q - 1 : q;
}

// The parallelogram in device pixels: its first corner and the edges to the
// second and third. The corners' coordinates take 33 bits, so the
// determinant takes up to 67 and the products of the mapping up to 100.
struct SParallelogram
{
    std::int64_t x0;
    std::int64_t y0;
    std::int64_t e1x;
    std::int64_t e1y;
    std::int64_t e2x;
    std::int64_t e2y;
    __int128 det;
};

// The source's pixels as 0x00RRGGBB rows, and the mask's as 0 or 1 (empty
// without a mask).
struct SPlgSource
{
    const std::vector<std::uint32_t>& pixels;
    const std::vector<std::uint8_t>& mask;
    int width;
    int height;
};

// Whether the mapping of every pixel of the area works in 64 bits with room
// to spare: true for all but shapes billions of pixels across.
bool FitsIn64Bits(const SParallelogram& shape, const SPlgSource& source, const RECT& area)
{
    // The largest doubled offset of a pixel centre from the first corner.
    const auto reach = [](std::int64_t from, std::int64_t low, std::int64_t high) -> __int128
    { return 2 * std::max(std::abs(low - from), std::abs(high - from)) + 1; };
    const __int128 cx = reach(shape.x0, area.left, area.right);
    const __int128 cy = reach(shape.y0, area.top, area.bottom);
    const __int128 u = (cx * std::abs(shape.e2y) + cy * std::abs(shape.e2x)) * source.width;
    const __int128 v = (cy * std::abs(shape.e1x) + cx * std::abs(shape.e1y)) * source.height;
    const __int128 twiceDet = 2 * (shape.det < 0 ? -shape.det : shape.det);
    return std::max({u, v, twiceDet}) < (__int128(1) << 62);
}

// Every pixel of the area whose centre lies in the parallelogram takes the
// source pixel the centre maps back to; Int holds every product of the
// mapping within the area.
template <class Int>
void MapPixels(Painter& painter, const SParallelogram& shape, const SPlgSource& source,
               const RECT& area)
{
    const Int twiceDet = 2 * Int(shape.det);
    for (int y = area.top; y < area.bottom; ++y)
    {
        for (int x = area.left; x < area.right; ++x)
        {
            // The pixel's centre, doubled to stay in integers, in the
            // parallelogram's own axes scaled to source pixels.
            const Int cx = 2 * Int(x) + 1 - 2 * Int(shape.x0);
            const Int cy = 2 * Int(y) + 1 - 2 * Int(shape.y0);
            const Int u = FloorDiv<Int>((cx * shape.e2y - cy * shape.e2x) * source.width, twiceDet);
            const Int v =
                FloorDiv<Int>((cy * shape.e1x - cx * shape.e1y) * source.height, twiceDet);
            if (u < 0 || u >= source.width || v < 0 || v >= source.height ||
                !painter.IsVisible(x, y))
                continue;
            const std::size_t at = std::size_t(v) * std::size_t(source.width) + std::size_t(u);
            if (source.mask.empty() || source.mask[at] != 0)
                painter.PutPixel(x, y, source.pixels[at]);
        }
    }
}

// The pixels of a rectangle of a DC as 0x00RRGGBB rows, through a 32-bit
// DIB section, so that mappings and monochrome sources are converted the
// way BitBlt does.
std::vector<std::uint32_t> CopyOut(HDC hdc, int x, int y, int width, int height)
{
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HBITMAP hBitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    std::vector<std::uint32_t> pixels;
    if (hBitmap == nullptr || bits == nullptr)
        return pixels;
    HDC hMem = CreateCompatibleDC(nullptr);
    HGDIOBJ hOld = SelectObject(hMem, hBitmap);
    if (BitBlt(hMem, 0, 0, width, height, hdc, x, y, SRCCOPY))
    {
        const auto* first = static_cast<const std::uint32_t*>(bits);
        pixels.assign(first, first + std::size_t(width) * std::size_t(height));
    }
    SelectObject(hMem, hOld);
    DeleteDC(hMem);
    DeleteObject(hBitmap);
    return pixels;
}

// The mask's pixels as 0 or 1 for the source rectangle; empty when the
// mask cannot be read.
std::vector<std::uint8_t> ReadMask(HBITMAP hbmMask, int x, int y, int width, int height)
{
    std::vector<std::uint8_t> mask;
    HDC hMem = CreateCompatibleDC(nullptr);
    HGDIOBJ hOld = SelectObject(hMem, hbmMask);
    if (hOld != nullptr)
    {
        SetTextColor(hMem, RGB(0, 0, 0));
        SetBkColor(hMem, RGB(255, 255, 255));
        const std::vector<std::uint32_t> pixels = CopyOut(hMem, x, y, width, height);
        for (std::uint32_t pixel : pixels)
            mask.push_back((pixel & 0xFFFFFF) != 0 ? 1 : 0);
        SelectObject(hMem, hOld);
    }
    DeleteDC(hMem);
    return mask;
}
} // namespace

BOOL PlgBlt(HDC hdcDest, const POINT* lpPoint, HDC hdcSrc, int xSrc, int ySrc, int width,
            int height, HBITMAP hbmMask, int xMask, int yMask)
{
    DeviceContext* dst = LookupDC(hdcDest);
    if (dst == nullptr || lpPoint == nullptr || LookupDC(hdcSrc) == nullptr || width <= 0 ||
        height <= 0)
        return FALSE;
    GdiRecord(hdcDest, "PlgBlt",
              {lpPoint[0].x, lpPoint[0].y, lpPoint[1].x, lpPoint[1].y, lpPoint[2].x, lpPoint[2].y,
               xSrc, ySrc, width, height});
    const POINT p0 = dst->ToDevice(lpPoint[0].x, lpPoint[0].y);
    const POINT p1 = dst->ToDevice(lpPoint[1].x, lpPoint[1].y);
    const POINT p2 = dst->ToDevice(lpPoint[2].x, lpPoint[2].y);
    const std::int64_t e1x = std::int64_t(p1.x) - p0.x;
    const std::int64_t e1y = std::int64_t(p1.y) - p0.y;
    const std::int64_t e2x = std::int64_t(p2.x) - p0.x;
    const std::int64_t e2y = std::int64_t(p2.y) - p0.y;
    const SParallelogram shape{
        p0.x, p0.y, e1x, e1y, e2x, e2y, __int128(e1x) * e2y - __int128(e1y) * e2x};
    if (shape.det == 0)
        return FALSE;
    const std::vector<std::uint32_t> pixels = CopyOut(hdcSrc, xSrc, ySrc, width, height);
    if (pixels.empty())
        return FALSE;
    std::vector<std::uint8_t> mask;
    if (hbmMask != nullptr && (mask = ReadMask(hbmMask, xMask, yMask, width, height)).empty())
        return FALSE;

    DrawSession session(*dst);
    if (!session.IsValid())
        return FALSE;
    const RECT clip = session.GetClip().GetBounds();
    const auto corner = {std::int64_t(p0.x), std::int64_t(p1.x), std::int64_t(p2.x), p1.x + e2x};
    const auto cornerY = {std::int64_t(p0.y), std::int64_t(p1.y), std::int64_t(p2.y), p1.y + e2y};
    const RECT area{int(std::max<std::int64_t>(clip.left, std::min(corner))),
                    int(std::max<std::int64_t>(clip.top, std::min(cornerY))),
                    int(std::min<std::int64_t>(clip.right, std::max(corner))),
                    int(std::min<std::int64_t>(clip.bottom, std::max(cornerY)))};
    const SPlgSource source{pixels, mask, width, height};
    if (FitsIn64Bits(shape, source, area))
        MapPixels<std::int64_t>(session.GetPainter(), shape, source, area);
    else
        MapPixels<__int128>(session.GetPainter(), shape, source, area);
    return TRUE;
}
