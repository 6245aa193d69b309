// Lines, shapes and fills: the DC's pen, brush, mix mode and mapping turned
// into strokes, shapes and coverages for the painter.
#include "DeviceContext.h"
#include "GdiShapes.h"
#include "GdiStroke.h"

#include <algorithm>
#include <cmath>

namespace
{
// Angles below are in radians. AngleArc converts its degrees with this constant.
constexpr double kPi = 3.14159265358979323846;

// The DC's pen as the painter strokes it: widths of geometric pens scale
// with the mapping, cosmetic ones are device pixels.
PenStroke MakePenStroke(const DeviceContext& dc, const GdiPen& pen)
{
    PenStroke stroke;
    stroke.nStyle = pen.m_nStyle;
    // The geometric width is scaled by the X factor alone. Magnitude keeps it non-negative when a
    // negative extent flips the scale's sign.
    stroke.nWidth = pen.m_bGeometric ? Magnitude(dc.ScaleX(pen.m_nWidth)) : pen.m_nWidth;
    stroke.bGeometric = pen.m_bGeometric;
    stroke.color = PixelFromColorRef(pen.m_color);
    // Gaps in styled lines are filled with the background colour only in OPAQUE mode.
    stroke.bOpaqueGaps = dc.State().nBkMode == OPAQUE;
    stroke.gapColor = PixelFromColorRef(dc.State().bkColor);
    return stroke;
}

// Maps logical points to device points in order, one for one.
std::vector<POINT> ToDevicePoints(const DeviceContext& dc, const POINT* pts, std::size_t count)
{
    std::vector<POINT> out;
    out.reserve(count);
    for (std::size_t i = 0; i < count; ++i)
        out.push_back(dc.ToDevice(pts[i].x, pts[i].y));
    return out;
}

BOOL DrawPolyline(HDC hdc, const POINT* logical, std::size_t count, bool closed)
{
    // An unknown DC fails. A DC that cannot paint, or has no pen, succeeds with nothing drawn.
    DeviceContext* dc = LookupDC(hdc);
    if (dc == nullptr)
        return FALSE;
    GdiPen* pen = dc->GetPen();
    DrawSession session(*dc);
    if (!session.IsValid() || pen == nullptr)
        return TRUE;
    // Points go to the painter in device space, and the DC's mix mode applies to the stroke.
    session.GetPainter().StrokePath(MakePenStroke(*dc, *pen), ToDevicePoints(*dc, logical, count),
                                    closed, dc->State().nRop2);
    return TRUE;
}

// Paints a shape: its outline (in device coordinates) with the pen and its
// coverage, minus the outline, with the brush. make(fill, window) gives the
// shape's pixels within the window and its outline; the window reaches
// past the clip as far as the pen's frame inside the shape may.
template <typename MakeFn> BOOL DrawShape(DeviceContext& dc, MakeFn make)
{
    DrawSession session(dc);
    if (!session.IsValid())
        return TRUE;
    std::optional<PenStroke> pen;
    if (const GdiPen* selected = dc.GetPen())
        pen = MakePenStroke(dc, *selected);
    // The brush is left out of the fill when MakeBrushSource cannot build a source for the
    // selected brush.
    PaintSource brush;
    ShapeFill fill;
    fill.pPen = pen ? &*pen : nullptr;
    fill.pBrush = dc.MakeBrushSource(dc.GetBrush(), brush) ? &brush : nullptr;
    fill.nRop2 = dc.State().nRop2;
    make(fill,
         session.GetPainter().GetWindow(std::int64_t(pen ? std::max(pen->nWidth, 1) : 1) + 2));
    session.GetPainter().DrawShape(fill);
    return TRUE;
}

RECT NormalisedDeviceRect(const DeviceContext& dc, int left, int top, int right, int bottom)
{
    // A mapping with a negative extent can swap the edges. For example, logical {0,0,10,10} mapped
    // to device {0,10,10,0} is reordered to {0,0,10,10}.
    const RECT d = dc.ToDevice(RECT{left, top, right, bottom});
    return RECT{std::min(d.left, d.right), std::min(d.top, d.bottom), std::max(d.left, d.right),
                std::max(d.top, d.bottom)};
}

// The frame of a rectangle for a pen: width w inside the rectangle.
std::vector<POINT> RectOutline(const RECT& r)
{
    // Right and bottom are exclusive, so the corners sit one pixel in. {0,0,4,3} gives (0,0),
    // (3,0), (3,2) and (0,2).
    return {POINT{r.left, r.top}, POINT{r.right - 1, r.top}, POINT{r.right - 1, r.bottom - 1},
            POINT{r.left, r.bottom - 1}};
}

BOOL FillWithBrush(HDC hdc, const Region& logicalShape, HBRUSH hBrush, bool deviceCoordinates)
{
    DeviceContext* dc = LookupDC(hdc);
    GdiBrush* brush = GdiLookupAs<GdiBrush>(hBrush);
    if (dc == nullptr || brush == nullptr)
        return FALSE;
    DrawSession session(*dc);
    PaintSource source;
    if (!session.IsValid() || !dc->MakeBrushSource(brush, source))
        return TRUE;
    // Logical shapes are only shifted by the device image of the logical origin, not scaled.
    Region shape = logicalShape;
    if (!deviceCoordinates)
    {
        const POINT origin = dc->ToDevice(0, 0);
        shape.Offset(origin.x, origin.y);
    }
    // Brush fills always copy, whatever mix mode the DC holds.
    session.GetPainter().FillCoverage(shape, source, R2_COPYPEN);
    return TRUE;
}

BOOL DrawArc(DeviceContext& dc, const RECT& box, double a0, double sweep)
{
    GdiPen* pen = dc.GetPen();
    DrawSession session(dc);
    if (!session.IsValid() || pen == nullptr)
        return TRUE;
    session.GetPainter().StrokeArc(MakePenStroke(dc, *pen), box, a0, sweep, dc.State().nRop2);
    return TRUE;
}

// Inverts the pixels of a region in device coordinates, whatever the DC's
// mix mode.
BOOL InvertDeviceRegion(DeviceContext& dc, const Region& region)
{
    DrawSession session(dc);
    if (session.IsValid())
        session.GetPainter().FillCoverage(region, PaintSource::Solid(0), R2_NOT);
    return TRUE;
}

// An arc swept round more than once covers the whole ellipse: one turn
// draws its pixels, where the steps of countless turns cannot be counted.
double OneTurnAtMost(double sweep)
{
    // For example, a sweep of -7 radians becomes -2π, keeping its direction.
    return std::fabs(sweep) > 2 * kPi ? std::copysign(2 * kPi, sweep) : sweep;
}
} // namespace

BOOL MoveToEx(HDC hdc, int x, int y, LPPOINT old)
{
    DeviceContext* dc = LookupDC(hdc);
    if (dc == nullptr)
        return FALSE;
    // Only the logical position is stored. Nothing is drawn, and no mapping is applied.
    if (old != nullptr)
        *old = dc->State().current;
    dc->State().current = POINT{x, y};
    return TRUE;
}

BOOL GetCurrentPositionEx(HDC hdc, LPPOINT pt)
{
    DeviceContext* dc = LookupDC(hdc);
    if (dc == nullptr || pt == nullptr)
        return FALSE;
    *pt = dc->State().current;
    return TRUE;
}

BOOL LineTo(HDC hdc, int x, int y)
{
    // The call is recorded before the DC lookup, so it is recorded even for an unknown handle.
    GdiRecord(hdc, "LineTo", {x, y});
    DeviceContext* dc = LookupDC(hdc);
    if (dc == nullptr)
        return FALSE;
    const POINT from = dc->State().current;
    // The current position moves to the end point even if the pen draws nothing.
    dc->State().current = POINT{x, y};
    const POINT path[2]{from, POINT{x, y}};
    return DrawPolyline(hdc, path, 2, false);
}

BOOL Polyline(HDC hdc, const POINT* pts, int count)
{
    GdiRecord(hdc, "Polyline", {count});
    if (pts == nullptr || count < 2)
        return FALSE;
    return DrawPolyline(hdc, pts, std::size_t(count), false);
}

BOOL PolylineTo(HDC hdc, const POINT* pts, DWORD count)
{
    DeviceContext* dc = LookupDC(hdc);
    if (dc == nullptr || pts == nullptr || count == 0)
        return FALSE;
    // The path starts at the current position, so count points give count segments.
    std::vector<POINT> path{dc->State().current};
    path.insert(path.end(), pts, pts + count);
    // The current position becomes the last point passed in, before drawing.
    dc->State().current = pts[count - 1];
    return DrawPolyline(hdc, path.data(), path.size(), false);
}

BOOL Polygon(HDC hdc, const POINT* pts, int count)
{
    GdiRecord(hdc, "Polygon", {count});
    DeviceContext* dc = LookupDC(hdc);
    if (dc == nullptr || pts == nullptr || count < 2)
        return FALSE;
    // The outline is mapped once and shared by the coverage and the stroke. The coverage closes
    // the polygon itself.
    const std::vector<POINT> outline = ToDevicePoints(*dc, pts, std::size_t(count));
    return DrawShape(*dc,
                     [&](ShapeFill& fill, const RECT& window)
                     {
                         fill.shape = PolygonCoverage(outline, dc->State().nPolyFillMode, window);
                         fill.outline = {outline};
                     });
}

BOOL Rectangle(HDC hdc, int left, int top, int right, int bottom)
{
    GdiRecord(hdc, "Rectangle", {left, top, right, bottom});
    DeviceContext* dc = LookupDC(hdc);
    if (dc == nullptr)
        return FALSE;
    const RECT r = NormalisedDeviceRect(*dc, left, top, right, bottom);
    // A rectangle empty after mapping succeeds with nothing drawn.
    if (r.right <= r.left || r.bottom <= r.top)
        return TRUE;
    GdiPen* pen = dc->GetPen();
    // This is the same width MakePenStroke computes. A null pen gives 0, so the later check width
    // > 1 guarantees pen is not null.
    const int width = pen == nullptr      ? 0
                      : pen->m_bGeometric ? Magnitude(dc->ScaleX(pen->m_nWidth))
                                          : pen->m_nWidth;
    return DrawShape(*dc,
                     [&](ShapeFill& fill, const RECT& window)
                     {
                         fill.shape = Region(r).Intersect(window);
                         fill.bOutlineIsBoundary = true;
                         // For example, r {0,0,10,10} with width 3 leaves inner {3,3,7,7}, so the
                         // frame is a 3-pixel band inside the rectangle.
                         if (width > 1 && pen->m_nStyle != PS_NULL &&
                             (!pen->m_bGeometric || pen->m_nStyle == PS_SOLID))
                         {
                             // Wide solid frames lie inside the rectangle.
                             fill.frame = Region::Combine(
                                 fill.shape, Region(InflatedRect(r, -width)), RGN_DIFF);
                         }
                         else
                         {
                             // Dashes follow the whole outline, stepped only where seen.
                             fill.outline = {RectOutline(r)};
                         }
                     });
}

BOOL RoundRect(HDC hdc, int left, int top, int right, int bottom, int width, int height)
{
    GdiRecord(hdc, "RoundRect", {left, top, right, bottom, width, height});
    DeviceContext* dc = LookupDC(hdc);
    if (dc == nullptr)
        return FALSE;
    const RECT r = NormalisedDeviceRect(*dc, left, top, right, bottom);
    return DrawShape(*dc,
                     [&](ShapeFill& fill, const RECT& window)
                     {
                         // The corner ellipse's width scales by X and its height by Y, each made
                         // non-negative.
                         fill.shape = RoundRectCoverage(r, Magnitude(dc->ScaleX(width)),
                                                        Magnitude(dc->ScaleY(height)), window);
                         fill.bOutlineIsBoundary = true;
                     });
}

BOOL Ellipse(HDC hdc, int left, int top, int right, int bottom)
{
    GdiRecord(hdc, "Ellipse", {left, top, right, bottom});
    DeviceContext* dc = LookupDC(hdc);
    if (dc == nullptr)
        return FALSE;
    const RECT r = NormalisedDeviceRect(*dc, left, top, right, bottom);
    return DrawShape(*dc,
                     [&](ShapeFill& fill, const RECT& window)
                     {
                         fill.shape = EllipseCoverage(r, window);
                         fill.bOutlineIsBoundary = true;
                         // A solid one-pixel pen takes the boundary instead.
                         if (fill.pPen != nullptr && !fill.pPen->IsNull() &&
                             !fill.pPen->IsSolidThin())
                             fill.outline = EllipsePath(r, 0, 2 * kPi, window);
                     });
}

BOOL Arc(HDC hdc, int left, int top, int right, int bottom, int xStart, int yStart, int xEnd,
         int yEnd)
{
    GdiRecord(hdc, "Arc", {left, top, right, bottom, xStart, yStart, xEnd, yEnd});
    DeviceContext* dc = LookupDC(hdc);
    if (dc == nullptr)
        return FALSE;
    const RECT box = NormalisedDeviceRect(*dc, left, top, right, bottom);
    // Start and end points are mapped to device space before their angles are taken about the box.
    const POINT s = dc->ToDevice(xStart, yStart);
    const POINT e = dc->ToDevice(xEnd, yEnd);
    const double a0 = ScreenAngle(box, s.x, s.y);
    double sweep = NormaliseAngle(ScreenAngle(box, e.x, e.y) - a0);
    // A zero sweep means the start and end angles coincide, and the whole ellipse is drawn.
    if (sweep == 0)
        sweep = 2 * kPi;
    return DrawArc(*dc, box, a0, sweep);
}

BOOL AngleArc(HDC hdc, int x, int y, DWORD radius, FLOAT startAngle, FLOAT sweepAngle)
{
    // The float angles are saturated into integers only for the record. NaN records as 0.
    GdiRecord(hdc, "AngleArc",
              {x, y, radius, SaturatedCoordinate(double(startAngle)),
               SaturatedCoordinate(double(sweepAngle))});
    DeviceContext* dc = LookupDC(hdc);
    if (dc == nullptr || radius > 0x7FFFFFF)
        return FALSE;
    const double a0 = startAngle * kPi / 180.0;
    const double sweep = sweepAngle * kPi / 180.0;
    const double r = radius;
    // The sine is subtracted from y. For example, a start of 90 degrees with radius 10 puts the
    // start point at (x, y - 10).
    const POINT start{SaturatedCoordinate(std::round(x + r * std::cos(a0))),
                      SaturatedCoordinate(std::round(y - r * std::sin(a0)))};
    const POINT end{SaturatedCoordinate(std::round(x + r * std::cos(a0 + sweep))),
                    SaturatedCoordinate(std::round(y - r * std::sin(a0 + sweep)))};
    const POINT lead[2]{dc->State().current, start};
    // A line always joins the current position to the arc's start. Its result is not checked.
    DrawPolyline(hdc, lead, 2, false);
    // The box is a square 2*radius wide about the centre, in logical units, with edges saturated.
    const RECT logicalBox = InflatedRect(RECT{x, y, x, y}, int(radius));
    const RECT box = NormalisedDeviceRect(*dc, logicalBox.left, logicalBox.top, logicalBox.right,
                                          logicalBox.bottom);
    // A zero radius, a zero sweep, or a NaN or infinite angle skips the arc but still moves the
    // current position.
    if (radius > 0 && sweep != 0 && std::isfinite(a0) && std::isfinite(sweep))
        DrawArc(*dc, box, a0, OneTurnAtMost(sweep));
    dc->State().current = end;
    return TRUE;
}

int FillRect(HDC hdc, const RECT* rect, HBRUSH brush)
{
    GdiRecord(hdc, "FillRect",
              {rect ? rect->left : 0, rect ? rect->top : 0, rect ? rect->right : 0,
               rect ? rect->bottom : 0});
    DeviceContext* dc = LookupDC(hdc);
    if (dc == nullptr || rect == nullptr)
        return 0;
    // The rectangle is mapped here, so it is passed on as already in device coordinates.
    const RECT r = NormalisedDeviceRect(*dc, rect->left, rect->top, rect->right, rect->bottom);
    return FillWithBrush(hdc, Region(r), brush, true);
}

int FrameRect(HDC hdc, const RECT* rect, HBRUSH brush)
{
    DeviceContext* dc = LookupDC(hdc);
    if (dc == nullptr || rect == nullptr)
        return 0;
    const RECT r = NormalisedDeviceRect(*dc, rect->left, rect->top, rect->right, rect->bottom);
    // Removing the rectangle shrunk by one leaves a one-pixel border. {0,0,5,5} minus {1,1,4,4} is
    // that border.
    return FillWithBrush(hdc, Region::Combine(Region(r), Region(InflatedRect(r, -1)), RGN_DIFF),
                         brush, true);
}

BOOL InvertRect(HDC hdc, const RECT* rect)
{
    DeviceContext* dc = LookupDC(hdc);
    if (dc == nullptr || rect == nullptr)
        return FALSE;
    // The pixels are inverted whatever mix mode the DC holds.
    return InvertDeviceRegion(
        *dc, Region(NormalisedDeviceRect(*dc, rect->left, rect->top, rect->right, rect->bottom)));
}

BOOL FillRgn(HDC hdc, HRGN rgn, HBRUSH brush)
{
    GdiRegion* region = GdiLookupAs<GdiRegion>(rgn);
    if (region == nullptr)
        return FALSE;
    // The region is used as it stands, in device coordinates, with no mapping.
    return FillWithBrush(hdc, region->m_region, brush, true);
}

BOOL PaintRgn(HDC hdc, HRGN rgn)
{
    DeviceContext* dc = LookupDC(hdc);
    if (dc == nullptr)
        return FALSE;
    // The brush selected in the DC is used. If no valid brush is selected, FillWithBrush fails.
    return FillRgn(hdc, rgn, static_cast<HBRUSH>(dc->State().hBrush));
}

BOOL FrameRgn(HDC hdc, HRGN rgn, HBRUSH brush, int width, int height)
{
    GdiRegion* region = GdiLookupAs<GdiRegion>(rgn);
    // Frame widths below 1 fail before any DC lookup.
    if (region == nullptr || width < 1 || height < 1)
        return FALSE;
    return FillWithBrush(hdc, InnerFrame(region->m_region, width, height), brush, true);
}

BOOL InvertRgn(HDC hdc, HRGN rgn)
{
    DeviceContext* dc = LookupDC(hdc);
    GdiRegion* region = GdiLookupAs<GdiRegion>(rgn);
    if (dc == nullptr || region == nullptr)
        return FALSE;
    return InvertDeviceRegion(*dc, region->m_region);
}
