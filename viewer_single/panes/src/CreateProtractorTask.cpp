#include "CreateProtractorTask.h"

#include "ImageShow.h"
#include "MedImage.h"
#include "MouseTracker.h"
#include "ORoiProtractor.h"

namespace pelivo
{

namespace
{

// Drawing modes of the pane's client DC.
constexpr int InvertMode = 0;
constexpr int CopyMode = 2;

bool SamePoint(POINT a, POINT b)
{
    return a.x == b.x && a.y == b.y;
}

} // namespace

CreateProtractorTask::CreateProtractorTask(MedImage* pane, int modifiers)
    : AnnotationTask(modifiers, pane), m_pPane(pane),
      m_pProtractor(std::make_unique<ORoiProtractor>(pane->GetShow()))
{
}

CreateProtractorTask::~CreateProtractorTask() = default;

bool CreateProtractorTask::IsPriority() const
{
    return true;
}

void CreateProtractorTask::Track(POINT start)
{
    SetButton(enLeftButton);
    ClickSequenceTracker(m_pPane).Track(this, start);
}

void CreateProtractorTask::DrawLeg(POINT to)
{
    m_pPane->DrawLineOnClientDC(m_vertex.x, m_vertex.y, to.x, to.y);
}

void CreateProtractorTask::OnBegin(int x, int y)
{
    SetCursor(::LoadCursorA(nullptr, IDC_CROSS));
    m_vertex = m_first = m_second = POINT{x, y};
    m_nStage = 0;
    m_bBegun = true;
    m_pPane->SetRasterMode(InvertMode);
    m_pPane->SetPenWidth(1);
    m_pPane->DrawHollowSquareOnClientDC(x, y, MarkHalf);
    DrawLeg(m_first);
}

void CreateProtractorTask::OnMove(int x, int y, int, int, int, int)
{
    if (!m_bBegun || m_nStage > 1)
    {
        return;
    }
    POINT& moving = m_nStage == 0 ? m_first : m_second;
    DrawLeg(moving);
    moving = POINT{x, y};
    DrawLeg(moving);
}

void CreateProtractorTask::OnClickUp(int x, int y, int, int, int, int)
{
    const POINT point = {x, y};
    if (!m_bBegun || SamePoint(point, m_vertex))
    {
        // A click at the vertex: its leg is placed by the next click.
        return;
    }
    if (m_nStage == 0)
    {
        DrawLeg(m_first);
        m_first = point;
        m_pPane->SetRasterMode(CopyMode);
        DrawLeg(m_first);
        m_pPane->SetRasterMode(InvertMode);
        m_second = m_vertex;
        m_nStage = 1;
        return;
    }
    if (m_nStage == 1)
    {
        DrawLeg(m_second);
        m_second = point;
        DrawLeg(m_second);
        m_nStage = 2;
        Stop();
    }
}

void CreateProtractorTask::EraseMarks()
{
    m_pPane->SetRasterMode(InvertMode);
    m_pPane->DrawHollowSquareOnClientDC(m_vertex.x, m_vertex.y, MarkHalf);
    DrawLeg(m_nStage == 0 ? m_first : m_second);
    m_pPane->SetRasterMode(CopyMode);
}

void CreateProtractorTask::OnEnd(int, int, int, int, int, int)
{
    if (!m_bBegun)
    {
        return;
    }
    m_bBegun = false;
    EraseMarks();
    if (m_nStage == 2 && HandOver())
    {
        m_pProtractor.reset();
    }
    m_pPane->Invalidate(FALSE);
    FireTaskEnded();
}

bool CreateProtractorTask::HandOver()
{
    ImageShow* show = m_pPane->GetShow();
    const POINT vertex = m_pPane->ScreenToImage(m_vertex.x, m_vertex.y);
    const POINT first = m_pPane->ScreenToImage(m_first.x, m_first.y);
    const POINT second = m_pPane->ScreenToImage(m_second.x, m_second.y);
    if (show == nullptr || SamePoint(vertex, first) || SamePoint(vertex, second) ||
        SamePoint(first, second))
    {
        return false;
    }
    m_pProtractor->SetPoints(vertex, first, second);
    m_pProtractor->CreateLabel();
    m_pProtractor->SetSelected(true);
    m_pPane->AddAnnotation(m_pProtractor.release(), false);
    return true;
}

} // namespace pelivo
