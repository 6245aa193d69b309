// Block transfers on the painter: destination pixels mapped to source pixels
// by one nearest-neighbour rule per axis, combined through a ternary raster
// operation or an alpha blend.
#pragma once

#include "GdiCoordinates.h"
#include "GdiPainter.h"

#include <cstdint>
#include <vector>

// One axis of a transfer in device units, in 64 bits: an extent between
// two 32-bit coordinates may take 33. A negative extent covers
// [start + extent, start) and mirrors.
struct TransferAxis
{
    std::int64_t dstStart;
    std::int64_t dstExtent;
    std::int64_t srcStart;
    std::int64_t srcExtent;

    // The lower destination edge.
    std::int64_t GetDstLow() const { return dstExtent < 0 ? dstStart + dstExtent : dstStart; }
};

// Destination offset i (from .. to, counted from the lower destination
// edge) -> source coordinate: floor(i * |srcExtent| / |dstExtent|),
// mirrored when one extent is negative; -1 where the coordinate falls
// outside [0, srcLimit).
std::vector<int> MapAxis(const TransferAxis& axis, std::int64_t from, std::int64_t to,
                         int srcLimit);

// The destination rectangle of two axes, held within the coordinates' range.
RECT TransferRect(const TransferAxis& h, const TransferAxis& v);

// Whether a ternary operation reads its source, or its pattern.
bool Rop3NeedsSource(std::uint8_t code);
bool Rop3NeedsPattern(std::uint8_t code);

// Converts source pixels between monochrome and colour as the DCs require.
struct ColorConversion
{
    enum class enMode
    {
        None,
        MonoToColor,
        ColorToMono,
    } mode = enMode::None;
    std::uint32_t zeroColor = 0; // monochrome 0 -> destination text colour
    std::uint32_t oneColor = 0;  // monochrome 1 -> destination background colour
    std::uint32_t srcBackground = 0;

    std::uint32_t operator()(std::uint32_t pixel) const
    {
        pixel &= 0xFFFFFF;
        switch (mode)
        {
        case enMode::MonoToColor:
            return pixel ? oneColor : zeroColor;
        case enMode::ColorToMono:
            return pixel == srcBackground ? 0xFFFFFF : 0;
        case enMode::None:
            break;
        }
        return pixel;
    }
};

// How a transfer mixes the source into the destination.
enum class enBlend
{
    None,
    Constant,
    PerPixel,
};

// One transfer in the destination's device coordinates.
struct BlockTransfer
{
    RECT dst{};            // the destination pixels to visit
    std::vector<int> xmap; // source column of each destination column, -1 for none
    std::vector<int> ymap; // source row of each destination row, -1 for none
    // The source pixels (null for none) and where the map's source (0, 0)
    // lies on them.
    const PixelSurface* pSource = nullptr;
    POINT srcOrigin{0, 0};
    std::uint8_t code = 0xCC;
    PaintSource pattern = PaintSource::Solid(0);
    ColorConversion convert;
    // A blend instead of the raster operation: by the constant alpha, or
    // also by each source pixel's premultiplied alpha.
    enBlend blend = enBlend::None;
    std::uint8_t alpha = 255;
};
