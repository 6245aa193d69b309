#include "GdiRecorder.h"
#include "GdiSurfaceHost.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace
{
// A window surface of 20 x 20 pixels whose DC starts at (5, 4) and may touch
// a 10 x 8 area.
class FakeWindowHost : public GdiSurfaceHost
{
public:
    FakeWindowHost() : m_pixels(20 * 20, 0x00FFFFFF) {}

    GdiSurfaceInfo GetSurface() override
    {
        return GdiSurfaceInfo{reinterpret_cast<std::uint8_t*>(m_pixels.data()), 20, 20, 20 * 4};
    }
    POINT GetOrigin() override { return POINT{5, 4}; }
    std::vector<RECT> GetVisibleRects() override { return {RECT{0, 0, 10, 8}}; }
    HWND GetWindow() override { return reinterpret_cast<HWND>(0x40000001); }
    void OnDrawn(const RECT& bounds) override { m_drawn.push_back(bounds); }
    void OnReleaseDC() override { ++m_released; }

    std::uint32_t At(int x, int y) const { return m_pixels[std::size_t(y * 20 + x)]; }

    std::vector<std::uint32_t> m_pixels;
    std::vector<RECT> m_drawn;
    int m_released = 0;
};
} // namespace

TEST(HostDc, DrawsAtTheOriginInsideTheVisibleArea)
{
    FakeWindowHost host;
    HDC dc = GdiCreateHostDC(&host);
    ASSERT_NE(dc, nullptr);
    EXPECT_EQ(WindowFromDC(dc), host.GetWindow());
    EXPECT_EQ(GetDeviceCaps(dc, BITSPIXEL), 32);
    HBITMAP bitmap = CreateCompatibleBitmap(dc, 4, 4);
    BITMAP bm{};
    GetObject(bitmap, sizeof(bm), &bm);
    EXPECT_EQ(bm.bmBitsPixel, 32);
    DeleteObject(bitmap);

    RECT all{-100, -100, 100, 100};
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    EXPECT_EQ(host.At(5, 4), 0u);
    EXPECT_EQ(host.At(14, 11), 0u);
    EXPECT_EQ(host.At(4, 4), 0x00FFFFFFu);
    EXPECT_EQ(host.At(15, 11), 0x00FFFFFFu);
    EXPECT_EQ(host.At(5, 12), 0x00FFFFFFu);
    ASSERT_EQ(host.m_drawn.size(), 1u);
    EXPECT_EQ(host.m_drawn[0].left, 0);
    EXPECT_EQ(host.m_drawn[0].right, 10);
    EXPECT_EQ(GetPixel(dc, 0, 0), RGB(0, 0, 0));
    EXPECT_EQ(GetPixel(dc, 10, 0), CLR_INVALID);

    RECT box;
    EXPECT_EQ(GetClipBox(dc, &box), SIMPLEREGION);
    EXPECT_EQ(box.right, 10);
    EXPECT_EQ(box.bottom, 8);
    EXPECT_TRUE(DeleteDC(dc));
    EXPECT_EQ(host.m_released, 1);
}

TEST(HostDc, AThinLineReportsTheBoxOfItsPixels)
{
    // Lines inside the visible area (painted straight into the rows) and
    // lines it cuts, every direction, solid and dashed with opaque gaps:
    // the host learns the box of the pixels the line changed.
    struct Case
    {
        POINT from;
        POINT to;
        int style;
    };
    const Case cases[] = {
        {{1, 1}, {8, 3}, PS_SOLID}, {{8, 6}, {2, 1}, PS_SOLID},   {{2, 0}, {4, 7}, PS_SOLID},
        {{7, 7}, {6, 0}, PS_SOLID}, {{0, 2}, {9, 2}, PS_SOLID},   {{3, 6}, {3, 1}, PS_SOLID},
        {{1, 7}, {8, 0}, PS_SOLID}, {{-5, 3}, {20, 6}, PS_SOLID}, {{4, -9}, {6, 30}, PS_SOLID},
        {{0, 1}, {9, 6}, PS_DOT},   {{9, 0}, {0, 7}, PS_DASHDOT}, {{5, 7}, {2, 0}, PS_DASH},
    };
    for (const Case& c : cases)
    {
        FakeWindowHost host;
        HDC dc = GdiCreateHostDC(&host);
        HPEN pen = CreatePen(c.style, 1, RGB(0, 0, 0));
        HGDIOBJ old = SelectObject(dc, pen);
        SetBkColor(dc, RGB(255, 0, 0));
        MoveToEx(dc, c.from.x, c.from.y, nullptr);
        LineTo(dc, c.to.x, c.to.y);
        SelectObject(dc, old);
        DeleteObject(pen);
        RECT changed{20, 20, 0, 0};
        for (int y = 0; y < 20; ++y)
        {
            for (int x = 0; x < 20; ++x)
            {
                if (host.At(x, y) == 0x00FFFFFFu)
                    continue;
                changed.left = std::min<LONG>(changed.left, x - 5);
                changed.top = std::min<LONG>(changed.top, y - 4);
                changed.right = std::max<LONG>(changed.right, x - 4);
                changed.bottom = std::max<LONG>(changed.bottom, y - 3);
            }
        }
        ASSERT_EQ(host.m_drawn.size(), 1u) << c.from.x << "," << c.from.y;
        EXPECT_EQ(host.m_drawn[0].left, changed.left) << c.from.x << "," << c.from.y;
        EXPECT_EQ(host.m_drawn[0].top, changed.top) << c.from.x << "," << c.from.y;
        EXPECT_EQ(host.m_drawn[0].right, changed.right) << c.from.x << "," << c.from.y;
        EXPECT_EQ(host.m_drawn[0].bottom, changed.bottom) << c.from.x << "," << c.from.y;
        DeleteDC(dc);
    }
}

TEST(HostDc, DrawingCallsCanBeRecorded)
{
    FakeWindowHost host;
    HDC dc = GdiCreateHostDC(&host);
    RECT r{1, 2, 3, 4};
    FillRect(dc, &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    GdiRecordCalls(dc, true);
    MoveToEx(dc, 0, 0, nullptr);
    LineTo(dc, 5, 6);
    FillRect(dc, &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    TextOutA(dc, 1, 1, "ab", 2);
    const std::vector<std::string> expected{"LineTo(5,6)", "FillRect(1,2,3,4)", "TextOutA(1,1,2)"};
    EXPECT_EQ(GdiGetRecordedCalls(dc), expected);
    GdiRecordCalls(dc, false);
    EXPECT_TRUE(GdiGetRecordedCalls(dc).empty());
    DeleteDC(dc);
}

// A window painted through a memory surface copies all of it each time; the
// host is told only of what changed, so the display fetches no more.
TEST(HostDc, ABlockTransferReportsOnlyThePixelsItChanges)
{
    FakeWindowHost host;
    HDC dc = GdiCreateHostDC(&host);
    HDC memory = CreateCompatibleDC(dc);
    HBITMAP bitmap = CreateCompatibleBitmap(dc, 10, 8);
    HGDIOBJ old = SelectObject(memory, bitmap);
    RECT all{0, 0, 10, 8};
    FillRect(memory, &all, static_cast<HBRUSH>(GetStockObject(GRAY_BRUSH)));
    BitBlt(dc, 0, 0, 10, 8, memory, 0, 0, SRCCOPY);
    ASSERT_EQ(host.m_drawn.size(), 1u);
    EXPECT_EQ(host.At(5, 4), host.At(14, 11));

    host.m_drawn.clear();
    BitBlt(dc, 0, 0, 10, 8, memory, 0, 0, SRCCOPY);
    EXPECT_TRUE(host.m_drawn.empty());

    SetPixel(memory, 3, 6, RGB(255, 0, 0));
    BitBlt(dc, 0, 0, 10, 8, memory, 0, 0, SRCCOPY);
    ASSERT_EQ(host.m_drawn.size(), 1u);
    EXPECT_EQ(host.m_drawn[0].top, 6);
    EXPECT_EQ(host.m_drawn[0].bottom, 7);
    EXPECT_EQ(host.At(5 + 3, 4 + 6), 0x00FF0000u);
    SelectObject(memory, old);
    DeleteObject(bitmap);
    DeleteDC(memory);
    DeleteDC(dc);
}
