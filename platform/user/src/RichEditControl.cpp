// The rich edit control "RichEdit20A": the text and selection of an edit
// control with a format per character, laid out in paragraphs (no
// wrapping) with tab stops, typed into through the same keyboard path as
// the edit control. What it promises its parent is written in
// WinRichEdit.h.
#include "ControlClasses.h"
#include "ControlSupport.h"
#include "EditText.h"
#include "ListRows.h"
#include "RichTextFormats.h"
#include "TextRecode.h"

#include "WinBeep.h"
#include "WinClipboard.h"
#include "WinCursor.h"
#include "WinDrawing.h"
#include "WinImageList.h"
#include "WinInput.h"
#include "WinRichEdit.h"
#include "WinScrollBar.h"
#include "WinSysMetrics.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <vector>

namespace
{
// The limit used when EM_LIMITTEXT or EM_EXLIMITTEXT passes 0.
constexpr std::size_t kDefaultLimit = 32767;
// The gap in pixels left of the text and above the first line.
constexpr int kMargin = 1;
// TwipsToPixels makes this 48 pixels, the distance between default stops after the last set one.
constexpr LONG kDefaultTabTwips = 720;

// One paragraph as Layout places it, in client pixels after scrolling.
struct RichLine
{
    // Index of the paragraph's first character.
    int nStart;
    int nEnd; // before the paragraph's "\r"
    // Client y of the line's top, negative for lines scrolled above the window.
    int nTop;
    // Height of the tallest font in the paragraph, its break included.
    int nHeight;
    // The largest ascent. Paint draws every run at nTop + nAscent so mixed sizes share one
    // baseline.
    int nAscent;
};

// "\r\n" and "\n" become the one paragraph end "\r".
std::string StoredText(const char* pszText)
{
    // A null pointer stores as empty text.
    return WithLineEnds(pszText != nullptr ? pszText : "", "\r");
}

int TwipsToPixels(LONG nTwips)
{
    // Assumes 96 pixels per inch and rounds half up for positive values. For example, 720 twips
    // gives (69120 + 720) / 1440 = 48, and 1440 gives 96.
    return static_cast<int>((static_cast<long long>(nTwips) * 96 + 720) / 1440);
}

HFONT CreateFontOf(const RichCharFormat& format)
{
    // The negative height asks for a character height, not a cell height.
    return CreateFontA(-TwipsToPixels(format.yHeight), 0, 0, 0,
                       (format.dwEffects & CFE_BOLD) ? FW_BOLD : FW_NORMAL,
                       (format.dwEffects & CFE_ITALIC) ? TRUE : FALSE,
                       (format.dwEffects & CFE_UNDERLINE) ? TRUE : FALSE,
                       (format.dwEffects & CFE_STRIKEOUT) ? TRUE : FALSE, format.bCharSet, 0, 0, 0,
                       format.bPitchAndFamily, format.face.c_str());
}

TEXTMETRICA MetricsOf(HDC hdc, HFONT hFont)
{
    // The old font is put back so callers find the DC as they left it.
    HGDIOBJ hOld = SelectObject(hdc, hFont);
    TEXTMETRICA tm{};
    GetTextMetricsA(hdc, &tm);
    SelectObject(hdc, hOld);
    return tm;
}

// Scrolls by whole paragraphs, as a list scrolls by rows.
class RichEditControl : public ListRows
{
public:
    // CFE_AUTOCOLOR makes default text follow COLOR_WINDOWTEXT until a format sets a colour.
    explicit RichEditControl(HWND hWnd) : ListRows(hWnd) { m_default.dwEffects = CFE_AUTOCOLOR; }
    ~RichEditControl() override;
    RichEditControl(const RichEditControl&) = delete;
    RichEditControl& operator=(const RichEditControl&) = delete;

    LRESULT Handle(UINT nMsg, WPARAM wParam, LPARAM lParam);
    void Paint(HDC hdc);

private:
    // Read fresh on each call, so EM_SETREADONLY and ES_NOHIDESEL take effect at once.
    DWORD Style() const { return static_cast<DWORD>(GetWindowLongPtrA(m_hWnd, GWL_STYLE)); }
    bool IsReadOnly() const { return (Style() & ES_READONLY) != 0; }
    const std::string& Text() const { return m_text.GetText(); }

    // Fonts and layout.
    HFONT FontOf(std::size_t nFormat) const;
    // Deletes every cached font. It is needed at destruction, and when WM_SETTEXT resets the
    // formats the cache is keyed by.
    void ForgetFonts();
    // Measures every paragraph on each call, so callers that use it twice pay twice.
    std::vector<RichLine> Layout() const;
    // The last line whose start is at or before nPos. A position on a break belongs to the line
    // the break ends.
    int LineOf(const std::vector<RichLine>& lines, int nPos) const;
    int NextTab(int x) const;
    int Advance(HDC hdc, int x, int nFrom, int nTo) const;
    POINT PosFromChar(int nPos);
    int CharFromPos(POINT pt);
    void ScrollToCaret();
    // ListRows counts paragraphs, so m_nTop and scrolling are in whole paragraphs.
    int Count() const override { return LineCount(); }
    int VisibleCount() const override;
    void UpdateScrollBar() override;
    void UpdateCaret();
    // Scrolls the caret into view and repaints, unless redrawing is off:
    // then once it comes back on.
    void ShowSelection();

    // Editing.
    const RichCharFormat& InsertFormatAt(int nPos) const;
    enum class enEditAnswer
    {
        Allowed,
        Refused,
        Revised, // the parent changed the message, and the changed one was done instead
    };
    // bInserts marks an insertion, which counts as touching protected text when it would take a
    // protected format.
    enEditAnswer AllowEdit(UINT nMsg, WPARAM wParam, LPARAM lParam, int nFrom, int nTo,
                           bool bInserts);
    bool Replace(UINT nMsg, WPARAM wParam, LPARAM lParam, int nFrom, int nTo,
                 const std::string& text);
    bool ReplaceSelection(UINT nMsg, WPARAM wParam, LPARAM lParam, const std::string& text);
    void AfterTextChange();
    void Select(int nAnchor, int nCaret);
    void NotifySelectionIfMoved(int nOldStart, int nOldEnd);
    void OnChar(WPARAM wParam, LPARAM lParam);
    void OnKeyDown(WPARAM nKey, LPARAM lParam);
    void MoveTo(int nPos, bool bExtend);
    void Copy() const;
    void Paste(WPARAM wParam, LPARAM lParam);
    BOOL SetCharFormat(WPARAM nFlags, LPARAM lParam);
    LRESULT GetCharFormat(WPARAM nFlags, CHARFORMATA* pFormat) const;
    BOOL SetParaFormat(const PARAFORMAT* pFormat);

    // Line and character arithmetic.
    int LineCount() const;
    int LineStart(int nLine) const;
    int LineFromChar(int nPos) const;
    int LineLength(int nPos) const;
    LRESULT GetTextRange(TEXTRANGEA* pRange) const;

    EditText m_text;
    RichTextFormats m_formats;
    RichCharFormat m_default;
    // Cleared by every edit, caret move and selection change, so the pending format applies only
    // to text typed at that spot.
    bool m_bPendingFormat = false; // a format set on an empty selection
    RichCharFormat m_pending;
    std::vector<int> m_tabs;                      // pixels from the left margin
    // Keyed by format index. Fonts are made on first use and deleted only by ForgetFonts.
    mutable std::map<std::size_t, HFONT> m_fonts; // made as drawing needs them
    DWORD m_dwEventMask = ENM_NONE;
    // A byte count passed to EditText::ReplaceSelection on each edit.
    std::size_t m_nLimit = kDefaultLimit;
    COLORREF m_crBackground = CLR_DEFAULT;
    bool m_bFocus = false;
    // True between a button press and its release, while the mouse is captured.
    bool m_bSelecting = false;
    bool m_bModified = false;
    bool m_bRevising = false;  // doing a message a parent revised in EN_PROTECTED
    bool m_bRedraw = true;     // WM_SETREDRAW
    bool m_bScrollBar = false; // created with WS_VSCROLL, which a scroll bar hides
    std::string m_partial;     // the first bytes of a typed character still coming
};

RichEditControl::~RichEditControl()
{
    ForgetFonts();
}

// Makes the font on first use and caches it. Later calls with the same index reuse that font.
HFONT RichEditControl::FontOf(std::size_t nFormat) const
{
    const auto found = m_fonts.find(nFormat);
    if (found != m_fonts.end())
        return found->second;
    // Each index keeps its first font until ForgetFonts runs.
    const HFONT hFont = CreateFontOf(m_formats.FormatOfIndex(nFormat));
    m_fonts[nFormat] = hFont;
    return hFont;
}

void RichEditControl::ForgetFonts()
{
    for (const auto& [nFormat, hFont] : m_fonts)
        DeleteObject(hFont);
    m_fonts.clear();
}

std::vector<RichLine> RichEditControl::Layout() const
{
    std::vector<RichLine> lines;
    HDC hdc = GetDC(m_hWnd);
    int nTop = kMargin;
    int nStart = 0;
    const std::string& text = Text();
    for (;;)
    {
        // Each "\r" ends a paragraph. The last paragraph runs to the end of the text, so there is
        // always at least one line.
        const std::size_t nBreak = text.find('\r', static_cast<std::size_t>(nStart));
        const int nEnd = nBreak == std::string::npos ? m_text.GetLength() : int(nBreak);
        TEXTMETRICA tallest{};
        const auto take = [&](const TEXTMETRICA& tm)
        {
            tallest.tmAscent = std::max(tallest.tmAscent, tm.tmAscent);
            tallest.tmHeight = std::max(tallest.tmHeight, tm.tmHeight);
        };
        // The paragraph's break counts: an empty paragraph is as high as
        // its break, or as the text typed at the very end would be.
        const int nLast = std::min(nEnd + 1, m_text.GetLength());
        for (int i = nStart; i < nLast; ++i)
        {
            // Metrics are taken once per run of equal format, not once per character.
            if (i == nStart || m_formats.IndexAt(i) != m_formats.IndexAt(i - 1))
                take(MetricsOf(hdc, FontOf(m_formats.IndexAt(i))));
        }
        // An empty paragraph at the end has no character to measure. A font for the format typed
        // there is made, measured and deleted at once.
        if (nStart >= nLast)
        {
            const HFONT hFont = CreateFontOf(InsertFormatAt(nStart));
            take(MetricsOf(hdc, hFont));
            DeleteObject(hFont);
        }
        lines.push_back(RichLine{nStart, nEnd, nTop, int(tallest.tmHeight), int(tallest.tmAscent)});
        nTop += tallest.tmHeight;
        if (nBreak == std::string::npos)
            break;
        nStart = nEnd + 1;
    }
    ReleaseDC(m_hWnd, hdc);
    // Scrolled lines start above the top.
    const int nShift =
        lines[static_cast<std::size_t>(std::clamp(m_nTop, 0, int(lines.size()) - 1))].nTop -
        kMargin;
    for (RichLine& line : lines)
        line.nTop -= nShift;
    return lines;
}

int RichEditControl::LineOf(const std::vector<RichLine>& lines, int nPos) const
{
    int nLine = 0;
    while (nLine + 1 < static_cast<int>(lines.size()) &&
           lines[static_cast<std::size_t>(nLine + 1)].nStart <= nPos)
        ++nLine;
    return nLine;
}

int RichEditControl::NextTab(int x) const
{
    // Stops in m_tabs are measured from the margin, so x is moved into the same frame.
    const int nFromLeft = x - kMargin;
    for (const int nStop : m_tabs)
    {
        // The first set stop right of x wins. SetParaFormat keeps m_tabs ascending.
        if (nStop > nFromLeft)
            return kMargin + nStop;
    }
    const int nLast = m_tabs.empty() ? 0 : m_tabs.back();
    const int nStep = std::max(TwipsToPixels(kDefaultTabTwips), 1);
    // Past the last stop, default stops continue from it. With stops {30} and nFromLeft 40 this
    // gives 30 + (10 / 48 + 1) * 48 = 78, and x 79.
    return kMargin + nLast + ((nFromLeft - nLast) / nStep + 1) * nStep;
}

// The x after the text [nFrom, nTo) of one line drawn from x.
int RichEditControl::Advance(HDC hdc, int x, int nFrom, int nTo) const
{
    const std::string& text = Text();
    for (int i = nFrom; i < nTo;)
    {
        // A tab jumps to the next stop whatever its font.
        if (text[static_cast<std::size_t>(i)] == '\t')
        {
            x = NextTab(x);
            ++i;
            continue;
        }
        int nRunEnd = i + 1;
        // Runs end at tabs and at format changes, since one measurement needs one font.
        while (nRunEnd < nTo && text[static_cast<std::size_t>(nRunEnd)] != '\t' &&
               m_formats.IndexAt(nRunEnd) == m_formats.IndexAt(i))
            ++nRunEnd;
        HGDIOBJ hOld = SelectObject(hdc, FontOf(m_formats.IndexAt(i)));
        SIZE size{};
        GetTextExtentPoint32A(hdc, text.c_str() + i, nRunEnd - i, &size);
        SelectObject(hdc, hOld);
        x += size.cx;
        i = nRunEnd;
    }
    return x;
}

POINT RichEditControl::PosFromChar(int nPos)
{
    const std::vector<RichLine> lines = Layout();
    const RichLine& line = lines[static_cast<std::size_t>(LineOf(lines, nPos))];
    HDC hdc = GetDC(m_hWnd);
    // Capping at nEnd places a position on the break at the end of the line's text.
    const int x = Advance(hdc, kMargin, line.nStart, std::min(nPos, line.nEnd));
    ReleaseDC(m_hWnd, hdc);
    return POINT{x, line.nTop};
}

int RichEditControl::CharFromPos(POINT pt)
{
    const std::vector<RichLine> lines = Layout();
    std::size_t nLine = 0;
    while (nLine + 1 < lines.size() && pt.y >= lines[nLine + 1].nTop)
        ++nLine;
    const RichLine& line = lines[nLine];
    HDC hdc = GetDC(m_hWnd);
    int nPos = line.nStart;
    int x = kMargin;
    // Walks whole characters, as NextChar steps them, so a multibyte character is never split.
    while (nPos < line.nEnd)
    {
        const int nNext = m_text.NextChar(nPos);
        const int xNext = Advance(hdc, x, nPos, nNext);
        // The caret goes before a character when the point is left of its middle. For a character
        // spanning 1 to 11, x 5 stays before it and x 7 goes after.
        if (pt.x < (x + xNext) / 2)
            break;
        x = xNext;
        nPos = nNext;
    }
    ReleaseDC(m_hWnd, hdc);
    return nPos;
}

void RichEditControl::ScrollToCaret()
{
    // EnsureVisible comes from ListRows and takes a paragraph index.
    EnsureVisible(LineFromChar(m_text.GetCaret()));
    UpdateScrollBar();
}

int RichEditControl::VisibleCount() const
{
    RECT client{};
    GetClientRect(m_hWnd, &client);
    const std::vector<RichLine> lines = Layout();
    int nWhole = 0;
    // Counts lines from m_nTop whose bottom fits in the client area.
    for (std::size_t i = static_cast<std::size_t>(std::max(m_nTop, 0)); i < lines.size(); ++i)
    {
        if (lines[i].nTop + lines[i].nHeight > client.bottom)
            break;
        ++nWhole;
    }
    // Never 0, so paging always moves at least one paragraph.
    return std::max(nWhole, 1);
}

void RichEditControl::UpdateScrollBar()
{
    // The bar is set only for a control created with WS_VSCROLL.
    if (!m_bScrollBar)
        return;
    // The range is 0 to the last paragraph, and the page is the whole paragraphs that fit.
    SCROLLINFO info{sizeof(SCROLLINFO),
                    SIF_RANGE | SIF_PAGE | SIF_POS,
                    0,
                    LineCount() - 1,
                    static_cast<UINT>(VisibleCount()),
                    m_nTop,
                    0};
    SetScrollInfo(m_hWnd, SB_VERT, &info, TRUE);
}

void RichEditControl::UpdateCaret()
{
    // The caret exists only between WM_SETFOCUS and WM_KILLFOCUS.
    if (!m_bFocus)
        return;
    const POINT pt = PosFromChar(m_text.GetCaret());
    SetCaretPos(pt.x, pt.y);
}

// Typed text takes the format set on an empty selection, else that of the
// character before it, else of the one after, else the default.
const RichCharFormat& RichEditControl::InsertFormatAt(int nPos) const
{
    if (m_bPendingFormat)
        return m_pending;
    // The character before wins. At position 0 the first character's format is used, and with no
    // text the default.
    if (nPos > 0 && nPos <= m_formats.GetLength())
        return m_formats.At(nPos - 1);
    if (nPos < m_formats.GetLength())
        return m_formats.At(nPos);
    return m_default;
}

RichEditControl::enEditAnswer RichEditControl::AllowEdit(UINT nMsg, WPARAM wParam, LPARAM lParam,
                                                         int nFrom, int nTo, bool bInserts)
{
    // Removing protected text counts, and so does inserting where the new text would take a
    // protected format.
    const bool bTouches = m_formats.AnyProtected(nFrom, nTo) ||
                          (bInserts && nFrom == nTo && InsertFormatAt(nFrom).IsProtected());
    if (!bTouches)
        return enEditAnswer::Allowed;
    // Without ENM_PROTECTED the parent cannot be asked, so protected text is never changed.
    if (!(m_dwEventMask & ENM_PROTECTED))
        return enEditAnswer::Refused;
    ENPROTECTED info{};
    info.nmhdr.hwndFrom = m_hWnd;
    info.nmhdr.idFrom = static_cast<UINT_PTR>(GetDlgCtrlID(m_hWnd));
    info.nmhdr.code = EN_PROTECTED;
    info.msg = nMsg;
    info.wParam = wParam;
    info.lParam = lParam;
    info.chrg = CHARRANGE{nFrom, nTo};
    const HWND hParent = GetParent(m_hWnd);
    if (hParent == nullptr)
        return enEditAnswer::Allowed;
    // A non-zero answer from the parent refuses the edit.
    if (SendMessageA(hParent, WM_NOTIFY, info.nmhdr.idFrom, reinterpret_cast<LPARAM>(&info)) != 0)
        return enEditAnswer::Refused;
    // The parent may rewrite msg, wParam or lParam in place. That is how it revises the edit.
    const bool bChanged = info.msg != nMsg || info.wParam != wParam || info.lParam != lParam;
    if (!bChanged || m_bRevising)
        return enEditAnswer::Allowed;
    // One revision: the revised message is not revised again.
    m_bRevising = true;
    SendMessageA(m_hWnd, info.msg, info.wParam, info.lParam);
    m_bRevising = false;
    return enEditAnswer::Revised;
}

bool RichEditControl::Replace(UINT nMsg, WPARAM wParam, LPARAM lParam, int nFrom, int nTo,
                              const std::string& text)
{
    if (IsReadOnly())
        return false;
    const enEditAnswer answer = AllowEdit(nMsg, wParam, lParam, nFrom, nTo, !text.empty());
    // A revised answer counts as success because the revised message has already run.
    if (answer != enEditAnswer::Allowed)
        return answer == enEditAnswer::Revised;
    const int nOldStart = m_text.GetSelStart();
    const int nOldEnd = m_text.GetSelEnd();
    // Copied before the edit, since At and InsertFormatAt return references that the erase below
    // may invalidate.
    const RichCharFormat format = nFrom < nTo ? m_formats.At(nFrom) : InsertFormatAt(nFrom);
    const int nLengthBefore = m_text.GetLength();
    m_text.SetSel(nFrom, nTo);
    bool bCut = false;
    // On failure the selection is put back as it was, and the formats are left unchanged.
    if (!m_text.ReplaceSelection(text, m_nLimit, bCut))
    {
        Select(nOldStart, nOldEnd);
        return false;
    }
    // Measured from the length, because the limit may have cut the text. For example, with length
    // 10, replacing [2,5) with "abcd" gives 11 - (10 - 3) = 4.
    const int nInserted = m_text.GetLength() - (nLengthBefore - (nTo - nFrom));
    // Erase then insert keeps exactly one format per character.
    m_formats.Erase(nFrom, nTo - nFrom);
    m_formats.Insert(nFrom, nInserted, format);
    m_bPendingFormat = false;
    AfterTextChange();
    NotifySelectionIfMoved(nOldStart, nOldEnd);
    return true;
}

bool RichEditControl::ReplaceSelection(UINT nMsg, WPARAM wParam, LPARAM lParam,
                                       const std::string& text)
{
    return Replace(nMsg, wParam, lParam, m_text.GetSelStart(), m_text.GetSelEnd(), text);
}

void RichEditControl::AfterTextChange()
{
    m_bModified = true;
    // Redraw and scroll come before EN_CHANGE, so the parent sees the new state on screen.
    ShowSelection();
    if (m_dwEventMask & ENM_CHANGE)
        NotifyParent(m_hWnd, EN_CHANGE);
}

void RichEditControl::ShowSelection()
{
    if (!m_bRedraw)
        return;
    // Scrolling comes first, so the caret is placed in the new layout.
    ScrollToCaret();
    InvalidateRect(m_hWnd, nullptr, TRUE);
    UpdateCaret();
}

void RichEditControl::Select(int nAnchor, int nCaret)
{
    m_text.SetSel(nAnchor, nCaret);
}

void RichEditControl::NotifySelectionIfMoved(int nOldStart, int nOldEnd)
{
    const int nStart = m_text.GetSelStart();
    const int nEnd = m_text.GetSelEnd();
    // EN_SELCHANGE is sent only when the range really changed and the parent asked for it.
    if ((nStart == nOldStart && nEnd == nOldEnd) || !(m_dwEventMask & ENM_SELCHANGE))
        return;
    SELCHANGE info{};
    info.nmhdr.hwndFrom = m_hWnd;
    info.nmhdr.idFrom = static_cast<UINT_PTR>(GetDlgCtrlID(m_hWnd));
    info.nmhdr.code = EN_SELCHANGE;
    info.chrg = CHARRANGE{nStart, nEnd};
    info.seltyp = static_cast<WORD>(
        nStart == nEnd ? SEL_EMPTY
                       : (SEL_TEXT | (m_text.NextChar(nStart) < nEnd ? SEL_MULTICHAR : 0)));
    if (const HWND hParent = GetParent(m_hWnd))
        SendMessageA(hParent, WM_NOTIFY, info.nmhdr.idFrom, reinterpret_cast<LPARAM>(&info));
}

void RichEditControl::MoveTo(int nPos, bool bExtend)
{
    const int nOldStart = m_text.GetSelStart();
    const int nOldEnd = m_text.GetSelEnd();
    m_text.MoveCaret(nPos, bExtend);
    m_bPendingFormat = false;
    ShowSelection();
    NotifySelectionIfMoved(nOldStart, nOldEnd);
}

void RichEditControl::OnChar(WPARAM wParam, LPARAM lParam)
{
    const auto ch = static_cast<unsigned char>(wParam);
    // Backspace is handled by WM_KEYDOWN. Escape and the other control characters, except "\r" and
    // "\t", are dropped.
    if (ch == '\b' || ch == 27 || (ch < ' ' && ch != '\r' && ch != '\t'))
        return;
    if (ch == '\r' || ch == '\t')
    {
        if (!ReplaceSelection(WM_CHAR, wParam, lParam, std::string(1, char(ch))))
            MessageBeep(0xFFFFFFFF);
        return;
    }
    std::string typed;
    // GatherTypedChar keeps lead bytes in m_partial and gives a character only when it is whole.
    // The edit is tried only then.
    if (GatherTypedChar(m_partial, ch, typed) && !ReplaceSelection(WM_CHAR, wParam, lParam, typed))
        MessageBeep(0xFFFFFFFF);
}

void RichEditControl::OnKeyDown(WPARAM nKey, LPARAM lParam)
{
    const bool bShift = GetKeyState(VK_SHIFT) < 0;
    const bool bCtrl = GetKeyState(VK_CONTROL) < 0;
    const int nCaret = m_text.GetCaret();
    const int nLine = LineFromChar(nCaret);
    switch (nKey)
    {
    case VK_LEFT:
        // With a selection and no Shift, the arrow collapses to the selection's edge instead of
        // moving.
        MoveTo(m_text.HasSelection() && !bShift
                   ? m_text.GetSelStart()
                   : (bCtrl ? m_text.PrevWord(nCaret) : m_text.PrevChar(nCaret)),
               bShift);
        return;
    case VK_RIGHT:
        MoveTo(m_text.HasSelection() && !bShift
                   ? m_text.GetSelEnd()
                   : (bCtrl ? m_text.NextWord(nCaret) : m_text.NextChar(nCaret)),
               bShift);
        return;
    case VK_HOME:
        MoveTo(bCtrl ? 0 : LineStart(nLine), bShift);
        return;
    case VK_END:
        // End goes to the end of the paragraph's text, before its "\r".
        MoveTo(bCtrl ? m_text.GetLength() : LineStart(nLine) + LineLength(nCaret), bShift);
        return;
    case VK_UP:
    case VK_DOWN:
    {
        // The caret keeps its x, and the target line's top is turned back into a position. Both
        // come from Layout, so they share client coordinates.
        const POINT pt = PosFromChar(nCaret);
        const std::vector<RichLine> lines = Layout();
        const int nTarget =
            std::clamp(nLine + (nKey == VK_UP ? -1 : 1), 0, static_cast<int>(lines.size()) - 1);
        if (nTarget != nLine)
            MoveTo(CharFromPos(POINT{pt.x, lines[static_cast<std::size_t>(nTarget)].nTop}), bShift);
        return;
    }
    case VK_BACK:
    case VK_DELETE:
    {
        int nFrom = m_text.GetSelStart();
        int nTo = m_text.GetSelEnd();
        // With no selection one character goes. At the text's start or end the range is empty, and
        // no edit or beep follows.
        if (nFrom == nTo)
        {
            nFrom = nKey == VK_BACK ? m_text.PrevChar(nCaret) : nCaret;
            nTo = nKey == VK_BACK ? nCaret : m_text.NextChar(nCaret);
        }
        if (nFrom != nTo && !Replace(WM_KEYDOWN, nKey, lParam, nFrom, nTo, std::string()))
            MessageBeep(0xFFFFFFFF);
        return;
    }
    case 'A':
        if (bCtrl)
        {
            const int nOldStart = m_text.GetSelStart();
            const int nOldEnd = m_text.GetSelEnd();
            // Selects without scrolling, unlike MoveTo.
            Select(0, m_text.GetLength());
            InvalidateRect(m_hWnd, nullptr, TRUE);
            UpdateCaret();
            NotifySelectionIfMoved(nOldStart, nOldEnd);
        }
        return;
    case 'C':
    case 'V':
    case 'X':
        // The clipboard keys arrive as the messages a parent would send.
        if (bCtrl)
            SendMessageA(m_hWnd, nKey == 'C' ? WM_COPY : (nKey == 'V' ? WM_PASTE : WM_CUT), 0, 0);
        return;
    default:
        return;
    }
}

void RichEditControl::Copy() const
{
    if (m_text.HasSelection())
        PutTextOnClipboard(m_hWnd, WithLineEnds(m_text.GetSelectedText(), "\r\n"));
}

void RichEditControl::Paste(WPARAM wParam, LPARAM lParam)
{
    // Pasted "\r\n" and "\n" become the stored "\r".
    const std::string text = StoredText(TakeTextFromClipboard(m_hWnd).c_str());
    if (!text.empty() && !ReplaceSelection(WM_PASTE, wParam, lParam, text))
        MessageBeep(0xFFFFFFFF);
}

BOOL RichEditControl::SetCharFormat(WPARAM nFlags, LPARAM lParam)
{
    const auto* pFormat = reinterpret_cast<const CHARFORMATA*>(lParam);
    if (pFormat == nullptr || pFormat->cbSize < sizeof(CHARFORMATA))
        return FALSE;
    // Only the flag value SCF_DEFAULT changes the default format. That format is used where there
    // is no text and when WM_SETTEXT resets the formats.
    if (nFlags == SCF_DEFAULT)
    {
        m_default.Apply(*pFormat);
        InvalidateRect(m_hWnd, nullptr, TRUE);
        return TRUE;
    }
    const bool bAll = (nFlags & SCF_ALL) != 0;
    const int nFrom = bAll ? 0 : m_text.GetSelStart();
    const int nTo = bAll ? m_text.GetLength() : m_text.GetSelEnd();
    if (nFrom == nTo && !bAll)
    {
        // An empty selection: the format waits for what is typed there.
        m_pending = InsertFormatAt(nFrom);
        m_pending.Apply(*pFormat);
        m_bPendingFormat = true;
        return TRUE;
    }
    // Formatting is no editing of the text: it asks only a parent that
    // listens for protected edits.
    if (m_dwEventMask & ENM_PROTECTED)
    {
        const enEditAnswer answer = AllowEdit(EM_SETCHARFORMAT, nFlags, lParam, nFrom, nTo, false);
        if (answer != enEditAnswer::Allowed)
            return answer == enEditAnswer::Revised ? TRUE : FALSE;
    }
    m_formats.Apply(nFrom, nTo, *pFormat);
    if (m_bRedraw)
    {
        InvalidateRect(m_hWnd, nullptr, TRUE);
        UpdateCaret();
    }
    return TRUE;
}

LRESULT RichEditControl::GetCharFormat(WPARAM nFlags, CHARFORMATA* pFormat) const
{
    if (pFormat == nullptr || pFormat->cbSize < sizeof(CHARFORMATA))
        return 0;
    const int nFrom = m_text.GetSelStart();
    const int nTo = m_text.GetSelEnd();
    *pFormat = nFlags == SCF_DEFAULT ? DescribeFormat(m_default)
                                     : m_formats.Describe(nFrom, nTo, InsertFormatAt(nFrom));
    return static_cast<LRESULT>(pFormat->dwMask);
}

BOOL RichEditControl::SetParaFormat(const PARAFORMAT* pFormat)
{
    if (pFormat == nullptr || pFormat->cbSize < sizeof(PARAFORMAT))
        return FALSE;
    if (pFormat->dwMask & PFM_TABSTOPS)
    {
        m_tabs.clear();
        // At most MAX_TAB_STOPS entries are read, and a negative count reads none.
        const int nCount = std::clamp<int>(pFormat->cTabCount, 0, MAX_TAB_STOPS);
        for (int i = 0; i < nCount; ++i)
        {
            // Only the low 24 bits are taken as the position in twips.
            const int nStop = TwipsToPixels(pFormat->rgxTabs[i] & 0x00FFFFFF);
            // A stop not right of the one before, after rounding to pixels, is dropped. This keeps
            // m_tabs strictly ascending.
            if (m_tabs.empty() || nStop > m_tabs.back())
                m_tabs.push_back(nStop);
        }
        InvalidateRect(m_hWnd, nullptr, TRUE);
        UpdateCaret();
    }
    // Returns TRUE whether or not tab stops were asked for.
    return TRUE;
}

int RichEditControl::LineCount() const
{
    // Empty text still has one line.
    return 1 + static_cast<int>(std::count(Text().begin(), Text().end(), '\r'));
}

int RichEditControl::LineStart(int nLine) const
{
    if (nLine < 0 || nLine >= LineCount())
        return -1;
    int nPos = 0;
    for (int i = 0; i < nLine; ++i)
        nPos = static_cast<int>(Text().find('\r', static_cast<std::size_t>(nPos))) + 1;
    return nPos;
}

int RichEditControl::LineFromChar(int nPos) const
{
    nPos = std::clamp(nPos, 0, m_text.GetLength());
    return static_cast<int>(std::count(Text().begin(), Text().begin() + nPos, '\r'));
}

int RichEditControl::LineLength(int nPos) const
{
    const int nStart = LineStart(LineFromChar(nPos));
    const std::size_t nBreak = Text().find('\r', static_cast<std::size_t>(nStart));
    // The length excludes the "\r". For example, in "ab\rcd" both 0 and 2 give 2.
    return (nBreak == std::string::npos ? m_text.GetLength() : static_cast<int>(nBreak)) - nStart;
}

LRESULT RichEditControl::GetTextRange(TEXTRANGEA* pRange) const
{
    if (pRange == nullptr || pRange->lpstrText == nullptr)
        return 0;
    const int nFrom = std::clamp<int>(pRange->chrg.cpMin, 0, m_text.GetLength());
    // A negative cpMax means the end of the text. With cpMin 3, cpMax -1 and length 10, seven
    // bytes and a NUL are written.
    const int nTo = pRange->chrg.cpMax < 0
                        ? m_text.GetLength()
                        : std::clamp<int>(pRange->chrg.cpMax, nFrom, m_text.GetLength());
    std::memcpy(pRange->lpstrText, Text().data() + nFrom, static_cast<std::size_t>(nTo - nFrom));
    pRange->lpstrText[nTo - nFrom] = '\0';
    return nTo - nFrom;
}

void RichEditControl::Paint(HDC hdc)
{
    RECT client{};
    GetClientRect(m_hWnd, &client);
    const COLORREF crBack =
        m_crBackground == CLR_DEFAULT ? GetSysColor(COLOR_WINDOW) : m_crBackground;
    SetBkColor(hdc, crBack);
    // The background is filled before any line is drawn.
    ExtTextOutA(hdc, 0, 0, ETO_OPAQUE, &client, nullptr, 0, nullptr);
    const int nSelStart = m_text.GetSelStart();
    const int nSelEnd = m_text.GetSelEnd();
    // Without focus, the selection shows only with ES_NOHIDESEL.
    const bool bShowSelection = m_bFocus || (Style() & ES_NOHIDESEL);
    const std::string& text = Text();
    SetTextAlign(hdc, TA_BASELINE | TA_LEFT);
    for (const RichLine& line : Layout())
    {
        // Lines are in order, so the first one below the client area ends the loop.
        if (line.nTop >= client.bottom)
            break;
        if (line.nTop + line.nHeight <= 0)
            continue;
        int x = kMargin;
        for (int i = line.nStart; i < line.nEnd;)
        {
            const bool bSelected = bShowSelection && i >= nSelStart && i < nSelEnd;
            int nRunEnd = i + 1;
            if (text[static_cast<std::size_t>(i)] != '\t')
            {
                // A run also ends where the selection starts or ends, so each run has one colour
                // pair.
                while (nRunEnd < line.nEnd && text[static_cast<std::size_t>(nRunEnd)] != '\t' &&
                       m_formats.IndexAt(nRunEnd) == m_formats.IndexAt(i) &&
                       (bShowSelection && nRunEnd >= nSelStart && nRunEnd < nSelEnd) == bSelected)
                    ++nRunEnd;
            }
            const int xEnd = Advance(hdc, x, i, nRunEnd);
            const RECT rcRun{x, line.nTop, xEnd, line.nTop + line.nHeight};
            const RichCharFormat& format = m_formats.At(i);
            const COLORREF crText = (format.dwEffects & CFE_AUTOCOLOR)
                                        ? GetSysColor(COLOR_WINDOWTEXT)
                                        : format.crTextColor;
            SetTextColor(hdc, bSelected ? GetSysColor(COLOR_HIGHLIGHTTEXT) : crText);
            SetBkColor(hdc, bSelected ? GetSysColor(COLOR_HIGHLIGHT) : crBack);
            HGDIOBJ hOld = SelectObject(hdc, FontOf(m_formats.IndexAt(i)));
            const bool bTab = text[static_cast<std::size_t>(i)] == '\t';
            // A tab draws no text. When selected, ETO_OPAQUE fills its cell with the highlight.
            ExtTextOutA(hdc, x, line.nTop + line.nAscent, bSelected ? ETO_OPAQUE : 0, &rcRun,
                        bTab ? nullptr : text.c_str() + i,
                        bTab ? 0U : static_cast<UINT>(nRunEnd - i), nullptr);
            SelectObject(hdc, hOld);
            x = xEnd;
            i = nRunEnd;
        }
    }
    // The default alignment is put back for other drawing on this DC.
    SetTextAlign(hdc, TA_TOP | TA_LEFT);
}

LRESULT RichEditControl::Handle(UINT nMsg, WPARAM wParam, LPARAM lParam)
{
    switch (nMsg)
    {
    case WM_CREATE:
    {
        const auto* cs = reinterpret_cast<const CREATESTRUCTA*>(lParam);
        m_bScrollBar = cs != nullptr && (cs->style & WS_VSCROLL) != 0;
        // An integer resource id as the window name is ignored.
        if (cs != nullptr && cs->lpszName != nullptr && !IS_INTRESOURCE(cs->lpszName))
        {
            m_text.SetText(StoredText(cs->lpszName));
            // Every starting character takes the default format.
            m_formats.Reset(m_text.GetLength(), m_default);
        }
        return 0;
    }
    case WM_SETFOCUS:
        m_bFocus = true;
        {
            const std::vector<RichLine> lines = Layout();
            // The caret is as high as the line it starts on.
            CreateCaret(m_hWnd, nullptr, 1,
                        lines[static_cast<std::size_t>(LineOf(lines, m_text.GetCaret()))].nHeight);
            UpdateCaret();
            ShowCaret(m_hWnd);
            InvalidateRect(m_hWnd, nullptr, TRUE);
            NotifyParent(m_hWnd, EN_SETFOCUS);
            return 0;
        }
    case WM_KILLFOCUS:
        m_bFocus = false;
        m_bSelecting = false;
        DestroyCaret();
        InvalidateRect(m_hWnd, nullptr, TRUE);
        NotifyParent(m_hWnd, EN_KILLFOCUS);
        return 0;
    case WM_GETDLGCODE:
        return DLGC_WANTCHARS | DLGC_WANTARROWS | DLGC_HASSETSEL;
    case WM_SETREDRAW:
        // Many edits and formats in a row cost one layout at the end.
        m_bRedraw = wParam != 0;
        ShowSelection();
        return DefWindowProcA(m_hWnd, nMsg, wParam, lParam);
    case WM_CHAR:
        OnChar(wParam, lParam);
        return 0;
    case WM_KEYDOWN:
        OnKeyDown(wParam, lParam);
        return 0;
    case WM_LBUTTONDOWN:
    {
        SetFocus(m_hWnd);
        const int nPos = CharFromPos(POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
        // Shift extends from the anchor. Capture keeps drag tracking when the mouse leaves the
        // control.
        MoveTo(nPos, (wParam & MK_SHIFT) != 0);
        m_bSelecting = true;
        SetCapture(m_hWnd);
        return 0;
    }
    case WM_MOUSEMOVE:
        if (m_bSelecting)
            MoveTo(CharFromPos(POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}), true);
        return 0;
    case WM_LBUTTONDBLCLK:
    {
        // A double click selects the word under it.
        const int nPos = CharFromPos(POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
        const int nOldStart = m_text.GetSelStart();
        const int nOldEnd = m_text.GetSelEnd();
        const int nEnd = m_text.NextWord(nPos);
        // The selection ends at the next word boundary and starts at the word boundary before the
        // clicked character.
        Select(m_text.PrevWord(std::min(nEnd, m_text.NextChar(nPos))), nEnd);
        InvalidateRect(m_hWnd, nullptr, TRUE);
        UpdateCaret();
        NotifySelectionIfMoved(nOldStart, nOldEnd);
        return 0;
    }
    case WM_VSCROLL:
        OnVScroll(LOWORD(wParam));
        UpdateCaret();
        return 0;
    case WM_MOUSEWHEEL:
        OnMouseWheel(wParam);
        UpdateCaret();
        return 0;
    case EM_GETFIRSTVISIBLELINE:
        return m_nTop;
    case WM_SIZE:
        UpdateScrollBar();
        return 0;
    case WM_LBUTTONUP:
        if (m_bSelecting)
        {
            m_bSelecting = false;
            ReleaseCapture();
        }
        return 0;
    case WM_SETTEXT:
    {
        const int nOldStart = m_text.GetSelStart();
        const int nOldEnd = m_text.GetSelEnd();
        // Fonts are dropped because the cache is keyed by format index and the formats are reset
        // here.
        m_text.SetText(StoredText(reinterpret_cast<LPCSTR>(lParam)));
        m_formats.Reset(m_text.GetLength(), m_default);
        ForgetFonts();
        m_bPendingFormat = false;
        m_nTop = 0;
        AfterTextChange();
        // Set after AfterTextChange, so new text counts as unmodified. EN_CHANGE is still sent
        // when it is in the mask.
        m_bModified = false;
        NotifySelectionIfMoved(nOldStart, nOldEnd);
        return TRUE;
    }
    case WM_GETTEXT:
        return CopyTextTo(Text().c_str(), reinterpret_cast<LPSTR>(lParam),
                          static_cast<int>(wParam));
    case WM_GETTEXTLENGTH:
        return m_text.GetLength();
    case WM_CUT:
        if (m_text.HasSelection())
        {
            Copy();
            if (!ReplaceSelection(WM_CUT, wParam, lParam, std::string()))
                MessageBeep(0xFFFFFFFF);
        }
        return 0;
    case WM_COPY:
        Copy();
        return 0;
    case WM_PASTE:
        Paste(wParam, lParam);
        return 0;
    case WM_CLEAR:
        if (m_text.HasSelection())
            ReplaceSelection(WM_CLEAR, wParam, lParam, std::string());
        return 0;
    case EM_REPLACESEL:
        ReplaceSelection(EM_REPLACESEL, wParam, lParam,
                         StoredText(reinterpret_cast<LPCSTR>(lParam)));
        return 0;
    case EM_GETSEL:
    {
        if (wParam != 0)
            *reinterpret_cast<DWORD*>(wParam) = static_cast<DWORD>(m_text.GetSelStart());
        if (lParam != 0)
            *reinterpret_cast<DWORD*>(lParam) = static_cast<DWORD>(m_text.GetSelEnd());
        // The return packs each end into 16 bits, capped at 0xFFFF. The pointers in wParam and
        // lParam get the full values.
        return MAKELONG(std::min(m_text.GetSelStart(), 0xFFFF),
                        std::min(m_text.GetSelEnd(), 0xFFFF));
    }
    case EM_SETSEL:
    case EM_EXSETSEL:
    {
        LONG nStart = static_cast<LONG>(wParam);
        LONG nEnd = static_cast<LONG>(lParam);
        if (nMsg == EM_EXSETSEL)
        {
            const auto* pRange = reinterpret_cast<const CHARRANGE*>(lParam);
            if (pRange == nullptr)
                return m_text.GetSelEnd();
            nStart = pRange->cpMin;
            nEnd = pRange->cpMax;
        }
        const int nOldStart = m_text.GetSelStart();
        const int nOldEnd = m_text.GetSelEnd();
        // Start 0 and end -1 select everything; a start of -1 drops the
        // selection at its end.
        if (nStart < 0)
            Select(nOldEnd, nOldEnd);
        else
            Select(nStart, nEnd);
        m_bPendingFormat = false;
        ShowSelection();
        NotifySelectionIfMoved(nOldStart, nOldEnd);
        return m_text.GetSelEnd();
    }
    case EM_EXGETSEL:
        if (auto* pRange = reinterpret_cast<CHARRANGE*>(lParam))
            *pRange = CHARRANGE{m_text.GetSelStart(), m_text.GetSelEnd()};
        return 0;
    case EM_GETSELTEXT:
    {
        const std::string selected = m_text.GetSelectedText();
        if (lParam != 0)
            std::memcpy(reinterpret_cast<char*>(lParam), selected.c_str(), selected.size() + 1);
        return static_cast<LRESULT>(selected.size());
    }
    case EM_SELECTIONTYPE:
        return m_text.HasSelection()
                   ? SEL_TEXT |
                         (m_text.NextChar(m_text.GetSelStart()) < m_text.GetSelEnd() ? SEL_MULTICHAR
                                                                                     : 0)
                   : SEL_EMPTY;
    case EM_GETTEXTRANGE:
        return GetTextRange(reinterpret_cast<TEXTRANGEA*>(lParam));
    case EM_GETLINECOUNT:
        return LineCount();
    case EM_LINEINDEX:
        // A negative line means the caret's line.
        return LineStart(static_cast<int>(wParam) < 0 ? LineFromChar(m_text.GetCaret())
                                                      : static_cast<int>(wParam));
    case EM_LINEFROMCHAR:
        // A negative position means the selection start.
        return LineFromChar(static_cast<int>(wParam) < 0 ? m_text.GetSelStart()
                                                         : static_cast<int>(wParam));
    case EM_EXLINEFROMCHAR:
        return LineFromChar(static_cast<int>(lParam));
    case EM_LINELENGTH:
        return LineLength(static_cast<int>(wParam) < 0 ? m_text.GetCaret()
                                                       : static_cast<int>(wParam));
    case EM_GETLINE:
    {
        const int nStart = LineStart(static_cast<int>(wParam));
        auto* pBuffer = reinterpret_cast<char*>(lParam);
        if (nStart < 0 || pBuffer == nullptr)
            return 0;
        WORD nMax = 0;
        // The caller puts the buffer's capacity in its first WORD. The line is copied over it,
        // with no terminator added.
        std::memcpy(&nMax, pBuffer, sizeof(nMax));
        const int nCount = std::min<int>(LineLength(nStart), nMax);
        std::memcpy(pBuffer, Text().data() + nStart, static_cast<std::size_t>(nCount));
        return nCount;
    }
    case EM_SETEVENTMASK:
    {
        const DWORD dwOld = m_dwEventMask;
        m_dwEventMask = static_cast<DWORD>(lParam);
        return static_cast<LRESULT>(dwOld);
    }
    case EM_GETEVENTMASK:
        return static_cast<LRESULT>(m_dwEventMask);
    case EM_SETCHARFORMAT:
        return SetCharFormat(wParam, lParam);
    case EM_GETCHARFORMAT:
        return GetCharFormat(wParam, reinterpret_cast<CHARFORMATA*>(lParam));
    case EM_SETPARAFORMAT:
        return SetParaFormat(reinterpret_cast<const PARAFORMAT*>(lParam));
    case EM_SETBKGNDCOLOR:
    {
        const COLORREF crOld =
            m_crBackground == CLR_DEFAULT ? GetSysColor(COLOR_WINDOW) : m_crBackground;
        // A non-zero wParam returns to the system window colour. The return is the colour in
        // effect before the call.
        m_crBackground = wParam != 0 ? CLR_DEFAULT : static_cast<COLORREF>(lParam);
        InvalidateRect(m_hWnd, nullptr, TRUE);
        return static_cast<LRESULT>(crOld);
    }
    case EM_EXLIMITTEXT:
        m_nLimit = lParam > 0 ? static_cast<std::size_t>(lParam) : kDefaultLimit;
        return 0;
    case EM_LIMITTEXT:
        m_nLimit = wParam > 0 ? static_cast<std::size_t>(wParam) : kDefaultLimit;
        return 0;
    case EM_GETLIMITTEXT:
        return static_cast<LRESULT>(m_nLimit);
    case EM_CANPASTE:
        return IsClipboardFormatAvailable(CF_TEXT);
    case EM_GETMODIFY:
        return m_bModified ? TRUE : FALSE;
    case EM_SETMODIFY:
        m_bModified = wParam != 0;
        return 0;
    case EM_SETREADONLY:
        // Only the style bit changes. IsReadOnly reads it on each edit.
        SetWindowLongPtrA(m_hWnd, GWL_STYLE,
                          wParam != 0 ? LONG_PTR(Style() | ES_READONLY)
                                      : LONG_PTR(Style() & ~DWORD(ES_READONLY)));
        return TRUE;
    default:
        return DefWindowProcA(m_hWnd, nMsg, wParam, lParam);
    }
}
} // namespace

LRESULT RichEditWindowProc(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam)
{
    // Every message for a rich edit window goes to its RichEditControl's Handle through
    // DispatchToControl.
    return DispatchToControl<RichEditControl>(hWnd, nMsg, wParam, lParam);
}
