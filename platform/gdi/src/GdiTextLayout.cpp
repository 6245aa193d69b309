/*
 * Turns DrawText input into positioned lines. LayoutTextBlock splits the text at line breaks,
 * optionally word-wraps each line to the rectangle's width, strips & prefixes, shortens lines with
 * an ellipsis when asked, and measures each run with GetTextWidth. The result holds the widest
 * line, the total height, and parallel vectors of runs and their device origins.
 */
#include "GdiTextLayout.h"

#include "GdiCoordinates.h"
#include "GdiGlyphRun.h"

#include <algorithm>

// "&x" drops the ampersand and records x's index in the output as the underline; "&&" yields one
// literal & with no underline; a final lone & is dropped. If several characters qualify, the last
// one wins. For example, "&File &&Save" becomes "File &Save" with the underline at 0.
TextRun StripPrefix(const std::u32string& text, bool keepPrefix)
{
    TextRun run;
    if (keepPrefix)
    {
        run.text = text;
        return run;
    }
    for (std::size_t i = 0; i < text.size(); ++i)
    {
        if (text[i] == U'&' && i + 1 < text.size())
        {
            ++i;
            if (text[i] != U'&')
                run.underlineIndex = int(run.text.size());
        }
        else if (text[i] == U'&')
        {
            continue;
        }
        run.text.push_back(text[i]);
    }
    return run;
}

// In single-line mode CR and LF are removed without putting a space in their place. Otherwise CRLF
// counts as one break and a lone CR or LF as one each, and a trailing break yields a final empty
// line: "a\r\nb\n" gives "a", "b" and "".
std::vector<std::u32string> SplitLines(const std::u32string& text, bool singleLine)
{
    std::vector<std::u32string> lines;
    if (singleLine)
    {
        std::u32string line;
        for (char32_t c : text)
            if (c != U'\r' && c != U'\n')
                line.push_back(c);
        lines.push_back(line);
        return lines;
    }
    std::u32string current;
    for (std::size_t i = 0; i < text.size(); ++i)
    {
        if (text[i] == U'\r' || text[i] == U'\n')
        {
            if (text[i] == U'\r' && i + 1 < text.size() && text[i + 1] == U'\n')
                ++i;
            lines.push_back(current);
            current.clear();
            continue;
        }
        current.push_back(text[i]);
    }
    lines.push_back(current);
    return lines;
}

// Words are split at single spaces and measured after prefix stripping, so ampersands take no
// width. A word too wide for the line still gets a line of its own, unbroken, and the space at
// each break is dropped.
std::vector<std::u32string> WrapLine(RealFont& font, const std::u32string& line, int width,
                                     bool keepPrefix)
{
    std::vector<std::u32string> out;
    std::u32string current;
    std::size_t i = 0;
    while (i <= line.size())
    {
        std::size_t j = line.find(U' ', i);
        if (j == std::u32string::npos)
            j = line.size();
        const std::u32string word = line.substr(i, j - i);
        const std::u32string candidate = current.empty() ? word : current + U" " + word;
        if (!current.empty() && GetTextWidth(font, StripPrefix(candidate, keepPrefix).text) > width)
        {
            out.push_back(current);
            current = word;
        }
        else
        {
            current = candidate;
        }
        i = j + 1;
    }
    out.push_back(current);
    return out;
}

// Characters are removed from the end until the text plus "..." fits; if even "..." is too wide,
// only "..." is returned.
std::u32string EndEllipsis(RealFont& font, std::u32string text, int width)
{
    if (GetTextWidth(font, text) <= width)
        return text;
    while (!text.empty() && GetTextWidth(font, text + U"...") > width)
        text.pop_back();
    return text + U"...";
}

// Keeps the last path part, from the last slash or backslash onward, and trims the head from its
// end. For example, "C:\dir\file" can become "C:\d...\file". Text without a separator falls back
// to an end ellipsis.
std::u32string PathEllipsis(RealFont& font, const std::u32string& text, int width)
{
    if (GetTextWidth(font, text) <= width)
        return text;
    const std::size_t slash = text.find_last_of(U"\\/");
    if (slash == std::u32string::npos)
        return EndEllipsis(font, text, width);
    std::u32string head = text.substr(0, slash);
    const std::u32string tail = text.substr(slash);
    while (!head.empty() && GetTextWidth(font, head + U"..." + tail) > width)
        head.pop_back();
    return head + U"..." + tail;
}

TextBlock LayoutTextBlock(RealFont& font, const std::u32string& text, const RECT& device,
                          UINT format)
{
    const bool singleLine = format & DT_SINGLELINE;
    const bool noPrefix = format & DT_NOPREFIX;
    // A rectangle may span more than 32 bits; its lines never do.
    const int width = SaturatedCoordinate(WidthOf(device));
    std::vector<std::u32string> lines;
    for (const std::u32string& line : SplitLines(text, singleLine))
    {
        if ((format & DT_WORDBREAK) && !singleLine)
        {
            for (std::u32string& piece : WrapLine(font, line, width, noPrefix))
                lines.push_back(std::move(piece));
        }
        else
        {
            lines.push_back(line);
        }
    }
    TextBlock block;
    std::vector<int> widths;
    for (const std::u32string& line : lines)
    {
        TextRun run = StripPrefix(line, noPrefix);
        // A path ellipsis takes precedence over an end ellipsis.
        if (format & DT_PATH_ELLIPSIS)
            run.text = PathEllipsis(font, run.text, width);
        else if (format & DT_END_ELLIPSIS)
            run.text = EndEllipsis(font, run.text, width);
        widths.push_back(GetTextWidth(font, run.text));
        block.nWidth = std::max(block.nWidth, widths.back());
        block.runs.push_back(std::move(run));
    }
    const TEXTMETRICA& tm = font.m_metrics;
    // The block height is the line height times the line count, with external leading added only
    // under DT_EXTERNALLEADING.
    const int lineHeight = tm.tmHeight + ((format & DT_EXTERNALLEADING) ? tm.tmExternalLeading : 0);
    block.nHeight = lineHeight * int(block.runs.size());
    std::int64_t y = device.top;
    // Vertical centring and bottom alignment apply only to single-line text; multi-line text
    // starts at the top. For example, with top 0, height 100 and a block of 16, y becomes 42.
    if (singleLine && (format & DT_VCENTER))
        y = device.top + (HeightOf(device) - block.nHeight) / 2;
    else if (singleLine && (format & DT_BOTTOM))
        y = std::int64_t(device.bottom) - block.nHeight;
    for (const int w : widths)
    {
        std::int64_t x = device.left;
        // DT_CENTER takes precedence over DT_RIGHT. For example, with a width of 200 and a line of
        // 50, x becomes left plus 75; the 64-bit sums saturate when stored as the origin.
        if (format & DT_CENTER)
            x = device.left + (WidthOf(device) - w) / 2;
        else if (format & DT_RIGHT)
            x = std::int64_t(device.right) - w;
        block.origins.push_back(POINT{SaturatedCoordinate(x), SaturatedCoordinate(y)});
        y += lineHeight;
    }
    return block;
}
