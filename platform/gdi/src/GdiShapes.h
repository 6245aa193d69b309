// Pixel coverage of lines and shapes in device coordinates. Every shape is
// computed as a set of pixels first and painted once, so that a pixel is
// never combined twice by one call (which keeps XOR drawing reversible).
#pragma once

#include "Region.h"

#include <climits>
#include <vector>

// The shapes below are worked out only within a window of the plane: a
// drawing call gives the part of its clip that matters, a region object the
// whole plane.
constexpr RECT kEverywhere{INT_MIN, INT_MIN, INT_MAX, INT_MAX};

// A path as the pieces of it that come near a window, each a polyline.
using PathPieces = std::vector<std::vector<POINT>>;

// Where stepped pixels go.
class PixelSink
{
public:
    virtual ~PixelSink() = default;
    virtual void AddPixel(int x, int y) = 0;
    // Pixels [x0, x1) of row y.
    virtual void AddSpan(int y, int x0, int x1)
    {
        for (int x = x0; x < x1; ++x)
            AddPixel(x, y);
    }
};

// Accumulates pixels and spans row by row.
class CoverageBuilder : public PixelSink
{
public:
    void AddPixel(int x, int y) override;
    void AddSpan(int y, int x0, int x1) override;
    Region Build();

private:
    int m_y0 = 0;
    std::vector<std::vector<Span>> m_rows;
};

// A one-pixel line from a to b without the end pixel. styleOffset is the
// position along the dash pattern at a, advanced by the line's length;
// pattern lengths alternate on and off (empty: solid). Pixels outside
// bounds are not stepped through. Each pixel of the line comes once.
void AddThinLine(POINT a, POINT b, const RECT& bounds, const std::vector<int>& pattern,
                 int& styleOffset, PixelSink& on, PixelSink& off);

// A line of the given width with round caps (the union of discs along it).
void AddWideLine(double ax, double ay, double bx, double by, double width, const RECT& bounds,
                 CoverageBuilder& out);

Region EllipseCoverage(const RECT& rect, const RECT& window = kEverywhere);
// The spans of EllipseCoverage(rect, window).Boundary(), row by row from
// the top, worked out from the ellipse's rows without building regions.
struct RowSpan
{
    int y;
    int x0;
    int x1;
};
std::vector<RowSpan> EllipseOutlineSpans(const RECT& rect, const RECT& window);
// The band of a shape within width pixels across and height pixels down of
// its edge: the shape minus the shape shrunk by both.
Region InnerFrame(const Region& shape, int width, int height);
Region RoundRectCoverage(const RECT& rect, int cornerWidth, int cornerHeight,
                         const RECT& window = kEverywhere);
Region PolygonCoverage(const std::vector<POINT>& pts, int fillMode,
                       const RECT& window = kEverywhere);

// Points along the ellipse in the rectangle from angle a0 sweeping by sweep
// radians (counter-clockwise on screen for a positive sweep), one pixel or
// less apart. An ellipse of up to a million such points comes whole, as one
// piece; of a larger one only the pieces that come near the window, whose
// dash patterns then each start afresh.
PathPieces EllipsePath(const RECT& rect, double a0, double sweep, const RECT& window);
// Angle of a point seen from the ellipse's centre, counter-clockwise on
// screen, in radians.
double ScreenAngle(const RECT& rect, double x, double y);
// The angle brought into [0, 2 pi).
double NormaliseAngle(double a);
