#include "HTMLTokens.h"

namespace
{
char Lower(char ch)
{
    return ch >= 'A' && ch <= 'Z' ? static_cast<char>(ch - 'A' + 'a') : ch;
}

bool IsNameEnd(char ch)
{
    return IsHTMLSpace(ch) || ch == '/' || ch == '>';
}

// Whether a tag of that beginning ("</script", say), whose name ends
// there, stands at nAt.
bool IsTagAt(std::string_view html, std::size_t nAt, std::string_view start)
{
    if (nAt + start.size() >= html.size())
        return false;
    for (std::size_t i = 0; i < start.size(); ++i)
        if (Lower(html[nAt + i]) != start[i])
            return false;
    return IsNameEnd(html[nAt + start.size()]);
}

// A script's text ends at its end tag, unless that stands within a script
// commented out inside it.
std::size_t ScriptEnd(std::string_view html, std::size_t nAt)
{
    enum class enState
    {
        Plain,
        Commented,
        CommentedScript
    } state = enState::Plain;
    for (std::size_t i = nAt; i < html.size(); ++i)
    {
        if (state != enState::CommentedScript && IsTagAt(html, i, "</script"))
            return i;
        if (state == enState::Plain && html.compare(i, 4, "<!--") == 0)
        {
            // Its dashes may end it at once: "<!-->".
            state = enState::Commented;
            ++i;
        }
        else if (state != enState::Plain && html.compare(i, 3, "-->") == 0)
        {
            state = enState::Plain;
            i += 2;
        }
        else if (state == enState::Commented && IsTagAt(html, i, "<script"))
            state = enState::CommentedScript;
        else if (state == enState::CommentedScript && IsTagAt(html, i, "</script"))
            state = enState::Commented;
    }
    return html.size();
}
} // namespace

bool IsHTMLSpace(char ch)
{
    return ch == ' ' || ch == '\t' || ch == '\n' || ch == '\f' || ch == '\r';
}

bool ReadHTMLTag(std::string_view html, std::size_t nAt, SHTMLTag& tag)
{
    std::size_t i = nAt;
    while (i < html.size() && !IsNameEnd(html[i]))
        tag.name += Lower(html[i++]);
    const std::size_t nAttributes = i;
    while (i < html.size())
    {
        if (html[i] == '>')
        {
            tag.attributes = html.substr(nAttributes, i - nAttributes);
            tag.nEnd = i + 1;
            return true;
        }
        if (IsHTMLSpace(html[i]) || html[i] == '/')
        {
            tag.bSelfClosing = html[i] == '/' && i + 1 < html.size() && html[i + 1] == '>';
            ++i;
            continue;
        }
        // An attribute: its name (which may start with '='), then perhaps
        // '=' and a value, quoted or not.
        std::string name(1, Lower(html[i++]));
        while (i < html.size() && !IsNameEnd(html[i]) && html[i] != '=')
            name += Lower(html[i++]);
        tag.bPresentational =
            tag.bPresentational || name == "color" || name == "face" || name == "size";
        while (i < html.size() && IsHTMLSpace(html[i]))
            ++i;
        if (i >= html.size() || html[i] != '=')
            continue;
        ++i;
        while (i < html.size() && IsHTMLSpace(html[i]))
            ++i;
        std::size_t nValue = i;
        std::size_t nValueEnd = i;
        if (i < html.size() && (html[i] == '"' || html[i] == '\''))
        {
            nValueEnd = html.find(html[i], i + 1);
            if (nValueEnd == std::string_view::npos)
                return false;
            nValue = i + 1;
            i = nValueEnd + 1;
        }
        else
        {
            while (i < html.size() && !IsHTMLSpace(html[i]) && html[i] != '>')
                ++i;
            nValueEnd = i;
        }
        if (name == "encoding")
        {
            tag.encoding.clear();
            for (std::size_t j = nValue; j < nValueEnd; ++j)
                tag.encoding += Lower(html[j]);
        }
    }
    return false;
}

std::size_t HTMLCommentEnd(std::string_view html, std::size_t nAt)
{
    // "<!-->" and "<!--->" end at once.
    if (html.compare(nAt, 1, ">") == 0)
        return nAt + 1;
    if (html.compare(nAt, 2, "->") == 0)
        return nAt + 2;
    for (std::size_t i = html.find("--", nAt); i != std::string_view::npos;
         i = html.find("--", i + 1))
    {
        std::size_t j = i + 2;
        while (j < html.size() && html[j] == '-')
            ++j;
        if (html.compare(j, 1, ">") == 0)
            return j + 1;
        if (html.compare(j, 2, "!>") == 0)
            return j + 2;
    }
    return html.size();
}

std::size_t HTMLRawTextEnd(std::string_view html, std::size_t nAt, std::string_view name)
{
    if (name == "plaintext")
        return html.size();
    if (name == "script")
        return ScriptEnd(html, nAt);
    const std::string end = "</" + std::string(name);
    for (std::size_t i = html.find("</", nAt); i != std::string_view::npos;
         i = html.find("</", i + 2))
        if (IsTagAt(html, i, end))
            return i;
    return html.size();
}
