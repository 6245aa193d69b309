// The single-view image view: files opened into it, the frames of a
// multi-frame file, large images decoded off the page, the scope, layouts
// and their swap (refused during cine: CineControlTest), paging, the scroll
// bar, keys and the wheel.
#include "../../viewer/window/FrameCountingView.h"
#include "PelivoWindowTestSupport.h"

#include "DicomLookupTable.h"
#include "MetaImage.h"
#include "SeriesShow.h"
#include "SingleViewShow.h"

using pelivo::CImageView;
using pelivo::SingleViewShow;

namespace
{

const std::string SeriesA = "1.2.826.0.1.3680043.2.1125.9.1";
const std::string SeriesB = "1.2.826.0.1.3680043.2.1125.9.2";

class ImageViewTest : public MiniWindowTest
{
protected:
    void Key(UINT key) { m_pView->SendMessage(WM_KEYDOWN, key, 0); }
    void Wheel(UINT flags, short delta)
    {
        m_pView->SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(flags, static_cast<WORD>(delta)), 0);
    }
    void Scroll(UINT code, UINT position = 0)
    {
        m_pView->SendMessage(WM_VSCROLL, MAKEWPARAM(code, position), 0);
    }
    SCROLLINFO ScrollInfo() const
    {
        SCROLLINFO info{sizeof(SCROLLINFO), SIF_ALL, 0, 0, 0, 0, 0};
        m_pView->GetScrollInfo(SB_VERT, &info, SIF_ALL);
        return info;
    }
    // Ten images of one series on a 2 x 2 page.
    void OpenTenOnFourPanes()
    {
        ASSERT_TRUE(m_pView->SetLayout("STANDARD\\2,2"));
        Open(WriteSeries(m_folder, 10));
    }
};

// Files added one by one, as a drop of many adds them, each grow the scroll
// range; the frames are drawn by the paint that follows, once for them all.
TEST_F(ImageViewTest, FilesAddedOneByOneDrawTheFramesOnceAfterwards)
{
    const std::vector<std::string> paths = WriteSeries(m_folder, 12);
    m_pWindow->ShowWindow(SW_HIDE);
    auto* view = new FrameCountingView<CImageView>;
    ASSERT_TRUE(view->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE,
                             CRect(0, 0, HostWidth, HostHeight), m_pHost, WindowId + 1, nullptr));
    view->SendMessage(WM_INITIALUPDATE);
    ASSERT_TRUE(view->SetLayout("STANDARD\\2,2"));
    m_harness.PumpPending();
    view->drawings = 0;
    for (const std::string& path : paths)
    {
        view->AddDicomFile(path.c_str());
    }
    m_harness.PumpPending();
    EXPECT_EQ(view->GetImageLayout().GetNbOfImage(), 12);
    EXPECT_LE(view->drawings, 2) << "not once a file";
}

TEST_F(ImageViewTest, TheFirstFileIsShownAndHot)
{
    Open(WriteSeries(m_folder, 1));
    EXPECT_EQ(m_pView->GetImageLayout().GetNbOfSeries(), 1);
    EXPECT_EQ(m_pView->GetHotPane(), 0);
    EXPECT_EQ(InstanceOf(m_pView->GetHotImage()), 1);
    EXPECT_EQ(PaneInstances(), (std::vector<int>{1, 0}));
}

TEST_F(ImageViewTest, FilesThatDoNotLoadEnterWithoutTakingTheView)
{
    Open(WriteSeries(m_folder, 2));
    Open({m_folder.WriteFile("note.txt", "no image"), m_folder.WriteFile("list.txt", "none")});
    const ImageLayout& layout = m_pView->GetImageLayout();
    ASSERT_EQ(layout.GetNbOfSeries(), 2);
    const SeriesShow* failed = layout.GetSeries().GetSeriesAt(1);
    ASSERT_EQ(failed->GetNbOfImage(), 2);
    EXPECT_STREQ(failed->GetImageAt(0)->GetDicomValue(0x0020, 0x000E), "");
    EXPECT_EQ(layout.IndexOfHotSeries(), 0);
    EXPECT_EQ(PaneInstances(), (std::vector<int>{1, 2}));
    EXPECT_EQ(InstanceOf(m_pView->GetHotImage()), 1);
}

// Into an empty view, too: the empty image enters, the view stays empty,
// and the next good file shows.
TEST_F(ImageViewTest, AFileThatDoesNotLoadEntersAsAnEmptyImageAndLeavesTheViewEmpty)
{
    Open({m_folder.WriteFile("note.txt", "no image")});
    const ImageLayout& layout = m_pView->GetImageLayout();
    ASSERT_EQ(layout.GetNbOfSeries(), 1);
    const SeriesShow* failed = layout.GetSeries().GetSeriesAt(0);
    ASSERT_EQ(failed->GetNbOfImage(), 1);
    EXPECT_FALSE(failed->GetImageAt(0)->GetMetaImage()->HasPixels());
    EXPECT_EQ(m_pView->GetHotImage(), nullptr);
    Open(WriteSeries(m_folder, 1));
    EXPECT_EQ(InstanceOf(m_pView->GetHotImage()), 1);
    EXPECT_EQ(PaneInstances(), (std::vector<int>{1, 0}));
}

// A file that reads but holds no image enters as an unreadable one does:
// into its series, without taking the view, in an empty view too.
TEST_F(ImageViewTest, AFileWithoutAnImageEntersWithoutTakingTheView)
{
    Open({WritePlanFile(m_folder, 1)});
    const ImageLayout& layout = m_pView->GetImageLayout();
    ASSERT_EQ(layout.GetNbOfSeries(), 1);
    EXPECT_EQ(layout.GetSeries().GetSeriesAt(0)->GetNbOfImage(), 1);
    EXPECT_EQ(m_pView->GetHotImage(), nullptr);
    Open(WriteSeries(m_folder, 2));
    EXPECT_EQ(PaneInstances(), (std::vector<int>{1, 2}));
    Open({WritePlanFile(m_folder, 2)});
    ASSERT_EQ(layout.GetNbOfSeries(), 3);
    EXPECT_EQ(layout.GetSeries().GetSeriesAt(2)->GetNbOfImage(), 1);
    EXPECT_EQ(layout.IndexOfHotSeries(), 1);
    EXPECT_EQ(PaneInstances(), (std::vector<int>{1, 2}));
    EXPECT_EQ(InstanceOf(m_pView->GetHotImage()), 1);
}

TEST_F(ImageViewTest, FramesGoIntoTheirOwnSeriesWhileAnotherIsCurrent)
{
    Open({WriteImageFile(m_folder, {SeriesB, 1})});
    Open({WriteImageFile(m_folder, {SeriesA, 1})});
    ASSERT_EQ(m_pView->GetImageLayout().IndexOfHotSeries(), 1) << "a new series is shown";
    Open({WriteImageFile(m_folder, {SeriesB, 2, 64, 64, 3})});
    EXPECT_EQ(m_pView->GetImageLayout().IndexOfHotSeries(), 1);
    EXPECT_EQ(SeriesInstances(1), std::vector<int>{1});
    ASSERT_EQ(SeriesInstances(0), (std::vector<int>{1, 2, 2, 2}));
    const SeriesShow* frames = m_pView->GetImageLayout().GetSeries().GetSeriesAt(0);
    for (int frame = 0; frame < 3; ++frame)
    {
        EXPECT_EQ(frames->GetImageAt(frame + 1)->GetFrameIndex(), frame);
    }
}

TEST_F(ImageViewTest, AMultiFrameFileFillsTheEmptyView)
{
    ASSERT_TRUE(m_pView->SetLayout("STANDARD\\2,2"));
    Open({WriteImageFile(m_folder, {SeriesA, 1, 64, 64, 3})});
    EXPECT_EQ(m_pView->GetImageLayout().GetNbOfImage(), 3);
    EXPECT_EQ(m_pView->GetShownCount(), 3);
    for (int pane = 0; pane < 3; ++pane)
    {
        EXPECT_EQ(m_pView->GetPaneImage(pane)->GetFrameIndex(), pane);
        // Every frame renders through the single-view chain.
        EXPECT_NE(dynamic_cast<SingleViewShow*>(m_pView->GetPaneImage(pane)), nullptr) << pane;
    }
}

TEST_F(ImageViewTest, LargeImagesOffThePageAreDecodedAheadSixAtMost)
{
    ImageFileSpec large{SeriesA, 1, 1100, 1024};
    const std::vector<std::string> paths = WriteSeries(m_folder, 9, large);
    Open(paths);
    EXPECT_EQ(PaneInstances(), (std::vector<int>{1, 2}));
    EXPECT_EQ(m_pView->GetPreloadedCount(), CImageView::PreloadLimit);
    const ImageLayout& layout = m_pView->GetImageLayout();
    // A preloaded image holds its decoded pixels, ready to be shown.
    for (int index = 2; index < 9; ++index)
    {
        EXPECT_EQ(layout.GetImageAt(index)->GetMetaImage()->HasPixels(), index < 8)
            << "image " << index + 1;
    }
}

TEST_F(ImageViewTest, SmallImagesOffThePageAreNotDecodedAhead)
{
    Open(WriteSeries(m_folder, 4));
    EXPECT_EQ(m_pView->GetPreloadedCount(), 0);
    EXPECT_FALSE(m_pView->GetImageLayout().GetImageAt(3)->GetMetaImage()->HasPixels());
}

TEST_F(ImageViewTest, ScopeHandsOrientationAndWindowToTheSeries)
{
    ASSERT_TRUE(m_pView->SetLayout("STANDARD\\3,1"));
    Open(WriteSeries(m_folder, 4));
    auto orientations = [&]
    {
        std::vector<std::string> words;
        for (int index = 0; index < 4; ++index)
        {
            words.emplace_back(m_pView->GetImageLayout().GetImageAt(index)->GetHVR());
        }
        return words;
    };
    // What the same changes make of an image on its own.
    ImageShow flipped;
    flipped.FlipHorizontal();
    ImageShow followed;
    followed.FlipVertical();
    followed.Rotate(2);
    m_pWindow->FlipHorizonal();
    EXPECT_EQ(orientations(), (std::vector<std::string>{flipped.GetHVR(), "", "", ""}))
        << "scope 0";
    m_pWindow->SetScope(1);
    m_pWindow->FlipVertical();
    m_pWindow->Rotate(2);
    const std::vector<std::string> words = orientations();
    EXPECT_NE(words[0], flipped.GetHVR());
    for (int index = 1; index < 4; ++index)
    {
        EXPECT_EQ(words[index], followed.GetHVR()) << "image " << index + 1;
    }
    ASSERT_TRUE(m_pWindow->SetWindowLevel(100, 60));
    const ImageShow* other = m_pView->GetPaneImage(1);
    EXPECT_EQ(other->GetMetaImage()->GetWindowWidth(), 100);
    EXPECT_EQ(other->GetMetaImage()->GetWindowCenter(), 60);
    const ImageShow* offPage = m_pView->GetImageLayout().GetImageAt(3);
    EXPECT_EQ(offPage->GetMetaImage()->GetWindowWidth(), 100);
    m_pWindow->SetScope(0);
    m_pWindow->Invert();
    EXPECT_TRUE(m_pView->GetHotImage()->IsInvert());
    EXPECT_FALSE(m_pView->GetPaneImage(1)->IsInvert());
}

// The panes are linked with one another while the scope hands the state of
// one to the others, on whatever panes the view makes meanwhile.
TEST_F(ImageViewTest, TheScopeLinksEveryPaneOfTheView)
{
    Open(WriteSeries(m_folder, 4));
    auto links = [&]
    {
        std::vector<std::size_t> sizes;
        std::vector<MedImage*> panes;
        for (int pane = 0; pane < m_pView->GetPaneCount(); ++pane)
        {
            panes.push_back(m_pView->GetPane(pane));
        }
        for (MedImage* pane : panes)
        {
            const std::vector<MedImage*>& linked = pane->GetLinkedPanes();
            EXPECT_TRUE(linked.empty() || linked == panes);
            sizes.push_back(linked.size());
        }
        return sizes;
    };
    EXPECT_EQ(links(), (std::vector<std::size_t>{0, 0}));
    m_pWindow->SetScope(1);
    EXPECT_EQ(links(), (std::vector<std::size_t>{2, 2}));
    m_pWindow->CloseHotView();
    EXPECT_EQ(links(), (std::vector<std::size_t>{2, 2})) << "the new panes";
    ASSERT_TRUE(m_pView->SetLayout("STANDARD\\3,1"));
    EXPECT_EQ(links(), (std::vector<std::size_t>{3, 3, 3}));
    m_pWindow->SetScope(0);
    EXPECT_EQ(links(), (std::vector<std::size_t>{0, 0, 0}));
}

TEST_F(ImageViewTest, SwappingTwiceReturnsToTheLayoutAndPage)
{
    OpenTenOnFourPanes();
    m_pView->PageDown();
    m_pView->SetHighLight(1);
    ASSERT_EQ(PaneInstances(), (std::vector<int>{5, 6, 7, 8}));
    m_pView->SwapLayout();
    EXPECT_EQ(m_pWindow->GetImageLayoutString(), "STANDARD\\1,1");
    EXPECT_EQ(PaneInstances(), std::vector<int>{6});
    m_pView->SwapLayout();
    EXPECT_EQ(m_pWindow->GetImageLayoutString(), "STANDARD\\2,2");
    EXPECT_EQ(PaneInstances(), (std::vector<int>{5, 6, 7, 8}));
    EXPECT_EQ(InstanceOf(m_pView->GetHotImage()), 6);
}

TEST_F(ImageViewTest, ADoubleClickDoesNotSwapInTheWindow)
{
    OpenTenOnFourPanes();
    m_pView->SendMessage(WM_LBUTTONDBLCLK, 0, MAKELPARAM(10, 10));
    EXPECT_EQ(m_pWindow->GetImageLayoutString(), "STANDARD\\2,2");
}

TEST_F(ImageViewTest, LayoutsByGridSizeReadBackAsGiven)
{
    ASSERT_TRUE(m_pWindow->SetImageLayout(2, 3));
    EXPECT_EQ(m_pWindow->GetImageLayoutString(), "STANDARD\\3,2");
    int row = 0;
    int col = 0;
    ASSERT_TRUE(m_pWindow->GetImageLayout(row, col));
    EXPECT_EQ(row, 2);
    EXPECT_EQ(col, 3);
    EXPECT_TRUE(m_pWindow->SetImageLayoutString("GRID\\9"));
    EXPECT_EQ(m_pWindow->GetImageLayoutString(), "STANDARD\\3,2") << "a refused format";
}

TEST_F(ImageViewTest, KeysPageAndGoOnToTheOwner)
{
    OpenTenOnFourPanes();
    struct KeyCase
    {
        UINT key;
        std::vector<int> page;
    };
    for (const KeyCase& c : {KeyCase{VK_NEXT, {5, 6, 7, 8}}, KeyCase{VK_DOWN, {7, 8, 9, 10}},
                             KeyCase{VK_NEXT, {7, 8, 9, 10}}, KeyCase{VK_UP, {5, 6, 7, 8}},
                             KeyCase{VK_HOME, {1, 2, 3, 4}}, KeyCase{VK_END, {7, 8, 9, 10}},
                             KeyCase{VK_PRIOR, {3, 4, 5, 6}}, KeyCase{'A', {3, 4, 5, 6}}})
    {
        Key(c.key);
        EXPECT_EQ(PaneInstances(), c.page) << "key " << c.key;
    }
    // Every key goes on to the window, which leaves it alone.
    MSG message;
    int keys = 0;
    while (PeekMessageA(&message, m_pWindow->m_hWnd, WM_KEYDOWN, WM_KEYDOWN, PM_REMOVE) != 0)
    {
        ++keys;
    }
    EXPECT_EQ(keys, 8);
}

TEST_F(ImageViewTest, PagingNeverStartsPastTheLastFullPage)
{
    OpenTenOnFourPanes();
    SCROLLINFO info = ScrollInfo();
    EXPECT_EQ(info.nMax, 2) << "ceil(10 / 4) - 1";
    EXPECT_EQ(info.nPage, 1u);
    Scroll(SB_BOTTOM);
    EXPECT_EQ(PaneInstances(), (std::vector<int>{7, 8, 9, 10}));
    Scroll(SB_TOP);
    Scroll(SB_LINEDOWN);
    EXPECT_EQ(PaneInstances(), (std::vector<int>{5, 6, 7, 8}));
    Scroll(SB_THUMBTRACK, 2);
    EXPECT_EQ(PaneInstances(), (std::vector<int>{7, 8, 9, 10}));
    m_pView->ImageDown();
    EXPECT_EQ(PaneInstances(), (std::vector<int>{7, 8, 9, 10}));
}

TEST_F(ImageViewTest, TheScrollBarFillsWhenTheSeriesFitsThePage)
{
    ASSERT_TRUE(m_pView->SetLayout("STANDARD\\2,2"));
    Open(WriteSeries(m_folder, 3));
    const SCROLLINFO info = ScrollInfo();
    EXPECT_EQ(info.nMax, CImageView::FullRangeMax);
    EXPECT_EQ(info.nPage, static_cast<UINT>(CImageView::FullRangePage));
}

TEST_F(ImageViewTest, TheWheelStepsTheHotPaneThePageOrTheSeries)
{
    OpenTenOnFourPanes();
    Open({WriteImageFile(m_folder, {SeriesB, 1})});
    ASSERT_EQ(m_pView->GetImageLayout().IndexOfHotSeries(), 1);
    Wheel(MK_CONTROL | MK_SHIFT, 120);
    ASSERT_EQ(m_pView->GetImageLayout().IndexOfHotSeries(), 0) << "Ctrl+Shift back";
    ASSERT_EQ(PaneInstances(), (std::vector<int>{1, 2, 3, 4}));
    m_pView->SetHighLight(0);
    Wheel(0, -120);
    EXPECT_EQ(InstanceOf(m_pView->GetHotImage()), 2) << "the hot pane steps in place";
    EXPECT_EQ(PaneInstances(), (std::vector<int>{2, 2, 3, 4}));
    Wheel(0, 120);
    EXPECT_EQ(InstanceOf(m_pView->GetHotImage()), 1);
    Wheel(MK_SHIFT, -120);
    EXPECT_EQ(PaneInstances(), (std::vector<int>{2, 3, 4, 5})) << "Shift moves the page";
    Wheel(MK_SHIFT, 120);
    EXPECT_EQ(PaneInstances(), (std::vector<int>{1, 2, 3, 4}));
    Wheel(MK_CONTROL | MK_SHIFT, -120);
    EXPECT_EQ(m_pView->GetImageLayout().IndexOfHotSeries(), 1) << "Ctrl+Shift on";
}

TEST_F(ImageViewTest, CtrlWheelZoomsThePaneUnderTheCursorByOneStep)
{
    OpenTenOnFourPanes();
    MedImage* pane = m_pView->GetPane(3);
    m_harness.MouseMove(CUiHarness::ScreenPoint(pane->m_hWnd, 40, 40));
    m_harness.PumpPending();
    const double before = pane->GetZoom();
    const double expected = MedImage::NextWheelZoom(before, -120, pane->GetFitFactor());
    Wheel(MK_CONTROL, -120);
    EXPECT_EQ(m_pView->GetHotPane(), 3) << "the pane under the cursor becomes hot";
    EXPECT_DOUBLE_EQ(pane->GetZoom(), expected);
    EXPECT_GT(pane->GetZoom(), before);
}

TEST_F(ImageViewTest, TheMiddleButtonFollowsTheLeftOne)
{
    Open(WriteSeries(m_folder, 2));
    for (const auto& [left, middle] : {std::pair{4, 5}, std::pair{5, 4}, std::pair{1, 0}})
    {
        m_pWindow->SetLeftButton(left);
        EXPECT_EQ(m_pWindow->GetLeftButton(), left);
        EXPECT_EQ(m_pView->GetPane(1)->GetLeftTasks().GetTool(), left);
        EXPECT_EQ(m_pView->GetPane(1)->GetMiddleTasks().GetTool(), middle);
    }
}

TEST_F(ImageViewTest, ACopyOfTheHotImageFollowsIt)
{
    ASSERT_TRUE(m_pView->SetLayout("STANDARD\\2,1"));
    Open(WriteSeries(m_folder, 3));
    m_pView->SetHighLight(1);
    m_pWindow->CopyHotImage();
    EXPECT_EQ(SeriesInstances(0), (std::vector<int>{1, 2, 2, 3}));
    EXPECT_EQ(m_pView->GetImageLayout().IndexOfImage(m_pView->GetHotImage()), 2);
    EXPECT_NE(dynamic_cast<SingleViewShow*>(m_pView->GetHotImage()), nullptr);
}

TEST_F(ImageViewTest, ClearingTheViewRemovesEveryImageAndKeepsThePanes)
{
    OpenTenOnFourPanes();
    m_pWindow->ClearHotView();
    EXPECT_EQ(m_pView->GetImageLayout().GetNbOfSeries(), 0);
    EXPECT_EQ(m_pView->GetPaneCount(), 4);
    EXPECT_TRUE(m_pWindow->IsHotImageEmpty());
    Open(WriteSeries(m_folder, 1));
    EXPECT_EQ(InstanceOf(m_pView->GetHotImage()), 1);
}

} // namespace
