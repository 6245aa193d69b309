#include "HTMLParsedNesting.h"

#include "ControlLog.h"

#include <algorithm>
#include <chrono>
#include <csetjmp>
#include <csignal>
#include <cstddef>
#include <cstdlib>
#include <ctime>
#include <unistd.h>
#include <utility>
#include <vector>

namespace
{
using namespace std::chrono_literals;

// The parser's time: a share for any markup, and a share for each byte and
// level of the bound, some times what the parser takes on markup nested to
// the bound. The first share is some hundred times what the parser takes
// on small pages: the memory it asks for may come late now and then.
constexpr std::chrono::nanoseconds kParseTime = 100ms;
constexpr std::chrono::nanoseconds kParseTimePerByteAndLevel = 5ns;
// Times the tags beyond the bound are left out before only the markup's
// text is kept: without them the parser may yet build another tree, as
// deep, from what they held.
constexpr int kMaxRounds = 2;

// One block of the parser's memory, linked to the others so that all can
// be freed when the parse is stopped.
struct SBlock
{
    SBlock* pPrevious;
    SBlock* pNext;
};
constexpr std::size_t kBlockHeader = (sizeof(SBlock) + alignof(std::max_align_t) - 1) /
                                     alignof(std::max_align_t) * alignof(std::max_align_t);

// One parse, and the state the timer's signal reads. The signal jumps out
// of the parser, unless it comes while the parser's memory is taken or
// given back: the jump then waits until that is done. So does a failed
// check of the parser's own, which would end the program.
struct SParse
{
    sigjmp_buf jump;
    volatile std::sig_atomic_t bInParser = 0;
    volatile std::sig_atomic_t bInMemory = 0;
    volatile std::sig_atomic_t bStop = 0;
    volatile std::sig_atomic_t bFailed = 0;
    SBlock blocks{&blocks, &blocks};
};

thread_local SParse* t_pParse = nullptr;

// One of the real-time signals, which the suite uses for nothing else.
int ParseTimeSignal()
{
    return SIGRTMAX - 3;
}

struct sigaction g_previousAction;

void OnParseTime(int nSignal, siginfo_t* pInfo, void* pContext)
{
    SParse* pParse = t_pParse;
    if (pParse == nullptr || pInfo->si_code != SI_TIMER || pInfo->si_value.sival_ptr != pParse)
    {
        if (g_previousAction.sa_flags & SA_SIGINFO)
            g_previousAction.sa_sigaction(nSignal, pInfo, pContext);
        else if (g_previousAction.sa_handler != SIG_DFL && g_previousAction.sa_handler != SIG_IGN)
            g_previousAction.sa_handler(nSignal);
        return;
    }
    if (!pParse->bInParser)
        return;
    if (pParse->bInMemory)
    {
        pParse->bStop = 1;
        return;
    }
    siglongjmp(pParse->jump, 1);
}

bool InstallParseTimeHandler()
{
    struct sigaction action = {};
    action.sa_sigaction = OnParseTime;
    action.sa_flags = SA_SIGINFO | SA_RESTART;
    sigemptyset(&action.sa_mask);
    return sigaction(ParseTimeSignal(), &action, &g_previousAction) == 0;
}

struct sigaction g_previousAbortAction;

// The parser checks its state as it goes, and ends the program where a
// check fails (on some markup of drawings and formulas within tables);
// the markup is then refused. Anything else ends the program as it would
// have.
void OnParserAbort(int nSignal)
{
    SParse* pParse = t_pParse;
    if (pParse == nullptr || !pParse->bInParser || pParse->bInMemory)
    {
        sigaction(SIGABRT, &g_previousAbortAction, nullptr);
        raise(nSignal);
        return;
    }
    pParse->bFailed = 1;
    siglongjmp(pParse->jump, 1);
}

bool InstallParserAbortHandler()
{
    struct sigaction action = {};
    action.sa_handler = OnParserAbort;
    sigemptyset(&action.sa_mask);
    return sigaction(SIGABRT, &action, &g_previousAbortAction) == 0;
}

void* Allocate(void* pUser, std::size_t nSize)
{
    SParse& parse = *static_cast<SParse*>(pUser);
    parse.bInMemory = 1;
    auto* pBlock = static_cast<SBlock*>(std::malloc(kBlockHeader + nSize));
    if (pBlock != nullptr)
    {
        pBlock->pPrevious = &parse.blocks;
        pBlock->pNext = parse.blocks.pNext;
        parse.blocks.pNext->pPrevious = pBlock;
        parse.blocks.pNext = pBlock;
    }
    parse.bInMemory = 0;
    // The parser takes no failure: out of memory, the parse stops.
    if (parse.bInParser && (parse.bStop || pBlock == nullptr))
        siglongjmp(parse.jump, 1);
    return pBlock == nullptr ? nullptr : reinterpret_cast<char*>(pBlock) + kBlockHeader;
}

void Deallocate(void* pUser, void* pMemory)
{
    if (pMemory == nullptr)
        return;
    SParse& parse = *static_cast<SParse*>(pUser);
    parse.bInMemory = 1;
    auto* pBlock = reinterpret_cast<SBlock*>(static_cast<char*>(pMemory) - kBlockHeader);
    pBlock->pPrevious->pNext = pBlock->pNext;
    pBlock->pNext->pPrevious = pBlock->pPrevious;
    std::free(pBlock);
    parse.bInMemory = 0;
    if (parse.bInParser && parse.bStop)
        siglongjmp(parse.jump, 1);
}

// A timer of the thread's processor time, signalling the parse.
class CParseTimer
{
public:
    explicit CParseTimer(SParse& parse)
    {
        static const bool bHandled = InstallParseTimeHandler() && InstallParserAbortHandler();
        sigevent event = {};
        event.sigev_notify = SIGEV_THREAD_ID;
        event.sigev_signo = ParseTimeSignal();
        event.sigev_value.sival_ptr = &parse;
        // This C library names the thread only so (later ones add a name).
        event._sigev_un._tid = gettid();
        m_bCreated = bHandled && timer_create(CLOCK_THREAD_CPUTIME_ID, &event, &m_timer) == 0;
    }
    ~CParseTimer()
    {
        if (m_bCreated)
            timer_delete(m_timer);
    }
    CParseTimer(const CParseTimer&) = delete;
    CParseTimer& operator=(const CParseTimer&) = delete;

    // A timer that cannot be made leaves the parse unbounded in time, as
    // the engine's own parse is.
    void Start(std::chrono::nanoseconds time)
    {
        itimerspec spec = {};
        spec.it_value.tv_sec = static_cast<std::time_t>(time / 1s);
        spec.it_value.tv_nsec = static_cast<long>((time % 1s).count());
        if (m_bCreated)
            timer_settime(m_timer, 0, &spec, nullptr);
    }

private:
    timer_t m_timer{};
    bool m_bCreated = false;
};

// Parses the markup; null when the parse ran out of time or memory, or
// failed. Only
// plain data lives in this function, which the signal may jump back into.
GumboOutput* ParseWithin(SParse& parse, const GumboOptions& options, const std::string& markup,
                         CParseTimer& timer, std::chrono::nanoseconds time)
{
    if (sigsetjmp(parse.jump, 1) != 0)
        return nullptr;
    parse.bInParser = 1;
    timer.Start(time);
    GumboOutput* pOutput = gumbo_parse_with_options(&options, markup.data(), markup.size());
    parse.bInParser = 0;
    return pOutput;
}

// A stretch of the markup: a tag.
struct SSpan
{
    std::size_t nStart;
    std::size_t nEnd;
};

void AddSpan(const GumboStringPiece& tag, const std::string& markup, std::vector<SSpan>& spans)
{
    // The parser's own elements have no tag in the markup.
    if (tag.length == 0 || tag.data < markup.data() || tag.data >= markup.data() + markup.size())
        return;
    const auto nStart = static_cast<std::size_t>(tag.data - markup.data());
    spans.push_back(SSpan{nStart, std::min(nStart + tag.length, markup.size())});
}

bool IsElement(const GumboNode* pNode)
{
    return pNode->type == GUMBO_NODE_ELEMENT || pNode->type == GUMBO_NODE_TEMPLATE;
}

bool HoldsElements(const GumboNode* pNode)
{
    const GumboVector* pChildren = ChildrenOf(pNode);
    for (unsigned i = 0; pChildren != nullptr && i < pChildren->length; ++i)
        if (IsElement(static_cast<const GumboNode*>(pChildren->data[i])))
            return true;
    return false;
}

// Whether the tree goes beyond the bounds, and the tags to leave out then:
// those of the elements holding others deeper than the bound, so that what
// they hold goes into the one at the bound, and of the elements of a table
// within too many tables. Those of a formatting element the parser copied
// are the original's.
bool FindBeyond(const GumboNode* pDocument, const std::string& markup, int nMaxDepth,
                int nMaxTables, std::vector<SSpan>& spans)
{
    // The root is at level 0, the body at 1; a table's body and row may
    // lie two levels below the bound.
    const int nMaxLevel = nMaxDepth + 1;
    const int nMaxLevelAround = nMaxLevel + 2;
    struct SVisit
    {
        const GumboNode* pNode;
        int nLevel;
        int nTables;
    };
    bool bBeyond = false;
    std::vector<SVisit> pending{{pDocument, -1, 0}};
    while (!pending.empty())
    {
        const SVisit visit = pending.back();
        pending.pop_back();
        const GumboVector* pChildren = ChildrenOf(visit.pNode);
        if (pChildren == nullptr)
            continue;
        for (unsigned i = 0; i < pChildren->length; ++i)
        {
            const auto* pChild = static_cast<const GumboNode*>(pChildren->data[i]);
            if (!IsElement(pChild))
                continue;
            const GumboElement& element = pChild->v.element;
            const int nLevel = visit.nLevel + 1;
            const int nTables = visit.nTables + (element.tag == GUMBO_TAG_TABLE &&
                                                 element.tag_namespace == GUMBO_NAMESPACE_HTML);
            bBeyond = bBeyond || nLevel > nMaxLevelAround || nTables > nMaxTables;
            if (nTables > nMaxTables || (nLevel > nMaxLevel && HoldsElements(pChild)))
            {
                AddSpan(element.original_tag, markup, spans);
                AddSpan(element.original_end_tag, markup, spans);
            }
            pending.push_back(SVisit{pChild, nLevel, nTables});
        }
    }
    return bBeyond;
}

// Parses the markup within the time given and finds the tags of its tree's
// elements beyond the bounds.
enParsedNesting CheckParsed(const std::string& markup, int nMaxDepth, int nMaxTables,
                            std::vector<SSpan>& beyond)
{
    const std::chrono::nanoseconds time = kParseTime + kParseTimePerByteAndLevel *
                                                           static_cast<long long>(markup.size()) *
                                                           std::max(nMaxDepth, 1);
    SParse parse;
    GumboOptions options = kGumboDefaultOptions;
    // Recording the parse errors copies the open elements for each one.
    options.max_errors = 0;
    options.allocator = Allocate;
    options.deallocator = Deallocate;
    options.userdata = &parse;
    GumboOutput* pOutput = nullptr;
    {
        CParseTimer timer(parse);
        t_pParse = &parse;
        pOutput = ParseWithin(parse, options, markup, timer, time);
        parse.bInParser = 0;
        t_pParse = nullptr;
    }
    if (pOutput == nullptr)
    {
        for (SBlock* pBlock = parse.blocks.pNext; pBlock != &parse.blocks;)
            std::free(std::exchange(pBlock, pBlock->pNext));
        return parse.bFailed ? enParsedNesting::Failed : enParsedNesting::TooLong;
    }
    const bool bBeyond = FindBeyond(pOutput->document, markup, nMaxDepth, nMaxTables, beyond);
    gumbo_destroy_output(&options, pOutput);
    return bBeyond ? enParsedNesting::Beyond : enParsedNesting::Within;
}

// The markup without the tags given.
std::string Without(const std::string& markup, std::vector<SSpan> spans)
{
    std::sort(spans.begin(), spans.end(),
              [](const SSpan& a, const SSpan& b) { return a.nStart < b.nStart; });
    std::string kept;
    std::size_t nAt = 0;
    for (const SSpan& span : spans)
    {
        if (span.nStart >= nAt)
            kept.append(markup, nAt, span.nStart - nAt);
        nAt = std::max(nAt, span.nEnd);
    }
    kept.append(markup, nAt);
    return kept;
}

// Only the markup's text: with no tag, nothing nests.
std::string TextOf(const std::string& markup)
{
    std::string text;
    bool bTagsEnd = false;
    for (std::size_t i = 0; i < markup.size();)
    {
        const std::size_t nTag = std::min(markup.find('<', i), markup.size());
        text.append(markup, i, nTag - i);
        if (nTag == markup.size())
            break;
        const std::size_t nTagEnd = bTagsEnd ? std::string::npos : markup.find('>', nTag);
        bTagsEnd = nTagEnd == std::string::npos;
        if (bTagsEnd)
        {
            text += "&lt;";
            i = nTag + 1;
        }
        else
            i = nTagEnd + 1;
    }
    return text;
}
} // namespace

const GumboVector* ChildrenOf(const GumboNode* pNode)
{
    if (pNode->type == GUMBO_NODE_DOCUMENT)
        return &pNode->v.document.children;
    if (pNode->type == GUMBO_NODE_ELEMENT || pNode->type == GUMBO_NODE_TEMPLATE)
        return &pNode->v.element.children;
    return nullptr;
}

enParsedNesting ParseNesting(const std::string& markup, int nMaxDepth, int nMaxTables)
{
    std::vector<SSpan> beyond;
    return CheckParsed(markup, nMaxDepth, nMaxTables, beyond);
}

namespace
{
const char* WhyOnlyText(enParsedNesting parsed)
{
    switch (parsed)
    {
    case enParsedNesting::TooLong:
        return "the page took its parser too long: only its text is shown";
    case enParsedNesting::Failed:
        return "the page's parser failed on it: only its text is shown";
    default:
        return "the page's tree nests too deep: only its text is shown";
    }
}
} // namespace

std::string HoldParsedNesting(std::string markup, int nMaxDepth, int nMaxTables)
{
    for (int nRounds = 0;; ++nRounds)
    {
        std::vector<SSpan> beyond;
        const enParsedNesting parsed = CheckParsed(markup, nMaxDepth, nMaxTables, beyond);
        if (parsed == enParsedNesting::Within)
            return markup;
        if (parsed != enParsedNesting::Beyond || nRounds == kMaxRounds || beyond.empty())
        {
            LogControlFailure("LimitNesting", WhyOnlyText(parsed));
            return TextOf(markup);
        }
        LogControlFailure("LimitNesting", "the page's tree nests deeper than its markup's "
                                          "reading foresaw: the tags beyond the bound are "
                                          "left out");
        markup = Without(markup, std::move(beyond));
    }
}
