/*
 * Shows one medical image with its annotations in an MFC pane and turns mouse, key and menu input
 * into actions on them. Each button press runs three delegate events in turn: before, main and
 * after. The main left, middle and right handlers send the press to a pane annotation, an image
 * annotation, the shutter mask or the current task of that button's task list. Keys and annotation
 * commands go to the selected annotations and otherwise go up to the parent window. Hit testing,
 * hover and painting all walk the annotation lists from the tail, so the last one added counts as
 * topmost. Painting records the rectangle each annotation drew, and later hovers and paints rely
 * on those rectangles.
 */
#include "MedImage.h"

#include "AgeFromDate.h"
#include "DICOMImage.h"
#include "DefaultLabels.h"
#include "MetaImage.h"
#include "MetaMatrix.h"
#include "MouseTracker.h"
#include "PreviewViews.h"
#include "QuillonLog.h"
#include "ViewerLibrary.h"
#include "WinClipboard.h"

#include <algorithm>
#include <cstring>
#include <vector>

IMPLEMENT_DYNCREATE(MedImage, MedImageBase)

BEGIN_MESSAGE_MAP(MedImage, MedImageBase)
ON_WM_MOUSEMOVE()
ON_WM_LBUTTONDOWN()
ON_WM_MBUTTONDOWN()
ON_WM_RBUTTONDOWN()
ON_WM_LBUTTONDBLCLK()
ON_WM_MBUTTONDBLCLK()
ON_WM_RBUTTONDBLCLK()
ON_WM_KEYDOWN()
ON_WM_KEYUP()
ON_WM_INITMENUPOPUP()
END_MESSAGE_MAP()

namespace
{

// A bounds-checked lookup that returns null for the -1 that hit tests report on a miss and for any
// index past the end. This lets DispatchHit reject a bad index without checking it again.
ORoi* RoiAt(const Array<ImageShow::RoiPtr>& rois, int index)
{
    return index >= 0 && index < rois.GetCount() ? rois.GetAt(index).get() : nullptr;
}

// What a press at a hit would do, as a cursor.
HCURSOR CursorOfHit(int code, bool locked)
{
    // A locked target and any hit code not listed below keep the arrow, which shows that a press
    // would not move or resize anything.
    LPCSTR cursor = IDC_ARROW;
    if (!locked)
    {
        switch (code)
        {
        case enHitBody:
        case enHitLabel:
            cursor = IDC_SIZEALL;
            break;
        case enHitHandle:
            cursor = IDC_CROSS;
            break;
        case enHitEdgeX:
            cursor = IDC_SIZEWE;
            break;
        case enHitEdgeY:
            cursor = IDC_SIZENS;
            break;
        default:
            break;
        }
    }
    return LoadCursorA(nullptr, cursor);
}

// The codes a press on the shutter acts on.
bool IsMaskHit(int code)
{
    // Any other nonzero code from the shutter's HitTestDefault is ignored by both hover and the
    // left press, so the press falls through to the mouse tasks.
    return code == enHitBody || code == enHitHandle || code == enHitEdgeX || code == enHitEdgeY;
}

// The text of a label item: prefix, value and postfix; empty without a
// value.
Lettra TagItemText(const ImageShow& show, const ImageTag::TagMetaItem& item)
{
    // An AGE item returns its value bare, without prefix or postfix. It reads one tag and, when
    // that is empty, hands two other tag values to AgeFromDate.
    if (item.strType.CompareNoCase("AGE") == 0)
    {
        const Lettra age = show.GetDicomValue(0x0010, 0x1010);
        return !age.IsEmpty() ? age
                              : AgeFromDate(show.GetDicomValue(0x0008, 0x0020).constBuffer(),
                                            show.GetDicomValue(0x0010, 0x0030).constBuffer());
    }
    const Lettra value = ReadableValue(show.GetDicomImage(), item.nGroup, item.nElement,
                                       show.GetDicomValue(item.nGroup, item.nElement));
    // Example: a prefix "W: ", a value "400" and an empty postfix give "W: 400". An empty value
    // stays empty, so AddTagLabels leaves the item out.
    return value.IsEmpty() ? value : item.strPrefix + value + item.strPostfix;
}

} // namespace

MedImage::MedImage()
{
    // Tracing is turned off on these events and on the per-button ones below, likely because mouse
    // events fire very often.
    for (Delegate* event : {&m_EventUndo, &m_EventImageChanged, &m_EventAnnotations[0],
                            &m_EventAnnotations[1], &m_EventAnnotations[2]})
    {
        event->SetTrace(false);
    }
    for (int button = 0; button < 3; ++button)
    {
        m_EventButtonDown[button].SetTrace(false);
        m_EventDoubleClick[button].SetTrace(false);
    }
    // Only the main events get handlers here; the before and after events of each button start
    // empty. Only the left button gets a double-click handler, since middle and right
    // double-clicks are posted to the parent.
    m_EventButtonDown[0].Add(
        MakeHandler(this, &MedImage::OnEventLeftButtonDown, "MedImage::OnEventLeftButtonDown"));
    m_EventButtonDown[1].Add(
        MakeHandler(this, &MedImage::OnEventMiddleButtonDown, "MedImage::OnEventMiddleButtonDown"));
    m_EventButtonDown[2].Add(
        MakeHandler(this, &MedImage::OnEventRightButtonDown, "MedImage::OnEventRightButtonDown"));
    m_EventDoubleClick[0].Add(
        MakeHandler(this, &MedImage::OnEventLeftButtonDblClk, "MedImage::OnEventLeftButtonDblClk"));
}

MedImage::~MedImage() = default;

BOOL MedImage::PreCreateWindow(CREATESTRUCT& cs)
{
    return MedImageBase::PreCreateWindow(cs);
}

int MedImage::ButtonIndex(int button)
{
    // Clamps into 0..2 so the three-slot event arrays are never overrun. For example, -1 maps to 0
    // and 5 maps to 2.
    return button < 0 ? 0 : (button > 2 ? 2 : button);
}

// Messages.

void MedImage::OnMouseMove(UINT nFlags, CPoint point)
{
    // The default window procedure runs first. Everything after it is extra handling.
    Default();
    if (!IsEmpty() && m_bAutoFocus)
    {
        TakeFocus();
    }
    // A priority task skips hover entirely. Otherwise the pane annotations are tried first, then
    // the image annotations, then the mask. The first one that claims the point sets the cursor
    // and ends the move, and the current task never sees it.
    if (!m_pLeftTasks->IsPriority() &&
        (HoverPaneAnnotations(nFlags, point.x, point.y) ||
         HoverImageAnnotations(nFlags, point.x, point.y) || HoverMask(nFlags, point.x, point.y)))
    {
        return;
    }
    // Nothing is under the cursor, so any earlier highlight is taken off before the task handles
    // the move.
    SetHovered(nullptr);
    m_pLeftTasks->OnMouseMove(nFlags, point.x, point.y);
}

void MedImage::FireButtonDown(int button, UINT flags, CPoint point)
{
    MouseArgs args(flags, point.x, point.y);
    const int index = ButtonIndex(button);
    // Handlers added to the before event run ahead of the built-in OnEvent*ButtonDown handlers,
    // and handlers on the after event run once those finish.
    m_EventBefore[index].Invoke(this, &args);
    m_EventButtonDown[index].Invoke(this, &args);
    m_EventAfter[index].Invoke(this, &args);
}

void MedImage::OnLButtonDown(UINT nFlags, CPoint point)
{
    FireButtonDown(MouseTask::enLeftButton, nFlags, point);
}

void MedImage::OnMButtonDown(UINT nFlags, CPoint point)
{
    FireButtonDown(MouseTask::enMiddleButton, nFlags, point);
}

void MedImage::OnRButtonDown(UINT nFlags, CPoint point)
{
    FireButtonDown(MouseTask::enRightButton, nFlags, point);
}

void MedImage::OnLButtonDblClk(UINT nFlags, CPoint point)
{
    Default();
    MouseArgs args(nFlags, point.x, point.y);
    // Only the left slot exists, because the other double-clicks are posted to the parent instead.
    m_EventDoubleClick[0].Invoke(this, &args);
}

void MedImage::OnMButtonDblClk(UINT, CPoint)
{
    PostCurrentMessageToParent();
}

void MedImage::OnRButtonDblClk(UINT, CPoint)
{
    PostCurrentMessageToParent();
}

void MedImage::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    // Enter is taken only if a selected annotation takes it. Delete first removes the selected
    // image annotations, and OnDeleteKey runs only when none were removed.
    if (nChar == VK_RETURN && OnEnterKey())
    {
        return;
    }
    if (nChar == VK_DELETE && (DeleteSelectedRois() > 0 || OnDeleteKey()))
    {
        return;
    }
    // Every other key, and any Enter or Delete that nothing took, is offered to the selected
    // annotations and otherwise posted to the parent.
    if (!OfferKeyToSelected(nChar, nRepCnt, nFlags))
    {
        PostCurrentMessageToParent();
    }
}

void MedImage::OnKeyUp(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    // A key release is handled the same way, except that the offer loop stops at the first
    // annotation that takes it.
    if (!OfferKeyToSelected(nChar, nRepCnt, nFlags, true))
    {
        PostCurrentMessageToParent();
    }
}

bool MedImage::OnEnterKey()
{
    return OfferKeyToSelected(VK_RETURN, 1, 0);
}

bool MedImage::OfferKeyToSelected(UINT key, UINT repeat, UINT flags, bool up)
{
    // Held, so that an annotation a key removes stays alive until the
    // others had it.
    std::vector<ImageShow::RoiPtr> selected;
    // The image list is gathered before the pane list, so selected image annotations get the key
    // first.
    for (const Array<ImageShow::RoiPtr>* rois : {ImageRois(), PaneRois()})
    {
        for (auto* node = rois != nullptr ? rois->GetHead() : nullptr; node != nullptr;
             node = node->next)
        {
            if (node->item->IsSelected())
            {
                selected.push_back(node->item);
            }
        }
    }
    bool taken = false;
    for (const ImageShow::RoiPtr& roi : selected)
    {
        // The call comes before "|| taken", so a key press still reaches every selected annotation
        // after one has taken it. A release stops at the first taker.
        taken =
            (up ? roi->OnKeyUp(key, repeat, flags) : roi->OnKeyDown(key, repeat, flags)) || taken;
        if (taken && up)
        {
            break;
        }
    }
    if (taken)
    {
        // The redraw is done without erasing, and listeners hear of a change rather than an add or
        // a removal.
        Invalidate(FALSE);
        FireAnnotationEvent(enAnnotationChanged);
    }
    return taken;
}

void MedImage::FireAnnotationEvent(int which)
{
    // Any other value is dropped, which keeps the index inside m_EventAnnotations.
    if (which >= enAnnotationAdded && which <= enAnnotationsRemoved)
    {
        FireSimple(m_EventAnnotations[which]);
    }
}

BOOL MedImage::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const UINT command = LOWORD(wParam);
    // Annotation commands are handled here only when something can receive them. Otherwise the id
    // falls through to the switch, then the base class, then the parent.
    if (command >= enCmdToTail && command <= enCmdLabelToggle && HasRoiCommandTarget())
    {
        RunRoiCommand(int(command));
        return TRUE;
    }
    switch (command)
    {
    case enCmdShowOverlays:
    case enCmdHideOverlays:
        ShowOverlays(command == enCmdShowOverlays);
        return TRUE;
    case enCmdRepaint:
        Invalidate(TRUE);
        return TRUE;
    case enCmdCopy:
        CopyToClipboard();
        return TRUE;
    case enCmdZoomPixelByPixel:
        ZoomPixelByPixel();
        return TRUE;
    case enCmdZoomFit:
        ZoomFitInWindow();
        return TRUE;
    default:
        break;
    }
    // Anything the base class does not handle is sent to the parent, and it counts as handled
    // whatever the parent does with it.
    if (MetaView::OnCommand(wParam, lParam))
    {
        return TRUE;
    }
    // What the pane does not handle is its view's to handle.
    if (GetParent() != nullptr)
    {
        GetParent()->SendMessage(WM_COMMAND, wParam, lParam);
        return TRUE;
    }
    return FALSE;
}

// The popup menu the view builds for the pane: its commands come back to
// the pane, so they show what they would do here.
void MedImage::OnInitMenuPopup(CMenu* pPopupMenu, UINT, BOOL bSysMenu)
{
    // The system menu is left untouched.
    if (bSysMenu || pPopupMenu == nullptr)
    {
        return;
    }
    const bool target = HasRoiCommandTarget();
    for (UINT at = 0; at < pPopupMenu->GetMenuItemCount(); ++at)
    {
        const UINT id = pPopupMenu->GetMenuItemID(int(at));
        if (id == enCmdShowOverlays || id == enCmdHideOverlays)
        {
            // Example: with overlays hidden, the Show item gets (true == false), which leaves it
            // unchecked, and the Hide item gets (false == false), which checks it.
            const bool on = (id == enCmdShowOverlays) == m_bOverlaysShown;
            pPopupMenu->CheckMenuItem(at, MF_BYPOSITION | (on ? MF_CHECKED : MF_UNCHECKED));
        }
        else if (id >= enCmdToTail && id <= enCmdLabelToggle)
        {
            // Annotation commands are greyed out unless RunRoiCommand would have a target.
            pPopupMenu->EnableMenuItem(at, MF_BYPOSITION | (target ? MF_ENABLED : MF_GRAYED));
        }
    }
}

bool MedImage::HasRoiCommandTarget() const
{
    // The popup target is the shutter if the menu was opened on it, else the annotation it was
    // opened on. m_PopupRoi expires if that annotation is destroyed in the meantime, and the code
    // then falls back to any selected annotation.
    if (m_bPopupOnMask ? GetShutter() != nullptr : !m_PopupRoi.expired())
    {
        return true;
    }
    for (const Array<ImageShow::RoiPtr>* rois : {ImageRois(), PaneRois()})
    {
        for (auto* node = rois != nullptr ? rois->GetHead() : nullptr; node != nullptr;
             node = node->next)
        {
            if (node->item->IsSelected())
            {
                return true;
            }
        }
    }
    return false;
}

// The annotation the popup was opened on, else the shutter it was opened
// on, else every selected annotation.
bool MedImage::RunRoiCommand(int command)
{
    // The order of precedence matches HasRoiCommandTarget, so an enabled command always reaches
    // the target the menu check found.
    ORoi* mask = m_bPopupOnMask ? GetShutter() : nullptr;
    if (mask != nullptr)
    {
        return FinishRoiCommand(mask->OnCommand(command));
    }
    if (const ImageShow::RoiPtr popup = m_PopupRoi.lock())
    {
        return FinishRoiCommand(popup->OnCommand(command));
    }
    std::vector<ImageShow::RoiPtr> selected;
    for (const Array<ImageShow::RoiPtr>* rois : {ImageRois(), PaneRois()})
    {
        for (auto* node = rois != nullptr ? rois->GetHead() : nullptr; node != nullptr;
             node = node->next)
        {
            if (node->item->IsSelected())
            {
                selected.push_back(node->item);
            }
        }
    }
    bool taken = false;
    // A command may reorder the list: the targets were taken first.
    for (const ImageShow::RoiPtr& roi : selected)
    {
        taken = roi->OnCommand(command) || taken;
    }
    return FinishRoiCommand(taken);
}

// Any command that is taken causes a full redraw and fires the removed event, whether or not
// anything was actually removed.
bool MedImage::FinishRoiCommand(bool taken)
{
    if (taken)
    {
        Invalidate(TRUE);
        FireAnnotationEvent(enAnnotationsRemoved);
    }
    return taken;
}

UINT MedImage::PopupMenuAt(POINT point)
{
    // Each right click recomputes the popup target from scratch. Otherwise an earlier target could
    // receive commands from a menu opened somewhere else.
    m_PopupRoi.reset();
    m_bPopupOnMask = false;
    int index = -1;
    // Hit testing here both selects and deselects the others, so the annotation under the cursor
    // becomes the only selected one in its list before its menu opens.
    if (m_bOverlaysShown && HitTestPaneAnnotations(point.x, point.y, &index, true, true) != 0)
    {
        m_PopupRoi = m_PaneRois.GetAt(index);
        return enPaneAnnotationMenu;
    }
    if (m_bOverlaysShown && HitTestImageAnnotations(point.x, point.y, &index, true, true) != 0)
    {
        // ImageRois() cannot be null here, because HitTestImageAnnotations returns 0 when it is.
        m_PopupRoi = ImageRois()->GetAt(index);
        return enAnnotationMenu;
    }
    // The shutter is checked even with overlays hidden, and any nonzero code counts here, unlike
    // IsMaskHit.
    ORoi* mask = GetShutter();
    if (mask != nullptr && mask->HitTestDefault(point.x, point.y, 0) != 0)
    {
        m_bPopupOnMask = true;
        return enShutterMenu;
    }
    // The returned id is sent to the parent as WM_COMMAND by OnEventRightButtonDown.
    return enImageMenu;
}

// Hover.

void MedImage::SetHovered(const ImageShow::RoiPtr& roi)
{
    // m_Hovered is weak, so an annotation that was deleted while hovered comes back as null here
    // rather than dangling.
    const ImageShow::RoiPtr before = m_Hovered.lock();
    if (before == roi)
    {
        return;
    }
    // The highlight changes the look of the two alone: what they covered
    // is painted again, not the pane.
    for (const ImageShow::RoiPtr& changed : {before, roi})
    {
        if (changed != nullptr)
        {
            // The old annotation is un-highlighted and the new one highlighted. Each area is
            // invalidated from the rectangle DrawAnnotation recorded at the last paint.
            changed->SetHighlighted(changed == roi, false);
            InvalidateRect(&changed->GetDrawnRect(), FALSE);
        }
    }
    m_Hovered = roi;
}

bool MedImage::HoverList(const Array<ImageShow::RoiPtr>* rois, int x, int y)
{
    int index = -1;
    // Hidden overlays cannot be hovered. The test neither selects nor deselects anything.
    const int code =
        rois != nullptr && m_bOverlaysShown ? HitTestList(*rois, x, y, &index, false, false) : 0;
    if (code == 0)
    {
        return false;
    }
    // The index is valid because HitTestList sets it to the hit position whenever the code is
    // nonzero.
    const ImageShow::RoiPtr roi = rois->GetAt(index);
    SetHovered(roi);
    ::SetCursor(CursorOfHit(code, roi->IsLocked()));
    return true;
}

bool MedImage::HoverPaneAnnotations(UINT, int x, int y)
{
    return HoverList(PaneRois(), x, y);
}

bool MedImage::HoverImageAnnotations(UINT, int x, int y)
{
    return HoverList(ImageRois(), x, y);
}

bool MedImage::HoverMask(UINT, int x, int y)
{
    ORoi* mask = GetShutter();
    // Unlike annotation hover, the mask reacts even while overlays are hidden.
    const int code = mask != nullptr ? mask->HitTestDefault(x, y, 0) : 0;
    if (!IsMaskHit(code))
    {
        return false;
    }
    // The mask takes the hover, so any annotation highlight is removed.
    SetHovered(nullptr);
    ::SetCursor(CursorOfHit(code, mask->IsLocked()));
    return true;
}

// Button handling.

void MedImage::OnEventLeftButtonDown(const void*, DelegateArgs* args)
{
    // Arguments of any other type are ignored.
    const auto* mouse = dynamic_cast<MouseArgs*>(args);
    if (mouse == nullptr)
    {
        return;
    }
    const POINT point = {mouse->m_nX, mouse->m_nY};
    TakeFocus();
    const int modifiers = LeftModifiers(mouse->m_nFlags);
    FireSimple(m_EventClicked);
    // A left press forgets the popup target. Commands that arrive without a new right click then
    // go to the selection.
    m_PopupRoi.reset();
    m_bPopupOnMask = false;
    // An empty pane has nothing to hit, so the first task tracks the press.
    if (IsEmpty())
    {
        Track(m_pLeftTasks->GetFirstTask(), MouseTask::enLeftButton, point);
        return;
    }
    MouseTask* current = m_pLeftTasks->GetCurrentTask();
    // A priority task takes every press. The selection is dropped, and annotations and the shutter
    // are not hit tested.
    if (current != nullptr && m_pLeftTasks->IsPriority())
    {
        if (ClearSelection())
        {
            Invalidate(TRUE);
        }
        m_pLeftTasks->SetModifiers(modifiers);
        Track(current, MouseTask::enLeftButton, point);
        return;
    }
    if (m_bOverlaysShown)
    {
        int index = -1;
        // The first test, which does not select, only decides which list was hit. The second test
        // selects the annotation and gives its hit code. A pane hit always leaves just that
        // annotation selected.
        if (HitTestPaneAnnotations(point.x, point.y, &index, false, false) != 0)
        {
            const int code = HitTestPaneAnnotations(point.x, point.y, &index, true, true);
            DispatchPaneRoiHit(modifiers, point.x, point.y, code, index);
            return;
        }
        if (HitTestImageAnnotations(point.x, point.y, &index, false, false) != 0)
        {
            // Shift or Ctrl adds to the selection.
            const int code =
                HitTestImageAnnotations(point.x, point.y, &index, true, modifiers == 0);
            DispatchRoiHit(modifiers, point.x, point.y, code, index);
            return;
        }
        // A press on an empty spot over the image drops any selection.
        if (ClearSelection())
        {
            Invalidate(TRUE);
        }
    }
    ORoi* mask = GetShutter();
    const int maskCode = mask != nullptr ? mask->HitTestDefault(point.x, point.y, 0) : 0;
    // The shutter gets the press only for the codes IsMaskHit accepts, and only if OnHit reports
    // that it took the press.
    if (IsMaskHit(maskCode) && mask->OnHit(maskCode, mouse->m_nFlags, point.x, point.y))
    {
        FireAnnotationEvent(enAnnotationsRemoved);
        return;
    }
    // A Ctrl press that hit nothing starts no task.
    if ((modifiers & MouseTask::ControlBit) != 0)
    {
        FireSimple(m_EventClicked);
        return;
    }
    if ((modifiers & MouseTask::ShiftBit) != 0)
    {
        MouseTask* first = m_pLeftTasks->GetFirstTask();
        // A Shift press always goes to the first task, with the Shift bit added to that task's own
        // modifiers.
        first->SetModifiers(first->GetModifiers() | MouseTask::ShiftBit);
        Track(first, MouseTask::enLeftButton, point);
        return;
    }
    m_pLeftTasks->SetModifiers(modifiers);
    if (current != nullptr)
    {
        Track(current, MouseTask::enLeftButton, point);
    }
}

void MedImage::OnEventMiddleButtonDown(const void*, DelegateArgs* args)
{
    const auto* mouse = dynamic_cast<MouseArgs*>(args);
    FireSimple(m_EventClicked);
    TakeFocus();
    // The middle and right buttons have no annotation handling. They only track the current task
    // of their own list.
    if (mouse == nullptr || IsEmpty() || m_pMiddleTasks->GetCurrentTask() == nullptr)
    {
        return;
    }
    m_pMiddleTasks->SetModifiers(OtherModifiers(mouse->m_nFlags));
    Track(m_pMiddleTasks->GetCurrentTask(), MouseTask::enMiddleButton,
          POINT{mouse->m_nX, mouse->m_nY});
}

void MedImage::OnEventRightButtonDown(const void*, DelegateArgs* args)
{
    const auto* mouse = dynamic_cast<MouseArgs*>(args);
    FireSimple(m_EventClicked);
    TakeFocus();
    if (IsEmpty())
    {
        if (GetParent() != nullptr)
        {
            // An empty pane asks the parent for its own menu id.
            GetParent()->SendMessage(WM_COMMAND, enEmptyPaneMenu, 0);
        }
        return;
    }
    if (mouse == nullptr || m_pRightTasks->GetCurrentTask() == nullptr)
    {
        return;
    }
    const POINT point = {mouse->m_nX, mouse->m_nY};
    m_pRightTasks->SetModifiers(OtherModifiers(mouse->m_nFlags));
    Track(m_pRightTasks->GetCurrentTask(), MouseTask::enRightButton, point);
    POINT now;
    GetCursorPos(&now);
    ScreenToClient(&now);
    // A click without a drag asks the view for the menu of what it hit.
    if (now.x == point.x && now.y == point.y && GetParent() != nullptr)
    {
        GetParent()->SendMessage(WM_COMMAND, PopupMenuAt(point), 0);
    }
}

void MedImage::OnEventLeftButtonDblClk(const void*, DelegateArgs* args)
{
    const auto* mouse = dynamic_cast<MouseArgs*>(args);
    int index = -1;
    // The double-click acts as Enter on the current selection. The hit test does not select, so
    // the left press that came before it has already done the selecting.
    if (mouse != nullptr && m_bOverlaysShown &&
        HitTestImageAnnotations(mouse->m_nX, mouse->m_nY, &index, false, false) != 0)
    {
        OnEnterKey();
        return;
    }
    PostCurrentMessageToParent();
}

// Drags through the preview views.

void MedImage::BeginZoomDrag()
{
    // The timed rectangle is cleared first so that it is not part of the picture the preview
    // starts from.
    ClearTimedRect();
    double zoom = m_dZoom;
    POINT pan = m_ptPan;
    // The preview works on copies, and the pane's zoom and pan change only if the preview ran and
    // changed one of them.
    if (RunZoomPreview(false, &zoom, &pan) && (zoom != m_dZoom || CPoint(pan) != m_ptPan))
    {
        ApplyDragResult(zoom, pan);
    }
}

void MedImage::BeginPanDrag()
{
    ClearTimedRect();
    // At zoom levels in (0, 1] the whole picture fits, so the image window itself is moved. Larger
    // zooms pan inside a preview view.
    if (m_dZoom > 0.0 && m_dZoom <= 1.0)
    {
        MoveImageWindow();
        return;
    }
    // Visible from the start, as every preview (RunPreview): it is the
    // drag's live picture.
    DIBPanView view;
    // If creating or initialising the preview fails, it is torn down and the pan stays as it was.
    if (!CreatePreview(view, "PanView", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN) ||
        !view.InitFromPane(this))
    {
        DestroyPreview(view);
        return;
    }
    // The press is replayed into the preview, which drives the drag. The pan the view ended at is
    // then applied with the zoom unchanged.
    ResendPress(&view);
    DestroyPreview(view);
    ApplyDragResult(m_dZoom, view.GetPan());
}

// The whole picture fits a window of its own: the drag moves that window
// over a black backdrop, and the pan follows its corner.
void MedImage::MoveImageWindow()
{
    CRect client;
    GetClientRect(&client);
    // The black backdrop fills the client area and is disabled, so it takes no input during the
    // drag.
    BlackView black;
    if (!black.Create(nullptr, "BlackView", WS_CHILD | WS_VISIBLE | WS_DISABLED | WS_CLIPCHILDREN,
                      client, this, 0))
    {
        return;
    }
    CRect image;
    GetImageScreenRect(&image);
    MoveWindowPanView view;
    // The moving view is a child of the backdrop and is placed at the image's screen rectangle.
    if (!view.Create(nullptr, "PanView", WS_CHILD | WS_CLIPCHILDREN, image, &black, 0) ||
        !view.InitFromPane(this))
    {
        DestroyPreview(view);
        DestroyPreview(black);
        return;
    }
    // The view is shown only once it is initialised, and the backdrop is painted before the drag
    // starts.
    view.ShowWindow(SW_SHOW);
    black.UpdateWindow();
    ResendPress(&view);
    // Example: the image rectangle starts at (40,30) and the view's pan ends at (70,20). That
    // gives a move of (30,-10), which is added to m_ptPan.
    const CSize moved = view.GetPan() - view.GetPaneImageRect().TopLeft();
    DestroyPreview(view);
    DestroyPreview(black);
    ApplyDragResult(m_dZoom, m_ptPan + moved);
}

void MedImage::OnWindowLevelStart(int* width, int* center)
{
    ClearTimedRect();
    MetaView::OnWindowLevelStart(width, center);
    // The -1 values mean the preview gave nothing. Only a positive width is applied, and
    // OnWindowLevelEnd runs either way.
    int leftWidth = -1;
    int leftCenter = -1;
    if (RunWindowLevelPreview(&leftWidth, &leftCenter) && leftWidth > 0)
    {
        // The caller's outputs are written only when both pointers are given, but the pane's
        // window and level are set in either case.
        if (width != nullptr && center != nullptr)
        {
            *width = leftWidth;
            *center = leftCenter;
        }
        SetWindowLevel(leftWidth, leftCenter);
    }
    OnWindowLevelEnd();
}

// View changes and their events.

void MedImage::FlipHorizontal()
{
    MetaView::FlipHorizontal();
    // Orientation labels are rebuilt after every flip or rotation, before the redraw and before
    // listeners hear of it.
    UpdateOrientationLabels(m_pShow);
    Invalidate(TRUE);
    FireSimple(m_EventFlipHorizontal);
}

void MedImage::FlipVertical()
{
    MetaView::FlipVertical();
    UpdateOrientationLabels(m_pShow);
    Invalidate(TRUE);
    FireSimple(m_EventFlipVertical);
}

void MedImage::Rotate(int quarterTurns)
{
    MetaView::Rotate(quarterTurns);
    UpdateOrientationLabels(m_pShow);
    Invalidate(TRUE);
    // The quarter-turn count goes to listeners as the first value of the pair.
    PairArgs args(quarterTurns, 0);
    m_EventRotate.Invoke(this, &args);
}

void MedImage::Invert()
{
    MetaView::Invert();
    Invalidate(TRUE);
    FireSimple(m_EventInvert);
}

bool MedImage::AttachShow(ImageShow* show)
{
    ClearTimedRect();
    // The old show is detached only when a different one replaces it. Attaching the same show
    // again keeps its state.
    if (m_pShow != nullptr && m_pShow != show)
    {
        DetachShow();
    }
    const bool attached = MetaView::AttachShow(show);
    if (attached)
    {
        // Labels are rebuilt only after a successful attach, but listeners hear of the change even
        // when the attach fails.
        BuildImageLabels(show);
        BuildOverlayText();
        UpdateOrientationLabels(show);
    }
    PointerDelegateArgs args(show);
    m_EventImageChanged.Invoke(this, &args);
    return attached;
}

void MedImage::ReleaseImageData()
{
    ClearTimedRect();
    // A selection would outlive the picture it was made on.
    DeselectAll(ImageRois());
    MetaView::ReleaseImageData();
}

// Annotations.

void MedImage::ClearAnnotations()
{
    if (m_pShow != nullptr)
    {
        m_pShow->ClearAnnotations();
        Invalidate(TRUE);
    }
}

void MedImage::AddAnnotationShared(const ImageShow::RoiPtr& roi, bool redraw)
{
    // A null annotation or a pane without a show is ignored, and no event fires.
    if (m_pShow == nullptr || roi == nullptr)
    {
        return;
    }
    m_pShow->AddAnnotation(roi);
    if (redraw)
    {
        // Without a redraw the annotation appears at the next paint, but listeners still hear of
        // it now.
        Invalidate(FALSE);
    }
    FireAnnotationEvent(enAnnotationAdded);
}

void MedImage::AddAnnotation(ORoi* roi, bool redraw)
{
    if (m_pShow == nullptr)
    {
        // Nothing would own it.
        delete roi;
        return;
    }
    // From here on the shared pointer owns the raw annotation.
    AddAnnotationShared(ImageShow::RoiPtr(roi), redraw);
}

bool MedImage::RemoveAnnotation(ORoi* roi)
{
    // Returns false, with no redraw and no event, when the show does not delete the annotation.
    if (m_pShow == nullptr || roi == nullptr || !m_pShow->DeleteAnnotation(roi))
    {
        return false;
    }
    Invalidate(TRUE);
    FireAnnotationEvent(enAnnotationsRemoved);
    return true;
}

bool MedImage::RemoveAnnotationForced(ORoi* roi)
{
    if (m_pShow == nullptr || roi == nullptr || !m_pShow->RemoveAnnotation(roi))
    {
        return false;
    }
    Invalidate(TRUE);
    FireAnnotationEvent(enAnnotationsRemoved);
    return true;
}

void MedImage::AddPaneAnnotation(ORoi* roi)
{
    if (roi != nullptr)
    {
        // Pane annotations live in the pane's own list, not in the show, and are drawn above the
        // image's.
        m_PaneRois.AddTail(ImageShow::RoiPtr(roi));
        Invalidate(FALSE);
        FireAnnotationEvent(enAnnotationAdded);
    }
}

bool MedImage::RemovePaneAnnotation(ORoi* roi)
{
    for (auto* node = m_PaneRois.GetHead(); node != nullptr; node = node->next)
    {
        if (node->item.get() == roi)
        {
            // The local copy keeps the annotation alive while it is taken out of the node that
            // held it.
            const ImageShow::RoiPtr held = node->item;
            m_PaneRois.Remove(held);
            Invalidate(TRUE);
            FireAnnotationEvent(enAnnotationsRemoved);
            return true;
        }
    }
    return false;
}

bool MedImage::OnDeleteKey()
{
    // Returning false sends a Delete that removed nothing on to the selected annotations and then
    // to the parent.
    return false;
}

int MedImage::HitTestList(const Array<ImageShow::RoiPtr>& rois, int x, int y, int* index,
                          bool select, bool deselectOthers)
{
    // The walk starts at the tail, so the annotation drawn last, on top, wins. Example: with three
    // annotations where the point hits those at 0 and 2, the index is 2 and the loop stops there.
    int hit = -1;
    int code = 0;
    // Node by node: a walk by index would count along the list again at
    // each step.
    int at = rois.GetCount() - 1;
    for (auto* node = rois.GetTail(); node != nullptr && code == 0; node = node->prev, --at)
    {
        ORoi* roi = node->item.get();
        // The mask is the shutter layer's, not an annotation to pick.
        if (roi->GetOwner() != nullptr && roi->GetOwner()->GetMask() == roi)
        {
            continue;
        }
        code = roi->HitTestDefault(x, y, 0);
        hit = code != 0 ? at : -1;
    }
    if (index != nullptr)
    {
        *index = hit;
    }
    if (code == 0 || !select)
    {
        return code;
    }
    // A second pass selects the hit annotation and, if asked, deselects every other selected one
    // in the same list.
    at = 0;
    for (auto* node = rois.GetHead(); node != nullptr; node = node->next, ++at)
    {
        ORoi* roi = node->item.get();
        if (at == hit)
        {
            roi->Select(false);
        }
        else if (deselectOthers && roi->IsSelected())
        {
            roi->Deselect(false);
        }
    }
    return code;
}

int MedImage::HitTestImageAnnotations(int x, int y, int* index, bool select, bool deselectOthers)
{
    const Array<ImageShow::RoiPtr>* rois = ImageRois();
    if (rois == nullptr)
    {
        return 0;
    }
    const int code = HitTestList(*rois, x, y, index, select, deselectOthers);
    // A redraw is needed only when selection may have changed.
    if (code != 0 && select)
    {
        Invalidate(FALSE);
    }
    return code;
}

int MedImage::HitTestPaneAnnotations(int x, int y, int* index, bool select, bool deselectOthers)
{
    const int code = HitTestList(m_PaneRois, x, y, index, select, deselectOthers);
    if (code != 0 && select)
    {
        Invalidate(FALSE);
    }
    return code;
}

bool MedImage::DispatchHit(const Array<ImageShow::RoiPtr>& rois, int modifiers, int x, int y,
                           int code, int index)
{
    ORoi* roi = RoiAt(rois, index);
    if (roi == nullptr || code == 0)
    {
        return false;
    }
    // Example: ShiftBit alone gives MK_SHIFT | MK_LBUTTON. The left button flag is always
    // included, because only the left press dispatches hits.
    const UINT flags = ((modifiers & MouseTask::ShiftBit) != 0 ? MK_SHIFT : 0) |
                       ((modifiers & MouseTask::ControlBit) != 0 ? MK_CONTROL : 0) | MK_LBUTTON;
    if (!roi->OnHit(code, int(flags), x, y))
    {
        return false;
    }
    // Listeners hear of any hit that was taken as a removal.
    FireAnnotationEvent(enAnnotationsRemoved);
    return true;
}

bool MedImage::DispatchRoiHit(int modifiers, int x, int y, int code, int index)
{
    const Array<ImageShow::RoiPtr>* rois = ImageRois();
    return rois != nullptr && DispatchHit(*rois, modifiers, x, y, code, index);
}

bool MedImage::DispatchPaneRoiHit(int modifiers, int x, int y, int code, int index)
{
    return DispatchHit(m_PaneRois, modifiers, x, y, code, index);
}

bool MedImage::ClearSelection()
{
    // The image list is deselected on a separate line so that the || on the next line cannot skip
    // the pane list.
    const bool image = DeselectAll(ImageRois());
    return DeselectAll(PaneRois()) || image;
}

bool MedImage::DeselectAll(const Array<ImageShow::RoiPtr>* rois)
{
    bool any = false;
    for (auto* node = rois != nullptr ? rois->GetHead() : nullptr; node != nullptr;
         node = node->next)
    {
        if (node->item->IsSelected())
        {
            node->item->Deselect(false);
            any = true;
        }
    }
    return any;
}

int MedImage::DeleteSelectedRois()
{
    if (m_pShow == nullptr)
    {
        return 0;
    }
    // Only the show's annotations are deleted, not the pane's. They are gathered first, because
    // deleting while walking would break the walk.
    std::vector<ORoi*> selected;
    for (auto* node = m_pShow->GetAnnotations().GetHead(); node != nullptr; node = node->next)
    {
        if (node->item->IsSelected())
        {
            selected.push_back(node->item.get());
        }
    }
    int removed = 0;
    for (ORoi* roi : selected)
    {
        removed += m_pShow->DeleteAnnotation(roi) ? 1 : 0;
    }
    if (removed > 0)
    {
        Invalidate(TRUE);
        ::SetCursor(GetLibraryCursor(32512));
        FireAnnotationEvent(enAnnotationsRemoved);
    }
    return removed;
}

void MedImage::DrawOverlayLayerAbove(CDC* pDC)
{
    // The base layer draws first, then the annotations if shown. The timed rectangle is drawn
    // last, above everything.
    MedImageBase::DrawOverlayLayerAbove(pDC);
    if (m_bOverlaysShown)
    {
        for (ORoi* roi : GetAnnotationsToPaint())
        {
            DrawAnnotation(pDC, *roi);
        }
    }
    DrawTimedRect(pDC);
}

std::vector<ORoi*> MedImage::GetAnnotationsToPaint()
{
    CRgn open;
    open.CreateRectRgn(0, 0, 0, 0);
    // part marks a paint that covers only part of the pane. The open region is the part still to
    // paint, and it shrinks as annotations in front cover it.
    const bool part = GetPaintArea(&open);
    CRect openBox;
    open.GetRgnBox(&openBox);
    CRgn hidden;
    hidden.CreateRectRgn(0, 0, 0, 0);
    std::vector<ORoi*> shown;
    // The pane's own are drawn over the image's.
    for (const Array<ImageShow::RoiPtr>* rois : {PaneRois(), ImageRois()})
    {
        // The walk is topmost first: pane tail to head, then image tail to head. It ends early
        // once a partial paint has nothing left open.
        for (auto* node = rois != nullptr ? rois->GetTail() : nullptr;
             node != nullptr && !(part && openBox.IsRectEmpty()); node = node->prev)
        {
            ORoi* roi = node->item.get();
            CRect common;
            // The mask is drawn by the shutter layer.
            if ((m_pShow != nullptr && roi == m_pShow->GetMask()) ||
                (part && !(common.IntersectRect(&openBox, &roi->GetDrawnRect()) &&
                           open.RectInRegion(&roi->GetDrawnRect()))))
            {
                continue;
            }
            shown.push_back(roi);
            // Whatever an accepted annotation covers is removed from the open area, so annotations
            // fully hidden behind it are skipped. A full paint skips nothing but the mask.
            if (part && !::IsRectEmpty(&roi->GetCoveredRect()))
            {
                hidden.SetRectRgn(&roi->GetCoveredRect());
                open.CombineRgn(&open, &hidden, RGN_DIFF);
                open.GetRgnBox(&openBox);
            }
        }
    }
    // Reversing gives bottom-to-top order, so drawing in sequence keeps the topmost last.
    std::reverse(shown.begin(), shown.end());
    return shown;
}

void MedImage::DrawAnnotation(CDC* pDC, ORoi& roi)
{
    // The drawn area wraps Draw, so what the annotation painted is recorded in screen terms.
    BeginDrawnArea();
    roi.Draw(pDC);
    DrawnArea drawn = EndDrawnArea();
    // What an annotation paints onto the DC itself (an overlay bitmap)
    // stays within its rectangle.
    RECT own;
    roi.GetRect(&own);
    CRect screen;
    ImageToScreenRect(&screen, &own);
    drawn.touched |= screen;
    // These rectangles are what SetHovered invalidates and what the next GetAnnotationsToPaint
    // tests against.
    roi.SetDrawnRects(drawn.touched, drawn.covered);
}

// Labels.

void MedImage::ClearImageLabels()
{
    // Three corners are cleared outright. The bottom-left corner keeps its special read-out
    // labels.
    for (int position : {ViewLabel::enTopLeft, ViewLabel::enTopRight, ViewLabel::enBottomRight})
    {
        ClearLabels(position);
    }
    Array<ViewLabel*>& bottomLeft = GetLabels(ViewLabel::enBottomLeft);
    std::vector<ViewLabel*> own;
    // The labels are copied out first, because removing them while walking the list would break
    // the walk.
    for (auto* node = bottomLeft.GetHead(); node != nullptr; node = node->next)
    {
        own.push_back(node->item);
    }
    for (ViewLabel* label : own)
    {
        bool special = false;
        for (int slot = 0; slot < enSpecialLabelCount; ++slot)
        {
            special = special || GetSpecialLabel(slot) == label;
        }
        if (!special)
        {
            bottomLeft.Remove(label);
            delete label;
        }
    }
}

void MedImage::BuildImageLabels(ImageShow* show)
{
    ClearImageLabels();
    if (show == nullptr || show->IsEmpty())
    {
        return;
    }
    // The items are chosen by one tag value of the show. Without an image tag or a matching set,
    // the default labels are used.
    const ImageTag::ModalityItems* items =
        m_pImageTag != nullptr
            ? m_pImageTag->GetModalityItems(show->GetDicomValue(0x0008, 0x0060).constBuffer())
            : nullptr;
    if (items == nullptr)
    {
        BuildDefaultLabels(show);
        return;
    }
    // These are the corner positions in the order the item sets are stored.
    const int positions[ImageTag::CornerCount] = {ViewLabel::enTopLeft, ViewLabel::enTopRight,
                                                  ViewLabel::enBottomLeft,
                                                  ViewLabel::enBottomRight};
    for (int corner = 0; corner < ImageTag::CornerCount; ++corner)
    {
        AddTagLabels(show, items->items[corner], positions[corner]);
    }
    // The read-outs stay the bottom lines of their corner.
    Array<ViewLabel*>& bottomLeft = GetLabels(ViewLabel::enBottomLeft);
    for (int slot : {enSizeLabel, enWindowLevelLabel, enRatioLabel})
    {
        if (ViewLabel* label = GetSpecialLabel(slot))
        {
            bottomLeft.Remove(label);
            bottomLeft.AddTail(label);
        }
    }
}

// Items of one line share it, joined by ", "; a line without any text
// stays, empty, so that the lines below keep their rows.
void MedImage::AddTagLabels(ImageShow* show, const Array<ImageTag::TagMetaItem>& items,
                            int position)
{
    std::vector<Lettra> lines;
    for (auto* node = items.GetHead(); node != nullptr; node = node->next)
    {
        const Lettra text = TagItemText(*show, node->item);
        if (text.IsEmpty())
        {
            continue;
        }
        const std::size_t line = std::size_t(std::max(1, node->item.nLine) - 1);
        if (lines.size() <= line)
        {
            lines.resize(line + 1);
        }
        lines[line] = lines[line].IsEmpty() ? text : lines[line] + ", " + text;
    }
    for (const Lettra& line : lines)
    {
        AddLabel(position, line);
    }
}

void MedImage::BuildDefaultLabels(ImageShow* show)
{
    if (show != nullptr)
    {
        AddDefaultCornerLabels(*this, *show);
    }
}

void MedImage::ShowOverlays(bool show)
{
    m_bOverlaysShown = show;
    // The background is erased only when hiding. Showing draws on top without erasing.
    Invalidate(!show);
}

void MedImage::Undo()
{
    // The undo level is logged around the event, so the log shows whether handlers changed it.
    quillon::_debug("Enter MedImage::Undo, Level : %d", m_nUndoLevel);
    FireSimple(m_EventUndo);
    quillon::_debug("Leave MedImage::Undo, Level : %d", m_nUndoLevel);
}

// Zoom steps.

void MedImage::ZoomIn()
{
    if (!IsEmpty())
    {
        // The zoom is clamped, centred on the display rectangle, and committed after each step.
        ZoomAt(ClampZoom(m_dZoom * ZoomStep), m_rcDisplay.CenterPoint());
        CommitZoom();
    }
}

void MedImage::ZoomOut()
{
    if (!IsEmpty())
    {
        ZoomAt(ClampZoom(m_dZoom / ZoomStep), m_rcDisplay.CenterPoint());
        CommitZoom();
    }
}

void MedImage::Restore()
{
    if (IsEmpty())
    {
        return;
    }
    // Every view change is undone on the show in this order, and the show is then attached again.
    m_pShow->SetMask(nullptr);
    m_pShow->ClearAnnotations();
    m_pShow->ResetOrientation();
    m_pShow->Reset();
    m_pShow->SetDisplayMode(16);
    AttachAgain();
}

// Output.

bool MedImage::CopyToClipboard()
{
    if (IsEmpty())
    {
        return false;
    }
    // The code notes whether a DIB existed, so memory used only for the copy can be freed
    // afterwards.
    const bool hadDIB = !m_pShow->GetDIB().IsEmpty();
    m_pShow->BuildFullViewDIB();
    const HDIB dib = m_pShow->GetDIB().GetDIB();
    // The clipboard gets a copy of the handle, so the show's own DIB can be released.
    const HANDLE copy = dib != nullptr ? CopyHandle(dib) : nullptr;
    if (!hadDIB)
    {
        m_pShow->ReleaseImageData();
    }
    // The pane's own picture is built again on its next paint.
    m_pShow->BuildChain();
    if (copy == nullptr || !OpenClipboard(m_hWnd))
    {
        if (copy != nullptr)
        {
            GlobalFree(copy);
        }
        quillon::_warning("Leave MedImage::CopyToClipboard, no image or no clipboard");
        return false;
    }
    EmptyClipboard();
    // Once SetClipboardData succeeds, the clipboard owns the copy. Only on failure is it freed
    // here.
    const bool placed = SetClipboardData(CF_DIB, copy) != nullptr;
    CloseClipboard();
    if (!placed)
    {
        GlobalFree(copy);
    }
    return placed;
}
