// MedImage: one image pane of the single-view build. It shows one ImageShow
// through the shared pane chain (CViewPort, MetaView, MedImageBase), draws
// the annotations of the single-view annotation layer over the picture, and
// tells the view when a button goes down on it, which makes it the
// highlighted pane.
#pragma once

#include "Delegate.h"
#include "ImageTag.h"
#include "Lettra.h"
#include "MedImageBase.h"
#include "PelivoConfig.h"

#include <functional>
#include <memory>
#include <vector>

class DICOMVRSet;

namespace pelivo
{

class ORoiItem;
class ViewLabel;

// One item of the zoom menu: its command, the zoom it sets and the handler
// its command calls (with the pane as sender and the entry as argument).
class ZoomMenuEntry : public DelegateArgs
{
public:
    ZoomMenuEntry(DelegateHandler* handler, UINT id, double factor);
    ~ZoomMenuEntry() override;
    ZoomMenuEntry(const ZoomMenuEntry&) = delete;
    ZoomMenuEntry& operator=(const ZoomMenuEntry&) = delete;

    DelegateHandler* m_pHandler;
    UINT m_nID;
    double m_dFactor;
};

class MedImage : public MedImageBase
{
    DECLARE_DYNCREATE(MedImage)

public:
    MedImage();
    ~MedImage() override;

    // The pane's input and commands: coordinates, keys and mouse,
    // clipboard, flips and turns, annotations, window/level, zoom.

    // The commands of the pane's message map; the others go on to its
    // parent.
    enum enPaneCommand
    {
        enCmdShowOverlays = 4004,
        enCmdShowLabels = 4006,
        enCmdSaveOverOwnFile = 4016,
        enCmdRulerTool = 4021,
        enCmdPixelValueTool = 4022,
        enCmdClickForwardTool = 4023,
        enCmdNoteTool = 4025,
        enCmdRectangleTool = 4027,
        enCmdEllipseTool = 4028,
        enCmdZoomFit = 4311,
        enCmdZoom2 = 4312,
        enCmdZoom3 = 4313,
        enCmdZoom4 = 4314,
        enCmdZoom5 = 4315,
        enCmdZoomNothing = 4316,
        enCmdMagnifierTool = 4317,
        enCmdZoom1 = 4318,
        enCmdZoomHalf = 4319,
        enCmdZoomThird = 4320,
        enCmdZoomQuarter = 4321,
        enCmdZoomNothing2 = 4323,
        enCmdZoomNothing3 = 4324,
        enCmdInvert = 5105,
        enCmdCustomWindow = 5106,
        enCmdZoomMenuFirst = 10000,
        enCmdZoomMenuLast = 11000
    };
    // Cursor groups of the library: the tool cursors and the cursors of
    // what a press on an annotation or a label would do.
    static constexpr UINT ToolCursor = 138;
    static constexpr UINT NoteToolCursor = 139;
    static constexpr UINT LabelCursor = 139;
    // The custom window of its command.
    static constexpr int CustomWindowWidth = 1000;
    static constexpr int CustomWindowCenter = 100;
    static constexpr const char* CustomWindowText = "Customer, W:1000,L:100";
    // The zoom factors the wheel steps stop at, ascending.
    static constexpr double WheelPresets[] = {0.2, 0.25, 0.5, 1.0, 1.5, 2.0,
                                              2.5, 3.0,  4.0, 5.0, 8.0};
    static constexpr int ZoomMenuItems = 9;

    // Coordinates: window = image x zoom + display origin + pan; window to
    // image rounds by adding 0.5 and truncating, clamped forms hold the
    // result within the image.
    using MedImageBase::ImageToScreen;
    using MedImageBase::ScreenToImage;
    void ScreenToImage(POINT* out, const POINT* in) const override;
    void ScreenToImageClamped(RECT* out, RECT rect) const override;
    void ScreenToImageRect(RECT* out, RECT rect) const override;
    int ScreenToImageLength(int length) const override;
    void ImageToScreen(POINT* out, const POINT* in) const override;
    void ImageToScreenRect(RECT* out, const RECT* rect) const override;
    int ImageToScreenLength(int length) const override;

    // Flips, turns and the inversion: the image changes, is attached again
    // and shown, and the matching event fires. Nothing without an image.
    void FlipHorizontal() override;
    void FlipVertical() override;
    void Rotate(int quarterTurns) override;
    void Invert() override;
    // The pane as shown, as a bitmap on the clipboard; false without an
    // image or when the bitmap or the clipboard cannot be had.
    bool CopyToClipboard();
    // The displayed image as a DICOM file over the image's own file,
    // replaced only once the whole file is written; false, logged, when
    // the image cannot be turned into one or written.
    bool SaveOverOwnFile();
    // A window of its own, CustomWindowText, becomes the image's current.
    void SetCustomWindow();

    // The annotation layer: drawn after the image while overlays are shown.
    void ShowOverlaysOn();
    void ShowOverlays(bool show);

    // Annotations. An annotation handed to an empty pane is deleted.
    void AddAnnotation(ORoiItem* roi, bool redraw);
    void AddPaneAnnotation(ORoiItem* roi);
    bool RemoveAnnotation(ORoiItem* roi);
    // Deselects every annotation of the pane and of the image; true when
    // one was selected.
    bool DeselectAll();
    // The first selected annotation of the image and its index; null, -1.
    ORoiItem* GetSelectedAnnotation() const;
    int GetSelectedIndex() const;
    // The selected annotation's text edit at the pointer; false without.
    bool EditSelectedAtCursor();
    // The hit code of a window point on a list, the first annotation in
    // list order that answers; *index (-1 for none) is asked first. With
    // select, the one hit is selected and every other deselected.
    int HitTestList(int x, int y, int* index, bool select, const Array<ImageShow::RoiPtr>* rois);
    int HitTestPaneAnnotations(int x, int y, int* index, bool select);
    // The annotation under the pointer becomes the selected one, searched
    // from *index on, then from the head.
    int HoverImageAnnotations(int x, int y, int* index, const Array<ImageShow::RoiPtr>* rois);
    // A press handed to the annotation at the index by its hit code.
    bool DispatchRoiHit(UINT flags, int x, int y, int code, int index);
    bool DispatchPaneRoiHit(UINT flags, int x, int y, int code, int index);
    // Removes the selected annotations of the image; how many went.
    int DeleteSelectedRois();
    // The cursor group of what a press with the hit code would do; 0 for
    // none.
    static UINT CursorOfHit(int code);

    // Window/level: a drag through a WindowLevelView laid over the pane.
    // The companion window (may be null) hides meanwhile.
    void OnWindowLevelStart(int* width, int* center) override;
    void OnWindowLevelEnd() override;
    void WindowLevelDrag();
    void SetWindowLevelCompanion(CWnd* companion) { m_pCompanion = companion; }

    // A pinned pane keeps its image when another is attached.
    virtual bool IsPinned() const;
    bool AttachShow(ImageShow* show) override;
    // Also shows the overlays again.
    void ResetView() override;

    // Zoom: the wheel's step (a factor of 1.1 at or below 1, else 1.05,
    // cut to three decimals, clamped, stopping at a preset it passes).
    static double NextWheelZoom(double zoom, int delta, double fit);
    void WheelZoomStep(int delta);
    // The wheel at a screen point: one step, the image point under it
    // staying there.
    void OnWheelZoom(UINT flags, int screenX, int screenY, int delta);
    void ZoomIn();
    void ZoomOut();
    // A right click on a label: the ratio label opens the zoom menu.
    void OnLabelRightClick(int x, int y, ViewLabel* label);
    void OnZoomMenuCommand(UINT id);
    void OnMyZoomLabelMenu(const void* sender, DelegateArgs* args);
    const Array<ZoomMenuEntry*>& GetZoomMenuEntries() const { return m_ZoomMenu; }
    void SetFixedZoom(double factor);
    void ZoomAboutCentre(double zoom);
    // One zoom (or pan) drag through a ZoomView laid over the pane.
    void ZoomPanByView(bool zoom);
    void BeginZoomDrag() override;
    void BeginPanDrag() override;

    // The pane's annotations, then the image's, each drawn (a measurement
    // with the note that shows its result), then marked when selected;
    // nothing while overlays are hidden.
    void DrawAnnotations(CDC* pDC);

    // A Ctrl press (the pane is selected), a note's text to edit
    // (StringDelegateArgs), the end of a drawing tool.
    Delegate& GetSelectedEvent() { return m_EventSelected; }
    Delegate& GetTextEditEvent() { return m_EventTextEdit; }
    Delegate& GetTaskEndedEvent() { return m_EventTaskEnded; }
    // True while the left button's press is being handled.
    bool IsInButtonDown() const { return m_bInButtonDown; }

    // Labels and information text (MedImageLabels.cpp). The corner lists
    // are the view port's first four (top-left, top-right, bottom-left,
    // bottom-right), the side lists its other four; the size, ratio and
    // window/level labels are its special labels, in the top-left list.
public:
    // The corner labels of the image: its modality's image-tag items, else
    // the default texts; then the information labels.
    void BuildImageLabels(ImageShow* show) override;
    // The corner lists from the items of the data set's modality; false,
    // the lists left as they are, when no item set applies.
    bool BuildModalityLabels(DICOMVRSet* set);
    // The brief lines of the pane's image: patient's name, "Se:" and the
    // series number, "Im:" and the instance number.
    void BuildBriefLabels();
    // Adds the size, ratio and window/level labels at the end of the
    // top-left list (made anew); false takes the size and ratio labels
    // away and keeps the window/level label.
    void ShowInfoLabels(bool show);
    // The read-outs of the pane are its information labels.
    void BuildOverlayText() override { ShowInfoLabels(true); }
    bool IsShowInfo() const { return m_bShowInfo; }
    // Takes the label of a special slot out of the top-left list and
    // deletes it; a label not in that list is left alone.
    void RemoveInfoLabel(int slot);
    // A preview window's corner lists become copies of this pane's, the
    // size, ratio and window/level labels at the end of its top-left list.
    void CopyLabelsTo(MetaView* target) const override;
    // A label with that text and number at the end of a list.
    ViewLabel* AppendLabel(int position, const char* text, int number);
    // The text on a line of a list (0 first): the list grows by empty
    // labels to reach it; a line with text takes it after ", ".
    void SetLabelLine(int position, const char* text, int line);
    // The library's image-tag settings the corner labels follow; null for
    // none.
    void SetImageTag(ImageTag* tags) { m_pImageTag = tags; }
    ImageTag* GetImageTag() const { return m_pImageTag; }
    const std::vector<std::unique_ptr<ViewLabel>>& GetBriefLabels() const { return m_BriefLabels; }
    // The read-outs, with the size written as 512x256; until the pane has
    // a zoom, the ratio label keeps its caption.
    void UpdateZoomText() override;
    // The eight lists from their corners and sides inward, without gaps; in
    // a pane too narrow for two corners side by side the right corner's
    // lines go past the left corner's, and side lists stand clear of the
    // corners.
    void DrawLabels(CDC* pDC, RECT* client) override;
    // A preview laid over the pane places its labels as the pane does, clear
    // of the ruler it draws as the pane's at the preview's zoom, and writes
    // the pane's image size as the pane does.
    void DrawPreviewLabels(MetaView& preview, double zoom, CDC* pDC, RECT* client) override;
    void DrawPreviewRuler(MetaView& preview, double zoom, CDC* pDC, COLORREF line,
                          COLORREF text) override;
    void UpdatePreviewZoomText(MetaView& preview, double zoom) override;
    // Where the labels (while shown) and the ruler stand now.
    std::vector<CRect> GetReservedAreas() override;

    // Drawing (MedImageDraw.cpp).
    // Through an off-screen surface when the pane draws by memory, else
    // straight onto the DC.
    void Draw(CDC* pDC) override;
    void PaintThroughMemDC(CDC* pDC);
    // In brief mode the brief labels, else the image, the after-draw event
    // and the labels; the corner mark when set.
    void PaintBody(CDC* pDC, RECT* rect);
    // The pane drawn into an off-screen bitmap of the target's depth and
    // copied onto the target; nothing, and a log line, when the bitmap
    // cannot be made.
    void OnDraw(HDC hdc);
    void DrawClient(CDC* pDC);
    void DrawCornerMark(CDC* pDC, RECT* rect);
    // What the pane shows under the rectangle, on its client DC (black
    // without the image-present flag).
    void DrawImageInRect(CDC* pDC, RECT* rect);
    // A vertical scale of 10, 5 or 2 cm at the right edge, ticks each
    // centimetre, by the image's row spacing (1 mm a pixel without an
    // image).
    void DrawRuler(CDC* pDC, COLORREF line, COLORREF text) override;
    // Where the ruler stands: its rule with the ticks, and its caption;
    // none while it is hidden, without an image, or in a pane too short for
    // 2 cm.
    std::vector<CRect> GetRulerParts(CDC* pDC);
    // The same of the ruler of the pane's image in a view laid over the
    // pane (by that view's size, font and ruler switch), at the zoom.
    std::vector<CRect> GetRulerParts(MetaView& view, CDC* pDC, double zoom);
    void DrawBriefLabels(CDC* pDC, RECT* rect);
    // Up to four lines of the text (split at carriage returns) in red, the
    // font made from the LOGFONT.
    void DrawTextLines(CDC* pDC, const LOGFONTA* font, const POINT* point, const char* text);
    // Up to four lines on a white box with a black frame.
    void DrawMultiLineTextBox(CDC* pDC, const LOGFONTA* font, const POINT* point,
                              const char* text) override;
    bool IsBriefMode() const { return m_bBriefMode; }
    void SetBriefMode(bool on) { m_bBriefMode = on; }
    bool IsImagePresent() const { return m_bImagePresent; }
    void SetImagePresent(bool on) { m_bImagePresent = on; }
    // The corner mark shows that the pane is selected: it follows the
    // selection of each image the pane takes, and the view sets it with the
    // image's when it selects one.
    bool IsCornerMark() const { return m_bCornerMark; }
    void SetCornerMark(bool on) { m_bCornerMark = on; }
    // What the views laid over the pane ask: its own corner-mark switch.
    bool ShowCornerMark() override { return m_bCornerMark; }
    bool IsDrawByMemory() const { return m_bDrawByMemory; }
    void SetDrawByMemory(bool on) { m_bDrawByMemory = on; }

private:
    // The ruler's rule: its column, its ends, the tick length, the screen
    // pixels a millimetre and the centimetres it counts.
    struct RulerLayout
    {
        int divisions = 0;
        int tick = 0;
        int x = 0;
        int top = 0;
        int bottom = 0;
        double scale = 0.0;

        Lettra Caption() const;
        // The caption beside the rule's lower end.
        CRect CaptionRect(CSize extent) const;
    };
    // The ruler of the pane's image in a client area at the zoom; false
    // when no ruler fits (or no spacing or zoom).
    bool LayOutRuler(const CRect& client, double zoom, RulerLayout* out) const;
    // The ruler drawn in a view standing over the pane (the pane itself or
    // a preview), in that view's label font.
    void DrawRulerIn(CViewPort& view, CDC* pDC, double zoom, COLORREF line, COLORREF text);
    // The size label of a view showing the pane's image: its size as
    // 512x256.
    void WriteSizeLabel(CViewPort& view);
    // The DIB where the last paint placed it.
    void PaintShownDIB(CDC* pDC);

    std::vector<std::unique_ptr<ViewLabel>> m_BriefLabels;
    bool m_bShowInfo = false;
    ImageTag* m_pImageTag = &ImageTag::Get();
    bool m_bBriefMode = false;
    bool m_bImagePresent = true;
    bool m_bCornerMark = false;
    bool m_bDrawByMemory = IsDrawByMemoryDC();

protected:
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnRButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnMButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    afx_msg void OnKeyUp(UINT nChar, UINT nRepCnt, UINT nFlags);
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    DECLARE_MESSAGE_MAP()

    // After the shutter layer, the annotations.
    void DrawOverlayLayerAbove(CDC* pDC) override;

    // A flip, turn or inversion of the image shown: the change, the image
    // attached again and painted, the event; nothing without an image.
    void Turn(const std::function<void()>& change, Delegate& event, DelegateArgs& args);
    // The left press on annotations and labels; true when one took it.
    bool PressOnAnnotations(UINT flags, CPoint point);
    // The corner label under a window point, highlighted; null for none.
    ViewLabel* HoverLabels(CPoint point);
    // The corner label under a window point, or null.
    ViewLabel* LabelAt(CPoint point);
    bool SelectTool(UINT command);
    bool RunZoomCommand(UINT command);
    // The visible part of the image, its right and bottom widened, as the
    // image's field of view.
    CRect StoreVisibleField(int widen);
    void ClearZoomMenu();
    // The key's arrows: pan by a pixel with Ctrl, window/level with Shift.
    bool OnArrowKey(UINT key);
    void DrawAnnotationList(CDC* pDC, const Array<ImageShow::RoiPtr>* rois);

    bool m_bInButtonDown = false;
    int m_nSelectedIndex = -1;
    int m_nHoverIndex = -1;
    int m_nPaneIndex = -1;
    CWnd* m_pCompanion = nullptr;
    Array<ZoomMenuEntry*> m_ZoomMenu;
    Delegate m_EventSelected;
    Delegate m_EventTextEdit;
    Delegate m_EventTaskEnded;

    // What the annotation layer's tasks and the magnifier ask of the pane
    // beyond the rest (MedImageTaskSupport.cpp).
public:
    // How long a timed prompt stays, and the timer that takes it off.
    static constexpr UINT PromptPeriod = 1500;
    static constexpr UINT_PTR PromptTimer = 101;

    // A short text over the pane, taken off again after PromptPeriod.
    void ShowTimedPrompt(const char* text);
    const Lettra& GetTimedPrompt() const { return m_strPrompt; }
    // The window the pane keeps over itself (null for none); the magnifier
    // hides it while it runs.
    CWnd* GetPopupChild() const { return m_pPopupChild; }
    void SetPopupChild(CWnd* child) { m_pPopupChild = child; }
    // The panes whose images are linked with this one's (itself among
    // them); empty when its image is linked with none. Linked by the
    // selection, only the selected panes of the group are, and only while
    // this one is selected.
    std::vector<MedImage*> GetLinkedPanes() const;
    void SetLinkedPanes(std::vector<MedImage*> panes, bool bySelection);

private:
    void OnPaintPrompt(const void* sender, DelegateArgs* args);
    static void CALLBACK OnPromptTimer(HWND hWnd, UINT message, UINT_PTR id, DWORD time);

    Lettra m_strPrompt;
    CWnd* m_pPopupChild = nullptr;
    std::vector<MedImage*> m_LinkedPanes;
    bool m_bLinkedBySelection = false;
};

} // namespace pelivo
