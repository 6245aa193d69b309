#include "GdiShapes.h"

#include "GdiCoordinates.h"
#include "GdiThinLine.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr double kPi = 3.14159265358979323846;

// Pixels [x0, x1) of row y that lie within the window's columns, to
// anything that takes spans.
template <class Out> void AddWindowSpan(Out& out, int y, double x0, double x1, const RECT& window)
{
    x0 = std::max(x0, double(window.left));
    x1 = std::min(x1, double(window.right));
    if (x1 > x0)
        out.AddSpan(y, static_cast<int>(x0), static_cast<int>(x1));
}

// Pixels whose centres lie in [lo, hi].
template <class Out> void AddInterval(Out& out, int y, double lo, double hi, const RECT& window)
{
    AddWindowSpan(out, y, std::ceil(lo - 0.5), std::floor(hi - 0.5) + 1, window);
}

// The rows [top, bottom) within the window's.
int FirstRow(std::int64_t top, const RECT& window)
{
    return static_cast<int>(std::max<std::int64_t>(top, window.top));
}
int EndRow(std::int64_t bottom, const RECT& window)
{
    return static_cast<int>(std::min<std::int64_t>(bottom, window.bottom));
}

// The centre and half axes of the ellipse in a rectangle, worked out in
// doubles: the sums and differences of coordinates need more than 32 bits.
struct EllipseAxes
{
    explicit EllipseAxes(const RECT& rect)
        : cx((double(rect.left) + rect.right) / 2.0), cy((double(rect.top) + rect.bottom) / 2.0),
          rx((double(rect.right) - rect.left) / 2.0), ry((double(rect.bottom) - rect.top) / 2.0)
    {
    }
    double cx;
    double cy;
    double rx;
    double ry;
};
} // namespace

void CoverageBuilder::AddPixel(int x, int y)
{
    AddSpan(y, x, x + 1);
}

void CoverageBuilder::AddSpan(int y, int x0, int x1)
{
    if (x1 <= x0)
        return;
    if (m_rows.empty())
        m_y0 = y;
    if (y < m_y0)
    {
        m_rows.insert(m_rows.begin(), std::size_t(m_y0 - y), {});
        m_y0 = y;
    }
    if (std::size_t(y - m_y0) >= m_rows.size())
        m_rows.resize(std::size_t(y - m_y0) + 1);
    // A stepped line comes pixel by pixel: its run along a row grows one
    // span rather than one span a pixel for Build to sort and merge.
    std::vector<Span>& row = m_rows[std::size_t(y - m_y0)];
    if (!row.empty() && row.back().x1 == x0)
        row.back().x1 = x1;
    else if (!row.empty() && row.back().x0 == x1)
        row.back().x0 = x0;
    else
        row.push_back(Span{x0, x1});
}

Region CoverageBuilder::Build()
{
    Region region = Region::FromRows(m_y0, std::move(m_rows));
    m_rows.clear();
    return region;
}

void AddThinLine(POINT a, POINT b, const RECT& bounds, const std::vector<int>& pattern,
                 int& styleOffset, PixelSink& on, PixelSink& off)
{
    StepThinLine(a, b, bounds, pattern, styleOffset, on, off);
}

void AddWideLine(double ax, double ay, double bx, double by, double width, const RECT& bounds,
                 CoverageBuilder& out)
{
    const double r = width / 2.0;
    // Work with pixel centres: the line runs between the centres of its end
    // pixels.
    ax += 0.5;
    ay += 0.5;
    bx += 0.5;
    by += 0.5;
    const double dx = bx - ax;
    const double dy = by - ay;
    const double length = std::sqrt(dx * dx + dy * dy);
    const int yTop = int(std::max<double>(bounds.top, std::floor(std::min(ay, by) - r) - 1));
    const int yBottom = int(std::min<double>(bounds.bottom, std::ceil(std::max(ay, by) + r) + 1));
    for (int y = yTop; y < yBottom; ++y)
    {
        const double yc = y + 0.5;
        double lo = 1e300;
        double hi = -1e300;
        for (const auto& [cx, cy] : {std::pair{ax, ay}, std::pair{bx, by}})
        {
            const double ddy = yc - cy;
            if (std::fabs(ddy) <= r)
            {
                const double h = std::sqrt(r * r - ddy * ddy);
                lo = std::min(lo, cx - h);
                hi = std::max(hi, cx + h);
            }
        }
        if (length > 0)
        {
            // The rectangle swept by the segment: corners a +- n r, b +- n r.
            const double nx = -dy / length * r;
            const double ny = dx / length * r;
            const double px[4] = {ax + nx, bx + nx, bx - nx, ax - nx};
            const double py[4] = {ay + ny, by + ny, by - ny, ay - ny};
            for (int k = 0; k < 4; ++k)
            {
                const double x0 = px[k];
                const double y0 = py[k];
                const double x1 = px[(k + 1) % 4];
                const double y1 = py[(k + 1) % 4];
                if ((yc < std::min(y0, y1)) || (yc > std::max(y0, y1)) || y0 == y1)
                    continue;
                const double x = x0 + (yc - y0) * (x1 - x0) / (y1 - y0);
                lo = std::min(lo, x);
                hi = std::max(hi, x);
            }
        }
        if (lo > hi)
            continue;
        AddInterval(out, y, lo, hi, InflatedRect(bounds, 1));
    }
}

namespace
{
// The ellipse's pixels within the window, one span a row, top to bottom.
template <class Out> void AddEllipseRows(const RECT& rect, const RECT& window, Out& out)
{
    const EllipseAxes e(rect);
    if (e.rx <= 0 || e.ry <= 0)
        return;
    const int bottom = EndRow(rect.bottom, window);
    for (int y = FirstRow(rect.top, window); y < bottom; ++y)
    {
        const double t = (y + 0.5 - e.cy) / e.ry;
        if (std::fabs(t) > 1)
            continue;
        const double hw = e.rx * std::sqrt(1 - t * t);
        AddInterval(out, y, e.cx - hw, e.cx + hw, window);
    }
}

struct RowSpanList
{
    void AddSpan(int y, int x0, int x1) { rows.push_back(RowSpan{y, x0, x1}); }
    std::vector<RowSpan> rows;
};
} // namespace

Region EllipseCoverage(const RECT& rect, const RECT& window)
{
    CoverageBuilder out;
    AddEllipseRows(rect, window, out);
    return out.Build();
}

std::vector<RowSpan> EllipseOutlineSpans(const RECT& rect, const RECT& window)
{
    RowSpanList ellipse;
    AddEllipseRows(rect, window, ellipse);
    const std::vector<RowSpan>& rows = ellipse.rows;
    std::vector<RowSpan> outline;
    for (std::size_t i = 0; i < rows.size(); ++i)
    {
        const RowSpan& row = rows[i];
        // A pixel stays inside with both its row neighbours in the row and
        // the rows above and below holding it.
        int inside0 = row.x1;
        int inside1 = row.x1;
        if (i > 0 && rows[i - 1].y == row.y - 1 && i + 1 < rows.size() &&
            rows[i + 1].y == row.y + 1)
        {
            inside0 = std::max({row.x0 + 1, rows[i - 1].x0, rows[i + 1].x0});
            inside1 = std::min({row.x1 - 1, rows[i - 1].x1, rows[i + 1].x1});
        }
        if (inside0 >= inside1)
        {
            outline.push_back(row);
            continue;
        }
        outline.push_back(RowSpan{row.y, row.x0, inside0});
        outline.push_back(RowSpan{row.y, inside1, row.x1});
    }
    return outline;
}

Region InnerFrame(const Region& shape, int width, int height)
{
    Region inner = shape;
    for (const POINT shift :
         {POINT{width, 0}, POINT{-width, 0}, POINT{0, height}, POINT{0, -height}})
    {
        Region moved = shape;
        moved.Offset(shift.x, shift.y);
        inner = Region::Combine(inner, moved, RGN_AND);
    }
    return Region::Combine(shape, inner, RGN_DIFF);
}

Region RoundRectCoverage(const RECT& rect, int cornerWidth, int cornerHeight, const RECT& window)
{
    const int w = int(std::clamp<std::int64_t>(cornerWidth, 0, WidthOf(rect)));
    const int h = int(std::clamp<std::int64_t>(cornerHeight, 0, HeightOf(rect)));
    if (w < 2 || h < 2)
        return Region(rect).Intersect(window);
    Region result(RECT{rect.left + w / 2, rect.top, rect.right - w / 2, rect.bottom});
    result.Add(RECT{rect.left, rect.top + h / 2, rect.right, rect.bottom - h / 2});
    result.Intersect(window);
    const RECT corners[4] = {
        {rect.left, rect.top, rect.left + w, rect.top + h},
        {rect.right - w, rect.top, rect.right, rect.top + h},
        {rect.left, rect.bottom - h, rect.left + w, rect.bottom},
        {rect.right - w, rect.bottom - h, rect.right, rect.bottom},
    };
    for (const RECT& corner : corners)
        result.Add(EllipseCoverage(corner, window));
    return result;
}

Region PolygonCoverage(const std::vector<POINT>& pts, int fillMode, const RECT& window)
{
    if (pts.size() < 3)
        return Region();
    int top = pts[0].y;
    int bottom = pts[0].y;
    for (const POINT& p : pts)
    {
        top = std::min<int>(top, p.y);
        bottom = std::max<int>(bottom, p.y);
    }
    CoverageBuilder out;
    struct Crossing
    {
        double x;
        int direction;
    };
    std::vector<Crossing> crossings;
    const int end = EndRow(bottom, window);
    for (int y = FirstRow(top, window); y < end; ++y)
    {
        const double yc = y + 0.5;
        crossings.clear();
        for (std::size_t i = 0; i < pts.size(); ++i)
        {
            const POINT& p0 = pts[i];
            const POINT& p1 = pts[(i + 1) % pts.size()];
            if (p0.y == p1.y)
                continue;
            const bool down = p1.y > p0.y;
            const double ylo = down ? p0.y : p1.y;
            const double yhi = down ? p1.y : p0.y;
            if (yc < ylo || yc >= yhi)
                continue;
            const double x = p0.x + (yc - p0.y) * (double(p1.x) - p0.x) / (double(p1.y) - p0.y);
            crossings.push_back(Crossing{x, down ? 1 : -1});
        }
        std::sort(crossings.begin(), crossings.end(),
                  [](const Crossing& a, const Crossing& b) { return a.x < b.x; });
        int winding = 0;
        for (std::size_t i = 0; i + 1 < crossings.size(); ++i)
        {
            winding += crossings[i].direction;
            const bool inside = fillMode == 2 ? winding != 0 : (i % 2) == 0;
            if (!inside)
                continue;
            AddWindowSpan(out, y, std::ceil(crossings[i].x - 0.5),
                          std::ceil(crossings[i + 1].x - 0.5), window);
        }
    }
    return out.Build();
}

double ScreenAngle(const RECT& rect, double x, double y)
{
    const EllipseAxes e(rect);
    return std::atan2(-(y - e.cy), x - e.cx);
}

namespace
{
// Paths of up to this many points come whole, their dash patterns exact.
constexpr std::int64_t kWholePathPoints = std::int64_t(1) << 20;
// Ranges of at most this many points are made point by point.
constexpr std::int64_t kPiecePoints = 64;

// The points of an ellipse's path at steps i of n from a0 by sweep.
class EllipseSteps
{
public:
    EllipseSteps(const RECT& rect, double a0, double sweep)
        : m_e(rect), m_a0(a0), m_sweep(sweep),
          m_n(std::max<std::int64_t>(
              8, std::int64_t(std::ceil(std::fabs(sweep) * std::max({m_e.rx, m_e.ry, 1.0})))))
    {
    }
    std::int64_t GetCount() const { return m_n; }
    POINT At(std::int64_t i) const
    {
        const double a = m_a0 + m_sweep * double(i) / double(m_n);
        return POINT{SaturatedCoordinate(std::round(m_e.cx + m_e.rx * std::cos(a) - 0.5)),
                     SaturatedCoordinate(std::round(m_e.cy - m_e.ry * std::sin(a) - 0.5))};
    }
    // Whether the path between steps i0 and i1 stays clear of the window:
    // the arc strays from the line between its ends by at most a half axis
    // times the square of its angle over eight, on each axis.
    bool MissesWindow(std::int64_t i0, std::int64_t i1, const RECT& window) const
    {
        const POINT p0 = At(i0);
        const POINT p1 = At(i1);
        const double angle = std::fabs(m_sweep) * double(i1 - i0) / double(m_n);
        const double strayX = m_e.rx * angle * angle / 8 + 2;
        const double strayY = m_e.ry * angle * angle / 8 + 2;
        return std::max<double>(p0.x, p1.x) + strayX < window.left ||
               std::min<double>(p0.x, p1.x) - strayX >= window.right ||
               std::max<double>(p0.y, p1.y) + strayY < window.top ||
               std::min<double>(p0.y, p1.y) - strayY >= window.bottom;
    }

private:
    EllipseAxes m_e;
    double m_a0;
    double m_sweep;
    std::int64_t m_n;
};

// Adds the points of steps [i0, i1] to the pieces, going on with the last
// piece when it ended at step i0.
void AddSteps(const EllipseSteps& steps, std::int64_t i0, std::int64_t i1, std::int64_t& last,
              PathPieces& pieces)
{
    if (pieces.empty() || last != i0)
        pieces.emplace_back();
    std::vector<POINT>& piece = pieces.back();
    for (std::int64_t i = i0; i <= i1; ++i)
    {
        const POINT p = steps.At(i);
        if (piece.empty() || piece.back().x != p.x || piece.back().y != p.y)
            piece.push_back(p);
    }
    last = i1;
}

// The steps [i0, i1] halved until a half misses the window or is short.
void AddNearSteps(const EllipseSteps& steps, std::int64_t i0, std::int64_t i1, const RECT& window,
                  std::int64_t& last, PathPieces& pieces)
{
    if (steps.MissesWindow(i0, i1, window))
        return;
    if (i1 - i0 <= kPiecePoints)
    {
        AddSteps(steps, i0, i1, last, pieces);
        return;
    }
    const std::int64_t middle = i0 + (i1 - i0) / 2;
    AddNearSteps(steps, i0, middle, window, last, pieces);
    AddNearSteps(steps, middle, i1, window, last, pieces);
}
} // namespace

PathPieces EllipsePath(const RECT& rect, double a0, double sweep, const RECT& window)
{
    const EllipseSteps steps(rect, a0, sweep);
    PathPieces pieces;
    std::int64_t last = -1;
    if (steps.GetCount() <= kWholePathPoints)
        AddSteps(steps, 0, steps.GetCount(), last, pieces);
    else
        AddNearSteps(steps, 0, steps.GetCount(), window, last, pieces);
    return pieces;
}

double NormaliseAngle(double a)
{
    // Angles within a turn either way, as an arc's pixels mostly are, need
    // no remainder: it would give them back as they are.
    if (a > -2 * kPi && a < 2 * kPi)
        return a < 0 ? a + 2 * kPi : a;
    a = std::fmod(a, 2 * kPi);
    return a < 0 ? a + 2 * kPi : a;
}
