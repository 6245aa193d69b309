// The character classes and the token scanner of DMarkup, private to its two
// source files, which scan documents in their hot loops: defined here so that
// each file's calls compile inline.
#pragma once

#include <array>
#include <cstring>

namespace MarkupScan
{

// What a character is to the scanner: white space, a character that ends
// a name token and forms a token of its own, or part of a name.
enum enCharClass : unsigned char
{
    enNameChar,
    enWhite,
    enSpecial,
};

inline constexpr std::array<unsigned char, 256> kCharClasses = []
{
    std::array<unsigned char, 256> classes{};
    for (const char ch : {' ', '\t', '\n', '\r'})
        classes[static_cast<unsigned char>(ch)] = enWhite;
    for (const char ch : {'<', '>', '=', '\\', '/', '?', '!'})
        classes[static_cast<unsigned char>(ch)] = enSpecial;
    return classes;
}();

inline unsigned char CharClass(char ch)
{
    return kCharClasses[static_cast<unsigned char>(ch)];
}

inline bool IsWhite(char ch)
{
    return CharClass(ch) == enWhite;
}

inline bool IsSpecial(char ch)
{
    return CharClass(ch) == enSpecial;
}

inline int FindChar(const char* text, int from, int to, char ch)
{
    if (from >= to)
        return -1;
    const void* found = std::memchr(text + from, ch, to - from);
    return found ? static_cast<int>(static_cast<const char*>(found) - text) : -1;
}

// The next token of a DMarkup::TokenPos from its nNext: a quoted value
// (bIsString, without its quotes), a special character, or a name. False,
// with an empty token, at the end of the range. Forced inline: the parser
// and the attribute search call it once per token of every tag.
template <typename Token> [[gnu::always_inline]] inline bool ScanToken(Token& token)
{
    const char* szDoc = token.szDoc;
    int n = token.nNext;
    while (n < token.nDocLen && IsWhite(szDoc[n]))
        ++n;
    token.bIsString = false;
    if (n >= token.nDocLen)
    {
        token.nL = n;
        token.nR = n - 1;
        token.nNext = n;
        return false;
    }
    const char ch = szDoc[n];
    if (ch == '"' || ch == '\'')
    {
        token.bIsString = true;
        token.nL = n + 1;
        const int nQuote = FindChar(szDoc, n + 1, token.nDocLen, ch);
        token.nR = (nQuote < 0 ? token.nDocLen : nQuote) - 1;
        token.nNext = nQuote < 0 ? token.nDocLen : nQuote + 1;
        return true;
    }
    token.nL = n;
    if (IsSpecial(ch))
    {
        token.nR = n;
        token.nNext = n + 1;
        return true;
    }
    while (n < token.nDocLen && CharClass(szDoc[n]) == enNameChar)
        ++n;
    token.nR = n - 1;
    token.nNext = n;
    return true;
}

// Whether the token is the single character ch, unquoted.
template <typename Token> bool IsTokenChar(const Token& token, char ch)
{
    return !token.bIsString && token.nL == token.nR && token.nL < token.nDocLen &&
           token.szDoc[token.nL] == ch;
}

} // namespace MarkupScan
