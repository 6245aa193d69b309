#include "LosslessDecoder.h"

#include "JpegHeaderReader.h"
#include "LosslessPredictor.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <memory>
#include <span>
#include <type_traits>

namespace quorex
{

namespace
{
void CheckFrame(const JpegFrame& frame, size_t nStreamLength)
{
    if (frame.nMarker != marker::kSof3 || frame.nPrecision < 2 || frame.nPrecision > 16)
    {
        throw JpegFormatError("not a lossless frame of 2 to 16 bits");
    }
    const JpegComponent& first = frame.components.front();
    for (const JpegComponent& component : frame.components)
    {
        if (component.nH != first.nH || component.nV != first.nV)
        {
            throw JpegFormatError("subsampled lossless components not supported");
        }
    }
    const size_t nSamples = size_t(frame.nRows) * size_t(frame.nColumns) * frame.components.size();
    if (nSamples / kMaxSamplesPerLosslessByte > nStreamLength || nSamples * 2 > kMaxOutputBytes)
    {
        throw JpegFormatError("frame too large for its stream");
    }
}

int32_t DecodeDifference(EntropyReader& reader, const HuffmanDecodeTable& table)
{
    const int nCategory = table.DecodeSymbol(reader);
    if (nCategory == 16)
    {
        return 32768;
    }
    if (nCategory > 16)
    {
        throw JpegFormatError("bad difference category");
    }
    return reader.GetSignedBits(nCategory);
}

// Code and difference in one look-up of the next kFastBits bits. The low
// byte of an entry tells what it holds: the bits a code and its extra bits
// take when both fit, with the difference in the high half; kCodeOnly plus
// the code's length when only the code fits, with its category in the high
// half (the extra bits are read from the window after it); kLongWay where
// the code takes more. The second byte of an entry whose difference fits is
// the bits to consume with it: when the bits after it hold a second
// difference that fits as well, the bits both take, with the second
// difference in bits 16 to 31; otherwise the low byte again.
class DifferenceTable
{
public:
    // Each code short enough fills the runs of its extra bits, so that a
    // small frame pays little more for its table than the entries; then,
    // when bPairs, each entry looks up what follows it.
    DifferenceTable(const HuffmanDecodeTable& table, bool bPairs) : m_table(table)
    {
        // The short codes fill the entries from the first one on, without
        // a gap (the codes are canonical); the long ones take the rest.
        size_t nFilled = 0;
        table.ForEachShortCode(kFastBits,
                               [this, &nFilled](int nLength, uint32_t nCode, int nCategory)
                               { nFilled = DoAddCode(nLength, nCode, nCategory); });
        std::fill(m_entries.begin() + static_cast<ptrdiff_t>(nFilled), m_entries.end(),
                  kLongWayEntry);
        for (uint64_t& nEntry : bPairs ? m_entries : std::span<uint64_t>())
        {
            DoAddSecond(nEntry, static_cast<uint32_t>(&nEntry - m_entries.data()));
        }
    }

    // The next difference through the caller's window, which keeps at
    // least kLongestDifference bits for the long way.
    __attribute__((always_inline)) int32_t Decode(EntropyReader& reader,
                                                  EntropyReader::BitWindow& window) const
    {
        if (window.nBits < kLongestDifference)
        {
            window = reader.Refill(window);
        }
        const uint64_t nEntry = m_entries[window.nBuffer >> (64 - kFastBits)];
        const int nLow = static_cast<int>(nEntry & 0xFF);
        if (nLow <= kFastBits)
        {
            DoConsume(window, nLow);
            return GetHigh(nEntry);
        }
        return DecodeOther(reader, window, nEntry);
    }

    // The next one or two differences into pOut, which has room for two;
    // how many.
    __attribute__((always_inline)) size_t
    DecodeUpToTwo(EntropyReader& reader, EntropyReader::BitWindow& window, int32_t* pOut) const
    {
        if (window.nBits < kLongestDifference)
        {
            window = reader.Refill(window);
        }
        const uint64_t nEntry = m_entries[window.nBuffer >> (64 - kFastBits)];
        const int nLow = static_cast<int>(nEntry & 0xFF);
        if (nLow <= kFastBits)
        {
            const int nConsumed = static_cast<int>((nEntry >> 8) & 0xFF);
            pOut[0] = GetHigh(nEntry);
            pOut[1] = static_cast<int16_t>(nEntry >> 16);
            DoConsume(window, nConsumed);
            return nConsumed != nLow ? 2 : 1;
        }
        pOut[0] = DecodeOther(reader, window, nEntry);
        return 1;
    }

    // Whether a look-up often enough gives two differences to pay for a
    // second pass over the line (codes are as likely as the share of the
    // entries they fill). A table whose shortest code is far the most
    // frequent, as in flat frames, fills fewer pair entries than it uses.
    bool IsPairing() const { return m_nPairEntries * 8 >= m_entries.size() * 5; }

private:
    static constexpr int kFastBits = 11;
    static constexpr int kCodeOnly = 32;
    static constexpr int kLongWay = 0xFF;
    // A code of 16 bits and 16 extra bits.
    static constexpr int kLongestDifference = 32;

    static void DoConsume(EntropyReader::BitWindow& window, int nBits)
    {
        window.nBuffer <<= nBits;
        window.nBits -= nBits;
    }

    static int32_t GetHigh(uint64_t nEntry) { return static_cast<int32_t>(nEntry >> 32); }

    static uint64_t MakeEntry(int32_t nHigh, int nLow)
    {
        return static_cast<uint64_t>(static_cast<uint32_t>(nHigh)) << 32 |
               static_cast<uint32_t>(nLow);
    }

    static uint64_t MakeDifferenceEntry(int32_t nDifference, int nUsed)
    {
        return MakeEntry(nDifference, nUsed << 8 | nUsed);
    }

    static constexpr uint64_t kLongWayEntry = kLongWay;

    // The "extend" step of the standard: extra bits below half the
    // category's range stand for negative differences.
    static int32_t Extend(uint32_t nExtra, int nCategory)
    {
        return nCategory == 0 || nExtra >= (1u << (nCategory - 1))
                   ? static_cast<int32_t>(nExtra)
                   : static_cast<int32_t>(nExtra) - (1 << nCategory) + 1;
    }

    // An entry of a code alone, or none.
    __attribute__((always_inline)) int32_t
    DecodeOther(EntropyReader& reader, EntropyReader::BitWindow& window, uint64_t nEntry) const
    {
        const int nLow = static_cast<int>(nEntry & 0xFF);
        if (nLow != kLongWay)
        {
            DoConsume(window, nLow - kCodeOnly);
            const int nCategory = GetHigh(nEntry);
            const auto nExtra = static_cast<uint32_t>(window.nBuffer >> (64 - nCategory));
            DoConsume(window, nCategory);
            return Extend(nExtra, nCategory);
        }
        reader.SetWindow(window);
        const int32_t nDifference = DecodeDifference(reader, m_table);
        window = reader.GetWindow();
        return nDifference;
    }

    // Fills the entries of the code; the index after them.
    size_t DoAddCode(int nLength, uint32_t nCode, int nCategory)
    {
        const size_t nFirst = size_t{nCode} << (kFastBits - nLength);
        const size_t nEnd = nFirst + (size_t{1} << (kFastBits - nLength));
        const int nUsed = nLength + nCategory;
        if (nCategory > 15)
        {
            std::fill(m_entries.begin() + static_cast<ptrdiff_t>(nFirst),
                      m_entries.begin() + static_cast<ptrdiff_t>(nEnd), kLongWayEntry);
        }
        else if (nUsed > kFastBits)
        {
            std::fill(m_entries.begin() + static_cast<ptrdiff_t>(nFirst),
                      m_entries.begin() + static_cast<ptrdiff_t>(nEnd),
                      MakeEntry(nCategory, kCodeOnly + nLength));
        }
        else
        {
            const uint32_t nRun = 1u << (kFastBits - nUsed);
            for (uint32_t nExtra = 0; nExtra < (1u << nCategory); ++nExtra)
            {
                std::fill_n(m_entries.begin() +
                                ((nCode << nCategory | nExtra) << (kFastBits - nUsed)),
                            nRun, MakeDifferenceEntry(Extend(nExtra, nCategory), nUsed));
            }
        }
        return nEnd;
    }

    // The entry at nIndex with the difference after its own, when the bits
    // left in the index hold all of it: then every index that shares them
    // reads the same. Such a difference takes at most 10 bits, its value
    // fits in 16.
    void DoAddSecond(uint64_t& nEntry, uint32_t nIndex)
    {
        const int nUsed = static_cast<int>(nEntry & 0xFF);
        if (nUsed >= kFastBits)
        {
            return;
        }
        const uint64_t nNext = m_entries[(nIndex << nUsed) & ((1u << kFastBits) - 1)];
        const int nNextUsed = static_cast<int>(nNext & 0xFF);
        if (nNextUsed > kFastBits - nUsed)
        {
            return;
        }
        const auto nSecond = static_cast<uint16_t>(static_cast<int16_t>(GetHigh(nNext)));
        nEntry = (nEntry & ~uint64_t{0xFFFF00}) | uint64_t{nSecond} << 16 |
                 static_cast<uint64_t>(nUsed + nNextUsed) << 8;
        ++m_nPairEntries;
    }

    const HuffmanDecodeTable& m_table;
    // Every entry is written by the constructor.
    std::array<uint64_t, 1 << kFastBits> m_entries;
    size_t m_nPairEntries = 0;
};

template <int kSelection> int32_t PredictBy(int32_t nRa, int32_t nRb, int32_t nRc)
{
    return Predict(kSelection, nRa, nRb, nRc);
}

// Where decoded lines go: samples of up to 16 bits, or the entries' layout.
class LineSink
{
public:
    virtual ~LineSink() = default;
    // The frame's geometry, once, before the first line.
    virtual void DoStart(const JpegFrame& frame) = 0;
    // Line y of the listed components, samples nStride apart, before the
    // point transform nAl.
    virtual void DoPut(int32_t y, const uint16_t* pLine, const std::vector<size_t>& components,
                       size_t nStride, int nAl) = 0;
};

class ScanDecoder
{
public:
    static constexpr size_t kPairingSamples = 8192;

    ScanDecoder(const JpegHeaderReader& header, LineSink& sink)
        : m_header(header), m_scan(header.GetScan()), m_frame(header.GetFrame()), m_sink(sink),
          m_nStride(m_frame.components.size()), m_nColumns(m_frame.nColumns),
          m_reader(header.GetStream(), header.GetPosition())
    {
        if (m_scan.nSs < kFirstPredictor || m_scan.nSs > kLastPredictor ||
            m_scan.nAl >= m_frame.nPrecision)
        {
            throw JpegFormatError("bad predictor or point transform");
        }
        if (m_scan.members.size() > 1 &&
            (m_frame.components[0].nH != 1 || m_frame.components[0].nV != 1))
        {
            throw JpegFormatError("interleaved lossless MCUs of several samples not supported");
        }
        const int nInterval = header.GetRestartInterval();
        if (nInterval % m_nColumns != 0)
        {
            throw JpegFormatError("restart interval not a whole number of lines");
        }
        m_nRowsPerInterval = nInterval / m_nColumns;
        // Components coded with the same table share its look-up. Pairs of
        // differences pay for the look-ups of what follows each entry from
        // a scan of a few thousand samples on.
        const bool bPairs =
            m_scan.members.size() * size_t(m_nColumns) * size_t(m_frame.nRows) >= kPairingSamples;
        std::vector<const HuffmanDecodeTable*> sources;
        for (const JpegScan::Member& member : m_scan.members)
        {
            m_components.push_back(static_cast<size_t>(member.nComponent));
            const HuffmanDecodeTable* pTable = &header.GetDcTable(member.nDcTable);
            auto found = std::find(sources.begin(), sources.end(), pTable);
            if (found == sources.end())
            {
                m_owned.push_back(std::make_unique<DifferenceTable>(*pTable, bPairs));
                found = sources.insert(sources.end(), pTable);
            }
            m_tables.push_back(m_owned[static_cast<size_t>(found - sources.begin())].get());
        }
        m_bPairs = m_owned.size() == 1 && m_owned.front()->IsPairing();
        if (m_bPairs)
        {
            m_differences.resize(size_t(m_nColumns) * m_components.size());
        }
    }

    // Decodes the scan and returns where its data ended.
    size_t DoDecode()
    {
        const int32_t nInitial = 1 << (m_frame.nPrecision - m_scan.nAl - 1);
        std::vector<uint16_t> line(size_t(m_nColumns) * m_nStride);
        std::vector<uint16_t> above(line.size());
        int nRestart = 0;
        for (int32_t y = 0; y < m_frame.nRows; ++y)
        {
            bool bFirstLine = y == 0;
            if (m_nRowsPerInterval > 0 && y > 0 && y % m_nRowsPerInterval == 0)
            {
                m_reader.DoRestart(nRestart++);
                bFirstLine = true;
            }
            DecodeLine(line.data(), above.data(), bFirstLine, nInitial);
            m_reader.CheckEnd();
            m_sink.DoPut(y, line.data(), m_components, m_nStride, m_scan.nAl);
            line.swap(above);
        }
        return m_reader.GetPosition();
    }

private:
    // The caller checks for the end of the data. Where a look-up of the
    // table often gives two differences, the line's differences come first
    // and its samples from them after; otherwise each sample takes its
    // difference as it goes, its arithmetic hidden in the wait for the bits.
    void DecodeLine(uint16_t* pLine, const uint16_t* pAbove, bool bFirstLine, int32_t nInitial)
    {
        const int nSelection = bFirstLine ? 1 : m_scan.nSs;
        if (m_bPairs)
        {
            DecodeDifferences();
            DecodedDifferences source{m_differences.data()};
            return AddLine(pLine, pAbove, bFirstLine, nInitial, nSelection, source);
        }
        CodedDifferences source{&m_reader, m_tables.data(), m_reader.GetWindow()};
        AddLine(pLine, pAbove, bFirstLine, nInitial, nSelection, source);
        m_reader.SetWindow(source.window);
    }

    // The sources of the differences a line adds to its predictions; a
    // loop takes a copy of one, which stays in registers, and hands it back.
    struct DecodedDifferences
    {
        const int32_t* pNext;

        __attribute__((always_inline)) int32_t operator()(size_t) { return *pNext++; }
    };

    struct CodedDifferences
    {
        EntropyReader* pReader;
        const DifferenceTable* const* ppTables;
        EntropyReader::BitWindow window;

        __attribute__((always_inline)) int32_t operator()(size_t m)
        {
            return ppTables[m]->Decode(*pReader, window);
        }
    };

    // The line from next(m), the next difference of member m. The first
    // line of an interval predicts from the left only (selection 1).
    template <class Next>
    void AddLine(uint16_t* pLine, const uint16_t* pAbove, bool bFirstLine, int32_t nInitial,
                 int nSelection, Next& next)
    {
        for (size_t m = 0; m < m_components.size(); ++m)
        {
            const size_t c = m_components[m];
            const int32_t nPrediction = bFirstLine ? nInitial : pAbove[c];
            pLine[c] = static_cast<uint16_t>(nPrediction + next(m));
        }
        switch (nSelection)
        {
        case 1:
            return AddRest<1>(pLine, pAbove, next);
        case 2:
            return AddRest<2>(pLine, pAbove, next);
        case 3:
            return AddRest<3>(pLine, pAbove, next);
        case 4:
            return AddRest<4>(pLine, pAbove, next);
        case 5:
            return AddRest<5>(pLine, pAbove, next);
        case 6:
            return AddRest<6>(pLine, pAbove, next);
        default:
            return AddRest<7>(pLine, pAbove, next);
        }
    }

    // Every difference of a line, in the order of the scan, two from a
    // look-up where both fit, through a window of the reader's bits kept in
    // registers.
    void DecodeDifferences()
    {
        int32_t* pOut = m_differences.data();
        const size_t nCount = m_differences.size();
        EntropyReader& reader = m_reader;
        EntropyReader::BitWindow window = reader.GetWindow();
        const DifferenceTable& table = *m_owned.front();
        size_t k = 0;
        while (k + 1 < nCount)
        {
            k += table.DecodeUpToTwo(reader, window, pOut + k);
        }
        if (k < nCount)
        {
            pOut[k] = table.Decode(reader, window);
        }
        reader.SetWindow(window);
    }

    template <int kSelection, class Next>
    void AddRest(uint16_t* pLine, const uint16_t* pAbove, Next& next)
    {
        const size_t nMembers = m_components.size();
        if (nMembers == 1 && m_nStride == 1)
        {
            return AddSamples<kSelection, 1, 1>(pLine, pAbove, next);
        }
        if (nMembers == 3 && m_nStride == 3)
        {
            return AddSamples<kSelection, 3, 3>(pLine, pAbove, next);
        }
        if (nMembers == 1)
        {
            return AddSamples<kSelection, 1, 0>(pLine, pAbove, next);
        }
        return AddSamples<kSelection, 0, 0>(pLine, pAbove, next);
    }

    // The samples after the first pixel: predictions plus differences.
    // kMembers components a scan interleaves in pixels of kStride samples, 0
    // for any number; a known number keeps the neighbours in registers from
    // one pixel to the next.
    template <int kSelection, int kMembers, int kStride, class Next>
    void AddSamples(uint16_t* pLine, const uint16_t* pAbove, Next& next)
    {
        constexpr size_t kKept = kMembers != 0 ? kMembers : 1;
        const size_t nMembers = kMembers != 0 ? kMembers : m_components.size();
        const size_t nStride = kStride != 0 ? kStride : m_nStride;
        const size_t nLine = size_t(m_nColumns) * nStride;
        const size_t* pComponents = m_components.data();
        Next source = next;
        size_t offsets[kKept];
        int32_t ra[kKept];
        int32_t rc[kKept];
        for (size_t m = 0; m < kKept; ++m)
        {
            offsets[m] = pComponents[m];
            ra[m] = pLine[offsets[m]];
            rc[m] = pAbove[offsets[m]];
        }
        for (size_t x = nStride; x < nLine; x += nStride)
        {
#pragma GCC unroll 3
            for (size_t m = 0; m < nMembers; ++m)
            {
                if constexpr (kMembers != 0)
                {
                    const size_t i = x + offsets[m];
                    const int32_t nRb = pAbove[i];
                    ra[m] =
                        static_cast<uint16_t>(PredictBy<kSelection>(ra[m], nRb, rc[m]) + source(m));
                    pLine[i] = static_cast<uint16_t>(ra[m]);
                    rc[m] = nRb;
                }
                else
                {
                    const size_t i = x + pComponents[m];
                    const int32_t nPrediction =
                        PredictBy<kSelection>(pLine[i - nStride], pAbove[i], pAbove[i - nStride]);
                    pLine[i] = static_cast<uint16_t>(nPrediction + source(m));
                }
            }
        }
        next = source;
    }

    const JpegHeaderReader& m_header;
    const JpegScan& m_scan;
    const JpegFrame& m_frame;
    LineSink& m_sink;
    size_t m_nStride;
    int32_t m_nColumns;
    EntropyReader m_reader;
    int m_nRowsPerInterval = 0;
    std::vector<size_t> m_components;
    std::vector<std::unique_ptr<DifferenceTable>> m_owned;
    std::vector<const DifferenceTable*> m_tables;
    // Whether the line's differences are decoded first (see DecodeLine).
    bool m_bPairs = false;
    // The differences of one line, in the order of the scan.
    std::vector<int32_t> m_differences;
};

// Samples were coded without their nAl lowest bits. Like the samples
// themselves, the result is taken modulo 2^16; values beyond the precision
// come only from damaged data and are left as they are.
uint16_t Restore(uint16_t nSample, int nAl)
{
    return static_cast<uint16_t>(nSample << nAl);
}

class SampleImageSink : public LineSink
{
public:
    explicit SampleImageSink(SampleImage& image) : m_image(image) {}

    void DoStart(const JpegFrame& frame) override
    {
        m_image.nRows = frame.nRows;
        m_image.nColumns = frame.nColumns;
        m_image.nComponents = static_cast<int32_t>(frame.components.size());
        m_image.nPrecision = frame.nPrecision;
        m_image.samples.resize(size_t(m_image.nRows) * size_t(m_image.nColumns) *
                               size_t(m_image.nComponents));
    }

    void DoPut(int32_t y, const uint16_t* pLine, const std::vector<size_t>& components,
               size_t nStride, int nAl) override
    {
        uint16_t* pOut = m_image.samples.data() + size_t(y) * size_t(m_image.nColumns) * nStride;
        for (const size_t c : components)
        {
            for (size_t i = c; i < size_t(m_image.nColumns) * nStride; i += nStride)
            {
                pOut[i] = Restore(pLine[i], nAl);
            }
        }
    }

private:
    SampleImage& m_image;
};

// One or two bytes a sample, low byte first, as the entries hand them out.
class LayoutSink : public LineSink
{
public:
    explicit LayoutSink(enSampleLayout enLayout)
        : m_nComponents(GetComponentCount(enLayout)),
          m_nBytes(GetBytesPerSample(enLayout) / m_nComponents)
    {
    }

    void DoStart(const JpegFrame& frame) override
    {
        if (frame.components.size() != m_nComponents || (m_nBytes == 1 && frame.nPrecision > 8))
        {
            return;
        }
        m_image.pixels =
            AllocateResult(size_t(frame.nRows) * size_t(frame.nColumns) * m_nComponents * m_nBytes);
        m_image.nRows = frame.nRows;
        m_image.nColumns = frame.nColumns;
    }

    void DoPut(int32_t y, const uint16_t* pLine, const std::vector<size_t>& components,
               size_t nStride, int nAl) override
    {
        const size_t nLine = size_t(m_image.nColumns) * nStride;
        uint8_t* pOut = m_image.pixels.get() + size_t(y) * nLine * m_nBytes;
        // A scan of every component writes the line in one pass; samples of
        // two bytes as they stand where the host's order is the output's.
        const bool bWhole = components.size() == nStride;
        if (std::endian::native == std::endian::little && bWhole && m_nBytes == 2 && nAl == 0)
        {
            std::memcpy(pOut, pLine, nLine * 2);
            return;
        }
        for (size_t m = 0; m < (bWhole ? 1 : components.size()); ++m)
        {
            const size_t nFirst = bWhole ? 0 : components[m];
            const size_t nStep = bWhole ? 1 : nStride;
            if (m_nBytes == 1)
            {
                PutSamples<1>(pOut, pLine, nFirst, nStep, nLine, nAl);
            }
            else
            {
                PutSamples<2>(pOut, pLine, nFirst, nStep, nLine, nAl);
            }
        }
    }

    bool IsReady() const { return m_image.IsValid(); }
    DecodedImage TakeImage() { return std::move(m_image); }

private:
    // Samples nFirst, nFirst + nStep, ... below nLine, kBytes bytes each.
    template <size_t kBytes>
    static void PutSamples(uint8_t* pOut, const uint16_t* pLine, size_t nFirst, size_t nStep,
                           size_t nLine, int nAl)
    {
        // Samples side by side take a loop the compiler runs on vectors, a
        // much shorter one without a point transform.
        if (nStep == 1 && nAl == 0)
        {
            for (size_t i = nFirst; i < nLine; ++i)
            {
                PutSample<kBytes>(pOut, i, pLine[i]);
            }
            return;
        }
        if (nStep == 1)
        {
            for (size_t i = nFirst; i < nLine; ++i)
            {
                PutSample<kBytes>(pOut, i, Restore(pLine[i], nAl));
            }
            return;
        }
        for (size_t i = nFirst; i < nLine; i += nStep)
        {
            PutSample<kBytes>(pOut, i, Restore(pLine[i], nAl));
        }
    }

    template <size_t kBytes> static void PutSample(uint8_t* pOut, size_t i, uint16_t nSample)
    {
        pOut[kBytes * i] = static_cast<uint8_t>(nSample);
        if constexpr (kBytes == 2)
        {
            pOut[2 * i + 1] = static_cast<uint8_t>(nSample >> 8);
        }
    }

    size_t m_nComponents;
    // Bytes of one sample of one component.
    size_t m_nBytes;
    DecodedImage m_image;
};

// Every scan of the stream into the sink; false when the sink could not
// take the frame.
template <class TSink> bool DoDecodeScans(ByteSpan stream, TSink& sink)
{
    JpegHeaderReader header(stream);
    std::vector<bool> decoded;
    while (header.DoReadToScan())
    {
        if (decoded.empty())
        {
            const JpegFrame& frame = header.GetFrame();
            CheckFrame(frame, stream.size());
            sink.DoStart(frame);
            if constexpr (std::is_same_v<TSink, LayoutSink>)
            {
                if (!sink.IsReady())
                {
                    return false;
                }
            }
            decoded.assign(frame.components.size(), false);
        }
        ScanDecoder scan(header, sink);
        header.SetPosition(scan.DoDecode());
        for (const JpegScan::Member& member : header.GetScan().members)
        {
            decoded[static_cast<size_t>(member.nComponent)] = true;
        }
    }
    if (decoded.empty() || std::find(decoded.begin(), decoded.end(), false) != decoded.end())
    {
        throw JpegFormatError("a component has no scan");
    }
    return true;
}
} // namespace

SampleImage LosslessDecoder::DoDecode(ByteSpan stream)
{
    SampleImage image;
    SampleImageSink sink(image);
    DoDecodeScans(stream, sink);
    return image;
}

DecodedImage LosslessDecoder::DoDecode(ByteSpan stream, enSampleLayout enLayout)
{
    LayoutSink sink(enLayout);
    return DoDecodeScans(stream, sink) ? sink.TakeImage() : DecodedImage{};
}

} // namespace quorex
