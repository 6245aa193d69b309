#include "HTMLTableNesting.h"

#include "ControlLog.h"

#include <string>
#include <utility>
#include <vector>

namespace
{
// Wins over every other declaration of the display, the page's own
// important ones included, as the element's own style comes last.
constexpr char kBlockStyle[] = "display:block !important";

bool IsTable(litehtml::style_display display)
{
    return display == litehtml::display_table || display == litehtml::display_inline_table;
}

bool IsTablePart(litehtml::style_display display)
{
    switch (display)
    {
    case litehtml::display_table:
    case litehtml::display_inline_table:
    case litehtml::display_table_caption:
    case litehtml::display_table_cell:
    case litehtml::display_table_column:
    case litehtml::display_table_column_group:
    case litehtml::display_table_footer_group:
    case litehtml::display_table_header_group:
    case litehtml::display_table_row:
    case litehtml::display_table_row_group:
        return true;
    default:
        return false;
    }
}

// The table parts within more tables than the bound, each within its own
// table: as they nest in the tree, a part within a table past the bound is
// past it too.
std::vector<litehtml::element::ptr> PartsPastTheBound(litehtml::document& document, int nMaxTables)
{
    std::vector<litehtml::element::ptr> parts;
    // Each element with the number of tables around it.
    std::vector<std::pair<litehtml::element::ptr, int>> pending{{document.root(), 0}};
    while (!pending.empty())
    {
        const auto [pElement, nAround] = std::move(pending.back());
        pending.pop_back();
        if (pElement == nullptr)
            continue;
        const litehtml::style_display display = pElement->get_display();
        const int nTables = nAround + (IsTable(display) ? 1 : 0);
        if (nTables > nMaxTables && IsTablePart(display))
            parts.push_back(pElement);
        const int nChildren = static_cast<int>(pElement->get_children_count());
        for (int i = 0; i < nChildren; ++i)
            pending.emplace_back(pElement->get_child(i), nTables);
    }
    return parts;
}

void GiveStyle(litehtml::element& element, const std::string& style)
{
    element.set_attr("style", style.c_str());
    // Its own styles only: the children keep theirs.
    element.parse_styles(true);
}
} // namespace

void LimitTableNesting(litehtml::document& document, int nMaxTables)
{
    const std::vector<litehtml::element::ptr> parts = PartsPastTheBound(document, nMaxTables);
    if (parts.empty())
        return;
    for (const litehtml::element::ptr& pPart : parts)
    {
        const char* pszOwn = pPart->get_attr("style");
        GiveStyle(*pPart, std::string(pszOwn != nullptr ? pszOwn : "") + ";" + kBlockStyle);
        // An open quote in its own style swallows what follows: the block
        // display alone then.
        if (IsTablePart(pPart->get_display()))
            GiveStyle(*pPart, kBlockStyle);
    }
    LogControlFailure(
        "LimitTableNesting",
        ("tables nested more than " + std::to_string(nMaxTables) + " deep are laid out as blocks")
            .c_str());
}
