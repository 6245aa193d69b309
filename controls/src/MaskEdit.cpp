// The masked edit.
#include "MaskEdit.h"

#include "TypedCharacter.h"
#include "WinBeep.h"
#include "WinCodePage.h"
#include "WinMbString.h"

#include <glib.h>

#include <algorithm>
#include <cctype>

IMPLEMENT_DYNAMIC(CMaskEdit, CEdit)

namespace
{
// A character as one code: its bytes in the ANSI code page, first byte
// highest, as the multibyte string functions take it.
UINT CodeOf(const std::string& bytes)
{
    UINT nCode = 0;
    for (const char ch : bytes)
        nCode = nCode << 8 | static_cast<unsigned char>(ch);
    return nCode;
}

std::string BytesOf(UINT nCode)
{
    std::string bytes;
    do
    {
        bytes.insert(bytes.begin(), static_cast<char>(nCode & 0xFF));
        nCode >>= 8;
    } while (nCode != 0);
    return bytes;
}

// The character as a Unicode code point; false for bytes that are no
// character of the ANSI code page.
bool Decode(UINT nChar, gunichar& cp)
{
    const std::string bytes = BytesOf(nChar);
    WCHAR units[2] = {};
    const int nUnits = MultiByteToWideChar(CP_ACP, MB_ERR_INVALID_CHARS, bytes.data(),
                                           int(bytes.size()), units, 2);
    const auto isHigh = [](WCHAR unit) { return unit >= 0xD800 && unit <= 0xDBFF; };
    const auto isLow = [](WCHAR unit) { return unit >= 0xDC00 && unit <= 0xDFFF; };
    if (nUnits == 1 && !isHigh(units[0]) && !isLow(units[0]))
    {
        cp = units[0];
        return true;
    }
    if (nUnits == 2 && isHigh(units[0]) && isLow(units[1]))
    {
        cp = 0x10000 + ((gunichar(units[0]) - 0xD800) << 10) + (gunichar(units[1]) - 0xDC00);
        return true;
    }
    return false;
}

// The control characters of ASCII keep their own way through the edit;
// every other character is checked against the mask.
bool IsAsciiControl(UINT nChar)
{
    return nChar < 0x20 || nChar == 0x7F;
}

bool IsPrintable(UINT nChar)
{
    if (nChar < 0x80)
        return std::isprint(int(nChar)) != 0;
    gunichar cp = 0;
    return Decode(nChar, cp) && g_unichar_isprint(cp);
}

bool IsDigit(UINT nChar)
{
    return nChar >= '0' && nChar <= '9';
}

// A letter of any script, decided on the decoded character.
bool IsLetter(UINT nChar)
{
    if (nChar < 0x80)
        return std::isalpha(int(nChar)) != 0;
    gunichar cp = 0;
    return Decode(nChar, cp) && g_unichar_isalpha(cp);
}

// Whether the mask character lets nChar through; "0" is checked apart.
bool MaskAccepts(UINT chMask, UINT nChar)
{
    switch (chMask)
    {
    case '#':
        return IsDigit(nChar) || nChar == ' ' || nChar == 'k' || nChar == 'm';
    case '9':
        return IsDigit(nChar) || nChar == ' ';
    case '?':
        return IsLetter(nChar) || nChar == ' ';
    case 'a':
        return IsLetter(nChar) || IsDigit(nChar) || nChar == ' ';
    case 'A':
        return IsLetter(nChar) || IsDigit(nChar);
    case 'L':
        return IsLetter(nChar);
    case '&':
        return IsPrintable(nChar);
    default:
        return false;
    }
}

// Positions in the mask, its templates and the text image count
// characters; the edit's own positions count bytes.
const unsigned char* Bytes(const CString& text)
{
    return reinterpret_cast<const unsigned char*>(static_cast<LPCSTR>(text));
}

// The byte offset of character nIndex, or the text's length when it has
// fewer characters.
int OffsetOfChar(const CString& text, int nIndex)
{
    const unsigned char* const pBegin = Bytes(text);
    return int(_mbsninc(pBegin, std::size_t(std::max(nIndex, 0))) - pBegin);
}

// The number of characters in the first nOffset bytes; the edit keeps its
// positions on characters' starts.
int CharsBefore(const CString& text, int nOffset)
{
    return int(_mbsnccnt(Bytes(text), std::size_t(std::max(nOffset, 0))));
}

int CharCount(const CString& text)
{
    return int(_mbslen(Bytes(text)));
}

// Character nIndex as a code; 0 past the end.
UINT CharAt(const CString& text, int nIndex)
{
    return _mbsnextc(Bytes(text) + OffsetOfChar(text, nIndex));
}

void ReplaceChar(CString& text, int nIndex, const std::string& bytes)
{
    text = text.Left(OffsetOfChar(text, nIndex)) + CString(bytes.c_str()) +
           text.Mid(OffsetOfChar(text, nIndex + 1));
}
} // namespace

BEGIN_MESSAGE_MAP(CMaskEdit, CEdit)
ON_WM_CHAR()
ON_WM_KEYDOWN()
END_MESSAGE_MAP()

void CMaskEdit::SetMask(const char* lpMask, const char* lpLiteral, const char* lpValid)
{
    m_bUseMask = FALSE;
    m_strPartial.clear();
    if (lpMask == nullptr || *lpMask == '\0')
        return;
    m_strMask = lpMask;
    const int nLength = CharCount(m_strMask);
    m_strLiteral = lpLiteral != nullptr && CharCount(lpLiteral) == nLength ? lpLiteral : "";
    m_strValid = lpValid != nullptr ? lpValid : "";
    // The checks read what was typed by position: one place per mask
    // character, starting from the text the edit shows.
    CString strShown;
    if (GetSafeHwnd() != nullptr)
        GetWindowText(strShown);
    m_str = strShown.Left(OffsetOfChar(strShown, nLength));
    for (int n = CharCount(m_str); n < nLength; ++n)
        m_str += ' ';
    m_bUseMask = TRUE;
}

int CMaskEdit::CaretOffset() const
{
    int nStart = 0;
    int nEnd = 0;
    GetSel(nStart, nEnd);
    return nStart;
}

int CMaskEdit::MaskPos() const
{
    CString strShown;
    GetWindowText(strShown);
    return CharsBefore(strShown, CaretOffset());
}

void CMaskEdit::SendChar(UINT nChar)
{
    m_bMaskKeyInProgress = TRUE;
    for (const char ch : BytesOf(nChar))
        SendMessage(WM_CHAR, static_cast<unsigned char>(ch), 1);
    m_bMaskKeyInProgress = FALSE;
}

BOOL CMaskEdit::CheckChar(UINT nChar)
{
    if (!m_bUseMask || IsAsciiControl(nChar))
        return TRUE;
    const int nCaret = CaretOffset();
    SetSel(nCaret, nCaret);
    SendMessage(EM_SCROLLCARET);
    const int nLength = CharCount(m_strMask);
    int nPos = MaskPos();
    if (nPos >= nLength)
    {
        ::MessageBeep(0xFFFFFFFF);
        return FALSE;
    }
    const UINT chLiteral = CharAt(m_strLiteral, nPos);
    if (chLiteral != 0 && chLiteral != '_')
    {
        SendChar(chLiteral);
        nPos = MaskPos();
        if (nPos >= nLength)
        {
            ::MessageBeep(0xFFFFFFFF);
            return FALSE;
        }
    }
    if (_mbschr(Bytes(m_strValid), nChar) != nullptr)
        return TRUE;
    const UINT chMask = CharAt(m_strMask, nPos);
    if (chMask == '0')
    {
        if (!IsDigit(nChar))
        {
            ::MessageBeep(0xFFFFFFFF);
            return FALSE;
        }
        return CheckDigitLimits(nChar, nPos);
    }
    if (!MaskAccepts(chMask, nChar))
    {
        ::MessageBeep(0xFFFFFFFF);
        return FALSE;
    }
    return TRUE;
}

// Day up to 31 and month up to 12, or hour and minute up to their limits;
// a digit out of its limits is refused without a beep.
BOOL CMaskEdit::CheckDigitLimits(UINT nChar, int nPos) const
{
    const auto digit = [](char ch) { return UINT(static_cast<unsigned char>(ch)); };
    const UINT chFirst = m_isdate ? '3' : digit(m_strHours[0]);
    const UINT chSecond = m_isdate ? '1' : digit(m_strHours[1]);
    const UINT chThird = m_isdate ? '1' : digit(m_strMins[0]);
    const UINT chFourth = m_isdate ? '2' : digit(m_strMins[1]);
    switch (nPos)
    {
    case 0:
        return nChar <= chFirst;
    case 1:
        return CharAt(m_str, 0) != chFirst || nChar <= chSecond;
    case 3:
        return nChar <= chThird;
    case 4:
        return CharAt(m_str, 3) != chThird || nChar <= chFourth;
    default:
        return TRUE;
    }
}

void CMaskEdit::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    if (m_bUseMask && (nChar == VK_INSERT || nChar == VK_DELETE))
        return;
    CEdit::OnKeyDown(nChar, nRepCnt, nFlags);
}

void CMaskEdit::OnChar(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    if (!m_bUseMask)
    {
        CEdit::OnChar(nChar, nRepCnt, nFlags);
        return;
    }
    // A character of several bytes comes one byte at a time: it is checked
    // and typed once its last byte is here, whole or not at all.
    std::string typed;
    if (!GatherTypedChar(m_strPartial, static_cast<unsigned char>(nChar), typed))
        return;
    const UINT nWhole = CodeOf(typed);
    if (!m_bMaskKeyInProgress && !CheckChar(nWhole))
        return;
    if (nWhole == VK_BACK)
    {
        OnBackspace();
        return;
    }
    if (IsPrintable(nWhole))
        Overwrite(typed);
    for (const char ch : typed)
        DefWindowProc(WM_CHAR, static_cast<unsigned char>(ch), MAKELPARAM(nRepCnt, nFlags));
    if (m_bMaskKeyInProgress)
        return;
    const UINT chLiteral = CharAt(m_strLiteral, MaskPos());
    if (chLiteral != 0 && chLiteral != '_')
        SendChar(chLiteral);
}

// Overwrite typing: the character under the caret goes, and the typed one
// takes its place in the text image.
void CMaskEdit::Overwrite(const std::string& typed)
{
    CString strShown;
    GetWindowText(strShown);
    const int nCaret = CaretOffset();
    const int nPos = CharsBefore(strShown, nCaret);
    SetSel(nCaret, OffsetOfChar(strShown, nPos + 1));
    SendMessage(EM_SCROLLCARET);
    SendMessage(WM_CLEAR);
    if (nPos < CharCount(m_str))
        ReplaceChar(m_str, nPos, typed);
}

// Backspace moves back over the fixed layout instead of deleting: with a
// backspace template the position left is written with its character.
void CMaskEdit::OnBackspace()
{
    int nStart = 0;
    int nEnd = 0;
    GetSel(nStart, nEnd);
    const int nPos = MaskPos();
    if (nStart != nEnd || nPos <= 0 || CharCount(m_str) < nPos)
    {
        ::MessageBeep(0xFFFFFFFF);
        return;
    }
    SendMessage(WM_KEYDOWN, VK_LEFT, 0);
    const UINT chBack = CharAt(m_strBackspace, nPos - 1);
    if (chBack != 0)
    {
        SendChar(chBack);
        SendMessage(WM_KEYDOWN, VK_LEFT, 0);
    }
}
