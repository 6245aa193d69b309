// The temporary views of a pane's drags. For a window/level, zoom or pan
// drag the pane does not redraw itself on every move: it lays one of these
// over its client area, fills it from its own state, hands it the press and
// lets it run the drag with its task; when the drag is over the pane reads
// the result back and destroys the view.
#pragma once

#include "MemoryDC.h"
#include "MetaView.h"

#include "ViewerFlavour.h"
#include <memory>

VIEWER_NAMESPACE_BEGIN

class DragTracker;
class ImageShow;

// The pane's picture as the reduced (brief) image of its show, painted
// scaled by the zoom; cheap to move and zoom.
class VIEWER_API PanView : public MetaView
{
public:
    PanView();
    ~PanView() override;

    // False without a pane or an image in it. The view takes the pane's
    // labels, which it draws as the pane draws its own.
    virtual bool InitFromPane(MetaView* pane);
    void GetImageSize(SIZE* size) const override;
    void ZoomAt(double zoom, POINT anchor) override;
    // The brief picture alone, over black: the view has no image to render.
    void DrawImage(CDC* pDC) override;
    // The brief image's scale against the full image; the view's zoom is
    // the pane's zoom times that.
    double GetBriefScale() const { return m_dBriefScale; }
    // The zoom a pane takes back.
    double GetPaneZoom() const;
    // The labels drawn as the pane draws its own, the corner marked as the
    // pane marks its own.
    void DrawLabels(CDC* pDC, RECT* client) override;
    bool ShowCornerMark() override;
    // The pane's shutter, drawn where the pane will show it at the zoom and
    // pan the view leaves: what it hides stays hidden during the drag.
    ViewerRoi* GetShutter() const override;
    void DrawOverlayLayerBelow(CDC* pDC) override;
    // Then the pane's ruler, at the zoom the pane takes: the view has no
    // image of its own to hang it on.
    void DrawOverlayLayerAbove(CDC* pDC) override;

protected:
    // Made with its read-outs: an empty size and ratio label and a
    // window/level caption, until the pane's labels come.
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnMButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnRButtonDown(UINT nFlags, CPoint point);
    DECLARE_MESSAGE_MAP()

    // Runs the view's task in the loop of the button pressed.
    virtual void DoButtonDown(int button, UINT flags, POINT point) = 0;

    SIZE m_BriefSize = {0, 0};
    double m_dBriefScale = 1.0;
    MetaView* m_pPane = nullptr;
};

// Pans the brief picture with PanTask.
class VIEWER_API DIBPanView : public PanView
{
protected:
    void DoButtonDown(int button, UINT flags, POINT point) override;
};

// The brief picture as one child window that the drag moves whole over a
// BlackView (MovePanTask): nothing is drawn again while it moves. The
// window stands where the pane shows the image; after the drag the pan is
// the window's top-left corner in the pane's client coordinates.
class VIEWER_API MoveWindowPanView : public PanView
{
public:
    MoveWindowPanView();
    ~MoveWindowPanView() override;

    // Also makes the off-screen copy of the picture and remembers the pane.
    bool InitFromPane(MetaView* pane) override;
    // The image's rectangle on the pane, where the view is to stand.
    CRect GetPaneImageRect() const { return m_rcPaneImage; }
    CMemoryDC* GetPicture() const { return m_pPicture.get(); }

protected:
    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    DECLARE_MESSAGE_MAP()

    void DoButtonDown(int button, UINT flags, POINT point) override;
    void DrawDIB(CDC* pDC, CRect paint);

    CWnd* m_pSourcePane = nullptr;
    std::unique_ptr<CMemoryDC> m_pPicture;
    CRect m_rcPaneImage;
};

// A black backdrop under a MoveWindowPanView.
class VIEWER_API BlackView : public CWnd
{
protected:
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnPaint();
    DECLARE_MESSAGE_MAP()
};

// Zooms the brief picture with ZoomTask, or pans it with PanTask. An image
// of its own carries the pane's display state at the pane's scale, so the
// read-out speaks of the zoom the pane will take.
class VIEWER_API ZoomView : public PanView
{
public:
    ZoomView();
    ~ZoomView() override;

    // Also takes the pane's display state.
    bool InitFromPane(MetaView* pane) override;
    void ZoomAt(double zoom, POINT anchor) override;
    // The read-outs and the ruler speak of the zoom the pane will take, as
    // the pane writes and draws its own.
    void UpdateZoomText() override;
    ImageShow* GetOwnShow() const { return m_pOwnShow.get(); }
    // The drag pans instead of zooming.
    void SetPanTask(bool pan) { m_bPanTask = pan; }

protected:
    void DoButtonDown(int button, UINT flags, POINT point) override;

    std::unique_ptr<ImageShow> m_pOwnShow;
    bool m_bPanTask = false;
};

// Shows the field of view of the pane's image as a copy of its own
// (ImageShow::SetupFOV) where the pane shows it, at the copy's zoom (1:1 for
// a copy scaled as shown), and windows that copy with WindowLevelTask.
class VIEWER_API WindowLevelView : public MetaView
{
public:
    WindowLevelView();
    ~WindowLevelView() override;

    // False without a pane, an image, or a field of view to copy.
    bool InitFromPane(MetaView* pane);
    // The window the drag left (-1, -1 before one).
    int GetWindowWidth() const;
    int GetWindowCenter() const;
    // The read-outs and the ruler speak of the pane's image: only the
    // window changes, and the ruler measures at the pane's zoom, drawn as
    // the pane draws its own.
    void UpdateZoomText() override;
    void DrawRuler(CDC* pDC, COLORREF line, COLORREF text) override;
    // The pane's shutter: the view stands over the pane's client area from
    // its corner, so the shutter's place on the pane is its place here.
    ViewerRoi* GetShutter() const override;
    // The labels drawn as the pane draws its own, the corner marked as the
    // pane marks its own.
    void DrawLabels(CDC* pDC, RECT* client) override;
    bool ShowCornerMark() override;

protected:
    // Made as the other previews, with an empty image of its own until the
    // pane's comes.
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnMButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnRButtonDown(UINT nFlags, CPoint point);
    DECLARE_MESSAGE_MAP()

    void DoButtonDown(int button, UINT flags, POINT point);

    std::unique_ptr<ImageShow> m_pOwnShow;
    double m_dPaneZoom = 1.0;
    MetaView* m_pPane = nullptr;
};

VIEWER_NAMESPACE_END
