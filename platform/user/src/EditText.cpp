/*
 * Keeps an edit control's text, with an anchor and a caret as byte offsets, plus one saved state
 * for undo. Character boundaries come from NextChar, which treats "\r\n" as one step and otherwise
 * uses _mbsinc. PrevChar and Clamp find a boundary by walking forward from the nearest byte that
 * IsSurelyCharStart accepts, not from the start of the text. Each edit goes through
 * ReplaceSelection, which calls Remember before it changes the text, so Undo can swap the saved
 * state back in.
 */
#include "EditText.h"

#include "WinCodePage.h"
#include "WinMbString.h"

#include <algorithm>
#include <cctype>
#include <utility>

namespace
{
bool IsWordByte(char ch)
{
    const auto byte = static_cast<unsigned char>(ch);
    // Every byte of 0x80 or above counts as a word byte, so any multibyte character joins a word;
    // "a_b" is one word, "a-b" is two.
    return byte >= 0x80 || std::isalnum(byte) || ch == '_';
}
} // namespace

void EditText::SetText(std::string text)
{
    m_text = std::move(text);
    m_nAnchor = 0;
    m_nCaret = 0;
    // m_undoText is left as it is, but clearing the flag keeps Undo from bringing it back.
    m_bCanUndo = false;
}

std::string EditText::GetSelectedText() const
{
    return m_text.substr(static_cast<std::size_t>(GetSelStart()),
                         static_cast<std::size_t>(GetSelEnd() - GetSelStart()));
}

bool EditText::IsSurelyCharStart(int nPos) const
{
    // Position 0 and the end of the text are always boundaries, so SurelyCharStartBefore always
    // stops at 0 at the latest.
    if (nPos <= 0 || nPos >= GetLength())
        return true;
    const auto byte = static_cast<unsigned char>(m_text[nPos]);
    const auto before = static_cast<unsigned char>(m_text[nPos - 1]);
    // A line end is one step.
    if (before == '\r' && byte == '\n')
        return false;
    // UTF-8 takes only bytes from 0x80 to 0xBF into a character after its
    // first; other pages end a character at every byte that leads no pair.
    if (GetACP() == CP_UTF8)
        return byte < 0x80 || byte > 0xBF;
    // After a lead byte the position may be a trail byte or a new lead, and only a walk from
    // further back can tell which.
    return _ismbblead(before) == 0;
}

int EditText::SurelyCharStartBefore(int nPos) const
{
    while (!IsSurelyCharStart(nPos))
        --nPos;
    return nPos;
}

int EditText::Clamp(int nPos) const
{
    nPos = std::clamp(nPos, 0, GetLength());
    // Onto the start of the character the position falls in, stepping from
    // the nearest byte before it that surely starts one, so long texts are
    // not walked from their start.
    int nStart = SurelyCharStartBefore(nPos);
    while (nStart < nPos)
    {
        const int nNext = NextChar(nStart);
        // The walk stops before a step that would pass nPos, so a position inside a character
        // falls back to its start: with "\r\n" at 4, Clamp(5) gives 4.
        if (nNext > nPos)
            break;
        nStart = nNext;
    }
    return nStart;
}

void EditText::SetSel(int nStart, int nEnd)
{
    // Any negative start collapses the selection onto the caret and ignores nEnd.
    if (nStart < 0)
    {
        m_nAnchor = m_nCaret;
        return;
    }
    if (nEnd < 0)
        nEnd = GetLength();
    m_nAnchor = Clamp(nStart);
    m_nCaret = Clamp(nEnd);
}

void EditText::MoveCaret(int nPos, bool bExtend)
{
    m_nCaret = Clamp(nPos);
    if (!bExtend)
        m_nAnchor = m_nCaret;
}

void EditText::Remember()
{
    m_undoText = m_text;
    m_nUndoAnchor = m_nAnchor;
    m_nUndoCaret = m_nCaret;
    m_bCanUndo = true;
}

bool EditText::ReplaceSelection(const std::string& text, std::size_t nLimit, bool& bCut)
{
    const auto nStart = static_cast<std::size_t>(GetSelStart());
    const auto nEnd = static_cast<std::size_t>(GetSelEnd());
    // nKept is what stays once the selection is removed; a limit of 10 with 8 bytes of text and 3
    // selected gives 5 kept and 5 bytes of room.
    const std::size_t nKept = m_text.size() - (nEnd - nStart);
    const std::size_t nRoom = nLimit > nKept ? nLimit - nKept : 0;
    // Cut on a character boundary of the new text.
    std::size_t nTake = 0;
    while (nTake < text.size())
    {
        // A lead byte's length is capped at what remains, so a cut-off last character counts only
        // its own bytes.
        const std::size_t nChar =
            std::min(AnsiCharLength(static_cast<unsigned char>(text[nTake])), text.size() - nTake);
        // Only whole characters are taken: with 3 bytes of room and "ab" followed by a two-byte
        // character, nTake stops at 2 and bCut becomes true.
        if (nTake + nChar > nRoom)
            break;
        nTake += nChar;
    }
    bCut = nTake < text.size();
    // Nothing inserted and nothing removed leaves the text and the undo state untouched.
    if (nTake == 0 && nStart == nEnd)
        return false;
    Remember();
    m_text.replace(nStart, nEnd - nStart, text, 0, nTake);
    m_nCaret = m_nAnchor = static_cast<int>(nStart + nTake);
    return true;
}

bool EditText::DeleteBackward()
{
    if (!HasSelection())
    {
        if (m_nCaret == 0)
            return false;
        // The anchor goes one character back, so the step before "\r\n" selects both bytes.
        m_nAnchor = PrevChar(m_nCaret);
    }
    bool bCut = false;
    // A limit equal to the current size always leaves room, because the inserted text is empty.
    return ReplaceSelection({}, m_text.size(), bCut);
}

bool EditText::DeleteForward()
{
    if (!HasSelection())
    {
        if (m_nCaret >= GetLength())
            return false;
        m_nAnchor = NextChar(m_nCaret);
    }
    bool bCut = false;
    return ReplaceSelection({}, m_text.size(), bCut);
}

bool EditText::Undo()
{
    if (!m_bCanUndo)
        return false;
    std::swap(m_text, m_undoText);
    std::swap(m_nAnchor, m_nUndoAnchor);
    std::swap(m_nCaret, m_nUndoCaret);
    return true;
}

int EditText::NextChar(int nPos) const
{
    if (nPos >= GetLength())
        return GetLength();
    // A line end is one step.
    if (m_text.compare(static_cast<std::size_t>(nPos), 2, "\r\n") == 0)
        return nPos + 2;
    const auto* p = reinterpret_cast<const unsigned char*>(m_text.c_str()) + nPos;
    const int nStep = static_cast<int>(_mbsinc(p) - p);
    // The step is at least one byte, so the caret always moves, and it never goes past the end.
    return std::min(nPos + std::max(nStep, 1), GetLength());
}

int EditText::PrevChar(int nPos) const
{
    if (nPos <= 0)
        return 0;
    // In "ab\r\n", PrevChar(4) starts at 2 because 3 follows '\r'; the walk from 2 jumps to 4, so
    // the result is 2.
    int nPrev = SurelyCharStartBefore(nPos - 1);
    for (int nAt = nPrev; nAt < nPos;)
    {
        nPrev = nAt;
        nAt = NextChar(nAt);
    }
    return nPrev;
}

int EditText::NextWord(int nPos) const
{
    const int nLength = GetLength();
    // The first loop skips the rest of the current word and the second skips the gap after it; in
    // "ab  cd", NextWord(0) gives 4.
    while (nPos < nLength && IsWordByte(m_text[nPos]))
        nPos = NextChar(nPos);
    while (nPos < nLength && !IsWordByte(m_text[nPos]))
        nPos = NextChar(nPos);
    return nPos;
}

int EditText::PrevWord(int nPos) const
{
    // The first loop skips non-word characters before the position and the second skips the word;
    // in "ab  cd", PrevWord(6) gives 4.
    while (nPos > 0 && !IsWordByte(m_text[PrevChar(nPos)]))
        nPos = PrevChar(nPos);
    while (nPos > 0 && IsWordByte(m_text[PrevChar(nPos)]))
        nPos = PrevChar(nPos);
    return nPos;
}
