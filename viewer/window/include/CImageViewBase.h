// CImageViewBase: what every image view of both viewer libraries does with
// its panes. It shows the current series of its ImageLayout page by page on
// the panes its PaneLayout base cuts from a format string, names one pane hot
// (the highlighted one, whose image is the hot image), keeps the vertical
// scroll bar in step with the page, pages and steps through the series,
// hands a window, pan or zoom ended on one pane to the others while the scope
// asks for it, and publishes what happens through its events, each fired with
// the view as sender.
//
// Each pane (MedImage) shows the image of its position on the page, except
// that the hot pane may step through the series on its own (the wheel, the
// page-scroll drag) until the page moves again.
//
// The views derived from it add how images come in and what their keys,
// wheel turns and commands do.
#pragma once

#include "Corvane.h"
#include "Delegate.h"
#include "ImageLayout.h"
#include "ImageViewArgs.h"
#include "Lettra.h"
#include "PaneLayout.h"
#include "ViewerFlavour.h"

class DICOMVRSet;

VIEWER_NAMESPACE_BEGIN

class ImageShow;
class MedImage;

class VIEWER_API CImageViewBase : public PaneLayout
{
    DECLARE_DYNAMIC(CImageViewBase)

public:
    // The format of a new view, and the format a pane is blown up to.
    static constexpr const char* DefaultLayout = "STANDARD\\2,1";
    static constexpr const char* SingleLayout = "STANDARD\\1,1";
    static constexpr int DefaultLeftTool = 4;
    static constexpr int DefaultRightTool = 1;
    // The smallest zoom the wheel gives.
    static constexpr double MinWheelZoom = 0.01;
    // The scroll range while the series fits the page: the thumb fills it.
    static constexpr int FullRangeMax = 10000;
    static constexpr int FullRangePage = 9999;
    // A request to page to an image (wParam the pane, lParam the image):
    // that image, else the first of the series equal to it, lands in the
    // pane; 1 when one was found, else 0.
    static constexpr UINT MsgPageToImage = WM_USER + 200;

    CImageViewBase();
    ~CImageViewBase() override;

    virtual void SetScope(int scope);
    virtual void ShowVertScrollBar(bool show);
    virtual bool ApplyLayout(const char* format);
    virtual void ReleaseView();
    // The panes made again for the view's format; the page and the scope
    // stay.
    virtual void RebuildPanes();
    virtual void ShowHighLight(bool show, bool notify);
    virtual void Refresh();
    virtual void SetLeftButton(int tool);
    virtual void SetRightButton(int tool);
    virtual void DoDestroy();

    BOOL DestroyWindow() override;
    void SetHighLight(int index) override;
    void ShowHighLight(bool show) override { ShowHighLight(show, false); }

    // Redraws the pane that shows the image.
    void UpdateShownImage(ImageShow* show);

    // Series steps: the format and scope the view leaves with stay with the
    // series it leaves.
    void NextLayout();
    void PrevLayout();
    bool GotoLayoutAt(int index);
    void ShowNextSeries();
    void ShowPrevSeries();
    // The current series laid out by its own format and scope, on the page
    // of the image it remembers.
    void RefreshCurrentLayout();
    int IndexOfHotSeries() const { return m_Layout.IndexOfHotSeries(); }

    // Lays the panes out by the format (and the page out again).
    virtual bool SetLayout(const char* format) = 0;
    // Toggles between the view's format and one pane (SingleLayout) on the
    // page shown; the hot image keeps its selection.
    void SwapLayout();
    // A blow-up ends with the content it showed: the format from before it
    // is the view's layout again (for the panes made next) and the owner
    // hears of the restore.
    void EndBlowUp();
    // A double click swaps the layout.
    void EnableDblClk(bool enable);

    // Wheel zoom of the pane under the cursor, keeping the image point
    // under the cursor where it is.
    void ZoomAtCursor(int delta);
    // Steps the hot pane through the current series; the page stays.
    void ScrollHotImage(int step, bool wrap);

    // Paging of the current series.
    void FirstPage();
    void LastPage();
    void PageUp();
    void PageDown();
    void LineUp();
    void LineDown();
    void StepPage(int step, bool refresh);
    void PageToImage(int pane, ImageShow* show);
    void ShowImagesFrom(int position, bool refresh);
    int GetFirstShownIndex() const;
    int GetShownCount() const { return m_Layout.GetNbOfShown(); }

    // The scroll bar, in pages.
    void UpdateScrollRange(int count, bool relayout);
    void ResetScrollBar(int first, int count, bool relayout);
    bool IsVertScrollBarShown() const { return m_bScrollBar; }

    // Cine playing over the view: each cine control counts itself in while
    // it plays.
    void BeginCine() { ++m_nCining; }
    void EndCine() { m_nCining = m_nCining > 0 ? m_nCining - 1 : 0; }
    bool IsCining() const { return m_nCining > 0; }

    // Closing and deleting.
    void DeleteItem(ImageShow* show);
    void CloseHotImage();

    // Hot pane, scope and tools.
    int GetScope() const { return m_nScope; }
    int GetLeftButton() const { return m_nLeftTool; }
    int GetRightButton() const { return m_nRightTool; }
    // The middle-button tool that goes with a left-button tool.
    virtual int MiddleToolOf(int leftTool) const = 0;
    int GetMiddleButton() const { return MiddleToolOf(m_nLeftTool); }
    // -1 without a hot pane.
    int GetHotPane() const { return m_nHotPane; }
    // The hot pane's window, null without a hot pane.
    MedImage* GetHotPaneWindow() const { return GetPane(m_nHotPane); }
    ImageShow* GetHotImage() const { return GetPaneImage(m_nHotPane); }
    // The image a pane shows, null for an empty pane.
    ImageShow* GetPaneImage(int pane) const;
    void SelectImage(ImageShow* show);
    // Appends the selected images of the current series in their order;
    // -1 for no list, else 0.
    int GetSelectedImages(Array<ImageShow*>* images) const;

    // Image operations on the hot pane.
    void SetWindowLevel(int width, int center);
    // -1 and -1 without a hot image or its window.
    void GetWindowLevel(int* width, int* center) const;
    // The hot pane's zoom (1.0 = 100 %); -1.0 without a hot pane.
    void SetZoomFactor(double zoom);
    double GetZoomFactor() const;
    void AutoWindowLevel();
    void HideLabels();
    void ShowLabels();
    void ShowOverlays(bool show);
    void ShowRuler(bool show);
    bool IsLabelsShown() const { return m_bLabels; }
    bool IsOverlaysShown() const { return m_bOverlays; }
    // A copy of the hot image right after it in the series, shown in the
    // next pane (the first of the next page after the last pane).
    void CopyHotImage();
    void ImageUp();
    void ImageDown();
    // Every image of the current series as it was loaded: no annotations of
    // its own, turned, windowed or zoomed; the panes fit them again.
    void RestoreAllImage();

    // The hot pane's lookup tables: one made current (false without a hot
    // pane or out of range), the lines of its tables now and as loaded
    // (empty without a hot pane).
    bool SelectLUT(int index);
    Lettra GetAllLUTDescription() const;
    Lettra GetOriginalLUTDescription() const;

    // Queries on the hot image.
    Lettra GetHotImageFileName() const;
    Lettra GetHotImageDicomFileInfoXML();
    Lettra GetHotImageDicomValue(unsigned short group, unsigned short element);

    void SetViewName(const char* name) { m_strName = name != nullptr ? name : ""; }
    const Lettra& GetViewName() const { return m_strName; }
    ImageLayout& GetImageLayout() { return m_Layout; }

    // Handlers the view hangs on itself and on its layout.
    void OnEventSelChanged(const void* sender, DelegateArgs* args);
    void OnEventImageUpdated(const void* sender, DelegateArgs* args);
    void OnEventPageUpdated(const void* sender, DelegateArgs* args);
    void OnEventSeriesSelChanged(const void* sender, DelegateArgs* args);
    void OnEventHotImageSelChanged_ScrollBar(const void* sender, DelegateArgs* args);
    void OnEventVertScroll(const void* sender, DelegateArgs* args);
    void OnEventHotImageScrolling(const void* sender, DelegateArgs* args);
    void OnEventHotImageScrolled(const void* sender, DelegateArgs* args);
    void OnEventLeftButtonDblClk(const void* sender, DelegateArgs* args);
    // What keys and wheel turns do in the view.
    virtual void OnEventKeyDown(const void* sender, DelegateArgs* args) = 0;
    virtual void OnEventMouseWheel(const void* sender, DelegateArgs* args) = 0;
    // A pane was pressed: it becomes the hot pane.
    void OnEventHighlight(const void* sender, DelegateArgs* args);
    // The render-state handlers hung on the panes by scope (1: from any pane
    // to all, 10: from a selected pane to the selected ones); each takes
    // them all off while it runs.
    virtual void AttachRenderStateEvent();
    virtual void DetachRenderStateEvent();
    void OnEventFinalWindowLevel(const void* sender, DelegateArgs* args);
    void OnEventFinalPan(const void* sender, DelegateArgs* args);
    void OnEventFinalZoom(const void* sender, DelegateArgs* args);
    void OnEventFinalWindowLevelForSelected(const void* sender, DelegateArgs* args);
    void OnEventFinalPanForSelected(const void* sender, DelegateArgs* args);
    void OnEventFinalZoomForSelected(const void* sender, DelegateArgs* args);

    // Events.
    Delegate ViewReleasing;
    Delegate ViewReleased;
    Delegate SeriesSelChanged;
    Delegate HotImageSelChanged;
    Delegate HotImageReplaced;
    Delegate MouseWheel;
    Delegate CtrlMouseWheel;
    Delegate ShiftMouseWheel;
    Delegate CtrlShiftMouseWheel;
    Delegate LeftButtonDblClk;
    Delegate KeyDown;
    Delegate SeriesClosed;
    Delegate HotImageScrolling;
    Delegate HotImageScrolled;
    Delegate PageChanged;
    Delegate VertScroll;
    Delegate ViewDestroying;

protected:
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;

    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnDestroy();
    afx_msg void OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    afx_msg BOOL OnMouseWheel(UINT nFlags, short zDelta, CPoint pt);
    afx_msg void OnLButtonDblClk(UINT nFlags, CPoint point);
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnRButtonDown(UINT nFlags, CPoint point);
    afx_msg LRESULT OnPageToImageMessage(WPARAM wParam, LPARAM lParam);

    DECLARE_MESSAGE_MAP()

    // The wait cursor for the length of a scope.
    class WaitCursor
    {
    public:
        explicit WaitCursor(CCmdTarget& target) : m_target(target) { m_target.BeginWaitCursor(); }
        ~WaitCursor() { m_target.EndWaitCursor(); }
        WaitCursor(const WaitCursor&) = delete;
        WaitCursor& operator=(const WaitCursor&) = delete;

    private:
        CCmdTarget& m_target;
    };

    // The handlers the view hangs on its own events.
    virtual void SubscribeOwnEvents();
    virtual void UnsubscribeOwnEvents();
    void SubscribeLayoutEvents();
    void UnsubscribeLayoutEvents();

    // The format the newly current series takes when it has none of its
    // own; left: the format the view left the other series with.
    virtual void AdoptFormat(const char* caller, const CString& left) = 0;
    // After a series step shown: step is 2 forward, -2 back.
    virtual void OnSeriesShown(int step) = 0;
    // A layout swap may happen; told when it goes to one pane (blowUp) or
    // back.
    virtual bool IsSwapAllowed() const { return true; }
    virtual void OnLayoutSwap(bool blowUp);
    // The page moved by a paging key (Page Up and Down, Home, End, Up and
    // Down); false for any other key.
    bool PageByKey(UINT key);
    // The zoom one wheel step gives the pane.
    virtual double WheelZoomOf(MedImage* pane, int delta) = 0;
    // The first image of the page the scroll bar's position stands for.
    virtual int PageStartOfScroll(int position) const;
    // What a pane does when the view restores all its images.
    virtual void RestorePane(MedImage* pane);
    // The image as it was loaded (RestoreAllImage).
    static void RestoreImageAsLoaded(ImageShow* image);
    // The render-state handlers (all of window, pan and zoom) on every pane:
    // those that hand a change to every pane, or those that hand a selected
    // pane's change to the selected ones.
    void AttachRenderStateHandlers(bool selectedOnly);
    // A pane showing a selected image.
    static bool IsSelectedPane(const MedImage* pane);

    // The page-scroll drag of the view (PageScrollTask) in the loop of the
    // button; mode: the task's modifier bits.
    void RunPageScroll(int button, int mode, bool interactive, POINT point);
    // The press sent on to the parent window at the same place.
    void ForwardPress(UINT message, UINT flags, POINT point);

    // Hot pane, page and scroll position.
    void SetHotPane(int pane);
    void FireHotImageReplaced(ImageShow* hot, ImageShow* old);
    void FireHotImageSelChanged(ImageShow* hot, ImageShow* old);
    // The pane that shows the image, else the pane of its page position;
    // -1 when neither.
    int PaneOf(const ImageShow* show) const;
    int PaneIndex(const void* pane) const;
    // The panes show the images of the page; an image that only moves to
    // another pane keeps its decoded pixels.
    void ShowOnPanes(const Array<ImageShow*>& shown);
    // Takes every pane's image off it (its pixels released unless kept).
    void DetachPanes(bool keepData);
    static void DetachPane(MedImage* pane, bool keepData);
    // The pane's image as the view's switches say: labels and overlays.
    void ApplySwitchesToPane(MedImage* pane) const;
    void ApplyToolsToPanes();
    template <class Operation> void ForEachPane(Operation operation) const
    {
        for (int index = 0; index < GetPaneCount(); ++index)
        {
            operation(GetPane(index));
        }
    }
    void StoreCurrentSeriesState();
    // After a new format: the hot image selected again on a page it fills
    // as far as the series allows, or the first page when there was none.
    void ShowPageOf(ImageShow* hot);
    void SetScrollPosition(int position);
    // The element's value in the set; found tells whether it is there.
    static Lettra ValueOf(const DICOMVRSet& set, unsigned short group, unsigned short element,
                          bool* found);

    Lettra m_strName;
    ImageLayout m_Layout;
    int m_nScope = 0;
    bool m_bLabels = true;
    bool m_bOverlays = true;
    // Shown or not as the configuration says when the view is made.
    bool m_bScrollBar;
    int m_nLeftTool = DefaultLeftTool;
    int m_nRightTool = DefaultRightTool;
    int m_nHotPane = -1;
    Lettra m_strViewLayout = DefaultLayout;
    CString m_strSavedFormat;
    int m_nCining = 0;

private:
    // Render state: the other panes (all, or the selected ones) and the
    // other images of the current series take the sender's window, pan or
    // zoom.
    enum enRenderState
    {
        enWindowLevelState,
        enPanState,
        enZoomState
    };
    void PropagateRenderState(const void* sender, enRenderState state, int first, int second,
                              bool selectedOnly);
    static void ApplyRenderStateToImage(ImageShow* image, enRenderState state, const ImageShow* hot,
                                        int first, int second, double zoom);
    void SetScrollRange(int count, bool resetPosition, bool relayout);
    void RelayoutPanes();
};

VIEWER_NAMESPACE_END
