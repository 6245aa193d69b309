// A page's nesting checked on the tree the layout engine's parser builds
// from its markup, so that the bound holds for any markup, whatever a
// reading of the markup foresaw. The engine's parser is gumbo, called here
// as the engine calls it but that it records no errors (recording one
// copies the open elements). Its time grows with the square of the
// nesting, so it is given processor time in proportion to the markup's
// size and the bound, and stopped when that is spent. Where one of its
// checks of its own state fails, which would end the program, the parse
// is stopped too; the engine is given only markup this parse went through.
#pragma once

#include <gumbo.h>

#include <string>

enum class enParsedNesting
{
    Within,  // elements at most nMaxDepth below the page's body, with two
             // levels more for a table's body and row, and tables at most
             // nMaxTables within each other
    Beyond,  // deeper
    TooLong, // the parse took longer than such a tree would
    Failed   // one of the parser's checks of its own state failed
};

// A node's children in the parser's tree; null for text.
const GumboVector* ChildrenOf(const GumboNode* pNode);

// How the tree of the markup nests.
enParsedNesting ParseNesting(const std::string& markup, int nMaxDepth, int nMaxTables);

// The markup with its tree held within the bounds: the tags of the elements
// the tree holds beyond them are left out, a few times over where the
// parser builds another tree as deep from what they held; then, or where
// the parse took too long or failed, only the markup's text is kept. A log
// line says so.
std::string HoldParsedNesting(std::string markup, int nMaxDepth, int nMaxTables);
