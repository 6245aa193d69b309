// Device-context creation, attributes and coordinate mapping.
#include "DeviceContext.h"
#include "PrinterPages.h"

#include <algorithm>
#include <cstring>

namespace
{
// The windowed-DC hooks GetDC and ReleaseDC forward to. Both stay null until GdiSetWindowDCHooks
// is called, and without them those calls fail.
GdiGetDCHook gGetDCHook = nullptr;
GdiReleaseDCHook gReleaseDCHook = nullptr;

// Runs fn on the DC behind hdc and returns its result. An unknown handle gives failure instead, so
// every accessor below returns its own error value for a stale handle.
template <typename T, typename F> T WithDC(HDC hdc, T failure, F fn)
{
    DeviceContext* dc = LookupDC(hdc);
    return dc != nullptr ? fn(*dc) : failure;
}

// Stores value and returns what the slot held, so each Set call below can report the previous
// setting.
template <typename T> T Exchange(T& slot, T value)
{
    T old = slot;
    slot = value;
    return old;
}

// Only the all-uppercase and all-lowercase spellings match; a mixed-case name is not a display.
bool IsDisplay(LPCSTR driver)
{
    return driver != nullptr &&
           (std::strcmp(driver, "DISPLAY") == 0 || std::strcmp(driver, "display") == 0);
}

// A null driver counts as a printer, so CreateDCA(nullptr, device, ...) takes the printer path.
bool IsPrinterDriver(LPCSTR driver)
{
    return driver == nullptr || std::strcmp(driver, "WINSPOOL") == 0 ||
           std::strcmp(driver, "winspool") == 0;
}

// The copies a printer's settings ask for; one without settings.
int CopiesOf(const void* initData)
{
    // The copy count is read only when the DM_COPIES flag says the field is filled in.
    const auto* devMode = static_cast<const DEVMODEA*>(initData);
    if (devMode == nullptr || !(devMode->dmFields & DM_COPIES))
        return 1;
    // A count of zero or below is raised to 1.
    return std::max<int>(devMode->dmCopies, 1);
}

HDC CreatePrinterDC(LPCSTR device, LPCSTR output, const void* initData)
{
    // Only a device name that PrinterPages accepts as a destination yields a DC. A null output
    // becomes an empty string.
    if (device == nullptr || !PrinterPages::IsDestination(device))
        return nullptr;
    auto* dc = new DeviceContext(enDcKind::Printer, nullptr);
    dc->SetPrinter(std::make_unique<PrinterPages>(device, output != nullptr ? output : "",
                                                  CopiesOf(initData)));
    return dc->GetHandle();
}

int GetPrinterCaps(int index)
{
    // A result of -1 means the index has no printer-specific value, and GetDeviceCaps then answers
    // from the screen table.
    switch (index)
    {
    case HORZRES:
        return GDI_PRINTER_PAGE_WIDTH;
    case VERTRES:
        return GDI_PRINTER_PAGE_HEIGHT;
    case HORZSIZE:
        return 210;
    case VERTSIZE:
        return 297;
    case LOGPIXELSX:
    case LOGPIXELSY:
        return GDI_PRINTER_DPI;
    case BITSPIXEL:
        return 24;
    case ASPECTX:
    case ASPECTY:
        return 300;
    default:
        return -1;
    }
}
} // namespace

GdiSurfaceHost::~GdiSurfaceHost() = default;

void GdiSurfaceHost::OnDrawn(const RECT&) {}

void GdiSurfaceHost::OnReleaseDC() {}

HDC GdiCreateHostDC(GdiSurfaceHost* pHost)
{
    if (pHost == nullptr)
        return nullptr;
    // The DC keeps the host pointer. DeleteDC tells the host through OnReleaseDC.
    return (new DeviceContext(enDcKind::Host, pHost))->GetHandle();
}

void GdiSetWindowDCHooks(GdiGetDCHook getDC, GdiReleaseDCHook releaseDC)
{
    gGetDCHook = getDC;
    gReleaseDCHook = releaseDC;
}

HDC GetDC(HWND hWnd)
{
    // A null window gives a fresh screen DC that belongs to the caller. ReleaseDC deletes it.
    if (hWnd == nullptr)
        return (new DeviceContext(enDcKind::Screen, nullptr))->GetHandle();
    return gGetDCHook != nullptr ? gGetDCHook(hWnd, false) : nullptr;
}

int ReleaseDC(HWND hWnd, HDC hdc)
{
    DeviceContext* dc = LookupDC(hdc);
    if (dc == nullptr)
        return 0;
    // Screen DCs are deleted here. Every other kind goes to the release hook, which is expected to
    // own it.
    if (dc->GetKind() == enDcKind::Screen)
    {
        delete dc;
        return 1;
    }
    return gReleaseDCHook != nullptr ? gReleaseDCHook(hWnd, hdc) : 0;
}

HDC CreateCompatibleDC(HDC hdc)
{
    // A null source is allowed, but a non-null one must be a known DC. The new memory DC takes
    // nothing from it.
    if (hdc != nullptr && LookupDC(hdc) == nullptr)
        return nullptr;
    return (new DeviceContext(enDcKind::Memory, nullptr))->GetHandle();
}

HDC CreateDCA(LPCSTR driver, LPCSTR device, LPCSTR output, const void* initData)
{
    if (IsPrinterDriver(driver))
        return CreatePrinterDC(device, output, initData);
    if (!IsDisplay(driver))
        return nullptr;
    return (new DeviceContext(enDcKind::Screen, nullptr))->GetHandle();
}

HDC CreateICA(LPCSTR driver, LPCSTR, LPCSTR, const void*)
{
    if (!IsDisplay(driver))
        return nullptr;
    return (new DeviceContext(enDcKind::Info, nullptr))->GetHandle();
}

BOOL DeleteDC(HDC hdc)
{
    DeviceContext* dc = LookupDC(hdc);
    if (dc == nullptr)
        return FALSE;
    // The host pointer is read before the delete, because the DC's memory is gone afterwards.
    GdiSurfaceHost* host = dc->GetHost();
    delete dc;
    if (host != nullptr)
        host->OnReleaseDC();
    return TRUE;
}

int SaveDC(HDC hdc)
{
    return WithDC(hdc, 0, [](DeviceContext& dc) { return dc.Save(); });
}

BOOL RestoreDC(HDC hdc, int savedDC)
{
    return WithDC(hdc, FALSE, [&](DeviceContext& dc) { return BOOL(dc.Restore(savedDC)); });
}

HWND WindowFromDC(HDC hdc)
{
    return WithDC(hdc, HWND(nullptr),
                  [](DeviceContext& dc)
                  { return dc.GetHost() != nullptr ? dc.GetHost()->GetWindow() : HWND(nullptr); });
}

int GetDeviceCaps(HDC hdc, int index)
{
    const DeviceContext* dc = LookupDC(hdc);
    if (dc == nullptr)
        return 0;
    // Printer DCs first try the printer table. Indexes it does not cover, such as PLANES or
    // RASTERCAPS, fall through to the screen values.
    if (dc->GetKind() == enDcKind::Printer)
    {
        const int caps = GetPrinterCaps(index);
        if (caps >= 0)
            return caps;
    }
    switch (index)
    {
    case HORZRES:
        return GDI_SCREEN_WIDTH;
    case VERTRES:
        return GDI_SCREEN_HEIGHT;
    case HORZSIZE:
        // The size is in millimetres: pixels divided by dots per inch, times 25.4, with integer
        // division truncating. For example, 960 pixels at 96 dpi give 960*254/960 = 254.
        return GDI_SCREEN_WIDTH * 254 / (GDI_SCREEN_DPI * 10);
    case VERTSIZE:
        return GDI_SCREEN_HEIGHT * 254 / (GDI_SCREEN_DPI * 10);
    case LOGPIXELSX:
    case LOGPIXELSY:
        return GDI_SCREEN_DPI;
    case PLANES:
        return 1;
    case BITSPIXEL:
        return 32;
    case NUMCOLORS:
        return -1;
    case ASPECTX:
    case ASPECTY:
        return 36;
    case RASTERCAPS:
        return RC_BITBLT | RC_BITMAP64 | RC_DI_BITMAP | RC_DIBTODEV | RC_STRETCHBLT | RC_STRETCHDIB;
    case SIZEPALETTE:
    case NUMRESERVED:
        return 0;
    // Any index not listed reads as 0.
    default:
        return 0;
    }
}

COLORREF SetTextColor(HDC hdc, COLORREF color)
{
    // The top byte of the colour is dropped before storing. The return value is the previous
    // colour, or CLR_INVALID for an unknown DC.
    return WithDC(hdc, COLORREF(CLR_INVALID),
                  [&](DeviceContext& dc)
                  { return Exchange(dc.State().textColor, color & 0xFFFFFF); });
}

COLORREF GetTextColor(HDC hdc)
{
    return WithDC(hdc, COLORREF(CLR_INVALID),
                  [](DeviceContext& dc) { return dc.State().textColor; });
}

COLORREF SetBkColor(HDC hdc, COLORREF color)
{
    return WithDC(hdc, COLORREF(CLR_INVALID),
                  [&](DeviceContext& dc)
                  { return Exchange(dc.State().bkColor, color & 0xFFFFFF); });
}

COLORREF GetBkColor(HDC hdc)
{
    return WithDC(hdc, COLORREF(CLR_INVALID), [](DeviceContext& dc) { return dc.State().bkColor; });
}

int SetBkMode(HDC hdc, int mode)
{
    // The mode is checked before the DC lookup, so a bad mode returns 0 even for a valid handle.
    if (mode != TRANSPARENT && mode != OPAQUE)
        return 0;
    return WithDC(hdc, 0, [&](DeviceContext& dc) { return Exchange(dc.State().nBkMode, mode); });
}

int GetBkMode(HDC hdc)
{
    return WithDC(hdc, 0, [](DeviceContext& dc) { return dc.State().nBkMode; });
}

int SetROP2(HDC hdc, int mode)
{
    // Any value between R2_BLACK and R2_WHITE inclusive is accepted, relying on those constants
    // forming one run.
    if (mode < R2_BLACK || mode > R2_WHITE)
        return 0;
    return WithDC(hdc, 0, [&](DeviceContext& dc) { return Exchange(dc.State().nRop2, mode); });
}

int GetROP2(HDC hdc)
{
    return WithDC(hdc, 0, [](DeviceContext& dc) { return dc.State().nRop2; });
}

int SetStretchBltMode(HDC hdc, int mode)
{
    if (mode < BLACKONWHITE || mode > HALFTONE)
        return 0;
    return WithDC(hdc, 0,
                  [&](DeviceContext& dc) { return Exchange(dc.State().nStretchMode, mode); });
}

int GetStretchBltMode(HDC hdc)
{
    return WithDC(hdc, 0, [](DeviceContext& dc) { return dc.State().nStretchMode; });
}

int SetPolyFillMode(HDC hdc, int mode)
{
    if (mode != ALTERNATE && mode != WINDING)
        return 0;
    return WithDC(hdc, 0,
                  [&](DeviceContext& dc) { return Exchange(dc.State().nPolyFillMode, mode); });
}

int GetPolyFillMode(HDC hdc)
{
    return WithDC(hdc, 0, [](DeviceContext& dc) { return dc.State().nPolyFillMode; });
}

UINT SetTextAlign(HDC hdc, UINT align)
{
    // The alignment flags are stored without any check.
    return WithDC(hdc, UINT(GDI_ERROR),
                  [&](DeviceContext& dc) { return Exchange(dc.State().nTextAlign, align); });
}

UINT GetTextAlign(HDC hdc)
{
    return WithDC(hdc, UINT(GDI_ERROR), [](DeviceContext& dc) { return dc.State().nTextAlign; });
}

BOOL SetBrushOrgEx(HDC hdc, int x, int y, LPPOINT old)
{
    return WithDC(hdc, FALSE,
                  [&](DeviceContext& dc)
                  {
                      // The origin is stored as given, with no mapping applied.
                      const POINT previous = Exchange(dc.State().brushOrg, POINT{x, y});
                      if (old != nullptr)
                          *old = previous;
                      return TRUE;
                  });
}

int SetMapMode(HDC hdc, int mode)
{
    // A mode outside MM_TEXT..MM_ANISOTROPIC returns 0 and leaves the DC unchanged.
    if (mode < MM_TEXT || mode > MM_ANISOTROPIC)
        return 0;
    return WithDC(hdc, 0,
                  [&](DeviceContext& dc)
                  {
                      const int previous = Exchange(dc.State().nMapMode, mode);
                      // Returning to MM_TEXT resets both extents to 1:1. Other modes keep whatever
                      // extents were set before.
                      if (mode == MM_TEXT)
                      {
                          dc.State().windowExt = SIZE{1, 1};
                          dc.State().viewportExt = SIZE{1, 1};
                      }
                      return previous;
                  });
}

int GetMapMode(HDC hdc)
{
    return WithDC(hdc, 0, [](DeviceContext& dc) { return dc.State().nMapMode; });
}

namespace
{
BOOL SetPointField(HDC hdc, POINT DcState::*field, POINT value, LPPOINT old)
{
    return WithDC(hdc, FALSE,
                  [&](DeviceContext& dc)
                  {
                      // The previous point is copied out only after the swap succeeds, so old is
                      // untouched for an unknown DC.
                      const POINT previous = Exchange(dc.State().*field, value);
                      if (old != nullptr)
                          *old = previous;
                      return TRUE;
                  });
}

template <typename T> BOOL GetStateField(HDC hdc, T DcState::*field, T* out)
{
    return WithDC(hdc, FALSE,
                  [&](DeviceContext& dc)
                  {
                      // A null out pointer still reports success.
                      if (out != nullptr)
                          *out = dc.State().*field;
                      return TRUE;
                  });
}

BOOL OffsetPointField(HDC hdc, POINT DcState::*field, int dx, int dy, LPPOINT old)
{
    // The read and the write each look up the DC separately. If the first lookup fails, the second
    // is never made.
    POINT current;
    if (!GetStateField(hdc, field, &current))
        return FALSE;
    // The sum is taken in 64 bits and saturated. For example, x = INT_MAX - 1 offset by 5 stays at
    // INT_MAX instead of wrapping negative.
    return SetPointField(hdc, field,
                         POINT{SaturatedCoordinate(std::int64_t(current.x) + dx),
                               SaturatedCoordinate(std::int64_t(current.y) + dy)},
                         old);
}

BOOL SetExtent(HDC hdc, SIZE DcState::*field, int cx, int cy, LPSIZE old)
{
    // A zero extent is refused before the DC is looked up, so it fails even on a valid handle.
    if (cx == 0 || cy == 0)
        return FALSE;
    return WithDC(hdc, FALSE,
                  [&](DeviceContext& dc)
                  {
                      // The old extent is reported, and TRUE returned, even in fixed mapping modes
                      // where the new extent is then ignored.
                      if (old != nullptr)
                          *old = dc.State().*field;
                      // Only the scalable mapping modes take extents.
                      if (dc.State().nMapMode == MM_ISOTROPIC ||
                          dc.State().nMapMode == MM_ANISOTROPIC)
                          dc.State().*field = SIZE{cx, cy};
                      return TRUE;
                  });
}
} // namespace

BOOL SetWindowOrgEx(HDC hdc, int x, int y, LPPOINT old)
{
    return SetPointField(hdc, &DcState::windowOrg, POINT{x, y}, old);
}

BOOL GetWindowOrgEx(HDC hdc, LPPOINT pt)
{
    return GetStateField(hdc, &DcState::windowOrg, pt);
}

BOOL OffsetWindowOrgEx(HDC hdc, int dx, int dy, LPPOINT old)
{
    return OffsetPointField(hdc, &DcState::windowOrg, dx, dy, old);
}

BOOL SetViewportOrgEx(HDC hdc, int x, int y, LPPOINT old)
{
    return SetPointField(hdc, &DcState::viewportOrg, POINT{x, y}, old);
}

BOOL GetViewportOrgEx(HDC hdc, LPPOINT pt)
{
    return GetStateField(hdc, &DcState::viewportOrg, pt);
}

BOOL OffsetViewportOrgEx(HDC hdc, int dx, int dy, LPPOINT old)
{
    return OffsetPointField(hdc, &DcState::viewportOrg, dx, dy, old);
}

BOOL SetWindowExtEx(HDC hdc, int cx, int cy, LPSIZE old)
{
    return SetExtent(hdc, &DcState::windowExt, cx, cy, old);
}

BOOL GetWindowExtEx(HDC hdc, LPSIZE size)
{
    return GetStateField(hdc, &DcState::windowExt, size);
}

BOOL SetViewportExtEx(HDC hdc, int cx, int cy, LPSIZE old)
{
    return SetExtent(hdc, &DcState::viewportExt, cx, cy, old);
}

BOOL GetViewportExtEx(HDC hdc, LPSIZE size)
{
    return GetStateField(hdc, &DcState::viewportExt, size);
}

BOOL LPtoDP(HDC hdc, LPPOINT pts, int count)
{
    return WithDC(hdc, FALSE,
                  [&](DeviceContext& dc)
                  {
                      // Each point is mapped in place. A count of zero or below leaves the array
                      // alone and still returns TRUE.
                      for (int i = 0; i < count; ++i)
                          pts[i] = dc.ToDevice(pts[i].x, pts[i].y);
                      return TRUE;
                  });
}

BOOL DPtoLP(HDC hdc, LPPOINT pts, int count)
{
    return WithDC(hdc, FALSE,
                  [&](DeviceContext& dc)
                  {
                      for (int i = 0; i < count; ++i)
                          pts[i] = dc.ToLogical(pts[i].x, pts[i].y);
                      return TRUE;
                  });
}
