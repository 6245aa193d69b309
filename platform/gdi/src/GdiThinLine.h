// The stepping of a one-pixel line, for any pair of sinks: the painter
// hands its own sink types so that a line's pixels reach the surface without
// a virtual call each, shape coverage hands PixelSinks.
#pragma once

#include "WinGdi.h"

#include <algorithm>
#include <cstdint>
#include <type_traits>
#include <vector>

// Stepped pixels gathered into runs along a row before they reach the sink
// of the on or the off pixels.
template <class OnSink, class OffSink> class RunCollector
{
public:
    RunCollector(OnSink& on, OffSink& off) : m_on(on), m_off(off) {}
    ~RunCollector() { Flush(); }
    RunCollector(const RunCollector&) = delete;
    RunCollector& operator=(const RunCollector&) = delete;

    void Add(bool bOn, int x, int y)
    {
        // Runs join only within one sink; the same sink may take both.
        const void* sink = bOn ? static_cast<const void*>(&m_on) : static_cast<const void*>(&m_off);
        if (m_pSink == sink && y == m_y && x == m_x1)
            ++m_x1;
        else if (m_pSink == sink && y == m_y && x == m_x0 - 1)
            --m_x0;
        else
        {
            Flush();
            m_pSink = sink;
            m_bOn = bOn;
            m_y = y;
            m_x0 = x;
            m_x1 = x + 1;
        }
    }

private:
    void Flush()
    {
        if (m_pSink == nullptr)
            return;
        if (m_bOn)
            m_on.AddSpan(m_y, m_x0, m_x1);
        else
            m_off.AddSpan(m_y, m_x0, m_x1);
        m_pSink = nullptr;
    }

    OnSink& m_on;
    OffSink& m_off;
    const void* m_pSink = nullptr;
    bool m_bOn = true;
    int m_y = 0;
    int m_x0 = 0;
    int m_x1 = 0;
};

// Where the steps of a line are along its dash pattern: the pattern's
// element a step falls in and how far into it, carried from step to step.
// Without a pattern every step is on.
class DashPosition
{
public:
    // At the position at of the pattern, whose lengths add up to period.
    DashPosition(const std::vector<int>& pattern, std::int64_t period, std::int64_t at)
        : m_pattern(pattern)
    {
        if (period == 0)
            return;
        m_nInto = at % period;
        while (m_nInto >= pattern[m_k])
        {
            m_nInto -= pattern[m_k];
            ++m_k;
        }
    }
    bool IsOn() const { return m_k % 2 == 0; }
    void Step()
    {
        if (m_pattern.empty())
            return;
        ++m_nInto;
        while (m_nInto >= m_pattern[m_k])
        {
            m_nInto -= m_pattern[m_k];
            m_k = m_k + 1 < m_pattern.size() ? m_k + 1 : 0;
        }
    }

private:
    const std::vector<int>& m_pattern;
    std::size_t m_k = 0;
    std::int64_t m_nInto = 0;
};

// AddThinLine (GdiShapes.h) with the on and off pixels going to sinks of
// the given types.
template <class OnSink, class OffSink>
void StepThinLine(POINT a, POINT b, const RECT& bounds, const std::vector<int>& pattern,
                  int& styleOffset, OnSink& on, OffSink& off)
{
    const std::int64_t dx = std::int64_t(b.x) - a.x;
    const std::int64_t dy = std::int64_t(b.y) - a.y;
    const std::int64_t adx = dx < 0 ? -dx : dx;
    const std::int64_t ady = dy < 0 ? -dy : dy;
    const std::int64_t major = std::max(adx, ady);
    if (major == 0)
        return;
    const bool xMajor = adx >= ady;
    const int sMajor = (xMajor ? dx : dy) < 0 ? -1 : 1;
    const int sMinor = (xMajor ? dy : dx) < 0 ? -1 : 1;
    const std::int64_t minorExtent = xMajor ? ady : adx;
    const std::int64_t start = xMajor ? a.x : a.y;
    const std::int64_t lo = xMajor ? bounds.left : bounds.top;
    const std::int64_t hi = xMajor ? bounds.right : bounds.bottom;
    // Steps whose major coordinate falls inside the bounds.
    std::int64_t iFrom = 0;
    std::int64_t iTo = major;
    if (sMajor > 0)
    {
        iFrom = std::max<std::int64_t>(iFrom, lo - start);
        iTo = std::min<std::int64_t>(iTo, hi - start);
    }
    else
    {
        iFrom = std::max<std::int64_t>(iFrom, start - hi + 1);
        iTo = std::min<std::int64_t>(iTo, start - lo + 1);
    }
    std::int64_t period = 0;
    for (int length : pattern)
        period += length;
    // Step i lies round((2 i minorExtent + major) / (2 major)) off the major
    // axis: the quotient and remainder are carried from step to step.
    const std::int64_t denominator = 2 * major;
    std::int64_t minor = 0;
    std::int64_t remainder = 0;
    if (iFrom < iTo)
    {
        // Steps and extents take 33 bits each, their product 66.
        const __int128 numerator = 2 * __int128(iFrom) * minorExtent + major;
        minor = static_cast<std::int64_t>(numerator / denominator);
        remainder = static_cast<std::int64_t>(numerator % denominator);
    }
    // The major coordinate of every step lies inside the bounds; the minor
    // one is checked.
    const std::int64_t minorStart = xMajor ? a.y : a.x;
    const std::int64_t minorLo = xMajor ? bounds.top : bounds.left;
    const std::int64_t minorHi = xMajor ? bounds.bottom : bounds.right;
    // The coordinates, the dash position and the minor remainder are carried
    // from step to step.
    std::int64_t majorAt = start + sMajor * iFrom;
    std::int64_t minorAt = minorStart + sMinor * minor;
    const std::int64_t minorStep = 2 * minorExtent;
    DashPosition dash(pattern, period, styleOffset + iFrom);
    RunCollector<OnSink, OffSink> runs(on, off);
    // A solid line is all on: its steps need not move along a pattern.
    const auto stepAll = [&](auto dashed)
    {
        for (std::int64_t i = iFrom; i < iTo; ++i)
        {
            const bool bOn = !decltype(dashed)::value || dash.IsOn();
            if (minorAt >= minorLo && minorAt < minorHi)
            {
                if (xMajor)
                    runs.Add(bOn, int(majorAt), int(minorAt));
                else if (bOn) // a new row at every step: no run to join
                    on.AddSpan(int(majorAt), int(minorAt), int(minorAt) + 1);
                else
                    off.AddSpan(int(majorAt), int(minorAt), int(minorAt) + 1);
            }
            if constexpr (decltype(dashed)::value)
                dash.Step();
            majorAt += sMajor;
            remainder += minorStep;
            if (remainder >= denominator)
            {
                remainder -= denominator;
                minorAt += sMinor;
            }
        }
    };
    if (pattern.empty())
        stepAll(std::false_type{});
    else
        stepAll(std::true_type{});
    if (period > 0)
        styleOffset = int((styleOffset + major) % period);
}
