// The standard controls: an edit and a combo-box behaviour table, buttons,
// statics, list boxes and scroll-bar controls, driven by messages and by
// scripted input.
#include "UserTestSupport.h"

#include "../ModifiedInput.h"
#include "../base/ScopedCodePage.h"

#include "WinModule.h"

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace
{
// The notification filter in the constructor matches on this value, and Create passes it as each
// control's child ID, so it is the LOWORD of every WM_COMMAND a control sends its parent. Two
// controls made in one test share it, so their codes land in the same list.
constexpr int kControlId = 42;

class ControlTest : public UserTest
{
protected:
    // Only WM_COMMAND messages from kControlId are recorded, and only their HIWORD notification
    // code is kept. The handler gives std::nullopt for every message, including the ones it
    // records, so it never supplies a result of its own.
    ControlTest()
    {
        m_hParent = CreateTopLevel(RECT{100, 100, 600, 500});
        SetHandler(m_hParent,
                   [this](HWND, UINT nMsg, WPARAM wParam, LPARAM) -> std::optional<LRESULT>
                   {
                       if (nMsg == WM_COMMAND && LOWORD(wParam) == kControlId)
                           m_codes.push_back(HIWORD(wParam));
                       return std::nullopt;
                   });
        // Pending messages from creating the parent are handled first, so the window is settled
        // before a test builds its controls.
        m_harness.PumpPending();
    }

    HWND Create(LPCSTR pszClass, DWORD dwStyle, LPCSTR pszText = "", RECT rect = {10, 10, 210, 34})
    {
        // WS_CHILD and WS_VISIBLE are always added to the caller's style. The right and bottom of
        // the RECT are turned into a width and height, so the default {10, 10, 210, 34} gives a
        // control 200 by 24 at (10, 10) in the parent's client area.
        const HWND hWnd = CreateWindowExA(
            0, pszClass, pszText, dwStyle | WS_CHILD | WS_VISIBLE, rect.left, rect.top,
            rect.right - rect.left, rect.bottom - rect.top, m_hParent,
            reinterpret_cast<HMENU>(kControlId), GetModuleHandleA(nullptr), nullptr);
        // Pumping and then clearing means notifications sent while the control was being created
        // never count towards what a test expects.
        m_harness.PumpPending();
        m_codes.clear();
        return hWnd;
    }

    // A text of 255 characters or more comes back cut to fit the 256-byte buffer. The long-text
    // tests therefore check lengths with GetWindowTextLengthA instead.
    static std::string Text(HWND hWnd)
    {
        char buffer[256] = {};
        GetWindowTextA(hWnd, buffer, sizeof(buffer));
        return buffer;
    }

    // Counts how many recorded notifications equal nCode, regardless of their order.
    int CountCode(WORD nCode) const
    {
        return static_cast<int>(std::count(m_codes.begin(), m_codes.end(), nCode));
    }

    HWND m_hParent = nullptr;
    std::vector<WORD> m_codes;
};

// ---------------------------------------------------------------- Edit
void TypeChars(HWND hEdit, const std::string& text)
{
    // Each byte goes through unsigned char before widening to WPARAM, so bytes above 0x7F are not
    // sign-extended into huge values.
    for (char ch : text)
        SendMessageA(hEdit, WM_CHAR, static_cast<unsigned char>(ch), 0);
}

// Each row gives a style and a starting text, actions to run on the focused field, and then the
// text, selection and number of EN_CHANGE notifications expected afterwards.
struct EditCase
{
    const char* pszName;
    DWORD dwStyle;
    const char* pszInitial;
    std::function<void(HWND, CUiHarness&)> act;
    const char* pszExpected;
    DWORD dwSelStart;
    DWORD dwSelEnd;
    int nChanges;
};

class EditTableTest : public ControlTest, public ::testing::WithParamInterface<EditCase>
{
};

TEST_P(EditTableTest, EditBehaves)
{
    const EditCase& c = GetParam();
    // ES_AUTOHSCROLL is added to every case, so a single-line field can take text wider than its
    // box.
    const HWND hEdit = Create("Edit", c.dwStyle | ES_AUTOHSCROLL, c.pszInitial);
    SetFocus(hEdit);
    // Every case starts with the caret at position 0 and nothing selected, whatever text it began
    // with.
    SendMessageA(hEdit, EM_SETSEL, 0, 0);
    // Setting the focus sends EN_SETFOCUS, so the list is cleared here to leave only the
    // notifications the action causes.
    m_codes.clear();
    c.act(hEdit, m_harness);
    m_harness.PumpPending();
    EXPECT_EQ(Text(hEdit), c.pszExpected) << c.pszName;
    DWORD dwStart = 0;
    DWORD dwEnd = 0;
    // Both pointers are filled in, so the start and end come back as full DWORDs rather than
    // packed into the result.
    SendMessageA(hEdit, EM_GETSEL, reinterpret_cast<WPARAM>(&dwStart),
                 reinterpret_cast<LPARAM>(&dwEnd));
    EXPECT_EQ(dwStart, c.dwSelStart) << c.pszName;
    EXPECT_EQ(dwEnd, c.dwSelEnd) << c.pszName;
    EXPECT_EQ(CountCode(EN_CHANGE), c.nChanges) << c.pszName;
    // The caret stands at the end of the selection the keys made.
    POINT ptCaret{};
    GetCaretPos(&ptCaret);
    // EM_POSFROMCHAR packs x into the low word. The cast to SHORT keeps a position left of the
    // client area negative instead of turning it into a large unsigned value.
    const LRESULT pos = SendMessageA(hEdit, EM_POSFROMCHAR, dwEnd, 0);
    EXPECT_EQ(ptCaret.x, static_cast<SHORT>(LOWORD(pos))) << c.pszName;
}

INSTANTIATE_TEST_SUITE_P(
    Table, EditTableTest,
    ::testing::Values(
        EditCase{"typing inserts at the caret", 0, "",
                 [](HWND h, CUiHarness&) { TypeChars(h, "abc"); }, "abc", 3, 3, 3},
        EditCase{"backspace deletes before the caret", 0, "abc",
                 [](HWND h, CUiHarness& ui)
                 {
                     // End puts the caret at 3 in "abc" and Left moves it to 2, so the backspace
                     // removes 'b' and leaves "ac" with the caret at 1.
                     PressKey(ui, VK_END);
                     PressKey(ui, VK_LEFT);
                     TypeChars(h, "\b");
                 },
                 "ac", 1, 1, 1},
        EditCase{"shift and home select, typing replaces", 0, "hello",
                 [](HWND h, CUiHarness& ui)
                 {
                     // End then Home with VK_SHIFT selects 0 to 5 across "hello", so the single
                     // typed "x" replaces all five characters and leaves the caret at 1, with one
                     // EN_CHANGE.
                     PressKey(ui, VK_END);
                     PressKey(ui, VK_HOME, VK_SHIFT);
                     TypeChars(h, "x");
                 },
                 "x", 1, 1, 1},
        EditCase{"shift and arrows extend the selection", 0, "hello",
                 [](HWND, CUiHarness& ui)
                 {
                     // A plain Right sets the anchor at 1, then two Shift+Right presses move the
                     // active end to 3. The result is the selection 1 to 3, and no change is sent
                     // because the text stays the same.
                     PressKey(ui, VK_RIGHT);
                     PressKey(ui, VK_RIGHT, VK_SHIFT);
                     PressKey(ui, VK_RIGHT, VK_SHIFT);
                 },
                 "hello", 1, 3, 0},
        EditCase{"delete removes after the caret", 0, "abc",
                 [](HWND, CUiHarness& ui) { PressKey(ui, VK_DELETE); }, "bc", 0, 0, 1},
        EditCase{"the limit cuts what is typed", 0, "",
                 [](HWND h, CUiHarness&)
                 {
                     // The limit is set before typing, so "abcd" stops at "abc": three characters
                     // go in, which gives three EN_CHANGE notifications, and the fourth is
                     // refused.
                     SendMessageA(h, EM_LIMITTEXT, 3, 0);
                     TypeChars(h, "abcd");
                 },
                 "abc", 3, 3, 3},
        EditCase{"read-only refuses typing", ES_READONLY, "abc",
                 [](HWND h, CUiHarness&) { TypeChars(h, "x\b"); }, "abc", 0, 0, 0},
        EditCase{"numbers only", ES_NUMBER, "", [](HWND h, CUiHarness&) { TypeChars(h, "1a2"); },
                 "12", 2, 2, 2},
        EditCase{"upper case", ES_UPPERCASE, "", [](HWND h, CUiHarness&) { TypeChars(h, "ab"); },
                 "AB", 2, 2, 2},
        EditCase{"select all, copy, paste at the end", 0, "pane",
                 [](HWND h, CUiHarness& ui)
                 {
                     // Per the case name these control characters select all and copy. The caret
                     // is then moved to the end and the pasted copy is appended, giving "panepane"
                     // with the caret at 8 and a single change for the paste.
                     TypeChars(h, "\x01\x03");
                     PressKey(ui, VK_END);
                     TypeChars(h, "\x16");
                 },
                 "panepane", 8, 8, 1},
        EditCase{"cut takes the selection to the clipboard", 0, "cine loop",
                 [](HWND h, CUiHarness&)
                 {
                     // Positions 4 to 9 of "cine loop" are " loop". Cutting them leaves "cine",
                     // and pasting at 0 gives " loopcine" with the caret after the five pasted
                     // characters. The cut and the paste make two changes.
                     SendMessageA(h, EM_SETSEL, 4, 9);
                     TypeChars(h, "\x18");
                     SendMessageA(h, EM_SETSEL, 0, 0);
                     SendMessageA(h, WM_PASTE, 0, 0);
                 },
                 " loopcine", 5, 5, 2},
        EditCase{"clear removes the selection", 0, "window",
                 [](HWND h, CUiHarness&)
                 {
                     // Clearing 1 to 4 removes "ind" from "window", leaving "wow" with the caret
                     // at 1.
                     SendMessageA(h, EM_SETSEL, 1, 4);
                     SendMessageA(h, WM_CLEAR, 0, 0);
                 },
                 "wow", 1, 1, 1},
        EditCase{"set text sends a change for one line", 0, "a",
                 [](HWND h, CUiHarness&) { SetWindowTextA(h, "level"); }, "level", 0, 0, 1},
        EditCase{"set text sends none for several lines", ES_MULTILINE, "a",
                 [](HWND h, CUiHarness&) { SetWindowTextA(h, "level"); }, "level", 0, 0, 0},
        EditCase{"enter breaks a multi-line text", ES_MULTILINE | ES_WANTRETURN, "",
                 [](HWND h, CUiHarness&) { TypeChars(h, "a\rb"); }, "a\r\nb", 4, 4, 3},
        EditCase{"ctrl and right step over a word", 0, "zoom level",
                 [](HWND, CUiHarness& ui) { PressKey(ui, VK_RIGHT, VK_CONTROL); }, "zoom level", 5,
                 5, 0}),
    [](const ::testing::TestParamInfo<EditCase>& info)
    {
        // Parameter names may hold only letters, digits and underscores, so every space and
        // punctuation mark in the case name becomes '_'.
        std::string name = info.param.pszName;
        std::replace_if(
            name.begin(), name.end(), [](char ch) { return !std::isalnum(ch); }, '_');
        return name;
    });

TEST_F(ControlTest, MultiLineEditCountsItsLinesAndGivesThemOut)
{
    // The text holds "one" at 0 to 2, "two" at 5 to 7 and "three" at 10 to 14, because each CR LF
    // pair takes two positions.
    const HWND hEdit = Create("Edit", ES_MULTILINE | ES_AUTOHSCROLL, "one\r\ntwo\r\nthree",
                              RECT{10, 10, 210, 110});
    EXPECT_EQ(SendMessageA(hEdit, EM_GETLINECOUNT, 0, 0), 3);
    EXPECT_EQ(SendMessageA(hEdit, EM_LINEINDEX, 2, 0), 10);
    EXPECT_EQ(SendMessageA(hEdit, EM_LINEFROMCHAR, 6, 0), 1);
    // The argument of EM_LINELENGTH is a character index, not a line number. Index 10 starts
    // "three", so the answer is 5.
    EXPECT_EQ(SendMessageA(hEdit, EM_LINELENGTH, 10, 0), 5);
    char line[16] = {};
    *reinterpret_cast<WORD*>(line) = sizeof(line);
    // EM_GETLINE reads the buffer's capacity from its first WORD, which was written just above. It
    // returns the count of characters copied and adds no terminator, so the string is built from
    // exactly three bytes.
    EXPECT_EQ(SendMessageA(hEdit, EM_GETLINE, 1, reinterpret_cast<LPARAM>(line)), 3);
    EXPECT_EQ(std::string(line, 3), "two");
    // A long line wraps in a narrow field that does not scroll sideways.
    const HWND hWrapped = Create("Edit", ES_MULTILINE, "pane one pane two pane three pane four",
                                 RECT{10, 120, 80, 220});
    // Without ES_AUTOHSCROLL, a multi-line field 70 pixels wide has to wrap the sentence, so it
    // counts more than one line.
    EXPECT_GT(SendMessageA(hWrapped, EM_GETLINECOUNT, 0, 0), 1);
}

// The limit binds what the user types, not what the program puts in the
// field: a text longer than the default limit is kept whole, and typing
// into it is still refused.
TEST_F(ControlTest, TextSetByTheProgramIsKeptWholePastTheLimit)
{
    const HWND hEdit = Create("Edit", ES_AUTOHSCROLL);
    // 40000 characters is past the field's default limit, which the comment above this test calls
    // binding only on typed text.
    const std::string text(40000, 'n');
    SetWindowTextA(hEdit, text.c_str());
    EXPECT_EQ(GetWindowTextLengthA(hEdit), 40000);
    // The caret is placed at the very end, so the typed "x" would be the 40001st character. It is
    // refused, and the length stays unchanged.
    SendMessageA(hEdit, EM_SETSEL, 40000, 40000);
    TypeChars(hEdit, "x");
    EXPECT_EQ(GetWindowTextLengthA(hEdit), 40000);
}

TEST_F(ControlTest, ClickPlacesTheCaretAndDragSelects)
{
    const HWND hEdit = Create("Edit", ES_AUTOHSCROLL, "abcdef");
    const LRESULT posC = SendMessageA(hEdit, EM_POSFROMCHAR, 2, 0);
    const LRESULT posE = SendMessageA(hEdit, EM_POSFROMCHAR, 4, 0);
    // Three pixels below each character's top edge lands inside the text line, and at the left
    // edge of characters 2 and 4.
    const POINT ptC = CUiHarness::ScreenPoint(hEdit, LOWORD(posC), HIWORD(posC) + 3);
    const POINT ptE = CUiHarness::ScreenPoint(hEdit, LOWORD(posE), HIWORD(posE) + 3);
    m_harness.MouseDown(enMouseButton::Left, ptC);
    m_harness.MouseMove(ptE);
    m_harness.MouseUp(enMouseButton::Left, ptE);
    m_harness.PumpPending();
    EXPECT_EQ(GetFocus(), hEdit);
    // With no pointers given, EM_GETSEL packs the start into the low word and the end into the
    // high word. Pressing at 2 and releasing at 4 selects "cd".
    EXPECT_EQ(SendMessageA(hEdit, EM_GETSEL, 0, 0), MAKELRESULT(2, 4));
    // The press itself is what gives the field focus, so the parent hears EN_SETFOCUS exactly
    // once.
    EXPECT_EQ(CountCode(EN_SETFOCUS), 1);
}

// The caret steps over whole characters, and a position inside one snaps
// to its start, in every kind of ANSI page: found from the bytes around the
// position, not by walking the text from its start.
struct CodePageCase
{
    const char* pszName;
    UINT nCodePage;
    const char* pszText;
};

class EditCodePageTest : public ControlTest, public ::testing::WithParamInterface<CodePageCase>
{
};

TEST_P(EditCodePageTest, CaretStepsOverWholeCharacters)
{
    const CodePageCase& c = GetParam();
    // The code page object is held for the whole test body, so the field is created and stepped
    // through while that page is the ANSI page.
    const CScopedCodePage page(c.nCodePage);
    const HWND hEdit = Create("Edit", ES_MULTILINE | ES_AUTOHSCROLL, c.pszText);
    SetFocus(hEdit);
    // Only the end of the selection is read, because after a plain arrow key the caret sits there.
    const auto caret = [hEdit]
    {
        DWORD dwEnd = 0;
        SendMessageA(hEdit, EM_GETSEL, 0, reinterpret_cast<LPARAM>(&dwEnd));
        return static_cast<int>(dwEnd);
    };
    const int nLength = GetWindowTextLengthA(hEdit);
    // starts collects every position the caret stops at going right, beginning at 0.
    std::vector<int> starts{0};
    SendMessageA(hEdit, EM_SETSEL, 0, 0);
    while (starts.back() < nLength)
    {
        PressKey(m_harness, VK_RIGHT);
        // The assertion requires each Right press to move the caret forward. This stops the loop
        // if the caret stalls, rather than letting it spin.
        ASSERT_GT(caret(), starts.back()) << c.pszName;
        starts.push_back(caret());
    }
    // The backward walk starts at the text's end. Reversed, it has to give the same stops as the
    // forward walk, so both directions agree on where characters begin.
    std::vector<int> back{nLength};
    while (back.back() > 0)
    {
        PressKey(m_harness, VK_LEFT);
        ASSERT_LT(caret(), back.back()) << c.pszName;
        back.push_back(caret());
    }
    EXPECT_EQ(std::vector<int>(back.rbegin(), back.rend()), starts) << c.pszName;
    for (int nPos = 0; nPos <= nLength; ++nPos)
    {
        SendMessageA(hEdit, EM_SETSEL, nPos, nPos);
        // upper_bound finds the first start greater than nPos, and the entry before it is the
        // start of the character holding nPos. starts[0] is 0 and nPos is never negative, so
        // upper_bound never returns begin. For example, with stops {0, 1, 3}, position 2 snaps to
        // 1.
        const int nStart = *(std::upper_bound(starts.begin(), starts.end(), nPos) - 1);
        EXPECT_EQ(caret(), nStart) << c.pszName << " at " << nPos;
    }
}

INSTANTIATE_TEST_SUITE_P(Pages, EditCodePageTest,
                         ::testing::Values(
                             // A stray later byte (0x80) is a character of its own.
                             CodePageCase{"Utf8", 65001,
                                          "a\xC3\xB6\xE2\x82\xAC\x80"
                                          "b\r\nc"},
                             // Later bytes that could lead a pair, an ASCII later byte, a leading
                             // byte without a later one.
                             CodePageCase{"DoubleByte", 936,
                                          "a\xB0\xA1\xA1\xA1\xB0"
                                          "Ab\xB0\r\nc"},
                             CodePageCase{"SingleByte", 1252,
                                          "a\xE9\xA1"
                                          "b\r\nc"}),
                         [](const ::testing::TestParamInfo<CodePageCase>& info)
                         { return info.param.pszName; });

// A single line of a hundred thousand characters shows its caret at the end
// and takes a click where the characters show, scrolled as far as it is.
TEST_F(ControlTest, ALongLineScrollsToItsCaretAndTakesClicksWhereItShows)
{
    // 10000 repetitions of ten digits make a single line of 100000 characters.
    std::string text;
    for (int i = 0; i < 10000; ++i)
        text += "0123456789";
    // The field is made empty and then filled with SetWindowTextA, so the text arrives as the
    // program's own. That way the typing limit does not cut it.
    const HWND hEdit = Create("Edit", ES_AUTOHSCROLL, "", RECT{10, 10, 210, 34});
    SetWindowTextA(hEdit, text.c_str());
    SetFocus(hEdit);
    const int nLength = static_cast<int>(text.size());
    // Moving the caret to the end scrolls the line. The caret then has to lie inside the 200-pixel
    // client area, and match where EM_POSFROMCHAR says the last position is drawn.
    SendMessageA(hEdit, EM_SETSEL, nLength, nLength);
    RECT client{};
    GetClientRect(hEdit, &client);
    POINT ptCaret{};
    GetCaretPos(&ptCaret);
    EXPECT_GT(ptCaret.x, client.left);
    EXPECT_LT(ptCaret.x, client.right);
    const LRESULT posEnd = SendMessageA(hEdit, EM_POSFROMCHAR, nLength, 0);
    EXPECT_EQ(ptCaret.x, static_cast<SHORT>(LOWORD(posEnd)));

    // A click left of the caret lands on the character drawn there.
    const LRESULT pos = SendMessageA(hEdit, EM_POSFROMCHAR, nLength - 5, 0);
    LeftClick(m_harness,
              CUiHarness::ScreenPoint(hEdit, static_cast<SHORT>(LOWORD(pos)), HIWORD(pos) + 3));
    m_harness.PumpPending();
    DWORD dwStart = 0;
    DWORD dwEnd = 0;
    SendMessageA(hEdit, EM_GETSEL, reinterpret_cast<WPARAM>(&dwStart),
                 reinterpret_cast<LPARAM>(&dwEnd));
    // Start and end being equal means the click placed a caret and did not leave a selection.
    EXPECT_EQ(dwStart, static_cast<DWORD>(nLength - 5));
    EXPECT_EQ(dwEnd, static_cast<DWORD>(nLength - 5));

    // Home brings the line's start back to the left edge.
    PressKey(m_harness, VK_HOME);
    // Home scrolls the line back. Character 0 is then drawn within five pixels of the left edge,
    // and the caret sits at its position.
    GetCaretPos(&ptCaret);
    EXPECT_EQ(ptCaret.x, static_cast<SHORT>(LOWORD(SendMessageA(hEdit, EM_POSFROMCHAR, 0, 0))));
    EXPECT_LT(ptCaret.x, client.left + 5);
}

// ---------------------------------------------------------------- ComboBox
struct ComboCase
{
    const char* pszName;
    DWORD dwStyle;
    // The action's return value is compared with nAnswer, so a case can report a message result or
    // a dropped state. It returns 0 when there is nothing to check.
    std::function<LRESULT(HWND, CUiHarness&)> act;
    LRESULT nAnswer;
    int nSelection;
    const char* pszText;
    std::vector<WORD> codes;
};

class ComboTableTest : public ControlTest, public ::testing::WithParamInterface<ComboCase>
{
};

TEST_P(ComboTableTest, ComboBoxBehaves)
{
    const ComboCase& c = GetParam();
    // The window rectangle is 150 pixels tall, which leaves room for a list below the field in
    // styles that have one.
    const HWND hCombo = Create("ComboBox", c.dwStyle, "", RECT{10, 10, 160, 160});
    // No sort style is set, so the items keep their order: Red 0, Green 1, Greyish 2, Blue 3.
    for (const char* item : {"Red", "Green", "Greyish", "Blue"})
        SendMessageA(hCombo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
    // Every case starts with Red selected and shown in the field.
    SendMessageA(hCombo, CB_SETCURSEL, 0, 0);
    SetFocus(hCombo);
    m_harness.PumpPending();
    m_codes.clear();
    EXPECT_EQ(c.act(hCombo, m_harness), c.nAnswer) << c.pszName;
    m_harness.PumpPending();
    EXPECT_EQ(SendMessageA(hCombo, CB_GETCURSEL, 0, 0), c.nSelection) << c.pszName;
    EXPECT_EQ(Text(hCombo), c.pszText) << c.pszName;
    std::vector<WORD> codes;
    // CBN_SETFOCUS and CBN_EDITUPDATE are dropped before comparing, so each row lists only the
    // codes it is about. The order of the remaining codes must match the expected list exactly.
    for (WORD nCode : m_codes)
    {
        if (nCode != CBN_SETFOCUS && nCode != CBN_EDITUPDATE)
            codes.push_back(nCode);
    }
    EXPECT_EQ(codes, c.codes) << c.pszName;
}

// A helper for messages whose lParam is a string, such as CB_SELECTSTRING.
LRESULT Send(HWND hWnd, UINT nMsg, WPARAM wParam, const char* text)
{
    return SendMessageA(hWnd, nMsg, wParam, reinterpret_cast<LPARAM>(text));
}

INSTANTIATE_TEST_SUITE_P(
    Table, ComboTableTest,
    ::testing::Values(
        ComboCase{"select string is a prefix match without case",
                  CBS_DROPDOWN,
                  [](HWND h, CUiHarness&) { return Send(h, CB_SELECTSTRING, WPARAM(-1), "gre"); },
                  1,
                  1,
                  "Green",
                  {}},
        ComboCase{"select string starts after the index given",
                  CBS_DROPDOWNLIST,
                  [](HWND h, CUiHarness&) { return Send(h, CB_SELECTSTRING, 1, "GRE"); },
                  2,
                  2,
                  "Greyish",
                  {}},
        ComboCase{"select string without a match keeps the selection",
                  CBS_DROPDOWN,
                  [](HWND h, CUiHarness&) { return Send(h, CB_SELECTSTRING, WPARAM(-1), "x"); },
                  CB_ERR,
                  0,
                  "Red",
                  {}},
        ComboCase{"a character sent to the combo box is typed into its edit field",
                  CBS_DROPDOWN,
                  [](HWND h, CUiHarness&)
                  {
                      // Selecting 0 to -1 covers the whole field, so the 'x' sent to the combo box
                      // replaces "Red" instead of being added to it.
                      SendMessageA(h, CB_SETEDITSEL, 0, MAKELPARAM(0, -1));
                      return SendMessageA(h, WM_CHAR, 'x', 0);
                  },
                  0,
                  0,
                  "x",
                  {CBN_EDITCHANGE}},
        ComboCase{"down selects the next item",
                  CBS_DROPDOWNLIST,
                  [](HWND, CUiHarness& ui)
                  {
                      // Down moves from Red to Green and sends one CBN_SELCHANGE, without opening
                      // the list.
                      PressKey(ui, VK_DOWN);
                      return 0;
                  },
                  0,
                  1,
                  "Green",
                  {CBN_SELCHANGE}},
        ComboCase{"down in the edit field selects too",
                  CBS_DROPDOWN,
                  [](HWND, CUiHarness& ui)
                  {
                      // Two Down presses step Red to Green to Greyish, with one CBN_SELCHANGE for
                      // each step.
                      PressKey(ui, VK_DOWN);
                      PressKey(ui, VK_DOWN);
                      return 0;
                  },
                  0,
                  2,
                  "Greyish",
                  {CBN_SELCHANGE, CBN_SELCHANGE}},
        ComboCase{"a letter selects the next item it starts",
                  CBS_DROPDOWNLIST,
                  [](HWND, CUiHarness& ui)
                  {
                      // 'B' jumps to Blue, index 3, the only item beginning with that letter.
                      PressKey(ui, 'B');
                      return 0;
                  },
                  0,
                  3,
                  "Blue",
                  {CBN_SELCHANGE}},
        ComboCase{"typing in the field changes the text, not the selection",
                  CBS_DROPDOWN,
                  [](HWND h, CUiHarness&)
                  {
                      // Typing goes straight to the edit child. Its four characters bring four
                      // CBN_EDITCHANGE notifications, while the list selection stays at Red.
                      const HWND hEdit = GetDlgItem(h, IDC_COMBO_EDIT);
                      SendMessageA(hEdit, EM_SETSEL, 0, -1);
                      TypeChars(hEdit, "Teal");
                      return 0;
                  },
                  0,
                  0,
                  "Teal",
                  {CBN_EDITCHANGE, CBN_EDITCHANGE, CBN_EDITCHANGE, CBN_EDITCHANGE}},
        ComboCase{"f4 drops the list, enter takes the choice",
                  CBS_DROPDOWNLIST,
                  [](HWND h, CUiHarness& ui)
                  {
                      // The dropped state is read while the list is open and becomes the case's
                      // answer. Down and Return then pick Green and close the list, which gives
                      // the four codes in the expected order.
                      PressKey(ui, VK_F4);
                      const LRESULT bDropped = SendMessageA(h, CB_GETDROPPEDSTATE, 0, 0);
                      PressKey(ui, VK_DOWN);
                      PressKey(ui, VK_RETURN);
                      return bDropped;
                  },
                  TRUE,
                  1,
                  "Green",
                  {CBN_DROPDOWN, CBN_SELCHANGE, CBN_SELENDOK, CBN_CLOSEUP}},
        ComboCase{"escape closes the list and keeps the old choice",
                  CBS_DROPDOWN,
                  [](HWND h, CUiHarness& ui)
                  {
                      // Down moves the highlight to Green and sends CBN_SELCHANGE. Escape then
                      // cancels, restoring Red and closing the list, so the dropped state read
                      // afterwards is FALSE.
                      SendMessageA(h, CB_SHOWDROPDOWN, TRUE, 0);
                      PressKey(ui, VK_DOWN);
                      PressKey(ui, VK_ESCAPE);
                      return SendMessageA(h, CB_GETDROPPEDSTATE, 0, 0);
                  },
                  FALSE,
                  0,
                  "Red",
                  {CBN_DROPDOWN, CBN_SELCHANGE, CBN_SELENDCANCEL, CBN_CLOSEUP}},
        ComboCase{"a click in the dropped list chooses",
                  CBS_DROPDOWNLIST,
                  [](HWND h, CUiHarness& ui)
                  {
                      SendMessageA(h, CB_SHOWDROPDOWN, TRUE, 0);
                      RECT rcDropped{};
                      SendMessageA(h, CB_GETDROPPEDCONTROLRECT, 0,
                                   reinterpret_cast<LPARAM>(&rcDropped));
                      RECT rcField{};
                      GetWindowRect(h, &rcField);
                      // The list's items are nItem pixels tall, and the list is taken to start at
                      // the field's bottom. Item 3 then spans 3·nItem to 4·nItem below it, and the
                      // click aims at its middle; for example, with 16-pixel items it lands 56
                      // pixels below the field.
                      const int nItem = static_cast<int>(SendMessageA(h, CB_GETITEMHEIGHT, 0, 0));
                      ui.Click(enMouseButton::Left,
                               POINT{rcField.left + 10, rcField.bottom + nItem * 3 + nItem / 2});
                      ui.PumpPending();
                      return SendMessageA(h, CB_GETDROPPEDSTATE, 0, 0);
                  },
                  FALSE,
                  3,
                  "Blue",
                  {CBN_DROPDOWN, CBN_SELCHANGE, CBN_SELENDOK, CBN_CLOSEUP}},
        ComboCase{"a press outside the dropped list cancels",
                  CBS_DROPDOWNLIST,
                  [](HWND h, CUiHarness& ui)
                  {
                      SendMessageA(h, CB_SHOWDROPDOWN, TRUE, 0);
                      // This point lies far from the combo box and from its opened list, so the
                      // press counts as outside. The list closes with CBN_SELENDCANCEL, and Red
                      // stays selected.
                      ui.Click(enMouseButton::Left, POINT{590, 480});
                      ui.PumpPending();
                      return SendMessageA(h, CB_GETDROPPEDSTATE, 0, 0);
                  },
                  FALSE,
                  0,
                  "Red",
                  {CBN_DROPDOWN, CBN_SELENDCANCEL, CBN_CLOSEUP}}),
    [](const ::testing::TestParamInfo<ComboCase>& info)
    {
        // This uses the same name cleanup as the edit table, because gtest names allow only
        // letters, digits and '_'.
        std::string name = info.param.pszName;
        std::replace_if(
            name.begin(), name.end(), [](char ch) { return !std::isalnum(ch); }, '_');
        return name;
    });

TEST_F(ControlTest, ComboFieldHeightAndEditChildFollowTheStyle)
{
    const HWND hDropDown = Create("ComboBox", CBS_DROPDOWN, "", RECT{10, 10, 160, 200});
    const HWND hList = Create("ComboBox", CBS_DROPDOWNLIST, "", RECT{10, 40, 160, 200});
    const HWND hSimple = Create("ComboBox", CBS_SIMPLE, "", RECT{10, 70, 160, 200});
    // The two styles that let the user type create an edit child under IDC_COMBO_EDIT. The
    // drop-down list style creates none.
    EXPECT_NE(GetDlgItem(hDropDown, IDC_COMBO_EDIT), nullptr);
    EXPECT_NE(GetDlgItem(hSimple, IDC_COMBO_EDIT), nullptr);
    EXPECT_EQ(GetDlgItem(hList, IDC_COMBO_EDIT), nullptr);
    RECT rect{};
    GetWindowRect(hDropDown, &rect);
    // The combo box was created 190 pixels tall. A dropping style shrinks its window to the field,
    // and the list height is kept apart from the window.
    EXPECT_LT(rect.bottom - rect.top, 40) << "a dropping combo box is as tall as its field";
    GetWindowRect(hSimple, &rect);
    // A simple combo box shows its list all the time, so it keeps the full 200 − 70 = 130 pixels
    // asked for.
    EXPECT_EQ(rect.bottom - rect.top, 130) << "a simple one keeps its list below";
    // Index -1 addresses the selection field rather than the list items. Making the field 30
    // pixels tall grows the window to at least that.
    SendMessageA(hList, CB_SETITEMHEIGHT, WPARAM(-1), 30);
    GetWindowRect(hList, &rect);
    EXPECT_GE(rect.bottom - rect.top, 30);
    EXPECT_EQ(SendMessageA(hList, CB_GETITEMHEIGHT, WPARAM(-1), 0), 30);
}

TEST_F(ControlTest, ComboScrollBarsAreItsListsNotItsOwn)
{
    const HWND hCombo =
        Create("ComboBox", CBS_DROPDOWN | WS_VSCROLL | WS_HSCROLL, "", RECT{10, 10, 160, 200});
    // The scroll styles asked for at creation are removed from the combo box's own style.
    EXPECT_EQ(GetWindowLongPtrA(hCombo, GWL_STYLE) & (WS_VSCROLL | WS_HSCROLL), 0);
    RECT window{};
    RECT client{};
    GetWindowRect(hCombo, &window);
    GetClientRect(hCombo, &client);
    // A client width equal to the window width shows the combo box keeps no non-client strip
    // beside its field.
    EXPECT_EQ(client.right, window.right - window.left) << "no scroll bar beside the field";
}

TEST_F(ControlTest, ComboLosingTheFocusToAnotherControlSaysSo)
{
    const HWND hCombo = Create("ComboBox", CBS_DROPDOWN, "", RECT{10, 10, 160, 200});
    const HWND hOther = Create("Edit", 0, "", RECT{10, 60, 160, 80});
    SetFocus(hCombo);
    // Focus given to the combo box passes on to its edit child.
    EXPECT_EQ(GetFocus(), GetDlgItem(hCombo, IDC_COMBO_EDIT));
    SetFocus(hOther);
    // The combo box still reports the focus gain once, and reports its loss to the other edit
    // field once.
    EXPECT_EQ(CountCode(CBN_SETFOCUS), 1);
    EXPECT_EQ(CountCode(CBN_KILLFOCUS), 1);
}

TEST_F(ControlTest, OwnerDrawnComboIsMeasuredOnceAndDrawnByItsParent)
{
    std::vector<UINT> drawn;
    int nMeasured = 0;
    SetHandler(m_hParent,
               [&](HWND, UINT nMsg, WPARAM, LPARAM lParam) -> std::optional<LRESULT>
               {
                   if (nMsg == WM_MEASUREITEM)
                   {
                       auto* mis = reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
                       EXPECT_EQ(mis->CtlType, UINT(ODT_COMBOBOX));
                       // The parent answers the measure request with 18 pixels. A fixed-height
                       // owner-drawn combo box asks once in all, not once per item, and that
                       // answer becomes its item height.
                       mis->itemHeight = 18;
                       ++nMeasured;
                       return TRUE;
                   }
                   if (nMsg == WM_DRAWITEM)
                   {
                       const auto* dis = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
                       EXPECT_EQ(dis->CtlType, UINT(ODT_COMBOBOX));
                       EXPECT_EQ(dis->CtlID, UINT(kControlId));
                       drawn.push_back(dis->itemID);
                       return TRUE;
                   }
                   return std::nullopt;
               });
    const HWND hCombo = Create("ComboBox", CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED | CBS_HASSTRINGS,
                               "", RECT{10, 10, 160, 200});
    SendMessageA(hCombo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>("Red"));
    SendMessageA(hCombo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>("Green"));
    SendMessageA(hCombo, CB_SETCURSEL, 1, 0);
    // Draws made while adding items and setting the selection are dropped, so only what the opened
    // list draws is checked.
    drawn.clear();
    SendMessageA(hCombo, CB_SHOWDROPDOWN, TRUE, 0);
    m_harness.PumpPending();
    EXPECT_EQ(nMeasured, 1);
    EXPECT_EQ(SendMessageA(hCombo, CB_GETITEMHEIGHT, 0, 0), 18);
    EXPECT_NE(std::find(drawn.begin(), drawn.end(), 0u), drawn.end()) << "the list's items";
    EXPECT_NE(std::find(drawn.begin(), drawn.end(), 1u), drawn.end());
    // The list is closed again so it is not left open when the test ends.
    SendMessageA(hCombo, CB_SHOWDROPDOWN, FALSE, 0);
}

TEST_F(ControlTest, OwnerDrawnComboFieldIsDrawnInTheItemHeightSetForIt)
{
    // A bit of itemState that this handler uses to tell the draw of the selection field apart from
    // draws of list items.
    constexpr UINT kSelectionField = 0x1000;
    RECT rcField{};
    SetHandler(m_hParent,
               [&](HWND, UINT nMsg, WPARAM, LPARAM lParam) -> std::optional<LRESULT>
               {
                   const auto* dis = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
                   // nMsg is tested first, and || stops there, so lParam is only read through dis
                   // for WM_DRAWITEM.
                   if (nMsg != WM_DRAWITEM || !(dis->itemState & kSelectionField))
                       return std::nullopt;
                   rcField = dis->rcItem;
                   return TRUE;
               });
    const HWND hCombo = Create("ComboBox", CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED | CBS_HASSTRINGS,
                               "", RECT{10, 10, 160, 200});
    SendMessageA(hCombo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>("Red"));
    SendMessageA(hCombo, CB_SETCURSEL, 0, 0);
    // The field height is set to 20 after the item is added. The rectangle recorded at the next
    // draw must then be exactly that tall.
    SendMessageA(hCombo, CB_SETITEMHEIGHT, WPARAM(-1), 20);
    UpdateWindow(hCombo);
    m_harness.PumpPending();
    EXPECT_EQ(SendMessageA(hCombo, CB_GETITEMHEIGHT, WPARAM(-1), 0), 20);
    EXPECT_EQ(rcField.bottom - rcField.top, 20);
    RECT client{};
    GetClientRect(hCombo, &client);
    // The space left below the drawn field equals the space above it. For example, a 26-pixel
    // client with the field at 3 to 23 leaves 3 pixels on each side.
    EXPECT_EQ(client.bottom - rcField.bottom, rcField.top) << "the field's border below as above";
}

// ---------------------------------------------------------------- Button
TEST_F(ControlTest, PressAndReleaseInsideClicksAndOutsideDoesNot)
{
    const HWND hButton = Create("Button", BS_PUSHBUTTON, "Apply");
    const POINT ptIn = CUiHarness::ScreenPoint(hButton, 20, 10);
    // A full click inside the button sends BN_CLICKED and moves the focus to it.
    m_harness.Click(enMouseButton::Left, ptIn);
    m_harness.PumpPending();
    EXPECT_EQ(CountCode(BN_CLICKED), 1);
    EXPECT_EQ(GetFocus(), hButton);
    m_harness.MouseDown(enMouseButton::Left, ptIn);
    m_harness.PumpPending();
    EXPECT_EQ(SendMessageA(hButton, BM_GETSTATE, 0, 0) & BST_PUSHED, BST_PUSHED);
    // The press starts inside, but the mouse moves 100 pixels below the button before the release.
    // No second click comes, and the button gives up the mouse capture it held.
    m_harness.MouseMove(POINT{ptIn.x, ptIn.y + 100});
    m_harness.MouseUp(enMouseButton::Left, POINT{ptIn.x, ptIn.y + 100});
    m_harness.PumpPending();
    EXPECT_EQ(CountCode(BN_CLICKED), 1);
    EXPECT_EQ(GetCapture(), nullptr);
    // Space on the focused button counts as a click, bringing the count to two.
    m_harness.KeyPress(VK_SPACE);
    m_harness.PumpPending();
    EXPECT_EQ(CountCode(BN_CLICKED), 2) << "space clicks the focused button";
}

TEST_F(ControlTest, AutoButtonsCheckThemselvesAndRadioGroupsStayExclusive)
{
    const HWND hCheck = Create("Button", BS_AUTOCHECKBOX, "Grid", RECT{10, 10, 110, 30});
    const HWND hThree = Create("Button", BS_AUTO3STATE, "Mixed", RECT{10, 40, 110, 60});
    const HWND hRadioA =
        Create("Button", BS_AUTORADIOBUTTON | WS_GROUP, "Lines", RECT{10, 70, 110, 90});
    const HWND hRadioB = Create("Button", BS_AUTORADIOBUTTON, "Points", RECT{10, 100, 110, 120});
    const HWND hOutside =
        Create("Button", BS_AUTORADIOBUTTON | WS_GROUP, "Other group", RECT{10, 130, 110, 150});
    // Children come newest on top; a dialog's order is the creation order.
    for (HWND hWnd : {hCheck, hThree, hRadioA, hRadioB, hOutside})
        SetWindowPos(hWnd, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    // The radio in the other group is checked first, so the test can show that clicking within the
    // first group leaves it alone.
    SendMessageA(hOutside, BM_SETCHECK, BST_CHECKED, 0);
    // The check box goes from unchecked to checked. The three-state box goes unchecked, then
    // checked, then indeterminate over its two clicks. Clicking Lines and then Points leaves only
    // Points checked. These five clicks give five BN_CLICKED.
    for (HWND hWnd : {hCheck, hThree, hThree, hRadioA, hRadioB})
        SendMessageA(hWnd, BM_CLICK, 0, 0);
    EXPECT_EQ(SendMessageA(hCheck, BM_GETCHECK, 0, 0), BST_CHECKED);
    EXPECT_EQ(SendMessageA(hThree, BM_GETCHECK, 0, 0), BST_INDETERMINATE);
    EXPECT_EQ(SendMessageA(hRadioA, BM_GETCHECK, 0, 0), BST_UNCHECKED);
    EXPECT_EQ(SendMessageA(hRadioB, BM_GETCHECK, 0, 0), BST_CHECKED);
    EXPECT_EQ(SendMessageA(hOutside, BM_GETCHECK, 0, 0), BST_CHECKED) << "another group";
    EXPECT_EQ(CountCode(BN_CLICKED), 5);
}

TEST_F(ControlTest, OwnerDrawnButtonIsDrawnByItsParentWithItsState)
{
    std::vector<std::pair<UINT, UINT>> draws; // action, state
    SetHandler(m_hParent,
               [&](HWND, UINT nMsg, WPARAM, LPARAM lParam) -> std::optional<LRESULT>
               {
                   if (nMsg != WM_DRAWITEM)
                       return std::nullopt;
                   const auto* dis = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
                   EXPECT_EQ(dis->CtlType, UINT(ODT_BUTTON));
                   draws.emplace_back(dis->itemAction, dis->itemState);
                   return TRUE;
               });
    const HWND hButton = Create("Button", BS_PUSHBUTTON, "Menu");
    // The style change to owner-draw asks for a redraw, and the draws it causes are pumped out and
    // then cleared.
    SendMessageA(hButton, BM_SETSTYLE, BS_OWNERDRAW, TRUE);
    m_harness.PumpPending();
    draws.clear();
    // The press alone has to produce a select draw with ODS_SELECTED set and a focus draw with
    // ODS_FOCUS set.
    m_harness.MouseDown(enMouseButton::Left, CUiHarness::ScreenPoint(hButton, 5, 5));
    m_harness.PumpPending();
    ASSERT_FALSE(draws.empty());
    const auto selected = std::find_if(draws.begin(), draws.end(),
                                       [](const auto& draw) { return draw.first == ODA_SELECT; });
    ASSERT_NE(selected, draws.end());
    EXPECT_EQ(selected->second & ODS_SELECTED, UINT(ODS_SELECTED));
    EXPECT_NE(std::find_if(draws.begin(), draws.end(),
                           [](const auto& draw)
                           { return draw.first == ODA_FOCUS && (draw.second & ODS_FOCUS); }),
              draws.end());
    // The button is released so that no press or capture is left over once the test ends.
    m_harness.MouseUp(enMouseButton::Left, CUiHarness::ScreenPoint(hButton, 5, 5));
    m_harness.PumpPending();
}

// ---------------------------------------------------------------- Static
TEST_F(ControlTest, StaticPassesTheMouseThroughUnlessItNotifies)
{
    const HWND hPlain = Create("Static", SS_LEFT, "Label", RECT{10, 10, 110, 30});
    const HWND hNotify = Create("Static", SS_LEFT | SS_NOTIFY, "Link", RECT{10, 40, 110, 60});
    // Earlier messages are cleared, so only the presses from the two clicks below are looked at.
    ClearMessages();
    m_harness.Click(enMouseButton::Left, CUiHarness::ScreenPoint(hPlain, 5, 5));
    m_harness.Click(enMouseButton::Left, CUiHarness::ScreenPoint(hNotify, 5, 5));
    m_harness.PumpPending();
    // Exactly one press is recorded, and it went to the parent. The plain label let its press
    // through to the window beneath, while the notifying label kept its own and reported
    // STN_CLICKED.
    const auto presses = Messages({WM_LBUTTONDOWN});
    ASSERT_EQ(presses.size(), 1u);
    EXPECT_EQ(presses[0].hWnd, m_hParent) << "the plain label let the press through";
    EXPECT_EQ(m_codes, std::vector<WORD>{STN_CLICKED});
}

TEST_F(ControlTest, StaticDrawsInTheFontItsParentSelectsForIt)
{
    // A negative height asks for a character height of 40 pixels, much larger than the default
    // font.
    const HFONT hLarge =
        CreateFontA(-40, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, "Arial");
    bool bSelectLarge = false;
    SetHandler(m_hParent,
               [&](HWND, UINT nMsg, WPARAM wParam, LPARAM) -> std::optional<LRESULT>
               {
                   if (nMsg != WM_CTLCOLORSTATIC)
                       return std::nullopt;
                   // The handler colours the text red and gives a white background brush. It
                   // selects the large font only while bSelectLarge is set, so the same label can
                   // be drawn both ways.
                   const auto hdc = reinterpret_cast<HDC>(wParam);
                   if (bSelectLarge)
                       SelectObject(hdc, hLarge);
                   SetTextColor(hdc, RGB(255, 0, 0));
                   return reinterpret_cast<LRESULT>(GetStockObject(WHITE_BRUSH));
               });
    const HWND hStatic = Create("Static", SS_LEFT, "Wide", RECT{10, 10, 210, 70});
    // The lowest row with text in it.
    const auto textBottom = [&]
    {
        // Each measurement invalidates the label and pumps, so it repaints under the current
        // setting before its pixels are read.
        InvalidateRect(hStatic, nullptr, TRUE);
        m_harness.PumpPending();
        const WindowPicture picture = ClientPicture(hStatic);
        // The scan keeps the last row holding a red pixel. It stays -1 when no red is drawn, which
        // fails the EXPECT_GT(nSmall, 0) check.
        int nBottom = -1;
        for (int y = 0; y < picture.nHeight; ++y)
            for (int x = 0; x < picture.nWidth; ++x)
                if (picture.GetPixel(x, y) == SurfacePixel(RGB(255, 0, 0)))
                    nBottom = y;
        return nBottom;
    };
    const int nSmall = textBottom();
    bSelectLarge = true;
    const int nLarge = textBottom();
    EXPECT_GT(nSmall, 0);
    // Text drawn in the 40-pixel font must reach at least 16 rows lower than text in the default
    // font.
    EXPECT_GT(nLarge, nSmall + 15) << "drawn in the 40-pixel font";
    // The label goes first, and then the font the parent handler selected into its DC.
    DestroyWindow(hStatic);
    DeleteObject(hLarge);
}

// ---------------------------------------------------------------- ListBox
TEST_F(ControlTest, SortedListKeepsOrderAndKeysMoveTheSelection)
{
    // LBS_SORT orders the items without regard to case: Axial, Bone, cine, zoom. The 50-pixel
    // height shows fewer than all four, so the list has to scroll.
    const HWND hList =
        Create("ListBox", LBS_SORT | LBS_NOTIFY | WS_VSCROLL, "", RECT{10, 10, 110, 60});
    for (const char* item : {"cine", "Axial", "zoom", "Bone"})
        SendMessageA(hList, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
    char text[16] = {};
    SendMessageA(hList, LB_GETTEXT, 1, reinterpret_cast<LPARAM>(text));
    EXPECT_STREQ(text, "Bone");
    // The exact search also ignores case, so "ZOOM" finds "zoom" at index 3.
    EXPECT_EQ(SendMessageA(hList, LB_FINDSTRINGEXACT, WPARAM(-1), reinterpret_cast<LPARAM>("ZOOM")),
              3);
    SetFocus(hList);
    // End selects item 3 and Up moves to item 2, sending one LBN_SELCHANGE for each key.
    m_harness.KeyPress(VK_END);
    m_harness.KeyPress(VK_UP);
    m_harness.PumpPending();
    EXPECT_EQ(SendMessageA(hList, LB_GETCURSEL, 0, 0), 2);
    EXPECT_EQ(CountCode(LBN_SELCHANGE), 2);
    EXPECT_GT(SendMessageA(hList, LB_GETTOPINDEX, 0, 0), 0) << "scrolled to show the end";
    // LB_DELETESTRING returns how many items remain. Removing item 0 shifts the selected "cine"
    // from 2 down to 1.
    EXPECT_EQ(SendMessageA(hList, LB_DELETESTRING, 0, 0), 3);
    EXPECT_EQ(SendMessageA(hList, LB_GETCURSEL, 0, 0), 1) << "the selection moved with its item";
}

// The items an extended-selection list has selected, in its order.
std::vector<int> SelectedItems(HWND hList)
{
    // The count is asked for first, so the vector is sized for exactly the indexes LB_GETSELITEMS
    // writes. With nothing selected it stays empty.
    std::vector<int> items(static_cast<size_t>(SendMessageA(hList, LB_GETSELCOUNT, 0, 0)));
    SendMessageA(hList, LB_GETSELITEMS, items.size(), reinterpret_cast<LPARAM>(items.data()));
    return items;
}

TEST_F(ControlTest, ExtendedSelectionListTogglesWithCtrlAndExtendsWithShift)
{
    const HWND hList = Create("ListBox", LBS_NOTIFY | LBS_EXTENDEDSEL, "", RECT{10, 10, 110, 110});
    for (const char* item : {"a", "b", "c", "d", "e"})
        SendMessageA(hList, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
    RECT rect{};
    // The click lands at x = 5 and at the vertical middle of the item's rectangle. Any modifier
    // key is held down across the whole click and then released.
    const auto click = [&](int nItem, UINT nKey)
    {
        SendMessageA(hList, LB_GETITEMRECT, nItem, reinterpret_cast<LPARAM>(&rect));
        if (nKey != 0)
            m_harness.KeyDown(nKey);
        m_harness.Click(enMouseButton::Left,
                        CUiHarness::ScreenPoint(hList, 5, (rect.top + rect.bottom) / 2));
        if (nKey != 0)
            m_harness.KeyUp(nKey);
        m_harness.PumpPending();
        return SelectedItems(hList);
    };
    EXPECT_EQ(click(1, 0), (std::vector<int>{1}));
    EXPECT_EQ(click(3, VK_CONTROL), (std::vector<int>{1, 3}));
    EXPECT_EQ(click(1, VK_CONTROL), (std::vector<int>{3})) << "Ctrl takes a picked item away";
    // The last plain or Ctrl click set the anchor at item 1, so Shift-clicking item 0 selects the
    // range 0 to 1.
    EXPECT_EQ(click(0, VK_SHIFT), (std::vector<int>{0, 1})) << "from the anchor, item 1";
    EXPECT_EQ(click(4, 0), (std::vector<int>{4}));
    EXPECT_EQ(SendMessageA(hList, LB_GETCURSEL, 0, 0), 4);
    EXPECT_EQ(CountCode(LBN_SELCHANGE), 5);
    // Shift+Up from item 4 extends the selection to 3 and 4.
    m_harness.KeyDown(VK_SHIFT);
    m_harness.KeyPress(VK_UP);
    m_harness.KeyUp(VK_SHIFT);
    m_harness.PumpPending();
    EXPECT_EQ(SelectedItems(hList), (std::vector<int>{3, 4}));
    // Index -1 applies the change to every item, so FALSE clears them all.
    EXPECT_EQ(SendMessageA(hList, LB_SETSEL, FALSE, -1), LB_OKAY);
    EXPECT_EQ(SendMessageA(hList, LB_GETSELCOUNT, 0, 0), 0);
    EXPECT_EQ(SendMessageA(hList, LB_SETSEL, TRUE, 2), LB_OKAY);
    EXPECT_EQ(SendMessageA(hList, LB_GETSEL, 2, 0), 1);
    // Index 9 is past the five items, so the call fails with LB_ERR and changes nothing.
    EXPECT_EQ(SendMessageA(hList, LB_SETSEL, TRUE, 9), LB_ERR);
    // Deleting item 0 shifts the selected item 2 down to index 1.
    SendMessageA(hList, LB_DELETESTRING, 0, 0);
    EXPECT_EQ(SelectedItems(hList), (std::vector<int>{1})) << "the selection moved with its item";
}

// ---------------------------------------------------------------- ScrollBar
TEST_F(ControlTest, ScrollBarControlClampsAndTellsItsParent)
{
    std::vector<std::pair<WORD, HWND>> scrolls;
    SetHandler(m_hParent,
               [&](HWND, UINT nMsg, WPARAM wParam, LPARAM lParam) -> std::optional<LRESULT>
               {
                   if (nMsg == WM_VSCROLL)
                       scrolls.emplace_back(LOWORD(wParam), reinterpret_cast<HWND>(lParam));
                   return std::nullopt;
               });
    const HWND hBar = Create("ScrollBar", SBS_VERT, "", RECT{10, 10, 26, 210});
    // The range is 0 to 100 with a page of 10, so the largest position is 100 − 10 + 1 = 91. The
    // requested 95 is clamped to that, and SetScrollInfo returns the new position.
    SCROLLINFO info{sizeof(SCROLLINFO), SIF_RANGE | SIF_PAGE | SIF_POS, 0, 100, 10, 95, 0};
    EXPECT_EQ(SetScrollInfo(hBar, SB_CTL, &info, TRUE), 91);
    EXPECT_EQ(SendMessageA(hBar, SBM_GETPOS, 0, 0), 91);
    // The bar is 200 pixels tall, and y = 196 falls on its bottom arrow. The press and release
    // send SB_LINEDOWN and then SB_ENDSCROLL, each carrying the bar's own handle as lParam, even
    // though the thumb is already at the end.
    m_harness.Click(enMouseButton::Left, CUiHarness::ScreenPoint(hBar, 8, 196));
    m_harness.PumpPending();
    ASSERT_EQ(scrolls.size(), 2u);
    EXPECT_EQ(scrolls[0], std::make_pair(WORD(SB_LINEDOWN), hBar));
    EXPECT_EQ(scrolls[1].first, WORD(SB_ENDSCROLL));
}
} // namespace
