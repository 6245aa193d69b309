// The single-view pane's annotations drawn after the image (the pane's own
// under the image's, the selection marks over both, none while the
// overlays are hidden), their adding and removal, and the attaching of
// images, pinned panes and cine frames.
#include "MedImageTestSupport.h"

#include "ImageShow.h"
#include "MetaImage.h"
#include "MetaMatrix.h"
#include "ORoiRegion.h"

#include <gtest/gtest.h>

namespace
{

using MedImageAnnotationsTest = PelivoPaneTest;

// A pane that keeps its image.
class PinnedPane : public MedImage
{
public:
    bool IsPinned() const override { return true; }
};

std::vector<std::string> Without(const std::vector<std::string>& journal, const std::string& what)
{
    std::vector<std::string> kept;
    for (const std::string& entry : journal)
    {
        if (entry.find(what) == std::string::npos)
        {
            kept.push_back(entry);
        }
    }
    return kept;
}

} // namespace

TEST_F(MedImageAnnotationsTest, ThePanesOwnAreDrawnUnderTheImages)
{
    auto* own = new ProbeRoi(m_Show.get(), {0, 0, 40, 40}, RGB(0, 0, 255), &m_Journal);
    own->m_name = "own";
    m_pPane->AddPaneAnnotation(own);
    ProbeRoi* image = AddRoi({20, 20, 60, 50}, RGB(255, 0, 0), "image");
    ProbeRoi* hidden = AddRoi({70, 70, 90, 90}, RGB(0, 255, 0), "hidden");
    hidden->SetEnabled(false);
    image->Select(true);
    own->Select(true);
    m_Journal.clear();
    const WindowPicture picture = Picture("PelivoPaneAnnotations");
    EXPECT_EQ(Without(m_Journal, "unmark"),
              (std::vector<std::string>{"own:draw", "own:mark", "image:draw", "image:mark"}));
    const POINT overlap = OnScreen(30, 30);
    EXPECT_EQ(picture.GetPixel(overlap.x, overlap.y) & 0xFFFFFF, 0xFF0000u);
    const POINT ownOnly = OnScreen(10, 10);
    EXPECT_EQ(picture.GetPixel(ownOnly.x, ownOnly.y) & 0xFFFFFF, 0x0000FFu);

    m_pPane->HideLabels();
    m_Journal.clear();
    const WindowPicture bare = Picture("PelivoPaneAnnotationsHidden");
    EXPECT_TRUE(m_Journal.empty());
    EXPECT_NE(bare.GetPixel(overlap.x, overlap.y) & 0xFFFFFF, 0xFF0000u);
    m_pPane->ShowLabels();
    EXPECT_TRUE(m_pPane->AreOverlaysShown());
}

TEST_F(MedImageAnnotationsTest, AddingRemovingAndDeletingTheSelected)
{
    ProbeRoi* first = AddRoi({20, 20, 60, 50}, RGB(255, 0, 0), "first");
    auto* second = new ProbeRoi(m_Show.get(), {70, 20, 90, 40}, RGB(0, 255, 0), &m_Journal);
    second->m_name = "second";
    m_pPane->AddAnnotation(second, true);
    EXPECT_EQ(m_Show->GetAnnotations().GetCount(), 2);
    EXPECT_EQ(m_pPane->GetSelectedAnnotation(), nullptr);
    EXPECT_EQ(m_pPane->GetSelectedIndex(), -1);
    second->Select(true);
    EXPECT_EQ(m_pPane->GetSelectedAnnotation(), second);
    EXPECT_EQ(m_pPane->GetSelectedIndex(), 1);
    EXPECT_TRUE(m_pPane->DeselectAll());
    EXPECT_FALSE(m_pPane->DeselectAll());

    first->Select(true);
    second->Select(true);
    EXPECT_EQ(m_pPane->DeleteSelectedRois(), 2);
    EXPECT_EQ(m_Show->GetAnnotations().GetCount(), 0);
    EXPECT_EQ(m_pPane->DeleteSelectedRois(), 0);

    ProbeRoi* third = AddRoi({20, 20, 60, 50}, RGB(255, 0, 0), "third");
    EXPECT_TRUE(m_pPane->RemoveAnnotation(third));
    EXPECT_EQ(m_Journal.back(), "third:gone");

    m_pPane->DetachShow();
    auto* orphan = new ProbeRoi(m_Show.get(), {0, 0, 5, 5}, RGB(0, 0, 0), &m_Journal);
    orphan->m_name = "orphan";
    m_pPane->AddAnnotation(orphan, true);
    EXPECT_EQ(m_Journal.back(), "orphan:gone") << "an empty pane deletes what it is given";
}

// A region of a CT measures Hounsfield units: the stored values through
// the rescale of the data set, the units the image's window is given in.
TEST_F(MedImageAnnotationsTest, RegionStatisticsOfACTAreInItsModalitysUnits)
{
    const double intercept = m_Show->GetDicomValue(0x0028, 0x1052).Double();
    const double slope = m_Show->GetDicomValue(0x0028, 0x1053).Double();
    ASSERT_EQ(intercept, -1024.0) << "the CT has a rescale";
    ASSERT_EQ(slope, 1.0);
    const MetaMatrix* matrix = m_Show->GetMetaImage()->GetMatrix();
    ASSERT_NE(matrix, nullptr);
    const RECT box = {20, 30, 60, 70};
    double sum = 0.0;
    for (int row = box.top; row < box.bottom; ++row)
    {
        for (int column = box.left; column < box.right; ++column)
        {
            sum += matrix->GetPixelValue(column, row) * slope + intercept;
        }
    }
    const int mean = int(sum / (40.0 * 40.0));
    auto* rectangle = new ORoiRectangle(m_Show.get(), box.left, box.top, box.right, box.bottom);
    m_pPane->AddAnnotation(rectangle, true);
    rectangle->UpdateLabel();
    const RoiStatistics* statistics = rectangle->GetStatistics();
    ASSERT_NE(statistics, nullptr);
    EXPECT_EQ(statistics->count, 1600.0);
    EXPECT_EQ(statistics->mean, mean);
    Lettra shown;
    shown.Format("\rMean:%d\r", mean);
    EXPECT_NE(std::string(rectangle->GetLabelText().constBuffer()).find(shown.constBuffer()),
              std::string::npos)
        << rectangle->GetLabelText().constBuffer();
}

// A pinned pane keeps its image; a pane without an image says so.
TEST_F(MedImageAnnotationsTest, AttachingKeepsToThePin)
{
    LogCapture log(GetPelivoLog());
    auto* pinned = MakePane<PinnedPane>(CRect(330, 20, 430, 120));
    EXPECT_FALSE(pinned->AttachShow(m_Show.get()));
    EXPECT_EQ(pinned->GetShow(), nullptr);
    EXPECT_TRUE(log.Contains("Leave MedImage::AttachShow, m_ImageShow is NULL!"));
    EXPECT_TRUE(log.Contains("Enter MedImage::Attach (pin), this : 0x"));

    auto other = CorpusShow(ImageFile);
    EXPECT_TRUE(m_pPane->AttachShow(other.get()));
    EXPECT_EQ(m_Show->GetView(), nullptr) << "the image shown before left the pane";
    EXPECT_EQ(other->GetView(), static_cast<ImagePane*>(m_pPane));
    const auto labelCount = [this]
    {
        int count = 0;
        for (int position = 0; position < 4; ++position)
            count += m_pPane->GetLabels(position).GetCount();
        return count;
    };
    const int once = labelCount();
    EXPECT_GT(once, 0);
    EXPECT_TRUE(m_pPane->AttachShow(m_Show.get()));
    EXPECT_TRUE(m_pPane->AttachShow(other.get()));
    EXPECT_EQ(labelCount(), once) << "the labels once, not again beside the old ones";
    m_pPane->DetachShow();
}

// A cine frame shows in the pane as its picture and its labels, the frame
// decoded as it comes: the pane holds neither the frame nor a copy of it,
// and shows no overlays or ruler.
TEST_F(MedImageAnnotationsTest, CineFrames)
{
    auto frame = CorpusShow(ImageFile);
    m_pPane->ShowCineFrame(frame.get());
    EXPECT_TRUE(m_pPane->IsEmpty());
    EXPECT_EQ(frame->GetView(), nullptr);
    EXPECT_EQ(m_Show->GetView(), nullptr) << "the image shown before left the pane";
    EXPECT_FALSE(m_pPane->GetDIB().IsEmpty());
    ViewLabel* size = m_pPane->GetSpecialLabel(CViewPort::enSizeLabel);
    ASSERT_NE(size, nullptr);
    const SIZE shown = frame->GetShownImageSize();
    EXPECT_EQ(std::string(size->GetText()),
              std::to_string(shown.cx) + "x" + std::to_string(shown.cy));
    EXPECT_FALSE(m_pPane->AreOverlaysShown());
    EXPECT_FALSE(m_pPane->IsRulerShown());
    // Painted again, the pane still shows the frame's picture.
    const WindowPicture picture = Picture("PelivoPaneCineFrame");
    int bright = 0;
    for (int y = 0; y < picture.nHeight; ++y)
    {
        for (int x = 0; x < picture.nWidth; ++x)
        {
            bright += GreyOf(picture.GetPixel(x, y)) > 64 ? 1 : 0;
        }
    }
    EXPECT_GT(bright, picture.nWidth * picture.nHeight / 10);
}
