// Frames whose caption is drawn in the window's own surface: DrawCaption
// in both states, the caption state following WM_NCACTIVATE, a program's
// own caption painted over the default one, the caption and edges that
// move and size a window when the display leaves that to the layer, and the
// caption buttons that act on a press and a release over them.
#include "../CaptionButtonPoints.h"
#include "../PicturePixels.h"
#include "MoveSizeTracking.h"
#include "UserRawInput.h"
#include "UserTestSupport.h"
#include "WinDrawing.h"
#include "WinGdi.h"

#include <cstdlib>
#include <string>

namespace
{
using SelfDrawnFrameTest = UserTest;

constexpr DWORD kFrameStyle = WS_OVERLAPPEDWINDOW | WS_VISIBLE;
const RECT kFrameRect{100, 100, 500, 400};

struct MoveSizeCase
{
    int nHit;
    POINT delta;
    RECT expected;
};

const MoveSizeCase kMoveSizeCases[] = {
    {HTCAPTION, {30, -20}, {130, 80, 530, 380}},
    {HTLEFT, {50, 50}, {150, 100, 500, 400}},
    {HTRIGHT, {-30, 10}, {100, 100, 470, 400}},
    {HTTOP, {0, -40}, {100, 60, 500, 400}},
    {HTBOTTOM, {5, 25}, {100, 100, 500, 425}},
    {HTTOPLEFT, {-10, -10}, {90, 90, 500, 400}},
    {HTBOTTOMRIGHT, {20, 30}, {100, 100, 520, 430}},
    // Edges stop at the minimum size; the opposite edge stays.
    {HTLEFT, {390, 0}, {380, 100, 500, 400}},
    {HTBOTTOM, {0, -290}, {100, 100, 500, 200}},
    {HTTOPRIGHT, {-500, 500}, {100, 300, 220, 400}},
    {HTBORDER, {20, 20}, {100, 100, 500, 400}},
};

TEST(MoveSizeRectTest, FollowsThePointerDownToTheMinimum)
{
    for (const MoveSizeCase& c : kMoveSizeCases)
    {
        const RECT rect = CalcMoveSizeRect(kFrameRect, c.nHit, c.delta, SIZE{120, 100});
        EXPECT_TRUE(EqualRect(&rect, &c.expected))
            << c.nHit << " " << c.delta.x << "," << c.delta.y << " -> " << rect.left << ","
            << rect.top << "," << rect.right << "," << rect.bottom;
    }
}

// The caption strip of a frame in its window picture.
RECT CaptionStrip(HWND hWnd)
{
    const int frame = GetSystemMetrics(SM_CXFRAME);
    RECT rcWindow;
    GetWindowRect(hWnd, &rcWindow);
    return RECT{frame, frame, rcWindow.right - rcWindow.left - frame,
                frame + GetSystemMetrics(SM_CYCAPTION)};
}

TEST_F(SelfDrawnFrameTest, DrawCaptionPaintsTheStateTheIconAndTheText)
{
    const HWND hWnd = CreateTopLevel(kFrameRect, kFrameStyle);
    SetWindowTextA(hWnd, "Caption");
    HDC hScreen = GetDC(nullptr);
    HDC hdc = CreateCompatibleDC(hScreen);
    HBITMAP hBitmap = CreateCompatibleBitmap(hScreen, 200, 20);
    ReleaseDC(nullptr, hScreen);
    HGDIOBJ hOld = SelectObject(hdc, hBitmap);
    const RECT rc{0, 0, 200, 20};
    for (const bool bActive : {true, false})
    {
        ASSERT_TRUE(DrawCaption(hWnd, hdc, &rc, DC_TEXT | (bActive ? DC_ACTIVE : 0)));
        const COLORREF back = GetSysColor(bActive ? COLOR_ACTIVECAPTION : COLOR_INACTIVECAPTION);
        EXPECT_EQ(GetPixel(hdc, 1, 1), back);
        EXPECT_EQ(GetPixel(hdc, 199, 19), back);
        // The title's glyphs, smoothed at their edges, near the left end.
        int nText = 0;
        for (int x = 0; x < 80; ++x)
            for (int y = 0; y < 20; ++y)
                nText += GetPixel(hdc, x, y) != back ? 1 : 0;
        EXPECT_GT(nText, 20) << bActive;
    }
    // Without DC_TEXT only the strip.
    ASSERT_TRUE(DrawCaption(hWnd, hdc, &rc, DC_ACTIVE));
    for (int x = 0; x < 80; ++x)
        EXPECT_EQ(GetPixel(hdc, x, 10), GetSysColor(COLOR_ACTIVECAPTION)) << x;
    EXPECT_FALSE(DrawCaption(nullptr, hdc, &rc, DC_ACTIVE));
    SelectObject(hdc, hOld);
    DeleteObject(hBitmap);
    DeleteDC(hdc);
}

TEST_F(SelfDrawnFrameTest, TheCaptionFollowsWMNcActivate)
{
    const HWND hWnd = CreateTopLevel(kFrameRect, kFrameStyle);
    SetWindowTextA(hWnd, "Frame");
    m_harness.PumpPending();
    const RECT strip = CaptionStrip(hWnd);
    const POINT ptProbe{strip.left + 150, strip.top + 3};
    WindowPicture picture;
    SendMessageA(hWnd, WM_NCACTIVATE, FALSE, 0);
    ASSERT_TRUE(UserGetWindowPicture(hWnd, false, picture));
    EXPECT_EQ(ColourAt(picture, ptProbe.x, ptProbe.y), GetSysColor(COLOR_INACTIVECAPTION));
    SendMessageA(hWnd, WM_NCACTIVATE, TRUE, 0);
    ASSERT_TRUE(UserGetWindowPicture(hWnd, false, picture));
    EXPECT_EQ(ColourAt(picture, ptProbe.x, ptProbe.y), GetSysColor(COLOR_ACTIVECAPTION));
    if (std::getenv("SUITE_KEEP_PICTURES") != nullptr)
        SaveWindowPicture(hWnd, (testing::TempDir() + "default-caption.bmp").c_str());
    // Hidden, it paints nothing: the caption stays as it was.
    SetWindowLongPtrA(hWnd, GWL_STYLE, GetWindowLongPtrA(hWnd, GWL_STYLE) & ~WS_VISIBLE);
    SendMessageA(hWnd, WM_NCACTIVATE, FALSE, 0);
    SetWindowLongPtrA(hWnd, GWL_STYLE, GetWindowLongPtrA(hWnd, GWL_STYLE) | WS_VISIBLE);
    ASSERT_TRUE(UserGetWindowPicture(hWnd, false, picture));
    EXPECT_EQ(ColourAt(picture, ptProbe.x, ptProbe.y), GetSysColor(COLOR_ACTIVECAPTION));
}

TEST_F(SelfDrawnFrameTest, AProgramsOwnCaptionReplacesTheDefaultOne)
{
    const HWND hWnd = CreateTopLevel(kFrameRect, kFrameStyle);
    const COLORREF own = RGB(200, 100, 0);
    SetHandler(hWnd,
               [own](HWND h, UINT nMsg, WPARAM wParam, LPARAM lParam) -> std::optional<LRESULT>
               {
                   if (nMsg != WM_NCPAINT && nMsg != WM_NCACTIVATE)
                       return std::nullopt;
                   const LRESULT result = DefWindowProcA(h, nMsg, wParam, lParam);
                   // A gradient-free caption of its own, with its buttons.
                   HDC hdc = GetWindowDC(h);
                   RECT strip = CaptionStrip(h);
                   HBRUSH hBrush = CreateSolidBrush(own);
                   FillRect(hdc, &strip, hBrush);
                   DeleteObject(hBrush);
                   RECT rcClose{strip.right - GetSystemMetrics(SM_CXSIZE), strip.top + 2,
                                strip.right - 2, strip.bottom - 2};
                   DrawFrameControl(hdc, &rcClose, DFC_CAPTION, DFCS_CAPTIONCLOSE);
                   ReleaseDC(h, hdc);
                   return result;
               });
    RedrawWindow(hWnd, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_UPDATENOW);
    SendMessageA(hWnd, WM_NCACTIVATE, TRUE, 0);
    WindowPicture picture;
    ASSERT_TRUE(UserGetWindowPicture(hWnd, false, picture));
    const RECT strip = CaptionStrip(hWnd);
    EXPECT_EQ(ColourAt(picture, strip.left + 150, strip.top + 3), own);
    EXPECT_EQ(CountColour(picture, strip, GetSysColor(COLOR_ACTIVECAPTION)), 0);
    if (std::getenv("SUITE_KEEP_PICTURES") != nullptr)
        SaveWindowPicture(hWnd, (testing::TempDir() + "self-drawn-caption.bmp").c_str());
}

TEST_F(SelfDrawnFrameTest, NcPaintWithARegionPaintsOnlyThatPart)
{
    const HWND hWnd = CreateTopLevel(kFrameRect, kFrameStyle);
    m_harness.PumpPending();
    const COLORREF over = RGB(0, 200, 120);
    HDC hdc = GetWindowDC(hWnd);
    HBRUSH hBrush = CreateSolidBrush(over);
    const RECT all{0, 0, kFrameRect.right - kFrameRect.left, kFrameRect.bottom - kFrameRect.top};
    FillRect(hdc, &all, hBrush);
    DeleteObject(hBrush);
    ReleaseDC(hWnd, hdc);
    // Everything but the caption, in screen coordinates.
    const RECT strip = CaptionStrip(hWnd);
    HRGN hRegion =
        CreateRectRgn(kFrameRect.left, kFrameRect.top, kFrameRect.right, kFrameRect.bottom);
    HRGN hCaption = CreateRectRgn(kFrameRect.left + strip.left, kFrameRect.top + strip.top,
                                  kFrameRect.left + strip.right, kFrameRect.top + strip.bottom);
    CombineRgn(hRegion, hRegion, hCaption, RGN_DIFF);
    SendMessageA(hWnd, WM_NCPAINT, reinterpret_cast<WPARAM>(hRegion), 0);
    WindowPicture picture;
    ASSERT_TRUE(UserGetWindowPicture(hWnd, false, picture));
    EXPECT_EQ(CountColour(picture, strip, over),
              (strip.right - strip.left) * (strip.bottom - strip.top));
    EXPECT_NE(ColourAt(picture, 1, all.bottom - 2), over);
    // The whole frame (wParam 1) takes the caption too.
    SendMessageA(hWnd, WM_NCPAINT, 1, 0);
    ASSERT_TRUE(UserGetWindowPicture(hWnd, false, picture));
    EXPECT_EQ(CountColour(picture, strip, over), 0);
    DeleteObject(hCaption);
    DeleteObject(hRegion);
}

TEST_F(SelfDrawnFrameTest, ChangedSystemColoursReachEveryWindowAndTheSystemBrushes)
{
    const HWND hWnd = CreateTopLevel(kFrameRect, kFrameStyle);
    m_harness.PumpPending();
    const HBRUSH hCaptionBrush = GetSysColorBrush(COLOR_ACTIVECAPTION);
    const int element = COLOR_ACTIVECAPTION;
    const COLORREF original = GetSysColor(element);
    const COLORREF changed = RGB(120, 20, 90);
    ClearMessages();
    ASSERT_TRUE(SetSysColors(1, &element, &changed));
    EXPECT_EQ(GetSysColor(COLOR_ACTIVECAPTION), changed);
    EXPECT_EQ(CountMessages(hWnd, WM_SYSCOLORCHANGE), 1);
    // The brush handle stays and paints the new colour.
    EXPECT_EQ(GetSysColorBrush(COLOR_ACTIVECAPTION), hCaptionBrush);
    SendMessageA(hWnd, WM_NCACTIVATE, TRUE, 0);
    m_harness.PumpPending();
    WindowPicture picture;
    ASSERT_TRUE(UserGetWindowPicture(hWnd, false, picture));
    const RECT strip = CaptionStrip(hWnd);
    EXPECT_EQ(ColourAt(picture, strip.left + 150, strip.top + 3), changed);
    ASSERT_TRUE(SetSysColors(1, &element, &original));
    EXPECT_EQ(GetSysColor(COLOR_ACTIVECAPTION), original);
    EXPECT_FALSE(SetSysColors(1, nullptr, &original));
}

TEST_F(SelfDrawnFrameTest, DraggingTheCaptionMovesAndAnEdgeSizesTheWindow)
{
    const HWND hWnd = CreateTopLevel(kFrameRect, kFrameStyle);
    m_harness.PumpPending();
    const POINT ptCaption{kFrameRect.left + 150, kFrameRect.top + 10};
    m_harness.MouseDown(enMouseButton::Left, ptCaption);
    m_harness.MouseMove(POINT{ptCaption.x + 20, ptCaption.y + 5});
    m_harness.MouseMove(POINT{ptCaption.x + 40, ptCaption.y + 30});
    m_harness.MouseUp(enMouseButton::Left, POINT{ptCaption.x + 40, ptCaption.y + 30});
    m_harness.PumpPending();
    RECT rc;
    GetWindowRect(hWnd, &rc);
    EXPECT_EQ(rc.left, kFrameRect.left + 40);
    EXPECT_EQ(rc.top, kFrameRect.top + 30);
    EXPECT_EQ(rc.right - rc.left, 400);
    EXPECT_EQ(GetCapture(), nullptr);

    const POINT ptCorner{rc.right - 1, rc.bottom - 1};
    m_harness.MouseDown(enMouseButton::Left, ptCorner);
    m_harness.MouseMove(POINT{ptCorner.x + 50, ptCorner.y - 20});
    m_harness.MouseUp(enMouseButton::Left, POINT{ptCorner.x + 50, ptCorner.y - 20});
    m_harness.PumpPending();
    RECT rcSized;
    GetWindowRect(hWnd, &rcSized);
    EXPECT_EQ(rcSized.right - rcSized.left, 450);
    EXPECT_EQ(rcSized.bottom - rcSized.top, 280);
    EXPECT_EQ(rcSized.left, rc.left);

    // Escape puts it back where the drag began.
    const POINT ptAgain{rcSized.left + 150, rcSized.top + 10};
    m_harness.MouseDown(enMouseButton::Left, ptAgain);
    m_harness.MouseMove(POINT{ptAgain.x + 60, ptAgain.y + 60});
    m_harness.KeyPress(VK_ESCAPE);
    m_harness.PumpPending();
    RECT rcBack;
    GetWindowRect(hWnd, &rcBack);
    EXPECT_TRUE(EqualRect(&rcBack, &rcSized));
}

TEST_F(SelfDrawnFrameTest, ADoubleClickOnTheCaptionMaximisesAndRestores)
{
    const HWND hWnd = CreateTopLevel(kFrameRect, kFrameStyle);
    m_harness.PumpPending();
    SendMessageA(hWnd, WM_NCLBUTTONDBLCLK, HTCAPTION, MAKELPARAM(200, 110));
    EXPECT_TRUE(IsZoomed(hWnd));
    SendMessageA(hWnd, WM_NCLBUTTONDBLCLK, HTCAPTION, MAKELPARAM(200, 10));
    EXPECT_FALSE(IsZoomed(hWnd));
    RECT rc;
    GetWindowRect(hWnd, &rc);
    EXPECT_TRUE(EqualRect(&rc, &kFrameRect));
}

TEST_F(SelfDrawnFrameTest, AFrameIsMarkedAsDrawingItsOwnFrame)
{
    const HWND hWnd = CreateTopLevel(kFrameRect, kFrameStyle);
    const HWND hChild = CreateTestWindow(WS_CHILD | WS_VISIBLE, hWnd, RECT{0, 0, 20, 20});
    EXPECT_FALSE(UserIsSelfDrawnFrame(hWnd));
    EXPECT_TRUE(UserSetSelfDrawnFrame(hWnd, TRUE));
    EXPECT_TRUE(UserIsSelfDrawnFrame(hWnd));
    // Only top-level windows have frames a display could draw.
    EXPECT_FALSE(UserSetSelfDrawnFrame(hChild, TRUE));
    EXPECT_TRUE(UserSetSelfDrawnFrame(hWnd, FALSE));
    EXPECT_FALSE(UserIsSelfDrawnFrame(hWnd));
}

struct CaptionHitCase
{
    DWORD dwStyle;
    int nFromRight;
    int nHit;
};

TEST_F(SelfDrawnFrameTest, TheCaptionButtonsAreHitWhereTheyAreDrawn)
{
    constexpr DWORD kNoBoxes = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME;
    const CaptionHitCase cases[] = {
        {WS_OVERLAPPEDWINDOW, 0, HTCLOSE},
        {WS_OVERLAPPEDWINDOW, 1, HTMAXBUTTON},
        {WS_OVERLAPPEDWINDOW, 2, HTMINBUTTON},
        {WS_OVERLAPPEDWINDOW, 3, HTCAPTION},
        {kNoBoxes, 0, HTCLOSE},
        {kNoBoxes, 1, HTCAPTION},
        {WS_OVERLAPPEDWINDOW & ~WS_MAXIMIZEBOX, 1, HTMINBUTTON},
    };
    for (const CaptionHitCase& c : cases)
    {
        const HWND hWnd = CreateTopLevel(kFrameRect, c.dwStyle | WS_VISIBLE);
        m_harness.PumpPending();
        // Without a maximise button the minimise button stands by the close
        // button, no gap between.
        POINT pt = CaptionButtonPoint(hWnd, c.nFromRight);
        if (!(c.dwStyle & WS_MAXIMIZEBOX) && c.nFromRight == 1)
            pt.x += 2;
        EXPECT_EQ(SendMessageA(hWnd, WM_NCHITTEST, 0, MAKELPARAM(pt.x, pt.y)), c.nHit)
            << std::hex << c.dwStyle << std::dec << " " << c.nFromRight;
        // A button is drawn where it is hit: its face, not the caption.
        WindowPicture picture;
        ASSERT_TRUE(UserGetWindowPicture(hWnd, false, picture));
        const COLORREF shown =
            ColourAt(picture, pt.x - kFrameRect.left - 6, pt.y - kFrameRect.top - 5);
        EXPECT_EQ(shown == GetSysColor(COLOR_BTNFACE), c.nHit != HTCAPTION)
            << std::hex << c.dwStyle << std::dec << " " << c.nFromRight;
        DestroyWindow(hWnd);
    }
}

TEST_F(SelfDrawnFrameTest, ACaptionButtonActsOnAReleaseOverItAndMovesNothing)
{
    const HWND hWnd = CreateTopLevel(kFrameRect, kFrameStyle);
    m_harness.PumpPending();
    const auto press = [&](POINT ptDown, POINT ptUp)
    {
        m_harness.MouseDown(enMouseButton::Left, ptDown);
        m_harness.MouseMove(POINT{ptDown.x + 3, ptDown.y + 2});
        m_harness.MouseMove(ptUp);
        m_harness.MouseUp(enMouseButton::Left, ptUp);
        m_harness.PumpPending();
    };
    const auto click = [&](int nFromRight)
    {
        const POINT pt = CaptionButtonPoint(hWnd, nFromRight);
        press(pt, pt);
    };
    const auto isNormal = [&]
    {
        RECT rc;
        GetWindowRect(hWnd, &rc);
        return !IsZoomed(hWnd) && !IsIconic(hWnd) && EqualRect(&rc, &kFrameRect);
    };
    // Pressed on the maximise button and let go on the caption: nothing.
    const POINT ptMax = CaptionButtonPoint(hWnd, 1);
    press(ptMax, POINT{ptMax.x - 120, ptMax.y + 4});
    EXPECT_TRUE(isNormal());
    EXPECT_EQ(GetCapture(), nullptr);

    click(1);
    EXPECT_TRUE(IsZoomed(hWnd));
    // Maximised, the same button restores.
    click(1);
    EXPECT_TRUE(isNormal());

    click(2);
    EXPECT_TRUE(IsIconic(hWnd));
    // Minimised, its caption's minimise button restores.
    const POINT ptBack = CaptionButtonPoint(hWnd, 2);
    EXPECT_EQ(SendMessageA(hWnd, WM_NCHITTEST, 0, MAKELPARAM(ptBack.x, ptBack.y)), HTMINBUTTON);
    click(2);
    EXPECT_TRUE(isNormal());

    press(CaptionButtonPoint(hWnd, 0), ptMax);
    EXPECT_TRUE(IsWindow(hWnd));
    click(0);
    EXPECT_FALSE(IsWindow(hWnd));
}
} // namespace
