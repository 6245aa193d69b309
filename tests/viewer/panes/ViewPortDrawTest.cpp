// The drawing primitives of the view port on memory surfaces: the pixels
// that tell each figure apart (ends, gaps, thickness, fills, blends) and its
// structure, never whole pictures. Text is measured in the substitute of
// "Arial" the platform picks, so only relations between extents are tested.
#include "PaneFont.h"
#include "PaneTestSupport.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

namespace
{

// Each test draws with one view-port primitive on a 200 x 120 surface that starts black. It then
// checks single pixels, runs along a row, or the bounding box of the non-black pixels, so each
// expectation picks out a feature of the figure rather than matching a stored picture. Settings
// made through the view, such as pen width, pen colour, text background and geometry, stay in
// force for the rest of a test. Tests that draw several figures refill the surface black between
// them. Tests that select a font put another font back before the local CFont goes away.
constexpr COLORREF Black = RGB(0, 0, 0);
constexpr COLORREF White = RGB(255, 255, 255);
constexpr COLORREF Red = RGB(255, 0, 0);
constexpr COLORREF Green = RGB(0, 255, 0);

class ViewPortDrawTest : public ::testing::Test
{
protected:
    // A new fixture is built for each test, so pen width and colours set in one test never reach
    // another.
    ViewPortDrawTest() : m_view(std::make_unique<TestViewPort>()), m_surface(200, 120) {}

    // Runs of the colour along a row, and how many pixels they hold.
    std::pair<int, int> RunsOnRow(int y, COLORREF color, int from, int to) const
    {
        // A run is counted at each hit that follows a miss or the start of the range: red, red,
        // black, red gives 2 runs and 3 pixels.
        int runs = 0;
        int pixels = 0;
        bool inside = false;
        // The range is half-open, from..to-1, so RunsOnRow(50, Red, 0, 200) covers the whole row.
        for (int x = from; x < to; ++x)
        {
            const bool hit = m_surface.At(x, y) == color;
            runs += hit && !inside ? 1 : 0;
            pixels += hit ? 1 : 0;
            inside = hit;
        }
        return {runs, pixels};
    }
    int RowsTouched(COLORREF color, int x) const
    {
        // Counts every row of column x holding the colour, so it gives a stroke's thickness only
        // when nothing else of that colour shares the column.
        int rows = 0;
        for (int y = 0; y < m_surface.GetHeight(); ++y)
        {
            rows += m_surface.At(x, y) == color ? 1 : 0;
        }
        return rows;
    }

    std::unique_ptr<TestViewPort> m_view;
    // 200 x 120 pixels, so At(199, y) is the last column and At(x, 119) the last row.
    PaneSurface m_surface;
};

} // namespace

TEST_F(ViewPortDrawTest, SolidLinesExcludeTheirEndAndTakeThePenWidth)
{
    // The end point is excluded: from x 10 to 50 the line colours 10 to 49, which is 40 pixels,
    // and leaves 50 black.
    m_view->DrawLine(&m_surface, 10, 20, 50, 20, Red);
    EXPECT_EQ(m_surface.At(10, 20), Red);
    EXPECT_EQ(m_surface.At(49, 20), Red);
    EXPECT_EQ(m_surface.At(50, 20), Black);
    // At the default width, column 30 of the line holds exactly one red row.
    EXPECT_EQ(RowsTouched(Red, 30), 1);

    // The width set here stays in force for every later call in this test.
    m_view->SetPenWidth(3);
    m_view->DrawLine(&m_surface, 10, 60, 50, 60, Green);
    EXPECT_EQ(RowsTouched(Green, 30), 3);
    m_view->SetPenColor(RGB(1, 2, 3));
    // DrawPenLine takes its colour from SetPenColor, not from an argument.
    m_view->DrawPenLine(&m_surface, 100, 60, 150, 60);
    EXPECT_EQ(RowsTouched(RGB(1, 2, 3), 120), 3);
    // Only red one row below and black two rows above are checked, so the shadow's exact offset
    // and colour are not pinned.
    m_view->DrawShadowLine(&m_surface, 100, 90, 150, 90, Red);
    EXPECT_EQ(m_surface.At(120, 91), Red);
    EXPECT_EQ(m_surface.At(120, 88), Black);
}

// Width 1 draws a cosmetic styled pen one pixel thick, width 2 a
// geometric one that keeps its style; the gaps show the background in
// either case, and the DC's own background mode comes back.
TEST_F(ViewPortDrawTest, StyledLinesLeaveGapsInTheirOwnPatterns)
{
    // Pairs each styled draw method with the name used in the trace and in the map of run counts.
    struct Case
    {
        const char* name;
        // A pointer to a CViewPort member taking the DC, two end points and the colour, called
        // below through the TestViewPort.
        void (CViewPort::*draw)(CDC*, int, int, int, int, COLORREF);
    };
    const Case cases[] = {{"dash", &CViewPort::DrawDashLine},
                          {"dot", &CViewPort::DrawDotLine},
                          {"dash-dot", &CViewPort::DrawDashDotLine}};
    // Run counts kept for width 1 only, keyed by style name, and compared after both loops.
    std::map<std::string, int> runsOf;
    for (const Case& c : cases)
    {
        for (int width : {1, 2})
        {
            // Each failure is labelled with the style and width, such as "dot width 2".
            SCOPED_TRACE(std::string(c.name) + " width " + std::to_string(width));
            // Each pass starts black with an opaque green background, so any green pixel
            // afterwards would mean the gaps were painted with the DC's background.
            m_surface.FillSolidRect(0, 0, 200, 120, Black);
            m_surface.SetBkMode(OPAQUE);
            m_surface.SetBkColor(Green);
            m_view->SetPenWidth(width);
            ((*m_view).*c.draw)(&m_surface, 0, 50, 200, 50, Red);
            // Over the 200-pixel row, more than 3 runs and fewer than 190 red pixels mean the
            // pattern really left gaps.
            const auto [runs, pixels] = RunsOnRow(50, Red, 0, 200);
            EXPECT_GT(runs, 3);
            EXPECT_LT(pixels, 190);
            EXPECT_EQ(m_surface.Count(Green), 0) << "gaps are left, not filled";
            // The background mode set before the call must still be OPAQUE after it.
            EXPECT_EQ(m_surface.GetBkMode(), OPAQUE);
            // The thickest column anywhere along the line, found by scanning every x.
            int thickest = 0;
            for (int x = 0; x < 200; ++x)
            {
                thickest = std::max(thickest, RowsTouched(Red, x));
            }
            // Geometric pens add their round caps.
            EXPECT_GE(thickest, width);
            // Width 1 must be exactly one row thick; width 2 may be two or three rows.
            EXPECT_LE(thickest, width == 1 ? 1 : width + 1);
            if (width == 1)
            {
                runsOf[c.name] = runs;
            }
        }
    }
    // Dots are shorter than dashes, so more of them fit.
    EXPECT_GT(runsOf["dot"], runsOf["dash"]);
}

TEST_F(ViewPortDrawTest, SelectionOutlinesFillTheirGapsWithTheBackground)
{
    // With R2_NOT in force, drawing over black would give white. Expecting red and green shows the
    // outline is drawn in its own colours, and the mode must be R2_NOT again afterwards.
    m_surface.SetROP2(R2_NOT);
    m_view->DrawSelectionLine(&m_surface, 0, 30, 200, 30, Red, Green);
    const auto [redRuns, redPixels] = RunsOnRow(30, Red, 0, 200);
    const auto [greenRuns, greenPixels] = RunsOnRow(30, Green, 0, 200);
    EXPECT_GT(redRuns, 3);
    EXPECT_GT(greenRuns, 3);
    // All 200 pixels of the row are red or green: the dashes are red, the gaps are filled with the
    // second colour, and none is left black.
    EXPECT_EQ(redPixels + greenPixels, 200);
    EXPECT_EQ(m_surface.GetROP2(), R2_NOT);

    m_surface.SetROP2(R2_COPYPEN);
    // The ellipse spans 20 to 120 by 60 to 110, so (70, 85) is its centre.
    const RECT oval = {20, 60, 120, 110};
    m_view->DrawSelectionEllipse(&m_surface, &oval, Red, Green);
    EXPECT_GT(m_surface.Count(Green), 20);
    EXPECT_EQ(m_surface.At(70, 85), Black) << "not filled";
}

TEST_F(ViewPortDrawTest, MarksAndHandles)
{
    // The arms reach 5 each way and include their far ends, 25 and 35, unlike DrawLine. x 36 and
    // the diagonal point (33, 33) stay black.
    m_view->DrawCross(&m_surface, 30, 30, Red, 5);
    EXPECT_EQ(m_surface.At(25, 30), Red);
    EXPECT_EQ(m_surface.At(35, 30), Red);
    EXPECT_EQ(m_surface.At(30, 25), Red);
    EXPECT_EQ(m_surface.At(30, 35), Red);
    EXPECT_EQ(m_surface.At(36, 30), Black);
    EXPECT_EQ(m_surface.At(33, 33), Black);

    // The four diagonal ends at plus or minus 5 are green, while (80, 25), straight above the
    // centre, is not.
    m_view->DrawXMark(&m_surface, 80, 30, Green, 5);
    for (const POINT& corner : {POINT{75, 25}, POINT{85, 35}, POINT{85, 25}, POINT{75, 35}})
    {
        EXPECT_EQ(m_surface.At(corner.x, corner.y), Green);
    }
    EXPECT_EQ(m_surface.At(80, 25), Black);

    // A handle: white inside, the DC's pen around; a hollow square keeps its
    // inside.
    m_surface.SelectStockObject(WHITE_PEN);
    // Half size 4 covers 126 to 134 around (130, 30), and 135 is outside. With WHITE_PEN selected,
    // the border is white too, so the corners check white either way.
    m_view->DrawHandle(&m_surface, 130, 30, 4);
    EXPECT_EQ(m_surface.At(130, 30), White);
    EXPECT_EQ(m_surface.At(126, 26), White);
    EXPECT_EQ(m_surface.At(134, 34), White);
    EXPECT_EQ(m_surface.At(135, 30), Black);
    // The hollow square's edge at x 166 is white, and its centre stays black.
    m_view->DrawHollowSquare(&m_surface, 170, 30, 4);
    EXPECT_EQ(m_surface.At(166, 30), White);
    EXPECT_EQ(m_surface.At(170, 30), Black);

    m_view->DrawFilledDiamond(&m_surface, 30, 80, Red, 6);
    EXPECT_EQ(m_surface.At(30, 80), Red);
    EXPECT_EQ(m_surface.At(30, 75), Red);
    EXPECT_EQ(m_surface.At(25, 75), Black) << "corner of the square, outside the diamond";
    // The diamond handle is white at its centre and leaves (75, 75), the corner of its bounding
    // square, black.
    m_view->DrawDiamondHandle(&m_surface, 80, 80, 6);
    EXPECT_EQ(m_surface.At(80, 80), White);
    EXPECT_EQ(m_surface.At(75, 75), Black);

    // Side 20 with a red outline and green fill, placed around (130, 85).
    m_view->DrawTriangle(&m_surface, 130, 85, Red, Green, 20);
    EXPECT_EQ(m_surface.At(130, 85), Green) << "filled around its centroid";
    // Non-black bounds searched only in 110 to 160 by 60 to 110, so the earlier marks do not
    // count.
    const CRect triangle = m_surface.BoundsOfOther(Black, CRect(110, 60, 160, 110));
    // Height = side x sqrt(3) / 2, apex up.
    EXPECT_NEAR(triangle.Height(), 20 * 0.866, 2.0);
    EXPECT_NEAR(triangle.Width(), 20, 2.0);
    // The centroid at y 85 puts the apex near y 73.5. At y 75 the triangle is under a pixel wide,
    // so (121, 75) lies outside it.
    EXPECT_EQ(m_surface.At(121, 75), Black);
}

TEST_F(ViewPortDrawTest, CornerFormsMarkTheFourCorners)
{
    // The corners are (40,30), (140,30), (40,90) and (140,90), and each form is centred on one of
    // them.
    const RECT box = {40, 30, 140, 90};
    m_view->DrawCornerFilledDiamonds(&m_surface, &box, Red, 3);
    for (const POINT& corner : {POINT{40, 30}, POINT{140, 30}, POINT{40, 90}, POINT{140, 90}})
    {
        EXPECT_EQ(m_surface.At(corner.x, corner.y), Red);
    }
    // The middle of the top edge, (90, 30), stays black: only the corners are marked.
    EXPECT_EQ(m_surface.At(90, 30), Black);
    m_view->DrawCornerHandles(&m_surface, &box, 2);
    // The handles draw over the red diamonds, so the bottom-right corner now reads white.
    EXPECT_EQ(m_surface.At(140, 90), White);
    // Refilled so the diamonds' white cannot be confused with the handles' white.
    m_surface.FillSolidRect(0, 0, 200, 120, Black);
    m_view->DrawCornerDiamonds(&m_surface, &box, 3);
    EXPECT_EQ(m_surface.At(40, 90), White);
}

TEST_F(ViewPortDrawTest, FramesCirclesAndEllipses)
{
    // At width 2 the top and bottom edges are each two rows thick, which gives the 4 rows counted
    // in column 35.
    m_view->SetPenWidth(2);
    const RECT box = {10, 10, 60, 50};
    m_view->DrawFrame(&m_surface, &box, Red);
    EXPECT_EQ(m_surface.At(10, 30), Red);
    EXPECT_EQ(m_surface.At(35, 30), Black);
    EXPECT_EQ(RowsTouched(Red, 35), 4) << "two pixels at the top, two at the bottom";
    m_view->SetPenWidth(1);
    // At width 1 again, the inner frame lies one pixel inside the box, at x 11.
    m_view->DrawInnerFrame(&m_surface, &box, Green);
    EXPECT_EQ(m_surface.At(11, 30), Green);

    // Radius 10 around (100, 30) gives the bounding square 90 to 110 by 20 to 40.
    m_view->DrawCircle(&m_surface, 100, 30, 10, Red);
    // The bounding square deflated by one.
    EXPECT_EQ(m_surface.At(100, 21), Red);
    EXPECT_EQ(m_surface.At(100, 20), Black);
    // The centre stays black: only the outline is drawn.
    EXPECT_EQ(m_surface.At(100, 30), Black);
    // The argument order differs here: DrawFilledCircle takes the colour before the radius.
    m_view->DrawFilledCircle(&m_surface, 150, 30, Green, 10);
    EXPECT_EQ(m_surface.At(150, 30), Green);
    // The fill reaches (150, 20), the top of the square, which the outline circle above did not.
    EXPECT_EQ(m_surface.At(150, 20), Green);
    const RECT oval = {20, 70, 120, 110};
    // The inner ellipse's left edge is at 21, one pixel inside the rect, and its centre (70, 90)
    // stays black.
    m_view->DrawInnerEllipse(&m_surface, &oval, Red);
    EXPECT_EQ(m_surface.At(21, 90), Red);
    EXPECT_EQ(m_surface.At(70, 90), Black);
    const RECT round = {130, 70, 190, 110};
    // Red outline and green fill: the middle of the top edge is red and the centre is green.
    m_view->DrawRoundRect(&m_surface, &round, Red, Green);
    EXPECT_EQ(m_surface.At(160, 90), Green);
    EXPECT_EQ(m_surface.At(160, 70), Red);
    EXPECT_EQ(m_surface.At(130, 70), Black) << "the corner is rounded off";
}

// AngleArc turns counter-clockwise as seen on the screen from the angle of
// the start point; a start below the centre counts from 360 down.
TEST_F(ViewPortDrawTest, ArcsTurnCounterClockwiseFromTheirStartPoint)
{
    // Centre (50, 60), start (80, 60) at angle 0 and radius 30, sweeping 90 degrees, so the arc
    // should end at the top, (50, 30).
    m_view->DrawArc(&m_surface, 50, 60, 80, 60, 90.0f, Red);
    // Either row counts, since the end point may round to 30 or 31.
    EXPECT_EQ(m_surface.At(50, 30) == Red || m_surface.At(50, 31) == Red, true) << "top reached";
    EXPECT_EQ(m_surface.At(50, 90), Black);
    EXPECT_EQ(m_surface.At(20, 60), Black);
    // The bounds may reach the start row and one more, but nothing lower.
    EXPECT_LE(m_surface.BoundsOfOther(Black).bottom, 61) << "nothing below the start";

    // Start (150, 90) lies straight below the centre (150, 60) at radius 30, so the quarter turn
    // ends at the right-hand point (180, 60).
    m_view->DrawArcWithPen(&m_surface, 150, 60, 150, 90, 90.0f);
    const CRect second = m_surface.BoundsOfOther(Black, CRect(100, 0, 200, 120));
    // From the bottom round to the right: the lower-right quarter.
    EXPECT_GE(second.left, 149);
    EXPECT_GE(second.top, 59);
    // The right bound has a couple of pixels of slack beyond x 180.
    EXPECT_LE(second.right, 182);
}

TEST_F(ViewPortDrawTest, ArrowHeadsNeedRoomForTheHead)
{
    // A shaft 5 long is shorter than the head length of 10, so nothing is drawn.
    m_view->DrawArrowHead(&m_surface, 10, 50, 15, 50, Red, 5, 10, CViewPort::enSolid);
    EXPECT_EQ(m_surface.Count(Red), 0);

    // The head sits at the first point, (10, 50), so its strokes end at x 20, ten along the shaft.
    m_view->DrawArrow(&m_surface, 10, 50, 90, 50, Red, 5, 10, CViewPort::enSolid);
    EXPECT_EQ(m_surface.At(50, 50), Red);
    // The strokes end five pixels to either side, ten back from the tip.
    const CRect upper = m_surface.BoundsOfOther(Black, CRect(0, 0, 40, 50));
    const CRect lower = m_surface.BoundsOfOther(Black, CRect(0, 51, 40, 120));
    EXPECT_NEAR(upper.top, 45, 1);
    EXPECT_NEAR(upper.right, 20, 1);
    EXPECT_NEAR(lower.bottom, 56, 1);
    EXPECT_NEAR(lower.right, 20, 1);

    m_view->DrawArrow(&m_surface, 10, 100, 190, 100, Green, 5, 10, CViewPort::enDot);
    // Counting starts at x 25 to stay clear of the head. More than 5 green runs show the dot style
    // reached the shaft.
    EXPECT_GT(RunsOnRow(100, Green, 25, 190).first, 5);
}

// The cross-hairs of the target reach 9000 pixels out; the GDI clips them
// to the surface before stepping.
TEST_F(ViewPortDrawTest, TargetCrossHairsReachTheEdges)
{
    m_view->SetPenColor(Red);
    // Centre (100, 60) with 2 rings, in the pen colour set just before.
    m_view->DrawTarget(&m_surface, 100, 60, 2);
    EXPECT_EQ(m_surface.At(0, 60), Red);
    EXPECT_EQ(m_surface.At(199, 60), Red);
    EXPECT_EQ(m_surface.At(100, 0), Red);
    EXPECT_EQ(m_surface.At(100, 119), Red);
    EXPECT_EQ(m_surface.At(110, 60), Black) << "the hairs start 20 pixels out";
    EXPECT_EQ(m_surface.At(100, 40), Red) << "first ring";
    EXPECT_EQ(m_surface.At(100, 20), Red) << "second ring";

    m_surface.FillSolidRect(0, 0, 200, 120, Black);
    // Clipping keeps one pixel per row on the diagonal: (0,0) to (119,119), which is 120 pixels.
    m_view->DrawLine(&m_surface, -9000, -9000, 9000, 9000, Green);
    EXPECT_EQ(m_surface.At(0, 0), Green);
    EXPECT_EQ(m_surface.At(119, 119), Green);
    EXPECT_EQ(m_surface.Count(Green), 120);
}

TEST_F(ViewPortDrawTest, AlphaFillBlendsAndOutlines)
{
    // A blue background of 200 makes both the red and the blue channels show the blend.
    m_surface.FillSolidRect(0, 0, 200, 120, RGB(0, 0, 200));
    const RECT area = {10, 10, 40, 30};
    m_view->FillRectAlpha(&m_surface, &area, Red, 128);
    // dst = (src a + dst (255 - a) + 127) / 255 per channel.
    EXPECT_EQ(m_surface.At(20, 20), RGB((255 * 128 + 127) / 255, 0, (200 * 127 + 127) / 255));
    // The border is drawn unblended in red on the rect's first and last column and row (10 and 39,
    // 10 and 29). x 40 is outside the rect and keeps the plain background.
    EXPECT_EQ(m_surface.At(10, 10), Red);
    EXPECT_EQ(m_surface.At(39, 29), Red);
    EXPECT_EQ(m_surface.At(40, 20), RGB(0, 0, 200));
}

TEST_F(ViewPortDrawTest, ImageFormsMapThroughTheView)
{
    m_view->m_ImageSize = {50, 50};
    // Zoom 2 and offset (10, 5) map image (x, y) to (10 + 2x, 5 + 2y): (0,0) goes to (10,5),
    // (10,0) to (30,5), and (40,20) to (90,45).
    m_view->SetGeometry(2.0, {10, 5}, {0, 0, 200, 120});
    m_view->DrawImageLine(&m_surface, 0, 0, 10, 0, Red);
    EXPECT_EQ(m_surface.At(10, 5), Red);
    EXPECT_EQ(m_surface.At(29, 5), Red);
    EXPECT_EQ(m_surface.At(30, 5), Black);
    // Image (0, 10) maps to (10, 25), and the green pixel checked is one right and one down from
    // it.
    m_view->DrawImageShadowLine(&m_surface, 0, 10, 10, 10, Green);
    EXPECT_EQ(m_surface.At(11, 26), Green);
    m_view->DrawImageDiamond(&m_surface, 40, 20, Red, 3);
    EXPECT_EQ(m_surface.At(90, 45), Red);
    m_view->DrawImageCircle(&m_surface, 40, 40, 5, Green);
    // Centre (40, 40) maps to (90, 85), and radius 5 doubles to 10, so the top is at y 75.
    EXPECT_EQ(m_surface.At(90, 75), Green) << "top of the circle of radius 10 on screen";
    EXPECT_EQ(m_surface.At(90, 85), Black);
}

TEST_F(ViewPortDrawTest, TextBoxesSurroundTheirText)
{
    CFont font;
    const LOGFONTA logFont = MakeLogFont(12, "Arial");
    const POINT at = {30, 30};
    // The box is drawn first. The same LOGFONT is then selected to measure the text as the box
    // did.
    m_view->DrawTextBox(&m_surface, &logFont, &at, "Hello", Red);
    font.CreateFontIndirect(&logFont);
    CFont* old = m_surface.SelectObject(&font);
    const CSize extent = m_view->GetTextExtent(&m_surface, "Hello");
    m_surface.SelectObject(old);
    // The black outline cannot be seen on black, so the non-black bounds fall one pixel inside the
    // inflated rect on every side.
    const CRect box = m_surface.BoundsOfOther(Black);
    // The box is the text's extent inflated by 4 and 2, black-outlined.
    EXPECT_EQ(box.left, at.x - 4 + 1);
    EXPECT_EQ(box.top, at.y - 2 + 1);
    EXPECT_EQ(box.right, at.x + extent.cx + 4 - 1);
    EXPECT_EQ(box.bottom, at.y + extent.cy + 2 - 1);
    EXPECT_GT(m_surface.Count(Red), 10);
    // More white than red, because the box is filled white behind the red text.
    EXPECT_GT(m_surface.Count(White), m_surface.Count(Red));

    m_surface.FillSolidRect(0, 0, 200, 120, Black);
    const POINT second = {10, 10};
    // Each '\r' starts a new line, so three lines give a height of at least 3 and under 4 line
    // heights.
    m_view->DrawMultiLineTextBox(&m_surface, &logFont, &second, "a\rbbbbbb\rcc");
    const CRect lines = m_surface.BoundsOfOther(Black);
    EXPECT_GE(lines.Height(), 3 * extent.cy);
    EXPECT_LT(lines.Height(), 4 * extent.cy);
}

TEST_F(ViewPortDrawTest, MultiLineTextsStopAtTheirLineLimit)
{
    const LOGFONTA logFont = MakeLogFont(8, "Arial");
    CFont font;
    font.CreateFontIndirect(&logFont);
    m_surface.SelectObject(&font);
    // 255 breaks before the x give 256 lines. The height is expected to stop at MaxTextLines
    // lines.
    std::string lines(255, '\r');
    const CSize limit = m_view->GetMultiLineTextExtent(&m_surface, (lines + "x").c_str());
    // Fifty more breaks push "wide" past the limit. Every counted line is empty, so cx stays 0.
    const CSize more = m_view->GetMultiLineTextExtent(
        &m_surface, (lines + std::string(50, '\r') + "wide").c_str());
    const CSize one = m_view->GetMultiLineTextExtent(&m_surface, "x");
    EXPECT_EQ(limit.cy, CViewPort::MaxTextLines * one.cy);
    EXPECT_EQ(more.cy, limit.cy);
    EXPECT_EQ(more.cx, 0) << "the wide line lies past the limit";
    // The width is the widest line's, and the height is one line per line.
    const CSize split = m_view->GetMultiLineTextExtent(&m_surface, "xx\rxxxx");
    EXPECT_EQ(split.cx, m_view->GetTextExtent(&m_surface, "xxxx").cx);
    EXPECT_EQ(split.cy, 2 * one.cy);
    // The system font is put back so the local CFont is not left selected when it is destroyed.
    m_surface.SelectStockObject(SYSTEM_FONT);
}

TEST_F(ViewPortDrawTest, CentredAndRotatedTexts)
{
    const LOGFONTA logFont = MakeLogFont(14, "Arial");
    CFont font;
    font.CreateFontIndirect(&logFont);
    m_surface.SelectObject(&font);
    const POINT centre = {100, 60};
    // Centred across on (100, 60) with its top at the point. A few pixels of slack allow for the
    // font's spacing.
    m_view->DrawShadowTextCentred(&m_surface, &centre, "Middle", Red, false, true);
    const CRect text = m_surface.BoundsOfOther(Black);
    // Centred across, hanging from the point.
    EXPECT_NEAR(text.CenterPoint().x, 100, 3);
    EXPECT_NEAR(text.top, 60, 4);
    EXPECT_GT(m_surface.Count(Red), 10);

    m_surface.FillSolidRect(0, 0, 200, 120, Black);
    // With a green text background, the bounds start exactly at x 100 and are centred on y 60.
    m_view->SetTextBkColor(Green);
    m_view->DrawShadowText(&m_surface, &centre, "Left", Red, true, false);
    const CRect opaque = m_surface.BoundsOfOther(Black);
    EXPECT_EQ(opaque.left, 100) << "starts at the point";
    EXPECT_NEAR(opaque.CenterPoint().y, 60, 2);

    m_surface.FillSolidRect(0, 0, 200, 120, Black);
    // Turned 90 degrees from (100, 110), the text runs upward: its box is at least twice as tall
    // as it is wide, and nothing lies below row 111.
    m_view->DrawRotatedText(&m_surface, 100, 110, Green, 90.0, "Upward text");
    const CRect turned = m_surface.BoundsOfOther(Black);
    EXPECT_GT(turned.Height(), 2 * turned.Width()) << "runs up the surface";
    EXPECT_LE(turned.bottom, 111);
    m_surface.SelectStockObject(SYSTEM_FONT);
}
