/*
 * CDC wraps a device-context handle and forwards drawing, mapping, clipping, palette and printing
 * calls to the platform GDI functions on that handle. One shared map ties handles to wrappers:
 * Attach records a permanent entry for this wrapper and Detach removes it. FromHandle looks a
 * handle up, passing a factory for a non-owning wrapper. DeleteTempMap clears the handles of
 * temporary wrappers, so ~CDC, which deletes any DC still held, leaves their DCs alone. Drawing
 * goes to m_hDC, while device caps, text extents and text metrics read m_hAttribDC, falling back
 * to m_hDC when it is null.
 */
#include "AfxDC.h"

#include "AfxHandleMap.h"
#include "GdiCoordinates.h"

#include <cstring>
#include <memory>

namespace
{
// The one handle-to-wrapper map shared by every CDC, created on first use.
CHandleMap<HDC, CDC>& Maps()
{
    // Never destroyed: wrappers held in static objects of other libraries
    // are destroyed at exit, after this library's own statics.
    static auto* maps = new CHandleMap<HDC, CDC>;
    return *maps;
}

// Lets a null CDC stand for a null DC, as in CreateCompatibleDC(nullptr) or a blit with no source
// wrapper.
HDC DcOf(const CDC* pDC)
{
    return pDC != nullptr ? pDC->m_hDC : nullptr;
}

// Turns a returned handle into the wrapper CGdiObject::FromHandle finds; the cast relies on
// callers asking only for the kind of object the handle holds, such as the pen slot for CPen.
template <typename T> T* Wrap(HGDIOBJ handle)
{
    return static_cast<T*>(CGdiObject::FromHandle(handle));
}

// The size from one point to another, held within the range.
SIZE SizeBetween(POINT from, POINT to)
{
    // The difference is taken in 64 bits so it cannot overflow before SaturatedCoordinate brings
    // it back into range: from.x = -2000000000 and to.x = 2000000000 give 4000000000, which a LONG
    // cannot hold.
    return SIZE{SaturatedCoordinate(std::int64_t(to.x) - from.x),
                SaturatedCoordinate(std::int64_t(to.y) - from.y)};
}

// A null object is passed on as a null handle.
HGDIOBJ HandleOf(const CGdiObject* object)
{
    return object != nullptr ? object->m_hObject : nullptr;
}
} // namespace

// A wrapper that still holds a DC deletes it here, after Detach has dropped it from the map.
CDC::~CDC()
{
    if (m_hDC != nullptr)
        ::DeleteDC(Detach());
}

BOOL CDC::Attach(HDC hDC)
{
    // A failed Create* call gives null; the wrapper's handles and the map are then left as they
    // were.
    if (hDC == nullptr)
        return FALSE;
    m_hDC = hDC;
    m_hAttribDC = hDC;
    // Records this wrapper for hDC in the shared map; Detach removes the same entry.
    Maps().SetPermanent(hDC, this);
    return TRUE;
}

HDC CDC::Detach()
{
    // Gives the handle back without deleting it, so the caller then owns the DC; an empty wrapper
    // returns null.
    HDC hDC = m_hDC;
    Maps().RemovePermanent(hDC, this);
    m_hDC = nullptr;
    m_hAttribDC = nullptr;
    return hDC;
}

BOOL CDC::DeleteDC()
{
    // An empty wrapper reports FALSE without calling the platform.
    if (m_hDC == nullptr)
        return FALSE;
    return ::DeleteDC(Detach());
}

BOOL CDC::CreateCompatibleDC(CDC* pDC)
{
    return Attach(::CreateCompatibleDC(DcOf(pDC)));
}

BOOL CDC::CreateDC(LPCSTR driver, LPCSTR device, LPCSTR output, const void* initData)
{
    return Attach(::CreateDCA(driver, device, output, initData));
}

BOOL CDC::CreateIC(LPCSTR driver, LPCSTR device, LPCSTR output, const void* initData)
{
    return Attach(::CreateICA(driver, device, output, initData));
}

// The factory builds a wrapper around an existing DC without Attach, so it is not recorded as
// permanent and does not own the DC.
CDC* CDC::FromHandle(HDC hDC)
{
    return Maps().FromHandle(hDC,
                             [](HDC hTempDC)
                             {
                                 auto pDC = std::make_unique<CDC>();
                                 pDC->m_hDC = hTempDC;
                                 pDC->m_hAttribDC = hTempDC;
                                 return pDC;
                             });
}

void CDC::DeleteTempMap()
{
    Maps().DeleteTemporary(
        [](CDC& dc)
        {
            dc.m_hDC = nullptr;
            dc.m_hAttribDC = nullptr;
        });
}

int CDC::SaveDC()
{
    return ::SaveDC(m_hDC);
}

BOOL CDC::RestoreDC(int savedDC)
{
    return ::RestoreDC(m_hDC, savedDC);
}

int CDC::GetDeviceCaps(int index) const
{
    // For a printer DC this reports the A4 page of GDI_PRINTER_PAGE_WIDTH by
    // GDI_PRINTER_PAGE_HEIGHT pixels at GDI_PRINTER_DPI.
    return ::GetDeviceCaps(m_hAttribDC ? m_hAttribDC : m_hDC, index);
}

// Printing runs StartDoc, then StartPage and EndPage for each page, then EndDoc; AbortDoc, an
// abort procedure answering FALSE, or deleting the DC first (which ~CDC does for a held DC) ends
// the document with no file left behind.
int CDC::StartDoc(const DOCINFOA* docInfo)
{
    return ::StartDocA(m_hDC, docInfo);
}

int CDC::StartDoc(LPCSTR docName)
{
    // lpszOutput stays null, so the document goes to the destination and output given when the DC
    // was created.
    const DOCINFOA info{sizeof(DOCINFOA), docName, nullptr, nullptr, 0};
    return ::StartDocA(m_hDC, &info);
}

int CDC::StartPage()
{
    return ::StartPage(m_hDC);
}

int CDC::EndPage()
{
    return ::EndPage(m_hDC);
}

int CDC::EndDoc()
{
    return ::EndDoc(m_hDC);
}

int CDC::AbortDoc()
{
    return ::AbortDoc(m_hDC);
}

// proc is asked while a page is handed over; answering FALSE ends the document as AbortDoc would.
int CDC::SetAbortProc(ABORTPROC proc)
{
    return ::SetAbortProc(m_hDC, proc);
}

// Returns the wrapper of the pen that was selected before, so the caller can select it back when
// done.
CPen* CDC::SelectObject(CPen* pen)
{
    return Wrap<CPen>(::SelectObject(m_hDC, HandleOf(pen)));
}

CBrush* CDC::SelectObject(CBrush* brush)
{
    return Wrap<CBrush>(::SelectObject(m_hDC, HandleOf(brush)));
}

CFont* CDC::SelectObject(CFont* font)
{
    return Wrap<CFont>(::SelectObject(m_hDC, HandleOf(font)));
}

CBitmap* CDC::SelectObject(CBitmap* bitmap)
{
    return Wrap<CBitmap>(::SelectObject(m_hDC, HandleOf(bitmap)));
}

CGdiObject* CDC::SelectObject(CGdiObject* object)
{
    return CGdiObject::FromHandle(::SelectObject(m_hDC, HandleOf(object)));
}

// A region is not swapped like the other objects: it replaces the clip region, and the result is
// SelectClipRgn's int code, not a previous object.
int CDC::SelectObject(CRgn* region)
{
    return ::SelectClipRgn(m_hDC, static_cast<HRGN>(HandleOf(region)));
}

HGDIOBJ CDC::SelectObject(HGDIOBJ object)
{
    return ::SelectObject(m_hDC, object);
}

// The previous object comes back as a generic CGdiObject, since the stock object's kind depends on
// index.
CGdiObject* CDC::SelectStockObject(int index)
{
    return CGdiObject::FromHandle(::SelectObject(m_hDC, ::GetStockObject(index)));
}

CPalette* CDC::SelectPalette(CPalette* palette, BOOL forceBackground)
{
    return Wrap<CPalette>(
        ::SelectPalette(m_hDC, static_cast<HPALETTE>(HandleOf(palette)), forceBackground));
}

UINT CDC::RealizePalette()
{
    return ::RealizePalette(m_hDC);
}

CPen* CDC::GetCurrentPen() const
{
    return Wrap<CPen>(::GetCurrentObject(m_hDC, OBJ_PEN));
}

CBrush* CDC::GetCurrentBrush() const
{
    return Wrap<CBrush>(::GetCurrentObject(m_hDC, OBJ_BRUSH));
}

CFont* CDC::GetCurrentFont() const
{
    return Wrap<CFont>(::GetCurrentObject(m_hDC, OBJ_FONT));
}

CBitmap* CDC::GetCurrentBitmap() const
{
    return Wrap<CBitmap>(::GetCurrentObject(m_hDC, OBJ_BITMAP));
}

CPalette* CDC::GetCurrentPalette() const
{
    return Wrap<CPalette>(::GetCurrentObject(m_hDC, OBJ_PAL));
}

CBrush* CDC::GetHalftoneBrush()
{
    // Built once, on the first call, by a static initialiser the language runs exactly once; the
    // brush is never deleted, so every caller shares it and must not delete it.
    static CBrush* brush = []
    {
        const WORD rows[8] = {0x5555, 0xAAAA, 0x5555, 0xAAAA, 0x5555, 0xAAAA, 0x5555, 0xAAAA};
        BYTE bits[16];
        for (int i = 0; i < 8; ++i)
        {
            // Only the low byte of each row is used because the bitmap is 8 pixels wide; the zero
            // byte pads each scan line to 16 bits, the row alignment CreateBitmap expects.
            bits[2 * i] = BYTE(rows[i] & 0xFF);
            bits[2 * i + 1] = 0;
        }
        HBITMAP pattern = ::CreateBitmap(8, 8, 1, 1, bits);
        auto* result = new CBrush;
        // Only the brush is kept; the pattern bitmap is deleted right after the brush is made from
        // it.
        result->Attach(::CreatePatternBrush(pattern));
        ::DeleteObject(pattern);
        return result;
    }();
    return brush;
}

COLORREF CDC::SetTextColor(COLORREF color)
{
    return ::SetTextColor(m_hDC, color);
}

COLORREF CDC::GetTextColor() const
{
    return ::GetTextColor(m_hDC);
}

COLORREF CDC::SetBkColor(COLORREF color)
{
    return ::SetBkColor(m_hDC, color);
}

COLORREF CDC::GetBkColor() const
{
    return ::GetBkColor(m_hDC);
}

int CDC::SetBkMode(int mode)
{
    return ::SetBkMode(m_hDC, mode);
}

int CDC::GetBkMode() const
{
    return ::GetBkMode(m_hDC);
}

int CDC::SetROP2(int mode)
{
    return ::SetROP2(m_hDC, mode);
}

int CDC::GetROP2() const
{
    return ::GetROP2(m_hDC);
}

int CDC::SetStretchBltMode(int mode)
{
    return ::SetStretchBltMode(m_hDC, mode);
}

int CDC::GetStretchBltMode() const
{
    return ::GetStretchBltMode(m_hDC);
}

int CDC::SetPolyFillMode(int mode)
{
    return ::SetPolyFillMode(m_hDC, mode);
}

int CDC::GetPolyFillMode() const
{
    return ::GetPolyFillMode(m_hDC);
}

UINT CDC::SetTextAlign(UINT flags)
{
    return ::SetTextAlign(m_hDC, flags);
}

UINT CDC::GetTextAlign() const
{
    return ::GetTextAlign(m_hDC);
}

CPoint CDC::SetBrushOrg(int x, int y)
{
    // The output starts at {0, 0}, so a failed call returns the origin rather than uninitialised
    // values; the other origin, extent and position getters below do the same.
    POINT old{0, 0};
    ::SetBrushOrgEx(m_hDC, x, y, &old);
    return old;
}

int CDC::SetMapMode(int mode)
{
    return ::SetMapMode(m_hDC, mode);
}

int CDC::GetMapMode() const
{
    return ::GetMapMode(m_hDC);
}

CPoint CDC::SetWindowOrg(int x, int y)
{
    POINT old{0, 0};
    ::SetWindowOrgEx(m_hDC, x, y, &old);
    return old;
}

CPoint CDC::GetWindowOrg() const
{
    POINT pt{0, 0};
    ::GetWindowOrgEx(m_hDC, &pt);
    return pt;
}

CPoint CDC::OffsetWindowOrg(int dx, int dy)
{
    POINT old{0, 0};
    ::OffsetWindowOrgEx(m_hDC, dx, dy, &old);
    return old;
}

CPoint CDC::SetViewportOrg(int x, int y)
{
    POINT old{0, 0};
    ::SetViewportOrgEx(m_hDC, x, y, &old);
    return old;
}

CPoint CDC::GetViewportOrg() const
{
    POINT pt{0, 0};
    ::GetViewportOrgEx(m_hDC, &pt);
    return pt;
}

CPoint CDC::OffsetViewportOrg(int dx, int dy)
{
    POINT old{0, 0};
    ::OffsetViewportOrgEx(m_hDC, dx, dy, &old);
    return old;
}

CSize CDC::SetWindowExt(int cx, int cy)
{
    SIZE old{0, 0};
    ::SetWindowExtEx(m_hDC, cx, cy, &old);
    return old;
}

CSize CDC::GetWindowExt() const
{
    SIZE size{0, 0};
    ::GetWindowExtEx(m_hDC, &size);
    return size;
}

CSize CDC::SetViewportExt(int cx, int cy)
{
    SIZE old{0, 0};
    ::SetViewportExtEx(m_hDC, cx, cy, &old);
    return old;
}

CSize CDC::GetViewportExt() const
{
    SIZE size{0, 0};
    ::GetViewportExtEx(m_hDC, &size);
    return size;
}

void CDC::LPtoDP(LPPOINT points, int count) const
{
    ::LPtoDP(m_hDC, points, count);
}

void CDC::LPtoDP(LPRECT rect) const
{
    ::LPtoDP(m_hDC, reinterpret_cast<LPPOINT>(rect), 2);
}

void CDC::LPtoDP(LPSIZE size) const
{
    // A size is a distance, so both the origin and {cx, cy} are mapped and their difference taken,
    // cancelling the origins: with window origin (100, 100), viewport origin (0, 0) and scale 1,
    // {50, 20} maps (0, 0) to (-100, -100) and (50, 20) to (-50, -80), giving {50, 20}.
    POINT pts[2] = {{0, 0}, {size->cx, size->cy}};
    ::LPtoDP(m_hDC, pts, 2);
    *size = SizeBetween(pts[0], pts[1]);
}

void CDC::DPtoLP(LPPOINT points, int count) const
{
    ::DPtoLP(m_hDC, points, count);
}

void CDC::DPtoLP(LPRECT rect) const
{
    ::DPtoLP(m_hDC, reinterpret_cast<LPPOINT>(rect), 2);
}

void CDC::DPtoLP(LPSIZE size) const
{
    // The same as LPtoDP for a size, mapped from device back to logical units.
    POINT pts[2] = {{0, 0}, {size->cx, size->cy}};
    ::DPtoLP(m_hDC, pts, 2);
    *size = SizeBetween(pts[0], pts[1]);
}

CPoint CDC::MoveTo(int x, int y)
{
    POINT old{0, 0};
    ::MoveToEx(m_hDC, x, y, &old);
    return old;
}

BOOL CDC::LineTo(int x, int y)
{
    return ::LineTo(m_hDC, x, y);
}

CPoint CDC::GetCurrentPosition() const
{
    POINT pt{0, 0};
    ::GetCurrentPositionEx(m_hDC, &pt);
    return pt;
}

BOOL CDC::Polyline(const POINT* points, int count)
{
    return ::Polyline(m_hDC, points, count);
}

BOOL CDC::Polygon(const POINT* points, int count)
{
    return ::Polygon(m_hDC, points, count);
}

BOOL CDC::Rectangle(int left, int top, int right, int bottom)
{
    return ::Rectangle(m_hDC, left, top, right, bottom);
}

BOOL CDC::Rectangle(LPCRECT rect)
{
    // rect is read without a null check, so it must point to a rectangle; the other LPCRECT
    // overloads below need the same.
    return Rectangle(rect->left, rect->top, rect->right, rect->bottom);
}

BOOL CDC::RoundRect(int left, int top, int right, int bottom, int width, int height)
{
    return ::RoundRect(m_hDC, left, top, right, bottom, width, height);
}

BOOL CDC::RoundRect(LPCRECT rect, POINT corner)
{
    return RoundRect(rect->left, rect->top, rect->right, rect->bottom, corner.x, corner.y);
}

BOOL CDC::Ellipse(int left, int top, int right, int bottom)
{
    return ::Ellipse(m_hDC, left, top, right, bottom);
}

BOOL CDC::Ellipse(LPCRECT rect)
{
    return Ellipse(rect->left, rect->top, rect->right, rect->bottom);
}

BOOL CDC::Arc(int left, int top, int right, int bottom, int xStart, int yStart, int xEnd, int yEnd)
{
    return ::Arc(m_hDC, left, top, right, bottom, xStart, yStart, xEnd, yEnd);
}

BOOL CDC::Arc(LPCRECT rect, POINT start, POINT end)
{
    return Arc(rect->left, rect->top, rect->right, rect->bottom, start.x, start.y, end.x, end.y);
}

BOOL CDC::AngleArc(int x, int y, int radius, float startAngle, float sweepAngle)
{
    return ::AngleArc(m_hDC, x, y, DWORD(radius), startAngle, sweepAngle);
}

void CDC::FillRect(LPCRECT rect, CBrush* brush)
{
    ::FillRect(m_hDC, rect, static_cast<HBRUSH>(HandleOf(brush)));
}

void CDC::FrameRect(LPCRECT rect, CBrush* brush)
{
    ::FrameRect(m_hDC, rect, static_cast<HBRUSH>(HandleOf(brush)));
}

void CDC::InvertRect(LPCRECT rect)
{
    ::InvertRect(m_hDC, rect);
}

BOOL CDC::FillRgn(CRgn* region, CBrush* brush)
{
    return ::FillRgn(m_hDC, static_cast<HRGN>(HandleOf(region)),
                     static_cast<HBRUSH>(HandleOf(brush)));
}

BOOL CDC::FrameRgn(CRgn* region, CBrush* brush, int width, int height)
{
    return ::FrameRgn(m_hDC, static_cast<HRGN>(HandleOf(region)),
                      static_cast<HBRUSH>(HandleOf(brush)), width, height);
}

BOOL CDC::InvertRgn(CRgn* region)
{
    return ::InvertRgn(m_hDC, static_cast<HRGN>(HandleOf(region)));
}

BOOL CDC::PaintRgn(CRgn* region)
{
    return ::PaintRgn(m_hDC, static_cast<HRGN>(HandleOf(region)));
}

// Paints rect by an opaque text-out of no characters, which fills it with the background colour;
// that colour stays set to color afterwards, so callers that need the old one must restore it.
void CDC::FillSolidRect(LPCRECT rect, COLORREF color)
{
    ::SetBkColor(m_hDC, color);
    ::ExtTextOutA(m_hDC, 0, 0, ETO_OPAQUE, rect, nullptr, 0, nullptr);
}

void CDC::FillSolidRect(int x, int y, int cx, int cy, COLORREF color)
{
    const RECT rect = RectOfSize(x, y, cx, cy);
    FillSolidRect(&rect, color);
}

void CDC::Draw3dRect(LPCRECT rect, COLORREF topLeft, COLORREF bottomRight)
{
    // One pixel in from an edge, which may lie at an end of the range.
    const auto in = [](LONG edge, int step)
    { return SaturatedCoordinate(std::int64_t(edge) + step); };
    // For rect {0, 0, 10, 10}: top {0, 0, 9, 1}, left {0, 0, 1, 9}, right {9, 0, 10, 10}, bottom
    // {0, 9, 10, 10}; the top-right and bottom-left corner pixels therefore take the bottomRight
    // colour.
    const RECT top{rect->left, rect->top, in(rect->right, -1), in(rect->top, 1)};
    const RECT left{rect->left, rect->top, in(rect->left, 1), in(rect->bottom, -1)};
    const RECT right{in(rect->right, -1), rect->top, rect->right, rect->bottom};
    const RECT bottom{rect->left, in(rect->bottom, -1), rect->right, rect->bottom};
    FillSolidRect(&top, topLeft);
    FillSolidRect(&left, topLeft);
    FillSolidRect(&right, bottomRight);
    FillSolidRect(&bottom, bottomRight);
}

void CDC::Draw3dRect(int x, int y, int cx, int cy, COLORREF topLeft, COLORREF bottomRight)
{
    const RECT rect = RectOfSize(x, y, cx, cy);
    Draw3dRect(&rect, topLeft, bottomRight);
}

COLORREF CDC::SetPixel(int x, int y, COLORREF color)
{
    return ::SetPixel(m_hDC, x, y, color);
}

BOOL CDC::SetPixelV(int x, int y, COLORREF color)
{
    // Only success is reported: the call fails only when SetPixel returns CLR_INVALID, and the
    // pixel's colour is dropped.
    return ::SetPixel(m_hDC, x, y, color) != CLR_INVALID;
}

COLORREF CDC::GetPixel(int x, int y) const
{
    return ::GetPixel(m_hDC, x, y);
}

BOOL CDC::BitBlt(int x, int y, int width, int height, CDC* pSrcDC, int xSrc, int ySrc, DWORD rop)
{
    // A null pSrcDC passes a null source DC.
    return ::BitBlt(m_hDC, x, y, width, height, DcOf(pSrcDC), xSrc, ySrc, rop);
}

BOOL CDC::StretchBlt(int x, int y, int width, int height, CDC* pSrcDC, int xSrc, int ySrc,
                     int srcWidth, int srcHeight, DWORD rop)
{
    return ::StretchBlt(m_hDC, x, y, width, height, DcOf(pSrcDC), xSrc, ySrc, srcWidth, srcHeight,
                        rop);
}

BOOL CDC::PatBlt(int x, int y, int width, int height, DWORD rop)
{
    return ::PatBlt(m_hDC, x, y, width, height, rop);
}

BOOL CDC::PlgBlt(LPPOINT lpPoint, CDC* pSrcDC, int xSrc, int ySrc, int width, int height,
                 CBitmap& maskBitmap, int xMask, int yMask)
{
    return ::PlgBlt(m_hDC, lpPoint, DcOf(pSrcDC), xSrc, ySrc, width, height,
                    static_cast<HBITMAP>(maskBitmap.GetSafeHandle()), xMask, yMask);
}

BOOL CDC::AlphaBlend(int x, int y, int width, int height, CDC* pSrcDC, int xSrc, int ySrc,
                     int srcWidth, int srcHeight, BLENDFUNCTION blend)
{
    return ::AlphaBlend(m_hDC, x, y, width, height, DcOf(pSrcDC), xSrc, ySrc, srcWidth, srcHeight,
                        blend);
}

BOOL CDC::TextOut(int x, int y, LPCSTR text, int length)
{
    return ::TextOutA(m_hDC, x, y, text, length);
}

BOOL CDC::TextOut(int x, int y, LPCSTR text)
{
    // A null text draws with length zero instead of calling strlen on null.
    return TextOut(x, y, text, text ? int(std::strlen(text)) : 0);
}

BOOL CDC::ExtTextOut(int x, int y, UINT options, LPCRECT rect, LPCSTR text, UINT length,
                     LPINT widths)
{
    return ::ExtTextOutA(m_hDC, x, y, options, rect, text, length, widths);
}

int CDC::DrawText(LPCSTR text, int length, LPRECT rect, UINT format)
{
    return ::DrawTextA(m_hDC, text, length, rect, format);
}

CSize CDC::GetTextExtent(LPCSTR text, int length) const
{
    SIZE size{0, 0};
    ::GetTextExtentPoint32A(m_hAttribDC ? m_hAttribDC : m_hDC, text, length, &size);
    return size;
}

CSize CDC::GetTextExtent(LPCSTR text) const
{
    return GetTextExtent(text, text ? int(std::strlen(text)) : 0);
}

BOOL CDC::GetTextMetrics(LPTEXTMETRICA metrics) const
{
    return ::GetTextMetricsA(m_hAttribDC ? m_hAttribDC : m_hDC, metrics);
}

int CDC::GetTextFace(int count, LPSTR faceName) const
{
    // Reads m_hDC, unlike the metric queries, which read m_hAttribDC.
    return ::GetTextFaceA(m_hDC, count, faceName);
}

int CDC::SelectClipRgn(CRgn* region)
{
    return ::SelectClipRgn(m_hDC, static_cast<HRGN>(HandleOf(region)));
}

int CDC::SelectClipRgn(CRgn* region, int mode)
{
    // mode is ExtSelectClipRgn's combine mode, such as RGN_AND to intersect region with the
    // current clip.
    return ::ExtSelectClipRgn(m_hDC, static_cast<HRGN>(HandleOf(region)), mode);
}

int CDC::IntersectClipRect(int left, int top, int right, int bottom)
{
    return ::IntersectClipRect(m_hDC, left, top, right, bottom);
}

int CDC::IntersectClipRect(LPCRECT rect)
{
    return IntersectClipRect(rect->left, rect->top, rect->right, rect->bottom);
}

int CDC::ExcludeClipRect(int left, int top, int right, int bottom)
{
    return ::ExcludeClipRect(m_hDC, left, top, right, bottom);
}

int CDC::ExcludeClipRect(LPCRECT rect)
{
    return ExcludeClipRect(rect->left, rect->top, rect->right, rect->bottom);
}

int CDC::OffsetClipRgn(int dx, int dy)
{
    return ::OffsetClipRgn(m_hDC, dx, dy);
}

int CDC::GetClipBox(LPRECT rect) const
{
    return ::GetClipBox(m_hDC, rect);
}

BOOL CDC::PtVisible(int x, int y) const
{
    return ::PtVisible(m_hDC, x, y);
}

BOOL CDC::RectVisible(LPCRECT rect) const
{
    return ::RectVisible(m_hDC, rect);
}
