#include "MedImageBase.h"

#include "DicomLookupTable.h"
#include "ImageShow.h"
#include "LUTList.h"
#include "MetaImage.h"
#include "MouseTracker.h"
#include "PreviewViews.h"
#include "ViewLabel.h"

VIEWER_NAMESPACE_BEGIN

namespace
{

// One line per table, the current one marked "* ".
Lettra DescribeLUTs(const LUTList& tables)
{
    Lettra text;
    for (int at = 0; at < tables.GetCount(); ++at)
    {
        const DicomLookupTable* table = tables.GetAt(at);
        Lettra line = table->GetDescription();
        if (line.IsEmpty())
        {
            line.Format("WW:%d, WL:%d", table->GetWindowWidth(), table->GetWindowCenter());
        }
        text += (table == tables.GetCurrent() ? "* " : "") + line + "\r\n";
    }
    return text;
}

} // namespace

IMPLEMENT_DYNAMIC(MedImageBase, MetaView)

BEGIN_MESSAGE_MAP(MedImageBase, MetaView)
ON_WM_SIZE()
ON_WM_TIMER()
END_MESSAGE_MAP()

MedImageBase::MedImageBase()
    : m_pLeftTasks(std::make_unique<MouseTaskSet>(this)),
      m_pMiddleTasks(std::make_unique<MouseTaskSet>(this)),
      m_pRightTasks(std::make_unique<MouseTaskSet>(this)), m_EventSize("MedImage::Size"),
      m_EventClicked("MedImage::Activated")
{
    m_pRightTasks->SetTool(MouseTaskSet::enWindowLevelTool);
    for (Delegate* event :
         {&m_EventClicked, &m_EventWindowLevel, &m_EventInvert, &m_EventZoom, &m_EventPan,
          &m_EventFlipHorizontal, &m_EventFlipVertical, &m_EventRotate})
    {
        event->SetTrace(false);
    }
}

MedImageBase::~MedImageBase()
{
    if (m_hWnd != nullptr && m_nTimer != 0)
    {
        KillTimer(m_nTimer);
    }
}

bool MedImageBase::IsEmpty() const
{
    return m_pShow == nullptr;
}

int MedImageBase::LeftModifiers(UINT flags)
{
    return MouseTask::ModifiersOf(flags);
}

int MedImageBase::OtherModifiers(UINT flags)
{
    if ((flags & MK_CONTROL) != 0)
    {
        return MouseTask::ControlBit;
    }
    return (flags & MK_SHIFT) != 0 ? MouseTask::ShiftBit : 0;
}

void MedImageBase::FireSimple(Delegate& event)
{
    DelegateArgs args;
    event.Invoke(this, &args);
}

void MedImageBase::FireZoomEvents()
{
    PairArgs pan(m_ptPan.x, m_ptPan.y);
    m_EventPan.Invoke(this, &pan);
    ZoomArgs zoom(m_ptPan.x, m_ptPan.y, m_dZoom);
    m_EventZoom.Invoke(this, &zoom);
}

void MedImageBase::TakeFocus()
{
    if (GetFocus() != this)
    {
        SetFocus();
    }
}

void MedImageBase::PostCurrentMessageToParent()
{
    const MSG* msg = GetCurrentMessage();
    if (GetParent() != nullptr && msg != nullptr)
    {
        GetParent()->PostMessage(msg->message, msg->wParam, msg->lParam);
    }
}

// Annotations.

const Array<ImageShow::RoiPtr>* MedImageBase::ImageRois() const
{
    return m_pShow != nullptr ? &m_pShow->GetAnnotations() : nullptr;
}

void MedImageBase::ClearPaneAnnotations()
{
    m_PaneRois.RemoveAll();
    if (m_hWnd != nullptr)
    {
        Invalidate(TRUE);
    }
}

void MedImageBase::HideLabels()
{
    SetLabelsVisible(false);
    m_bOverlaysShown = false;
    ShowRuler(false);
    ShowTargetMark(false);
    Invalidate(TRUE);
}

void MedImageBase::ShowLabels()
{
    SetLabelsVisible(true);
    m_bOverlaysShown = true;
    ShowRuler(true);
    Invalidate(TRUE);
}

// Tools.

void MedImageBase::SetLeftButtonTool(int code)
{
    try
    {
        m_pLeftTasks->SetTool(code);
    }
    catch (...)
    {
    }
}

void MedImageBase::SetRightButtonTool(int code)
{
    try
    {
        m_pRightTasks->SetTool(code);
    }
    catch (...)
    {
    }
}

void MedImageBase::SetMiddleButtonTool(int code)
{
    try
    {
        m_pMiddleTasks->SetTool(code);
    }
    catch (...)
    {
    }
}

void MedImageBase::BuildImageLabels(ImageShow*) {}

void MedImageBase::ShowCineFrame(ImageShow* image)
{
    if (!TakeCineFrame(image) || m_hWnd == nullptr)
    {
        return;
    }
    CClientDC dc(this);
    Draw(&dc);
    ValidateRect(nullptr);
}

bool MedImageBase::TakeCineFrame(ImageShow* image)
{
    if (image == nullptr)
    {
        return false;
    }
    const std::unique_ptr<ImageShow> frame(image->Clone());
    image->CopyDisplayStateTo(*frame);
    if (m_dZoom > 0.0)
    {
        frame->SetZoom(m_dZoom);
        frame->SetPan(m_ptPan.x, m_ptPan.y);
        frame->SetDisplayMode(1);
    }
    if (m_pShow != nullptr)
    {
        DetachShow();
    }
    m_bOverlaysShown = false;
    m_bRulerShown = false;
    MetaView::AttachShow(frame.get());
    frame->InvokeChain();
    BuildImageLabels(frame.get());
    UpdateOrientationLabels(frame.get());
    BuildOverlayText();
    TakeDIBOf(*frame);
    // The frame is let go before it dies.
    GetPaintEvent().Remove(MakeAfterDrawHandler());
    frame->SetView(nullptr);
    m_pShow = nullptr;
    m_bCineFrame = true;
    return true;
}

void MedImageBase::DrawImage(CDC* pDC)
{
    if (m_pShow != nullptr || !m_bCineFrame)
    {
        m_bCineFrame = false;
        MetaView::DrawImage(pDC);
        return;
    }
    PaintTakenDIB(pDC);
}

Lettra MedImageBase::GetPromptText() const
{
    return Lettra();
}

void MedImageBase::AddPromptLabel(CViewPort& pane, const Lettra& prompt)
{
    if (!prompt.IsEmpty())
    {
        pane.GetLabels(ViewLabel::enTopLeft).AddHead(new ViewLabel(ViewLabel::enTopLeft, prompt));
    }
}

void MedImageBase::OnSize(UINT nType, int cx, int cy)
{
    MetaView::OnSize(nType, cx, cy);
    FireSimple(m_EventSize);
}

// Timed rectangle.

void MedImageBase::OnTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent == TimedRectTimer)
    {
        ClearTimedRect();
        return;
    }
    Default();
}

void MedImageBase::ClearTimedRect()
{
    if (m_nTimer != 0 && m_hWnd != nullptr)
    {
        KillTimer(m_nTimer);
    }
    m_nTimer = 0;
    if (!m_rcTimed.IsRectEmpty() && m_hWnd != nullptr)
    {
        Invalidate(TRUE);
    }
    m_rcTimed.SetRectEmpty();
}

void MedImageBase::SetTimedRect(const RECT* rect)
{
    ClearTimedRect();
    if (rect != nullptr)
    {
        m_rcTimed = *rect;
        m_crTimed = 0xFFFFFF;
        Invalidate(FALSE);
    }
}

void MedImageBase::ShowTimedRect(const RECT* rect)
{
    SetTimedRect(rect);
    if (rect != nullptr && m_hWnd != nullptr)
    {
        m_nTimer = SetTimer(TimedRectTimer, TimedRectPeriod, nullptr);
    }
}

void MedImageBase::DrawTimedRect(CDC* pDC)
{
    if (!m_rcTimed.IsRectEmpty())
    {
        DrawFrame(pDC, &m_rcTimed, m_crTimed);
    }
}

// Zoom commands.

void MedImageBase::ZoomFitInWindow()
{
    if (IsEmpty())
    {
        return;
    }
    UpdateFitFactor();
    m_dZoom = ClampZoom(m_dFitFactor);
    m_ptPan = CPoint(0, 0);
    CenterImage();
    ApplyViewToShow();
    CommitZoom();
    UpdateImage();
}

void MedImageBase::ZoomPixelByPixel()
{
    if (IsEmpty())
    {
        return;
    }
    m_dZoom = 1.0;
    m_ptPan = CPoint(0, 0);
    CenterImage();
    ApplyViewToShow();
    CommitZoom();
    UpdateImage();
}

// Lookup tables.

bool MedImageBase::SelectLUT(int index)
{
    MetaImage* image = m_pShow != nullptr ? m_pShow->GetMetaImage() : nullptr;
    if (image == nullptr || index < 0 || index >= image->GetLUTs().GetCount())
    {
        return false;
    }
    DicomLookupTable* table = image->GetLUTs().GetAt(index);
    if (!ApplyLookupTable(table) && image->GetLUTs().GetCurrent() != table)
    {
        return false;
    }
    RedrawImage();
    return true;
}

Lettra MedImageBase::GetAllLUTDescription() const
{
    const MetaImage* image = m_pShow != nullptr ? m_pShow->GetMetaImage() : nullptr;
    return image != nullptr ? DescribeLUTs(image->GetLUTs()) : Lettra();
}

Lettra MedImageBase::GetOriginalLUTDescription() const
{
    if (IsEmpty())
    {
        return Lettra();
    }
    // An image of the shown one's kind, decoded afresh, holds the tables
    // its kind of load gives.
    const std::unique_ptr<ImageShow> loaded(m_pShow->CloneForFrame(m_pShow->GetFrameIndex()));
    loaded->EnsureLoaded();
    const MetaImage* image = loaded->GetMetaImage();
    return image != nullptr ? DescribeLUTs(image->GetLUTs()) : Lettra();
}

// Output.

bool MedImageBase::SaveAsDicomFile(const char* path)
{
    return !IsEmpty() && m_pShow->SaveAsDicomFile(path);
}

bool MedImageBase::SaveAsBitmap(const char* path)
{
    return !IsEmpty() && m_pShow->SaveAsBitmap(path);
}

bool MedImageBase::SaveAsJPEG(const char* path)
{
    return !IsEmpty() && m_pShow->SaveAsJPEG(path);
}

// View changes and their events.

void MedImageBase::ResetView()
{
    m_bCineFrame = false;
    ClearTimedRect();
    ClearAllLabels();
    MetaView::ResetView();
}

void MedImageBase::CommitZoom()
{
    MetaView::CommitZoom();
    FireZoomEvents();
}

void MedImageBase::CommitPan()
{
    MetaView::CommitPan();
    PairArgs args(m_ptPan.x, m_ptPan.y);
    m_EventPan.Invoke(this, &args);
}

void MedImageBase::OnWindowLevelEnd()
{
    const MetaImage* image = m_pShow != nullptr ? m_pShow->GetMetaImage() : nullptr;
    if (image == nullptr || image->GetCurrentLUT() == nullptr)
    {
        return;
    }
    PairArgs args(image->GetWindowWidth(), image->GetWindowCenter());
    m_EventWindowLevel.Invoke(this, &args);
}

void MedImageBase::OnWindowLeveled(int, int)
{
    Invalidate(FALSE);
}

bool MedImageBase::AttachAgain()
{
    ImageShow* show = m_pShow;
    DetachShow();
    return AttachShow(show);
}

// Drags through the preview views.

void MedImageBase::Track(MouseTask* task, int button, POINT point)
{
    m_nDragButton = button;
    m_ptDragStart = point;
    const MSG* msg = GetCurrentMessage();
    m_nDragFlags = msg != nullptr ? UINT(msg->wParam) : 0;
    m_pDragTask = task;
    DragTracker tracker(this);
    tracker.Track(task, point, button);
    m_pDragTask = nullptr;
}

// The move that started the drag follows the press, so the view's task
// starts from where the pointer is.
void MedImageBase::ResendPress(CWnd* view)
{
    const MSG* move = m_pDragTask != nullptr ? &m_pDragTask->GetCurrentMessage() : nullptr;
    if (move != nullptr && move->message == WM_MOUSEMOVE)
    {
        view->PostMessage(WM_MOUSEMOVE, move->wParam, move->lParam);
    }
    // A view that does not cover the pane from its corner takes the press
    // in its own points.
    POINT press = m_ptDragStart;
    ClientToScreen(&press);
    view->ScreenToClient(&press);
    view->SendMessage(MouseTask::ButtonDownMessage(m_nDragButton), m_nDragFlags,
                      MAKELPARAM(short(press.x), short(press.y)));
}

// The previews are made visible, the zoom preview too: the drag's live
// picture is the preview's own painting, and a hidden child gets no paint,
// so the pane would stand still under the pointer until the release.
template <class View> bool MedImageBase::RunPreview(View& view, const char* name)
{
    if (!CreatePreview(view, name, WS_CHILD | WS_VISIBLE) || !view.InitFromPane(this))
    {
        DestroyPreview(view);
        return false;
    }
    ResendPress(&view);
    if (view.m_hWnd != nullptr)
    {
        view.ShowWindow(SW_HIDE);
    }
    DestroyPreview(view);
    return true;
}

bool MedImageBase::RunZoomPreview(bool pan, double* zoom, POINT* panOut)
{
    ZoomView view;
    view.SetPanTask(pan);
    if (!RunPreview(view, "ZoomView"))
    {
        return false;
    }
    *zoom = view.GetPaneZoom();
    *panOut = view.GetPan();
    return true;
}

bool MedImageBase::RunWindowLevelPreview(int* width, int* center)
{
    WindowLevelView view;
    if (!RunPreview(view, "WindowLevelView"))
    {
        return false;
    }
    *width = view.GetWindowWidth();
    *center = view.GetWindowCenter();
    return true;
}

void MedImageBase::ApplyDragResult(double zoom, POINT pan)
{
    m_dZoom = ClampZoom(zoom);
    m_ptPan = pan;
    ApplyViewToShow();
    UpdateImage();
    UpdateZoomText();
}

VIEWER_NAMESPACE_END
