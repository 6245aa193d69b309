#include "DockOutline.h"

#include "AfxWinDC.h"

namespace
{
constexpr char kSideClass[] = "DockOutlineSide";

LRESULT CALLBACK OutlineSideProc(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam)
{
    switch (nMsg)
    {
    case WM_PAINT:
    {
        PAINTSTRUCT paint;
        HDC hdc = ::BeginPaint(hWnd, &paint);
        RECT rcClient;
        ::GetClientRect(hWnd, &rcClient);
        // The checkerboard is laid from the screen's origin, so that the
        // four sides join into one pattern.
        RECT rcWindow;
        ::GetWindowRect(hWnd, &rcWindow);
        ::SetBrushOrgEx(hdc, -rcWindow.left & 7, -rcWindow.top & 7, nullptr);
        ::SetTextColor(hdc, RGB(0, 0, 0));
        ::SetBkColor(hdc, RGB(255, 255, 255));
        HGDIOBJ hOld = ::SelectObject(hdc, CDC::GetHalftoneBrush()->m_hObject);
        ::PatBlt(hdc, 0, 0, rcClient.right, rcClient.bottom, PATCOPY);
        ::SelectObject(hdc, hOld);
        ::EndPaint(hWnd, &paint);
        return 0;
    }
    case WM_ERASEBKGND:
        return 1;
    case WM_NCHITTEST:
        return HTTRANSPARENT;
    case WM_MOUSEACTIVATE:
        return MA_NOACTIVATE;
    default:
        return ::DefWindowProcA(hWnd, nMsg, wParam, lParam);
    }
}

bool RegisterSideClass()
{
    WNDCLASSA wc{};
    wc.lpfnWndProc = OutlineSideProc;
    wc.hInstance = AfxGetInstanceHandle();
    wc.hCursor = ::LoadCursorA(nullptr, IDC_ARROW);
    wc.lpszClassName = kSideClass;
    return AfxRegisterClass(&wc) != FALSE;
}
} // namespace

CDockOutline::~CDockOutline()
{
    Hide();
}

bool CDockOutline::CreateSides()
{
    if (m_sides[0] != nullptr)
        return true;
    if (!RegisterSideClass())
        return false;
    for (HWND& hSide : m_sides)
    {
        // Disabled as well as transparent to hit testing: the pointer over a
        // side is over whatever lies beneath it.
        hSide = ::CreateWindowExA(WS_EX_TOPMOST | WS_EX_TOOLWINDOW, kSideClass, "",
                                  WS_POPUP | WS_DISABLED, 0, 0, 1, 1, nullptr, nullptr,
                                  AfxGetInstanceHandle(), nullptr);
        if (hSide == nullptr)
        {
            Hide();
            return false;
        }
    }
    return true;
}

void CDockOutline::Show(const CRect& rect, int nThickness)
{
    if (rect.IsRectEmpty())
    {
        Hide();
        return;
    }
    if (!CreateSides())
        return;
    const int nSide = std::min({nThickness, rect.Width(), rect.Height()});
    const CRect sides[] = {
        CRect(rect.left, rect.top, rect.right, rect.top + nSide),
        CRect(rect.left, rect.bottom - nSide, rect.right, rect.bottom),
        CRect(rect.left, rect.top + nSide, rect.left + nSide, rect.bottom - nSide),
        CRect(rect.right - nSide, rect.top + nSide, rect.right, rect.bottom - nSide),
    };
    for (std::size_t i = 0; i < m_sides.size(); ++i)
    {
        const CRect& side = sides[i];
        const UINT nFlags = side.IsRectEmpty() ? SWP_HIDEWINDOW : SWP_SHOWWINDOW;
        ::SetWindowPos(m_sides[i], HWND_TOPMOST, side.left, side.top, side.Width(), side.Height(),
                       nFlags | SWP_NOACTIVATE);
        ::UpdateWindow(m_sides[i]);
    }
}

void CDockOutline::Hide()
{
    for (HWND& hSide : m_sides)
    {
        if (hSide != nullptr && ::IsWindow(hSide))
            ::DestroyWindow(hSide);
        hSide = nullptr;
    }
}
