// CImageView: one cell of the viewer window's grid. On what every image
// view does (CImageViewBase: panes, hot pane, paging, scroll bar, scope) it
// opens images handed over as Corvane handles by study, series or image,
// sorts, offers popup menus and an annotation clipboard, and runs the image
// operations the viewer window forwards to it: operations that name no
// image act on the hot image, or on the images the view's scope selects.
// The panes carry the view's mouse tools; with scope 1 or 10 a window, pan
// or zoom ended on one pane is handed to the others and to the images of
// the series.
//
// Keys and wheel turns the panes pass on are published as the view's own
// events and handled by handlers the view hangs on them, so a subscriber
// outside sees the same; the keys the view does not take go on to its
// viewer window (Ctrl+Page Up and Down among them: series navigation is the
// window's).
#pragma once

#include "CImageViewBase.h"
#include "QuillonExport.h"

#include <cstdint>
#include <vector>

class CMenuCH;
class DICOMFile;
class ImageShow;
class MedImage;

class QUILLON_API CImageView : public CImageViewBase
{
    DECLARE_DYNCREATE(CImageView)

public:
    // Commands the view sends its viewer window.
    static constexpr UINT CmdRefLines = 51;
    static constexpr UINT CmdBlownUp = 1146;
    static constexpr UINT CmdRestored = 1147;
    // Commands it handles.
    static constexpr UINT CmdSortByImageNo = 4921;
    static constexpr UINT CmdSortNothing = 4922;
    static constexpr UINT CmdSortByAcquisitionNo = 4923;
    static constexpr UINT CmdSortBySliceLocation = 4924;
    static constexpr UINT CmdReverseOrder = 4930;
    static constexpr UINT CmdFirstSeries = 6000;
    static constexpr UINT CmdLastSeries = 6999;
    // A pane's request for its popup menu, naming what is under the cursor.
    static constexpr UINT CmdFirstPopup = 9500;
    static constexpr UINT CmdLastPopup = 9600;
    // More series than this go into a submenu of their own.
    static constexpr int MaxSeriesInPopup = 8;
    // Where the resource XML keeps the popup menus.
    static constexpr const char* PopupMenuPath = "/AppSetting/PopupMenu/";
    static constexpr const char* PopupPropertyPath = "/AppSetting/PopupMenu/Property/";
    static constexpr UINT CmdFirstLeftTool = 1800;
    static constexpr UINT CmdLastLeftTool = 1999;
    static constexpr UINT CmdFirstRightTool = 2000;
    static constexpr UINT CmdLastRightTool = 2199;
    // The left tool chosen by command is echoed to the viewer window this
    // much lower.
    static constexpr UINT LeftToolEchoOffset = 400;
    // The wheel timer: after the last plain wheel turn the view tells that
    // the hot pane's scrolling ended.
    static constexpr UINT_PTR WheelTimerId = 1000;
    static constexpr UINT WheelTimerPeriod = 400;
    // Pasted annotations land this far right and down of the copied ones.
    static constexpr int PasteOffset = 64;
    // The host's request to take a saved file (wParam 3, lParam the path).
    static constexpr UINT MsgSaveToHost = WM_USER + 100;
    static constexpr WPARAM SaveToHostKind = 3;
    // The bit of an image's state word that sends a saved image to the
    // host instead of over the image's own file; images without a file
    // carry it from the moment they are added.
    static constexpr std::uint32_t SaveToHostState = 0x4000;

    CImageView();
    ~CImageView() override;

    // Virtual operations, in the order the view adds them.
    virtual void TrimLoadedHolder(ImageShow* show);
    virtual ImageShow* CreateImageShow(Corvane* holder);
    // Every image gone; a blow-up ends with them.
    virtual void ReleaseAll();
    virtual void CopySeriesTo(CImageView* target);
    virtual void CopySeriesAtTo(int index, CImageView* target);
    virtual void CopyHotImageTo(CImageView* target);
    virtual int SaveShowToLocalDB(ImageShow* show);
    virtual bool RunCommand(WPARAM wParam, LPARAM lParam);

    void ReleaseView() override;
    void ShowHighLight(bool show, bool notify) override;
    using CImageViewBase::ShowHighLight;
    int MiddleToolOf(int leftTool) const override { return MiddleToolFor(leftTool); }

    // Opening (the mode of each in the viewer window's open message: 102,
    // 101, 100, 2, 1, 0). True when the image was added as a new image,
    // false when it was there already (skipped or reloaded in place).
    bool OpenCorvaneByStudy(Corvane* holder);
    bool OpenCorvaneBySeries(Corvane* holder);
    bool OpenCorvaneByImage(Corvane* holder);
    bool OpenOrReloadCorvaneByStudy(Corvane* holder);
    bool OpenOrReloadCorvaneBySeries(Corvane* holder);
    bool OpenOrReloadCorvaneByImage(Corvane* holder);
    void AddImageFromHolder(Corvane* holder, int seriesIndex);
    void InsertImageShow(ImageShow* show, int seriesIndex);

    // Layouts and series.
    // False, with nothing changed, for a format that lays out no panes.
    bool SetLayout(const char* format) override;
    bool SetSeriesLayout(const char* format);
    bool ApplySeriesLayout(const char* format);
    void SetNextSeriesLayoutString(const char* format);
    const Lettra& GetNextSeriesLayoutString() const { return m_strViewLayout; }
    void ShowSeriesAt(int index);

    // Keyboard, wheel and the annotation clipboard.
    void CopyAnnotations();
    void CutAnnotations();
    void PasteAnnotations();
    void Undo();
    // The zoom one wheel step gives: a factor by the current zoom, cut down
    // to a whole percent, never below MinWheelZoom.
    static double NextWheelZoom(double zoom, int delta);
    const ImageShow* GetAnnotationClipboard() const { return m_pClipboard; }

    bool LayOutEverySeries(const char* format);

    // Closing.
    void OnCmdScrollCloseSeries();

    // The middle-button tool that goes with a left-button tool.
    static int MiddleToolFor(int leftTool);

    // Image operations by scope.
    void FlipHorizontal();
    void FlipVertical();
    void Invert();
    void OnCmdRotate90();
    void OnCmdRotate180();
    void OnCmdRotate270();
    void ClearHotImageAnnotation();
    void ClearAllImageAnnotation();
    void RestoreHotImage();
    // The displayed image of the hot pane on the clipboard.
    void CopyHotPaneImage();

    // Queries.
    Lettra GetDicomFileNameAt(int index);
    Lettra GetDicomFileInfoXMLAt(int index);
    Lettra GetDicomValueAt(int index, unsigned short group, unsigned short element);
    int GetDicomFileAt(int index, DICOMFile* out);

    // Handlers the view hangs on itself.
    void OnEventSetLeftButton(const void* sender, DelegateArgs* args);
    void OnEventSetRightButton(const void* sender, DelegateArgs* args);
    void OnEventLoadCompleted(const void* sender, DelegateArgs* args);
    // The popup of the hot pane for the command (ValueArgs; none counts as
    // the empty pane's), tracked with the pane as owner.
    void OnEventPopupMenu(const void* sender, DelegateArgs* args);
    // The entries of the view's series at the top of the popup, or in a
    // "Series" submenu there when they are many; the positions used.
    int AddSeriesMenu(CMenuCH* popup);
    void OnEventKeyDown(const void* sender, DelegateArgs* args) override;
    void OnEventMouseWheel(const void* sender, DelegateArgs* args) override;

    // Events of this view beside those of every image view.
    Delegate SetLeftButtonEvent;
    Delegate SetRightButtonEvent;
    Delegate ImageAdding;
    Delegate ImageAdded;
    Delegate LoadCompleted;
    Delegate PopupMenu;
    Delegate SeriesNavigation;
    Delegate Activated;
    Delegate InitialUpdateDone;

protected:
    void OnInitialUpdate() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

    afx_msg void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    afx_msg void OnTimer(UINT_PTR nIDEvent);

    DECLARE_MESSAGE_MAP()

    void SubscribeOwnEvents() override;
    void UnsubscribeOwnEvents() override;
    void AdoptFormat(const char* caller, const CString& left) override;
    void OnSeriesShown(int step) override;
    double WheelZoomOf(MedImage* pane, int delta) override;
    void RestorePane(MedImage* pane) override;
    // Only with a viewer window to tell of the blow-up.
    bool IsSwapAllowed() const override { return GetOwner() != nullptr; }
    void OnLayoutSwap(bool blowUp) override;

private:
    using OpenKey = int (CImageView::*)(Corvane* holder);
    // The series an image goes to by each open mode's key; -1 for none.
    int SeriesKeyByStudy(Corvane* holder);
    int SeriesKeyBySeries(Corvane* holder);
    int SeriesKeyByImage(Corvane* holder);
    bool OpenSkipping(Corvane* holder, OpenKey key, const char* name);
    bool OpenReloading(Corvane* holder, OpenKey key, const char* warning, int probe);
    void ReloadInPlace(ImageShow* existing, Corvane* holder);

    // A copy of the series (or of one image of it) at the end of this
    // view's series; the first series becomes current when none was.
    void AppendSeriesCopy(const SeriesShow& source, const ImageShow* only);
    // The settings a copy takes from the view it was copied from.
    void FinishCopy(const CImageView& source, int scope);
    void Sort(UINT command);

    // Images an operation acts on by scope: the hot image alone, the
    // selected ones, or every image of the current series.
    std::vector<ImageShow*> ImagesInScope(bool* hotOnly);
    // The hot pane's own operation for the hot image alone; otherwise the
    // image operation on each image of the scope (or the pane operation
    // when the image is on a pane and throughPanes), then the panes redrawn
    // and their image-changed events fired.
    template <class ImageOperation, class PaneOperation>
    void ForImagesInScope(ImageOperation onImage, PaneOperation onPane, bool throughPanes);
    // The image of the current series at a position, loaded when it holds
    // no data set; null for a missing position.
    ImageShow* ImageWithDataAt(int index);
    int WriteShownImage(ImageShow& show);
    // The image's own handle: the view writes its flags and trims its data.
    static Corvane& HolderOf(ImageShow* show);

    ImageShow* m_pClipboard = nullptr;
    int m_nTimer = 0;
};
