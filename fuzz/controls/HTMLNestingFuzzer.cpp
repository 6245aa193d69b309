// libFuzzer target of the bound the web view puts on a page's nesting:
// every input is read as a page's markup and bounded as the web view bounds
// it before its layout engine reads it (with low bounds, which a fuzzer
// reaches), and the engine's parser must then build no element nested
// deeper than the bound allows, and no table within more tables.
#include "HTMLNesting.h"

#include <gumbo.h>

#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <utility>
#include <vector>

namespace
{
constexpr int kMaxDepth = 24;
constexpr int kMaxTables = 3;
// The document, its root and body, a table's body and row the parser puts
// in unasked, and the text or empty element at the bottom.
constexpr int kAround = 6;

const GumboVector* ChildrenOf(const GumboNode* pNode)
{
    if (pNode->type == GUMBO_NODE_DOCUMENT)
        return &pNode->v.document.children;
    if (pNode->type == GUMBO_NODE_ELEMENT || pNode->type == GUMBO_NODE_TEMPLATE)
        return &pNode->v.element.children;
    return nullptr;
}

bool IsTable(const GumboNode* pNode)
{
    return pNode->type == GUMBO_NODE_ELEMENT && pNode->v.element.tag == GUMBO_TAG_TABLE &&
           pNode->v.element.tag_namespace == GUMBO_NAMESPACE_HTML;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string markup = LimitNesting(
        std::string_view(reinterpret_cast<const char*>(data), size), kMaxDepth, kMaxTables);
    GumboOptions options = kGumboDefaultOptions;
    options.max_errors = 0;
    GumboOutput* pOutput = gumbo_parse_with_options(&options, markup.data(), markup.size());
    // Each node with its depth and the tables around it and itself.
    struct SVisit
    {
        const GumboNode* pNode;
        int nDepth;
        int nTables;
    };
    std::vector<SVisit> pending{{pOutput->document, 1, 0}};
    while (!pending.empty())
    {
        const SVisit visit = pending.back();
        pending.pop_back();
        const int nTables = visit.nTables + IsTable(visit.pNode);
        if (visit.nDepth > kMaxDepth + kAround || nTables > kMaxTables)
            std::abort();
        if (const GumboVector* pChildren = ChildrenOf(visit.pNode))
            for (unsigned i = 0; i < pChildren->length; ++i)
                pending.push_back(SVisit{static_cast<const GumboNode*>(pChildren->data[i]),
                                         visit.nDepth + 1, nTables});
    }
    gumbo_destroy_output(&options, pOutput);
    return 0;
}
