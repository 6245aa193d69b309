/*
 * Implements device contexts over in-process pixel surfaces: memory bitmaps, a virtual screen
 * buffer, host windows and printer pages. Each DC is registered in a table so a handle, which is
 * the DC's own address, can be checked before use. Selected objects are reference-counted through
 * AddRef and Release whenever a DC, or a saved copy of its state, holds them, and a non-stock
 * bitmap records the one DC it is selected into. Coordinates pass through a window-to-viewport
 * mapping with 64-bit math and rounding, and DrawSession ties one drawing call to the right
 * surface, the DC's clip and the host's redraw notice.
 */
#include "DeviceContext.h"

#include "PrinterPages.h"

#include "GdiHandleTable.h"

namespace
{
GdiHandleTable& LiveDCs()
{
    // Only DCs inserted by the constructor and not yet erased by the destructor are found here.
    static GdiHandleTable table;
    return table;
}

void AddRef(HGDIOBJ obj)
{
    // Null or unknown handles are ignored, so empty slots need no checks at the call sites.
    if (GdiObject* o = GdiLookup(obj))
        o->AddSelect();
}

void Release(HGDIOBJ obj)
{
    if (GdiObject* o = GdiLookup(obj))
        o->ReleaseSelect();
}

std::vector<std::uint32_t>& ScreenPixels()
{
    // A static buffer of GDI_SCREEN_WIDTH by GDI_SCREEN_HEIGHT 32-bit pixels, all set to one
    // starting colour, that outlives every DC.
    static std::vector<std::uint32_t> pixels(std::size_t(GDI_SCREEN_WIDTH) * GDI_SCREEN_HEIGHT,
                                             0x008080);
    return pixels;
}

// Rounds a * b / c half away from zero; a is a 34-bit difference of
// coordinates, b and c 32-bit extents, so the product takes 128 bits. Far
// beyond any coordinate the result is held at 2^40 either way, leaving room
// for an origin to be added.
std::int64_t ScaleRound(std::int64_t a, std::int64_t b, std::int64_t c)
{
    // A zero extent would divide by zero, so the difference is returned unscaled.
    if (c == 0)
        return a;
    __int128 num = __int128(a) * b;
    // The sign is worked out first and the division runs on magnitudes, so rounding is symmetric:
    // 5 * 3 / 2 gives (15 + 1) / 2 = 8 and -5 * 3 / 2 gives -8.
    const bool negative = (num < 0) != (c < 0);
    if (num < 0)
        num = -num;
    const __int128 den = c < 0 ? -__int128(c) : __int128(c);
    const __int128 q = (num + den / 2) / den;
    constexpr __int128 kFar = __int128(1) << 40;
    return static_cast<std::int64_t>(std::clamp<__int128>(negative ? -q : q, -kFar, kFar));
}

// One of the two coordinate spaces of a DC's mapping.
struct MappingSpace
{
    POINT org;
    SIZE ext;
};

// An unscaled mapping only shifts, so it never rounds.
POINT MapPoint(std::int64_t x, std::int64_t y, const MappingSpace& from, const MappingSpace& to,
               bool bScaled)
{
    if (!bScaled)
        return POINT{SaturatedCoordinate(x - from.org.x + to.org.x),
                     SaturatedCoordinate(y - from.org.y + to.org.y)};
    return POINT{
        SaturatedCoordinate(ScaleRound(x - from.org.x, to.ext.cx, from.ext.cx) + to.org.x),
        SaturatedCoordinate(ScaleRound(y - from.org.y, to.ext.cy, from.ext.cy) + to.org.y)};
}
} // namespace

namespace
{
// Optional callback that refreshes the virtual screen; null means screen reads use the buffer as
// it stands.
GdiScreenReader gScreenReader = nullptr;
} // namespace

void GdiSetScreenReader(GdiScreenReader reader)
{
    gScreenReader = reader;
}

void ReadScreenInto(const RECT& rcScreen)
{
    RECT clipped;
    const RECT screen{0, 0, GDI_SCREEN_WIDTH, GDI_SCREEN_HEIGHT};
    // Requests outside the screen, or with no reader set, do nothing; the reader only sees the
    // part that lies on the screen.
    if (gScreenReader != nullptr && IntersectRect(&clipped, &rcScreen, &screen))
        gScreenReader(clipped, GdiGetScreenSurface());
}

GdiSurfaceInfo GdiGetScreenSurface()
{
    auto& pixels = ScreenPixels();
    // The stride is the width times 4 bytes, as each pixel is one 32-bit value.
    return GdiSurfaceInfo{reinterpret_cast<std::uint8_t*>(pixels.data()), GDI_SCREEN_WIDTH,
                          GDI_SCREEN_HEIGHT, GDI_SCREEN_WIDTH * 4};
}

DeviceContext* LookupDC(HDC hdc)
{
    if (!LiveDCs().Contains(hdc))
        return nullptr;
    // The handle is the DC's address, so it is converted back only after the table confirms it is
    // live.
    return reinterpret_cast<DeviceContext*>(hdc);
}

DeviceContext::DeviceContext(enDcKind kind, GdiSurfaceHost* pHost) : m_kind(kind), m_pHost(pHost)
{
    // Registered before the defaults are selected, so the handle is valid from the first moment.
    LiveDCs().Insert(this);
    SelectDefaults();
}

DeviceContext::~DeviceContext()
{
    // Every saved state took a reference on all five of its objects in Save, so each is released
    // here.
    for (DcState& saved : m_saved)
    {
        for (HGDIOBJ obj : {saved.hPen, saved.hBrush, saved.hFont, saved.hPalette, saved.hBitmap})
            Release(obj);
    }
    for (HGDIOBJ obj : {m_state.hPen, m_state.hBrush, m_state.hFont, m_state.hPalette})
        Release(obj);
    // The current bitmap is released apart from the other four so that its owner mark can be
    // cleared when it points at this DC.
    if (GdiBitmap* bitmap = GetBitmap())
    {
        bitmap->ReleaseSelect();
        if (bitmap->m_pSelectedIn == this)
            bitmap->m_pSelectedIn = nullptr;
    }
    LiveDCs().Erase(this);
}

void DeviceContext::SetPrinter(std::unique_ptr<PrinterPages> pPrinter)
{
    m_pPrinter = std::move(pPrinter);
}

void DeviceContext::SelectDefaults()
{
    m_state.hPen = GetStockObject(BLACK_PEN);
    m_state.hBrush = GetStockObject(WHITE_BRUSH);
    m_state.hFont = GetStockObject(SYSTEM_FONT);
    m_state.hPalette = GetStockObject(DEFAULT_PALETTE);
    for (HGDIOBJ obj : {m_state.hPen, m_state.hBrush, m_state.hFont, m_state.hPalette})
        AddRef(obj);
    // Only memory DCs carry a bitmap; the other kinds draw on a surface that is not a selected
    // object.
    if (m_kind == enDcKind::Memory)
    {
        m_state.hBitmap = GdiDefaultBitmap();
        AddRef(m_state.hBitmap);
    }
}

HGDIOBJ& DeviceContext::SlotFor(enGdiKind kind)
{
    switch (kind)
    {
    case enGdiKind::Pen:
        return m_state.hPen;
    case enGdiKind::Brush:
        return m_state.hBrush;
    case enGdiKind::Font:
        return m_state.hFont;
    case enGdiKind::Palette:
        return m_state.hPalette;
    // Select rejects regions earlier, so every kind that reaches this case is a bitmap.
    default:
        return m_state.hBitmap;
    }
}

HGDIOBJ DeviceContext::Select(HGDIOBJ handle)
{
    GdiObject* obj = GdiLookup(handle);
    // Regions cannot be selected into a slot, so they and unknown handles give null.
    if (obj == nullptr || obj->GetKind() == enGdiKind::Region)
        return nullptr;
    if (obj->GetKind() == enGdiKind::Bitmap)
    {
        if (m_kind != enDcKind::Memory)
            return nullptr;
        auto* bitmap = static_cast<GdiBitmap*>(obj);
        // A non-stock bitmap can be in only one DC at a time; reselecting it into the same DC is
        // allowed.
        if (!bitmap->IsStock() && bitmap->m_pSelectedIn != nullptr && bitmap->m_pSelectedIn != this)
            return nullptr;
        if (GdiBitmap* old = GetBitmap(); old != nullptr && old->m_pSelectedIn == this)
            old->m_pSelectedIn = nullptr;
        if (!bitmap->IsStock())
            bitmap->m_pSelectedIn = this;
    }
    HGDIOBJ& slot = SlotFor(obj->GetKind());
    HGDIOBJ previous = slot;
    // The new handle is counted before the old is released, so selecting the handle that is
    // already selected never lets its count drop to zero in between.
    AddRef(handle);
    Release(previous);
    slot = handle;
    return previous;
}

int DeviceContext::Save()
{
    // The copy holds the same handles, so each gets a reference of its own; the returned depth is
    // the 1-based index Restore takes.
    m_saved.push_back(m_state);
    for (HGDIOBJ obj :
         {m_state.hPen, m_state.hBrush, m_state.hFont, m_state.hPalette, m_state.hBitmap})
        AddRef(obj);
    return static_cast<int>(m_saved.size());
}

bool DeviceContext::Restore(int index)
{
    const int count = static_cast<int>(m_saved.size());
    // Negative indices count back from the top: with 3 saved states, -1 gives 3 and -3 gives 1;
    // anything outside 1 to count is refused.
    if (index < 0)
        index = count + 1 + index;
    if (index < 1 || index > count)
        return false;
    // Copied before popping because the entry itself is dropped too: with 3 saved and index 2, two
    // entries go and one remains.
    DcState target = m_saved[std::size_t(index - 1)];
    for (int i = count; i > index - 1; --i)
    {
        DcState& dropped = m_saved.back();
        for (HGDIOBJ obj :
             {dropped.hPen, dropped.hBrush, dropped.hFont, dropped.hPalette, dropped.hBitmap})
            Release(obj);
        m_saved.pop_back();
    }
    const DcState current = m_state;
    m_state = target;
    // The current handles are put back so that the restored objects go through Select below, which
    // keeps the reference counts and bitmap ownership right.
    m_state.hPen = current.hPen;
    m_state.hBrush = current.hBrush;
    m_state.hFont = current.hFont;
    m_state.hPalette = current.hPalette;
    m_state.hBitmap = current.hBitmap;
    for (HGDIOBJ obj : {target.hPen, target.hBrush, target.hFont, target.hPalette, target.hBitmap})
    {
        // Handles that are no longer known are skipped, leaving the current object in that slot.
        if (obj != nullptr && GdiLookup(obj) != nullptr)
            Select(obj);
    }
    return true;
}

GdiPen* DeviceContext::GetPen() const
{
    return GdiLookupAs<GdiPen>(m_state.hPen);
}

GdiBrush* DeviceContext::GetBrush() const
{
    return GdiLookupAs<GdiBrush>(m_state.hBrush);
}

GdiFont* DeviceContext::GetFont() const
{
    return GdiLookupAs<GdiFont>(m_state.hFont);
}

GdiBitmap* DeviceContext::GetBitmap() const
{
    return GdiLookupAs<GdiBitmap>(m_state.hBitmap);
}

bool DeviceContext::IsScaled() const
{
    // MM_TEXT never scales; other modes scale only when the window and viewport extents differ on
    // an axis.
    return m_state.nMapMode != MM_TEXT && (m_state.windowExt.cx != m_state.viewportExt.cx ||
                                           m_state.windowExt.cy != m_state.viewportExt.cy);
}

POINT DeviceContext::ToDevice(std::int64_t x, std::int64_t y) const
{
    const DcState& s = m_state;
    return MapPoint(x, y, {s.windowOrg, s.windowExt}, {s.viewportOrg, s.viewportExt}, IsScaled());
}

POINT DeviceContext::ToLogical(int x, int y) const
{
    const DcState& s = m_state;
    return MapPoint(x, y, {s.viewportOrg, s.viewportExt}, {s.windowOrg, s.windowExt}, IsScaled());
}

RECT DeviceContext::ToDevice(const RECT& rect) const
{
    // The corners are mapped separately and not reordered, so a mapping that flips an axis can
    // give left greater than right.
    const POINT a = ToDevice(rect.left, rect.top);
    const POINT b = ToDevice(rect.right, rect.bottom);
    return RECT{a.x, a.y, b.x, b.y};
}

int DeviceContext::ScaleX(int length) const
{
    if (!IsScaled())
        return length;
    return SaturatedCoordinate(ScaleRound(length, m_state.viewportExt.cx, m_state.windowExt.cx));
}

int DeviceContext::ScaleY(int length) const
{
    if (!IsScaled())
        return length;
    return SaturatedCoordinate(ScaleRound(length, m_state.viewportExt.cy, m_state.windowExt.cy));
}

SIZE DeviceContext::GetDeviceSize() const
{
    if (m_kind == enDcKind::Memory)
    {
        GdiBitmap* bitmap = GetBitmap();
        return bitmap ? SIZE{bitmap->GetWidth(), bitmap->GetHeight()} : SIZE{0, 0};
    }
    if (m_kind == enDcKind::Host)
    {
        // With no visible rectangles the host DC has no size; otherwise the size runs from 0,0 to
        // the far corner of the visible bounds.
        if (m_pHost->GetVisibleRects().empty())
            return SIZE{0, 0};
        const RECT bounds = GetVisibleRegion().GetBounds();
        return SIZE{bounds.right, bounds.bottom};
    }
    if (m_kind == enDcKind::Printer)
        return SIZE{GDI_PRINTER_PAGE_WIDTH, GDI_PRINTER_PAGE_HEIGHT};
    return SIZE{GDI_SCREEN_WIDTH, GDI_SCREEN_HEIGHT};
}

bool DeviceContext::IsMonochrome() const
{
    // Only a memory DC can be monochrome, and only through its selected bitmap.
    GdiBitmap* bitmap = m_kind == enDcKind::Memory ? GetBitmap() : nullptr;
    return bitmap != nullptr && bitmap->IsMonochrome();
}

bool DeviceContext::GetVisibleRect(RECT& rect) const
{
    switch (m_kind)
    {
    case enDcKind::Memory:
    {
        const SIZE size = GetDeviceSize();
        rect = RECT{0, 0, size.cx, size.cy};
        return true;
    }
    case enDcKind::Screen:
        rect = RECT{0, 0, GDI_SCREEN_WIDTH, GDI_SCREEN_HEIGHT};
        return true;
    case enDcKind::Printer:
        rect = RECT{0, 0, GDI_PRINTER_PAGE_WIDTH, GDI_PRINTER_PAGE_HEIGHT};
        return true;
    case enDcKind::Info:
    // These kinds have no single rectangle: an Info DC has nothing visible and a host's area comes
    // from its window.
    case enDcKind::Host:
        break;
    }
    return false;
}

Region DeviceContext::GetVisibleRegion() const
{
    RECT rect;
    if (GetVisibleRect(rect))
        return Region(rect);
    if (m_kind == enDcKind::Info)
        return Region();
    Region visible;
    // The host's rectangles are joined, then cut to its surface, shifted by the host origin into
    // the DC's coordinates.
    for (const RECT& rect : m_pHost->GetVisibleRects())
        visible = Region::Combine(visible, Region(rect), RGN_OR);
    const GdiSurfaceInfo info = m_pHost->GetSurface();
    const POINT origin = m_pHost->GetOrigin();
    return visible.Intersect(
        RECT{-origin.x, -origin.y, info.nWidth - origin.x, info.nHeight - origin.y});
}

Region DeviceContext::GetEffectiveClip() const
{
    Region visible = GetVisibleRegion();
    if (!m_state.clip)
        return visible;
    return Region::Combine(visible, *m_state.clip, RGN_AND);
}

const Region& DeviceContext::GetDrawingClip(Region& scratch) const
{
    RECT rect;
    // Only an unclipped DC with a single visible rectangle can use the kept region; anything else
    // is built into scratch on each call.
    if (m_state.clip || !GetVisibleRect(rect))
    {
        scratch = GetEffectiveClip();
        return scratch;
    }
    // The kept region is rebuilt when the area changes, such as when a bitmap of another size is
    // selected.
    if (!m_keptVisibleRect || !EqualRect(&*m_keptVisibleRect, &rect))
    {
        m_keptVisible = Region(rect);
        m_keptVisibleRect = rect;
    }
    return m_keptVisible;
}

bool DeviceContext::MakeBrushSource(const GdiBrush* brush, PaintSource& source) const
{
    if (brush == nullptr || brush->m_nStyle == BS_NULL)
        return false;
    source = PaintSource{};
    source.pBrush = brush;
    source.brushOrg = m_state.brushOrg;
    source.foreground = PixelFromColorRef(m_state.textColor);
    source.background = PixelFromColorRef(m_state.bkColor);
    switch (brush->m_nStyle)
    {
    case BS_PATTERN:
        source.kind = PaintSource::enKind::Pattern;
        break;
    // A hatch draws its lines in the brush colour; whether the gaps are filled with the background
    // colour depends on the OPAQUE background mode.
    case BS_HATCHED:
        source.kind = PaintSource::enKind::Hatch;
        source.foreground = PixelFromColorRef(brush->m_color);
        source.bOpaqueHatch = m_state.nBkMode == OPAQUE;
        break;
    // Every style other than pattern and hatch is painted as a solid fill of the brush colour.
    default:
        source.kind = PaintSource::enKind::Solid;
        source.color = PixelFromColorRef(brush->m_color);
        break;
    }
    return true;
}

DrawSession::DrawSession(DeviceContext& dc, bool bWrite) : m_dc(dc), m_bWrite(bWrite)
{
    // An Info DC, or a memory DC with no bitmap, leaves the surface invalid, so the session stays
    // invalid with no painter.
    switch (dc.GetKind())
    {
    case enDcKind::Memory:
        if (GdiBitmap* bitmap = dc.GetBitmap())
            m_surface = bitmap->GetSurface();
        break;
    case enDcKind::Screen:
    {
        const GdiSurfaceInfo info = GdiGetScreenSurface();
        m_surface = PixelSurface::Rows32(info.pTop, info.nWidth, info.nHeight, info.nStride, false);
        break;
    }
    case enDcKind::Host:
    {
        const GdiSurfaceInfo info = dc.GetHost()->GetSurface();
        m_surface = PixelSurface::Rows32(info.pTop, info.nWidth, info.nHeight, info.nStride, false);
        m_origin = dc.GetHost()->GetOrigin();
        break;
    }
    case enDcKind::Printer:
    {
        const GdiSurfaceInfo info = dc.GetPrinter()->GetPage();
        m_surface = PixelSurface::Rows32(info.pTop, info.nWidth, info.nHeight, info.nStride, false);
        break;
    }
    case enDcKind::Info:
        break;
    }
    if (!m_surface.IsValid())
        return;
    // The clip may be the DC's kept region or this session's scratch; the painter is built over
    // whichever one applies.
    m_pClip = &dc.GetDrawingClip(m_clipScratch);
    m_painter.emplace(m_surface, m_origin, *m_pClip);
    m_bValid = true;
}

DrawSession::~DrawSession()
{
    // Read-only sessions and invalid ones report nothing.
    if (!m_bValid || !m_bWrite)
        return;
    m_painter->Flush();
    const RECT dirty = m_painter->GetDirty();
    // Only host DCs are told of a change, and only when the painter marked a non-empty dirty
    // rectangle.
    if (dirty.right > dirty.left && m_dc.GetKind() == enDcKind::Host)
        m_dc.GetHost()->OnDrawn(dirty);
}
