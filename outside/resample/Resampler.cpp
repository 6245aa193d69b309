#include "Resampler.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <limits>
#include <type_traits>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// The filters are also compiled for AVX2 and the loader picks the build the
// processor runs. clang clones no function templates: its builds (the fuzz
// targets) keep the baseline filters only.
#if defined(__clang__)
#define RESAMPLE_CLONES
#else
#define RESAMPLE_CLONES __attribute__((target_clones("avx2", "default")))
#endif

namespace
{
// Source lines (one channel of one row) filtered side by side: the same tap
// weights apply to all of them, so the sums fill whole vector registers.
constexpr size_t kLanes = 8;

// Eight floats; the compiler splits them into the registers the target has.
using FloatLanes = float __attribute__((vector_size(kLanes * sizeof(float))));
using IntLanes = int32_t __attribute__((vector_size(kLanes * sizeof(int32_t))));

// The lanes at any address, through a packed wrapper: a pointer cast would
// claim the vector's own alignment, which not every compiler lowers for a
// typedef, and the buffers are aligned to a float only; a copy through
// memory the compiler splits into halves by way of the stack. By reference:
// a vector passed by value would change the calling convention between the
// clones of the filters.
struct __attribute__((packed, may_alias)) UnalignedLanes
{
    FloatLanes lanes;
};

__attribute__((always_inline)) inline void LoadLanes(FloatLanes& lanes, const float* pValues)
{
    lanes = reinterpret_cast<const UnalignedLanes*>(pValues)->lanes;
}

__attribute__((always_inline)) inline void StoreLanes(float* pValues, const FloatLanes& lanes)
{
    reinterpret_cast<UnalignedLanes*>(pValues)->lanes = lanes;
}

// Eight samples of each type side by side.
template <typename Sample> struct SampleLanesOf;
template <> struct SampleLanesOf<uint8_t>
{
    using Type = uint8_t __attribute__((vector_size(kLanes)));
};
template <> struct SampleLanesOf<int8_t>
{
    using Type = int8_t __attribute__((vector_size(kLanes)));
};
template <> struct SampleLanesOf<uint16_t>
{
    using Type = uint16_t __attribute__((vector_size(kLanes * 2)));
};
template <> struct SampleLanesOf<int16_t>
{
    using Type = int16_t __attribute__((vector_size(kLanes * 2)));
};

// Eight samples of one line as floats.
template <typename Sample>
__attribute__((always_inline)) inline void LoadSamples(FloatLanes& lanes, const Sample* pSamples)
{
#if defined(__SSE2__)
    // Widened by unpacking: the compiler widens narrow vectors lane by lane.
    constexpr bool kSigned = std::is_signed_v<Sample>;
    const __m128i zero = _mm_setzero_si128();
    __m128i words;
    if constexpr (sizeof(Sample) == 1)
    {
        const __m128i bytes = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(pSamples));
        words = kSigned ? _mm_srai_epi16(_mm_unpacklo_epi8(bytes, bytes), 8)
                        : _mm_unpacklo_epi8(bytes, zero);
    }
    else
    {
        words = _mm_loadu_si128(reinterpret_cast<const __m128i*>(pSamples));
    }
    const __m128i low = kSigned ? _mm_srai_epi32(_mm_unpacklo_epi16(words, words), 16)
                                : _mm_unpacklo_epi16(words, zero);
    const __m128i high = kSigned ? _mm_srai_epi32(_mm_unpackhi_epi16(words, words), 16)
                                 : _mm_unpackhi_epi16(words, zero);
    const __m128 lowFloats = _mm_cvtepi32_ps(low);
    const __m128 highFloats = _mm_cvtepi32_ps(high);
    lanes = __builtin_shufflevector(lowFloats, highFloats, 0, 1, 2, 3, 4, 5, 6, 7);
#else
    typename SampleLanesOf<Sample>::Type samples;
    std::memcpy(&samples, pSamples, sizeof samples);
    lanes = __builtin_convertvector(samples, FloatLanes);
#endif
}

// Rounded to the nearest value, halves away from zero, within the range of
// the sample type.
template <typename Sample> Sample ToSample(float sum)
{
    constexpr auto kLow = static_cast<float>(std::numeric_limits<Sample>::min());
    constexpr auto kHigh = static_cast<float>(std::numeric_limits<Sample>::max());
    const float value = std::min(std::max(sum, kLow), kHigh);
    const float half = value < 0.0f ? -0.5f : 0.5f;
    return static_cast<Sample>(static_cast<int32_t>(value + half));
}

// ToSample of eight sums at once, stored side by side. Rounding before the
// limits gives the same: a value past a limit rounds to it or beyond.
template <typename Sample>
__attribute__((always_inline)) inline void StoreSamples(Sample* pSamples, const FloatLanes& sums)
{
    FloatLanes half = 0.5f - FloatLanes{};
    if constexpr (std::is_signed_v<Sample>)
    {
        half = sums < 0.0f ? -0.5f : 0.5f;
    }
#if defined(__SSE2__)
    // The saturating packs narrow all lanes at once and hold them within the
    // limits on the way; the sums of the filters stay far inside 32 bits.
    const IntLanes rounded = __builtin_convertvector(sums + half, IntLanes);
    __m128i low;
    __m128i high;
    std::memcpy(&low, &rounded, sizeof low);
    std::memcpy(&high, reinterpret_cast<const char*>(&rounded) + sizeof low, sizeof high);
    if constexpr (std::is_same_v<Sample, uint16_t>)
    {
        // Signed saturation of values moved down by half the range.
        const __m128i middle = _mm_set1_epi32(0x8000);
        const __m128i words =
            _mm_packs_epi32(_mm_sub_epi32(low, middle), _mm_sub_epi32(high, middle));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(pSamples),
                         _mm_xor_si128(words, _mm_set1_epi16(static_cast<short>(0x8000))));
    }
    else if constexpr (std::is_same_v<Sample, int16_t>)
    {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(pSamples), _mm_packs_epi32(low, high));
    }
    else
    {
        const __m128i words = _mm_packs_epi32(low, high);
        const __m128i bytes = std::is_signed_v<Sample> ? _mm_packs_epi16(words, words)
                                                       : _mm_packus_epi16(words, words);
        _mm_storel_epi64(reinterpret_cast<__m128i*>(pSamples), bytes);
    }
#else
    constexpr auto kLow = static_cast<float>(std::numeric_limits<Sample>::min());
    constexpr auto kHigh = static_cast<float>(std::numeric_limits<Sample>::max());
    FloatLanes value = sums < kLow ? kLow : sums;
    value = value > kHigh ? kHigh : value;
    const IntLanes rounded = __builtin_convertvector(value + half, IntLanes);
    const auto samples = __builtin_convertvector(rounded, typename SampleLanesOf<Sample>::Type);
    std::memcpy(pSamples, &samples, sizeof samples);
#endif
}

// Eight vectors turned about their diagonal: lane k of vector j becomes lane
// j of vector k. Pairs are interleaved, then quads, then halves.
__attribute__((always_inline)) inline void TransposeLanes(FloatLanes (&lanes)[kLanes])
{
    FloatLanes pairs[kLanes];
    for (size_t k = 0; k < kLanes; k += 2)
    {
        pairs[k] = __builtin_shufflevector(lanes[k], lanes[k + 1], 0, 8, 1, 9, 4, 12, 5, 13);
        pairs[k + 1] = __builtin_shufflevector(lanes[k], lanes[k + 1], 2, 10, 3, 11, 6, 14, 7, 15);
    }
    FloatLanes quads[kLanes];
    for (size_t k = 0; k < kLanes; k += 4)
    {
        quads[k] = __builtin_shufflevector(pairs[k], pairs[k + 2], 0, 1, 8, 9, 4, 5, 12, 13);
        quads[k + 1] = __builtin_shufflevector(pairs[k], pairs[k + 2], 2, 3, 10, 11, 6, 7, 14, 15);
        quads[k + 2] =
            __builtin_shufflevector(pairs[k + 1], pairs[k + 3], 0, 1, 8, 9, 4, 5, 12, 13);
        quads[k + 3] =
            __builtin_shufflevector(pairs[k + 1], pairs[k + 3], 2, 3, 10, 11, 6, 7, 14, 15);
    }
    for (size_t k = 0; k < kLanes / 2; ++k)
    {
        lanes[k] = __builtin_shufflevector(quads[k], quads[k + 4], 0, 1, 2, 3, 8, 9, 10, 11);
        lanes[k + 4] = __builtin_shufflevector(quads[k], quads[k + 4], 4, 5, 6, 7, 12, 13, 14, 15);
    }
}

// Working buffers larger than this are given back after the call.
constexpr size_t kKeptFloats = size_t{8} << 20;

bool IsRectInside(const ResampleRect& rect, int64_t nWidth, int64_t nHeight)
{
    return rect.nWidth > 0 && rect.nHeight > 0 && rect.nX >= 0 && rect.nY >= 0 &&
           rect.nX <= nWidth - rect.nWidth && rect.nY <= nHeight - rect.nHeight;
}

bool IsSizeValid(int64_t nWidth, int64_t nHeight)
{
    return nWidth > 0 && nHeight > 0 && nWidth <= kMaxDimension && nHeight <= kMaxDimension;
}

struct WorkBuffers
{
    std::vector<float> tile;
    std::vector<float> scaled;

    void DoTrim()
    {
        for (std::vector<float>* pBuffer : {&tile, &scaled})
        {
            if (pBuffer->capacity() > kKeptFloats)
            {
                std::vector<float>().swap(*pBuffer);
            }
        }
    }
};

WorkBuffers& GetWorkBuffers()
{
    thread_local WorkBuffers buffers;
    return buffers;
}

// The kLanes lines of ppIn (nColumns samples nStep apart) interleaved into
// pTile: position x of lane k at pTile[x * kLanes + k]. Lines of one sample
// per pixel go eight positions at a time, turned in registers.
template <typename Sample>
RESAMPLE_CLONES void LoadTile(const Sample* const* ppIn, size_t nColumns, size_t nStep,
                              float* pTile)
{
    size_t x = 0;
    if (nStep == 1)
    {
        for (; x + kLanes <= nColumns; x += kLanes)
        {
            FloatLanes block[kLanes];
            for (size_t k = 0; k < kLanes; ++k)
            {
                LoadSamples(block[k], ppIn[k] + x);
            }
            TransposeLanes(block);
            for (size_t b = 0; b < kLanes; ++b)
            {
                StoreLanes(pTile + (x + b) * kLanes, block[b]);
            }
        }
    }
    for (; x < nColumns; ++x)
    {
        for (size_t k = 0; k < kLanes; ++k)
        {
            pTile[x * kLanes + k] = static_cast<float>(ppIn[k][x * nStep]);
        }
    }
}

// Calls body with the number of taps as a constant for runs up to kLanes,
// so that their loops unroll and keep weights and rows in registers, and
// with 0 for longer runs (shrinking), whose length is read as they go.
template <typename Body>
__attribute__((always_inline)) inline void WithTapCount(size_t nCount, Body&& body)
{
    switch (nCount)
    {
    case 1:
        return body(std::integral_constant<size_t, 1>());
    case 2:
        return body(std::integral_constant<size_t, 2>());
    case 3:
        return body(std::integral_constant<size_t, 3>());
    case 4:
        return body(std::integral_constant<size_t, 4>());
    case 5:
        return body(std::integral_constant<size_t, 5>());
    case 6:
        return body(std::integral_constant<size_t, 6>());
    case 7:
        return body(std::integral_constant<size_t, 7>());
    case 8:
        return body(std::integral_constant<size_t, 8>());
    default:
        return body(std::integral_constant<size_t, 0>());
    }
}

// The sums of nTaps positions from pTap over the lanes of a tile.
__attribute__((always_inline)) inline void FilterTaps(FloatLanes& sums, const float* pTap,
                                                      const float* pWeights, size_t nTaps)
{
    FloatLanes taps;
    LoadLanes(taps, pTap);
    sums = pWeights[0] * taps;
    for (size_t t = 1; t < nTaps; ++t)
    {
        LoadLanes(taps, pTap + t * kLanes);
        sums += pWeights[t] * taps;
    }
}

// The sums of destination position j of the axis over the lanes of a tile.
template <size_t kTaps>
__attribute__((always_inline)) inline void FilterPosition(FloatLanes& sums, const float* pTile,
                                                          const ResampleAxis& axis,
                                                          size_t nSrcStart, size_t j)
{
    FilterTaps(sums, pTile + (axis.GetFirst(j) - nSrcStart) * kLanes, axis.GetWeights(j),
               kTaps != 0 ? kTaps : axis.GetLongestRun());
}

// Pass 1 for one tile: kLanes lines interleaved, position x of lane k at
// pTile[x * kLanes + k], x counted from nSrcStart. Every destination
// position reads the axis' longest run of taps (kTaps, or read from the axis
// when 0), those past its own weighing 0, so that one loop serves all; the
// tile holds that many positions more. Lane k's results go to
// ppOut[k][j * nStep]; lanes without a line write to a scratch line. Results
// a step apart are turned in registers eight at a time and stored whole.
template <size_t kTaps>
RESAMPLE_CLONES void FilterTileOf(const float* pTile, const ResampleAxis& axis, size_t nSrcStart,
                                  size_t nDstLength, float* const* ppOut, size_t nStep)
{
    size_t j = 0;
    if (nStep == 1)
    {
        for (; j + kLanes <= nDstLength; j += kLanes)
        {
            FloatLanes block[kLanes];
            for (size_t b = 0; b < kLanes; ++b)
            {
                FilterPosition<kTaps>(block[b], pTile, axis, nSrcStart, j + b);
            }
            TransposeLanes(block);
            for (size_t k = 0; k < kLanes; ++k)
            {
                StoreLanes(ppOut[k] + j, block[k]);
            }
        }
    }
    for (; j < nDstLength; ++j)
    {
        FloatLanes sums;
        FilterPosition<kTaps>(sums, pTile, axis, nSrcStart, j);
        for (size_t k = 0; k < kLanes; ++k)
        {
            ppOut[k][j * nStep] = sums[k];
        }
    }
}

void FilterTile(const float* pTile, const ResampleAxis& axis, size_t nSrcStart, size_t nDstLength,
                float* const* ppOut, size_t nStep)
{
    WithTapCount(axis.GetLongestRun(), [&](auto count)
                 { FilterTileOf<count>(pTile, axis, nSrcStart, nDstLength, ppOut, nStep); });
}

// Pass 2 for one destination row of nValues samples: the weighted sum of
// nCount scaled rows (kCount, or nCount when 0), stored as samples. Weights
// and rows are taken into locals: stores of bytes may alias anything, so
// they would be read again for every vector.
template <size_t kCount, typename Sample>
RESAMPLE_CLONES void FilterColumnsOf(const float* const* ppRows, const float* pWeights,
                                     size_t nCount, Sample* pOut, size_t nValues)
{
    constexpr size_t kKept = kCount != 0 ? kCount : 1;
    const float* rows[kKept];
    float weights[kKept];
    for (size_t t = 0; t < kKept; ++t)
    {
        rows[t] = ppRows[t];
        weights[t] = pWeights[t];
    }
    const float* const* ppRow = kCount != 0 ? rows : ppRows;
    const float* pWeight = kCount != 0 ? weights : pWeights;
    const size_t nTaps = kCount != 0 ? kCount : nCount;
    size_t v = 0;
    for (; v + kLanes <= nValues; v += kLanes)
    {
        FloatLanes values;
        LoadLanes(values, ppRow[0] + v);
        FloatLanes sums = pWeight[0] * values;
        for (size_t t = 1; t < nTaps; ++t)
        {
            LoadLanes(values, ppRow[t] + v);
            sums += pWeight[t] * values;
        }
        StoreSamples(pOut + v, sums);
    }
    for (; v < nValues; ++v)
    {
        float sum = pWeight[0] * ppRow[0][v];
        for (size_t t = 1; t < nTaps; ++t)
        {
            sum += pWeight[t] * ppRow[t][v];
        }
        pOut[v] = ToSample<Sample>(sum);
    }
}

template <typename Sample>
void FilterColumns(const float* const* ppRows, const float* pWeights, size_t nCount, Sample* pOut,
                   size_t nValues)
{
    WithTapCount(nCount, [&](auto count)
                 { FilterColumnsOf<count>(ppRows, pWeights, nCount, pOut, nValues); });
}

template <typename Sample> class SeparableResampler
{
public:
    SeparableResampler(const ResampleGeometry& geometry, const Sample* pSrc, size_t nChannels,
                       enResampleFilter filter)
        : m_geometry(geometry), m_pSrc(pSrc), m_nChannels(nChannels),
          m_columns(ResampleAxis::GetShared(filter, geometry.src.nX, geometry.src.nWidth,
                                            geometry.dst.nWidth)),
          m_rows(ResampleAxis::GetShared(filter, geometry.src.nY, geometry.src.nHeight,
                                         geometry.dst.nHeight)),
          m_nSrcColumns(static_cast<size_t>(geometry.src.nWidth)),
          m_nDstColumns(static_cast<size_t>(geometry.dst.nWidth)),
          m_nRowValues(m_nDstColumns * nChannels), m_buffers(GetWorkBuffers())
    {
    }

    // Destination rows from the scaled rows, each scaled row made (pass 1)
    // when the first destination row needs it, into a ring of the rows still
    // needed: the rows stay in the cache between the passes, and a tall
    // image takes no buffer of all its rows.
    void DoScale(Sample* pDst)
    {
        DoPrepareBuffers();
        const size_t nLines = static_cast<size_t>(m_geometry.src.nHeight) * m_nChannels;
        size_t nLinesDone = 0;
        const float* rows[kMaxKeptRows];
        std::vector<const float*> manyRows;
        for (size_t i = 0; i < static_cast<size_t>(m_geometry.dst.nHeight); ++i)
        {
            const size_t nFirst = m_rows->GetFirst(i) - static_cast<size_t>(m_geometry.src.nY);
            const size_t nCount = m_rows->GetCount(i);
            for (; nLinesDone < (nFirst + nCount) * m_nChannels; nLinesDone += kLanes)
            {
                DoScaleTile(nLinesDone, std::min(kLanes, nLines - nLinesDone));
            }
            manyRows.resize(nCount > kMaxKeptRows ? nCount : 0);
            const float** ppRows = nCount > kMaxKeptRows ? manyRows.data() : rows;
            for (size_t t = 0; t < nCount; ++t)
            {
                ppRows[t] = GetScaledRow(nFirst + t);
            }
            FilterColumns(ppRows, m_rows->GetWeights(i), nCount,
                          pDst + ((static_cast<size_t>(m_geometry.dst.nY) + i) *
                                      static_cast<size_t>(m_geometry.nDstWidth) +
                                  static_cast<size_t>(m_geometry.dst.nX)) *
                                     m_nChannels,
                          m_nRowValues);
        }
        m_buffers.DoTrim();
    }

private:
    // Rows of a destination row's run that it keeps on the stack.
    static constexpr size_t kMaxKeptRows = 16;

    // The ring holds the longest run of rows and a tile's rows more, since
    // a tile is made whole before the rows before it are done with; a power
    // of two of rows, so that a row finds its place without a division. One
    // row more takes the sums of lanes without a line. The positions of the
    // tile past the end are read with weight 0 and must hold numbers.
    void DoPrepareBuffers()
    {
        const size_t nSrcRows = static_cast<size_t>(m_geometry.src.nHeight);
        const size_t nRingRows =
            std::bit_ceil(std::min(nSrcRows, m_rows->GetLongestRun() + kLanes));
        m_nRingMask = nRingRows - 1;
        m_buffers.scaled.resize((nRingRows + 1) * m_nRowValues);
        m_pSpare = m_buffers.scaled.data() + nRingRows * m_nRowValues;
        m_buffers.tile.resize((m_nSrcColumns + m_columns->GetLongestRun()) * kLanes);
        std::fill(m_buffers.tile.begin() + static_cast<ptrdiff_t>(m_nSrcColumns * kLanes),
                  m_buffers.tile.end(), 0.0f);
    }

    float* GetScaledRow(size_t nRow)
    {
        return m_buffers.scaled.data() + (nRow & m_nRingMask) * m_nRowValues;
    }

    // Pass 1 for nTileLines lines from nLine: scaled to the destination
    // width into their rows of the ring.
    void DoScaleTile(size_t nLine, size_t nTileLines)
    {
        const Sample* ppIn[kLanes];
        float* ppOut[kLanes];
        for (size_t k = 0; k < kLanes; ++k)
        {
            // Lanes beyond the last line repeat it; their sums are not used.
            ppIn[k] = GetSourceLine(nLine + std::min(k, nTileLines - 1));
            const size_t nOwnLine = nLine + k;
            ppOut[k] = k < nTileLines ? GetScaledRow(GetRowOf(nOwnLine)) + GetChannelOf(nOwnLine)
                                      : m_pSpare;
        }
        LoadTile(ppIn, m_nSrcColumns, m_nChannels, m_buffers.tile.data());
        FilterTile(m_buffers.tile.data(), *m_columns, static_cast<size_t>(m_geometry.src.nX),
                   m_nDstColumns, ppOut, m_nChannels);
    }

    // Line n is channel n % channels of rectangle row n / channels; grey
    // images, the most, without a division.
    size_t GetRowOf(size_t nLine) const { return m_nChannels == 1 ? nLine : nLine / m_nChannels; }

    size_t GetChannelOf(size_t nLine) const { return m_nChannels == 1 ? 0 : nLine % m_nChannels; }

    const Sample* GetSourceLine(size_t nLine) const
    {
        const size_t nRow = static_cast<size_t>(m_geometry.src.nY) + GetRowOf(nLine);
        return m_pSrc +
               (nRow * static_cast<size_t>(m_geometry.nSrcWidth) +
                static_cast<size_t>(m_geometry.src.nX)) *
                   m_nChannels +
               GetChannelOf(nLine);
    }

    const ResampleGeometry& m_geometry;
    const Sample* m_pSrc;
    size_t m_nChannels;
    std::shared_ptr<const ResampleAxis> m_columns;
    std::shared_ptr<const ResampleAxis> m_rows;
    size_t m_nSrcColumns;
    size_t m_nDstColumns;
    size_t m_nRowValues;
    WorkBuffers& m_buffers;
    size_t m_nRingMask = 0;
    float* m_pSpare = nullptr;
};
} // namespace

bool ResampleGeometry::IsValid() const
{
    return IsSizeValid(nSrcWidth, nSrcHeight) && IsSizeValid(nDstWidth, nDstHeight) &&
           IsRectInside(src, nSrcWidth, nSrcHeight) && IsRectInside(dst, nDstWidth, nDstHeight);
}

template <typename Sample>
void DoResample(const ResampleGeometry& geometry, const Sample* pSrc, Sample* pDst,
                size_t nChannels, enResampleFilter filter)
{
    SeparableResampler<Sample> resampler(geometry, pSrc, nChannels, filter);
    resampler.DoScale(pDst);
}

template void DoResample<uint8_t>(const ResampleGeometry&, const uint8_t*, uint8_t*, size_t,
                                  enResampleFilter);
template void DoResample<int8_t>(const ResampleGeometry&, const int8_t*, int8_t*, size_t,
                                 enResampleFilter);
template void DoResample<uint16_t>(const ResampleGeometry&, const uint16_t*, uint16_t*, size_t,
                                   enResampleFilter);
template void DoResample<int16_t>(const ResampleGeometry&, const int16_t*, int16_t*, size_t,
                                  enResampleFilter);
