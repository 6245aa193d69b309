#include "ORoiRegion.h"

#include "ImagePane.h"
#include "RoiDrawing.h"

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <vector>

namespace pelivo
{

namespace
{

// The note of a region first stands at its bottom left, then just below
// (just above where the pane would cut it below).
constexpr int LabelDrop = 5;
// The name stands this far right of the region, in window pixels.
constexpr int NameGap = 4;
// Window pixels between a note the pane's edges pushed in and the pane's
// own labels and ruler.
constexpr int ReservedClearance = 2;

// A note moved from its corner to a place in window pixels, taken back to
// image pixels (the pane rounds): one image pixel further when the place
// maps back short of it, on the side it came from.
int Inward(LONG back, LONG place, LONG corner)
{
    if (place < corner && back > place)
    {
        return -1;
    }
    return place > corner && back < place ? 1 : 0;
}

// The box the pane's edges pushed in stands clear of the pane's own labels
// and ruler, inside the pane, at the nearest place where one of its edges
// (or two) meets theirs; where it has no such place it stays.
CPoint ClearOfReserved(ImagePane& pane, const CRect& inside, const CRect& box)
{
    std::vector<CRect> reserved = pane.GetReservedAreas();
    std::vector<LONG> lefts{box.left};
    std::vector<LONG> tops{box.top};
    for (CRect& area : reserved)
    {
        // The box's frame stands one pixel outside it.
        area.InflateRect(ReservedClearance + 1, ReservedClearance + 1);
        lefts.insert(lefts.end(), {area.left - box.Width(), area.right});
        tops.insert(tops.end(), {area.top - box.Height(), area.bottom});
    }
    const auto isClear = [&](const CRect& place)
    {
        CRect common;
        if (!common.IntersectRect(&place, &inside) || !(common == place))
        {
            return false;
        }
        return std::none_of(reserved.begin(), reserved.end(),
                            [&place](const CRect& area)
                            { return CRect().IntersectRect(&place, &area) != FALSE; });
    };
    CPoint nearest = box.TopLeft();
    LONG shortest = std::numeric_limits<LONG>::max();
    for (const LONG left : lefts)
    {
        for (const LONG top : tops)
        {
            const LONG distance = std::abs(left - box.left) + std::abs(top - box.top);
            if (distance < shortest && isClear(CRect(CPoint(left, top), box.Size())))
            {
                nearest = CPoint(left, top);
                shortest = distance;
            }
        }
    }
    return nearest;
}

} // namespace

ORoiRegion::ORoiRegion(RoiOwner* owner, int kind, const char* nameFormat, const RECT& bounds)
    : ORoiMeasure(owner, kind), m_nameFormat(nameFormat)
{
    m_bounds = bounds;
    FillName(nameFormat);
}

ORoiItem* ORoiRegion::Clone(RoiOwner* owner) const
{
    ORoiRegion* copy = nullptr;
    if (m_kind == enRoiEllipse)
    {
        copy = new ORoiEllipse(owner, m_bounds.left, m_bounds.top, m_bounds.right, m_bounds.bottom);
    }
    else
    {
        copy =
            new ORoiRectangle(owner, m_bounds.left, m_bounds.top, m_bounds.right, m_bounds.bottom);
    }
    CloneNoteInto(*copy, owner);
    return copy;
}

void ORoiRegion::Draw(CDC* pDC)
{
    const RoiDrawing drawing(*this, pDC);
    if (!drawing.IsReady())
    {
        return;
    }
    const RECT box = drawing.ToScreen(m_bounds);
    drawing.DrawShaded(
        [&](int offset, COLORREF colour)
        {
            RECT shape = box;
            OffsetRect(&shape, offset, offset);
            if (m_kind == enRoiEllipse)
            {
                drawing.Pane().DrawEllipse(pDC, &shape, colour);
            }
            else
            {
                drawing.Pane().DrawFrame(pDC, &shape, colour);
            }
        });
    drawing.DrawName({box.right + NameGap, (box.top + box.bottom) / 2}, m_name);
}

template <typename Move> void ORoiRegion::MoveCorners(Move move)
{
    SIZE image;
    if (!GetImageSize(image))
    {
        return;
    }
    MoveBounds(NormaliseRect(move(POINT{m_bounds.left, m_bounds.top}, image),
                             move(POINT{m_bounds.right, m_bounds.bottom}, image)));
}

void ORoiRegion::FlipVertical()
{
    MoveCorners(FlipPointVertical);
}

void ORoiRegion::FlipHorizontal()
{
    MoveCorners(FlipPointHorizontal);
}

void ORoiRegion::Rotate(int direction)
{
    MoveCorners([direction](POINT point, SIZE image)
                { return RotatePoint(point, image, direction); });
}

void ORoiRegion::MoveBounds(const RECT& bounds)
{
    m_bounds = bounds;
    InvalidateStatistics();
}

void ORoiRegion::UpdateLabel()
{
    if (m_statisticsValid)
    {
        return;
    }
    m_statisticsValid = 1;
    ComputeStatistics();
    if (GetNote() == nullptr)
    {
        CreateLabel();
    }
    SetNoteTexts();
    KeepNoteInPane();
}

void ORoiRegion::SetNumber(int number)
{
    NumberAs(number, m_nameFormat);
    InvalidateStatistics();
}

void ORoiRegion::CreateLabel()
{
    MakeNote(m_bounds.left, m_bounds.bottom)->MoveTo(m_bounds.left, m_bounds.bottom + LabelDrop);
    KeepNoteInPane();
}

void ORoiRegion::KeepNoteInPane()
{
    ORoiNote* note = GetNote();
    ImagePane* pane = m_owner != nullptr && m_owner->HasPane() ? m_owner->GetPane() : nullptr;
    CWnd* window = pane != nullptr ? pane->GetPaneWnd() : nullptr;
    if (note == nullptr || window == nullptr || window->m_hWnd == nullptr)
    {
        return;
    }
    CRect client;
    window->GetClientRect(&client);
    // A region the pane does not show leaves its note where it is.
    CRect region;
    pane->ImageToScreenRect(&region, &m_bounds);
    CRect shown;
    if (!shown.IntersectRect(&region, &client))
    {
        return;
    }
    // The box's frame stands one pixel outside it.
    client.DeflateRect(1, 1);
    const RECT& bounds = note->GetBounds();
    const SIZE size{bounds.right - bounds.left, bounds.bottom - bounds.top};
    const POINT at = note->GetTextPosition();
    const POINT corner = pane->ImageToScreen(at.x, at.y);
    POINT place = corner;
    if (place.y + size.cy > client.bottom)
    {
        // Above the region rather than over it, where there is room.
        place.y = pane->ImageToScreen(m_bounds.left, m_bounds.top - LabelDrop).y - size.cy;
    }
    place.x = std::max(client.left, std::min(place.x, client.right - size.cx));
    place.y = std::max(client.top, std::min(place.y, client.bottom - size.cy));
    if (place.x == corner.x && place.y == corner.y)
    {
        return;
    }
    place = ClearOfReserved(*pane, client, CRect(place, size));
    // Back to image pixels a pixel further in where the pane's rounding
    // would leave the box short of the place.
    const POINT image = pane->ScreenToImage(place.x, place.y);
    const POINT back = pane->ImageToScreen(image.x, image.y);
    note->MoveTo(image.x + Inward(back.x, place.x, corner.x),
                 image.y + Inward(back.y, place.y, corner.y));
}

Lettra ORoiRegion::GetLabelText() const
{
    Lettra text;
    if (!m_name.IsEmpty())
    {
        text = m_name;
        text += "=";
    }
    if (m_statistics)
    {
        text += m_statistics->GetText();
    }
    else
    {
        text.AppendFormat("标注 <%d,%d> <%d,%d>", int(m_bounds.left), int(m_bounds.top),
                          int(m_bounds.right), int(m_bounds.bottom));
    }
    return text;
}

ORoiRectangle::ORoiRectangle(RoiOwner* owner, int left, int top, int right, int bottom)
    : ORoiRegion(owner, enRoiRectangle, "RT%d", {left, top, right, bottom})
{
    ComputeStatistics();
}

ORoiEllipse::ORoiEllipse(RoiOwner* owner, int left, int top, int right, int bottom)
    : ORoiRegion(owner, enRoiEllipse, "EL%d", {left, top, right, bottom})
{
}

} // namespace pelivo
