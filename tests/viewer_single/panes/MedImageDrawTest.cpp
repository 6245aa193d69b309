// The drawing of the single-view pane: the ruler's centimetre ticks at
// several zooms, the paint through memory, straight and into an off-screen
// bitmap, brief mode, the corner mark, the image left out, the image in a
// rectangle, and the text forms.
#include "SingleViewPaneSupport.h"

#include "LogCapture.h"
#include "PaneFont.h"
#include "ReferenceImage.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace
{

constexpr std::uint32_t White = 0xFFFFFF;

// A 64 x 64 image whose rows lie 0.4 mm apart and columns 0.5 mm.
std::string WriteSpacedImage()
{
    DICOMImage* image = MakeImage(64, 64, 8, "MONOCHROME2", PatternPixels(64, 64));
    image->Add(0x0028, 0x0030, "0.4\\0.5");
    return WriteImage(image, "spaced");
}

// The rows at which a column of the picture is white.
std::vector<int> WhiteRows(const WindowPicture& picture, int x)
{
    std::vector<int> rows;
    for (int y = 0; y < picture.nHeight; ++y)
    {
        if ((picture.GetPixel(x, y) & 0xFFFFFF) == White)
        {
            rows.push_back(y);
        }
    }
    return rows;
}

// The surface as a window picture (0x00RRGGBB), for dumping and comparing.
WindowPicture PictureOf(const PaneSurface& surface)
{
    WindowPicture picture;
    picture.nWidth = surface.GetWidth();
    picture.nHeight = surface.GetHeight();
    for (int y = 0; y < picture.nHeight; ++y)
    {
        for (int x = 0; x < picture.nWidth; ++x)
        {
            const COLORREF c = surface.At(x, y);
            picture.pixels.push_back(std::uint32_t(GetRValue(c)) << 16 |
                                     std::uint32_t(GetGValue(c)) << 8 | GetBValue(c));
        }
    }
    return picture;
}

void DumpSurface(const PaneSurface& surface, const std::string& name)
{
    if (const char* folder = std::getenv("SUITE_PICTURE_DIR"))
    {
        WritePictureFile(PictureOf(surface), (std::string(folder) + "/" + name + ".bmp").c_str());
    }
}

// The rows of a surface that hold a shade of pure red (text in red over
// black).
std::vector<int> RedRows(const PaneSurface& surface)
{
    std::vector<int> rows;
    for (int y = 0; y < surface.GetHeight(); ++y)
    {
        for (int x = 0; x < surface.GetWidth(); ++x)
        {
            const COLORREF c = surface.At(x, y);
            if (GetRValue(c) > 0 && GetGValue(c) == 0 && GetBValue(c) == 0)
            {
                rows.push_back(y);
                break;
            }
        }
    }
    return rows;
}

// The number of runs of consecutive rows.
int Bands(const std::vector<int>& rows)
{
    int bands = 0;
    for (std::size_t i = 0; i < rows.size(); ++i)
    {
        bands += i == 0 || rows[i] != rows[i - 1] + 1 ? 1 : 0;
    }
    return bands;
}

using MedImageDrawTest = SingleViewPaneTest;

} // namespace

// The ruler's ticks stand one centimetre apart on the screen: zoom / row
// spacing pixels a millimetre, at every zoom.
TEST_F(MedImageDrawTest, RulerTicksStandACentimetreApartAtEveryZoom)
{
    constexpr int Side = 600;
    MedImage* pane = ShowInPane(WriteSpacedImage(), CRect(0, 0, Side, Side));
    // A pane of 600 pixels: ticks of 12, 12 from the edge.
    const int tickEnd = Side - 12 - 1;
    for (const double zoom : {0.5, 1.0, 2.3})
    {
        SCOPED_TRACE(zoom);
        pane->SetZoom(zoom);
        const WindowPicture picture = Paint(pane);
        DumpPicture(pane->m_hWnd, "PelivoRuler" + std::to_string(int(zoom * 10)));
        const std::vector<int> ticks = WhiteRows(picture, tickEnd);
        ASSERT_EQ(ticks.size(), 11u) << "ten divisions of a centimetre";
        const double pixelsPerMillimetre = zoom / 0.4;
        for (std::size_t i = 1; i < ticks.size(); ++i)
        {
            const double millimetres = (ticks[i] - ticks[0]) / pixelsPerMillimetre;
            // Within the pixel the positions are rounded to.
            EXPECT_NEAR(millimetres, 10.0 * double(i), 0.5 / pixelsPerMillimetre + 1e-9) << i;
        }
        // Centred on the pane.
        EXPECT_NEAR((ticks.front() + ticks.back()) / 2.0, Side / 2.0, 1.0);
    }
}

// Shorter panes take 5 or 2 centimetres; one shorter than 2 cm none.
TEST_F(MedImageDrawTest, TheRulerShortensWithThePane)
{
    struct Case
    {
        int height;
        std::size_t ticks;
    };
    for (const Case& c : {Case{400, 6u}, Case{200, 3u}, Case{100, 3u}, Case{99, 0u}})
    {
        SCOPED_TRACE(c.height);
        MedImage* pane = ShowInPane(WriteSpacedImage(), CRect(0, 0, 600, c.height));
        pane->SetZoom(2.0);
        const WindowPicture picture = Paint(pane);
        // Tick and margin of the row the height falls in: the tick ends
        // one margin from the right edge.
        const int margin = c.height < 128 ? 5 : c.height < 256 ? 8 : 11;
        EXPECT_EQ(WhiteRows(picture, 600 - margin - 1).size(), c.ticks);
    }
}

// Without an image a pixel stands for a millimetre.
TEST_F(MedImageDrawTest, WithoutAnImageTheRulerTakesAMillimetreAPixel)
{
    auto* pane = MakePane<MedImage>(CRect(0, 0, 300, 300));
    pane->SetZoom(2.0);
    PaneSurface surface(300, 300);
    pane->DrawRuler(&surface, RGB(255, 255, 255), RGB(255, 255, 255));
    DumpSurface(surface, "PelivoRulerNoImage");
    // 300 pixels: ticks of 9, 9 from the edge; 20 pixels a centimetre.
    std::vector<int> ticks;
    for (int y = 0; y < 300; ++y)
    {
        if (surface.At(300 - 9 - 1, y) == RGB(255, 255, 255))
        {
            ticks.push_back(y);
        }
    }
    ASSERT_EQ(ticks.size(), 11u);
    EXPECT_EQ(ticks.back() - ticks.front(), 200);
}

// Through memory, straight onto the window, and through an off-screen
// bitmap: the same picture.
TEST_F(MedImageDrawTest, EveryPaintPathGivesTheSamePicture)
{
    MedImage* pane = ShowInPane(WriteSpacedImage(), CRect(0, 0, 320, 240));
    pane->SetCornerMark(true);
    ASSERT_TRUE(pane->IsDrawByMemory());
    const WindowPicture memory = Paint(pane);
    DumpPicture(pane->m_hWnd, "PelivoPaintMemory");
    pane->SetDrawByMemory(false);
    const WindowPicture direct = Paint(pane);
    DumpPicture(pane->m_hWnd, "PelivoPaintDirect");
    EXPECT_EQ(direct.pixels, memory.pixels);

    PaneSurface surface(320, 240, RGB(10, 20, 30));
    pane->OnDraw(surface.GetSafeHdc());
    DumpSurface(surface, "PelivoPaintOffScreen");
    EXPECT_EQ(PictureOf(surface).pixels, memory.pixels);
    // The corner mark, 12 pixels square, in orange.
    EXPECT_EQ(memory.GetPixel(319, 239) & 0xFFFFFF, 0xFF8000u);
    EXPECT_EQ(memory.GetPixel(308, 228) & 0xFFFFFF, 0xFF8000u);
    EXPECT_NE(memory.GetPixel(307, 227) & 0xFFFFFF, 0xFF8000u);
}

TEST_F(MedImageDrawTest, AnOffScreenBitmapThatCannotBeMadeLeavesTheTarget)
{
    LogCapture log;
    auto* pane = MakePane<MedImage>(CRect(0, 0, 70000, 8));
    PaneSurface surface(16, 8, RGB(10, 20, 30));
    pane->OnDraw(surface.GetSafeHdc());
    EXPECT_EQ(surface.Count(RGB(10, 20, 30)), 16 * 8);
    EXPECT_TRUE(
        log.Contains("Enter CViewPort::OnDraw, failed to invoke CreateBitmap, LastError : "));
}

// Brief mode paints the brief lines instead of the image; without the
// image-present flag the image is left out, the labels stay.
TEST_F(MedImageDrawTest, BriefModeAndAnAbsentImage)
{
    MedImage* pane = ShowInPane(WriteSpacedImage(), CRect(0, 0, 320, 240));
    pane->BuildBriefLabels();
    pane->SetBriefMode(true);
    WindowPicture picture = Paint(pane);
    DumpPicture(pane->m_hWnd, "PelivoBrief");
    // Nothing of the image in the middle, the three lines at the top left.
    EXPECT_EQ(picture.GetPixel(160, 120) & 0xFFFFFF, 0u);
    CRect last;
    pane->GetBriefLabels().back()->GetRect(&last);
    CRect first;
    pane->GetBriefLabels().front()->GetRect(&first);
    EXPECT_EQ(first.TopLeft(), CPoint(0, 0));
    EXPECT_EQ(last.top, 2 * first.Height());
    EXPECT_TRUE(pane->GetLabels(ViewLabel::enTopLeft).GetAt(0)->IsVisible());

    pane->SetBriefMode(false);
    const WindowPicture shown = Paint(pane);
    EXPECT_NE(shown.GetPixel(160, 120) & 0xFFFFFF, 0u);
    pane->SetImagePresent(false);
    picture = Paint(pane);
    DumpPicture(pane->m_hWnd, "PelivoImageAbsent");
    EXPECT_EQ(picture.GetPixel(160, 120) & 0xFFFFFF, 0u);
    EXPECT_EQ(WhiteRows(picture, 0).empty(), WhiteRows(shown, 0).empty());
}

// The image under a rectangle goes onto the pane's window; black without
// the image-present flag.
TEST_F(MedImageDrawTest, TheImageInARectangle)
{
    MedImage* pane = ShowInPane(WriteSpacedImage(), CRect(0, 0, 320, 240));
    pane->ShowRuler(false);
    pane->SetLabelsVisible(false);
    const WindowPicture painted = Paint(pane);
    pane->GetClientDC()->FillSolidRect(0, 0, 320, 240, RGB(0, 0, 255));
    CRect rect(100, 60, 180, 140);
    pane->DrawImageInRect(nullptr, &rect);
    WindowPicture picture;
    ASSERT_TRUE(UserGetWindowPicture(pane->m_hWnd, true, picture));
    DumpPicture(pane->m_hWnd, "PelivoImageInRect");
    EXPECT_EQ(picture.GetPixel(120, 80), painted.GetPixel(120, 80));
    EXPECT_EQ(picture.GetPixel(179, 139), painted.GetPixel(179, 139));
    EXPECT_EQ(picture.GetPixel(99, 80) & 0xFFFFFF, 0x0000FFu);
    EXPECT_EQ(picture.GetPixel(180, 80) & 0xFFFFFF, 0x0000FFu);
    pane->SetImagePresent(false);
    pane->DrawImageInRect(nullptr, &rect);
    ASSERT_TRUE(UserGetWindowPicture(pane->m_hWnd, true, picture));
    EXPECT_EQ(picture.GetPixel(120, 80) & 0xFFFFFF, 0u);
}

// Five lines split at carriage returns show four, in red lines or on a
// white box with a black frame.
TEST_F(MedImageDrawTest, TextFormsShowFourLines)
{
    auto* pane = MakePane<MedImage>(CRect(0, 0, 200, 200));
    const LOGFONTA font = MakeLogFont(12, "Arial");
    const char* const text = "one\rtwo\rthree\rfour\rfive";
    const POINT point = {10, 10};

    PaneSurface lines(200, 200);
    pane->DrawTextLines(&lines, &font, &point, text);
    DumpSurface(lines, "PelivoTextLines");
    const std::vector<int> red = RedRows(lines);
    EXPECT_EQ(Bands(red), 4);

    PaneSurface box(200, 200);
    pane->DrawMultiLineTextBox(&box, &font, &point, text);
    DumpSurface(box, "PelivoTextBox");
    const CRect white = box.BoundsOf(RGB(255, 255, 255));
    PaneSurface measure(10, 10);
    CFont made;
    made.CreateFontIndirect(&font);
    CFont* old = measure.SelectObject(&made);
    const CSize extent = pane->GetMultiLineTextExtent(&measure, "one\rtwo\rthree\rfour");
    measure.SelectObject(old);
    EXPECT_EQ(white, CRect(point, extent));
    // The frame one pixel outside the box.
    EXPECT_EQ(box.At(point.x - 1, point.y + 5), RGB(0, 0, 0));
    EXPECT_EQ(box.At(point.x + 5, point.y - 1), RGB(0, 0, 0));
}

// Shadowed text: on the pane's window colour when opaque, with a black
// copy one pixel right and down.
TEST_F(MedImageDrawTest, ShadowedTextTakesTheWindowColour)
{
    auto* pane = MakePane<MedImage>(CRect(0, 0, 200, 100));
    const LOGFONTA logFont = MakeLogFont(14, "Arial");
    CFont font;
    font.CreateFontIndirect(&logFont);
    const POINT point = {10, 50};
    PaneSurface opaque(200, 100, RGB(0, 128, 0));
    opaque.SelectObject(&font);
    pane->DrawShadowText(&opaque, &point, "Shadow", RGB(255, 255, 0), true, true);
    DumpSurface(opaque, "PelivoShadowText");
    EXPECT_GT(opaque.Count(::GetSysColor(COLOR_WINDOW)), 0);
    // Left edge at the point, centred on its height.
    const CRect yellow = opaque.BoundsOf(RGB(255, 255, 0));
    EXPECT_NEAR(yellow.left, point.x, 2);
    EXPECT_NEAR((yellow.top + yellow.bottom) / 2.0, point.y, 3.0);
    const POINT centre = {100, 50};
    PaneSurface shadow(200, 100, RGB(0, 128, 0));
    shadow.SelectObject(&font);
    pane->DrawShadowTextCentred(&shadow, &centre, "Shadow", RGB(255, 255, 0), false, true);
    EXPECT_EQ(shadow.Count(::GetSysColor(COLOR_WINDOW)), 0);
    const CRect text = shadow.BoundsOf(RGB(255, 255, 0));
    EXPECT_GT(shadow.Count(RGB(0, 0, 0)), 0);
    PaneSurface plain(200, 100, RGB(0, 128, 0));
    plain.SelectObject(&font);
    pane->DrawShadowTextCentred(&plain, &centre, "Shadow", RGB(255, 255, 0), false, false);
    EXPECT_EQ(plain.Count(RGB(0, 0, 0)), 0);
    EXPECT_EQ(plain.BoundsOf(RGB(255, 255, 0)), text);
    EXPECT_NEAR((text.left + text.right) / 2.0, centre.x, 2.0);
    // Its top at the point (the glyphs start below the cell's leading).
    EXPECT_GE(text.top, centre.y);
    EXPECT_LE(text.top, centre.y + 6);
}

// A corpus image in a pane at twice its size: every screen pixel shows the
// level the peer gives the image pixel under it.
TEST_F(MedImageDrawTest, ACorpusImageShowsThePeersLevels)
{
    if (!HasCorpus())
    {
        GTEST_SKIP() << "corpus folder not found: " << SUITE_CORPUS_DIR;
    }
    const ReferenceImage peer = ReadReferenceImage(
        std::string(SUITE_TEST_DATA_DIR) + "/viewer_chain/pydicom_test_files_CT_small.dcm.pgm.gz");
    ASSERT_EQ(peer.width, 128);
    MedImage* pane =
        ShowCorpusInPane("pydicom/test_files/CT_small.dcm", CRect(0, 0, 2 * 128, 2 * 128));
    pane->SetLabelsVisible(false);
    pane->ShowRuler(false);
    ASSERT_DOUBLE_EQ(pane->GetZoom(), 2.0);
    const WindowPicture picture = Paint(pane);
    DumpPicture(pane->m_hWnd, "PelivoCorpusCT");
    int off = 0;
    for (int y = 0; y < 2 * 128; ++y)
    {
        for (int x = 0; x < 2 * 128; ++x)
        {
            off += std::abs(GreyOf(picture.GetPixel(x, y)) - peer.At(x / 2, y / 2)) > 1 ? 1 : 0;
        }
    }
    EXPECT_EQ(off, 0);
}
