#include "EditAnnotationTasks.h"

#include "CreateAnnotationTasks.h"
#include "MedImage.h"
#include "ORoiNote.h"
#include "ORoiProtractor.h"
#include "ORoiRegion.h"
#include "ORoiRuler.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

namespace pelivo
{

namespace
{

LONG SquaredDistance(POINT a, POINT b)
{
    const LONG dx = a.x - b.x;
    const LONG dy = a.y - b.y;
    return dx * dx + dy * dy;
}

// The largest part of the shift that keeps the span [low, high] within
// [first, last]; a span already beyond a limit is not pulled back to it.
int Limit(int shift, int low, int high, int first, int last)
{
    if (shift < 0)
    {
        return std::max(shift, std::min(0, first - low));
    }
    return std::min(shift, std::max(0, last - high));
}

} // namespace

EditTask::EditTask(int modifiers, MetaView* view, ORoiItem* roi, bool move)
    : AnnotationTask(modifiers, view), m_pRoi(roi), m_bMove(move)
{
}

bool EditTask::Accepts(const std::vector<POINT>&) const
{
    return true;
}

void EditTask::DrawMarks() {}

void EditTask::OnBegin(int x, int y)
{
    if (!HasImage() || m_pRoi == nullptr)
    {
        return;
    }
    m_bBegun = true;
    MedImage* pane = Pane();
    m_ptPress = pane->ScreenToImage(x, y);
    pane->GetImageScreenRect(&m_rcImage);
    m_Moving.clear();
    m_Start = TakePoints(m_ptPress);
    if (m_Moving.size() != m_Start.size())
    {
        m_Moving.assign(m_Start.size(), true);
    }
    const int code = m_pRoi->HitTest(m_ptPress.x, m_ptPress.y);
    if (code == enRoiHitBody || code == enRoiHitHandle)
    {
        TakeCursor(code == enRoiHitBody ? MoveCursor : ReshapeCursor);
    }
    BeginRubber();
    DrawMarks();
    m_Shown = m_Start;
    DrawShape(m_Shown);
}

void EditTask::OnMove(int x, int y, int, int, int startX, int startY)
{
    if (!m_bBegun)
    {
        return;
    }
    DrawShape(m_Shown);
    m_Shown = Shifted(x - startX, y - startY);
    DrawShape(m_Shown);
}

void EditTask::OnEnd(int x, int y, int, int, int startX, int startY)
{
    if (!m_bBegun)
    {
        return;
    }
    m_bBegun = false;
    DrawShape(m_Shown);
    DrawMarks();
    EndRubber();
    RestoreCursor();
    const std::vector<POINT> shape = Shifted(x - startX, y - startY);
    if ((x != startX || y != startY) && Accepts(shape))
    {
        std::vector<POINT> image;
        for (POINT point : shape)
        {
            image.push_back(Pane()->ScreenToImage(point.x, point.y));
        }
        Commit(image);
    }
    Repaint();
}

std::vector<POINT> EditTask::Shifted(int dx, int dy) const
{
    if (m_bMove && (m_nModifiers & ControlBit) != 0)
    {
        (std::abs(dx) >= std::abs(dy) ? dy : dx) = 0;
    }
    LONG left = std::numeric_limits<LONG>::max();
    LONG right = std::numeric_limits<LONG>::min();
    LONG top = left;
    LONG bottom = right;
    for (std::size_t at = 0; at < m_Start.size(); ++at)
    {
        if (m_Moving[at])
        {
            left = std::min(left, m_Start[at].x);
            right = std::max(right, m_Start[at].x);
            top = std::min(top, m_Start[at].y);
            bottom = std::max(bottom, m_Start[at].y);
        }
    }
    dx = Limit(dx, left, right, m_rcImage.left, m_rcImage.right);
    dy = Limit(dy, top, bottom, m_rcImage.top, m_rcImage.bottom);
    std::vector<POINT> shifted = m_Start;
    for (std::size_t at = 0; at < shifted.size(); ++at)
    {
        if (m_Moving[at])
        {
            shifted[at].x += dx;
            shifted[at].y += dy;
        }
    }
    return shifted;
}

void EditTask::MoveNote(SIZE offset)
{
    ORoiItem* label = m_pRoi->GetLabel();
    if (label == nullptr || label->GetKind() != enRoiNote || (offset.cx == 0 && offset.cy == 0))
    {
        return;
    }
    auto* note = static_cast<ORoiNote*>(label);
    const POINT at = note->GetTextPosition();
    note->MoveTo(at.x + offset.cx, at.y + offset.cy);
}

// Rulers.

RulerEditTask::RulerEditTask(int modifiers, MetaView* view, ORoiRuler* ruler, bool move)
    : EditTask(modifiers, view, ruler, move)
{
}

std::vector<POINT> RulerEditTask::TakePoints(POINT press)
{
    const auto* ruler = static_cast<ORoiRuler*>(m_pRoi);
    if (!IsMove())
    {
        const bool first = IsWithin(press, ruler->GetFirst(), EndReach);
        SetMoving({first, !first});
    }
    const MedImage* pane = Pane();
    return {pane->ImageToScreen(ruler->GetFirst().x, ruler->GetFirst().y),
            pane->ImageToScreen(ruler->GetSecond().x, ruler->GetSecond().y)};
}

void RulerEditTask::DrawShape(const std::vector<POINT>& points)
{
    DrawRubberLine(points[0], points[1]);
}

void RulerEditTask::Commit(const std::vector<POINT>& image)
{
    auto* ruler = static_cast<ORoiRuler*>(m_pRoi);
    ruler->SetPoints(image[0].x, image[0].y, image[1].x, image[1].y);
    ruler->UpdateLabel();
}

MoveRulerTask::MoveRulerTask(int modifiers, MetaView* view, ORoiRuler* ruler)
    : RulerEditTask(modifiers, view, ruler, true)
{
}

RulerEndTask::RulerEndTask(int modifiers, MetaView* view, ORoiRuler* ruler)
    : RulerEditTask(modifiers, view, ruler, false)
{
}

// Angles.

ProtractorEditTask::ProtractorEditTask(int modifiers, MetaView* view, ORoiProtractor* angle,
                                       bool move)
    : EditTask(modifiers, view, angle, move)
{
}

std::vector<POINT> ProtractorEditTask::TakePoints(POINT press)
{
    const auto* angle = static_cast<ORoiProtractor*>(m_pRoi);
    m_nTaken = 0;
    m_bTarget = false;
    if (!IsMove())
    {
        m_nTaken = IsWithin(press, angle->GetFirst(), PointReach)    ? 1
                   : IsWithin(press, angle->GetSecond(), PointReach) ? 2
                                                                     : 0;
        SetMoving({m_nTaken == 0, m_nTaken == 1, m_nTaken == 2});
        m_bTarget = (m_nModifiers & ControlBit) != 0;
    }
    const MedImage* pane = Pane();
    std::vector<POINT> points;
    for (POINT point : {angle->GetVertex(), angle->GetFirst(), angle->GetSecond()})
    {
        points.push_back(pane->ImageToScreen(point.x, point.y));
    }
    return points;
}

void ProtractorEditTask::DrawShape(const std::vector<POINT>& points)
{
    // Only the legs that move are drawn: both for the vertex or a move.
    if (IsMove() || m_nTaken != 2)
    {
        DrawRubberLine(points[0], points[1]);
    }
    if (IsMove() || m_nTaken != 1)
    {
        DrawRubberLine(points[0], points[2]);
    }
}

void ProtractorEditTask::DrawMarks()
{
    if (!m_bTarget)
    {
        return;
    }
    MedImage* pane = Pane();
    const POINT at = pane->ImageToScreen(m_ptPress.x, m_ptPress.y);
    CDC* dc = pane->GetClientDC();
    for (int ring = 1; ring <= TargetRings; ++ring)
    {
        pane->DrawCircleWithPen(dc, at.x, at.y, ring * TargetRingStep);
    }
    DrawRubberLine({at.x - TargetReach, at.y}, {at.x - TargetRingStep, at.y});
    DrawRubberLine({at.x + TargetRingStep, at.y}, {at.x + TargetReach, at.y});
    DrawRubberLine({at.x, at.y - TargetReach}, {at.x, at.y - TargetRingStep});
    DrawRubberLine({at.x, at.y + TargetRingStep}, {at.x, at.y + TargetReach});
}

void ProtractorEditTask::Commit(const std::vector<POINT>& image)
{
    auto* angle = static_cast<ORoiProtractor*>(m_pRoi);
    const POINT vertex = angle->GetVertex();
    angle->SetPoints(image[0], image[1], image[2]);
    angle->UpdateLabel();
    MoveNote({image[0].x - vertex.x, image[0].y - vertex.y});
}

MoveProtractorTask::MoveProtractorTask(int modifiers, MetaView* view, ORoiProtractor* angle)
    : ProtractorEditTask(modifiers, view, angle, true)
{
}

ProtractorPointTask::ProtractorPointTask(int modifiers, MetaView* view, ORoiProtractor* angle)
    : ProtractorEditTask(modifiers, view, angle, false)
{
}

// Rectangles, ellipses and the overlay bitmap.

BoxEditTask::BoxEditTask(int modifiers, MetaView* view, ORoiItem* roi, bool move, bool ellipse)
    : EditTask(modifiers, view, roi, move), m_bEllipse(ellipse)
{
}

std::vector<POINT> BoxEditTask::TakePoints(POINT)
{
    RECT box;
    Pane()->ImageToScreenRect(&box, &m_pRoi->GetBounds());
    if (IsMove())
    {
        return {POINT{box.left, box.top}, POINT{box.right, box.bottom}};
    }
    // The corner nearest the press moves; the opposite one stays.
    const POINT press = Pane()->ImageToScreen(m_ptPress.x, m_ptPress.y);
    const POINT corners[] = {
        {box.left, box.top}, {box.right, box.top}, {box.left, box.bottom}, {box.right, box.bottom}};
    int nearest = 0;
    for (int corner = 1; corner < 4; ++corner)
    {
        if (SquaredDistance(corners[corner], press) < SquaredDistance(corners[nearest], press))
        {
            nearest = corner;
        }
    }
    SetMoving({true, false});
    return {corners[nearest], corners[3 - nearest]};
}

void BoxEditTask::DrawShape(const std::vector<POINT>& points)
{
    DrawRubberBox(BoxOf(points[0], points[1], false), m_bEllipse);
}

bool BoxEditTask::Accepts(const std::vector<POINT>& points) const
{
    const LONG width = points[0].x - points[1].x;
    const LONG height = points[0].y - points[1].y;
    return IsMove() || width * width >= 6 || height * height >= 6;
}

void BoxEditTask::Commit(const std::vector<POINT>& image)
{
    const RECT old = m_pRoi->GetBounds();
    const RECT bounds = NormaliseRect(image[0], image[1]);
    m_pRoi->SetBounds(bounds);
    m_pRoi->InvalidateStatistics();
    MoveNote({bounds.left - old.left, bounds.bottom - old.bottom});
    if (m_pRoi->GetKind() == enRoiRectangle || m_pRoi->GetKind() == enRoiEllipse)
    {
        static_cast<ORoiRegion*>(m_pRoi)->KeepNoteInPane();
    }
}

MoveBoxTask::MoveBoxTask(int modifiers, MetaView* view, ORoiItem* roi)
    : BoxEditTask(modifiers, view, roi, true, false)
{
}

MoveEllipseTask::MoveEllipseTask(int modifiers, MetaView* view, ORoiItem* roi)
    : BoxEditTask(modifiers, view, roi, true, true)
{
}

ResizeBoxTask::ResizeBoxTask(int modifiers, MetaView* view, ORoiItem* roi)
    : BoxEditTask(modifiers, view, roi, false, false)
{
}

ResizeEllipseTask::ResizeEllipseTask(int modifiers, MetaView* view, ORoiItem* roi)
    : BoxEditTask(modifiers, view, roi, false, true)
{
}

// Notes.

MoveNoteTask::MoveNoteTask(int modifiers, MetaView* view, ORoiNote* note)
    : EditTask(modifiers, view, note, true)
{
}

std::vector<POINT> MoveNoteTask::TakePoints(POINT)
{
    const CRect box = NoteScreenBox(*static_cast<ORoiNote*>(m_pRoi), *Pane());
    m_BoxSize = box.Size();
    return {box.TopLeft()};
}

void MoveNoteTask::DrawShape(const std::vector<POINT>& points)
{
    const POINT corner = points[0];
    DrawRubberBox(CRect(corner, m_BoxSize), false);
}

void MoveNoteTask::Commit(const std::vector<POINT>& image)
{
    static_cast<ORoiNote*>(m_pRoi)->MoveTo(image[0].x, image[0].y);
}

} // namespace pelivo
