#include "WholeChars.h"

#include "WinMbString.h"

std::size_t WholeCharBytes(const char* pszText, std::size_t nMaxBytes)
{
    const auto* pBegin = reinterpret_cast<const unsigned char*>(pszText);
    const unsigned char* pEnd = pBegin;
    while (*pEnd != '\0')
    {
        const unsigned char* pNext = _mbsinc(pEnd);
        if (static_cast<std::size_t>(pNext - pBegin) > nMaxBytes)
            break;
        pEnd = pNext;
    }
    return static_cast<std::size_t>(pEnd - pBegin);
}
