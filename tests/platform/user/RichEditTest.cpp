// The rich edit control: the protected-edit sequence as a message table
// (EN_PROTECTED with the originating message before the edit, EN_CHANGE
// after it), character formats over selections, the line and character
// arithmetic, typing through the keyboard path, and copies whose lines end
// in the clipboard's CR LF.
#include "UserTestSupport.h"

#include "WinClipboard.h"
#include "WinGlobalMemory.h"
#include "WinModule.h"
#include "WinRichEdit.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>
#include <vector>

namespace
{
// Exercises the rich edit control through a fixture that creates a top-level parent and one
// multiline control, and records each EN_CHANGE, EN_PROTECTED and EN_SELCHANGE the parent hears
// into m_heard, together with the control's text at that moment. Tests set the event mask, move
// the selection with EM_EXSETSEL, send messages or key presses through the harness and pump
// pending messages. They then compare the recorded sequence and the resulting text or format.
// m_protectedAnswer and m_bUpperCase steer the parent's answer to EN_PROTECTED, so a test can
// allow, refuse or rewrite an edit. kRichId is the child id the parent matches in WM_COMMAND, and
// the scrolled controls take the next one.
constexpr int kRichId = 61;

// What the parent heard, and the control's text at that moment.
struct RichHeard
{
    UINT code; // EN_PROTECTED, EN_CHANGE or EN_SELCHANGE
    UINT msg;  // EN_PROTECTED: the originating message
    // For EN_PROTECTED this is the originating message's wParam, such as the typed character; it
    // is zero for the other codes.
    WPARAM wParam;
    // The range the notification carries; it stays zero for EN_CHANGE, which carries none.
    LONG cpMin;
    LONG cpMax;
    // Read while the notification is handled, so for EN_PROTECTED it is the text before the edit
    // and for EN_CHANGE the text after it.
    std::string text;
};

class RichEditTest : public UserTest
{
protected:
    // The parent and its handler exist before the control is created, and the pump lets creation
    // messages settle before a test starts.
    RichEditTest()
    {
        m_hParent = CreateTopLevel(RECT{60, 60, 460, 300});
        SetHandler(m_hParent, [this](HWND, UINT nMsg, WPARAM wParam, LPARAM lParam)
                   { return OnParent(nMsg, wParam, lParam); });
        m_hRich = CreateWindowExA(0, RICHEDIT_CLASSA, "", WS_CHILD | WS_VISIBLE | ES_MULTILINE, 10,
                                  10, 380, 200, m_hParent, reinterpret_cast<HMENU>(kRichId),
                                  GetModuleHandleA(nullptr), nullptr);
        m_harness.PumpPending();
    }

    // EN_CHANGE comes through WM_COMMAND and is filtered to kRichId; EN_PROTECTED and EN_SELCHANGE
    // come through WM_NOTIFY; every other message returns nullopt.
    std::optional<LRESULT> OnParent(UINT nMsg, WPARAM wParam, LPARAM lParam)
    {
        if (nMsg == WM_COMMAND && LOWORD(wParam) == kRichId && HIWORD(wParam) == EN_CHANGE)
        {
            m_heard.push_back(RichHeard{EN_CHANGE, 0, 0, 0, 0, Text()});
            return 0;
        }
        if (nMsg != WM_NOTIFY)
            return std::nullopt;
        const auto& hdr = *reinterpret_cast<const NMHDR*>(lParam);
        if (hdr.code == EN_PROTECTED)
        {
            // ENPROTECTED begins with its NMHDR, so the header reference can be read as the whole
            // structure.
            const auto& info = reinterpret_cast<const ENPROTECTED&>(hdr);
            m_heard.push_back(RichHeard{EN_PROTECTED, info.msg, info.wParam, info.chrg.cpMin,
                                        info.chrg.cpMax, Text()});
            // With m_bUpperCase set, the typed character is rewritten in place before answering;
            // the control then asks again with the revised character, as
            // AParentsRevisedMessageIsDoneInsteadOnce checks.
            if (m_bUpperCase && info.msg == WM_CHAR)
                const_cast<ENPROTECTED&>(info).wParam = std::toupper(static_cast<int>(info.wParam));
            return m_protectedAnswer;
        }
        if (hdr.code == EN_SELCHANGE)
        {
            const auto& info = reinterpret_cast<const SELCHANGE&>(hdr);
            m_heard.push_back(
                RichHeard{EN_SELCHANGE, 0, 0, info.chrg.cpMin, info.chrg.cpMax, Text()});
        }
        return 0;
    }

    // A control with a scroll bar, 100 pixels high, holding 40 lines.
    HWND CreateScrolled() const
    {
        const HWND hScrolled = CreateWindowExA(
            0, RICHEDIT_CLASSA, "", WS_CHILD | WS_VISIBLE | WS_VSCROLL | ES_MULTILINE, 10, 10, 200,
            100, m_hParent, reinterpret_cast<HMENU>(kRichId + 1), GetModuleHandleA(nullptr),
            nullptr);
        std::string text;
        for (int i = 0; i < 40; ++i)
            text += "line " + std::to_string(i) + (i < 39 ? "\r" : "");
        SetWindowTextA(hScrolled, text.c_str());
        return hScrolled;
    }

    std::string Text() const
    {
        // 256 bytes fit every text these tests set; GetWindowTextA cuts longer text short.
        char buffer[256] = {};
        GetWindowTextA(m_hRich, buffer, sizeof(buffer));
        return buffer;
    }

    void SetSel(LONG nFrom, LONG nTo) const
    {
        CHARRANGE range{nFrom, nTo};
        SendMessageA(m_hRich, EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&range));
    }

    CHARRANGE GetSel() const
    {
        CHARRANGE range{};
        SendMessageA(m_hRich, EM_EXGETSEL, 0, reinterpret_cast<LPARAM>(&range));
        return range;
    }

    void SetFormat(WPARAM nFlags, DWORD dwMask, DWORD dwEffects, COLORREF crColor = 0,
                   LONG yHeight = 0, const char* pszFace = "") const
    {
        CHARFORMATA format{};
        format.cbSize = sizeof(format);
        format.dwMask = dwMask;
        format.dwEffects = dwEffects;
        format.crTextColor = crColor;
        format.yHeight = yHeight;
        // format is zero-filled and at most size minus one bytes are copied, so the face name
        // stays null-terminated.
        std::strncpy(format.szFaceName, pszFace, sizeof(format.szFaceName) - 1);
        SendMessageA(m_hRich, EM_SETCHARFORMAT, nFlags, reinterpret_cast<LPARAM>(&format));
    }

    // Selects nFrom to nTo first, so calling it moves the selection and, with ENM_SELCHANGE on,
    // adds an EN_SELCHANGE to m_heard.
    CHARFORMATA GetFormat(LONG nFrom, LONG nTo) const
    {
        SetSel(nFrom, nTo);
        CHARFORMATA format{};
        format.cbSize = sizeof(format);
        SendMessageA(m_hRich, EM_GETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&format));
        return format;
    }

    // The script editor's set-up: everything typed or set is protected.
    void ProtectEverything(const char* pszText)
    {
        // The default format is set before the text, so all of the text put in next is protected.
        SetFormat(SCF_DEFAULT, CFM_PROTECTED, CFE_PROTECTED);
        SetWindowTextA(m_hRich, pszText);
        // The mask goes on last, so setting up the text reports nothing to the parent.
        SendMessageA(m_hRich, EM_SETEVENTMASK, 0, ENM_CHANGE | ENM_SELCHANGE | ENM_PROTECTED);
    }

    HWND m_hParent = nullptr;
    HWND m_hRich = nullptr;
    std::vector<RichHeard> m_heard;
    // What OnParent answers to every EN_PROTECTED: zero lets the edit through, and the tests set 1
    // to refuse it.
    LRESULT m_protectedAnswer = 0;
    bool m_bUpperCase = false; // revise typed characters to upper case
};

// One editing action per ProtectCase; Do turns each one into a key press through the harness or a
// message sent straight to the control.
enum class enAction
{
    TypeX,
    Backspace,
    Delete,
    Cut,
    Paste,
    ReplaceSel,
    Enter,
};

// nSelFrom and nSelTo are the selection before the action; msg, wParam, cpMin and cpMax are what
// EN_PROTECTED must report; pszAfter is the text that EN_CHANGE and the control must show.
struct ProtectCase
{
    const char* name;
    enAction action;
    LONG nSelFrom;
    LONG nSelTo;
    UINT msg;
    WPARAM wParam;
    LONG cpMin;
    LONG cpMax;
    const char* pszAfter;
};

class RichProtected : public RichEditTest, public ::testing::WithParamInterface<ProtectCase>
{
protected:
    // Key presses go through the harness and reach the control as WM_KEYDOWN and WM_CHAR, while
    // the clipboard and replace actions are sent directly; the pump afterwards delivers whatever
    // the action queued.
    void Do(enAction action)
    {
        switch (action)
        {
        case enAction::TypeX:
            // No shift is held, so the control receives lower-case 'x', as the cases expect.
            m_harness.KeyPress('X');
            break;
        case enAction::Backspace:
            m_harness.KeyPress(VK_BACK);
            break;
        case enAction::Delete:
            m_harness.KeyPress(VK_DELETE);
            break;
        case enAction::Cut:
            SendMessageA(m_hRich, WM_CUT, 0, 0);
            break;
        case enAction::Paste:
            SendMessageA(m_hRich, WM_PASTE, 0, 0);
            break;
        case enAction::ReplaceSel:
            // TRUE asks for the replacement to be undoable; the selected text is replaced by "pq".
            SendMessageA(m_hRich, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>("pq"));
            break;
        case enAction::Enter:
            m_harness.KeyPress(VK_RETURN);
            break;
        }
        m_harness.PumpPending();
    }
};

TEST_P(RichProtected, ProtectedCarriesTheMessageBeforeTheEditAndChangeFollows)
{
    const ProtectCase& c = GetParam();
    ProtectEverything("abc\rdef");
    // The paste source is "de", copied from positions 4 to 6 of the second line; this happens
    // before the selection and clear below, so it leaves no trace in m_heard.
    if (c.action == enAction::Paste)
    {
        // Something on the clipboard to paste.
        SetSel(4, 6);
        SendMessageA(m_hRich, WM_COPY, 0, 0);
    }
    SetFocus(m_hRich);
    SetSel(c.nSelFrom, c.nSelTo);
    m_harness.PumpPending();
    // Pumping and then clearing drops the set-up's selection notifications, so m_heard[0] is the
    // action's EN_PROTECTED.
    m_heard.clear();
    Do(c.action);
    // The check needs at least the protected ask and the change; later entries, such as selection
    // changes, are not checked.
    ASSERT_GE(m_heard.size(), 2U);
    const RichHeard& protectedHeard = m_heard[0];
    EXPECT_EQ(protectedHeard.code, UINT(EN_PROTECTED));
    EXPECT_EQ(protectedHeard.msg, c.msg);
    EXPECT_EQ(protectedHeard.wParam, c.wParam);
    EXPECT_EQ(protectedHeard.cpMin, c.cpMin);
    EXPECT_EQ(protectedHeard.cpMax, c.cpMax);
    EXPECT_EQ(protectedHeard.text, "abc\rdef") << "told before the edit";
    EXPECT_EQ(m_heard[1].code, UINT(EN_CHANGE));
    EXPECT_EQ(m_heard[1].text, c.pszAfter) << "told after the edit";
    EXPECT_EQ(Text(), c.pszAfter);
}

// Worked cases on "abc\rdef": Backspace at 2 asks for 1 to 2 and leaves "ac\rdef"; Delete at 3
// removes the '\r' in 3 to 4 and joins the lines; Paste at the end, 7, appends the copied "de";
// ReplaceSel over 4 to 5 turns 'd' into "pq"; Enter is asked as WM_CHAR '\r'.
INSTANTIATE_TEST_SUITE_P(
    RichEdit, RichProtected,
    ::testing::Values(
        ProtectCase{"TypedCharacter", enAction::TypeX, 1, 1, WM_CHAR, 'x', 1, 1, "axbc\rdef"},
        ProtectCase{"TypedOverSelection", enAction::TypeX, 1, 3, WM_CHAR, 'x', 1, 3, "ax\rdef"},
        ProtectCase{"Backspace", enAction::Backspace, 2, 2, WM_KEYDOWN, VK_BACK, 1, 2, "ac\rdef"},
        ProtectCase{"DeleteJoinsLines", enAction::Delete, 3, 3, WM_KEYDOWN, VK_DELETE, 3, 4,
                    "abcdef"},
        ProtectCase{"Cut", enAction::Cut, 0, 2, WM_CUT, 0, 0, 2, "c\rdef"},
        ProtectCase{"Paste", enAction::Paste, 7, 7, WM_PASTE, 0, 7, 7, "abc\rdefde"},
        ProtectCase{"ReplaceSelection", enAction::ReplaceSel, 4, 5, EM_REPLACESEL, TRUE, 4, 5,
                    "abc\rpqef"},
        ProtectCase{"Enter", enAction::Enter, 2, 2, WM_CHAR, '\r', 2, 2, "ab\rc\rdef"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RichEditTest, RefusedOrUnaskedProtectedEditsChangeNothing)
{
    ProtectEverything("abc");
    SetFocus(m_hRich);
    SetSel(1, 1);
    m_heard.clear();
    // From here the parent refuses every protected edit.
    m_protectedAnswer = 1;
    m_harness.KeyPress('X');
    m_harness.PumpPending();
    // When refused, only the ask is heard; no EN_CHANGE follows.
    ASSERT_EQ(m_heard.size(), 1U);
    EXPECT_EQ(m_heard[0].code, UINT(EN_PROTECTED));
    EXPECT_EQ(Text(), "abc");

    // Without ENM_PROTECTED nobody is asked and the protection holds.
    SendMessageA(m_hRich, EM_SETEVENTMASK, 0, ENM_CHANGE);
    m_heard.clear();
    m_harness.KeyPress('X');
    m_harness.PumpPending();
    EXPECT_TRUE(m_heard.empty());
    EXPECT_EQ(Text(), "abc");

    // Text that is not protected edits without asking.
    SetSel(0, -1);
    SetFormat(SCF_SELECTION, CFM_PROTECTED, 0);
    SendMessageA(m_hRich, EM_SETEVENTMASK, 0, ENM_CHANGE | ENM_PROTECTED);
    SetSel(3, 3);
    m_heard.clear();
    m_harness.KeyPress('X');
    m_harness.PumpPending();
    // m_protectedAnswer is still 1, yet the typing goes through because nobody is asked.
    ASSERT_EQ(m_heard.size(), 1U);
    EXPECT_EQ(m_heard[0].code, UINT(EN_CHANGE));
    EXPECT_EQ(Text(), "abcx");

    // WM_SETTEXT replaces everything whatever is protected.
    ProtectEverything("abc");
    // This goes through even though the parent still answers 1.
    SetWindowTextA(m_hRich, "new");
    EXPECT_EQ(Text(), "new");
}

TEST_F(RichEditTest, AParentsRevisedMessageIsDoneInsteadOnce)
{
    ProtectEverything("ab");
    SetFocus(m_hRich);
    SetSel(2, 2);
    m_heard.clear();
    m_bUpperCase = true;
    // The key is pressed without shift, so 'c' arrives; the handler turns it into 'C' and answers
    // 0.
    m_harness.KeyPress('C');
    m_harness.PumpPending();
    EXPECT_EQ(Text(), "abC");
    // The original 'c', then the revised 'C' asked once more and done.
    std::vector<WPARAM> asked;
    // There are two asks, the original and the revised one; on the second, toupper leaves 'C' as
    // it is.
    for (const RichHeard& heard : m_heard)
        if (heard.code == EN_PROTECTED)
            asked.push_back(heard.wParam);
    EXPECT_EQ(asked, (std::vector<WPARAM>{'c', 'C'}));
    // A single EN_CHANGE shows the revised character was inserted once, not alongside the
    // original.
    EXPECT_EQ(std::count_if(m_heard.begin(), m_heard.end(),
                            [](const RichHeard& heard) { return heard.code == EN_CHANGE; }),
              1);
}

TEST_F(RichEditTest, ACharacterOfSeveralBytesIsInsertedWholeOnce)
{
    // No protection is set here, so only EN_CHANGE can be heard, and it is the one event enabled.
    SendMessageA(m_hRich, EM_SETEVENTMASK, 0, ENM_CHANGE);
    // "é" in UTF-8 arrives as two WM_CHAR messages.
    SendMessageA(m_hRich, WM_CHAR, 0xC3, 0);
    // The first byte alone is held back: no text and no EN_CHANGE yet.
    EXPECT_EQ(Text(), "");
    SendMessageA(m_hRich, WM_CHAR, 0xA9, 0);
    EXPECT_EQ(Text(), "\xC3\xA9");
    // One EN_CHANGE covers both bytes together.
    ASSERT_EQ(m_heard.size(), 1U);
    EXPECT_EQ(m_heard[0].code, UINT(EN_CHANGE));
    SetFocus(m_hRich);
    m_harness.KeyPress(VK_BACK);
    m_harness.PumpPending();
    EXPECT_EQ(Text(), "") << "Backspace takes the whole character";
}

TEST_F(RichEditTest, FormatChangesOfProtectedTextAskWithTheirOwnMessage)
{
    ProtectEverything("abcdef");
    SetSel(1, 4);
    m_heard.clear();
    // Colouring protected text asks with EM_SETCHARFORMAT and the selection 1 to 4; the parent
    // answers 0, so the colour is applied.
    SetFormat(SCF_SELECTION, CFM_COLOR, 0, RGB(255, 0, 0));
    ASSERT_EQ(m_heard.size(), 1U);
    EXPECT_EQ(m_heard[0].msg, UINT(EM_SETCHARFORMAT));
    EXPECT_EQ(m_heard[0].cpMin, 1);
    EXPECT_EQ(m_heard[0].cpMax, 4);
    EXPECT_EQ(GetFormat(1, 4).crTextColor, RGB(255, 0, 0));
    // This time the parent refuses, so the green never reaches position 0.
    m_protectedAnswer = 1;
    SetSel(0, 1);
    SetFormat(SCF_SELECTION, CFM_COLOR, 0, RGB(0, 255, 0));
    EXPECT_NE(GetFormat(0, 1).crTextColor, RGB(0, 255, 0));
}

TEST_F(RichEditTest, FormatsApplyToTheSelectionAndReportWhatIsCommon)
{
    SetWindowTextA(m_hRich, "Hello world");
    SetSel(0, 5);
    SetFormat(SCF_SELECTION, CFM_BOLD | CFM_COLOR, CFE_BOLD, RGB(0, 0, 255));
    const CHARFORMATA hello = GetFormat(0, 5);
    EXPECT_TRUE(hello.dwMask & CFM_BOLD);
    EXPECT_TRUE(hello.dwEffects & CFE_BOLD);
    EXPECT_TRUE(hello.dwMask & CFM_COLOR);
    EXPECT_EQ(hello.crTextColor, RGB(0, 0, 255));
    // The range 3 to 8 spans "lo wo": "lo" is bold and blue and " wo" is neither, so those bits
    // drop out of dwMask, while the face they share keeps CFM_FACE.
    const CHARFORMATA mixed = GetFormat(3, 8);
    EXPECT_FALSE(mixed.dwMask & CFM_BOLD) << "bold in part";
    EXPECT_FALSE(mixed.dwMask & CFM_COLOR);
    EXPECT_TRUE(mixed.dwMask & CFM_FACE) << "one face all through";
    EXPECT_FALSE(GetFormat(6, 11).dwEffects & CFE_BOLD);

    // Only size, face and charset change, with 200 twips being 10 points; CFM_BOLD is not in the
    // mask, so the zero effects leave bold alone.
    SetFormat(SCF_ALL, CFM_SIZE | CFM_FACE | CFM_CHARSET, 0, 0, 200, "Courier New");
    const CHARFORMATA all = GetFormat(0, 11);
    EXPECT_EQ(all.yHeight, 200);
    EXPECT_STREQ(all.szFaceName, "Courier New");
    EXPECT_FALSE(all.dwMask & CFM_BOLD) << "the bold part stays bold";

    // A format set on an empty selection waits for what is typed there.
    SetFocus(m_hRich);
    // The caret sits after all 11 characters, and the unshifted key types 'z'.
    SetSel(11, 11);
    SetFormat(SCF_SELECTION, CFM_ITALIC, CFE_ITALIC);
    m_harness.KeyPress('Z');
    m_harness.PumpPending();
    EXPECT_EQ(Text(), "Hello worldz");
    EXPECT_TRUE(GetFormat(11, 12).dwEffects & CFE_ITALIC);
    EXPECT_FALSE(GetFormat(10, 11).dwEffects & CFE_ITALIC);

    // The default format is what new text gets.
    SetFormat(SCF_DEFAULT, CFM_BOLD, CFE_BOLD);
    SetWindowTextA(m_hRich, "fresh");
    EXPECT_TRUE(GetFormat(0, 5).dwEffects & CFE_BOLD);
    CHARFORMATA def{};
    def.cbSize = sizeof(def);
    SendMessageA(m_hRich, EM_GETCHARFORMAT, SCF_DEFAULT, reinterpret_cast<LPARAM>(&def));
    EXPECT_TRUE(def.dwEffects & CFE_BOLD);
    // A cbSize of 12 is far smaller than CHARFORMATA, and the control rejects it with FALSE.
    CHARFORMATA tooSmall{};
    tooSmall.cbSize = 12;
    EXPECT_EQ(SendMessageA(m_hRich, EM_SETCHARFORMAT, SCF_ALL, reinterpret_cast<LPARAM>(&tooSmall)),
              FALSE);
}

TEST_F(RichEditTest, LineAndCharacterIndexesAgreeWithTheStoredText)
{
    // "\r\n" and a lone '\n' are each stored as a single '\r', so the 11 input characters become
    // 10.
    SetWindowTextA(m_hRich, "ab\r\n\ncdef\rg");
    const std::string stored = "ab\r\rcdef\rg";
    EXPECT_EQ(Text(), stored);
    EXPECT_EQ(SendMessageA(m_hRich, WM_GETTEXTLENGTH, 0, 0), LRESULT(stored.size()));
    // The reference: line starts from the stored text itself.
    std::vector<int> starts{0};
    for (std::size_t i = 0; i < stored.size(); ++i)
        if (stored[i] == '\r')
            starts.push_back(static_cast<int>(i) + 1);
    EXPECT_EQ(SendMessageA(m_hRich, EM_GETLINECOUNT, 0, 0), LRESULT(starts.size()));
    for (std::size_t nLine = 0; nLine < starts.size(); ++nLine)
        EXPECT_EQ(SendMessageA(m_hRich, EM_LINEINDEX, nLine, 0), starts[nLine]) << nLine;
    // One past the last line has no start, so EM_LINEINDEX gives -1.
    EXPECT_EQ(SendMessageA(m_hRich, EM_LINEINDEX, starts.size(), 0), -1);
    for (int nPos = 0; nPos <= static_cast<int>(stored.size()); ++nPos)
    {
        const auto nLine = static_cast<int>(std::upper_bound(starts.begin(), starts.end(), nPos) -
                                            starts.begin() - 1);
        const std::size_t nEnd =
            stored.find('\r', static_cast<std::size_t>(starts[std::size_t(nLine)]));
        const int nLength =
            (nEnd == std::string::npos ? static_cast<int>(stored.size()) : static_cast<int>(nEnd)) -
            starts[std::size_t(nLine)];
        EXPECT_EQ(SendMessageA(m_hRich, EM_EXLINEFROMCHAR, 0, nPos), nLine) << nPos;
        EXPECT_EQ(SendMessageA(m_hRich, EM_LINEFROMCHAR, nPos, 0), nLine) << nPos;
        EXPECT_EQ(SendMessageA(m_hRich, EM_LINELENGTH, nPos, 0), nLength) << nPos;
    }
    // A cpMax of -1 means the end of the text. {4, 11} runs past the 10 characters and expects
    // only the 6 from 4 onward, and {3, 3} gives nothing.
    for (const auto& [nFrom, nTo] :
         std::vector<std::pair<LONG, LONG>>{{0, 2}, {2, 5}, {4, 11}, {9, -1}, {3, 3}})
    {
        char buffer[32] = {};
        TEXTRANGEA range{{nFrom, nTo}, buffer};
        const std::string expected = stored.substr(
            std::size_t(nFrom), nTo < 0 ? std::string::npos : std::size_t(nTo - nFrom));
        EXPECT_EQ(SendMessageA(m_hRich, EM_GETTEXTRANGE, 0, reinterpret_cast<LPARAM>(&range)),
                  LRESULT(expected.size()));
        EXPECT_EQ(std::string(buffer), expected);
    }
    // Selecting 0 to -1 selects everything, so cpMax is the length, 10.
    SetSel(0, -1);
    EXPECT_EQ(GetSel().cpMax, LONG(stored.size()));
    SetSel(-1, 0);
    EXPECT_EQ(GetSel().cpMin, GetSel().cpMax) << "a start of -1 drops the selection";
}

TEST_F(RichEditTest, CopiedParagraphsEndInCrLfAndPasteBackTheSame)
{
    // Stored as "alpha\rbeta\rgamma\r", with each paragraph end a single '\r'.
    SetWindowTextA(m_hRich, "alpha\rbeta\ngamma\r\n");
    SetSel(0, -1);
    SendMessageA(m_hRich, WM_COPY, 0, 0);
    // The clipboard is opened with no owner window and closed again before the paste below, which
    // reads the same clipboard.
    ASSERT_TRUE(OpenClipboard(nullptr));
    const HANDLE hText = GetClipboardData(CF_TEXT);
    ASSERT_NE(hText, nullptr);
    EXPECT_STREQ(static_cast<const char*>(GlobalLock(hText)), "alpha\r\nbeta\r\ngamma\r\n");
    GlobalUnlock(hText);
    CloseClipboard();
    SetWindowTextA(m_hRich, "");
    SendMessageA(m_hRich, WM_PASTE, 0, 0);
    // The pasted CR LF pairs become single '\r' characters again, matching the stored text.
    EXPECT_EQ(Text(), "alpha\rbeta\rgamma\r");
}

TEST_F(RichEditTest, TypingGoesThroughTheKeyboardPathWithTabsLinesAndSelection)
{
    SendMessageA(m_hRich, EM_SETEVENTMASK, 0, ENM_SELCHANGE);
    SetFocus(m_hRich);
    m_harness.PumpPending();
    // Unshifted letters type lower case; Tab inserts '\t' and Return a paragraph end '\r'.
    for (const UINT nKey :
         {UINT('I'), UINT('F'), UINT(VK_TAB), UINT('A'), UINT(VK_RETURN), UINT('B')})
        m_harness.KeyPress(nKey);
    m_harness.PumpPending();
    EXPECT_EQ(Text(), "if\ta\rb");
    m_harness.KeyPress(VK_UP);
    m_harness.KeyDown(VK_SHIFT);
    m_harness.KeyPress(VK_HOME);
    m_harness.KeyUp(VK_SHIFT);
    m_harness.PumpPending();
    // Up keeps the caret's x as near as the characters allow.
    const CHARRANGE sel = GetSel();
    EXPECT_EQ(sel.cpMin, 0);
    // cpMax is 1 or 2, depending on how the width of "b" compares with the characters of "if".
    EXPECT_GE(sel.cpMax, 1);
    EXPECT_LE(sel.cpMax, 2);
    ASSERT_FALSE(m_heard.empty());
    EXPECT_EQ(m_heard.back().code, UINT(EN_SELCHANGE));
    EXPECT_EQ(m_heard.back().cpMin, sel.cpMin);
    EXPECT_EQ(m_heard.back().cpMax, sel.cpMax);
    m_harness.KeyPress('W');
    m_harness.KeyPress(VK_END);
    m_harness.KeyPress(VK_BACK);
    m_harness.PumpPending();
    const std::string firstLine = "if\ta";
    EXPECT_EQ(Text(),
              "w" + firstLine.substr(std::size_t(sel.cpMax), std::size_t(3 - sel.cpMax)) + "\rb");
}

TEST_F(RichEditTest, ScriptLooksColouredWithTabStops)
{
    // Courier New at 200 twips, 10 points, is the default for the text set below.
    SetFormat(SCF_DEFAULT, CFM_FACE | CFM_SIZE | CFM_CHARSET, 0, 0, 200, "Courier New");
    PARAFORMAT para{};
    para.cbSize = sizeof(para);
    para.dwMask = PFM_TABSTOPS;
    // There are 32 stops, each 288 twips (0.2 inch) further on, filling rgxTabs.
    para.cTabCount = 32;
    for (int i = 0; i < 32; ++i)
        para.rgxTabs[i] = 288 * (i + 1);
    EXPECT_TRUE(SendMessageA(m_hRich, EM_SETPARAFORMAT, 0, reinterpret_cast<LPARAM>(&para)));
    const std::string script = "Begin\r\tx := 42; // answer\r\t\ts := \"text\"\rEnd";
    SetWindowTextA(m_hRich, script.c_str());
    const auto colour = [&](const char* pszPart, COLORREF cr, bool bBold)
    {
        // find takes the first occurrence, which is the only one for each part coloured here.
        const auto nFrom = static_cast<LONG>(script.find(pszPart));
        SetSel(nFrom, nFrom + static_cast<LONG>(std::strlen(pszPart)));
        SetFormat(SCF_SELECTION, CFM_COLOR | CFM_BOLD, bBold ? CFE_BOLD : 0, cr);
    };
    colour("Begin", RGB(0, 0, 255), true);
    colour("42", RGB(255, 0, 255), false);
    colour("// answer", RGB(0, 128, 0), false);
    colour("\"text\"", RGB(255, 0, 255), false);
    colour("End", RGB(0, 0, 255), true);
    // A caret instead of a selection, so no highlight covers the colours in the picture.
    SetSel(0, 0);
    m_harness.PumpPending();
    const WindowPicture picture = ClientPicture(m_hRich);
    // Blue ink in the first line, none right of the word.
    int nBlue = 0;
    // Only exact blue pixels in the top-left 60 by 14 are counted.
    for (int x = 0; x < 60; ++x)
        for (int y = 0; y < 14; ++y)
            nBlue += picture.GetPixel(x, y) == SurfacePixel(RGB(0, 0, 255)) ? 1 : 0;
    EXPECT_GT(nBlue, 10);
    // The second line's text starts at the first tab stop (0.2 inch).
    int nFirstInk = -1;
    // The outer loop stops once a column with ink is found; the break only leaves the inner row
    // loop.
    for (int x = 0; x < 100 && nFirstInk < 0; ++x)
        for (int y = 16; y < 30; ++y)
            if (picture.GetPixel(x, y) != SurfacePixel(GetSysColor(COLOR_WINDOW)))
            {
                nFirstInk = x;
                break;
            }
    // 19 to 24 pixels accepts the 0.2 inch tab stop with a few pixels to spare.
    EXPECT_GE(nFirstInk, 19);
    EXPECT_LE(nFirstInk, 24);
    const std::string path = std::string(SUITE_OUTPUT_DIR) + "/rich-edit-script.bmp";
    SaveWindowPicture(m_hParent, path.c_str());
}
} // namespace

namespace
{
TEST_F(RichEditTest, ScrollsByParagraphsWithTheCaretBarAndWheel)
{
    // 40 lines are more than 100 pixels can show, so the bar has room to scroll.
    const HWND hScrolled = CreateScrolled();
    SetFocus(hScrolled);
    m_harness.KeyDown(VK_CONTROL);
    m_harness.KeyPress(VK_END);
    m_harness.KeyUp(VK_CONTROL);
    m_harness.PumpPending();
    const auto first = [&] { return SendMessageA(hScrolled, EM_GETFIRSTVISIBLELINE, 0, 0); };
    SCROLLINFO info{sizeof(SCROLLINFO), SIF_ALL, 0, 0, 0, 0, 0};
    GetScrollInfo(hScrolled, SB_VERT, &info);
    EXPECT_EQ(info.nMax, 39);
    ASSERT_GT(info.nPage, 1U);
    EXPECT_EQ(first(), LRESULT(40 - info.nPage)) << "the caret's line is the last one shown";
    EXPECT_EQ(info.nPos, first());
    SendMessageA(hScrolled, WM_VSCROLL, SB_TOP, 0);
    EXPECT_EQ(first(), 0);
    // One notch down, -120, rolls the view by one line.
    m_harness.Wheel(-120, CUiHarness::ScreenPoint(hScrolled, 50, 50));
    m_harness.PumpPending();
    EXPECT_EQ(first(), 1);
    // Only the position is read this time.
    info.fMask = SIF_POS;
    GetScrollInfo(hScrolled, SB_VERT, &info);
    EXPECT_EQ(info.nPos, 1) << "the bar follows the wheel";
    const std::string path = std::string(SUITE_OUTPUT_DIR) + "/rich-edit-scrolled.bmp";
    SaveWindowPicture(m_hParent, path.c_str());
}

TEST_F(RichEditTest, WithRedrawOffSelectionsLeaveTheViewUntilRedrawComesBack)
{
    const HWND hScrolled = CreateScrolled();
    const auto first = [&] { return SendMessageA(hScrolled, EM_GETFIRSTVISIBLELINE, 0, 0); };
    const LRESULT nEnd = SendMessageA(hScrolled, WM_GETTEXTLENGTH, 0, 0);
    // Redraw is off before the caret moves to the end and all the text is coloured.
    SendMessageA(hScrolled, WM_SETREDRAW, FALSE, 0);
    // nEnd, the text length, places the caret after the last character.
    CHARRANGE last{LONG(nEnd), LONG(nEnd)};
    SendMessageA(hScrolled, EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&last));
    CHARFORMATA red{};
    red.cbSize = sizeof(red);
    red.dwMask = CFM_COLOR;
    red.crTextColor = RGB(255, 0, 0);
    SendMessageA(hScrolled, EM_SETCHARFORMAT, SCF_ALL, reinterpret_cast<LPARAM>(&red));
    EXPECT_EQ(first(), 0) << "nothing scrolls while redrawing is off";
    SendMessageA(hScrolled, WM_SETREDRAW, TRUE, 0);
    EXPECT_GT(first(), 0) << "the caret's line shows once it is on";
    CHARRANGE selection{};
    SendMessageA(hScrolled, EM_EXGETSEL, 0, reinterpret_cast<LPARAM>(&selection));
    EXPECT_EQ(selection.cpMin, LONG(nEnd));
    CHARFORMATA format{};
    format.cbSize = sizeof(format);
    // Select all so that EM_GETCHARFORMAT reports the format shared by every character.
    SendMessageA(hScrolled, EM_SETSEL, 0, -1);
    SendMessageA(hScrolled, EM_GETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&format));
    EXPECT_EQ(format.crTextColor, RGB(255, 0, 0)) << "the format was applied all the same";
}

TEST_F(RichEditTest, PaintCarryingADcDrawsTheControlIntoThatDc)
{
    SetWindowTextA(m_hRich, "painted elsewhere");
    m_harness.PumpPending();
    HDC hScreen = GetDC(nullptr);
    HDC hMem = CreateCompatibleDC(hScreen);
    HBITMAP hBitmap = CreateCompatibleBitmap(hScreen, 380, 200);
    // The screen DC is needed only to make the compatible DC and bitmap, so it is released at
    // once.
    ReleaseDC(nullptr, hScreen);
    HGDIOBJ hOld = SelectObject(hMem, hBitmap);
    const RECT all{0, 0, 380, 200};
    HBRUSH hRed = CreateSolidBrush(RGB(255, 0, 0));
    // The bitmap is filled red first, so window-coloured pixels can only come from the control's
    // erase.
    FillRect(hMem, &all, hRed);
    SendMessageA(m_hRich, WM_ERASEBKGND, reinterpret_cast<WPARAM>(hMem), 0);
    // wParam carries the memory DC in place of the control's own.
    SendMessageA(m_hRich, WM_PAINT, reinterpret_cast<WPARAM>(hMem), 0);
    // The control's background and its text reached the memory bitmap.
    EXPECT_EQ(GetPixel(hMem, 300, 150), GetSysColor(COLOR_WINDOW));
    int nInk = 0;
    for (int x = 0; x < 100; ++x)
        for (int y = 0; y < 20; ++y)
            nInk += GetPixel(hMem, x, y) == GetSysColor(COLOR_WINDOWTEXT) ? 1 : 0;
    EXPECT_GT(nInk, 10);
    // The old bitmap goes back into the DC before the bitmap is deleted, since GDI objects must
    // not be deleted while selected.
    SelectObject(hMem, hOld);
    DeleteObject(hBitmap);
    DeleteObject(hRed);
    DeleteDC(hMem);
}
} // namespace
