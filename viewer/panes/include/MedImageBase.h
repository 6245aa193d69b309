// MedImageBase: what the interactive image panes of both viewer libraries
// share. A MetaView with one task set per mouse button, the events through
// which a view follows what the user does to the pane, the timed
// rectangle, the drags of zoom, pan and window/level through temporary
// preview views laid over the pane, the zoom commands and the saving of
// the shown image.
#pragma once

#include "Delegate.h"
#include "ImageShow.h"
#include "ImageViewArgs.h"
#include "MetaView.h"
#include "MouseTask.h"
#include "MouseTaskSet.h"
#include "ViewerFlavour.h"

#include <memory>

VIEWER_NAMESPACE_BEGIN

class VIEWER_API MedImageBase : public MetaView
{
    DECLARE_DYNAMIC(MedImageBase)

public:
    // Timer of the timed rectangle, and its period.
    static constexpr UINT_PTR TimedRectTimer = 100;
    static constexpr UINT TimedRectPeriod = 500;

    ~MedImageBase() override;

    // True when no image is shown.
    virtual bool IsEmpty() const;

    // Tools of the buttons' task sets; a failing tool change is dropped.
    virtual void SetLeftButtonTool(int code);
    virtual void SetRightButtonTool(int code);
    virtual void SetMiddleButtonTool(int code);
    MouseTaskSet& GetLeftTasks() { return *m_pLeftTasks; }
    MouseTaskSet& GetMiddleTasks() { return *m_pMiddleTasks; }
    MouseTaskSet& GetRightTasks() { return *m_pRightTasks; }

    // A rectangle framed over the pane; the shown one goes first.
    virtual void SetTimedRect(const RECT* rect);
    // As SetTimedRect; the rectangle goes again after TimedRectPeriod.
    virtual void ShowTimedRect(const RECT* rect);
    const CRect& GetTimedRect() const { return m_rcTimed; }

    // The annotations the pane holds itself, beside its image's.
    virtual void ClearPaneAnnotations();
    const Array<ImageShow::RoiPtr>& GetPaneAnnotations() const { return m_PaneRois; }

    // The corner labels of the image; none here.
    virtual void BuildImageLabels(ImageShow* show);
    // One frame of a cine run, painted at once without the pane holding the
    // image (TakeCineFrame). Nothing for a null image.
    void ShowCineFrame(ImageShow* image);

    // The host's prompt the pane shows first among its labels; none here.
    virtual Lettra GetPromptText() const;
    // Puts a non-empty prompt at the head of a pane's upper left labels.
    static void AddPromptLabel(CViewPort& pane, const Lettra& prompt);

    // Corner labels, overlays, ruler and target mark off; or labels,
    // overlays and ruler on.
    void HideLabels();
    void ShowLabels();
    bool AreOverlaysShown() const { return m_bOverlaysShown; }

    // Zoom commands; each stores the result in the image.
    void ZoomFitInWindow();
    void ZoomPixelByPixel();

    // Lookup tables: makes one current (false out of range or without an
    // image); one line per table, the current one marked "* ".
    bool SelectLUT(int index);
    Lettra GetAllLUTDescription() const;
    // The same of the tables the image had when it was loaded.
    Lettra GetOriginalLUTDescription() const;

    bool SaveAsDicomFile(const char* path);
    bool SaveAsBitmap(const char* path);
    bool SaveAsJPEG(const char* path);

    // The timed rectangle and every label go with the view's geometry.
    void ResetView() override;
    // A cine frame's picture on black while the pane holds no image; else
    // the image's.
    void DrawImage(CDC* pDC) override;
    // MetaView: the commits and the end of a window/level drag fire their
    // events.
    void CommitZoom() override;
    void CommitPan() override;
    void OnWindowLevelEnd() override;
    void OnWindowLeveled(int width, int center) override;

    // Events; the pane is the sender.
    // Fired once the pane has laid itself out for a new size.
    Delegate& GetSizeEvent() { return m_EventSize; }
    Delegate& GetClickedEvent() { return m_EventClicked; }
    // PairArgs {width, centre}.
    Delegate& GetWindowLevelEvent() { return m_EventWindowLevel; }
    Delegate& GetInvertEvent() { return m_EventInvert; }
    // ZoomArgs {pan x, pan y, zoom}.
    Delegate& GetZoomEvent() { return m_EventZoom; }
    // PairArgs {pan x, pan y}.
    Delegate& GetPanEvent() { return m_EventPan; }
    Delegate& GetFlipHorizontalEvent() { return m_EventFlipHorizontal; }
    Delegate& GetFlipVerticalEvent() { return m_EventFlipVertical; }
    // PairArgs {quarter turns, 0}.
    Delegate& GetRotateEvent() { return m_EventRotate; }

    // The modifier value of a press: Ctrl 2, Shift 1; for the left button
    // both may add up to 3, for the others Ctrl wins.
    static int LeftModifiers(UINT flags);
    static int OtherModifiers(UINT flags);

protected:
    MedImageBase();

    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    DECLARE_MESSAGE_MAP()

    // The image's annotations (null without an image), or the pane's.
    const Array<ImageShow::RoiPtr>* ImageRois() const;
    const Array<ImageShow::RoiPtr>* PaneRois() const { return &m_PaneRois; }
    void FireSimple(Delegate& event);
    // The pan event, then the zoom event, of the pane's pan and zoom.
    void FireZoomEvents();
    void TakeFocus();
    void PostCurrentMessageToParent();
    void ClearTimedRect();
    void DrawTimedRect(CDC* pDC);
    // Detaches the image and attaches it again: its state is read anew.
    bool AttachAgain();
    // A cine frame: a copy of the image (of its own kind) rendered at the
    // pane's zoom and pan, its corner and side labels and read-outs built,
    // and only its picture and labels kept, the overlays and ruler off; the
    // view may delete or change its images while the picture is on screen.
    // False for a null image.
    bool TakeCineFrame(ImageShow* image);

    // A preview view standing over the pane's client area for one drag,
    // and its end.
    template <class View> bool CreatePreview(View& view, const char* name, DWORD style)
    {
        CRect client;
        GetClientRect(&client);
        return view.Create(nullptr, name, style, client, this, 0) != FALSE;
    }
    template <class View> static void DestroyPreview(View& view)
    {
        if (view.m_hWnd != nullptr)
        {
            view.DestroyWindow();
        }
    }
    // Runs the task in the loop of the button, remembering the press for
    // the preview views.
    void Track(MouseTask* task, int button, POINT point);
    // The press of the running drag, sent again to a preview view.
    void ResendPress(CWnd* view);
    // The view laid over the pane, set up from it, given the press, and
    // gone when the drag is over; false when it could not be made.
    template <class View> bool RunPreview(View& view, const char* name);
    // A zoom (or, with pan, a pan) drag through a ZoomView laid over the
    // pane: the zoom and pan it left; false when no view could be made.
    bool RunZoomPreview(bool pan, double* zoom, POINT* panOut);
    // A window/level drag through a WindowLevelView laid over the pane:
    // the window it left (a width of -1 when none); false when no view
    // could be made.
    bool RunWindowLevelPreview(int* width, int* center);
    // Zoom (clamped) and pan taken over from a drag, and shown.
    void ApplyDragResult(double zoom, POINT pan);

    Array<ImageShow::RoiPtr> m_PaneRois;
    bool m_bOverlaysShown = true;
    // The picture is a cine frame's, whose image the pane does not hold.
    bool m_bCineFrame = false;
    std::unique_ptr<MouseTaskSet> m_pLeftTasks;
    std::unique_ptr<MouseTaskSet> m_pMiddleTasks;
    std::unique_ptr<MouseTaskSet> m_pRightTasks;
    CRect m_rcTimed;
    COLORREF m_crTimed = 0xFFFFFF;
    UINT_PTR m_nTimer = 0;
    int m_nDragButton = MouseTask::enLeftButton;
    POINT m_ptDragStart = {0, 0};
    UINT m_nDragFlags = 0;
    MouseTask* m_pDragTask = nullptr;

    Delegate m_EventSize;
    Delegate m_EventClicked;
    Delegate m_EventWindowLevel;
    Delegate m_EventInvert;
    Delegate m_EventZoom;
    Delegate m_EventPan;
    Delegate m_EventFlipHorizontal;
    Delegate m_EventFlipVertical;
    Delegate m_EventRotate;
};

VIEWER_NAMESPACE_END
