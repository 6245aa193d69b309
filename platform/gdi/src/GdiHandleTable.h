// The set of live addresses behind handles (GDI objects, DCs): every call
// checks its handles against it, so a lookup is a probe or two of an open
// table, and adding or removing an address allocates nothing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class GdiHandleTable
{
public:
    bool Contains(const void* p) const
    {
        if (p == nullptr || m_slots.empty())
            return false;
        if (p == m_pLastFound)
            return true;
        for (std::size_t i = Home(p);; i = (i + 1) & m_nMask)
        {
            if (m_slots[i] == p)
            {
                m_pLastFound = p;
                return true;
            }
            if (m_slots[i] == nullptr)
                return false;
        }
    }
    void Insert(const void* p)
    {
        if (2 * (m_nCount + 1) > m_slots.size())
            Grow();
        std::size_t i = Home(p);
        for (; m_slots[i] != nullptr; i = (i + 1) & m_nMask)
        {
            if (m_slots[i] == p)
                return;
        }
        m_slots[i] = p;
        ++m_nCount;
    }
    void Erase(const void* p)
    {
        if (p == nullptr || m_slots.empty())
            return;
        if (p == m_pLastFound)
            m_pLastFound = nullptr;
        std::size_t i = Home(p);
        for (; m_slots[i] != p; i = (i + 1) & m_nMask)
        {
            if (m_slots[i] == nullptr)
                return;
        }
        // Entries after the hole that probed past it move back into it, so
        // that a probe still stops only at the end of its run.
        for (std::size_t j = (i + 1) & m_nMask; m_slots[j] != nullptr; j = (j + 1) & m_nMask)
        {
            const std::size_t home = Home(m_slots[j]);
            const bool bStaysAfterHole = i <= j ? (i < home && home <= j) : (i < home || home <= j);
            if (bStaysAfterHole)
                continue;
            m_slots[i] = m_slots[j];
            i = j;
        }
        m_slots[i] = nullptr;
        --m_nCount;
    }

private:
    std::size_t Home(const void* p) const
    {
        const auto bits = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(p));
        return static_cast<std::size_t>((bits * 0x9E3779B97F4A7C15ull) >> m_nShift) & m_nMask;
    }
    void Grow()
    {
        std::vector<const void*> old(m_slots.size() < 16 ? 32 : 2 * m_slots.size(), nullptr);
        old.swap(m_slots);
        m_nMask = m_slots.size() - 1;
        m_nShift = 64;
        for (std::size_t n = m_slots.size(); n > 1; n /= 2)
            --m_nShift;
        m_nCount = 0;
        for (const void* p : old)
        {
            if (p != nullptr)
                Insert(p);
        }
    }

    std::vector<const void*> m_slots;
    std::size_t m_nMask = 0;
    int m_nShift = 64;
    std::size_t m_nCount = 0;
    // Calls mostly look up the handle they looked up last (a DC drawn on
    // call after call): it is kept while it stays in the table.
    mutable const void* m_pLastFound = nullptr;
};
