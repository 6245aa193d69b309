// Bytes kept in pages of their own, which go back to the system the moment
// the object goes. The process heap keeps the blocks a program frees for
// its next allocations (HeapPolicy), which suits buffers made again and
// again, not large data handed to other programs once and then dropped.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

class CPageBytes
{
public:
    // A copy of the bytes; std::bad_alloc when no pages can be had.
    explicit CPageBytes(std::span<const std::uint8_t> bytes);
    ~CPageBytes();
    CPageBytes(const CPageBytes&) = delete;
    CPageBytes& operator=(const CPageBytes&) = delete;

    const std::uint8_t* data() const { return m_pBytes; }
    std::size_t size() const { return m_nSize; }

private:
    std::uint8_t* m_pBytes = nullptr;
    std::size_t m_nSize = 0;
};
