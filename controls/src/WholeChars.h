// Texts cut to a number of bytes on a character's edge.
#pragma once

#include <cstddef>

// The bytes of the text's first whole characters of the ANSI code page that
// fit in nMaxBytes: a character that would not fit whole is left out rather
// than cut, so that the text never ends in half a character.
std::size_t WholeCharBytes(const char* pszText, std::size_t nMaxBytes);
