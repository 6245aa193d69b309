#include "CreateAnnotationTasks.h"

#include "ImageShow.h"
#include "MedImage.h"
#include "NoteEditor.h"
#include "ORoiNote.h"
#include "ORoiRegion.h"

#include <cstdlib>

namespace pelivo
{

namespace
{

bool IsWithinDrag(POINT end, POINT start, int limit)
{
    return std::abs(end.x - start.x) <= limit && std::abs(end.y - start.y) <= limit;
}

} // namespace

CRect NoteScreenBox(const ORoiNote& note, const MedImage& pane)
{
    const POINT origin = pane.ImageToScreen(note.GetTextPosition().x, note.GetTextPosition().y);
    const RECT& bounds = note.GetBounds();
    return CRect(origin.x, origin.y, origin.x + (bounds.right - bounds.left),
                 origin.y + (bounds.bottom - bounds.top));
}

// The ruler.

CreateRulerTask::~CreateRulerTask() = default;

POINT CreateRulerTask::Constrain(POINT point, POINT start) const
{
    if ((m_nModifiers & ControlBit) == 0)
    {
        return point;
    }
    if (std::abs(point.x - start.x) < std::abs(point.y - start.y))
    {
        point.x = start.x;
    }
    else
    {
        point.y = start.y;
    }
    return point;
}

void CreateRulerTask::OnBegin(int x, int y)
{
    m_pRuler.reset();
    if (!HasImage())
    {
        return;
    }
    TakeCursor(DrawCursor);
    MedImage* pane = Pane();
    m_pRuler = std::make_unique<ORoiRuler>(pane->GetShow());
    const POINT image = pane->ScreenToImage(x, y);
    m_pRuler->SetPoints(image.x, image.y, image.x, image.y);
    m_pRuler->CreateLabel();
    DrawLive(POINT{x, y}, POINT{x, y});
}

void CreateRulerTask::OnMove(int x, int y, int, int, int startX, int startY)
{
    if (m_pRuler == nullptr)
    {
        return;
    }
    const POINT start = {startX, startY};
    const POINT end = Constrain(POINT{x, y}, start);
    MedImage* pane = Pane();
    const POINT first = pane->ScreenToImage(start.x, start.y);
    const POINT second = pane->ScreenToImage(end.x, end.y);
    m_pRuler->SetPoints(first.x, first.y, second.x, second.y);
    m_pRuler->UpdateLabel();
    // The label, drawn as it is, cannot be taken off by drawing it again:
    // the pane is painted anew under the live ruler.
    Repaint();
    DrawLive(start, end);
}

void CreateRulerTask::DrawLive(POINT start, POINT end)
{
    BeginRubber();
    Pane()->DrawHollowSquareOnClientDC(start.x, start.y, MarkHalf);
    DrawRubberLine(start, end);
    EndRubber();
    if (ORoiNote* note = m_pRuler->GetNote())
    {
        note->DrawNow();
    }
}

void CreateRulerTask::OnEnd(int x, int y, int, int, int startX, int startY)
{
    if (m_pRuler == nullptr)
    {
        return;
    }
    RestoreCursor();
    const POINT start = {startX, startY};
    const POINT end = Constrain(POINT{x, y}, start);
    if (IsWithinDrag(end, start, MinDrag))
    {
        m_pRuler.reset();
    }
    else
    {
        MedImage* pane = Pane();
        const POINT first = pane->ScreenToImage(start.x, start.y);
        const POINT second = pane->ScreenToImage(end.x, end.y);
        m_pRuler->SetPoints(first.x, first.y, second.x, second.y);
        m_pRuler->UpdateLabel();
        ORoiRuler* ruler = m_pRuler.release();
        pane->AddAnnotation(ruler, true);
        ruler->Select(true);
    }
    Repaint();
    FireTaskEnded();
}

// Rectangles and ellipses.

CreateRegionTask::CreateRegionTask(int modifiers, MetaView* view, int kind, int squareFlag)
    : AnnotationTask(modifiers, view), m_nKind(kind), m_nSquareFlag(squareFlag)
{
}

bool CreateRegionTask::IsLargeEnough(const RECT& rect)
{
    const int width = rect.right - rect.left;
    const int height = rect.bottom - rect.top;
    return width != 0 && height != 0 && 2 * width > 5;
}

// A region measures image pixels only: the box stops where the image does,
// as an edit keeps a region on the image, so that no pixel outside counts in
// its statistics and area.
CRect CreateRegionTask::BoxTo(POINT end, POINT start) const
{
    const CRect box = BoxOf(start, end, (m_nModifiers & m_nSquareFlag) != 0);
    CRect image;
    Pane()->GetImageScreenRect(&image);
    CRect onImage;
    onImage.IntersectRect(&box, &image);
    return onImage;
}

void CreateRegionTask::OnBegin(int x, int y)
{
    m_bBegun = HasImage();
    if (!m_bBegun)
    {
        return;
    }
    TakeCursor(DrawCursor);
    m_rcShown = CRect(x, y, x, y);
    BeginRubber();
    DrawRubberBox(m_rcShown, m_nKind == enRoiEllipse);
}

void CreateRegionTask::OnMove(int x, int y, int, int, int startX, int startY)
{
    if (!m_bBegun)
    {
        return;
    }
    DrawRubberBox(m_rcShown, m_nKind == enRoiEllipse);
    m_rcShown = BoxTo(POINT{x, y}, POINT{startX, startY});
    DrawRubberBox(m_rcShown, m_nKind == enRoiEllipse);
}

void CreateRegionTask::OnEnd(int x, int y, int, int, int startX, int startY)
{
    if (!m_bBegun)
    {
        return;
    }
    m_bBegun = false;
    DrawRubberBox(m_rcShown, m_nKind == enRoiEllipse);
    EndRubber();
    RestoreCursor();
    const CRect box = BoxTo(POINT{x, y}, POINT{startX, startY});
    MedImage* pane = Pane();
    RECT image = {};
    if (IsLargeEnough(box))
    {
        pane->ScreenToImageRect(&image, box);
    }
    if (IsLargeEnough(image))
    {
        ORoiItem* region = MakeRegion(image);
        region->EnsureStatistics();
        static_cast<ORoiMeasure*>(region)->CreateLabel();
        pane->AddAnnotation(region, true);
        region->Select(true);
    }
    FireTaskEnded();
}

ORoiItem* CreateRegionTask::MakeRegion(const RECT& image) const
{
    ImageShow* show = Pane()->GetShow();
    if (m_nKind == enRoiEllipse)
    {
        return new ORoiEllipse(show, image.left, image.top, image.right, image.bottom);
    }
    return new ORoiRectangle(show, image.left, image.top, image.right, image.bottom);
}

CreateRectangleTask::CreateRectangleTask(int modifiers, MetaView* view)
    : CreateRegionTask(modifiers, view, enRoiRectangle, ControlBit)
{
}

// The ellipse squares with a flag of its own, which no key of the loops
// sets: Ctrl draws an ellipse as it is.
CreateEllipseTask::CreateEllipseTask(int modifiers, MetaView* view)
    : CreateRegionTask(modifiers, view, enRoiEllipse, 4)
{
}

// Notes.

void CreateNoteTask::OnBegin(int, int) {}

void CreateNoteTask::OnMove(int, int, int, int, int, int) {}

void CreateNoteTask::OnEnd(int, int, int, int, int startX, int startY)
{
    if (HasImage())
    {
        NoteEditor::Open(*Pane(), POINT{startX, startY});
        FireTaskEnded();
    }
}

} // namespace pelivo
