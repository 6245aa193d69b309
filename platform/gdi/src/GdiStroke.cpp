#include "GdiStroke.h"

#include "GdiShapes.h"
#include "GdiThinLine.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <tuple>

namespace
{
constexpr double kPi = 3.14159265358979323846;

// Cosmetic dash patterns in pixels, on and off alternating.
const std::vector<int>& CosmeticPattern(int style)
{
    static const std::vector<int> solid;
    static const std::vector<int> dash{18, 6};
    static const std::vector<int> dot{3, 3};
    static const std::vector<int> dashDot{9, 6, 3, 6};
    static const std::vector<int> dashDotDot{9, 3, 3, 3, 3, 3};
    switch (style)
    {
    case PS_DASH:
        return dash;
    case PS_DOT:
        return dot;
    case PS_DASHDOT:
        return dashDot;
    case PS_DASHDOTDOT:
        return dashDotDot;
    default:
        return solid;
    }
}

// Geometric dash patterns in multiples of the pen width (on, off, ...); an
// "on" length of 0 is a round dot.
std::vector<double> GeometricPattern(int style, double width)
{
    switch (style)
    {
    case PS_DASH:
        return {2 * width, 2 * width};
    case PS_DOT:
        return {0, 2 * width};
    case PS_DASHDOT:
        return {2 * width, 2 * width, 0, 2 * width};
    case PS_DASHDOTDOT:
        return {2 * width, 2 * width, 0, 2 * width, 0, 2 * width};
    default:
        return {};
    }
}

// Bounds for stepping: the clip grown by a thin pen's reach. A wide pen's
// rows are worked out only within them too, so that a pen of any width
// costs what the clip lets through.
RECT StepBounds(const Region& clip, int width)
{
    return InflatedRect(clip.GetBounds(), std::min(width, 1) + 1);
}

// How near the start of an element of no length the pattern must stand for
// it to draw its dot, and how far drawing the dot moves on.
constexpr double DotTolerance = 1e-7;
constexpr double DotStep = 1e-6;

// A dot of the pattern begins at this phase of element k.
bool IsDotAt(const std::vector<double>& pattern, std::size_t k, double phase)
{
    return k % 2 == 0 && pattern[k] == 0 && phase < DotTolerance;
}

// The part [t0, t1] of a segment from (ax, ay) along (dx, dy) that lies
// inside the rectangle, t counting lengths from its start; false when none.
bool SegmentInside(double ax, double ay, double dx, double dy, double length, const RECT& rect,
                   double& t0, double& t1)
{
    t0 = 0;
    t1 = length;
    if (length <= 0)
        return true;
    const double ux = dx / length;
    const double uy = dy / length;
    for (const auto& [p, u, lo, hi] : {std::tuple{ax, ux, double(rect.left), double(rect.right)},
                                       std::tuple{ay, uy, double(rect.top), double(rect.bottom)}})
    {
        if (u == 0)
        {
            if (p < lo || p > hi)
                return false;
            continue;
        }
        const double enter = ((u > 0 ? lo : hi) - p) / u;
        const double leave = ((u > 0 ? hi : lo) - p) / u;
        t0 = std::max(t0, enter);
        t1 = std::min(t1, leave);
    }
    return t0 <= t1;
}

void StrokeGeometricDashes(const std::vector<POINT>& pts, double width,
                           const std::vector<double>& pattern, const RECT& bounds,
                           CoverageBuilder& out)
{
    double period = 0;
    for (double v : pattern)
        period += v;
    // Dashes wholly further than the pen's width outside the bounds leave
    // no pixel inside them: the pattern is only moved on past them.
    const RECT reach = InflatedRect(bounds, std::int64_t(std::ceil(width)) + 1);
    double position = 0; // along the pattern
    for (std::size_t i = 0; i + 1 < pts.size(); ++i)
    {
        const double ax = pts[i].x;
        const double ay = pts[i].y;
        const double dx = double(pts[i + 1].x) - ax;
        const double dy = double(pts[i + 1].y) - ay;
        const double length = std::sqrt(dx * dx + dy * dy);
        double t = 0;
        double end = length;
        if (!SegmentInside(ax, ay, dx, dy, length, reach, t, end))
        {
            position += length;
            continue;
        }
        position += t;
        while (t < end)
        {
            double phase = std::fmod(position, period);
            std::size_t k = 0;
            while (phase >= pattern[k] && k + 1 < pattern.size() && !IsDotAt(pattern, k, phase))
            {
                phase -= pattern[k];
                ++k;
            }
            if (IsDotAt(pattern, k, phase))
            {
                // The round cap alone, then on past the dot's place.
                const double x = ax + dx * t / length;
                const double y = ay + dy * t / length;
                AddWideLine(x, y, x, y, width, bounds, out);
                t += DotStep;
                position += DotStep;
                continue;
            }
            const double remaining = pattern[k] - phase;
            const double step = std::max(std::min(remaining, length - t), 1e-9);
            if (k % 2 == 0)
            {
                const double t1 = t + std::min(remaining, length - t);
                AddWideLine(ax + dx * t / length, ay + dy * t / length, ax + dx * t1 / length,
                            ay + dy * t1 / length, width, bounds, out);
            }
            t += step;
            position += step;
        }
        if (t < length)
            position += length - t;
    }
}

// Pixels painted as they are stepped; bOpen when they all fall in a
// rectangle the painter fills without clipping and they are copied: then
// they are stored straight into the surface's rows, and the painter learns
// the box they span once, when the sink is done.
class PaintingSink final : public PixelSink
{
public:
    PaintingSink(Painter& painter, std::uint32_t color, int rop2, bool bOpen)
        : m_painter(painter), m_source(PaintSource::Solid(color)), m_nRop2(rop2), m_bOpen(bOpen),
          m_origin(painter.GetOrigin()), m_stored(painter.GetSurface().GetStoredPixel(color))
    {
    }
    ~PaintingSink() override
    {
        if (m_nRight <= m_nLeft)
            return;
        m_painter.MarkDirty(int(m_nTop), int(m_nLeft), int(m_nRight));
        m_painter.MarkDirty(int(m_nBottom) - 1, int(m_nLeft), int(m_nRight));
    }
    PaintingSink(const PaintingSink&) = delete;
    PaintingSink& operator=(const PaintingSink&) = delete;

    void AddPixel(int x, int y) override { AddSpan(y, x, x + 1); }
    void AddSpan(int y, int x0, int x1) override
    {
        if (!m_bOpen)
        {
            m_painter.FillSpan(y, x0, x1, m_source, m_nRop2);
            return;
        }
        if (x1 <= x0)
            return;
        PixelSurface::FillRow(m_painter.GetSurface().Row(y + m_origin.y) + m_origin.x, x0, x1,
                              m_stored);
        m_nLeft = std::min<std::int64_t>(m_nLeft, x0);
        m_nRight = std::max<std::int64_t>(m_nRight, x1);
        m_nTop = std::min<std::int64_t>(m_nTop, y);
        m_nBottom = std::max<std::int64_t>(m_nBottom, y + 1);
    }

private:
    Painter& m_painter;
    PaintSource m_source;
    int m_nRop2;
    bool m_bOpen;
    POINT m_origin;
    std::uint32_t m_stored;
    // The box of the pixels stored so far (none while left passes right),
    // in a type the stores into the rows cannot alias, so that it stays in
    // registers from pixel to pixel.
    std::int64_t m_nLeft = std::numeric_limits<std::int64_t>::max();
    std::int64_t m_nTop = std::numeric_limits<std::int64_t>::max();
    std::int64_t m_nRight = std::numeric_limits<std::int64_t>::min();
    std::int64_t m_nBottom = std::numeric_limits<std::int64_t>::min();
};

// The pixels a path's points span; empty where the last pixel has no
// coordinate after it.
RECT PointsBox(const std::vector<POINT>& pts)
{
    RECT box{pts.front().x, pts.front().y, pts.front().x, pts.front().y};
    for (const POINT& pt : pts)
    {
        box.left = std::min(box.left, pt.x);
        box.top = std::min(box.top, pt.y);
        box.right = std::max(box.right, pt.x);
        box.bottom = std::max(box.bottom, pt.y);
    }
    if (box.right == std::numeric_limits<LONG>::max() ||
        box.bottom == std::numeric_limits<LONG>::max())
        return RECT{};
    ++box.right;
    ++box.bottom;
    return box;
}

class NoSink final : public PixelSink
{
public:
    void AddPixel(int, int) override {}
    void AddSpan(int, int, int) override {}
};

// The pixels of a thin path painted as they are stepped, with the sinks'
// own types so that no pixel costs a virtual call.
template <class OffSink>
void StepPathPixels(const std::vector<POINT>& pts, bool bClose, const RECT& bounds, int style,
                    PaintingSink& on, OffSink& off)
{
    const std::vector<int>& pattern = CosmeticPattern(style);
    int offset = 0;
    for (std::size_t i = 0; i + 1 < pts.size(); ++i)
        StepThinLine(pts[i], pts[i + 1], bounds, pattern, offset, on, off);
    if (bClose)
        StepThinLine(pts.back(), pts.front(), bounds, pattern, offset, on, off);
}

// Whether a pixel's angle about the centre of an ellipse's box lies on a
// sweep: its angle from the sweep's start, within a turn, is at most the
// sweep's extent. A sweep of less than half a turn tells most pixels by the
// signs of two cross products, which leave no doubt clear of the sweep's
// ends and of the start's opposite; the angle is worked out only near them.
class SweepTest
{
public:
    SweepTest(const RECT& box, double start, double extent)
        : m_box(box), m_cx((double(box.left) + box.right) / 2.0),
          m_cy((double(box.top) + box.bottom) / 2.0), m_start(start), m_extent(extent),
          m_bBySigns(extent < kPi && std::fabs(start) <= kSignsStartLimit), m_sx(std::cos(start)),
          m_sy(std::sin(start)), m_ex(std::cos(start + extent)), m_ey(std::sin(start + extent))
    {
    }
    bool Contains(int x, int y) const
    {
        if (m_extent >= 2 * kPi)
            return true;
        if (m_bBySigns)
        {
            const double vx = x + 0.5 - m_cx;
            const double vy = -(y + 0.5 - m_cy);
            const double margin = kSignsMargin * (std::fabs(vx) + std::fabs(vy));
            // |v| sin of the angle from the start, and to the end.
            const double fromStart = m_sx * vy - m_sy * vx;
            if (fromStart < -margin)
                return false;
            if (fromStart > margin)
            {
                const double toEnd = vx * m_ey - vy * m_ex;
                if (toEnd > margin)
                    return true;
                if (toEnd < -margin)
                    return false;
            }
        }
        return NormaliseAngle(ScreenAngle(m_box, x + 0.5, y + 0.5) - m_start) <= m_extent;
    }

private:
    // The angle's rounding stays far below the margin for starts within a
    // few turns; further starts are left to the angle.
    static constexpr double kSignsStartLimit = 64;
    static constexpr double kSignsMargin = 1e-9;

    RECT m_box;
    double m_cx;
    double m_cy;
    double m_start;
    double m_extent;
    bool m_bBySigns;
    double m_sx;
    double m_sy;
    double m_ex;
    double m_ey;
};

// The outline pixels within the window of the ellipse in box whose angle
// lies on the sweep.
Region ThinArcPixels(const RECT& box, double a0, double sweep, const RECT& window)
{
    const SweepTest sweepTest(box, sweep >= 0 ? a0 : a0 + sweep, std::fabs(sweep));
    CoverageBuilder out;
    for (const RowSpan& span : EllipseOutlineSpans(box, window))
    {
        for (int x = span.x0; x < span.x1; ++x)
        {
            if (sweepTest.Contains(x, span.y))
                out.AddPixel(x, span.y);
        }
    }
    return out.Build();
}
} // namespace

bool PenStroke::IsSolidThin() const
{
    return nWidth <= 1 && CosmeticPattern(nStyle).empty();
}

StrokeCoverage Painter::GetStrokeCoverage(const PenStroke& pen, const PathPieces& pieces,
                                          bool closed) const
{
    StrokeCoverage stroke;
    if (pen.IsNull())
        return stroke;
    const RECT bounds = StepBounds(m_clip, pen.nWidth);
    CoverageBuilder on;
    CoverageBuilder off;
    const std::vector<double> pattern =
        pen.bGeometric ? GeometricPattern(pen.nStyle, pen.nWidth) : std::vector<double>{};
    for (std::vector<POINT> pts : pieces)
    {
        if (pts.empty())
            continue;
        if (closed && pieces.size() == 1 && pts.size() > 1)
            pts.push_back(pts.front());
        if (pen.nWidth <= 1)
        {
            const std::vector<int>& dashes = CosmeticPattern(pen.nStyle);
            int offset = 0;
            for (std::size_t i = 0; i + 1 < pts.size(); ++i)
                AddThinLine(pts[i], pts[i + 1], bounds, dashes, offset, on, off);
        }
        else if (pattern.empty())
        {
            for (std::size_t i = 0; i + 1 < pts.size(); ++i)
                AddWideLine(pts[i].x, pts[i].y, pts[i + 1].x, pts[i + 1].y, pen.nWidth, bounds, on);
            if (pts.size() == 1)
                AddWideLine(pts[0].x, pts[0].y, pts[0].x, pts[0].y, pen.nWidth, bounds, on);
        }
        else
        {
            StrokeGeometricDashes(pts, pen.nWidth, pattern, bounds, on);
        }
    }
    stroke.on = on.Build();
    stroke.gaps = off.Build();
    return stroke;
}

void Painter::PaintStroke(const StrokeCoverage& stroke, const PenStroke& pen, int rop2)
{
    FillCoverage(stroke.on, PaintSource::Solid(pen.color), rop2);
    if (pen.bOpaqueGaps && !stroke.gaps.IsEmpty())
        FillCoverage(stroke.gaps, PaintSource::Solid(pen.gapColor), rop2);
}

void Painter::StrokePath(const PenStroke& pen, const std::vector<POINT>& pts, bool closed, int rop2)
{
    if (pen.IsNull())
        return;
    const bool bSegment = pts.size() == 2 && pen.nWidth <= 1;
    // Only the pen's colour copied (solid, or styled with transparent gaps).
    const bool bPenCopy = pts.size() > 2 && pen.nWidth <= 1 && rop2 == R2_COPYPEN &&
                          (pen.IsSolidThin() || !pen.bOpaqueGaps);
    if (bSegment || bPenCopy)
    {
        // One thin segment never meets itself, and where a path that only
        // copies the pen's colour meets itself a pixel painted twice is as
        // painted once: no coverage to gather, the pixels are painted as
        // they are stepped.
        // A stepped pixel never leaves the box of the path's points.
        const bool bOpen = rop2 == R2_COPYPEN && !pts.empty() && IsOpenDirectly(PointsBox(pts));
        PaintingSink on(*this, pen.color, rop2, bOpen);
        PaintingSink gaps(*this, pen.gapColor, rop2, bOpen);
        NoSink none;
        const RECT bounds = StepBounds(m_clip, pen.nWidth);
        if (pen.bOpaqueGaps)
            StepPathPixels(pts, bPenCopy && closed, bounds, pen.nStyle, on, gaps);
        else
            StepPathPixels(pts, bPenCopy && closed, bounds, pen.nStyle, on, none);
        return;
    }
    PaintStroke(GetStrokeCoverage(pen, {pts}, closed), pen, rop2);
}

void Painter::DrawShape(const ShapeFill& fill)
{
    StrokeCoverage stroke;
    const PenStroke* pen = fill.pPen;
    if (fill.frame)
        stroke.on = *fill.frame;
    else if (pen != nullptr && !pen->IsNull())
    {
        if (fill.bOutlineIsBoundary && pen->IsSolidThin())
            stroke.on = fill.shape.Boundary();
        else if (fill.outline.empty())
        {
            const int width = std::max(pen->nWidth, 1);
            stroke.on = InnerFrame(fill.shape, width, width);
        }
        else
            stroke = GetStrokeCoverage(*pen, fill.outline, true);
    }
    if (fill.pBrush != nullptr)
    {
        Region inside = Region::Combine(fill.shape, stroke.on, RGN_DIFF);
        inside = Region::Combine(inside, stroke.gaps, RGN_DIFF);
        FillCoverage(inside, *fill.pBrush, fill.nRop2);
    }
    if (pen != nullptr)
        PaintStroke(stroke, *pen, fill.nRop2);
}

void Painter::StrokeArc(const PenStroke& pen, const RECT& box, double a0, double sweep, int rop2)
{
    if (pen.IsNull())
        return;
    const RECT window = GetWindow(std::int64_t(pen.nWidth) + 2);
    StrokeCoverage stroke;
    stroke.on = pen.IsSolidThin()
                    ? ThinArcPixels(box, a0, sweep, window)
                    : GetStrokeCoverage(pen, EllipsePath(box, a0, sweep, window), false).on;
    PaintStroke(stroke, pen, rop2);
}
