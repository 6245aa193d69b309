// ImagePane: the pane that shows an image, as the image and its annotations
// see it. The image hands the pane a new picture; an annotation maps its
// image points to the pane's window pixels, draws with the pane's pen and
// primitives, and asks the pane to run the drag that edits it. The pane
// windows (CViewPort and its subclasses) implement it; the layers below
// them know no window class.
#pragma once

#include "AfxWin.h"
#include "ViewerFlavour.h"

#include <vector>

VIEWER_NAMESPACE_BEGIN

class VIEWER_API ImagePane
{
public:
    // Arrow-head styles.
    enum enLineStyle
    {
        enSolid,
        enDash,
        enDot
    };

    virtual ~ImagePane() = default;

    // The pane's window, to repaint it.
    virtual CWnd* GetPaneWnd() = 0;
    // The image's width and height in image pixels; 0 x 0 without one.
    virtual void GetImageSize(SIZE* size) const = 0;
    virtual double GetZoom() const = 0;
    virtual const CRect& GetDisplayRect() const = 0;
    virtual CDC* GetClientDC() const = 0;
    virtual CFont* GetLabelFont() = 0;

    // Window to image and back (the rounding is the pane's).
    virtual void ScreenToImage(POINT* out, const POINT* in) const = 0;
    virtual POINT ScreenToImage(int x, int y) const = 0;
    virtual void ScreenToImageRect(RECT* out, RECT rect) const = 0;
    virtual void ImageToScreen(POINT* out, const POINT* in) const = 0;
    virtual POINT ImageToScreen(int x, int y) const = 0;
    virtual void ImageToScreenRect(RECT* out, const RECT* rect) const = 0;
    virtual int ImageToScreenLength(int length) const = 0;

    // The pen of the primitives: the raster mode 0..6 of the client DC
    // (returns the previous one) and the width.
    virtual int SetRasterMode(int mode) = 0;
    virtual void SetPenWidth(int width) = 0;
    virtual int GetPenWidth() const = 0;

    // Primitives, in window pixels.
    virtual void DrawLine(CDC* pDC, int x1, int y1, int x2, int y2, COLORREF color) = 0;
    virtual void DrawShadowLine(CDC* pDC, int x1, int y1, int x2, int y2, COLORREF color) = 0;
    virtual void DrawDashLine(CDC* pDC, int x1, int y1, int x2, int y2, COLORREF color) = 0;
    virtual void DrawDotLine(CDC* pDC, int x1, int y1, int x2, int y2, COLORREF color) = 0;
    virtual void DrawDashDotLine(CDC* pDC, int x1, int y1, int x2, int y2, COLORREF color) = 0;
    virtual void DrawHandle(CDC* pDC, int x, int y, int half) = 0;
    virtual void DrawFrame(CDC* pDC, const RECT* rect, COLORREF color) = 0;
    virtual void DrawEllipse(CDC* pDC, const RECT* rect, COLORREF color) = 0;
    virtual void DrawArc(CDC* pDC, int cx, int cy, int x1, int y1, float sweep, COLORREF color) = 0;
    virtual void DrawArrow(CDC* pDC, int tipX, int tipY, int tailX, int tailY, COLORREF color,
                           int halfWidth, int length, int style) = 0;
    virtual CSize GetTextExtent(CDC* pDC, const char* text) const = 0;
    virtual CSize GetMultiLineTextExtent(CDC* pDC, const char* text) const = 0;
    // The text in the context's font, starting at the point and centred on
    // its height; a black shadow one pixel right and down when asked.
    virtual void DrawShadowText(CDC* pDC, const POINT* point, const char* text, COLORREF color,
                                bool opaque, bool shadow) = 0;
    virtual void DrawMultiLineTextBox(CDC* pDC, const LOGFONTA* font, const POINT* point,
                                      const char* text) = 0;

    // The window areas the pane's own labels and ruler take: an annotation
    // whose text the pane's edges push in keeps it clear of them. None here.
    virtual std::vector<CRect> GetReservedAreas() { return {}; }
    // The image's picture changed: the pane takes it. Nothing here.
    virtual void UpdateImage() {}
    // A press on an annotation (its hit code, the mouse flags and the
    // window point): the pane runs the edit that the annotation layer's
    // tasks make of it, in its drag loop. False when none was run.
    virtual bool TrackAnnotation(ViewerRoi* /*roi*/, int /*code*/, UINT /*flags*/, POINT /*start*/)
    {
        return false;
    }
};

VIEWER_NAMESPACE_END
