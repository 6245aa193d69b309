// The markup of a page bounded in how deep its elements nest before the
// layout engine reads it. The engine's parser, its element tree and its
// layout take time with the square of the nesting and stack with the
// nesting, so a page of some thousands of unclosed tags took minutes and
// gigabytes, and ended in a stack overflow; and the engine lays out the
// content of a table within tables again for every table around it, so
// that its time more than doubles with every table. Browsers bound the
// nesting too, at a few hundred levels. A page whose tree, as the engine's
// parser builds it, nests within the bound reaches the engine as it came.
// Another is read once as the engine's parser reads it, following which
// elements are open at each point (those its rules close and open without
// tags as well); the tags of an element that would open deeper than the
// bound, or of a table within as many tables as they may nest, are left
// out, and what the element holds goes into the one at the bound. Where
// that reading missed one of the parser's ways, the tree the parser builds
// from what it wrote still holds the bound (HTMLParsedNesting.h).
#pragma once

#include <string>
#include <string_view>

// The deepest the elements of a page nest, below the page's root and body,
// and the most tables nested in one another.
constexpr int kMaxHTMLNesting = 200;
constexpr int kMaxHTMLTableNesting = 6;

std::string LimitNesting(std::string_view html, int nMaxDepth = kMaxHTMLNesting,
                         int nMaxTables = kMaxHTMLTableNesting);
