// The tables of a page's document bounded in how deep they nest, whatever
// makes them tables: the markup's own or blocks that a style sheet shows as
// tables. The layout engine lays out the content of a table again for every
// table around it, so that its time grows some threefold with every table
// and a page of twenty styled tables took minutes; the markup's bound does
// not see styles. Past the bound, tables and their parts (the groups, rows,
// columns, cells and captions, those the engine makes without tags too) are
// laid out as ordinary blocks.
#pragma once

#include <litehtml/litehtml.h>

// On a document made and not yet laid out; what lies within the bound is
// left as it is. The display is given in the element's own style, which
// the engine reads again whenever it works the styles out anew (the view
// resized across a media query, the pointer over an element).
void LimitTableNesting(litehtml::document& document, int nMaxTables);
