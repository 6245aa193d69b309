/*
 * Wraps GDI handles in C++ objects that own them: each Create call hands the new handle to Attach,
 * which records the wrapper as the permanent owner in one process-wide handle map, and Detach or
 * DeleteObject undo that before the handle is freed. FromHandle asks the same map for a wrapper
 * and, for handles with no owner, supplies a temporary one of the subclass that matches the
 * object's GDI type, so the typed FromHandle helpers can downcast it. DeleteTempMap clears the
 * handles of those temporary wrappers so that dropping them never deletes a GDI object they do not
 * own.
 */
#include "AfxGdi.h"

#include "AfxDC.h"
#include "AfxHandleMap.h"
#include "GdiCoordinates.h"
#include "WinProcessInfo.h"

#include <cstdlib>
#include <memory>

namespace
{
CHandleMap<HGDIOBJ, CGdiObject>& Maps()
{
    // Never destroyed: wrappers held in static objects of other libraries
    // are destroyed at exit, after this library's own statics.
    static auto* maps = new CHandleMap<HGDIOBJ, CGdiObject>;
    return *maps;
}

// The downcast relies on FromHandle having built the wrapper from the handle's GDI type through
// MakeWrapper.
template <typename T> T* Wrap(HGDIOBJ handle)
{
    return static_cast<T*>(CGdiObject::FromHandle(handle));
}

std::unique_ptr<CGdiObject> MakeWrapper(HGDIOBJ handle)
{
    // OBJ_PEN and OBJ_EXTPEN both map to CPen, since ExtCreatePen handles are attached to CPen as
    // well; unknown types still get a plain CGdiObject rather than failing.
    switch (::GetObjectType(handle))
    {
    case OBJ_PEN:
    case OBJ_EXTPEN:
        return std::make_unique<CPen>();
    case OBJ_BRUSH:
        return std::make_unique<CBrush>();
    case OBJ_FONT:
        return std::make_unique<CFont>();
    case OBJ_BITMAP:
        return std::make_unique<CBitmap>();
    case OBJ_PAL:
        return std::make_unique<CPalette>();
    case OBJ_REGION:
        return std::make_unique<CRgn>();
    default:
        return std::make_unique<CGdiObject>();
    }
}

HDC DcOf(CDC* pDC)
{
    // A null CDC gives a null HDC, which the callers pass on to the Win32 call.
    return pDC != nullptr ? pDC->m_hDC : nullptr;
}
} // namespace

CGdiObject::~CGdiObject()
{
    // DeleteObject returns at once when no handle is held, so destroying an empty or detached
    // wrapper frees nothing.
    DeleteObject();
}

BOOL CGdiObject::Attach(HGDIOBJ hObject)
{
    // A failed Create call yields a null handle; rejecting it here makes every Create method
    // report FALSE and leaves the wrapper unregistered.
    if (hObject == nullptr)
        return FALSE;
    m_hObject = hObject;
    Maps().SetPermanent(hObject, this);
    return TRUE;
}

HGDIOBJ CGdiObject::Detach()
{
    HGDIOBJ handle = m_hObject;
    // The map entry is removed before the handle is cleared, so the map never points at a wrapper
    // that no longer holds that handle.
    Maps().RemovePermanent(handle, this);
    m_hObject = nullptr;
    return handle;
}

BOOL CGdiObject::DeleteObject()
{
    if (m_hObject == nullptr)
        return FALSE;
    // Detaching first takes the handle out of the map before Win32 frees it, so a later object
    // given the same handle value is not matched to this wrapper.
    return ::DeleteObject(Detach());
}

int CGdiObject::GetObject(int size, LPVOID buffer) const
{
    return ::GetObjectA(m_hObject, size, buffer);
}

UINT CGdiObject::GetObjectType() const
{
    return ::GetObjectType(m_hObject);
}

BOOL CGdiObject::CreateStockObject(int index)
{
    return Attach(::GetStockObject(index));
}

CGdiObject* CGdiObject::FromHandle(HGDIOBJ hObject)
{
    return Maps().FromHandle(hObject,
                             [](HGDIOBJ hTemp)
                             {
                                 auto pObject = MakeWrapper(hTemp);
                                 // The handle is set directly instead of through Attach, so the
                                 // wrapper stays temporary rather than becoming the permanent
                                 // owner.
                                 pObject->m_hObject = hTemp;
                                 return pObject;
                             });
}

void CGdiObject::DeleteTempMap()
{
    // Clearing the handle means that if the map destroys the wrapper, its destructor finds nothing
    // to delete and the GDI object survives.
    Maps().DeleteTemporary([](CGdiObject& object) { object.m_hObject = nullptr; });
}

CPen::CPen(int style, int width, COLORREF color)
{
    CreatePen(style, width, color);
}

CPen::CPen(int style, int width, const LOGBRUSH* brush, int styleCount, const DWORD* styles)
{
    CreatePen(style, width, brush, styleCount, styles);
}

BOOL CPen::CreatePen(int style, int width, COLORREF color)
{
    return Attach(::CreatePen(style, width, color));
}

BOOL CPen::CreatePen(int style, int width, const LOGBRUSH* brush, int styleCount,
                     const DWORD* styles)
{
    return Attach(::ExtCreatePen(DWORD(style), DWORD(width), brush, DWORD(styleCount), styles));
}

BOOL CPen::CreatePenIndirect(LOGPEN* logPen)
{
    return Attach(::CreatePenIndirect(logPen));
}

CPen* CPen::FromHandle(HPEN hPen)
{
    return Wrap<CPen>(hPen);
}

CBrush::CBrush(COLORREF color)
{
    CreateSolidBrush(color);
}

CBrush::CBrush(int hatch, COLORREF color)
{
    CreateHatchBrush(hatch, color);
}

CBrush::CBrush(CBitmap* bitmap)
{
    CreatePatternBrush(bitmap);
}

BOOL CBrush::CreateSolidBrush(COLORREF color)
{
    return Attach(::CreateSolidBrush(color));
}

BOOL CBrush::CreateHatchBrush(int hatch, COLORREF color)
{
    return Attach(::CreateHatchBrush(hatch, color));
}

BOOL CBrush::CreatePatternBrush(CBitmap* bitmap)
{
    // A null bitmap gives FALSE without calling Win32; otherwise the brush uses the bitmap's
    // current handle.
    return bitmap != nullptr &&
           Attach(::CreatePatternBrush(static_cast<HBITMAP>(bitmap->m_hObject)));
}

BOOL CBrush::CreateBrushIndirect(const LOGBRUSH* logBrush)
{
    return Attach(::CreateBrushIndirect(logBrush));
}

CBrush* CBrush::FromHandle(HBRUSH hBrush)
{
    return Wrap<CBrush>(hBrush);
}

BOOL CFont::CreateFontIndirect(const LOGFONTA* logFont)
{
    return Attach(::CreateFontIndirectA(logFont));
}

BOOL CFont::CreateFont(int height, int width, int escapement, int orientation, int weight,
                       BYTE italic, BYTE underline, BYTE strikeOut, BYTE charSet, BYTE outPrecision,
                       BYTE clipPrecision, BYTE quality, BYTE pitchAndFamily, LPCSTR faceName)
{
    return Attach(::CreateFontA(height, width, escapement, orientation, weight, italic, underline,
                                strikeOut, charSet, outPrecision, clipPrecision, quality,
                                pitchAndFamily, faceName));
}

BOOL CFont::CreatePointFont(int pointSize, LPCSTR faceName, CDC* pDC)
{
    LOGFONTA logFont{};
    logFont.lfCharSet = DEFAULT_CHARSET;
    // lfHeight holds tenths of a point here; CreatePointFontIndirect turns it into a logical
    // height.
    logFont.lfHeight = pointSize;
    // At most LF_FACESIZE - 1 characters are copied into the zeroed array, so the name always
    // keeps a terminating zero; a null name leaves it empty.
    for (int i = 0; faceName != nullptr && faceName[i] != '\0' && i < LF_FACESIZE - 1; ++i)
        logFont.lfFaceName[i] = faceName[i];
    return CreatePointFontIndirect(&logFont, pDC);
}

BOOL CFont::CreatePointFontIndirect(const LOGFONTA* logFont, CDC* pDC)
{
    if (logFont == nullptr)
        return FALSE;
    HDC hdc = DcOf(pDC);
    // With no DC the screen DC is borrowed and released before returning.
    const bool own = hdc == nullptr;
    if (own)
        hdc = ::GetDC(nullptr);
    // Tenths of a point to device pixels, then to the DC's logical units.
    LOGFONTA font = *logFont;
    // For example, 120 tenths (12 pt) at 96 pixels per inch gives MulDiv(96, 120, 720) = 16 device
    // pixels.
    POINT pt{0, ::MulDiv(::GetDeviceCaps(hdc, LOGPIXELSY), logFont->lfHeight, 720)};
    POINT origin{0, 0};
    ::DPtoLP(hdc, &pt, 1);
    ::DPtoLP(hdc, &origin, 1);
    // Mapping the origin too and subtracting turns the point into a length under any window
    // origin; the 64-bit difference cannot overflow, and the negative height selects by character
    // height, e.g. -16 in MM_TEXT.
    font.lfHeight = -Magnitude(SaturatedCoordinate(std::int64_t(pt.y) - origin.y));
    if (own)
        ::ReleaseDC(nullptr, hdc);
    return CreateFontIndirect(&font);
}

CFont* CFont::FromHandle(HFONT hFont)
{
    return Wrap<CFont>(hFont);
}

BOOL CBitmap::CreateBitmap(int width, int height, UINT planes, UINT bitCount, const void* bits)
{
    return Attach(::CreateBitmap(width, height, planes, bitCount, bits));
}

BOOL CBitmap::CreateBitmapIndirect(BITMAP* bitmap)
{
    return Attach(::CreateBitmapIndirect(bitmap));
}

BOOL CBitmap::CreateCompatibleBitmap(CDC* pDC, int width, int height)
{
    return Attach(::CreateCompatibleBitmap(DcOf(pDC), width, height));
}

BOOL CBitmap::CreateDiscardableBitmap(CDC* pDC, int width, int height)
{
    // Builds the same compatible bitmap as CreateCompatibleBitmap.
    return CreateCompatibleBitmap(pDC, width, height);
}

CBitmap* CBitmap::FromHandle(HBITMAP hBitmap)
{
    return Wrap<CBitmap>(hBitmap);
}

BOOL CPalette::CreatePalette(LPLOGPALETTE logPalette)
{
    return Attach(::CreatePalette(logPalette));
}

BOOL CPalette::CreateHalftonePalette(CDC* pDC)
{
    return Attach(::CreateHalftonePalette(DcOf(pDC)));
}

int CPalette::GetEntryCount()
{
    WORD count = 0;
    // GetObject on a palette handle writes the number of entries as a WORD, so a two-byte buffer
    // is enough; on failure count stays 0.
    GetObject(sizeof(count), &count);
    return count;
}

UINT CPalette::GetPaletteEntries(UINT start, UINT count, LPPALETTEENTRY entries) const
{
    return ::GetPaletteEntries(static_cast<HPALETTE>(m_hObject), start, count, entries);
}

UINT CPalette::SetPaletteEntries(UINT start, UINT count, LPPALETTEENTRY entries)
{
    return ::SetPaletteEntries(static_cast<HPALETTE>(m_hObject), start, count, entries);
}

UINT CPalette::GetNearestPaletteIndex(COLORREF color) const
{
    return ::GetNearestPaletteIndex(static_cast<HPALETTE>(m_hObject), color);
}

CPalette* CPalette::FromHandle(HPALETTE hPalette)
{
    return Wrap<CPalette>(hPalette);
}

BOOL CRgn::CreateRectRgn(int left, int top, int right, int bottom)
{
    return Attach(::CreateRectRgn(left, top, right, bottom));
}

BOOL CRgn::CreateRectRgnIndirect(LPCRECT rect)
{
    return Attach(::CreateRectRgnIndirect(rect));
}

BOOL CRgn::CreateEllipticRgn(int left, int top, int right, int bottom)
{
    return Attach(::CreateEllipticRgn(left, top, right, bottom));
}

BOOL CRgn::CreateEllipticRgnIndirect(LPCRECT rect)
{
    return Attach(::CreateEllipticRgnIndirect(rect));
}

BOOL CRgn::CreatePolygonRgn(const POINT* points, int count, int fillMode)
{
    return Attach(::CreatePolygonRgn(points, count, fillMode));
}

BOOL CRgn::CreateRoundRectRgn(int left, int top, int right, int bottom, int width, int height)
{
    return Attach(::CreateRoundRectRgn(left, top, right, bottom, width, height));
}

int CRgn::CombineRgn(const CRgn* a, const CRgn* b, int mode)
{
    // Null operands are passed to Win32 as null handles.
    return ::CombineRgn(*this, a ? static_cast<HRGN>(*a) : nullptr,
                        b ? static_cast<HRGN>(*b) : nullptr, mode);
}

int CRgn::CopyRgn(const CRgn* source)
{
    // RGN_COPY reads only the first source, so the second operand is null.
    return CombineRgn(source, nullptr, RGN_COPY);
}

int CRgn::OffsetRgn(int dx, int dy)
{
    return ::OffsetRgn(*this, dx, dy);
}

void CRgn::SetRectRgn(int left, int top, int right, int bottom)
{
    ::SetRectRgn(*this, left, top, right, bottom);
}

void CRgn::SetRectRgn(LPCRECT rect)
{
    SetRectRgn(rect->left, rect->top, rect->right, rect->bottom);
}

BOOL CRgn::EqualRgn(const CRgn* other) const
{
    // A null other region gives FALSE without calling Win32.
    return other != nullptr && ::EqualRgn(*this, *other);
}

int CRgn::GetRgnBox(LPRECT rect) const
{
    return ::GetRgnBox(*this, rect);
}

BOOL CRgn::PtInRegion(int x, int y) const
{
    return ::PtInRegion(*this, x, y);
}

BOOL CRgn::RectInRegion(LPCRECT rect) const
{
    return ::RectInRegion(*this, rect);
}

CRgn* CRgn::FromHandle(HRGN hRgn)
{
    return Wrap<CRgn>(hRgn);
}
