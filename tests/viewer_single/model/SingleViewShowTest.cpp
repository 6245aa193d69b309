// The rendering chain of the single-view build: which stages each builder
// puts in the chain for each state of the image, one run per build, the
// inversion, the field of view that scales to nothing, the map that would,
// the first load and the circular shutter.
#include "SingleViewShow.h"

#include "SingleViewShowTestSupport.h"

#include "LUTList.h"
#include "MetaImage.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

enum enLoad
{
    enFresh,           // never decoded
    enDecoded,         // decoded
    enReleasedFlipped, // decoded once, its pixels released, then flipped
};

struct ChainCase
{
    const char* builder;
    enLoad load;
    bool fovRect;
    bool fovImage;
    bool fovMode;
    bool scale;
    bool invert;
    const char* stages;
};

const ChainCase ChainCases[] = {
    {"BuildChain", enFresh, false, false, false, false, false,
     "chReloadDicom chHVRForLabelOverlay chMap chShow"},
    {"BuildChain", enReleasedFlipped, false, false, false, false, false,
     "chReloadDicom chFlipHorizontalMatrix chMap chShow"},
    {"BuildChain", enDecoded, false, false, true, false, false, "chMap chShow"},
    {"BuildChain", enDecoded, true, false, true, false, false, "chGetFieldOfView chMapFOV chShow"},
    {"BuildChain", enDecoded, true, true, true, false, false, "chMapFOV chShow"},
    {"BuildChain", enDecoded, true, false, false, true, false,
     "chGetFieldOfView chScaleFieldOfView chMapFOV chShow"},
    {"BuildChain", enDecoded, true, true, false, true, false, "chMapFOV chShow"},
    {"BuildChain", enDecoded, false, false, true, true, false,
     "chGetFieldOfView chScaleFieldOfView chMapFOV chShow"},
    {"BuildChain", enDecoded, true, false, false, false, true, "chMap chShow"},
    {"BuildChainOnMap", enDecoded, false, false, true, false, false,
     "chApplyPValueLUT chMap chScale chShow"},
    {"BuildChainOnMap", enDecoded, true, false, true, false, false,
     "chApplyPValueLUT chGetFieldOfView chMapFOV chScale chShow"},
    {"BuildChainOnMap", enDecoded, true, true, false, true, false,
     "chApplyPValueLUT chMapFOV chScale chShow"},
    {"BuildChainOnMap", enFresh, false, false, true, false, false,
     "chReloadDicom chHVRForLabelOverlay chApplyPValueLUT chMap chScale chShow"},
    {"BuildChainForCurrentImage", enDecoded, true, true, true, false, false,
     "chGetFieldOfView chApplyPValueLUT chMapFOV"},
    {"BuildChainForCurrentImage", enDecoded, true, false, true, false, true,
     "chGetFieldOfView chApplyPValueLUT chMapFOV chInvert"},
    {"BuildChainForFOV", enDecoded, true, false, true, false, false, "chGetFieldOfView"},
    {"BuildChainForFOV", enFresh, false, false, true, true, false,
     "chReloadDicom chHVRForLabelOverlay chGetFieldOfView"},
    {"AddLoadStages", enFresh, false, false, false, false, false,
     "chReloadDicom chHVRForLabelOverlay"},
    {"AddLoadStages", enReleasedFlipped, false, false, false, false, false,
     "chReloadDicom chFlipHorizontalMatrix"},
    {"AddLoadStages", enDecoded, true, true, true, true, true, ""},
};

void Build(SingleViewShow& show, const std::string& builder)
{
    if (builder == "BuildChain")
    {
        show.BuildChain();
    }
    else if (builder == "BuildChainOnMap")
    {
        show.BuildChainOnMap();
    }
    else if (builder == "BuildChainForCurrentImage")
    {
        show.BuildChainForCurrentImage();
    }
    else if (builder == "AddLoadStages")
    {
        // The load stages alone, on an empty chain.
        show.GetChain().Clear();
        show.AddLoadStages();
    }
    else
    {
        show.BuildChainForFOV();
    }
}

class ChainStagesTest : public SingleViewShowTest, public ::testing::WithParamInterface<ChainCase>
{
};

// Counts the load-failed events of a show.
struct FailureCount
{
    int count = 0;
    void OnFailed(const void*, DelegateArgs*) { ++count; }
};

} // namespace

TEST_P(ChainStagesTest, EachBuilderAddsTheStagesOfTheImagesState)
{
    const ChainCase& c = GetParam();
    auto show = OpenShow(WriteImage(MakeImage(4, 4, 8, "MONOCHROME2", Levels(16)), "stages"));
    if (c.load != enFresh)
    {
        show->EnsureLoaded();
        ASSERT_TRUE(show->HasImage());
    }
    if (c.load == enReleasedFlipped)
    {
        show->ReleasePixels();
        show->FlipHorizontal();
    }
    show->SetFOVMode(c.fovMode);
    show->SetScaleFieldOfView(c.scale);
    if (c.fovRect)
    {
        show->SetViewRect(CRect(1, 1, 3, 3));
    }
    if (c.fovImage)
    {
        show->BuildChainForFOV();
        show->InvokeChain();
        ASSERT_NE(show->GetFOVImage(), nullptr);
    }
    if (c.invert)
    {
        show->Invert();
    }
    Build(*show, c.builder);
    EXPECT_EQ(StageNames(*show), c.stages);
}

INSTANTIATE_TEST_SUITE_P(Builders, ChainStagesTest, ::testing::ValuesIn(ChainCases));

TEST_F(SingleViewShowTest, ABuiltChainRunsOnceButTheLabelStageAndAFailedLoad)
{
    const std::string path = WriteImage(MakeImage(4, 4, 8, "MONOCHROME2", Levels(16)), "once");
    auto show = OpenShow(path);
    show->BuildChain();
    show->InvokeChain();
    ASSERT_FALSE(show->GetDIB().IsEmpty());
    EXPECT_EQ(StageNames(*show), "chHVRForLabelOverlay");
    const HDIB first = show->GetDIB().GetDIB();
    show->SetWindowLevel(10, 5);
    show->InvokeChain();
    EXPECT_EQ(show->GetDIB().GetDIB(), first);
    EXPECT_EQ(StageNames(*show), "chHVRForLabelOverlay");

    // A file that cannot be read: the reload stays, and fails at every run.
    auto missing = OpenShow(path);
    FailureCount failures;
    missing->GetLoadFailedEvent() += MakeHandler(&failures, &FailureCount::OnFailed, "count");
    std::filesystem::remove(path);
    missing->BuildChain();
    missing->InvokeChain();
    EXPECT_FALSE(missing->IsLoaded());
    EXPECT_EQ(StageNames(*missing), "chReloadDicom chHVRForLabelOverlay");
    missing->InvokeChain();
    EXPECT_EQ(failures.count, 2);
    EXPECT_TRUE(missing->GetDIB().IsEmpty());
}

// A MONOCHROME2 image whose presentation shape is INVERSE shows inverted;
// the user's invert turns it back.
TEST_F(SingleViewShowTest, TheInverseShapeAndTheUsersInvertCancel)
{
    const std::vector<std::uint8_t> levels = {0, 60, 120, 250};
    DICOMImage* plain = MakeImage(2, 2, 8, "MONOCHROME2", levels);
    DICOMImage* inverse = MakeImage(2, 2, 8, "MONOCHROME2", levels);
    inverse->Add(0x2050, 0x0020, "INVERSE");
    auto identity = OpenShow(WriteImage(plain, "identity"));
    auto shaped = OpenShow(WriteImage(inverse, "inverse"));
    const DIBPixels straight = Render(*identity);
    ASSERT_EQ(straight.samples.size(), 4u);
    DIBPixels shown = Render(*shaped);
    ASSERT_TRUE(shaped->IsInverse());
    for (std::size_t i = 0; i < 4; ++i)
    {
        EXPECT_EQ(shown.samples[i], 255 - straight.samples[i]) << i;
    }
    shaped->Invert();
    shown = Render(*shaped);
    EXPECT_EQ(shown.samples, straight.samples);
}

// Outside the field-of-view mode, a field of view that scales to less than
// a pixel leaves no DIB.
TEST_F(SingleViewShowTest, AFieldOfViewBelowOnePixelDropsTheDIB)
{
    auto show = OpenShow(WriteImage(MakeImage(4, 4, 8, "MONOCHROME2", Levels(16)), "tiny"));
    show->EnsureLoaded();
    show->SetFOVMode(false);
    show->SetScaleFieldOfView(true);
    show->SetViewRect(CRect(0, 0, 2, 2));
    show->SetZoom(2.0);
    show->BuildChain();
    show->InvokeChain();
    ASSERT_FALSE(show->GetDIB().IsEmpty());
    EXPECT_EQ(show->GetDIB().GetWidth(), 4);
    EXPECT_TRUE(show->IsDIBOfFieldOfView());
    EXPECT_TRUE(show->IsDIBScaled());

    show->SetViewRect(CRect(0, 0, 2, 2));
    show->SetZoom(0.2);
    show->BuildChain();
    show->InvokeChain();
    EXPECT_EQ(show->GetFOVImage(), nullptr);
    EXPECT_TRUE(show->GetDIB().IsEmpty());
}

// The map is scaled by the zoom, truncated; a zoom that would leave less
// than a pixel leaves the map as it is.
TEST_F(SingleViewShowTest, TheMapScalesByTheZoomButNeverBelowOnePixel)
{
    struct Case
    {
        double zoom;
        int width;
        int height;
        bool scaled;
    };
    for (const Case& c : {Case{2.0, 10, 6, true}, Case{0.5, 2, 1, true}, Case{0.3, 5, 3, false},
                          Case{0.1, 5, 3, false}})
    {
        SCOPED_TRACE(c.zoom);
        auto show = OpenShow(WriteImage(MakeImage(3, 5, 8, "MONOCHROME2", Levels(15)), "scaled"));
        show->SetZoom(c.zoom);
        show->BuildChainOnMap();
        show->InvokeChain();
        EXPECT_EQ(show->GetDIB().GetWidth(), c.width);
        EXPECT_EQ(show->GetDIB().GetHeight(), c.height);
        EXPECT_EQ(show->IsDIBScaled(), c.scaled);
        EXPECT_FALSE(show->IsDIBOfFieldOfView());
    }
}

// The first load makes the VOI LUT current where the data set has a
// window too, and drops the tables, the histogram, the icon and the pixel
// data from the handle.
TEST_F(SingleViewShowTest, TheFirstLoadChoosesTheVOILUTAndDropsWhatTheHandleNoLongerNeeds)
{
    DICOMImage* image = MakeImage(2, 2, 16, "MONOCHROME2", Words({0, 100, 200, 300}));
    image->Add(0x0028, 0x1050, "150");
    image->Add(0x0028, 0x1051, "300");
    image->Push(0x0028, 0x3010, MakeVOIItem({512, 0, 8}).release());
    auto show = OpenShow(WriteImage(image, "voi"));
    ASSERT_TRUE(show->IsFirstLoad());
    show->EnsureLoaded();
    ASSERT_TRUE(show->IsLoaded());
    EXPECT_FALSE(show->IsFirstLoad());
    const DicomLookupTable* current = show->GetMetaImage()->GetCurrentLUT();
    ASSERT_NE(current, nullptr);
    EXPECT_TRUE(current->HasType(DicomLookupTable::enVOIDerived));
    EXPECT_GE(show->GetMetaImage()->GetLUTs().GetCount(), 2);
    const DICOMImage* held = show->GetDicomImage();
    EXPECT_FALSE(held->IsExist(0x0028, 0x3010));
    EXPECT_FALSE(held->IsExist(0x7FE0, 0x0010));
    EXPECT_TRUE(held->IsExist(0x0028, 0x1050));

    // Released and loaded again, it shows the same picture.
    const DIBPixels before = Render(*show);
    show->ReleaseImageData();
    EXPECT_TRUE(show->GetDIB().IsEmpty());
    EXPECT_EQ(Render(*show).samples, before.samples);
}

TEST_F(SingleViewShowTest, OnlyACircularShutterIsRead)
{
    struct Case
    {
        const char* shape;
        const char* centre;
        const char* radius;
        POINT expectedCentre;
        int expectedRadius;
    };
    const Case cases[] = {
        {"CIRCULAR", "256\\256", "200", {256, 256}, 200},
        {" CIRCULAR ", "100\\300", "50", {300, 100}, 50},
        {"RECTANGULAR", "256\\256", "200", {0, 0}, 0},
        {"CIRCULAR\\RECTANGULAR", "256\\256", "200", {0, 0}, 0},
        {"circular", "256\\256", "200", {0, 0}, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.shape);
        DICOMImage* image = MakeImage(2, 2, 8, "MONOCHROME2", Levels(4));
        image->Add(0x0018, 0x1600, c.shape);
        image->Add(0x0018, 0x1610, c.centre);
        image->Add(0x0018, 0x1612, c.radius);
        auto show = OpenShow(WriteImage(image, "shutter"));
        show->EnsureLoaded();
        ASSERT_TRUE(show->IsLoaded());
        EXPECT_EQ(show->GetShutterCentre().x, c.expectedCentre.x);
        EXPECT_EQ(show->GetShutterCentre().y, c.expectedCentre.y);
        EXPECT_EQ(show->GetShutterRadius(), c.expectedRadius);
    }
}

// The labels and annotations of a flipped image are brought to its
// orientation once, though the stage stays in the chain.
TEST_F(SingleViewShowTest, TheSideLabelsFollowTheOrientationOnce)
{
    DICOMImage* image = MakeImage(2, 2, 8, "MONOCHROME2", Levels(4));
    image->Add(0x0020, 0x0037, "1\\0\\0\\0\\1\\0");
    auto show = OpenShow(WriteImage(image, "sides"));
    show->FlipHorizontal();
    show->BuildChain();
    show->InvokeChain();
    ASSERT_TRUE(show->IsLoaded());
    EXPECT_EQ(show->GetSideLabels(ImageShow::enLeft).GetAt(0), Lettra("L"));
    EXPECT_EQ(show->GetSideLabels(ImageShow::enRight).GetAt(0), Lettra("R"));
    show->InvokeChain();
    EXPECT_EQ(StageNames(*show), "chHVRForLabelOverlay");
    EXPECT_EQ(show->GetSideLabels(ImageShow::enLeft).GetAt(0), Lettra("L"));
}

// A clone is a show of this build, loading on its own.
TEST_F(SingleViewShowTest, AClonesChainIsTheSingleViewChain)
{
    auto show = OpenShow(WriteImage(MakeImage(2, 2, 8, "MONOCHROME2", Levels(4)), "clone"));
    show->EnsureLoaded();
    std::unique_ptr<ImageShow> copy(show->Clone());
    auto* single = dynamic_cast<SingleViewShow*>(copy.get());
    ASSERT_NE(single, nullptr);
    EXPECT_TRUE(single->IsFirstLoad());
    single->BuildChain();
    EXPECT_EQ(StageNames(*single), "chReloadDicom chHVRForLabelOverlay chMap chShow");
}
