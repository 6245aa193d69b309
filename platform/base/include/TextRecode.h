// Text from one code page to another: the process ANSI code page and the
// UTF-8 that the display, the clipboard and printed documents take; and
// text from one convention of line ends to another.
#pragma once

#include "PlatformBaseExport.h"
#include "WinTypes.h"

#include <string>

// Text from one code page to another; characters the target page cannot
// hold are left out, bytes that are no character of the source page become
// replacement characters.
PLATFORMBASE_API std::string Recode(const std::string& text, UINT from, UINT to);

// The text with every line end in it (CR LF, a lone CR, a lone LF) written
// as pszLineEnd: CR LF in the clipboard's text, LF in other X programs' text,
// CR in the rich edit's paragraphs.
PLATFORMBASE_API std::string WithLineEnds(const std::string& text, const char* pszLineEnd);
