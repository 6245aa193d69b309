// A page's markup read as the layout engine's parser reads it: where a
// tag ends and what it says, where a comment ends, and where the text of an
// element that holds only text (a script, a style, a title...) ends.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

struct SHTMLTag
{
    std::string name;             // in lower case
    std::string_view attributes;  // as written, from the name to the '>'
    bool bSelfClosing = false;    // ends with "/>"
    bool bPresentational = false; // has a colour, face or size attribute
    std::string encoding;         // its encoding attribute, in lower case
    std::size_t nEnd = 0;         // past the '>'
};

bool IsHTMLSpace(char ch);

// The tag whose name starts at nAt; false when the markup ends within it
// (the parser then drops it).
bool ReadHTMLTag(std::string_view html, std::size_t nAt, SHTMLTag& tag);

// Where the comment whose text starts at nAt (past "<!--") ends.
std::size_t HTMLCommentEnd(std::string_view html, std::size_t nAt);

// Where the text of the element named, starting at nAt, ends: at the
// element's own end tag, or the end of the markup.
std::size_t HTMLRawTextEnd(std::string_view html, std::size_t nAt, std::string_view name);
