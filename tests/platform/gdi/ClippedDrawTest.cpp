// Drawing works out only what its clip lets through, and draws there the
// pixels it draws on a surface that holds all of it: every primitive is
// drawn on a surface larger than the plane, on the plane's own surface,
// through clip rectangles and through a clip region of holes and bands,
// and the pixels agree. Shapes hundreds of millions of pixels across and
// coordinates at the ends of the 32-bit range draw what is seen of them at
// once, the same through a small clip as without it; calls whose widths,
// sizes or moves reach past the range draw what FillRect draws of them.
#include "AfxDC.h"
#include "GdiTestDib.h"
#include "GdiTestSelected.h"
#include "GdiTestSurface.h"
#include "WinFrameControls.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace
{
constexpr int kPlaneWidth = 320;
constexpr int kPlaneHeight = 240;
const COLORREF kGround = RGB(90, 120, 150);

// One drawing call with the tools it selects, in logical coordinates.
struct DrawCase
{
    const char* pszName;
    std::function<void(HDC)> draw;
};

// The pixels of a part of a surface, row by row.
std::vector<COLORREF> PixelsIn(const GdiTestSurface& surface, const RECT& part)
{
    std::vector<COLORREF> pixels;
    for (int y = part.top; y < part.bottom; ++y)
        for (int x = part.left; x < part.right; ++x)
            pixels.push_back(surface.At(x, y));
    return pixels;
}

HPEN GeometricPen(DWORD dwStyle, DWORD dwWidth, COLORREF colour)
{
    const LOGBRUSH brush{BS_SOLID, colour, 0};
    return ExtCreatePen(PS_GEOMETRIC | dwStyle, dwWidth, &brush, 0, nullptr);
}

HFONT TestFont(int nHeight, int nEscapement, BOOL bUnderline)
{
    return CreateFontA(nHeight, 0, nEscapement, 0, FW_BOLD, FALSE, bUnderline, bUnderline,
                       DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                       DEFAULT_PITCH, "Arial");
}

// A picture of stripes and steps to copy from.
struct SourcePicture
{
    SourcePicture() : surface(40, 30)
    {
        for (int y = 0; y < 30; ++y)
            for (int x = 0; x < 40; ++x)
                surface.Set(x, y, RGB(x * 6, y * 8, (x ^ y) * 4));
    }
    GdiTestSurface surface;
};

const SourcePicture& Source()
{
    static const SourcePicture picture;
    return picture;
}

// An 8-bit bottom-up DIB of a grey ramp.
const TestDib& RampDib()
{
    static const TestDib dib = []
    {
        std::vector<COLORREF> table;
        for (int i = 0; i < 256; ++i)
            table.push_back(RGB(i, 255 - i, i / 2));
        TestDib made(32, 24, 8, table);
        for (std::size_t i = 0; i < made.bits.size(); ++i)
            made.bits[i] = std::uint8_t(i * 7);
        return made;
    }();
    return dib;
}

std::vector<DrawCase> Cases()
{
    const POINT star[] = {{160, 10}, {200, 220}, {20, 80}, {300, 80}, {110, 220}};
    const POINT zigzag[] = {{-30, 30}, {90, 200}, {150, 20}, {250, 230}, {350, 40}};
    return {
        {"thin rectangle, hatched",
         [](HDC dc)
         {
             Selected brush(dc, CreateHatchBrush(HS_DIAGCROSS, RGB(200, 0, 0)));
             Rectangle(dc, 30, 20, 290, 215);
         }},
        {"dashed rectangle, opaque gaps",
         [](HDC dc)
         {
             Selected pen(dc, CreatePen(PS_DASH, 1, RGB(0, 0, 200)));
             SetBkColor(dc, RGB(255, 255, 0));
             Rectangle(dc, 13, 17, 301, 229);
         }},
        {"wide rectangle",
         [](HDC dc)
         {
             Selected pen(dc, CreatePen(PS_SOLID, 7, RGB(0, 150, 0)));
             Rectangle(dc, -20, 40, 250, 300);
         }},
        {"ellipse",
         [](HDC dc)
         {
             Selected brush(dc, CreateSolidBrush(RGB(250, 200, 0)));
             Ellipse(dc, 10, 5, 311, 236);
         }},
        {"dotted ellipse beyond the plane",
         [](HDC dc)
         {
             Selected pen(dc, CreatePen(PS_DOT, 1, RGB(0, 0, 0)));
             Ellipse(dc, -90, -40, 400, 270);
         }},
        {"wide dashed ellipse",
         [](HDC dc)
         {
             Selected pen(dc, GeometricPen(PS_DASH, 5, RGB(120, 0, 120)));
             Ellipse(dc, 25, 15, 295, 225);
         }},
        {"wide round rectangle",
         [](HDC dc)
         {
             Selected pen(dc, CreatePen(PS_SOLID, 6, RGB(0, 90, 90)));
             RoundRect(dc, 20, 12, 300, 228, 90, 60);
         }},
        {"star, winding",
         [star](HDC dc)
         {
             Selected brush(dc, CreateSolidBrush(RGB(0, 200, 250)));
             SetPolyFillMode(dc, WINDING);
             Polygon(dc, star, 5);
         }},
        {"wide polylines, solid and dotted",
         [zigzag](HDC dc)
         {
             {
                 Selected pen(dc, CreatePen(PS_SOLID, 9, RGB(250, 100, 0)));
                 Polyline(dc, zigzag, 5);
             }
             Selected pen(dc, GeometricPen(PS_DOT, 4, RGB(0, 0, 0)));
             Polyline(dc, zigzag, 5);
         }},
        {"dash-dot lines, not-xor",
         [](HDC dc)
         {
             Selected pen(dc, CreatePen(PS_DASHDOT, 1, RGB(40, 40, 40)));
             SetROP2(dc, R2_NOTXORPEN);
             MoveToEx(dc, -50, -10, nullptr);
             LineTo(dc, 370, 250);
             LineTo(dc, 5, 239);
             LineTo(dc, 160, -30);
         }},
        {"arcs",
         [](HDC dc)
         {
             Arc(dc, 20, 10, 300, 230, 300, 0, 0, 240);
             Selected pen(dc, GeometricPen(PS_DASHDOT, 3, RGB(200, 0, 90)));
             Arc(dc, 40, 30, 280, 210, 0, 120, 320, 100);
             MoveToEx(dc, 0, 0, nullptr);
             AngleArc(dc, 160, 120, 100, 30, 250);
         }},
        {"rectangle fills and frames",
         [](HDC dc)
         {
             RECT r{15, 25, 305, 215};
             FillRect(dc, &r, static_cast<HBRUSH>(GetStockObject(LTGRAY_BRUSH)));
             InflateRect(&r, -20, -20);
             FrameRect(dc, &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
             InflateRect(&r, -30, -30);
             InvertRect(dc, &r);
         }},
        {"regions",
         [](HDC dc)
         {
             HRGN hRgn = CreateEllipticRgn(20, 10, 300, 230);
             HRGN hBar = CreateRectRgn(0, 100, 320, 140);
             CombineRgn(hRgn, hRgn, hBar, RGN_XOR);
             Selected brush(dc, CreateHatchBrush(HS_BDIAGONAL, RGB(0, 120, 0)));
             PaintRgn(dc, hRgn);
             FrameRgn(dc, hRgn, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)), 4, 3);
             OffsetRgn(hBar, 0, 50);
             InvertRgn(dc, hBar);
             DeleteObject(hBar);
             DeleteObject(hRgn);
         }},
        {"pattern blit",
         [](HDC dc)
         {
             Selected brush(dc, CreateHatchBrush(HS_CROSS, RGB(0, 0, 255)));
             PatBlt(dc, 10, 10, 300, 220, PATINVERT);
         }},
        {"blits",
         [](HDC dc)
         {
             const HDC src = Source().surface.Dc();
             BitBlt(dc, 270, 200, 40, 30, src, 0, 0, SRCCOPY);
             SetStretchBltMode(dc, COLORONCOLOR);
             StretchBlt(dc, 300, 10, -280, 190, src, 2, 3, 35, 25, SRCCOPY);
             const BLENDFUNCTION half{AC_SRC_OVER, 0, 128, 0};
             AlphaBlend(dc, 5, 100, 150, 130, src, 0, 0, 40, 30, half);
             const POINT turned[] = {{250, 20}, {250, 220}, {100, 20}};
             PlgBlt(dc, turned, src, 0, 0, 40, 30, nullptr, 0, 0);
         }},
        {"device-independent bits",
         [](HDC dc)
         {
             SetStretchBltMode(dc, COLORONCOLOR);
             StretchDIBits(dc, 0, 0, 320, 240, 0, 0, 32, 24, RampDib().bits.data(),
                           RampDib().Info(), DIB_RGB_COLORS, SRCCOPY);
             SetDIBitsToDevice(dc, 150, 100, 32, 24, 0, 0, 0, 24, RampDib().bits.data(),
                               RampDib().Info(), DIB_RGB_COLORS);
         }},
        {"frame controls",
         [](HDC dc)
         {
             RECT edge{12, 8, 308, 232};
             DrawEdge(dc, &edge, EDGE_SUNKEN, BF_RECT | BF_MIDDLE);
             RECT arrow{20, 20, 180, 150};
             DrawFrameControl(dc, &arrow, DFC_SCROLL, DFCS_SCROLLLEFT | DFCS_PUSHED);
             RECT down{150, 60, 300, 230};
             DrawFrameControl(dc, &down, DFC_SCROLL, DFCS_SCROLLDOWN);
             RECT close{30, 130, 140, 225};
             DrawFrameControl(dc, &close, DFC_CAPTION, DFCS_CAPTIONCLOSE);
             RECT radio{190, 10, 310, 110};
             DrawFrameControl(dc, &radio, DFC_BUTTON, DFCS_BUTTONRADIO | DFCS_CHECKED);
         }},
        {"text",
         [](HDC dc)
         {
             Selected font(dc, TestFont(-22, 0, TRUE));
             SetBkColor(dc, RGB(255, 255, 200));
             TextOutA(dc, -15, 40, "Clipped text draws what shows of it, and only that.", 51);
             RECT r{30, 120, 290, 230};
             DrawTextA(dc, "A paragraph of words broken into lines in a box of the plane", -1, &r,
                       DT_WORDBREAK | DT_CENTER);
         }},
        {"turned text",
         [](HDC dc)
         {
             SetBkMode(dc, TRANSPARENT);
             {
                 Selected font(dc, TestFont(-26, 900, FALSE));
                 TextOutA(dc, 40, 230, "Upwards along the plane", 23);
             }
             Selected font(dc, TestFont(-20, 300, TRUE));
             TextOutA(dc, 60, 200, "Slanted across the plane", 24);
         }},
    };
}

// The plane's pixels of a case drawn on a surface larger than the plane,
// so that shapes running off its right and bottom edges are drawn whole
// there. Device coordinates stay those of the plane throughout: the
// drawing's arithmetic then meets the same numbers every time.
std::vector<COLORREF> DrawWhole(const DrawCase& c)
{
    GdiTestSurface whole(kPlaneWidth + 160, kPlaneHeight + 120, kGround);
    c.draw(whole.Dc());
    return PixelsIn(whole, RECT{0, 0, kPlaneWidth, kPlaneHeight});
}

// Windows on the plane: corners, a middle, a strip, a column.
const RECT kWindows[] = {
    {0, 0, 64, 48},     {256, 192, 320, 240}, {101, 93, 165, 133},
    {8, 203, 308, 240}, {157, 0, 171, 240},
};

TEST(ClippedDraw, TheSurfaceAndAClipRectangleLetThroughThePixelsOfTheWholePlane)
{
    for (const DrawCase& c : Cases())
    {
        const std::vector<COLORREF> whole = DrawWhole(c);
        // The plane's own surface, which ends where the shapes go on.
        GdiTestSurface plane(kPlaneWidth, kPlaneHeight, kGround);
        c.draw(plane.Dc());
        int nDifferent = 0;
        for (int y = 0; y < kPlaneHeight; ++y)
            for (int x = 0; x < kPlaneWidth; ++x)
                nDifferent +=
                    plane.At(x, y) != whole[std::size_t(y) * kPlaneWidth + std::size_t(x)];
        EXPECT_EQ(nDifferent, 0) << c.pszName;
        for (const RECT& window : kWindows)
        {
            GdiTestSurface part(kPlaneWidth, kPlaneHeight, kGround);
            IntersectClipRect(part.Dc(), window.left, window.top, window.right, window.bottom);
            c.draw(part.Dc());
            nDifferent = 0;
            for (int y = 0; y < kPlaneHeight; ++y)
                for (int x = 0; x < kPlaneWidth; ++x)
                {
                    const POINT pt{x, y};
                    const COLORREF expected =
                        PtInRect(&window, pt) ? whole[std::size_t(y) * kPlaneWidth + std::size_t(x)]
                                              : kGround;
                    nDifferent += part.At(x, y) != expected;
                }
            EXPECT_EQ(nDifferent, 0)
                << c.pszName << " in the window at " << window.left << ", " << window.top;
        }
    }
}

TEST(ClippedDraw, AClipRegionLetsThroughThePixelsOfTheWholePlane)
{
    // Bands, a hole and an ellipse: spans of many widths on many rows.
    HRGN hClip = CreateEllipticRgn(40, 20, 280, 220);
    HRGN hPart = CreateRectRgn(0, 0, 320, 30);
    CombineRgn(hClip, hClip, hPart, RGN_OR);
    SetRectRgn(hPart, 120, 90, 200, 150);
    CombineRgn(hClip, hClip, hPart, RGN_DIFF);
    SetRectRgn(hPart, 0, 200, 320, 204);
    CombineRgn(hClip, hClip, hPart, RGN_XOR);
    for (const DrawCase& c : Cases())
    {
        const std::vector<COLORREF> whole = DrawWhole(c);
        GdiTestSurface clipped(kPlaneWidth, kPlaneHeight, kGround);
        SelectClipRgn(clipped.Dc(), hClip);
        c.draw(clipped.Dc());
        int nDifferent = 0;
        for (int y = 0; y < kPlaneHeight; ++y)
            for (int x = 0; x < kPlaneWidth; ++x)
            {
                const COLORREF expected = PtInRegion(hClip, x, y)
                                              ? whole[std::size_t(y) * kPlaneWidth + std::size_t(x)]
                                              : kGround;
                nDifferent += clipped.At(x, y) != expected;
            }
        EXPECT_EQ(nDifferent, 0) << c.pszName;
    }
    DeleteObject(hPart);
    DeleteObject(hClip);
}

// Calls far beyond any surface, each seen through a 64 x 48 window whose
// top-left corner lies at a logical point.
struct FarCase
{
    const char* pszName;
    POINT ptSeen;
    std::function<void(HDC)> draw;
};

std::vector<FarCase> FarCases()
{
    constexpr int kFar = 1500000000;
    const POINT triangle[] = {{INT_MIN, INT_MIN}, {INT_MAX, 0}, {INT_MIN, INT_MAX}};
    return {
        {"a rectangle of the whole range",
         {-32, -24},
         [](HDC dc) { Rectangle(dc, INT_MIN, INT_MIN, INT_MAX, INT_MAX); }},
        {"a rectangle 2.1e9 rows tall below the surface",
         {0, 0},
         [](HDC dc)
         {
             RECT r{0, 100, 40, 2100000100};
             FillRect(dc, &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
         }},
        {"the edge of an ellipse 3e9 across",
         {kFar - 40, -24},
         [](HDC dc)
         {
             Selected brush(dc, CreateSolidBrush(RGB(250, 200, 0)));
             Ellipse(dc, -kFar, -kFar, kFar, kFar);
         }},
        {"a wide pen on an ellipse 3e9 across",
         {-24, kFar - 30},
         [](HDC dc)
         {
             Selected pen(dc, CreatePen(PS_SOLID, 5, RGB(0, 0, 200)));
             Ellipse(dc, -kFar, -kFar, kFar, kFar);
         }},
        {"the left side of a round rectangle of nearly the whole range",
         {INT_MIN + 180, -24},
         [](HDC dc)
         {
             Selected pen(dc, CreatePen(PS_SOLID, 4, RGB(0, 0, 200)));
             RoundRect(dc, INT_MIN + 200, INT_MIN, INT_MAX, INT_MAX, INT_MAX, INT_MAX);
         }},
        {"an arc 2e9 across",
         {1000000000 - 40, -24},
         [](HDC dc)
         {
             Arc(dc, -1000000000, -1000000000, 1000000000, 1000000000, 1, 1, 1, -1);
             Selected pen(dc, CreatePen(PS_SOLID, 3, RGB(200, 0, 0)));
             Arc(dc, -999999990, -999999990, 999999990, 999999990, 1, 1, 1, -1);
         }},
        {"a polygon with corners at the ends of the range",
         {-32, -24},
         [triangle](HDC dc) { Polygon(dc, triangle, 3); }},
        {"lines from end to end of the range",
         {-32, -24},
         [](HDC dc)
         {
             // Within the range on the device too (the window's origin is
             // added), or held at its ends, which bends them.
             MoveToEx(dc, INT_MIN + 200, INT_MIN + 200, nullptr);
             LineTo(dc, INT_MAX - 200, INT_MAX - 200);
             Selected pen(dc, CreatePen(PS_SOLID, 7, RGB(0, 120, 0)));
             MoveToEx(dc, INT_MAX - 200, INT_MIN + 200, nullptr);
             LineTo(dc, INT_MIN + 200, INT_MAX - 200);
             MoveToEx(dc, INT_MAX, INT_MIN, nullptr);
             LineTo(dc, INT_MIN, INT_MAX);
         }},
        {"a dashed wide line 4e9 long",
         {-32, -24},
         [](HDC dc)
         {
             Selected pen(dc, GeometricPen(PS_DASH, 3, RGB(0, 0, 0)));
             MoveToEx(dc, INT_MIN, 10, nullptr);
             LineTo(dc, INT_MAX, -10);
         }},
        {"a window origin at the end of the range",
         {0, 0},
         [](HDC dc)
         {
             POINT old{};
             SetWindowOrgEx(dc, INT_MIN, INT_MIN, &old);
             Rectangle(dc, INT_MAX - 100, INT_MAX - 100, INT_MAX, INT_MAX);
             Ellipse(dc, INT_MAX - 100, INT_MAX - 100, INT_MAX, INT_MAX);
             SetWindowOrgEx(dc, old.x, old.y, nullptr);
         }},
        {"regions at the ends of the range",
         {-32, -24},
         [](HDC dc)
         {
             HRGN hRgn = CreateRectRgn(INT_MIN, INT_MIN, INT_MAX, INT_MAX);
             FrameRgn(dc, hRgn, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)), 5, 5);
             OffsetRgn(hRgn, INT_MAX, INT_MAX);
             FillRgn(dc, hRgn, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
             DeleteObject(hRgn);
         }},
        {"frame controls of the whole range",
         {-32, -24},
         [](HDC dc)
         {
             RECT whole{INT_MIN, INT_MIN, INT_MAX, INT_MAX};
             DrawFrameControl(dc, &whole, DFC_CAPTION, DFCS_CAPTIONCLOSE);
             DrawFrameControl(dc, &whole, DFC_SCROLL, DFCS_SCROLLRIGHT | DFCS_PUSHED);
             DrawFrameControl(dc, &whole, DFC_BUTTON, DFCS_BUTTONRADIO | DFCS_CHECKED);
             DrawEdge(dc, &whole, EDGE_RAISED, BF_RECT | BF_ADJUST);
         }},
        {"text starting far to the left and at the end of the range",
         {0, -10},
         [](HDC dc)
         {
             Selected font(dc, TestFont(-16, 0, TRUE));
             const std::string text(200000, 'W');
             TextOutA(dc, -int(text.size()) * 10 + 40, 0, text.c_str(), int(text.size()));
             TextOutA(dc, INT_MAX - 20, 0, text.c_str(), int(text.size()));
             RECT r{INT_MIN, 20, INT_MAX, INT_MAX};
             DrawTextA(dc, "centred in the whole range", -1, &r, DT_CENTER);
         }},
        {"blits from and to the ends of the range",
         {-32, -24},
         [](HDC dc)
         {
             const HDC src = Source().surface.Dc();
             SetStretchBltMode(dc, COLORONCOLOR);
             StretchBlt(dc, -1000000000, -24, 2000000000, 20, src, 0, 0, 40, 30, SRCCOPY);
             StretchBlt(dc, INT_MAX, 0, INT_MIN, 30, src, 0, 0, 40, 30, SRCCOPY);
             BitBlt(dc, INT_MAX - 5, 0, INT_MAX, 10, src, INT_MIN, 0, SRCCOPY);
             PatBlt(dc, INT_MIN, 10, INT_MAX, INT_MAX, DSTINVERT);
             StretchDIBits(dc, INT_MIN, 20, INT_MAX, 10, 0, 0, 32, 24, RampDib().bits.data(),
                           RampDib().Info(), DIB_RGB_COLORS, SRCCOPY);
             SetDIBitsToDevice(dc, -10, 0, 0x7FFFFFFF, 0x7FFFFFFF, 0, 0, 0, 24,
                               RampDib().bits.data(), RampDib().Info(), DIB_RGB_COLORS);
             const POINT turned[] = {{INT_MAX - 200, INT_MIN + 200},
                                     {INT_MAX - 200, INT_MAX - 200},
                                     {INT_MIN + 200, INT_MIN + 200}};
             PlgBlt(dc, turned, src, 0, 0, 40, 30, nullptr, 0, 0);
         }},
    };
}

// The pixels a far case shows in a 64 x 48 window on its point, drawn on a
// surface with room around the window, clipped to the window or not.
std::vector<COLORREF> DrawFar(const FarCase& c, bool bClipped)
{
    constexpr int kMarginX = 72;
    constexpr int kMarginY = 40;
    GdiTestSurface seen(64 + 2 * kMarginX, 48 + 2 * kMarginY, kGround);
    SetViewportOrgEx(seen.Dc(), kMarginX - c.ptSeen.x, kMarginY - c.ptSeen.y, nullptr);
    if (bClipped)
        IntersectClipRect(seen.Dc(), c.ptSeen.x, c.ptSeen.y, c.ptSeen.x + 64, c.ptSeen.y + 48);
    c.draw(seen.Dc());
    return PixelsIn(seen, RECT{kMarginX, kMarginY, kMarginX + 64, kMarginY + 48});
}

TEST(ClippedDraw, FarShapesShowTheSameInASmallWindowAsInALargerOne)
{
    for (const FarCase& c : FarCases())
    {
        // The viewport origin lies within the 32-bit range for every case.
        const std::vector<COLORREF> small = DrawFar(c, true);
        const std::vector<COLORREF> larger = DrawFar(c, false);
        int nDifferent = 0;
        for (std::size_t i = 0; i < small.size(); ++i)
            nDifferent += small[i] != larger[i];
        EXPECT_EQ(nDifferent, 0) << c.pszName;
    }
}

// What some far calls are known to draw.
TEST(ClippedDraw, FarShapesDrawWhatIsSeenOfThem)
{
    const std::vector<FarCase> cases = FarCases();
    const auto seen = [&](std::size_t i) { return DrawFar(cases[i], true); };
    const auto count = [](const std::vector<COLORREF>& pixels, COLORREF colour)
    { return int(std::count(pixels.begin(), pixels.end(), colour)); };
    // The rectangle's inside: the white brush everywhere.
    EXPECT_EQ(count(seen(0), RGB(255, 255, 255)), 64 * 48);
    // The tall rectangle below the surface: nothing.
    EXPECT_EQ(count(seen(1), kGround), 64 * 48);
    // The ellipse's right edge, near upright: filled to its left, pen on
    // it, ground to its right, on every row.
    const std::vector<COLORREF> edge = seen(2);
    for (int y = 0; y < 48; ++y)
    {
        const auto row = edge.begin() + y * 64;
        EXPECT_EQ(row[0], RGB(250, 200, 0));
        EXPECT_EQ(row[63], kGround);
        EXPECT_EQ(std::count(row, row + 64, RGB(0, 0, 0)), 1) << "row " << y;
    }
    // The polygon's inside, the default white brush.
    EXPECT_EQ(count(seen(6), RGB(255, 255, 255)), 64 * 48);
    // The thin line runs along the diagonal, the wide one along the other.
    const std::vector<COLORREF> lines = seen(7);
    for (int i = 0; i < 48; ++i)
    {
        if (std::abs(2 * i - 48) > 8)
        {
            EXPECT_EQ(lines[std::size_t(i) * 64 + std::size_t(i) + 8], RGB(0, 0, 0)) << i;
        }
        EXPECT_EQ(lines[std::size_t(i) * 64 + std::size_t(56 - i)], RGB(0, 120, 0)) << i;
    }
}

// Calls whose rectangles, sizes or moves reach beyond the 32-bit range,
// each beside FillRect calls of what it should draw: the pixels agree.
struct RangeCase
{
    const char* pszName;
    std::function<void(CDC&)> draw;
    std::vector<std::pair<RECT, COLORREF>> expected; // FillRect on the ground
};

void FillWith(HDC dc, const RECT& rect, COLORREF colour)
{
    const HBRUSH hBrush = CreateSolidBrush(colour);
    FillRect(dc, &rect, hBrush);
    DeleteObject(hBrush);
}

// A line from (0, 10) to (0, 20) drawn with a pen through a mapping that
// stretches x by cxViewport, x = 0 falling on device column 30.
void StretchedLine(HDC dc, int cxViewport, HPEN hPen)
{
    SetMapMode(dc, MM_ANISOTROPIC);
    SetWindowExtEx(dc, 1, 1, nullptr);
    SetViewportExtEx(dc, cxViewport, 1, nullptr);
    SetViewportOrgEx(dc, 30, 0, nullptr);
    Selected pen(dc, hPen);
    MoveToEx(dc, 0, 10, nullptr);
    LineTo(dc, 0, 20);
}

std::vector<RangeCase> RangeCases()
{
    constexpr int kFar = 2000000000;
    constexpr COLORREF kInverted = RGB(255 - 90, 255 - 120, 255 - 150);
    constexpr COLORREF kLight = RGB(250, 250, 240);
    constexpr COLORREF kDark = RGB(30, 20, 10);
    // A block at the top left, moved by ScrollDC.
    const RECT block{0, 0, 20, 10};
    return {
        {"InvertRect from -2e9 to 2e9",
         [](CDC& dc)
         {
             const RECT r{-kFar, -kFar, kFar, kFar};
             InvertRect(dc, &r);
         },
         {{{-kFar, -kFar, kFar, kFar}, kInverted}}},
        {"InvertRect of a band 4e9 wide",
         [](CDC& dc)
         {
             const RECT r{-kFar, 10, kFar, 20};
             InvertRect(dc, &r);
         },
         {{{-kFar, 10, kFar, 20}, kInverted}}},
        {"FrameRect of a band 4e9 wide and of one at the end of the range",
         [](CDC& dc)
         {
             const HBRUSH hBrush = CreateSolidBrush(kDark);
             const RECT band{-kFar, 10, kFar, 20};
             FrameRect(dc, &band, hBrush);
             const RECT end{INT_MIN, 30, INT_MIN, 40};
             FrameRect(dc, &end, hBrush);
             DeleteObject(hBrush);
         },
         {{{-kFar, 10, kFar, 11}, kDark}, {{-kFar, 19, kFar, 20}, kDark}}},
        {"CDC::Draw3dRect of a rectangle 4e9 wide",
         [](CDC& dc)
         {
             const RECT r{-kFar, 10, kFar, 30};
             dc.Draw3dRect(&r, kLight, kDark);
         },
         {{{-kFar, 10, kFar - 1, 11}, kLight}, {{-kFar, 29, kFar, 30}, kDark}}},
        {"CDC::Draw3dRect of a rectangle 4e9 tall",
         [](CDC& dc)
         {
             const RECT r{10, -kFar, 30, kFar};
             dc.Draw3dRect(&r, kLight, kDark);
         },
         {{{10, -kFar, 11, kFar - 1}, kLight}, {{29, -kFar, 30, kFar}, kDark}}},
        {"CDC::Draw3dRect of a size reaching past the end of the range",
         [](CDC& dc) { dc.Draw3dRect(10, 5, INT_MAX, INT_MAX, kLight, kDark); },
         {{{10, 5, INT_MAX - 1, 6}, kLight}, {{10, 5, 11, INT_MAX - 1}, kLight}}},
        {"CDC::FillSolidRect of a size reaching past the end of the range",
         [](CDC& dc) { dc.FillSolidRect(10, 5, INT_MAX, INT_MAX, kDark); },
         {{{10, 5, INT_MAX, INT_MAX}, kDark}}},
        {"ScrollDC of a rectangle 4e9 across",
         [block](CDC& dc)
         {
             FillWith(dc, block, kDark);
             const RECT r{-kFar, -kFar, kFar, kFar};
             ScrollDC(dc, 7, 5, &r, nullptr, nullptr, nullptr);
         },
         // Moved, and where nothing moved to, as it was.
         {{{7, 5, 27, 15}, kDark}, {{0, 0, 7, 10}, kDark}, {{0, 0, 20, 5}, kDark}}},
        {"a viewport origin moved past the end of the range",
         [](CDC& dc)
         {
             SetViewportOrgEx(dc, 10, 10, nullptr);
             OffsetViewportOrgEx(dc, INT_MAX, INT_MAX, nullptr);
             FillWith(dc, RECT{INT_MIN, INT_MIN, INT_MIN + 20, INT_MIN + 20}, kDark);
         },
         {{{-1, -1, 19, 19}, kDark}}},
        {"a window origin moved past the end of the range",
         [](CDC& dc)
         {
             SetWindowOrgEx(dc, -10, -10, nullptr);
             OffsetWindowOrgEx(dc, INT_MIN, INT_MIN, nullptr);
             FillWith(dc, RECT{INT_MIN, INT_MIN, INT_MIN + 20, INT_MIN + 20}, kDark);
         },
         {{{0, 0, 20, 20}, kDark}}},
        {"CDC::LPtoDP and DPtoLP of sizes whose ends map beyond the range",
         [](CDC& dc)
         {
             SetMapMode(dc, MM_ANISOTROPIC);
             SetWindowExtEx(dc, 1, 1, nullptr);
             SetViewportExtEx(dc, 1 << 30, 1 << 30, nullptr);
             SetViewportOrgEx(dc, -10, -10, nullptr);
             CSize device(10, 10);
             dc.LPtoDP(&device);
             SetWindowExtEx(dc, 1 << 30, 1 << 30, nullptr);
             SetViewportExtEx(dc, 1, 1, nullptr);
             SetViewportOrgEx(dc, 0, 0, nullptr);
             SetWindowOrgEx(dc, -10, -10, nullptr);
             CSize logical(10, 10);
             dc.DPtoLP(&logical);
             SetMapMode(dc, MM_TEXT);
             SetWindowOrgEx(dc, 0, 0, nullptr);
             FillWith(dc, RECT{5, 5, device.cx, 6}, kDark);
             FillWith(dc, RECT{5, 8, logical.cx, 9}, kDark);
         },
         {{{5, 5, INT_MAX, 6}, kDark}, {{5, 8, INT_MAX, 9}, kDark}}},
        {"a geometric pen whose width the mapping takes past the range",
         [](CDC& dc) { StretchedLine(dc, INT_MIN, GeometricPen(PS_SOLID, 1, kDark)); },
         {{{INT_MIN, INT_MIN, INT_MAX, INT_MAX}, kDark}}},
        {"a dashed geometric pen whose width the mapping takes past the range",
         [](CDC& dc) { StretchedLine(dc, 1 << 20, GeometricPen(PS_DASH, 0x7FFF, kDark)); },
         {{{INT_MIN, INT_MIN, INT_MAX, INT_MAX}, kDark}}},
        {"a line of a pen as wide as the range",
         [](CDC& dc)
         {
             Selected pen(dc, CreatePen(PS_SOLID, INT_MAX, kDark));
             MoveToEx(dc, 30, 10, nullptr);
             LineTo(dc, 30, 20);
         },
         {{{INT_MIN, INT_MIN, INT_MAX, INT_MAX}, kDark}}},
        {"an arc of a pen as wide as the range",
         [](CDC& dc)
         {
             Selected pen(dc, CreatePen(PS_SOLID, INT_MAX, kDark));
             Arc(dc, 10, 10, 50, 40, 50, 25, 10, 25);
         },
         {{{INT_MIN, INT_MIN, INT_MAX, INT_MAX}, kDark}}},
        {"a rectangle framed by a pen as wide as the range",
         [](CDC& dc)
         {
             Selected pen(dc, CreatePen(PS_SOLID, INT_MAX, kDark));
             Rectangle(dc, 10, 10, 50, 40);
         },
         {{{10, 10, 50, 40}, kDark}}},
    };
}

// The pixels of a 64 x 48 surface of the ground colour after a call.
std::vector<COLORREF> DrawnOnGround(const std::function<void(CDC&)>& draw)
{
    GdiTestSurface surface(64, 48, kGround);
    CDC dc;
    dc.Attach(surface.Dc());
    draw(dc);
    dc.Detach();
    return PixelsIn(surface, RECT{0, 0, 64, 48});
}

TEST(ClippedDraw, CallsReachingBeyondTheRangeDrawWhatFillRectDrawsOfThem)
{
    for (const RangeCase& c : RangeCases())
    {
        const std::vector<COLORREF> drawn = DrawnOnGround(c.draw);
        const std::vector<COLORREF> expected = DrawnOnGround(
            [&c](CDC& dc)
            {
                for (const auto& [rect, colour] : c.expected)
                    FillWith(dc, rect, colour);
            });
        int nDifferent = 0;
        for (std::size_t i = 0; i < drawn.size(); ++i)
            nDifferent += drawn[i] != expected[i];
        EXPECT_EQ(nDifferent, 0) << c.pszName;
        EXPECT_NE(std::count(drawn.begin(), drawn.end(), kGround), std::ptrdiff_t(drawn.size()))
            << c.pszName << " draws something";
    }
}
} // namespace
