// libFuzzer target of the bound the web view puts on a page's nesting:
// every input is read as a page's markup and bounded as the web view bounds
// it before its layout engine reads it (with low bounds, which a fuzzer
// reaches). The engine's parser must then build no element nested deeper
// than the bound allows, and no table within more tables; and a page whose
// own tree stays within the bound must reach the engine as it came.
#include "HTMLNesting.h"
#include "HTMLParsedNesting.h"

#include <gumbo.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace
{
constexpr int kMaxDepth = 24;
constexpr int kMaxTables = 3;
// Below the body, the bound and a table's body and row the parser puts in
// unasked.
constexpr int kMaxBelowBody = kMaxDepth + 2;

bool IsTable(const GumboNode* pNode)
{
    return pNode->type == GUMBO_NODE_ELEMENT && pNode->v.element.tag == GUMBO_TAG_TABLE &&
           pNode->v.element.tag_namespace == GUMBO_NAMESPACE_HTML;
}

// Whether the parser's tree of the markup stays within the bounds.
bool IsWithin(const std::string& markup)
{
    GumboOptions options = kGumboDefaultOptions;
    options.max_errors = 0;
    GumboOutput* pOutput = gumbo_parse_with_options(&options, markup.data(), markup.size());
    // Each node with its elements' level (the root's 0, the body's 1) and
    // the tables around it and itself.
    struct SVisit
    {
        const GumboNode* pNode;
        int nLevel;
        int nTables;
    };
    bool bWithin = true;
    std::vector<SVisit> pending{{pOutput->document, -1, 0}};
    while (!pending.empty() && bWithin)
    {
        const SVisit visit = pending.back();
        pending.pop_back();
        const int nTables = visit.nTables + IsTable(visit.pNode);
        const bool bElement =
            visit.pNode->type == GUMBO_NODE_ELEMENT || visit.pNode->type == GUMBO_NODE_TEMPLATE;
        bWithin = !bElement || (visit.nLevel - 1 <= kMaxBelowBody && nTables <= kMaxTables);
        if (const GumboVector* pChildren = ChildrenOf(visit.pNode))
            for (unsigned i = 0; i < pChildren->length; ++i)
                pending.push_back(SVisit{static_cast<const GumboNode*>(pChildren->data[i]),
                                         visit.nLevel + 1, nTables});
    }
    gumbo_destroy_output(&options, pOutput);
    return bWithin;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string page(reinterpret_cast<const char*>(data), size);
    const std::string markup = LimitNesting(page, kMaxDepth, kMaxTables);
    if (!IsWithin(markup))
        std::abort();
    // The page's own tree, where the parser went through it (it fails on
    // some markup, ending the program): the bound judges it as it is, and
    // one within comes through whole. The parse the bound checks a page on
    // has its time, which it may have taken too long on once.
    const enParsedNesting parsed = ParseNesting(page, kMaxDepth, kMaxTables);
    if (parsed == enParsedNesting::Within || parsed == enParsedNesting::Beyond)
    {
        const bool bWithin = IsWithin(page);
        if (bWithin != (parsed == enParsedNesting::Within) ||
            (bWithin && markup != page && LimitNesting(page, kMaxDepth, kMaxTables) != page))
            std::abort();
    }
    return 0;
}
