#include "HTMLNesting.h"

#include "HTMLParsedNesting.h"
#include "HTMLTokens.h"

#include <algorithm>
#include <initializer_list>
#include <unordered_map>
#include <utility>
#include <vector>

namespace
{
// What the parser's rules do with an element, by its name.
enum : unsigned
{
    kVoid = 1u << 0,             // holds nothing and has no end tag
    kRawText = 1u << 1,          // holds text up to its own end tag
    kClosesP = 1u << 2,          // closes an open paragraph
    kSpecial = 1u << 3,          // ends the search for another element's start
    kScope = 1u << 4,            // bounds what an end tag reaches below it
    kTableScope = 1u << 5,       // bounds what a table's tags reach below it
    kFormatting = 1u << 6,       // opened again where closed without its end tag
    kMarker = 1u << 7,           // the formatting elements within close with it
    kHeading = 1u << 8,          // h1 to h6
    kHeadContent = 1u << 9,      // goes to the head: a frame set may still follow
    kBreaksOut = 1u << 10,       // ends a drawing or formula around it
    kKeepsClosed = 1u << 11,     // formatting elements closed stay so before it
    kTablePart = 1u << 12,       // within a table only
    kCell = 1u << 13,            // td, th
    kIntegration = 1u << 14,     // a drawing's or formula's element holding HTML
    kTextIntegration = 1u << 15, // a formula's text: HTML but for its glyphs
};

using RuleTable = std::unordered_map<std::string_view, unsigned>;

const RuleTable& HtmlRules()
{
    static const RuleTable rules = []
    {
        RuleTable table;
        const auto add = [&table](unsigned nRules, std::initializer_list<std::string_view> names)
        {
            for (const std::string_view name : names)
                table[name] |= nRules;
        };
        add(kVoid, {"area",  "base", "basefont", "bgsound", "br",    "col",     "embed",
                    "frame", "hr",   "image",    "img",     "input", "isindex", "keygen",
                    "link",  "meta", "param",    "source",  "track", "wbr"});
        add(kRawText, {"iframe", "noembed", "noframes", "plaintext", "script", "style", "textarea",
                       "title", "xmp"});
        add(kClosesP,
            {"address", "article", "aside",  "blockquote", "center",    "dd",       "details",
             "dialog",  "dir",     "div",    "dl",         "dt",        "fieldset", "figcaption",
             "figure",  "footer",  "h1",     "h2",         "h3",        "h4",       "h5",
             "h6",      "header",  "hgroup", "hr",         "li",        "listing",  "main",
             "menu",    "nav",     "ol",     "p",          "plaintext", "pre",      "section",
             "summary", "ul",      "xmp"});
        add(kSpecial,
            {"address",  "applet",     "area",     "article",  "aside",      "base",     "basefont",
             "bgsound",  "blockquote", "body",     "br",       "button",     "caption",  "center",
             "col",      "colgroup",   "dd",       "details",  "dialog",     "dir",      "div",
             "dl",       "dt",         "embed",    "fieldset", "figcaption", "figure",   "footer",
             "form",     "frame",      "frameset", "h1",       "h2",         "h3",       "h4",
             "h5",       "h6",         "head",     "header",   "hgroup",     "hr",       "html",
             "iframe",   "image",      "img",      "input",    "isindex",    "keygen",   "li",
             "link",     "listing",    "main",     "marquee",  "menu",       "menuitem", "meta",
             "nav",      "noembed",    "noframes", "noscript", "object",     "ol",       "p",
             "param",    "plaintext",  "pre",      "script",   "search",     "section",  "select",
             "source",   "style",      "summary",  "table",    "tbody",      "td",       "template",
             "textarea", "tfoot",      "th",       "thead",    "title",      "tr",       "track",
             "ul",       "wbr",        "xmp"});
        add(kScope,
            {"applet", "caption", "html", "marquee", "object", "table", "td", "template", "th"});
        add(kTableScope, {"html", "table", "template"});
        add(kFormatting, {"a", "b", "big", "code", "em", "font", "i", "nobr", "s", "small",
                          "strike", "strong", "tt", "u"});
        add(kMarker, {"applet", "caption", "marquee", "object", "td", "template", "th"});
        add(kHeading, {"h1", "h2", "h3", "h4", "h5", "h6"});
        add(kHeadContent, {"base", "basefont", "bgsound", "head", "html", "link", "meta",
                           "noframes", "script", "style", "title"});
        add(kBreaksOut,
            {"b",      "big",  "blockquote", "body",  "br",   "center", "code",    "dd",   "div",
             "dl",     "dt",   "em",         "embed", "h1",   "h2",     "h3",      "h4",   "h5",
             "h6",     "head", "hr",         "i",     "img",  "li",     "listing", "menu", "meta",
             "nobr",   "ol",   "p",          "pre",   "ruby", "s",      "small",   "span", "strong",
             "strike", "sub",  "sup",        "table", "tt",   "u",      "ul",      "var"});
        add(kKeepsClosed, {"body",   "caption", "col",      "colgroup", "form", "frame", "frameset",
                           "iframe", "noembed", "param",    "rb",       "rp",   "rt",    "rtc",
                           "source", "table",   "template", "textarea", "tr",   "track"});
        add(kTablePart,
            {"caption", "col", "colgroup", "tbody", "td", "tfoot", "th", "thead", "tr"});
        add(kCell, {"td", "th"});
        return table;
    }();
    return rules;
}

unsigned HtmlRulesOf(std::string_view name)
{
    const auto it = HtmlRules().find(name);
    return it == HtmlRules().end() ? 0u : it->second;
}

enum class enSpace
{
    Html,
    Svg, // a drawing's
    Math // a formula's
};

// A drawing's or formula's element: a drawing's texts and descriptions
// hold HTML, and so do a formula's texts and an annotation that says so.
unsigned ForeignRulesOf(enSpace space, std::string_view name, std::string_view encoding)
{
    if (space == enSpace::Svg)
        return name == "foreignobject" || name == "desc" || name == "title"
                   ? kIntegration | kSpecial | kScope
                   : 0u;
    if (name == "mi" || name == "mo" || name == "mn" || name == "ms" || name == "mtext")
        return kTextIntegration | kSpecial | kScope;
    if (name != "annotation-xml")
        return 0u;
    return encoding == "text/html" || encoding == "application/xhtml+xml"
               ? kIntegration | kSpecial | kScope
               : kSpecial | kScope;
}

// Follows the elements the parser holds open through the markup, and
// writes the markup out with none nested deeper than the bound. It decides
// what the parser would close and writes those end tags itself, and opens
// again with start tags the formatting elements the parser would: the
// parser is then left nothing to close or open on its own, and holds open
// what is followed here, or less. Start and end tags the parser lets go
// are left out; so are those of elements that would open beyond the bound.
class CNestingLimiter
{
public:
    CNestingLimiter(std::string_view html, int nMaxDepth, int nMaxTables)
        : m_html(html), m_nMaxDepth(nMaxDepth), m_nMaxTables(nMaxTables)
    {
    }

    std::string Run()
    {
        m_out.reserve(m_html.size() + m_html.size() / 8);
        std::size_t i = 0;
        while (i < m_html.size())
        {
            const std::size_t nTag = std::min(m_html.find('<', i), m_html.size());
            TakeText(m_html.substr(i, nTag - i));
            m_out += m_html.substr(i, nTag - i);
            i = nTag < m_html.size() ? Markup(nTag) : nTag;
        }
        return std::move(m_out);
    }

private:
    struct SOpen
    {
        std::string name;
        std::string_view attributes; // as written, to open it again
        unsigned rules;
        enSpace space;
        // A formatting element's place among those opened: the parser
        // takes the latest of a name first; 0 for one not to open again.
        unsigned nOrder = 0;
        // What a template's first tag made of it.
        enum class enContent
        {
            None,
            Columns,
            Other
        } content = enContent::None;
    };
    // A formatting element closed without its end tag, to open again; or
    // the mark of where a cell or the like began.
    struct SClosed
    {
        std::string name;
        std::string_view attributes;
        bool bMarker;
        unsigned nOrder = 0;
    };
    enum class enEnd
    {
        Written, // the end tags of what it closes are written in its place
        Kept,    // written as it came
        Moved,   // written as it came, the element closed by the parser's moves
        Dropped  // left out
    };

    static bool IsTable(const SOpen& open)
    {
        return open.space == enSpace::Html && open.name == "table";
    }

    static int Weight(const SOpen& open)
    {
        // A table may hold a body and a row the parser puts in unasked.
        return IsTable(open) ? 3 : 1;
    }

    // Within a table left out, its parts are left out too.
    bool IsInTableLeftOut() const
    {
        const auto it = m_dropped.find("table");
        return it != m_dropped.end() && it->second > 0;
    }

    // Reads what starts with '<' at nAt; returns where reading goes on.
    std::size_t Markup(std::size_t nAt)
    {
        const std::string_view rest = m_html.substr(nAt);
        const auto isLetter = [](char ch) { return (ch | 0x20) >= 'a' && (ch | 0x20) <= 'z'; };
        if (rest.size() >= 2 && isLetter(rest[1]))
            return StartTag(nAt);
        if (rest.size() >= 3 && rest[1] == '/' && isLetter(rest[2]))
            return EndTag(nAt);
        if (rest.rfind("<!--", 0) == 0)
            return Copy(nAt, HTMLCommentEnd(m_html, nAt + 4));
        if (rest.rfind("<![CDATA[", 0) == 0 && IsInForeignContent())
            return Copy(nAt, Past(m_html.find("]]>", nAt + 9), 3));
        if (rest.size() >= 2 && (rest[1] == '!' || rest[1] == '?' || rest[1] == '/'))
            return Copy(nAt, Past(m_html.find('>', nAt + 2), 1));
        // Written as a reference: a tag left out after it must not make it
        // the start of another.
        TakeText(rest.substr(0, 1));
        m_out += "&lt;";
        return nAt + 1;
    }

    std::size_t Past(std::size_t nFound, std::size_t nLength) const
    {
        return nFound == std::string_view::npos ? m_html.size() : nFound + nLength;
    }

    std::size_t Copy(std::size_t nFrom, std::size_t nTo)
    {
        m_out += m_html.substr(nFrom, nTo - nFrom);
        return nTo;
    }

    // Text goes into the open elements, formatting ones opened again.
    void TakeText(std::string_view text)
    {
        if (text.empty())
            return;
        const bool bSpace = std::all_of(text.begin(), text.end(), IsHTMLSpace);
        m_bFramesetOk = m_bFramesetOk && bSpace;
        // Spaces between a table's tags stay in the table.
        const bool bInTable = !m_open.empty() && m_open.back().space == enSpace::Html &&
                              (m_open.back().name == "table" || m_open.back().name == "tr" ||
                               m_open.back().name == "tbody" || m_open.back().name == "thead" ||
                               m_open.back().name == "tfoot" || m_open.back().name == "colgroup");
        if (IsInHtmlContent() && !(bSpace && bInTable))
            Reopen();
    }

    std::size_t StartTag(std::size_t nAt)
    {
        SHTMLTag tag;
        if (!ReadHTMLTag(m_html, nAt + 1, tag))
            return Copy(nAt, m_html.size());
        bool bRawText = false;
        if (!OpenElement(tag, bRawText))
            return tag.nEnd;
        Copy(nAt, tag.nEnd);
        if (!bRawText)
            return tag.nEnd;
        // The text runs up to the element's own end tag, taken with it.
        const std::size_t nTextEnd = HTMLRawTextEnd(m_html, tag.nEnd, tag.name);
        Copy(tag.nEnd, nTextEnd);
        SHTMLTag end;
        if (nTextEnd < m_html.size() && ReadHTMLTag(m_html, nTextEnd + 2, end))
            return Copy(nTextEnd, end.nEnd);
        return Copy(nTextEnd, m_html.size());
    }

    // Takes a start tag as the parser does; false when it is left out.
    // bRawText: the element holds text up to its end tag.
    bool OpenElement(const SHTMLTag& tag, bool& bRawText)
    {
        // A template's first tag but those of the head decides how the
        // parser reads the rest of it, once the parser has it.
        const int nTemplate = IsTop("template") ? static_cast<int>(m_open.size()) - 1 : -1;
        const bool bTaken = TakeStartTag(tag, bRawText);
        const bool bDecides = !(HtmlRulesOf(tag.name) & kHeadContent) && tag.name != "template";
        if (bTaken && bDecides && nTemplate >= 0 &&
            m_open[std::size_t(nTemplate)].content == SOpen::enContent::None)
            m_open[std::size_t(nTemplate)].content =
                tag.name == "col" ? SOpen::enContent::Columns : SOpen::enContent::Other;
        return bTaken;
    }

    bool TakeStartTag(const SHTMLTag& tag, bool& bRawText)
    {
        if (m_bFrameset)
            return OpenInFrameset(tag, bRawText);
        if (tag.name == "frameset")
            return OpenFrameset(tag);
        const unsigned nRules = HtmlRulesOf(tag.name);
        m_bFramesetOk = m_bFramesetOk && (nRules & kHeadContent) != 0;
        // After a column a template takes nothing but columns.
        if (IsTop("template") && m_open.back().content == SOpen::enContent::Columns &&
            tag.name != "col" && tag.name != "template")
            return false;
        if (IsInSelect() && !OpenInSelect(tag))
            return false;
        if (IsForeignFor(tag))
        {
            // Even a drawing or formula named there is the one around's. No
            // drawing or formula has a list of choices; the parser, taking
            // one named so for HTML's while it closes a list within a
            // table, stops the program.
            if (!BreaksOut(tag))
                return tag.name != "select" && OpenForeign(tag, m_open.back().space);
            LeaveForeignContent();
        }
        if ((nRules & kTablePart) && IsInTableLeftOut())
            return false;
        if (tag.name != "svg" && tag.name != "math" && !CloseImplied(tag, nRules))
            return false;
        const bool bKeepsClosed =
            (nRules & (kClosesP | kHeading | kHeadContent | kKeepsClosed | kTablePart)) != 0;
        if (!bKeepsClosed || tag.name == "xmp")
            Reopen();
        if (tag.name == "svg" || tag.name == "math")
            return OpenForeign(tag, tag.name == "svg" ? enSpace::Svg : enSpace::Math);
        bRawText = (nRules & kRawText) != 0;
        if (nRules & (kVoid | kRawText) || tag.name == "html" || tag.name == "head" ||
            tag.name == "body")
            return true;
        return Push(tag, nRules, enSpace::Html);
    }

    bool IsInForeignContent() const
    {
        return !m_open.empty() && m_open.back().space != enSpace::Html;
    }

    // Whether a start tag goes by the rules of the drawing or formula the
    // open element belongs to.
    bool IsForeignFor(const SHTMLTag& tag) const
    {
        if (!IsInForeignContent())
            return false;
        const SOpen& top = m_open.back();
        if (top.rules & kIntegration)
            return false;
        if ((top.rules & kTextIntegration) && tag.name != "mglyph" && tag.name != "malignmark")
            return false;
        return !(top.space == enSpace::Math && top.name == "annotation-xml" && tag.name == "svg");
    }

    static bool BreaksOut(const SHTMLTag& tag)
    {
        return (HtmlRulesOf(tag.name) & kBreaksOut) != 0 ||
               (tag.name == "font" && tag.bPresentational);
    }

    void LeaveForeignContent()
    {
        while (IsInForeignContent() && !(m_open.back().rules & (kIntegration | kTextIntegration)))
            Pop();
    }

    // Where text and elements go as HTML, and the parser opens formatting
    // elements again.
    bool IsInHtmlContent() const
    {
        return !m_bFrameset && !IsInSelect() &&
               (!IsInForeignContent() ||
                (m_open.back().rules & (kIntegration | kTextIntegration)) != 0);
    }

    // An element of a drawing or formula, of the kind given.
    bool OpenForeign(const SHTMLTag& tag, enSpace space)
    {
        if (tag.bSelfClosing)
            return true;
        return Push(tag, ForeignRulesOf(space, tag.name, tag.encoding), space);
    }

    // A frame set is taken only before anything of a body; the parser then
    // reads nothing but frame sets, frames and the text shown without them.
    // Anywhere else the parser mostly lets it go, and it is left out.
    bool OpenFrameset(const SHTMLTag& tag)
    {
        if (!m_bFramesetOk || !m_open.empty())
            return false;
        m_bFrameset = true;
        return Push(tag, HtmlRulesOf(tag.name), enSpace::Html);
    }

    bool OpenInFrameset(const SHTMLTag& tag, bool& bRawText)
    {
        if (tag.name == "frameset")
            return !m_open.empty() && Push(tag, HtmlRulesOf(tag.name), enSpace::Html);
        bRawText = tag.name == "noframes";
        return bRawText || tag.name == "frame";
    }

    // Within a list of choices the parser reads only choices and their
    // groups; another list, a field or a text area ends it, and so do a
    // table's tags within a table.
    bool IsInSelect() const
    {
        for (auto it = m_open.rbegin(); it != m_open.rend(); ++it)
            if (it->space != enSpace::Html || (it->name != "option" && it->name != "optgroup"))
                return it->space == enSpace::Html && it->name == "select";
        return false;
    }

    // False when the tag is left out.
    bool OpenInSelect(const SHTMLTag& tag)
    {
        const std::string& name = tag.name;
        const int nSelect = FindFromTop([](const SOpen& open) { return open.name == "select"; }, 0);
        if (name == "select" || name == "input" || name == "keygen" || name == "textarea")
        {
            PopTo(nSelect);
            return name != "select";
        }
        if (HtmlRulesOf(name) & kTablePart || name == "table")
        {
            const int nTable =
                FindFromTop([](const SOpen& open) { return open.name == "table"; }, kTableScope);
            return nTable >= 0 && nTable < nSelect && PopTo(nSelect);
        }
        if (name == "optgroup" && IsTop("option"))
            Pop();
        if (name == "optgroup" && IsTop("optgroup"))
            Pop();
        return name == "option" || name == "optgroup" || name == "script" || name == "template";
    }

    // Closes what the start tag closes without an end tag; false when the
    // parser lets the tag go.
    bool CloseImplied(const SHTMLTag& tag, unsigned nRules)
    {
        const std::string& name = tag.name;
        if (nRules & kTablePart)
            return CloseForTablePart(name, nRules);
        if (name == "table")
            CloseTableForTable();
        if (name == "li")
            CloseListItem({"li"});
        else if (name == "dd" || name == "dt")
            CloseListItem({"dd", "dt"});
        if (nRules & kClosesP)
            PopTo(FindInScope("p", kScope, {"button"}));
        if ((nRules & kHeading) && !m_open.empty() && (m_open.back().rules & kHeading))
            Pop();
        if (name == "button")
            PopTo(FindInScope("button", kScope));
        if ((name == "option" || name == "optgroup") && IsTop("option"))
            Pop();
        if ((name == "a" || (name == "nobr" && FindInScope("nobr", kScope) >= 0)) &&
            CloseFormatting(name) == enEnd::Kept)
            ForgetOpen(name);
        if ((name == "rb" || name == "rtc" || name == "rp" || name == "rt") &&
            FindInScope("ruby", kScope) >= 0)
            CloseImpliedEnds(name == "rp" || name == "rt" ? "rtc" : "");
        return true;
    }

    // The elements the parser closes before another's end tag, but one.
    void CloseImpliedEnds(std::string_view except)
    {
        constexpr std::string_view kEnded[] = {"dd", "dt", "li", "optgroup", "option",
                                               "p",  "rb", "rp", "rt",       "rtc"};
        while (!m_open.empty() && m_open.back().space == enSpace::Html &&
               m_open.back().name != except &&
               std::find(std::begin(kEnded), std::end(kEnded), m_open.back().name) !=
                   std::end(kEnded))
            Pop();
    }

    // A table's part closes the parts it cannot lie in; outside a table
    // the parser lets it go.
    bool CloseForTablePart(const std::string& name, unsigned nRules)
    {
        if (name == "col" && IsTop("colgroup"))
            return true;
        const auto isContext = [&](const SOpen& open)
        {
            if (open.space != enSpace::Html)
                return false;
            if (open.rules & kTableScope)
                return true;
            const bool bSection =
                open.name == "tbody" || open.name == "thead" || open.name == "tfoot";
            if (nRules & kCell)
                return open.name == "tr" || bSection;
            return name == "tr" && bSection;
        };
        const int nContext = FindFromTop(isContext, 0);
        if (nContext < 0)
            return false;
        PopTo(nContext + 1);
        return true;
    }

    // A table straight in another table, not in its cells, closes that one.
    void CloseTableForTable()
    {
        const auto isContext = [](const SOpen& open)
        {
            return open.space == enSpace::Html && (open.rules & (kTableScope | kTablePart)) != 0 &&
                   open.name != "col" && open.name != "colgroup";
        };
        const int nContext = FindFromTop(isContext, 0);
        if (nContext < 0)
            return;
        const SOpen& context = m_open[std::size_t(nContext)];
        if (context.name != "template" && !(context.rules & kCell) && context.name != "caption")
            PopTo(FindFromTop([](const SOpen& open) { return open.name == "table"; }, 0));
    }

    void CloseListItem(std::initializer_list<std::string_view> items)
    {
        for (int i = static_cast<int>(m_open.size()) - 1; i >= 0; --i)
        {
            const SOpen& open = m_open[std::size_t(i)];
            if (open.space == enSpace::Html &&
                std::find(items.begin(), items.end(), open.name) != items.end())
            {
                PopTo(i);
                return;
            }
            if ((open.rules & kSpecial) && open.name != "address" && open.name != "div" &&
                open.name != "p")
                return;
        }
    }

    // What a formatting element's end tag closes: up to it when no block
    // lies above it, the formatting elements above it then opened again
    // further on. With a block above, the parser moves the block out of it
    // and closes it, without nesting deeper; counted open here, hundreds of
    // paragraphs misnested so took the bound. Out of the scope of an
    // element above, it stays open. One closed already is not opened
    // again.
    enEnd CloseFormatting(const std::string& name)
    {
        const int nAt = FindFromTop([&](const SOpen& open) { return open.name == name; }, kMarker);
        int nClosed = static_cast<int>(m_closed.size()) - 1;
        while (nClosed >= 0 && !m_closed[std::size_t(nClosed)].bMarker &&
               m_closed[std::size_t(nClosed)].name != name)
            --nClosed;
        if (nClosed >= 0 && !m_closed[std::size_t(nClosed)].bMarker &&
            (nAt < 0 || m_closed[std::size_t(nClosed)].nOrder > m_open[std::size_t(nAt)].nOrder))
        {
            m_closed.erase(m_closed.begin() + nClosed);
            --m_nDepth;
            return enEnd::Dropped;
        }
        if (nAt < 0)
            return enEnd::Dropped;
        bool bBlockAbove = false;
        for (std::size_t i = std::size_t(nAt) + 1; i < m_open.size(); ++i)
        {
            if (m_open[i].rules & kScope)
                return enEnd::Kept;
            bBlockAbove = bBlockAbove || (m_open[i].rules & kSpecial) != 0;
        }
        if (bBlockAbove)
        {
            m_nDepth -= Weight(m_open[std::size_t(nAt)]);
            m_open.erase(m_open.begin() + nAt);
            return enEnd::Moved;
        }
        PopTo(nAt);
        return enEnd::Written;
    }

    // A formatting element the parser moved about and then let go of
    // before opening another of its name: it stays open here, counted, but
    // is not to be opened again.
    void ForgetOpen(const std::string& name)
    {
        const int nAt = FindFromTop([&](const SOpen& open) { return open.name == name; }, kMarker);
        if (nAt >= 0)
            m_open[std::size_t(nAt)].nOrder = 0;
    }

    // False when the element would open beyond the bound: its start tag,
    // and its end tag, are then left out.
    bool Push(const SHTMLTag& tag, unsigned nRules, enSpace space)
    {
        SOpen open{tag.name, tag.attributes, nRules, space};
        const bool bTable = IsTable(open);
        if (m_nDepth + Weight(open) > m_nMaxDepth || (bTable && m_nTables >= m_nMaxTables))
        {
            ++m_dropped[tag.name];
            ++m_nDropped;
            return false;
        }
        if (nRules & kMarker)
            m_closed.push_back(SClosed{{}, {}, true});
        if (nRules & kFormatting)
            open.nOrder = ++m_nOrder;
        m_nTables += bTable;
        m_nDepth += Weight(open);
        m_open.push_back(std::move(open));
        return true;
    }

    std::size_t EndTag(std::size_t nAt)
    {
        SHTMLTag tag;
        if (!ReadHTMLTag(m_html, nAt + 2, tag))
            return Copy(nAt, m_html.size());
        m_bFramesetOk = m_bFramesetOk && tag.name == "head";
        const auto dropped = m_dropped.find(tag.name);
        if (dropped != m_dropped.end() && dropped->second > 0)
        {
            --dropped->second;
            return tag.nEnd;
        }
        if ((HtmlRulesOf(tag.name) & kTablePart) && IsInTableLeftOut())
            return tag.nEnd;
        const enEnd end = CloseElement(tag.name);
        if (end == enEnd::Kept || end == enEnd::Moved)
            Copy(nAt, tag.nEnd);
        return tag.nEnd;
    }

    // Takes an end tag as the parser does.
    enEnd CloseElement(const std::string& name)
    {
        if (m_bFrameset)
            return name == "frameset" && IsTop("frameset") ? Closed(Pop()) : enEnd::Dropped;
        if (IsInForeignContent())
        {
            for (int i = static_cast<int>(m_open.size()) - 1;
                 i >= 0 && m_open[std::size_t(i)].space != enSpace::Html; --i)
                if (m_open[std::size_t(i)].name == name)
                    return Closed(PopTo(i));
            if (name == "br" || name == "p")
                LeaveForeignContent();
        }
        const unsigned nRules = HtmlRulesOf(name);
        if (IsInSelect() && name != "option" && name != "optgroup" && name != "select" &&
            name != "table" && !(nRules & kTablePart))
            return enEnd::Dropped;
        // The parser makes a line break of one, and an empty paragraph of
        // the other when none is open.
        if (name == "br")
        {
            Reopen();
            return enEnd::Kept;
        }
        if (name == "p")
        {
            const int nP = FindInScope("p", kScope, {"button"});
            return nP < 0 ? enEnd::Kept : Closed(PopTo(nP));
        }
        // The parser takes the form out of the open elements but leaves
        // what it holds open, which stays counted here.
        if (name == "form")
            return IsTop("form") ? Closed(Pop()) : enEnd::Kept;
        if (name == "body" || name == "html" || name == "head")
            return enEnd::Kept;
        if (nRules & kFormatting)
            return CloseFormatting(name);
        return Closed(PopTo(FindClosed(name, nRules)));
    }

    // The open element an end tag closes, or -1.
    int FindClosed(const std::string& name, unsigned nRules) const
    {
        if (name == "li")
            return FindInScope("li", kScope, {"ol", "ul"});
        if (nRules & kHeading)
            return FindFromTop([](const SOpen& open)
                               { return open.space == enSpace::Html && (open.rules & kHeading); },
                               kScope);
        if (name == "colgroup")
            return IsTop("colgroup") ? static_cast<int>(m_open.size()) - 1 : -1;
        if (name == "template")
            return FindFromTop([](const SOpen& open) { return open.name == "template"; }, 0);
        if ((nRules & kTablePart) || name == "table")
            return FindInScope(name, kTableScope);
        if ((nRules & (kClosesP | kScope)) || name == "button" || name == "select")
            return FindInScope(name, kScope);
        // Any other: the nearest of its name, unless a special one lies
        // above it.
        return FindFromTop([&](const SOpen& open) { return open.name == name; }, kSpecial);
    }

    static enEnd Closed(bool bClosed) { return bClosed ? enEnd::Written : enEnd::Dropped; }

    template <class Pick> int FindFromTop(Pick pick, unsigned nStop) const
    {
        for (int i = static_cast<int>(m_open.size()) - 1; i >= 0; --i)
        {
            const SOpen& open = m_open[std::size_t(i)];
            if (open.space == enSpace::Html && pick(open))
                return i;
            if (open.rules & nStop)
                return -1;
        }
        return -1;
    }

    int FindInScope(std::string_view name, unsigned nScope,
                    std::initializer_list<std::string_view> more = {}) const
    {
        const auto isBound = [&](const SOpen& open)
        {
            return (open.rules & nScope) ||
                   (open.space == enSpace::Html &&
                    std::find(more.begin(), more.end(), open.name) != more.end());
        };
        for (int i = static_cast<int>(m_open.size()) - 1; i >= 0; --i)
        {
            const SOpen& open = m_open[std::size_t(i)];
            if (open.space == enSpace::Html && open.name == name)
                return i;
            if (isBound(open))
                return -1;
        }
        return -1;
    }

    bool IsTop(std::string_view name) const
    {
        return !m_open.empty() && m_open.back().space == enSpace::Html &&
               m_open.back().name == name;
    }

    bool Pop() { return PopTo(static_cast<int>(m_open.size()) - 1); }

    // Closes the open elements from the top down to nAt, writing their end
    // tags; false when nAt is none (-1). The formatting elements closed
    // above it are to be opened again.
    bool PopTo(int nAt)
    {
        if (nAt < 0)
            return false;
        while (static_cast<int>(m_open.size()) > nAt)
        {
            SOpen open = std::move(m_open.back());
            m_open.pop_back();
            m_nDepth -= Weight(open);
            m_nTables -= IsTable(open);
            m_out += "</" + open.name + ">";
            if (open.rules & kMarker)
                ForgetToMarker();
            if ((open.rules & kFormatting) && open.nOrder != 0 &&
                static_cast<int>(m_open.size()) > nAt)
                Remember(std::move(open));
        }
        // What was left out above the elements closed closes with them.
        if (m_nDropped > 0)
            m_dropped.clear();
        m_nDropped = 0;
        return true;
    }

    // The parser keeps at most three alike of the formatting elements to
    // open again.
    void Remember(SOpen open)
    {
        int nAlike = 0;
        auto first = m_closed.end();
        for (auto it = m_closed.rbegin(); it != m_closed.rend() && !it->bMarker; ++it)
            if (it->name == open.name && it->attributes == open.attributes)
            {
                ++nAlike;
                first = std::next(it).base();
            }
        if (nAlike >= 3)
        {
            m_closed.erase(first);
            --m_nDepth;
        }
        m_closed.push_back(SClosed{std::move(open.name), open.attributes, false, open.nOrder});
        ++m_nDepth;
    }

    void ForgetToMarker()
    {
        while (!m_closed.empty() && !m_closed.back().bMarker)
        {
            m_closed.pop_back();
            --m_nDepth;
        }
        if (!m_closed.empty())
            m_closed.pop_back();
    }

    // Opens again the formatting elements closed since the last cell or
    // the like began, where the parser would: they were counted all along.
    void Reopen()
    {
        std::size_t nFirst = m_closed.size();
        while (nFirst > 0 && !m_closed[nFirst - 1].bMarker)
            --nFirst;
        for (std::size_t i = nFirst; i < m_closed.size(); ++i)
        {
            SClosed& closed = m_closed[i];
            m_out += "<" + closed.name + std::string(closed.attributes) + ">";
            SOpen open{closed.name, closed.attributes, HtmlRulesOf(closed.name), enSpace::Html};
            open.nOrder = closed.nOrder;
            m_open.push_back(std::move(open));
        }
        m_closed.resize(nFirst);
    }

    std::string_view m_html;
    int m_nMaxDepth;
    int m_nMaxTables;
    int m_nTables = 0;
    std::string m_out;
    std::vector<SOpen> m_open;
    std::vector<SClosed> m_closed;
    // The open elements by their weights, and the formatting elements to
    // open again.
    int m_nDepth = 0;
    // The start tags left out above the top element, by name: their end
    // tags are left out too.
    std::unordered_map<std::string, int> m_dropped;
    int m_nDropped = 0;
    unsigned m_nOrder = 0;
    bool m_bFramesetOk = true;
    bool m_bFrameset = false;
};
} // namespace

std::string LimitNesting(std::string_view html, int nMaxDepth, int nMaxTables)
{
    std::string page(html);
    if (ParseNesting(page, nMaxDepth, nMaxTables) == enParsedNesting::Within)
        return page;
    return HoldParsedNesting(CNestingLimiter(html, nMaxDepth, nMaxTables).Run(), nMaxDepth,
                             nMaxTables);
}
