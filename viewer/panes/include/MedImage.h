// MedImage: the interactive image pane. The shared pane (task sets, the
// drags through preview views, events, zoom commands) with a list of
// annotations of its own beside the image's, keyboard handling, the
// read-outs and corner labels, clipboard copy, and the further events
// through which the grid and its subclasses follow what the user does.
// Commands it does not handle go on to its parent.
#pragma once

#include "ImageShow.h"
#include "ImageTag.h"
#include "MedImageBase.h"
#include "ORoi.h"

#include <memory>
#include <vector>

class QUILLON_API MedImage : public MedImageBase
{
    DECLARE_DYNCREATE(MedImage)

public:
    // Commands the pane sends its parent to ask for a popup menu.
    enum enMenuCommand
    {
        enImageMenu = 9500,
        enAnnotationMenu = 9501,
        enShutterMenu = 9502,
        enPaneAnnotationMenu = 9504,
        enEmptyPaneMenu = 9510
    };
    // Commands the pane carries out itself: the annotation layer shown or
    // hidden (the popup's annotation commands; an annotation's own context
    // commands, enRoiCommand, go to the annotation the popup was opened on,
    // else to the selected ones), a repaint, the clipboard copy and zooms.
    enum enPaneCommand
    {
        enCmdShowOverlays = 4004,
        enCmdHideOverlays = 4005,
        enCmdRepaint = 4006,
        enCmdCopy = 2256,
        enCmdZoomPixelByPixel = 2499,
        enCmdZoomFit = 2502
    };
    // One step of ZoomIn and ZoomOut.
    static constexpr double ZoomStep = 1.25;

    MedImage();
    ~MedImage() override;

    // Annotations of the image shown, and the pane's own.
    virtual void ClearAnnotations();
    virtual void AddAnnotationShared(const ImageShow::RoiPtr& roi, bool redraw);
    virtual void AddAnnotation(ORoi* roi, bool redraw);
    // Removes it only when it allows it.
    virtual bool RemoveAnnotation(ORoi* roi);
    virtual bool RemoveAnnotationForced(ORoi* roi);
    virtual void AddPaneAnnotation(ORoi* roi);
    virtual bool RemovePaneAnnotation(ORoi* roi);
    // What a window point hits of the annotations, the topmost first (the
    // last drawn): a hit code (enRoiHit, 0 for none) and the index of the
    // annotation hit. With select, the one hit is selected, and the others
    // deselected when asked.
    virtual int HitTestImageAnnotations(int x, int y, int* index, bool select, bool deselectOthers);
    virtual int HitTestPaneAnnotations(int x, int y, int* index, bool select, bool deselectOthers);
    // The mouse work of a hit: the annotation's own, else a drag that
    // moves it whole, one of its points or its label.
    virtual bool DispatchRoiHit(int modifiers, int x, int y, int code, int index);
    virtual bool DispatchPaneRoiHit(int modifiers, int x, int y, int code, int index);
    // The pointer over the pane while no task claims it: an annotation (or
    // the shutter's edge) under it shows the cursor of what a press there
    // would do, and an annotation is highlighted meanwhile. True when the
    // move was taken.
    virtual bool HoverPaneAnnotations(UINT flags, int x, int y);
    virtual bool HoverImageAnnotations(UINT flags, int x, int y);
    virtual bool HoverMask(UINT flags, int x, int y);
    // The annotation the pointer rests on, or null.
    ORoi* GetHoveredAnnotation() const { return m_Hovered.lock().get(); }
    // Enter, and a double click on an annotation: the key goes to the
    // selected annotations; true when one took it.
    virtual bool OnEnterKey();
    // The three annotation events: one was added to the image or the
    // pane, a selected one took a key, some were removed.
    enum enAnnotationEvent
    {
        enAnnotationAdded,
        enAnnotationChanged,
        enAnnotationsRemoved
    };
    virtual void FireAnnotationEvent(int which);
    // Deselects every annotation of the image and of the pane; true when
    // any was selected.
    bool ClearSelection();
    // Removes the selected annotations of the image that allow it; how
    // many went.
    int DeleteSelectedRois();

    // The corner labels of the image: the label configuration's items for
    // its modality, else the default builder's.
    void BuildImageLabels(ImageShow* show) override;
    // Patient, study, series, image and frame numbers and the slice
    // geometry.
    virtual void BuildDefaultLabels(ImageShow* show);
    // The label configuration the corner labels come from; the process's
    // unless a view gives its own. Null leaves the default labels.
    void SetImageTag(ImageTag* tags) { m_pImageTag = tags; }
    ImageTag* GetImageTag() const { return m_pImageTag; }
    virtual void Undo();
    virtual bool OnDeleteKey();

    // The annotation layer shown (drawn and hit) or hidden.
    void ShowOverlays(bool show);
    void SetAutoFocus(bool autoFocus) { m_bAutoFocus = autoFocus; }
    bool IsAutoFocus() const { return m_bAutoFocus; }

    // One zoom step about the pane's centre, stored in the image.
    void ZoomIn();
    void ZoomOut();
    // Back to the image as loaded, fitted to the pane.
    void Restore();

    // The image as shown (full resolution, current window and turns) on
    // the clipboard as CF_DIB; false without an image or a clipboard.
    bool CopyToClipboard();

    // MetaView and CViewPort.
    void FlipHorizontal() override;
    void FlipVertical() override;
    void Rotate(int quarterTurns) override;
    void Invert() override;
    void BeginZoomDrag() override;
    void BeginPanDrag() override;
    void OnWindowLevelStart(int* width, int* center) override;
    bool AttachShow(ImageShow* show) override;
    void ReleaseImageData() override;
    void DrawOverlayLayerAbove(CDC* pDC) override;

    // Events; the pane is the sender.
    // MouseArgs; button MouseTask::enButton.
    Delegate& GetBeforeButtonDownEvent(int button) { return m_EventBefore[ButtonIndex(button)]; }
    Delegate& GetButtonDownEvent(int button) { return m_EventButtonDown[ButtonIndex(button)]; }
    Delegate& GetAfterButtonDownEvent(int button) { return m_EventAfter[ButtonIndex(button)]; }
    Delegate& GetDoubleClickEvent(int button) { return m_EventDoubleClick[ButtonIndex(button)]; }
    Delegate& GetUndoEvent() { return m_EventUndo; }
    // Fired when the image shown changes (PointerDelegateArgs: the show).
    Delegate& GetImageChangedEvent() { return m_EventImageChanged; }
    Delegate& GetAnnotationsChangedEvent() { return m_EventAnnotations[enAnnotationsRemoved]; }
    Delegate& GetAnnotationEvent(int which) { return m_EventAnnotations[which]; }
    int GetUndoLevel() const { return m_nUndoLevel; }

protected:
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnMButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnRButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnLButtonDblClk(UINT nFlags, CPoint point);
    afx_msg void OnMButtonDblClk(UINT nFlags, CPoint point);
    afx_msg void OnRButtonDblClk(UINT nFlags, CPoint point);
    afx_msg void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    afx_msg void OnKeyUp(UINT nChar, UINT nRepCnt, UINT nFlags);
    afx_msg void OnInitMenuPopup(CMenu* pPopupMenu, UINT nIndex, BOOL bSysMenu);
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    DECLARE_MESSAGE_MAP()

    // The pane's own handlers of its button events.
    void OnEventLeftButtonDown(const void* sender, DelegateArgs* args);
    void OnEventMiddleButtonDown(const void* sender, DelegateArgs* args);
    void OnEventRightButtonDown(const void* sender, DelegateArgs* args);
    void OnEventLeftButtonDblClk(const void* sender, DelegateArgs* args);

    static int ButtonIndex(int button);
    void FireButtonDown(int button, UINT flags, CPoint point);
    void MoveImageWindow();
    // The image's annotations, or the pane's.
    // True when any was selected.
    static bool DeselectAll(const Array<ImageShow::RoiPtr>* rois);
    static int HitTestList(const Array<ImageShow::RoiPtr>& rois, int x, int y, int* index,
                           bool select, bool deselectOthers);
    bool DispatchHit(const Array<ImageShow::RoiPtr>& rois, int modifiers, int x, int y, int code,
                     int index);
    bool HoverList(const Array<ImageShow::RoiPtr>* rois, int x, int y);
    void SetHovered(const ImageShow::RoiPtr& roi);
    // The annotations a paint draws, the lowest first: all of them, but in
    // a paint of part of the pane only what shows there. From the topmost
    // down, those that touch what is still open, the box each hides closing
    // that much, until nothing is open.
    std::vector<ORoi*> GetAnnotationsToPaint();
    // Drawn, and where it lies kept for the next paint.
    void DrawAnnotation(CDC* pDC, ORoi& roi);
    // The menu a click without a drag asks for, by what lies under it; the
    // annotation hit becomes the target of the context commands.
    UINT PopupMenuAt(POINT point);
    // A context command to its annotations; true when one took it.
    bool RunRoiCommand(int command);
    bool FinishRoiCommand(bool taken);
    bool HasRoiCommandTarget() const;
    // The lines of the label configuration's items of one corner.
    void AddTagLabels(ImageShow* show, const Array<ImageTag::TagMetaItem>& items, int position);
    // The corner labels of the image go; the read-outs stay, last.
    void ClearImageLabels();
    // A key going down reaches every selected annotation, the image's
    // first; a key going up only until one takes it. True when one took it.
    bool OfferKeyToSelected(UINT key, UINT repeat, UINT flags, bool up = false);

    bool m_bAutoFocus = true;
    int m_nUndoLevel = 0;
    ImageTag* m_pImageTag = &ImageTag::Get();
    std::weak_ptr<ORoi> m_Hovered;
    std::weak_ptr<ORoi> m_PopupRoi;
    bool m_bPopupOnMask = false;

    Delegate m_EventBefore[3];
    Delegate m_EventButtonDown[3];
    Delegate m_EventAfter[3];
    Delegate m_EventDoubleClick[3];
    Delegate m_EventUndo;
    Delegate m_EventImageChanged;
    Delegate m_EventAnnotations[3];
};
