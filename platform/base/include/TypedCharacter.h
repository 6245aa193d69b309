// Characters typed in several bytes. A character of the ANSI code page that
// takes more than one byte comes as one WM_CHAR per byte; the edit controls
// and the controls that check what is typed gather the bytes into whole
// characters with these.
#pragma once

#include "PlatformBaseExport.h"

#include <cstddef>
#include <string>

// The number of bytes the character starting with this byte takes in the
// ANSI code page (1 when the byte starts no longer character).
PLATFORMBASE_API std::size_t AnsiCharLength(unsigned char chLead);

// Collects the bytes of one typed character in partial and, once the last
// came, hands the whole character over in typed and returns true.
PLATFORMBASE_API bool GatherTypedChar(std::string& partial, unsigned char ch, std::string& typed);
