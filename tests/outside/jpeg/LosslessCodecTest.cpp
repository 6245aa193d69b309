// The lossless encoder and decoder of the core, below the entries: every
// predictor, the choice among them, and the limits a decoder puts on a stream.
#include "JpegMarkers.h"
#include "LosslessDecoder.h"
#include "LosslessEncoder.h"
#include "SampleLayout.h"
#include "TestImages.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <string>

namespace
{
using quorex::LosslessDecoder;
using quorex::LosslessEncoder;
using quorex::SampleImage;

SampleImage MakeSampleImage(int nRows, int nColumns, int nBits)
{
    const ByteVector raw = MakeGreyImage16(nRows, nColumns, nBits, false);
    return quorex::FromLayout(raw.data(), nRows, nColumns, quorex::enSampleLayout::Grey16);
}

// The geometry of a frame whose samples the caller appends.
SampleImage MakeEmptyImage(int nRows, int nColumns, int nComponents, int nPrecision)
{
    SampleImage image;
    image.nRows = nRows;
    image.nColumns = nColumns;
    image.nComponents = nComponents;
    image.nPrecision = nPrecision;
    return image;
}

class LosslessPredictorTest : public ::testing::TestWithParam<int>
{
};

TEST_P(LosslessPredictorTest, RoundTripsEveryPrecision)
{
    for (const int nBits : {2, 5, 8, 11, 12, 15, 16})
    {
        const SampleImage image = MakeSampleImage(29, 31, nBits);
        const std::vector<uint8_t> stream = LosslessEncoder::DoEncode(image, GetParam());
        const SampleImage decoded = LosslessDecoder::DoDecode(quorex::ByteSpan(stream));
        EXPECT_EQ(decoded.nPrecision, nBits);
        EXPECT_EQ(decoded.samples, image.samples) << nBits << " bits";
    }
}

INSTANTIATE_TEST_SUITE_P(SelectionValues, LosslessPredictorTest, ::testing::Range(1, 8));

// A gentle 8-bit shading with a little noise, nComponents interleaved
// components: its differences take a few bits each, so a large frame decodes
// two of them from one look-up of its table.
SampleImage MakeSmoothImage(int nSide, int nComponents)
{
    SampleImage image = MakeEmptyImage(nSide, nSide, nComponents, 8);
    uint32_t nNoise = 7;
    for (int y = 0; y < nSide; ++y)
    {
        for (int x = 0; x < nSide * nComponents; ++x)
        {
            nNoise = nNoise * 1664525u + 1013904223u;
            const double dShade = 128.0 + 90.0 * std::sin(0.02 * y) * std::cos(0.015 * x);
            image.samples.push_back(static_cast<uint16_t>(dShade + (nNoise >> 29)));
        }
    }
    return image;
}

TEST_P(LosslessPredictorTest, LargeSmoothFramesRoundTripAndTruncationIsRejected)
{
    for (const int nComponents : {1, 3})
    {
        const SampleImage image = MakeSmoothImage(200, nComponents);
        const std::vector<uint8_t> stream = LosslessEncoder::DoEncode(image, GetParam());
        EXPECT_EQ(LosslessDecoder::DoDecode(quorex::ByteSpan(stream)).samples, image.samples)
            << nComponents << " components";
        const quorex::ByteSpan half(stream.data(), stream.size() / 2);
        EXPECT_THROW(LosslessDecoder::DoDecode(half), quorex::JpegFormatError);
    }
}

// A flat 12-bit frame with a step of one in about every twelfth sample:
// nearly all differences are 0 or 1, of codes short enough that a look-up
// often holds two of them.
SampleImage MakeSparseImage(int nRows, int nColumns, int nComponents)
{
    SampleImage image = MakeEmptyImage(nRows, nColumns, nComponents, 12);
    uint32_t nNoise = 11;
    for (size_t i = 0; i < size_t(nRows) * size_t(nColumns) * size_t(nComponents); ++i)
    {
        nNoise = nNoise * 1664525u + 1013904223u;
        image.samples.push_back(static_cast<uint16_t>(2000 + (nNoise >> 28 == 0 ? 1 : 0)));
    }
    return image;
}

// The stream of nTimes copies of image one under the other, each in a
// restart interval of its own: every interval codes the same differences,
// so the entropy-coded data of the image's own stream serves for each.
std::vector<uint8_t> RepeatInRestartIntervals(const SampleImage& image, int nTimes)
{
    const std::vector<uint8_t> single = LosslessEncoder::DoEncode(image, 1);
    const uint8_t kFrameMarker[] = {0xFF, quorex::marker::kSof3};
    const uint8_t kScanMarker[] = {0xFF, quorex::marker::kSos};
    const auto frame =
        std::search(single.begin(), single.end(), std::begin(kFrameMarker), std::end(kFrameMarker));
    const auto scan =
        std::search(single.begin(), single.end(), std::begin(kScanMarker), std::end(kScanMarker));
    const size_t nScan = static_cast<size_t>(scan - single.begin());
    const size_t nData = nScan + 2 + (size_t{single[nScan + 2]} << 8 | single[nScan + 3]);
    std::vector<uint8_t> stream(single.begin(), scan);
    const size_t nRows = static_cast<size_t>(frame - single.begin()) + 5;
    const int nAllRows = image.nRows * nTimes;
    stream[nRows] = static_cast<uint8_t>(nAllRows >> 8);
    stream[nRows + 1] = static_cast<uint8_t>(nAllRows);
    const int nInterval = image.nRows * image.nColumns;
    stream.insert(stream.end(),
                  {0xFF, quorex::marker::kDri, 0, 4, static_cast<uint8_t>(nInterval >> 8),
                   static_cast<uint8_t>(nInterval)});
    stream.insert(stream.end(), scan, single.begin() + static_cast<ptrdiff_t>(nData));
    for (int i = 0; i < nTimes; ++i)
    {
        if (i > 0)
        {
            stream.insert(stream.end(),
                          {0xFF, static_cast<uint8_t>(quorex::marker::kRst0 + (i - 1) % 8)});
        }
        stream.insert(stream.end(), single.begin() + static_cast<ptrdiff_t>(nData),
                      single.end() - 2);
    }
    stream.insert(stream.end(), {0xFF, quorex::marker::kEoi});
    return stream;
}

struct SparseFrameCase
{
    const char* pName;
    int nRows;
    int nColumns;
    int nComponents;
    // Copies of the frame in restart intervals of their own; 1 for none.
    int nIntervals;
};

// Frames of around 8000 samples and more, lines of an odd number of
// samples, grey and interleaved colour, with and without restarts.
const SparseFrameCase kSparseFrames[] = {
    {"SmallGrey", 23, 31, 1, 1},    {"GreyOddLines", 101, 97, 1, 1}, {"RgbOddLines", 61, 45, 3, 1},
    {"GreyRestarts", 20, 97, 1, 6}, {"RgbRestarts", 13, 67, 3, 5},   {"LargeRgb", 150, 129, 3, 1},
};

void PrintTo(const SparseFrameCase& c, std::ostream* pOut)
{
    *pOut << c.pName;
}

class LosslessSparseFrameTest : public ::testing::TestWithParam<SparseFrameCase>
{
};

TEST_P(LosslessSparseFrameTest, DecodesToTheImageAndRejectsTruncation)
{
    const SparseFrameCase& c = GetParam();
    const SampleImage block = MakeSparseImage(c.nRows, c.nColumns, c.nComponents);
    SampleImage image = block;
    for (int i = 1; i < c.nIntervals; ++i)
    {
        image.samples.insert(image.samples.end(), block.samples.begin(), block.samples.end());
    }
    image.nRows = c.nRows * c.nIntervals;
    const std::vector<uint8_t> stream = c.nIntervals > 1
                                            ? RepeatInRestartIntervals(block, c.nIntervals)
                                            : LosslessEncoder::DoEncode(image, 1);
    const SampleImage decoded = LosslessDecoder::DoDecode(quorex::ByteSpan(stream));
    EXPECT_EQ(decoded.nRows, image.nRows);
    EXPECT_EQ(decoded.samples, image.samples);
    for (const size_t nKept : {stream.size() / 2, stream.size() - 3})
    {
        EXPECT_THROW(LosslessDecoder::DoDecode(quorex::ByteSpan(stream.data(), nKept)),
                     quorex::JpegFormatError)
            << nKept << " bytes";
    }
}

INSTANTIATE_TEST_SUITE_P(Frames, LosslessSparseFrameTest, ::testing::ValuesIn(kSparseFrames),
                         [](const ::testing::TestParamInfo<SparseFrameCase>& info)
                         { return std::string(info.param.pName); });

TEST(LosslessCodecTest, ChosenPredictorCodesNoLargerThanAnyOther)
{
    const SampleImage image = MakeSampleImage(64, 64, 12);
    const size_t nChosen = LosslessEncoder::DoEncode(image, 0).size();
    for (int nPredictor = 1; nPredictor <= 7; ++nPredictor)
    {
        EXPECT_LE(nChosen, LosslessEncoder::DoEncode(image, nPredictor).size())
            << "predictor " << nPredictor;
    }
}

TEST(LosslessCodecTest, FlatImageCodesInAboutOneBitPerSample)
{
    SampleImage image = MakeSampleImage(64, 64, 16);
    std::fill(image.samples.begin(), image.samples.end(), uint16_t{7});
    const std::vector<uint8_t> stream = LosslessEncoder::DoEncode(image, 0);
    EXPECT_LT(stream.size(), 64u * 64u / 8u + 100u);
    EXPECT_EQ(LosslessDecoder::DoDecode(quorex::ByteSpan(stream)).samples, image.samples);
}

TEST(LosslessCodecTest, FrameLargerThanItsStreamCanHoldIsRejected)
{
    std::vector<uint8_t> stream = LosslessEncoder::DoEncode(MakeSampleImage(8, 8, 12), 1);
    // Claim 4096 x 4096 samples: at one bit each they need 2 MB of data.
    const size_t nFrame = 2; // right after SOI
    ASSERT_EQ(stream[nFrame + 1], quorex::marker::kSof3);
    stream[nFrame + 5] = 0x10;
    stream[nFrame + 6] = 0x00;
    stream[nFrame + 7] = 0x10;
    stream[nFrame + 8] = 0x00;
    EXPECT_THROW(LosslessDecoder::DoDecode(quorex::ByteSpan(stream)), quorex::JpegFormatError);
}

TEST(LosslessCodecTest, PointTransformBeyondThePrecisionIsRejected)
{
    std::vector<uint8_t> stream = LosslessEncoder::DoEncode(MakeSampleImage(8, 8, 4), 1);
    // The last byte of the scan header holds Ah and Al.
    const uint8_t kScanMarker[] = {0xFF, quorex::marker::kSos};
    const auto sos =
        std::search(stream.begin(), stream.end(), std::begin(kScanMarker), std::end(kScanMarker));
    ASSERT_NE(sos, stream.end());
    const size_t nScanHeaderEnd = static_cast<size_t>(sos - stream.begin()) + 2 + 8;
    stream[nScanHeaderEnd - 1] = 0x04;
    EXPECT_THROW(LosslessDecoder::DoDecode(quorex::ByteSpan(stream)), quorex::JpegFormatError);
}
} // namespace
