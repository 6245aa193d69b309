// The annotations of the single-view build drawn by a pane of that build over
// an image made in memory: each kind where the pane's mapping puts it, with
// its shadow, name and label; the selection marks; a note that does not
// follow the image; Chinese label text in its face. With SUITE_PICTURE_DIR
// set the pictures are written there.
#include "../PelivoPaneTestSupport.h"
#include "MedImage.h"
#include "ORoiBitmap.h"
#include "ORoiNote.h"
#include "ORoiProtractor.h"
#include "ORoiRegion.h"
#include "ORoiRuler.h"
#include "OverlayFixture.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <string>
#include <vector>

namespace
{

constexpr COLORREF Green = RGB(0, 255, 0);
constexpr COLORREF Black = RGB(0, 0, 0);
constexpr COLORREF White = RGB(255, 255, 255);
constexpr COLORREF Yellow = RGB(255, 255, 0);
constexpr int Rows = 160;
constexpr int Columns = 200;
constexpr std::uint8_t ImageGrey = 60;

// The picture pixel of a colour (0x00RRGGBB).
std::uint32_t PixelOf(COLORREF color)
{
    return (std::uint32_t(GetRValue(color)) << 16) | (std::uint32_t(GetGValue(color)) << 8) |
           GetBValue(color);
}

// Whether any pixel of the window rectangle has the colour.
bool IsPaintedIn(const WindowPicture& picture, const RECT& area, COLORREF color)
{
    for (LONG y = std::max<LONG>(area.top, 0); y < std::min<LONG>(area.bottom, picture.nHeight);
         ++y)
    {
        for (LONG x = std::max<LONG>(area.left, 0); x < std::min<LONG>(area.right, picture.nWidth);
             ++x)
        {
            if (picture.GetPixel(x, y) == PixelOf(color))
            {
                return true;
            }
        }
    }
    return false;
}

class ORoiDrawTest : public PaneWindowTest
{
protected:
    void SetUp() override
    {
        PaneWindowTest::SetUp();
        m_pane = MakePane<MedImage>(CRect(0, 0, 2 * Columns, 2 * Rows));
        Show(MakeGreyImage());
    }

    // The grey image with its overlay square, its pixels 0.5 mm wide and a
    // window that shows its grey as it is.
    static DICOMImage* MakeGreyImage()
    {
        DICOMImage* image = MakeImage(Rows, Columns, 8, "MONOCHROME2",
                                      std::vector<std::uint8_t>(Rows * Columns, ImageGrey));
        image->Add(0x0028, 0x0030, "0.5\\0.5");
        image->Add(0x0028, 0x1050, "128");
        image->Add(0x0028, 0x1051, "256");
        std::vector<std::pair<int, int>> square;
        for (int y = 120; y < 140; ++y)
        {
            for (int x = 90; x < 110; ++x)
            {
                square.emplace_back(x, y);
            }
        }
        AddOverlay(*image, {Rows, Columns, Rows, Columns, 1, square});
        return image;
    }

    // The image in the pane instead of the one it shows.
    void Show(DICOMImage* image)
    {
        m_pane->DetachShow();
        m_show = ShowOf(image);
        ASSERT_TRUE(m_pane->AttachShow(m_show.get()));
        // The first paint decodes the image, which brings its overlay.
        Paint(m_pane);
    }

    void TearDown() override
    {
        m_pane->DetachShow();
        m_show.reset();
        PaneWindowTest::TearDown();
    }

    template <class Roi> Roi* AddMeasure(Roi* roi)
    {
        roi->CreateLabel();
        roi->UpdateLabel();
        m_show->AddAnnotation(roi);
        return roi;
    }

    POINT Screen(POINT image, int dx = 0, int dy = 0) const
    {
        const POINT screen = m_pane->ImageToScreen(image.x, image.y);
        return {screen.x + dx, screen.y + dy};
    }

    // A region added to the image, painted with it and its picture dumped:
    // the box of its statistics in window pixels, its frame one pixel out.
    CRect PaintStatistics(ORoiRegion* region, const char* name, WindowPicture& picture)
    {
        AddMeasure(region);
        picture = Paint(m_pane);
        DumpPicture(m_pane->m_hWnd, name);
        const ORoiNote* note = region->GetNote();
        const RECT& bounds = note->GetBounds();
        return CRect(Screen(note->GetTextPosition()),
                     CSize(bounds.right - bounds.left, bounds.bottom - bounds.top));
    }

    // The box and its frame whole in the pane, the frame's last row drawn.
    void ExpectWholeInThePane(const CRect& box, const WindowPicture& picture) const
    {
        CRect client;
        m_pane->GetClientRect(&client);
        CRect framed(box);
        framed.InflateRect(1, 1);
        EXPECT_EQ(framed & client, framed);
        EXPECT_EQ(picture.GetPixel(box.left + 2, box.bottom), PixelOf(Black));
    }

    std::unique_ptr<ImageShow> m_show;
    MedImage* m_pane = nullptr;
};

// What a kind draws, without its label: points of the image, offset in window pixels, that
// must (or must not) show the colour.
struct Mark
{
    POINT image;
    int dx;
    int dy;
    COLORREF color;
    bool painted;
    // Within a pixel (a curve, rasterised), else exactly there.
    bool near = false;
};

struct KindCase
{
    const char* name;
    std::function<ORoiItem*(ImageShow&)> make;
    std::vector<Mark> marks;
};

std::string KindName(const testing::TestParamInfo<KindCase>& info)
{
    return info.param.name;
}

class ORoiDrawKind : public ORoiDrawTest, public testing::WithParamInterface<KindCase>
{
};

} // namespace

TEST_P(ORoiDrawKind, DrawsWhereThePaneMapsIt)
{
    m_show->AddAnnotation(GetParam().make(*m_show));
    const WindowPicture picture = Paint(m_pane);
    DumpPicture(m_pane->m_hWnd, std::string("PelivoDraw") + GetParam().name);
    for (const Mark& mark : GetParam().marks)
    {
        const POINT at = Screen(mark.image, mark.dx, mark.dy);
        const bool painted = mark.near ? IsPaintedNear(picture, at, mark.color)
                                       : picture.GetPixel(at.x, at.y) == PixelOf(mark.color);
        EXPECT_EQ(painted, mark.painted) << "image point (" << mark.image.x << "," << mark.image.y
                                         << ") + (" << mark.dx << "," << mark.dy << ")";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, ORoiDrawKind,
    testing::Values(
        // A line in green over its black shadow one pixel lower.
        KindCase{"Ruler",
                 [](ImageShow& show) { return new ORoiRuler(&show, 20, 20, 120, 20); },
                 {{{70, 20}, 0, 0, Green, true},
                  {{70, 20}, 0, 1, Black, true},
                  {{70, 30}, 0, 0, Green, false}}},
        // The legs and the arc between them, the short way round.
        KindCase{"Angle",
                 [](ImageShow& show)
                 { return new ORoiProtractor(&show, 60, 100, 120, 100, 60, 50); },
                 {{{90, 100}, 0, 0, Green, true},
                  {{60, 75}, 0, 0, Green, true},
                  {{60, 100}, 11, -11, Green, true, true},
                  {{60, 100}, -11, 11, Green, false, true}}},
        // A frame without fill, its shadow inside the top and left edges
        // and below the bottom one.
        KindCase{"Rectangle",
                 [](ImageShow& show) { return new ORoiRectangle(&show, 130, 60, 180, 110); },
                 {{{155, 60}, 0, 0, Green, true},
                  {{130, 85}, 0, 0, Green, true},
                  {{155, 60}, 0, 1, Black, true},
                  {{155, 110}, 0, 0, Black, true},
                  {{155, 85}, 0, 0, Green, false}}},
        // The ellipse inscribed in the bounds: not their corners.
        KindCase{"Ellipse",
                 [](ImageShow& show) { return new ORoiEllipse(&show, 20, 110, 80, 150); },
                 {{{20, 130}, 0, 0, Green, true},
                  {{50, 110}, 0, 0, Green, true},
                  {{21, 111}, 0, 0, Green, false}}},
        // Black text on a white box from the text position, framed in
        // black one pixel outside it.
        KindCase{"Note",
                 [](ImageShow& show) { return new ORoiNote(&show, 150, 140, "Lesion", Lettra()); },
                 {{{150, 130}, 0, 0, White, true}, {{150, 130}, -10, 0, White, false}}}),
    KindName);

// The overlay plane of the data set, loaded with the image: its set pixels
// in white, the rest of the bitmap left as the image shows it.
TEST_F(ORoiDrawTest, OverlayPlaneIsDrawnInWhite)
{
    ASSERT_EQ(m_show->GetAnnotations().GetCount(), 1);
    EXPECT_EQ(m_show->GetAnnotations().GetHead()->item->GetKind(), enRoiBitmap);
    const WindowPicture picture = Paint(m_pane);
    DumpPicture(m_pane->m_hWnd, "PelivoDrawBitmap");
    EXPECT_EQ(picture.GetPixel(Screen({100, 130}).x, Screen({100, 130}).y), PixelOf(White));
    EXPECT_EQ(picture.GetPixel(Screen({91, 121}).x, Screen({91, 121}).y), PixelOf(White));
    EXPECT_NE(picture.GetPixel(Screen({100, 115}).x, Screen({100, 115}).y), PixelOf(White));
    EXPECT_NE(picture.GetPixel(Screen({115, 130}).x, Screen({115, 130}).y), PixelOf(White));
}

// Every kind and the labels together, for looking at; each measurement's
// name stands beside it and its note holds its label.
TEST_F(ORoiDrawTest, AllKindsWithTheirLabels)
{
    auto* ruler = AddMeasure(new ORoiRuler(m_show.get(), 20, 20, 120, 20));
    auto* angle = AddMeasure(new ORoiProtractor(m_show.get(), 60, 100, 120, 100, 60, 50));
    auto* rectangle = AddMeasure(new ORoiRectangle(m_show.get(), 130, 60, 180, 110));
    AddMeasure(new ORoiEllipse(m_show.get(), 10, 30, 40, 45));
    m_show->AddAnnotation(new ORoiNote(m_show.get(), 150, 140, "标注", Lettra()));
    EXPECT_STREQ(ruler->GetName(), "DT2");
    EXPECT_STREQ(ruler->GetNote()->GetText(), "DT2= 50.0 mm");
    EXPECT_STREQ(angle->GetNote()->GetText(), "A3=90 deg.");
    EXPECT_STREQ(rectangle->GetName(), "RT4");
    const WindowPicture picture = Paint(m_pane);
    DumpPicture(m_pane->m_hWnd, "PelivoDrawAll");
    // The ruler's name right of its right end, in green.
    const POINT right = Screen({120, 20});
    EXPECT_TRUE(
        IsPaintedIn(picture, {right.x + 4, right.y - 10, right.x + 40, right.y + 10}, Green));
    // The angle's name centred below the vertex.
    const POINT vertex = Screen({60, 100});
    EXPECT_TRUE(
        IsPaintedIn(picture, {vertex.x - 15, vertex.y + 2, vertex.x + 15, vertex.y + 20}, Green));
    // The notes on their white boxes, which start where the text does
    // (their black frame one pixel outside).
    const POINT label = Screen(ruler->GetNote()->GetTextPosition());
    EXPECT_TRUE(IsPaintedNear(picture, {label.x, label.y}, White));
}

// Ruler and angle marks invert what they cover: drawn twice, they are gone.
TEST_F(ORoiDrawTest, SelectionMarksOfALineComeAndGo)
{
    auto* ruler = AddMeasure(new ORoiRuler(m_show.get(), 20, 20, 120, 20));
    const WindowPicture before = Paint(m_pane);
    ruler->Select(true);
    m_harness.PumpPending();
    WindowPicture marked;
    ASSERT_TRUE(UserGetWindowPicture(m_pane->m_hWnd, true, marked));
    DumpPicture(m_pane->m_hWnd, "PelivoDrawSelectedRuler");
    EXPECT_TRUE(ruler->IsSelected());
    // The square's inside, inverted from the image's grey.
    const POINT end = Screen({120, 20}, 0, 2);
    const std::uint32_t inverted = PixelOf(RGB(255 - ImageGrey, 255 - ImageGrey, 255 - ImageGrey));
    EXPECT_EQ(marked.GetPixel(end.x, end.y), inverted);
    ruler->Select(false);
    WindowPicture cleared;
    ASSERT_TRUE(UserGetWindowPicture(m_pane->m_hWnd, true, cleared));
    EXPECT_FALSE(ruler->IsSelected());
    EXPECT_EQ(cleared.pixels, before.pixels);
}

// A region's marks: white squares at its corners and the middles of its
// sides, only while selected.
TEST_F(ORoiDrawTest, SelectionMarksOfARegion)
{
    auto* rectangle = AddMeasure(new ORoiRectangle(m_show.get(), 130, 60, 180, 110));
    Paint(m_pane);
    rectangle->Select(true);
    WindowPicture marked;
    ASSERT_TRUE(UserGetWindowPicture(m_pane->m_hWnd, true, marked));
    DumpPicture(m_pane->m_hWnd, "PelivoDrawSelectedRectangle");
    for (const POINT& handle : {POINT{130, 60}, POINT{180, 110}, POINT{155, 60}, POINT{130, 85}})
    {
        const POINT at = Screen(handle, 1, 1);
        EXPECT_EQ(marked.GetPixel(at.x, at.y), PixelOf(White)) << handle.x << "," << handle.y;
    }
    const WindowPicture before = Paint(m_pane);
    rectangle->Select(false);
    WindowPicture unmarked;
    ASSERT_TRUE(UserGetWindowPicture(m_pane->m_hWnd, true, unmarked));
    EXPECT_EQ(unmarked.pixels, before.pixels);
}

// A region's statistics stand below its lower left corner where the pane
// shows them whole. Where the pane would cut them they move inside it:
// above the region from the lower fifth (to the pane's top, beside the
// labels there, when even that is too little room), left from the right
// edge, clear of the ruler.
TEST_F(ORoiDrawTest, RegionStatisticsStayInsideThePane)
{
    enum enPlace
    {
        enBelow,
        enAbove,
        enPaneTop,
        enLeftOfTheEdge
    };
    const struct
    {
        const char* name;
        bool ellipse;
        RECT region;
        enPlace place;
    } cases[] = {{"PelivoStatisticsBelow", false, {20, 20, 60, 40}, enBelow},
                 {"PelivoStatisticsAtTheBottom", false, {40, 132, 100, 150}, enAbove},
                 {"PelivoEllipseStatisticsAtTheBottom", true, {20, 140, 50, 158}, enAbove},
                 {"PelivoStatisticsOfATallRegion", false, {20, 20, 60, 150}, enPaneTop},
                 {"PelivoStatisticsAtTheRight", false, {175, 20, 195, 40}, enLeftOfTheEdge}};
    CRect client;
    m_pane->GetClientRect(&client);
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        m_show->ClearAnnotations();
        const RECT& r = c.region;
        ORoiRegion* region =
            c.ellipse ? static_cast<ORoiRegion*>(
                            new ORoiEllipse(m_show.get(), r.left, r.top, r.right, r.bottom))
                      : new ORoiRectangle(m_show.get(), r.left, r.top, r.right, r.bottom);
        WindowPicture picture;
        const CRect box = PaintStatistics(region, c.name, picture);
        ExpectWholeInThePane(box, picture);
        const POINT at = region->GetNote()->GetTextPosition();
        EXPECT_EQ(at.x == r.left, c.place == enBelow || c.place == enAbove);
        switch (c.place)
        {
        case enBelow:
        case enLeftOfTheEdge:
            EXPECT_EQ(at.y, r.bottom + 5);
            break;
        case enAbove:
        {
            // As far above the region as the Part's place is below it
            // (the zoom is 2).
            const LONG gap = Screen({r.left, r.top}).y - box.bottom;
            EXPECT_GE(gap, 10);
            EXPECT_LE(gap, 12);
            break;
        }
        case enPaneTop:
        {
            EXPECT_LE(box.top - 1, client.top + 2);
            for (auto* node = m_pane->GetLabels(ViewLabel::enTopLeft).GetHead(); node != nullptr;
                 node = node->next)
            {
                CRect label;
                node->item->GetRect(&label);
                EXPECT_GT(box.left - 1, label.right) << "over the labels at the top";
            }
            break;
        }
        }
        if (c.place == enLeftOfTheEdge)
        {
            // Left of the ruler that stands by the edge.
            const std::vector<CRect> ruler = m_pane->GetRulerParts(m_pane->GetClientDC());
            ASSERT_FALSE(ruler.empty());
            EXPECT_LT(box.right + 1, ruler.front().left);
        }
    }
    // A region the pane does not show (panned away) leaves its note where
    // it is when its statistics change.
    auto* region = AddMeasure(new ORoiRectangle(m_show.get(), 40, 132, 100, 150));
    const POINT placed = region->GetNote()->GetTextPosition();
    m_pane->SetPan(-1000, 0);
    region->InvalidateStatistics();
    EXPECT_EQ(region->GetNote()->GetTextPosition().x, placed.x);
    EXPECT_EQ(region->GetNote()->GetTextPosition().y, placed.y);
}

// Statistics the pane's right edge pushes in stand clear of what the pane
// draws over annotations there: its orientation letter, its ruler with its
// caption and its corner labels, all of them whole.
TEST_F(ORoiDrawTest, RegionStatisticsPushedInStandClearOfThePanesLettersAndRuler)
{
    DICOMImage* image = MakeGreyImage();
    // Axial: the patient's left on the pane's right, "L".
    image->Add(0x0020, 0x0037, "1\\0\\0\\0\\1\\0");
    Show(image);
    const struct
    {
        const char* name;
        RECT region;
    } cases[] = {{"PelivoStatisticsByTheLetterAndRuler", {176, 62, 194, 76}},
                 {"PelivoStatisticsByTheRulersCaption", {176, 100, 194, 112}},
                 {"PelivoStatisticsAtTheBottomRight", {176, 140, 194, 152}}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        m_show->ClearAnnotations();
        const RECT& r = c.region;
        auto* region = new ORoiRectangle(m_show.get(), r.left, r.top, r.right, r.bottom);
        WindowPicture picture;
        CRect framed = PaintStatistics(region, c.name, picture);
        ExpectWholeInThePane(framed, picture);
        framed.InflateRect(1, 1);
        EXPECT_NE(region->GetNote()->GetTextPosition().x, r.left) << "not pushed in";
        std::vector<CRect> drawnOver = m_pane->GetRulerParts(m_pane->GetClientDC());
        ASSERT_EQ(drawnOver.size(), 2U);
        for (int position = 0; position < ViewLabel::enPositionCount; ++position)
        {
            for (auto* node = m_pane->GetLabels(position).GetHead(); node != nullptr;
                 node = node->next)
            {
                CRect label;
                node->item->GetRect(&label);
                drawnOver.push_back(label);
            }
        }
        const auto* letter = m_pane->GetLabels(ViewLabel::enRight).GetHead();
        ASSERT_NE(letter, nullptr);
        EXPECT_STREQ(letter->item->GetText(), "L");
        for (const CRect& part : drawnOver)
        {
            CRect common;
            EXPECT_FALSE(common.IntersectRect(&framed, &part))
                << "the box meets " << part.left << "," << part.top << "-" << part.right << ","
                << part.bottom;
        }
    }
}

// A selected note's marks: inverting squares centred on the corners of
// the box it draws, measured in the font it is drawn in. A second text
// (the note tool's notes have one) widens the box by the room of its mark.
TEST_F(ORoiDrawTest, SelectionMarksOfANoteStandAtTheCornersOfItsBox)
{
    const struct
    {
        const char* second;
        int room;
    } cases[] = {{"", 0}, {" ", 17}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::string("second text \"") + c.second + "\"");
        m_show->ClearAnnotations();
        auto* note = new ORoiNote(m_show.get(), 60, 60, "Annotation", c.second);
        m_show->AddAnnotation(note);
        const WindowPicture before = Paint(m_pane);
        note->Select(true);
        WindowPicture marked;
        ASSERT_TRUE(UserGetWindowPicture(m_pane->m_hWnd, true, marked));
        DumpPicture(m_pane->m_hWnd, std::string("PelivoDrawSelectedNote") + (c.room ? "Room" : ""));
        note->Select(false);
        // The box drawn: white from the text position, its black frame one
        // pixel outside it.
        const POINT origin = Screen(note->GetTextPosition());
        ASSERT_EQ(before.GetPixel(origin.x - 1, origin.y - 1), PixelOf(Black));
        LONG right = origin.x;
        while (right + 1 < before.nWidth &&
               before.GetPixel(right + 1, origin.y - 1) == PixelOf(Black))
        {
            ++right;
        }
        LONG bottom = origin.y;
        while (bottom + 1 < before.nHeight &&
               before.GetPixel(origin.x - 1, bottom + 1) == PixelOf(Black))
        {
            ++bottom;
        }
        ASSERT_GT(right - origin.x, 40);
        // The squares: what the marks changed, as far beyond each side of
        // the box as beyond the opposite one.
        CRect changed(INT_MAX, INT_MAX, INT_MIN, INT_MIN);
        for (int y = 0; y < marked.nHeight; ++y)
        {
            for (int x = 0; x < marked.nWidth; ++x)
            {
                if (marked.GetPixel(x, y) != before.GetPixel(x, y))
                {
                    changed.left = std::min<LONG>(changed.left, x);
                    changed.top = std::min<LONG>(changed.top, y);
                    changed.right = std::max<LONG>(changed.right, x);
                    changed.bottom = std::max<LONG>(changed.bottom, y);
                }
            }
        }
        ASSERT_LT(changed.left, origin.x);
        EXPECT_EQ(changed.right - right, origin.x - changed.left + c.room);
        EXPECT_EQ(changed.bottom - bottom, origin.y - changed.top);
    }
}

// A note that does not follow the image stands at a place in the zoomed
// image, counted from the right edge for a negative coordinate, in its
// style colour over a black shadow.
TEST_F(ORoiDrawTest, DetachedNoteStandsAtAFixedPlace)
{
    auto* note = new ORoiNote(m_show.get(), 0, 0, "Fixed", Lettra());
    note->SetAttached(false);
    note->MoveTo(-80, 20);
    m_show->AddAnnotation(note);
    const WindowPicture picture = Paint(m_pane);
    DumpPicture(m_pane->m_hWnd, "PelivoDrawDetachedNote");
    // The zoomed image is 400 wide: x = (400 - 80) / 2 in image pixels.
    const POINT place = Screen({160, 10});
    EXPECT_TRUE(IsPaintedIn(picture, {place.x, place.y, place.x + 60, place.y + 24}, Yellow));
    EXPECT_TRUE(IsPaintedIn(picture, {place.x, place.y, place.x + 60, place.y + 24}, Black));
    EXPECT_FALSE(IsPaintedIn(picture, {0, 0, place.x - 2, picture.nHeight}, Yellow));
}

// The annotations' face "宋体" comes from an installed Chinese face: two
// characters draw two different glyphs (a face without them would draw the
// same empty box twice).
TEST_F(ORoiDrawTest, ChineseTextShowsItsGlyphs)
{
    const auto glyphs = [&](const char* text)
    {
        m_show->ClearAnnotations();
        auto* note = new ORoiNote(m_show.get(), 60, 60, text, Lettra());
        m_show->AddAnnotation(note);
        const WindowPicture picture = Paint(m_pane);
        const POINT origin = Screen(note->GetTextPosition());
        std::vector<bool> ink;
        int inked = 0;
        for (int y = origin.y; y < origin.y + 20; ++y)
        {
            for (int x = origin.x; x < origin.x + 20; ++x)
            {
                ink.push_back(picture.GetPixel(x, y) == PixelOf(Black));
                inked += ink.back() ? 1 : 0;
            }
        }
        EXPECT_GT(inked, 10) << text;
        return ink;
    };
    const std::vector<bool> first = glyphs("标");
    DumpPicture(m_pane->m_hWnd, "PelivoDrawChinese");
    EXPECT_NE(first, glyphs("注"));
}
