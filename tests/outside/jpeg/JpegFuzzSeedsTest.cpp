// The seeds the 8-bit fuzz target starts from reach its decoder: each is in
// the target's input form (a layout byte, then the stream) and decodes, so
// the fuzzing begins inside the decoder rather than at its first refusal.
#include "JpegTypes.h"
#include "TurboDecoder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

namespace
{
TEST(JpegFuzzSeeds, EveryEightBitSeedDecodesInTheLayoutItsFirstByteNames)
{
    const std::filesystem::path seeds =
        std::filesystem::path(SUITE_SOURCE_DIR) / "fuzz/jpeg/seeds/turbo";
    int nLayouts[2] = {0, 0};
    for (const auto& entry : std::filesystem::directory_iterator(seeds))
    {
        if (entry.path().extension() != ".bin")
            continue;
        std::ifstream in(entry.path(), std::ios::binary);
        const std::vector<uint8_t> seed{std::istreambuf_iterator<char>(in), {}};
        ASSERT_GT(seed.size(), 1u) << entry.path();
        const bool bRgb = (seed[0] & 1) != 0;
        quorex::DecodedImage image;
        EXPECT_TRUE(quorex::TurboDecoder::DoDecode(
            seed.data() + 1, seed.size() - 1,
            bRgb ? quorex::enSampleLayout::Rgb : quorex::enSampleLayout::Grey8, image))
            << entry.path();
        ++nLayouts[bRgb ? 1 : 0];
    }
    EXPECT_GT(nLayouts[0], 0);
    EXPECT_GT(nLayouts[1], 0);
}
} // namespace
