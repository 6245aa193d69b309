// The angle drawn with the mouse on a single-view pane: the rubber legs
// invert what is under them while they move, the first leg stays in the
// pen's colour once placed, and the finished angle goes to the image; a
// gesture given up leaves the image as it was.
#include "SingleViewPaneSupport.h"

#include "CreateProtractorTask.h"
#include "ORoiProtractor.h"

#include <gtest/gtest.h>

namespace
{

class CreateProtractorTaskTest : public SingleViewPaneTest
{
protected:
    MedImage* MakeAnglePane()
    {
        DICOMImage* image = MakeImage(64, 64, 8, "MONOCHROME2", PatternPixels(64, 64));
        MedImage* pane = ShowInPane(WriteImage(image, "angle"), CRect(0, 0, 300, 300));
        pane->SetLabelsVisible(false);
        pane->ShowRuler(false);
        m_background = Paint(pane);
        return pane;
    }
    POINT Screen(MedImage* pane, int x, int y)
    {
        return CUiHarness::ScreenPoint(pane->m_hWnd, x, y);
    }
    std::uint32_t PixelNow(MedImage* pane, int x, int y)
    {
        WindowPicture picture;
        EXPECT_TRUE(UserGetWindowPicture(pane->m_hWnd, true, picture));
        return picture.GetPixel(x, y) & 0xFFFFFF;
    }
    std::uint32_t Inverted(int x, int y) const { return ~m_background.GetPixel(x, y) & 0xFFFFFF; }

    WindowPicture m_background;
};

} // namespace

TEST_F(CreateProtractorTaskTest, RubberLegsFollowThePointerAndTheAngleGoesToTheImage)
{
    MedImage* pane = MakeAnglePane();
    CreateProtractorTask task(pane, 0);
    std::uint32_t firstLegMoving = 0;
    std::uint32_t firstLegPlaced = 0;
    std::uint32_t secondLegMoving = 0;
    std::uint32_t vertexArm = 0;
    m_harness.Script()
        .MouseDown(enMouseButton::Left, Screen(pane, 100, 100))
        .MouseMove(Screen(pane, 160, 100))
        .Do([&] { firstLegMoving = PixelNow(pane, 130, 100); })
        .MouseUp(enMouseButton::Left, Screen(pane, 160, 100))
        .MouseMove(Screen(pane, 100, 40))
        .Do(
            [&]
            {
                firstLegPlaced = PixelNow(pane, 130, 100);
                secondLegMoving = PixelNow(pane, 100, 70);
                vertexArm = PixelNow(pane, 104, 100);
                DumpPicture(pane->m_hWnd, "PelivoAngleRubberBand");
            })
        .MouseDown(enMouseButton::Left, Screen(pane, 100, 40))
        .MouseUp(enMouseButton::Left, Screen(pane, 100, 40));
    task.Track(CPoint(100, 100));
    EXPECT_EQ(firstLegMoving, Inverted(130, 100));
    EXPECT_EQ(firstLegPlaced, 0x00FFFFu) << "the pen's colour, 0xFFFF00 as a COLORREF";
    EXPECT_EQ(secondLegMoving, Inverted(100, 70));
    EXPECT_EQ(task.GetStage(), 2);
    EXPECT_EQ(task.GetProtractor(), nullptr);
    const auto& annotations = pane->GetShow()->GetAnnotations();
    ASSERT_GE(annotations.GetCount(), 1);
    auto* angle = dynamic_cast<ORoiProtractor*>(annotations.GetHead()->item.get());
    ASSERT_NE(angle, nullptr);
    EXPECT_EQ(angle->GetVertex().x, pane->ScreenToImage(100, 100).x);
    EXPECT_EQ(angle->GetFirst().x, pane->ScreenToImage(160, 100).x);
    EXPECT_EQ(angle->GetSecond().y, pane->ScreenToImage(100, 40).y);
    EXPECT_EQ(angle->GetAngle(), 90);
    Paint(pane);
    DumpPicture(pane->m_hWnd, "PelivoAngleMade");
}

// The vertex is marked by a hollow square of half side 4 while the legs
// move: its corners invert what is under them, its inside stays as it was.
TEST_F(CreateProtractorTaskTest, AHollowSquareMarksTheVertex)
{
    MedImage* pane = MakeAnglePane();
    CreateProtractorTask task(pane, 0);
    std::vector<POINT> corners;
    std::vector<std::uint32_t> cornerPixels;
    std::uint32_t inside = 0;
    m_harness.Script()
        .MouseDown(enMouseButton::Left, Screen(pane, 100, 100))
        .MouseMove(Screen(pane, 160, 100))
        .Do(
            [&]
            {
                for (const POINT corner : {POINT{96, 96}, POINT{104, 96}, POINT{96, 104}})
                {
                    corners.push_back(corner);
                    cornerPixels.push_back(PixelNow(pane, corner.x, corner.y));
                }
                inside = PixelNow(pane, 98, 100);
                DumpPicture(pane->m_hWnd, "PelivoAngleVertexMark");
            })
        .KeyPress(VK_ESCAPE);
    task.Track(CPoint(100, 100));
    ASSERT_EQ(cornerPixels.size(), 3u);
    for (std::size_t at = 0; at < corners.size(); ++at)
    {
        EXPECT_EQ(cornerPixels[at], Inverted(corners[at].x, corners[at].y)) << at;
    }
    EXPECT_EQ(inside, m_background.GetPixel(98, 100) & 0xFFFFFF);
}

TEST_F(CreateProtractorTaskTest, AGestureGivenUpLeavesTheImageAlone)
{
    MedImage* pane = MakeAnglePane();
    CreateProtractorTask task(pane, 0);
    m_harness.Script()
        .MouseDown(enMouseButton::Left, Screen(pane, 100, 100))
        .MouseMove(Screen(pane, 160, 100))
        .MouseUp(enMouseButton::Left, Screen(pane, 160, 100))
        .MouseMove(Screen(pane, 100, 40))
        .KeyPress(VK_ESCAPE);
    task.Track(CPoint(100, 100));
    EXPECT_EQ(task.GetStage(), 1);
    EXPECT_NE(task.GetProtractor(), nullptr);
    EXPECT_EQ(pane->GetShow()->GetAnnotations().GetCount(), 0);
    // The marks are gone once the pane has painted again.
    const WindowPicture after = Paint(pane);
    EXPECT_EQ(after.pixels, m_background.pixels);
}
