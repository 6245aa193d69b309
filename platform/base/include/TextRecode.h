// Text from one code page to another: the process ANSI code page and the
// UTF-8 that the display, the clipboard and printed documents take.
#pragma once

#include "PlatformBaseExport.h"
#include "WinTypes.h"

#include <string>

// Text from one code page to another; characters the target page cannot
// hold are left out, bytes that are no character of the source page become
// replacement characters.
PLATFORMBASE_API std::string Recode(const std::string& text, UINT from, UINT to);
