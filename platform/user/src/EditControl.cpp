// The "Edit" control: single-line (scrolling sideways with ES_AUTOHSCROLL)
// and multi-line (wrapping words unless ES_AUTOHSCROLL), with a caret, a
// selection, the clipboard keys, a length limit and read-only mode.
#include "ControlClasses.h"
#include "ControlSupport.h"
#include "EditText.h"

#include "WinBeep.h"
#include "WinCursor.h"
#include "WinDrawing.h"
#include "WinInput.h"
#include "WinPaint.h"
#include "WinSysMetrics.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace
{
constexpr std::size_t kDefaultLimit = 30000;
constexpr int kDefaultMargin = 1;
// The first step of a measure that stops at a width, in characters; each
// further step is twice the one before.
constexpr int kFirstMeasureStep = 64;

// One display line as positions in the text; for a hard break the CR LF lies between nEnd and the
// next line's nStart, while a wrapped line ends exactly where the next begins, so its trailing
// space stays inside it.
struct EditLine
{
    int nStart;
    int nEnd; // the line's text ends here; its break follows
};

// Per-window state of one edit control, driven entirely through Handle. Layout is recomputed from
// the text, style, font and client size on each call rather than cached, so Lines, PosFromChar and
// CharFromPos reflect the current state after any resize, font change or style change.
class EditControl
{
public:
    explicit EditControl(HWND hWnd) : m_hWnd(hWnd) {}

    LRESULT Handle(UINT nMsg, WPARAM wParam, LPARAM lParam);
    void Paint(HDC hdc);

private:
    // Read from the window on each call, so EM_SETREADONLY or an outside style change takes effect
    // on the next message.
    DWORD Style() const { return static_cast<DWORD>(GetWindowLongPtrA(m_hWnd, GWL_STYLE)); }
    bool IsMultiLine() const { return (Style() & ES_MULTILINE) != 0; }
    bool IsReadOnly() const { return (Style() & ES_READONLY) != 0; }
    bool IsInCombo() const { return IsWindowOfClass(GetParent(m_hWnd), "ComboBox"); }

    RECT FormatRect() const;
    int TextWidth(HDC hdc, int nStart, int nEnd) const;
    int MeasureTo(HDC hdc, int nFrom, int nTo, int nWidth, int& nEnd) const;
    int SignedWidth(HDC hdc, int nFrom, int nTo) const;
    std::string Shown(int nStart, int nEnd) const;
    std::vector<EditLine> Lines() const;
    int LineOf(const std::vector<EditLine>& lines, int nPos) const;
    int OriginOf(const EditLine& line) const;
    POINT PosFromChar(int nPos) const;
    int CharFromPos(POINT pt) const;
    int FirstShowing(HDC hdc, int nPos, int nWidth) const;
    void ScrollLineToCaret(const RECT& format);
    void ScrollToCaret();
    void UpdateCaret();
    void Redraw() { InvalidateRect(m_hWnd, nullptr, TRUE); }

    void AfterChange();
    bool Insert(const std::string& text);
    void InsertTyped(std::string text);
    void OnChar(WPARAM ch);
    void OnKeyDown(WPARAM nKey);
    void MoveTo(int nPos, bool bExtend);
    void MoveVertically(int nLines, bool bExtend);
    void Copy() const;
    void Cut();
    void Paste();
    void Clear();
    LRESULT OnGetDlgCode(const MSG* pMsg) const;
    LRESULT OnGetSel(WPARAM wParam, LPARAM lParam) const;
    LRESULT OnGetLine(WPARAM nLine, LPARAM lParam) const;
    LRESULT OnSetText(LPCSTR lpszText);

    HWND m_hWnd;
    EditText m_text;
    HFONT m_hFont = nullptr;
    // Passed to ReplaceSelection with each insert; EM_LIMITTEXT changes it and WM_SETTEXT ignores
    // it.
    std::size_t m_nLimit = kDefaultLimit;
    int m_nLeftMargin = kDefaultMargin;
    int m_nRightMargin = kDefaultMargin;
    // Multi-line: how far every line is scrolled sideways, in pixels. A
    // single line starts at a character instead, so that only the text
    // around the caret is ever measured, however long the line.
    int m_nScrollX = 0;
    int m_nFirstChar = 0;
    // Multi-line only: the line drawn at format.top; PosFromChar subtracts it, so earlier lines
    // get a y above the format.
    int m_nFirstLine = 0;
    bool m_bFocus = false;
    // Set by every edit through AfterChange, cleared by WM_SETTEXT, and read or written by
    // EM_GETMODIFY and EM_SETMODIFY.
    bool m_bModified = false;
    // True from a plain button press until release or focus loss, while mouse moves drag the
    // selection's end.
    bool m_bSelecting = false;
    // Zero shows the text as is; otherwise every character is drawn and measured as this one byte,
    // and Copy and Cut refuse to act.
    char m_chPassword = 0;
    std::string m_pending; // the first bytes of a character still coming
};

RECT EditControl::FormatRect() const
{
    RECT rect{};
    GetClientRect(m_hWnd, &rect);
    rect.left += m_nLeftMargin;
    // Margins wider than the client leave right equal to left, so widths taken from the format are
    // zero, never negative.
    rect.right = std::max(rect.left, rect.right - m_nRightMargin);
    if (!IsMultiLine())
    {
        const int nLine = GetFontLineHeight(m_hFont);
        // A client shorter than one line keeps the line at the top rather than starting above it.
        const int nTop = std::max<int>(0, (rect.bottom - rect.top - nLine) / 2);
        rect.top += nTop;
        rect.bottom = rect.top + nLine;
    }
    return rect;
}

// The bytes to draw for the range: the text itself, or one mask byte per NextChar step, so the
// mask count follows characters rather than bytes.
std::string EditControl::Shown(int nStart, int nEnd) const
{
    if (m_chPassword != 0)
    {
        int nChars = 0;
        for (int nAt = nStart; nAt < nEnd; nAt = m_text.NextChar(nAt))
            ++nChars;
        return std::string(static_cast<std::size_t>(nChars), m_chPassword);
    }
    return m_text.GetText().substr(static_cast<std::size_t>(nStart),
                                   static_cast<std::size_t>(nEnd - nStart));
}

// Pixel width of the range in hdc's font; without a mask the text is measured in place, with no
// copy.
int EditControl::TextWidth(HDC hdc, int nStart, int nEnd) const
{
    SIZE size{0, 0};
    if (m_chPassword == 0)
    {
        GetTextExtentPoint32A(hdc, m_text.GetText().data() + nStart, nEnd - nStart, &size);
        return size.cx;
    }
    const std::string text = Shown(nStart, nEnd);
    GetTextExtentPoint32A(hdc, text.c_str(), static_cast<int>(text.size()), &size);
    return size.cx;
}

// Measures from nFrom in growing steps until the text is nWidth wide or
// reaches nTo, so a long text is measured only as far as the width asks;
// nEnd receives where the measure stopped and the result is the width up to
// there.
int EditControl::MeasureTo(HDC hdc, int nFrom, int nTo, int nWidth, int& nEnd) const
{
    // Example: nTo 200 characters ahead, width reached within the first 100: the first pass
    // measures 64, the second 64 plus 128, so nEnd stops at 192. The stop point is thus a bound
    // past the fit, not the exact fit.
    nEnd = nFrom;
    int nMeasured = 0;
    // The step is a long long so doubling cannot overflow before the inner loop reaches nTo.
    for (long long nStep = kFirstMeasureStep; nEnd < nTo && nMeasured < nWidth; nStep *= 2)
    {
        for (int nChar = 0; nChar < nStep && nEnd < nTo; ++nChar)
            nEnd = m_text.NextChar(nEnd);
        nMeasured = TextWidth(hdc, nFrom, nEnd);
    }
    return nMeasured;
}

// The width from nFrom to nTo, negative when nTo lies before nFrom.
int EditControl::SignedWidth(HDC hdc, int nFrom, int nTo) const
{
    // Lets PosFromChar place a position before a single line's first shown character at a negative
    // offset from the format's left edge.
    return nTo >= nFrom ? TextWidth(hdc, nFrom, nTo) : -TextWidth(hdc, nTo, nFrom);
}

// A single line is the whole text. A multi-line breaks at each LF, dropping a CR before it, and
// when wrapping also at word ends that fit the format width. The text's end always closes a final
// line, so the result is never empty and text ending in a break gets an empty last line.
std::vector<EditLine> EditControl::Lines() const
{
    const std::string& text = m_text.GetText();
    std::vector<EditLine> lines;
    if (!IsMultiLine())
    {
        lines.push_back(EditLine{0, m_text.GetLength()});
        return lines;
    }
    const bool bWrap = (Style() & ES_AUTOHSCROLL) == 0;
    const RECT format = FormatRect();
    const int nWidth = format.right - format.left;
    const ControlDC dc(m_hWnd, m_hFont);
    int nStart = 0;
    for (;;)
    {
        std::size_t nBreak = text.find('\n', static_cast<std::size_t>(nStart));
        int nEnd = nBreak == std::string::npos ? m_text.GetLength() : static_cast<int>(nBreak);
        // A CR LF pair ends the line before its CR; a lone LF also breaks.
        if (nEnd > nStart && text[nEnd - 1] == '\r')
            --nEnd;
        // -1 marks the last line, which has no break after it.
        int nNext = nBreak == std::string::npos ? -1 : static_cast<int>(nBreak) + 1;
        // A zero-width format skips wrapping, since no run could ever fit.
        if (bWrap && nWidth > 0 && TextWidth(dc, nStart, nEnd) > nWidth)
        {
            // The longest run of whole words that fits, one character at least.
            int nFit = m_text.NextChar(nStart);
            for (int nAt = nFit; nAt < nEnd; nAt = m_text.NextChar(nAt))
            {
                if (TextWidth(dc, nStart, m_text.NextChar(nAt)) > nWidth)
                    break;
                nFit = m_text.NextChar(nAt);
            }
            // Backs up to just after the last space within the fit; with no space there, the word
            // is cut at nFit. Example: "ab cd" where "ab c" fits: the line becomes "ab " and "cd"
            // starts the next.
            int nWordEnd = nFit;
            while (nWordEnd > nStart && text[nWordEnd - 1] != ' ' && nWordEnd < nEnd)
                --nWordEnd;
            nEnd = nWordEnd > nStart ? nWordEnd : nFit;
            // A wrap consumes no separator, so the next line starts where this one ends.
            nNext = nEnd;
        }
        lines.push_back(EditLine{nStart, nEnd});
        if (nNext < 0)
            break;
        nStart = nNext;
    }
    return lines;
}

// The character of a line its positions are measured from: a single line's
// first shown character, the start of a line of several.
int EditControl::OriginOf(const EditLine& line) const
{
    // The clamp keeps a stale m_nFirstChar, left past the end by a deletion, on the line.
    return IsMultiLine() ? line.nStart : std::clamp(m_nFirstChar, line.nStart, line.nEnd);
}

int EditControl::LineOf(const std::vector<EditLine>& lines, int nPos) const
{
    for (std::size_t i = 1; i < lines.size(); ++i)
    {
        if (nPos < lines[i].nStart)
            return static_cast<int>(i - 1);
    }
    return static_cast<int>(lines.size()) - 1;
}

// Client-coordinate top left of the caret at nPos: the width from the line's origin, less the
// sideways scroll, plus the free room for a centred or right-aligned single line. A position past
// the line's end is placed at its end.
POINT EditControl::PosFromChar(int nPos) const
{
    const std::vector<EditLine> lines = Lines();
    const int nLine = LineOf(lines, nPos);
    const RECT format = FormatRect();
    const ControlDC dc(m_hWnd, m_hFont);
    const EditLine& line = lines[static_cast<std::size_t>(nLine)];
    int x = format.left + SignedWidth(dc, OriginOf(line), std::min(nPos, line.nEnd)) - m_nScrollX;
    if (!IsMultiLine() && (Style() & (ES_CENTER | ES_RIGHT)))
    {
        const int nWidth = format.right - format.left;
        int nMeasured = 0;
        // The line is measured only up to the width, so text that fills it leaves no spare room.
        // Example: width 100, text 60 wide, ES_CENTER: x moves right by 20.
        const int nSpare = std::max(0, nWidth - MeasureTo(dc, 0, line.nEnd, nWidth, nMeasured));
        x += (Style() & ES_RIGHT) ? nSpare : nSpare / 2;
    }
    const int y = format.top + (nLine - m_nFirstLine) * GetFontLineHeight(m_hFont);
    return POINT{x, y};
}

int EditControl::CharFromPos(POINT pt) const
{
    const std::vector<EditLine> lines = Lines();
    const RECT format = FormatRect();
    // The max with 1 keeps a font with no height from dividing by zero; points above or below the
    // text clamp to the first or last line.
    const int nLineHeight = std::max(GetFontLineHeight(m_hFont), 1);
    const int nLine = std::clamp(m_nFirstLine + static_cast<int>((pt.y - format.top) / nLineHeight),
                                 0, static_cast<int>(lines.size()) - 1);
    const EditLine& line = lines[static_cast<std::size_t>(nLine)];
    // The boundary nearest to the point: positions run left to right, so the
    // walk from the line's origin stops once past the point.
    const int nOrigin = OriginOf(line);
    int nBest = nOrigin;
    // Each candidate's x comes from PosFromChar, so scroll and alignment are counted exactly as
    // when drawing.
    const int nOriginX = PosFromChar(nOrigin).x;
    int nBestDistance = std::abs(nOriginX - pt.x);
    // A point left of the origin occurs only for a single line scrolled past its start; the walk
    // then goes backward, no further than line.nStart.
    const bool bLeft = pt.x < nOriginX;
    for (int nAt = nOrigin; bLeft ? nAt > line.nStart : nAt < line.nEnd;)
    {
        nAt = bLeft ? m_text.PrevChar(nAt) : m_text.NextChar(nAt);
        const int x = PosFromChar(nAt).x;
        const int nDistance = std::abs(x - pt.x);
        if (nDistance < nBestDistance)
        {
            nBest = nAt;
            nBestDistance = nDistance;
        }
        if (bLeft ? x <= pt.x : x >= pt.x)
            break;
    }
    return nBest;
}

// The first character from which the text up to nPos is at most nWidth
// wide: the line's start when all of it is.
int EditControl::FirstShowing(HDC hdc, int nPos, int nWidth) const
{
    // Steps back one character at a time, so the cost grows with how much fits in nWidth, not with
    // the line's length.
    int nFirst = nPos;
    while (nFirst > 0)
    {
        const int nPrev = m_text.PrevChar(nFirst);
        if (TextWidth(hdc, nPrev, nPos) > nWidth)
            break;
        nFirst = nPrev;
    }
    return nFirst;
}

// A single line starts at the character that brings the caret into view: a
// quarter of the width in from the left edge, or three quarters when it
// went out on the right.
void EditControl::ScrollLineToCaret(const RECT& format)
{
    const ControlDC dc(m_hWnd, m_hFont);
    const int nCaret = m_text.GetCaret();
    const int nWidth = format.right - format.left;
    // Deletions can leave the start past the text's end; clamping first keeps the comparisons
    // below meaningful.
    m_nFirstChar = m_text.Clamp(m_nFirstChar);
    int nMeasured = 0;
    // Example: width 200: a caret before the start ends up at most 50 pixels in; one at or past
    // the right edge ends up at most 149 pixels in.
    if (nCaret < m_nFirstChar)
        m_nFirstChar = FirstShowing(dc, nCaret, nWidth / 4);
    else if (MeasureTo(dc, m_nFirstChar, nCaret, nWidth, nMeasured) >= nWidth)
        m_nFirstChar = FirstShowing(dc, nCaret, nWidth - 1 - nWidth / 4);
}

void EditControl::ScrollToCaret()
{
    // A multi-line scrolls sideways by pixels, with a quarter width to spare, then by whole lines
    // until the caret's line is among those that fit.
    const RECT format = FormatRect();
    if (!IsMultiLine())
    {
        ScrollLineToCaret(format);
        return;
    }
    const POINT pt = PosFromChar(m_text.GetCaret());
    const int nWidth = format.right - format.left;
    // Example: width 200, caret 10 pixels left of the format: the scroll drops by 10 plus 50, or
    // 60.
    if (pt.x < format.left)
        m_nScrollX -= format.left - pt.x + nWidth / 4;
    else if (pt.x >= format.right)
        m_nScrollX += pt.x - format.right + 1 + nWidth / 4;
    // Never scrolls left of the lines' start.
    m_nScrollX = std::max(m_nScrollX, 0);
    const int nLine = LineOf(Lines(), m_text.GetCaret());
    // At least one line counts as visible, so a format shorter than a line still follows the
    // caret's line.
    const int nVisible = std::max(1, static_cast<int>((format.bottom - format.top) /
                                                      std::max(GetFontLineHeight(m_hFont), 1)));
    if (nLine < m_nFirstLine)
        m_nFirstLine = nLine;
    else if (nLine >= m_nFirstLine + nVisible)
        m_nFirstLine = nLine - nVisible + 1;
}

// The caret exists only between WM_SETFOCUS and WM_KILLFOCUS, so it is not moved otherwise.
void EditControl::UpdateCaret()
{
    if (!m_bFocus)
        return;
    const POINT pt = PosFromChar(m_text.GetCaret());
    SetCaretPos(pt.x, pt.y);
}

// Common tail of every edit. It scrolls before repainting and placing the caret, since both use
// the new scroll. It then sends EN_UPDATE, then EN_CHANGE.
void EditControl::AfterChange()
{
    m_bModified = true;
    ScrollToCaret();
    Redraw();
    UpdateCaret();
    NotifyParent(m_hWnd, EN_UPDATE);
    NotifyParent(m_hWnd, EN_CHANGE);
}

// bCut reports that the text was shortened to fit m_nLimit. A shortened insert still happens, with
// EN_MAXTEXT after the change notices; a refused one sends EN_MAXTEXT only when the limit caused
// it.
bool EditControl::Insert(const std::string& text)
{
    bool bCut = false;
    // Restored whole, text and selection alike, when a fixed single line would overflow its width.
    const EditText before = m_text;
    if (!m_text.ReplaceSelection(text, m_nLimit, bCut))
    {
        if (bCut)
            NotifyParent(m_hWnd, EN_MAXTEXT);
        return false;
    }
    // Without sideways scrolling a single line holds what it can show.
    if (!IsMultiLine() && (Style() & ES_AUTOHSCROLL) == 0)
    {
        const RECT format = FormatRect();
        const ControlDC dc(m_hWnd, m_hFont);
        const int nWidth = format.right - format.left;
        int nMeasured = 0;
        // Measuring only to nWidth plus one tells whether the text is wider than the format
        // without measuring all of it.
        if (MeasureTo(dc, 0, m_text.GetLength(), nWidth + 1, nMeasured) > nWidth)
        {
            m_text = before;
            NotifyParent(m_hWnd, EN_MAXTEXT);
            return false;
        }
    }
    AfterChange();
    if (bCut)
        NotifyParent(m_hWnd, EN_MAXTEXT);
    return true;
}

// Case is applied byte by byte, with ES_UPPERCASE winning when both styles are set; a failed
// insert beeps.
void EditControl::InsertTyped(std::string text)
{
    const DWORD dwStyle = Style();
    for (char& ch : text)
    {
        if (dwStyle & ES_UPPERCASE)
            ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
        else if (dwStyle & ES_LOWERCASE)
            ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    }
    if (!Insert(text))
        MessageBeep(0xFFFFFFFF);
}

// Ctrl+A, C, V, X and Z are handled before the read-only check, so selecting and copying work in
// read-only mode; paste, cut and undo check it themselves.
void EditControl::OnChar(WPARAM wParam)
{
    const auto ch = static_cast<unsigned char>(wParam);
    switch (ch)
    {
    case 0x01: // Ctrl+A
        m_text.SetSel(0, -1);
        Redraw();
        UpdateCaret();
        return;
    case 0x03: // Ctrl+C
        Copy();
        return;
    case 0x16: // Ctrl+V
        Paste();
        return;
    case 0x18: // Ctrl+X
        Cut();
        return;
    case 0x1A: // Ctrl+Z
        SendMessageA(m_hWnd, EM_UNDO, 0, 0);
        return;
    default:
        break;
    }
    if (IsReadOnly())
    {
        // Only printable bytes and backspace beep; other control bytes are dropped silently.
        if (ch >= ' ' || ch == '\b')
            MessageBeep(0xFFFFFFFF);
        return;
    }
    if (ch == '\b')
    {
        if (m_text.DeleteBackward())
            AfterChange();
        return;
    }
    // A single line ignores Enter and Tab; a multi-line inserts CR LF for Enter.
    if (ch == '\r' || ch == '\t')
    {
        if (IsMultiLine())
            InsertTyped(ch == '\r' ? "\r\n" : "\t");
        return;
    }
    if (ch < ' ')
        return;
    // Every byte outside '0' to '9' is refused, including each byte of a multi-byte character.
    if ((Style() & ES_NUMBER) && (ch < '0' || ch > '9'))
    {
        MessageBeep(0xFFFFFFFF);
        return;
    }
    std::string typed;
    // Bytes wait in m_pending until a whole character is gathered, so an insert never splits one.
    if (GatherTypedChar(m_pending, ch, typed))
        InsertTyped(typed);
}

// Scrolling comes before painting and placing the caret, which both depend on the new scroll.
void EditControl::MoveTo(int nPos, bool bExtend)
{
    m_text.MoveCaret(nPos, bExtend);
    ScrollToCaret();
    Redraw();
    UpdateCaret();
}

// The caret's x is kept by going through pixels: the point one line height per line away is mapped
// back with CharFromPos. At the first or last line nothing moves.
void EditControl::MoveVertically(int nLines, bool bExtend)
{
    const std::vector<EditLine> lines = Lines();
    const int nLine = LineOf(lines, m_text.GetCaret());
    const int nTarget = std::clamp(nLine + nLines, 0, static_cast<int>(lines.size()) - 1);
    if (nTarget == nLine)
        return;
    const POINT pt = PosFromChar(m_text.GetCaret());
    const int nLineHeight = GetFontLineHeight(m_hFont);
    MoveTo(CharFromPos(POINT{pt.x, pt.y + (nTarget - nLine) * nLineHeight}), bExtend);
}

void EditControl::OnKeyDown(WPARAM nKey)
{
    // The high bit of GetKeyState means the key is down now.
    const bool bShift = (GetKeyState(VK_SHIFT) & 0x8000) != 0;
    const bool bCtrl = (GetKeyState(VK_CONTROL) & 0x8000) != 0;
    const int nCaret = m_text.GetCaret();
    const std::vector<EditLine> lines = Lines();
    // The caret's line, used by Home and End.
    const EditLine& line = lines[static_cast<std::size_t>(LineOf(lines, nCaret))];
    switch (nKey)
    {
    case VK_LEFT:
        // Without Shift, an arrow with a selection collapses it to that side instead of moving.
        if (m_text.HasSelection() && !bShift)
            MoveTo(m_text.GetSelStart(), false);
        else
            MoveTo(bCtrl ? m_text.PrevWord(nCaret) : m_text.PrevChar(nCaret), bShift);
        return;
    case VK_RIGHT:
        if (m_text.HasSelection() && !bShift)
            MoveTo(m_text.GetSelEnd(), false);
        else
            MoveTo(bCtrl ? m_text.NextWord(nCaret) : m_text.NextChar(nCaret), bShift);
        return;
    case VK_HOME:
        MoveTo(bCtrl ? 0 : line.nStart, bShift);
        return;
    case VK_END:
        MoveTo(bCtrl ? m_text.GetLength() : line.nEnd, bShift);
        return;
    case VK_UP:
    case VK_DOWN:
        // In a combo box's field, Up and Down go to the combo box itself.
        if (IsInCombo())
            SendMessageA(GetParent(m_hWnd), WM_KEYDOWN, nKey, 0);
        else if (IsMultiLine())
            MoveVertically(nKey == VK_UP ? -1 : 1, bShift);
        return;
    case VK_F4:
    case VK_RETURN:
    case VK_ESCAPE:
        if (IsInCombo())
            SendMessageA(GetParent(m_hWnd), WM_KEYDOWN, nKey, 0);
        return;
    case VK_DELETE:
        // Shift+Delete cuts; plain Delete removes the selection or the next character.
        if (bShift)
            Cut();
        else if (IsReadOnly())
            MessageBeep(0xFFFFFFFF);
        else if (m_text.DeleteForward())
            AfterChange();
        return;
    case VK_INSERT:
        // Ctrl+Insert copies and Shift+Insert pastes.
        if (bCtrl)
            Copy();
        else if (bShift)
            Paste();
        return;
    default:
        return;
    }
}

void EditControl::Copy() const
{
    // Nothing is copied without a selection or while a mask hides the text.
    if (m_text.HasSelection() && m_chPassword == 0)
        PutTextOnClipboard(m_hWnd, m_text.GetSelectedText());
}

void EditControl::Cut()
{
    // Refused with a beep before anything reaches the clipboard.
    if (IsReadOnly() || m_chPassword != 0)
    {
        MessageBeep(0xFFFFFFFF);
        return;
    }
    Copy();
    Clear();
}

void EditControl::Clear()
{
    // An empty selection does nothing, not even a beep.
    if (!m_text.HasSelection())
        return;
    if (IsReadOnly())
    {
        MessageBeep(0xFFFFFFFF);
        return;
    }
    if (m_text.DeleteForward())
        AfterChange();
}

void EditControl::Paste()
{
    if (IsReadOnly())
    {
        MessageBeep(0xFFFFFFFF);
        return;
    }
    std::string text = TakeTextFromClipboard(m_hWnd);
    // A single line takes the first line of what was copied.
    if (!IsMultiLine())
        text = text.substr(0, text.find_first_of("\r\n"));
    // An empty result does nothing, without a beep.
    if (!text.empty() && !Insert(text))
        MessageBeep(0xFFFFFFFF);
}

// The client is filled with the brush for WM_CTLCOLOREDIT, or for WM_CTLCOLORSTATIC when disabled
// or read-only. Each line is then drawn from its origin, clipped to the format rectangle, in up to
// three runs so the selection gets the highlight colours.
void EditControl::Paint(HDC hdc)
{
    const bool bEnabled = IsWindowEnabled(m_hWnd) != FALSE;
    const UINT nCtlColor = bEnabled && !IsReadOnly() ? WM_CTLCOLOREDIT : WM_CTLCOLORSTATIC;
    const HBRUSH hBrush = GetControlBrush(m_hWnd, hdc, nCtlColor);
    RECT client{};
    GetClientRect(m_hWnd, &client);
    FillRect(hdc, &client, hBrush);
    HGDIOBJ hOldFont = SelectObject(hdc, ControlFontOrDefault(m_hFont));
    // Read after GetControlBrush, so the colour already on hdc at that point is used for
    // unselected text.
    const COLORREF text = bEnabled ? GetTextColor(hdc) : GetSysColor(COLOR_GRAYTEXT);
    // ES_NOHIDESEL keeps the highlight after focus is lost.
    const bool bShowSelection = m_bFocus || (Style() & ES_NOHIDESEL);
    const int nSelStart = m_text.GetSelStart();
    const int nSelEnd = m_text.GetSelEnd();
    const RECT format = FormatRect();
    IntersectClipRect(hdc, format.left, format.top, format.right, format.bottom);
    SetBkMode(hdc, TRANSPARENT);
    for (const EditLine& line : Lines())
    {
        const int nOrigin = OriginOf(line);
        const POINT pt = PosFromChar(nOrigin);
        // Lines come top to bottom, so the first below the format ends the loop; lines above it
        // are drawn and clipped away.
        if (pt.y >= format.bottom)
            break;
        // Only as far as the right edge: a long line is not laid out whole.
        int nShownEnd = nOrigin;
        // The width counts from the line's x, so a scrolled or aligned line is measured only to
        // the edge; nShownEnd may run a little past it, which the clip hides.
        MeasureTo(hdc, nOrigin, line.nEnd, format.right - pt.x, nShownEnd);
        // The line in up to three runs: before, inside and after the selection.
        const int nCuts[] = {nOrigin, std::clamp(nSelStart, nOrigin, nShownEnd),
                             std::clamp(nSelEnd, nOrigin, nShownEnd), nShownEnd};
        for (int nRun = 0; nRun < 3; ++nRun)
        {
            // Empty runs, such as the middle one when the selection misses this line, are skipped.
            if (nCuts[nRun] >= nCuts[nRun + 1])
                continue;
            const POINT ptRun = PosFromChar(nCuts[nRun]);
            const std::string shown = Shown(nCuts[nRun], nCuts[nRun + 1]);
            const bool bSelected = nRun == 1 && bShowSelection;
            if (bSelected)
            {
                SIZE size{0, 0};
                // Measured from the shown bytes, so in password mode the highlight covers the mask
                // characters.
                GetTextExtentPoint32A(hdc, shown.c_str(), static_cast<int>(shown.size()), &size);
                const RECT rcRun{ptRun.x, ptRun.y, ptRun.x + size.cx,
                                 ptRun.y + GetFontLineHeight(m_hFont)};
                FillRect(hdc, &rcRun, GetSysColorBrush(COLOR_HIGHLIGHT));
            }
            SetTextColor(hdc, bSelected ? GetSysColor(COLOR_HIGHLIGHTTEXT) : text);
            TextOutA(hdc, ptRun.x, ptRun.y, shown.c_str(), static_cast<int>(shown.size()));
        }
    }
    SelectObject(hdc, hOldFont);
}

LRESULT EditControl::OnGetDlgCode(const MSG* pMsg) const
{
    // Characters and arrows are always wanted; Enter reaches a multi-line only with ES_WANTRETURN.
    LRESULT code = DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
    // The field of a dropped combo box wants Enter and Esc for the list.
    if (IsInCombo())
        code |= SendMessageA(GetParent(m_hWnd), WM_GETDLGCODE, 0, 0) & DLGC_WANTMESSAGE;
    if (IsMultiLine() && pMsg != nullptr && pMsg->message == WM_KEYDOWN &&
        pMsg->wParam == VK_RETURN && (Style() & ES_WANTRETURN))
        code |= DLGC_WANTMESSAGE;
    return code;
}

LRESULT EditControl::OnGetSel(WPARAM wParam, LPARAM lParam) const
{
    const auto nStart = static_cast<DWORD>(m_text.GetSelStart());
    const auto nEnd = static_cast<DWORD>(m_text.GetSelEnd());
    if (auto* pStart = reinterpret_cast<DWORD*>(wParam))
        *pStart = nStart;
    if (auto* pEnd = reinterpret_cast<DWORD*>(lParam))
        *pEnd = nEnd;
    // Both ends go out through the optional pointers; the packed result holds them only when each
    // fits 16 bits, and is -1 otherwise.
    return nStart > 0xFFFF || nEnd > 0xFFFF ? -1 : MAKELRESULT(nStart, nEnd);
}

LRESULT EditControl::OnGetLine(WPARAM nLine, LPARAM lParam) const
{
    const std::vector<EditLine> lines = Lines();
    auto* buffer = reinterpret_cast<char*>(lParam);
    // Per EM_GETLINE, the buffer's first WORD holds its size on entry; the line is copied without
    // a terminating null. An index past the last line returns 0.
    if (buffer == nullptr || nLine >= lines.size())
        return 0;
    WORD nSize = 0;
    std::memcpy(&nSize, buffer, sizeof(nSize));
    const EditLine& line = lines[nLine];
    const std::size_t nCount = std::min<std::size_t>(nSize, std::size_t(line.nEnd - line.nStart));
    std::memcpy(buffer, m_text.GetText().data() + line.nStart, nCount);
    return static_cast<LRESULT>(nCount);
}

LRESULT EditControl::OnSetText(LPCSTR lpszText)
{
    // The limit binds typing only: what the program puts in is kept whole.
    m_text.SetText(lpszText != nullptr ? lpszText : "");
    m_bModified = false;
    m_nScrollX = 0;
    m_nFirstChar = 0;
    m_nFirstLine = 0;
    Redraw();
    UpdateCaret();
    // Only a single line sends EN_UPDATE and EN_CHANGE here; a multi-line stays silent on set
    // text.
    if (!IsMultiLine())
    {
        NotifyParent(m_hWnd, EN_UPDATE);
        NotifyParent(m_hWnd, EN_CHANGE);
    }
    return TRUE;
}

LRESULT EditControl::Handle(UINT nMsg, WPARAM wParam, LPARAM lParam)
{
    switch (nMsg)
    {
    case WM_CREATE:
    {
        const auto* cs = reinterpret_cast<const CREATESTRUCTA*>(lParam);
        // A window name given as a resource ordinal is not text and is skipped.
        if (cs != nullptr && cs->lpszName != nullptr && !IS_INTRESOURCE(cs->lpszName))
            m_text.SetText(cs->lpszName);
        if (cs != nullptr && (cs->style & ES_PASSWORD))
            m_chPassword = '*';
        return 0;
    }
    case WM_SIZE:
        ScrollToCaret();
        UpdateCaret();
        return 0;
    case WM_SETFOCUS:
        m_bFocus = true;
        // One pixel wide and one font line high; WM_SETFONT recreates it at the new height.
        CreateCaret(m_hWnd, nullptr, 1, GetFontLineHeight(m_hFont));
        UpdateCaret();
        ShowCaret(m_hWnd);
        Redraw();
        NotifyParent(m_hWnd, EN_SETFOCUS);
        return 0;
    case WM_KILLFOCUS:
        m_bFocus = false;
        m_bSelecting = false;
        DestroyCaret();
        Redraw();
        NotifyParent(m_hWnd, EN_KILLFOCUS);
        return 0;
    case WM_ENABLE:
        Redraw();
        return 0;
    case WM_CHAR:
        OnChar(wParam);
        return 0;
    case WM_KEYDOWN:
        OnKeyDown(wParam);
        return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    {
        SetFocus(m_hWnd);
        const int nPos = CharFromPos(POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
        if (nMsg == WM_LBUTTONDBLCLK)
        {
            // NextChar first, so a click on a word's first character still finds that word's
            // start.
            m_text.SetSel(m_text.PrevWord(m_text.NextChar(nPos)), m_text.NextWord(nPos));
            Redraw();
            UpdateCaret();
            return 0;
        }
        MoveTo(nPos, (wParam & MK_SHIFT) != 0);
        m_bSelecting = true;
        // Capture keeps mouse moves arriving while the drag leaves the window.
        SetCapture(m_hWnd);
        return 0;
    }
    case WM_MOUSEMOVE:
        if (m_bSelecting && GetCapture() == m_hWnd)
            MoveTo(CharFromPos(POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}), true);
        return 0;
    case WM_LBUTTONUP:
        if (m_bSelecting && GetCapture() == m_hWnd)
            ReleaseCapture();
        m_bSelecting = false;
        return 0;
    case WM_GETDLGCODE:
        return OnGetDlgCode(reinterpret_cast<const MSG*>(lParam));
    case WM_SETTEXT:
        return OnSetText(reinterpret_cast<LPCSTR>(lParam));
    case WM_GETTEXT:
    {
        auto* buffer = reinterpret_cast<char*>(lParam);
        if (buffer == nullptr || wParam == 0)
            return 0;
        // At most wParam minus one bytes are copied and a null always follows; the count excludes
        // it.
        const std::size_t nCount = std::min<std::size_t>(m_text.GetText().size(), wParam - 1);
        std::memcpy(buffer, m_text.GetText().data(), nCount);
        buffer[nCount] = '\0';
        return static_cast<LRESULT>(nCount);
    }
    case WM_GETTEXTLENGTH:
        return m_text.GetLength();
    case WM_SETFONT:
        // Only the handle is kept. A focused control gets a caret of the new height, and LOWORD of
        // lParam asks for a repaint.
        m_hFont = reinterpret_cast<HFONT>(wParam);
        if (m_bFocus)
        {
            CreateCaret(m_hWnd, nullptr, 1, GetFontLineHeight(m_hFont));
            ShowCaret(m_hWnd);
        }
        ScrollToCaret();
        UpdateCaret();
        if (LOWORD(lParam))
            Redraw();
        return 0;
    case WM_GETFONT:
        return reinterpret_cast<LRESULT>(m_hFont);
    case WM_CUT:
        Cut();
        return 0;
    case WM_COPY:
        Copy();
        return 0;
    case WM_PASTE:
        Paste();
        return 0;
    case WM_CLEAR:
        Clear();
        return 0;
    case EM_UNDO:
    case WM_UNDO:
        // Read-only refuses undo with FALSE; success goes through AfterChange like any edit.
        if (IsReadOnly() || !m_text.Undo())
            return FALSE;
        AfterChange();
        return TRUE;
    case EM_CANUNDO:
        return m_text.CanUndo();
    case EM_EMPTYUNDOBUFFER:
        m_text.ForgetUndo();
        return 0;
    case EM_GETSEL:
        return OnGetSel(wParam, lParam);
    case EM_SETSEL:
        // The INT_PTR cast keeps a negative start, such as -1, negative.
        m_text.SetSel(static_cast<int>(static_cast<INT_PTR>(wParam)), static_cast<int>(lParam));
        ScrollToCaret();
        Redraw();
        UpdateCaret();
        return 0;
    case EM_REPLACESEL:
        // Goes through the same limit and width checks as typing; the outcome is not reported.
        Insert(lParam != 0 ? reinterpret_cast<LPCSTR>(lParam) : "");
        return 0;
    case EM_SCROLLCARET:
        ScrollToCaret();
        Redraw();
        UpdateCaret();
        return TRUE;
    case EM_LIMITTEXT:
        // Zero asks for the largest limit the control keeps.
        m_nLimit = wParam != 0 ? wParam : 0x7FFFFFFE;
        return 0;
    case EM_GETLIMITTEXT:
        return static_cast<LRESULT>(m_nLimit);
    case EM_SETREADONLY:
        SetWindowLongPtrA(
            m_hWnd, GWL_STYLE,
            static_cast<LONG_PTR>(wParam ? (Style() | ES_READONLY) : (Style() & ~ES_READONLY)));
        Redraw();
        return TRUE;
    case EM_GETMODIFY:
        return m_bModified;
    case EM_SETMODIFY:
        m_bModified = wParam != 0;
        return 0;
    case EM_SETMARGINS:
        if (wParam & EC_LEFTMARGIN)
            m_nLeftMargin = LOWORD(lParam) == EC_USEFONTINFO ? 2 : LOWORD(lParam);
        if (wParam & EC_RIGHTMARGIN)
            m_nRightMargin = HIWORD(lParam) == EC_USEFONTINFO ? 2 : HIWORD(lParam);
        Redraw();
        return 0;
    case EM_GETMARGINS:
        return MAKELRESULT(m_nLeftMargin, m_nRightMargin);
    case EM_GETRECT:
        if (auto* rect = reinterpret_cast<RECT*>(lParam))
            *rect = FormatRect();
        return 0;
    case EM_SETPASSWORDCHAR:
        m_chPassword = static_cast<char>(wParam);
        Redraw();
        return 0;
    case EM_GETPASSWORDCHAR:
        return static_cast<unsigned char>(m_chPassword);
    case EM_GETLINECOUNT:
        return static_cast<LRESULT>(Lines().size());
    case EM_GETFIRSTVISIBLELINE:
        // A single line always reports 0.
        return IsMultiLine() ? m_nFirstLine : 0;
    case EM_LINEINDEX:
    {
        const std::vector<EditLine> lines = Lines();
        // A negative wParam names the caret's line; an index past the last line gives -1.
        const int nLine =
            static_cast<INT_PTR>(wParam) < 0 ? LineOf(lines, m_text.GetCaret()) : int(wParam);
        return nLine < static_cast<int>(lines.size()) ? lines[nLine].nStart : -1;
    }
    case EM_LINEFROMCHAR:
    {
        // A negative wParam names the selection's start.
        const int nPos = static_cast<INT_PTR>(wParam) < 0 ? m_text.GetSelStart() : int(wParam);
        return LineOf(Lines(), nPos);
    }
    case EM_LINELENGTH:
    {
        const std::vector<EditLine> lines = Lines();
        // A negative wParam names the caret's line; the length excludes the break.
        const int nPos = static_cast<INT_PTR>(wParam) < 0 ? m_text.GetCaret() : int(wParam);
        const EditLine& line = lines[static_cast<std::size_t>(LineOf(lines, nPos))];
        return line.nEnd - line.nStart;
    }
    case EM_GETLINE:
        return OnGetLine(wParam, lParam);
    case EM_POSFROMCHAR:
    {
        // A position past the text's end gives -1; the point is packed as two 16-bit halves.
        if (static_cast<int>(wParam) > m_text.GetLength())
            return -1;
        const POINT pt = PosFromChar(static_cast<int>(wParam));
        return MAKELRESULT(pt.x, pt.y);
    }
    case EM_CHARFROMPOS:
    {
        const int nPos = CharFromPos(POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
        // The low word holds the character and the high word its line.
        return MAKELRESULT(nPos, LineOf(Lines(), nPos));
    }
    default:
        return DefWindowProcA(m_hWnd, nMsg, wParam, lParam);
    }
}
} // namespace

LRESULT EditWindowProc(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam)
{
    // DispatchToControl routes each message for hWnd to its EditControl.
    return DispatchToControl<EditControl>(hWnd, nMsg, wParam, lParam);
}
