// Device coordinates worked out beyond 32 bits (a mapping's shift, a
// rectangle grown or moved) come back into a POINT or RECT saturated, so
// that a shape far beyond any surface stays far beyond it rather than
// wrapping round onto it.
#pragma once

#include "WinGdi.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdlib>

inline int SaturatedCoordinate(std::int64_t value)
{
    return static_cast<int>(std::clamp<std::int64_t>(value, INT_MIN, INT_MAX));
}

// A NaN, having no side to saturate to, is 0: converting it is undefined.
inline int SaturatedCoordinate(double value)
{
    if (std::isnan(value))
        return 0;
    return static_cast<int>(std::clamp(value, double(INT_MIN), double(INT_MAX)));
}

// The size of a length, held within the coordinates' range.
inline int Magnitude(int length)
{
    return SaturatedCoordinate(std::abs(std::int64_t(length)));
}

// The width and height of a rectangle, which may take 33 bits.
inline std::int64_t WidthOf(const RECT& rect)
{
    return std::int64_t(rect.right) - rect.left;
}

inline std::int64_t HeightOf(const RECT& rect)
{
    return std::int64_t(rect.bottom) - rect.top;
}

// The rectangle of a corner and a size, its far edges held within the range.
inline RECT RectOfSize(int x, int y, int cx, int cy)
{
    return RECT{x, y, SaturatedCoordinate(std::int64_t(x) + cx),
                SaturatedCoordinate(std::int64_t(y) + cy)};
}

// The rectangle grown by margin pixels on every side; a margin made of a
// width and a little more may take 33 bits.
inline RECT InflatedRect(const RECT& rect, std::int64_t margin)
{
    return RECT{SaturatedCoordinate(std::int64_t(rect.left) - margin),
                SaturatedCoordinate(std::int64_t(rect.top) - margin),
                SaturatedCoordinate(std::int64_t(rect.right) + margin),
                SaturatedCoordinate(std::int64_t(rect.bottom) + margin)};
}
