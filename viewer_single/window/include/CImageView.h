// CImageView: the one image view of the single-view window. On what every
// image view does (CImageViewBase: panes, hot pane, paging, scroll bar,
// series steps) it opens DICOM files itself, puts the frames of a
// multi-frame file into the file's own series, decodes large images that
// land off the page ahead of time, hands a flip, turn, inversion, window,
// pan or zoom of one pane to the other images of the series while the scope
// is not 0 (with scope 10 from a selected image to the other selected ones),
// selects and deselects images by a Ctrl press on their panes, swaps between
// its layout and one pane, refuses a new layout while cine plays, and takes
// keys and wheel turns as the single-view build does. Keys and commands it
// does not take go on to its owner.
//
// An image that starts a series, and any image opened into an empty view,
// becomes the hot image and is shown; the other images of the series the
// view shows join the page while it has room. An image whose file could not
// be read is never shown when it opens.
#pragma once

#include "CImageViewBase.h"

namespace pelivo
{

class CImageView : public CImageViewBase
{
    DECLARE_DYNCREATE(CImageView)

public:
    // At most this many images off the page are decoded ahead, each of them
    // large: Rows plus Columns above LargeImageSize.
    static constexpr int PreloadLimit = 6;
    static constexpr int LargeImageSize = 2048;

    CImageView();
    ~CImageView() override;

    // Opening. A file that does not load still enters the view, as an empty
    // image in the series of its Series Instance UID (the one without a UID
    // when none was read); it never takes the view.
    void AddDicomFile(const char* path);
    // The image of the handle (a copy is kept), with the host's display
    // flags; with a group of 1 or more, an image that joins the current
    // series takes the display state of the image at the index.
    void OpenCorvaneAtLayout(Corvane* holder, int index);
    // The image the view makes of a handle: a SingleViewShow, which runs
    // the single-view rendering chain.
    virtual ImageShow* CreateImageShow(const Corvane& holder);
    int GetPreloadedCount() const { return m_nPreloaded; }

    // Layouts: false, changing nothing, while cine plays or for a format
    // that lays out no panes.
    bool SetLayout(const char* format) override;
    // The panes made again on the page shown; the hot image stays hot (the
    // first image of the page when it left the page), so that what opens
    // next finds a hot pane.
    void RebuildPanes() override;
    // Every pane reports its Ctrl presses to the view, which selects or
    // deselects its image.
    bool ApplyLayout(const char* format) override;
    // Releasing the view clears the selection.
    void ReleaseView() override;
    void DoDestroy() override;
    void ShowHighLight(bool show, bool notify) override;
    using CImageViewBase::ShowHighLight;

    // The hot image: moved onto the page and into its pane when another
    // image was hot.
    void SetHotImage(ImageShow* show);
    // The page refilled so that the image lands in that pane.
    void ShowImageInPane(int pane, ImageShow* show);
    // The pane that shows the image (null: the first of the page) drawn
    // again.
    void RefreshImage(ImageShow* show);
    // Every image gone; the panes stay.
    void ClearView();
    void RestoreHotImage();
    void ClearHotImageAnnotation();
    void ClearAllImageAnnotation();

    // The middle button zooms with the left one panning (5 with 4), pans
    // with it zooming (4 with 5), else does nothing.
    int MiddleToolOf(int leftTool) const override;
    // The selection: the image of a pane selected, or deselected when it
    // was, together with the mark of every pane that shows it; nothing for
    // an empty pane. The selected images are GetSelectedImages.
    void ToggleSelection(int pane);
    void OnEventPaneSelected(const void* sender, DelegateArgs* args);

    void SetScope(int scope) override;
    // With any scope but 0 every pane hands its window, pan, zoom, flips,
    // turns and inversion to the other images of the series, and the panes
    // are linked with one another (a zoom to a rectangle with Shift zooms
    // them all); with scope 10 only a selected image hands them on, to the
    // other selected images, and only the selected panes are linked; with
    // scope 0 no pane is linked.
    void AttachRenderStateEvent() override;
    void DetachRenderStateEvent() override;

    void OnEventKeyDown(const void* sender, DelegateArgs* args) override;
    void OnEventMouseWheel(const void* sender, DelegateArgs* args) override;
    void OnEventFlipHorizontal(const void* sender, DelegateArgs* args);
    void OnEventFlipVertical(const void* sender, DelegateArgs* args);
    void OnEventRotate(const void* sender, DelegateArgs* args);
    void OnEventInvert(const void* sender, DelegateArgs* args);

protected:
    void OnInitialUpdate() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    afx_msg void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    DECLARE_MESSAGE_MAP()

    void SubscribeOwnEvents() override;
    void AdoptFormat(const char* caller, const CString& left) override;
    void OnSeriesShown(int step) override;
    double WheelZoomOf(MedImage* pane, int delta) override;
    // Never past the start of the last full page.
    int PageStartOfScroll(int position) const override;

private:
    // The handle opened at the index; read says whether its file was read.
    void OpenHolder(Corvane* holder, int index, bool read);
    // The image into its series (by Series Instance UID), its frames after
    // it; true when it is shown. An image whose file was not read is not,
    // nor one whose file holds no image (a plan, a report: no rows and
    // columns).
    bool OpenShowAtLayout(ImageShow* show, bool read);
    // A large image off the page decoded now; only its decoded pixels are
    // kept.
    void Preload(ImageShow* show);
    // The other images of the current series changed as the sender pane's
    // image was, the panes drawn again.
    template <class Change> void ChangeOtherImages(const void* sender, Change change);
    // The message being handled posted unchanged to the owner.
    void PostToOwner();
    // Every pane's linked panes: all the view's panes (by the selection with
    // scope 10), or none.
    void LinkPanes(bool linked);
    bool IsSelectionScope() const { return m_nScope == Corvane::enScopeSelected; }

    int m_nPreloaded = 0;
};

} // namespace pelivo
