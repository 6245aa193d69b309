#include "PageBytes.h"

#include <sys/mman.h>

#include <cstring>
#include <new>

CPageBytes::CPageBytes(std::span<const std::uint8_t> bytes) : m_nSize(bytes.size())
{
    if (m_nSize == 0)
        return;
    // Every page is written at once: they come with the one call rather
    // than with a fault each.
    void* p = mmap(nullptr, m_nSize, PROT_READ | PROT_WRITE,
                   MAP_PRIVATE | MAP_ANONYMOUS | MAP_POPULATE, -1, 0);
    if (p == MAP_FAILED)
        throw std::bad_alloc();
    m_pBytes = static_cast<std::uint8_t*>(p);
    std::memcpy(m_pBytes, bytes.data(), m_nSize);
}

CPageBytes::~CPageBytes()
{
    if (m_pBytes != nullptr)
        munmap(m_pBytes, m_nSize);
}
