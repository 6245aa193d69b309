// The open and save dialogs: choices answered by the test or typed into
// the running dialog come back as paths, in order, with the filter; a
// buffer too small fails; the chosen folder becomes the current one. A hook
// hears the running dialog and changes it.
#include "../FailOnBlockHarness.h"
#include "AfxFileDialog.h"
#include "AfxWin.h"
#include "ModalAnswers.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

namespace
{
// Filter in the MFC form: description and pattern pairs split by '|', ended by "||". Filter
// indexes count from 1, so 1 is *.dcm, 2 is *.bmp and 3 is *.jpg.
constexpr char kFilter[] = "DICOM Files (*.dcm)|*.dcm|Bitmap (*.bmp)|*.bmp|JPEG (*.jpg)|*.jpg||";

// Fixture that gives every test a fresh temporary folder holding files and a sub-folder, plus a
// harness whose script drives dialogs that really run.
class FileDialogTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // Two .dcm files and one .txt file, so the *.dcm filter must show only the first two.
        // "series" is the one sub-folder, listed after "..".
        for (const char* pszName : {"a.dcm", "b.dcm", "notes.txt"})
            std::ofstream(m_folder.PathOf(pszName)) << "x";
        std::filesystem::create_directory(m_folder.PathOf("series"));
    }

    // The hook answers file dialogs with IDOK after choosing.
    void AnswerWith(const FileDialogChoice& choice)
    {
        // The choice is captured by value, so it stays valid after AnswerWith returns. Requests of
        // any other kind get nullopt and are left to the default handling. A later call sets a new
        // hook, and the second dialog of the extension test relies on that.
        SetModalAnswerHook(
            [choice](const ModalRequest& request) -> std::optional<INT_PTR>
            {
                if (request.kind != enModalKind::FileDialog)
                    return std::nullopt;
                SetFileDialogChoice(choice);
                return IDOK;
            });
    }

    // Members are built in this order and destroyed in reverse, so the temporary folder is torn
    // down before the harness and m_workingFolder.
    CKeptWorkingFolder m_workingFolder;
    CFailOnBlockHarness m_harness;
    TempFolder m_folder;
};

TEST_F(FileDialogTest, OpenReturnsTheChosenFilesInTheirOrderAndLeavesTheirFolderCurrent)
{
    // 32768 bytes leaves room for the folder and both names in the NUL-separated multi-select
    // result.
    std::vector<char> buffer(32768, '\0');
    CFileDialog dialog(TRUE, "dcm", nullptr,
                       OFN_HIDEREADONLY | OFN_ALLOWMULTISELECT | OFN_FILEMUSTEXIST, kFilter);
    dialog.m_ofn.lpstrFile = buffer.data();
    dialog.m_ofn.nMaxFile = static_cast<DWORD>(buffer.size());
    // Names are given b before a, and the result must keep that order rather than sort it.
    AnswerWith({m_folder.PathOf(""), {"b.dcm", "a.dcm"}, 1});
    ASSERT_EQ(dialog.DoModal(), IDOK);
    std::vector<std::string> paths;
    // GetNextPathName advances pos and sets it to null after the last name, which ends the loop.
    for (POSITION pos = dialog.GetStartPosition(); pos != nullptr;)
        paths.push_back(static_cast<LPCSTR>(dialog.GetNextPathName(pos)));
    const std::filesystem::path folder =
        std::filesystem::path(m_folder.PathOf("")).lexically_normal();
    EXPECT_EQ(paths,
              (std::vector<std::string>{(folder / "b.dcm").string(), (folder / "a.dcm").string()}));
    // The chosen folder becomes the current one. Taking parent_path of the normalized PathOf("")
    // drops its trailing empty element, which leaves the temporary folder itself.
    EXPECT_EQ(std::filesystem::current_path(), std::filesystem::path(folder).parent_path());
    // A successful choice leaves the extended error at 0.
    EXPECT_EQ(CommDlgExtendedError(), 0u);
}

TEST_F(FileDialogTest, OpenTakesAnExistingNameWithoutExtensionAsItIs)
{
    // A file with no extension whose name equals the default extension given below.
    std::ofstream(m_folder.PathOf("DICOMDIR")) << "x";
    std::vector<char> buffer(512, '\0');
    CFileDialog dialog(TRUE, "DICOMDIR", nullptr, OFN_HIDEREADONLY | OFN_FILEMUSTEXIST,
                       "DICOMDIR|DICOMDIR|All files (*.*)|*.*||");
    dialog.m_ofn.lpstrFile = buffer.data();
    dialog.m_ofn.nMaxFile = static_cast<DWORD>(buffer.size());
    // The typed name matches an existing file exactly, so it comes back without the default
    // extension appended.
    AnswerWith({m_folder.PathOf(""), {"DICOMDIR"}, 1});
    ASSERT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(std::filesystem::path(static_cast<LPCSTR>(dialog.GetPathName())).filename(),
              "DICOMDIR");
    // A name that does not exist as typed still gets the extension.
    AnswerWith({m_folder.PathOf(""), {"a"}, 1});
    // The same buffer is reused, and the second dialog overwrites what the first one wrote there.
    CFileDialog other(TRUE, "dcm", nullptr, OFN_HIDEREADONLY | OFN_FILEMUSTEXIST, kFilter);
    other.m_ofn.lpstrFile = buffer.data();
    other.m_ofn.nMaxFile = static_cast<DWORD>(buffer.size());
    ASSERT_EQ(other.DoModal(), IDOK);
    EXPECT_EQ(std::filesystem::path(static_cast<LPCSTR>(other.GetPathName())).filename(), "a.dcm");
}

TEST_F(FileDialogTest, SelectionLongerThanTheBufferFailsWithTheSizeNeeded)
{
    // 16 bytes cannot hold the folder plus "a.dcm" and "b.dcm" with their separators.
    char szSmall[16] = {};
    CFileDialog dialog(TRUE, nullptr, nullptr, OFN_ALLOWMULTISELECT, kFilter);
    dialog.m_ofn.lpstrFile = szSmall;
    dialog.m_ofn.nMaxFile = sizeof(szSmall);
    AnswerWith({m_folder.PathOf(""), {"a.dcm", "b.dcm"}, 1});
    // A buffer that is too small ends the dialog with IDCANCEL instead of a cut-off result.
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_EQ(CommDlgExtendedError(), DWORD(FNERR_BUFFERTOOSMALL));
    WORD nNeeded = 0;
    // On FNERR_BUFFERTOOSMALL the first two bytes of lpstrFile hold the size needed. It is read
    // here as a WORD, and memcpy avoids an unaligned read of the char array.
    std::memcpy(&nNeeded, szSmall, sizeof(nNeeded));
    EXPECT_GT(nNeeded, sizeof(szSmall));
}

// One save case: the name typed, the filter index picked, and the file name the dialog must
// return.
struct SaveCase
{
    const char* pszTyped;
    DWORD nFilterIndex;
    const char* pszExpected;
};

// Same fixture, run once for each SaveCase listed below.
class FileDialogSaveTest : public FileDialogTest, public testing::WithParamInterface<SaveCase>
{
};

TEST_P(FileDialogSaveTest, SaveReturnsOnePathWithTheFiltersExtensionAndTheFilter)
{
    const SaveCase& testCase = GetParam();
    // Open-only flags do not bind a save dialog.
    CFileDialog dialog(FALSE, "jpg", nullptr, OFN_ALLOWMULTISELECT | OFN_FILEMUSTEXIST, kFilter);
    // A second name, "other", is given too, but a save dialog returns only the first.
    AnswerWith({m_folder.PathOf(""), {testCase.pszTyped, "other"}, testCase.nFilterIndex});
    ASSERT_EQ(dialog.DoModal(), IDOK);
    // Trace for {"picture", 2}: no extension was typed, so the *.bmp filter supplies ".bmp" and
    // gives picture.bmp. For {"new", 1}, the filter's ".dcm" wins over the default "jpg".
    EXPECT_EQ(std::filesystem::path(static_cast<LPCSTR>(dialog.GetPathName())),
              std::filesystem::path(m_folder.PathOf(testCase.pszExpected)).lexically_normal());
    // The filter picked is written back into m_ofn.nFilterIndex.
    EXPECT_EQ(dialog.m_ofn.nFilterIndex, testCase.nFilterIndex);
    EXPECT_STREQ(dialog.GetFileName(), testCase.pszExpected);
}

// {"scan.dcm", 3} checks that a typed extension is kept even when the picked filter is *.jpg.
INSTANTIATE_TEST_SUITE_P(Cases, FileDialogSaveTest,
                         testing::Values(SaveCase{"picture", 2, "picture.bmp"},
                                         SaveCase{"picture", 3, "picture.jpg"},
                                         SaveCase{"scan.dcm", 3, "scan.dcm"},
                                         SaveCase{"new", 1, "new.dcm"}));

TEST_F(FileDialogTest, CancelReturnsNothingAndNoError)
{
    // Every request, of any kind, is cancelled.
    SetModalAnswerHook([](const ModalRequest&) -> std::optional<INT_PTR> { return IDCANCEL; });
    CFileDialog dialog(TRUE, nullptr, nullptr, 0, kFilter);
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    // A cancel is not an error. The buffer-too-small case also returns IDCANCEL but sets an
    // extended error.
    EXPECT_EQ(CommDlgExtendedError(), 0u);
    // A null start position means there are no names to iterate.
    EXPECT_EQ(dialog.GetStartPosition(), nullptr);
}

// The dialog itself, driven by scripted input: it shows the folder's
// sub-folders and the files of the chosen filter, and takes a typed name.
TEST_F(FileDialogTest, RunningDialogListsTheFolderAndTakesTheTypedName)
{
    // With modal windows run, DoModal shows the dialog and the harness script feeds it input. The
    // setting is turned off again before the test ends.
    SetModalWindowsRun(true);
    CFileDialog dialog(TRUE, nullptr, nullptr, OFN_FILEMUSTEXIST, kFilter);
    const std::string folder = m_folder.PathOf("");
    // The string outlives DoModal, so the pointer stays valid while the dialog reads it.
    dialog.m_ofn.lpstrInitialDir = folder.c_str();
    std::vector<std::string> files;
    std::vector<std::string> folders;
    m_harness.Script()
        .Do(
            [&]
            {
                // "#32770" is the window class of standard dialog boxes, and the title "Open"
                // picks the open dialog.
                const HWND hDlg = ::FindWindowA("#32770", "Open");
                // lst1 is the file list and lst2 the folder list. Each is read item by item into
                // its own vector.
                for (auto [nId, pList] : {std::pair{lst1, &files}, std::pair{lst2, &folders}})
                {
                    const int nCount =
                        static_cast<int>(::SendDlgItemMessageA(hDlg, nId, LB_GETCOUNT, 0, 0));
                    for (int i = 0; i < nCount; ++i)
                    {
                        // 64 bytes is enough for the short names this folder holds.
                        char szItem[64] = {};
                        ::SendDlgItemMessageA(hDlg, nId, LB_GETTEXT, i,
                                              reinterpret_cast<LPARAM>(szItem));
                        pList->push_back(szItem);
                    }
                }
                // When SUITE_KEEP_PICTURES is set, a picture of the dialog is saved under the test
                // temp directory.
                if (std::getenv("SUITE_KEEP_PICTURES") != nullptr)
                    SaveWindowPicture(hDlg, (testing::TempDir() + "file-dialog.bmp").c_str());
                ::SetDlgItemTextA(hDlg, edt1, "b.dcm");
            })
        .KeyPress(VK_RETURN);
    ASSERT_EQ(dialog.DoModal(), IDOK);
    // notes.txt is left out by the *.dcm filter.
    EXPECT_EQ(files, (std::vector<std::string>{"a.dcm", "b.dcm"}));
    // ".." comes first, then the one sub-folder.
    EXPECT_EQ(folders, (std::vector<std::string>{"..", "series"}));
    EXPECT_EQ(std::filesystem::path(static_cast<LPCSTR>(dialog.GetPathName())),
              std::filesystem::path(m_folder.PathOf("b.dcm")).lexically_normal());
    SetModalWindowsRun(false);
}

// The dialog opens with the keyboard in the name box: a name typed at once
// goes there and Enter chooses it.
TEST_F(FileDialogTest, ANameTypedAtOnceGoesToTheNameBox)
{
    SetModalWindowsRun(true);
    // The same keystrokes are tried on an open dialog and then on a save dialog.
    for (const BOOL bOpen : {TRUE, FALSE})
    {
        CFileDialog dialog(bOpen, nullptr, nullptr, OFN_FILEMUSTEXIST, kFilter);
        const std::string folder = m_folder.PathOf("");
        dialog.m_ofn.lpstrInitialDir = folder.c_str();
        int nFocusId = 0;
        // The focus is read before any key is pressed, so it shows where the dialog put it on
        // opening.
        m_harness.Script()
            .Do([&] { nFocusId = ::GetDlgCtrlID(::GetFocus()); })
            .KeyPress('B')
            .KeyPress(VK_OEM_PERIOD)
            .KeyPress('D')
            .KeyPress('C')
            .KeyPress('M')
            .KeyPress(VK_RETURN);
        // The keys B, period, D, C, M, typed without Shift, spell "b.dcm". That file exists, so
        // Enter accepts it in both modes.
        ASSERT_EQ(dialog.DoModal(), IDOK);
        EXPECT_EQ(nFocusId, edt1);
        EXPECT_EQ(std::filesystem::path(static_cast<LPCSTR>(dialog.GetPathName())),
                  std::filesystem::path(m_folder.PathOf("b.dcm")).lexically_normal());
    }
    SetModalWindowsRun(false);
}

// A typed name that is missing is told over the running dialog, which stays
// for another name.
TEST_F(FileDialogTest, MissingFileIsToldAndTheDialogStaysForAnotherName)
{
    SetModalWindowsRun(true);
    // Every message box is recorded and answered with OK. The file dialog itself gets nullopt, so
    // it runs.
    std::vector<ModalRequest> boxes;
    SetModalAnswerHook(
        [&boxes](const ModalRequest& request) -> std::optional<INT_PTR>
        {
            if (request.kind != enModalKind::MessageBox)
                return std::nullopt;
            boxes.push_back(request);
            return IDOK;
        });
    CFileDialog dialog(TRUE, "dcm", nullptr, OFN_FILEMUSTEXIST, kFilter);
    const std::string folder = m_folder.PathOf("");
    dialog.m_ofn.lpstrInitialDir = folder.c_str();
    // Set in the script and checked after DoModal as the owner of the message box.
    HWND hDlg = nullptr;
    bool bKept = false;
    m_harness.Script()
        .Do(
            [&]
            {
                hDlg = ::FindWindowA("#32770", "Open");
                ::SetDlgItemTextA(hDlg, edt1, "missing");
            })
        .KeyPress(VK_RETURN)
        .Do(
            [&]
            {
                // Read after the "File not found." box has been answered: the dialog must still be
                // showing.
                bKept = ::IsWindowVisible(hDlg) != FALSE;
                ::SetDlgItemTextA(hDlg, edt1, "a");
            })
        .KeyPress(VK_RETURN);
    ASSERT_EQ(dialog.DoModal(), IDOK);
    SetModalWindowsRun(false);
    EXPECT_TRUE(bKept);
    // Only the missing name raises a box. "a" becomes a.dcm, which exists.
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].hOwner, hDlg);
    const std::filesystem::path missing =
        std::filesystem::path(m_folder.PathOf("missing.dcm")).lexically_normal();
    // "missing" got the default extension before the check, so the text names missing.dcm as a
    // normalized full path, then a new line and "File not found.".
    EXPECT_EQ(boxes[0].text, missing.string() + "\nFile not found.");
    EXPECT_EQ(std::filesystem::path(static_cast<LPCSTR>(dialog.GetPathName())),
              std::filesystem::path(m_folder.PathOf("a.dcm")).lexically_normal());
}

// A file to open named in another case than its own is found as every
// path of the platform finds one, and the dialog returns it as it is on
// disk; a name no file answers to in any case is still missing.
TEST_F(FileDialogTest, OpenFindsAFileNamedInAnotherCase)
{
    // A mixed-case file name, and a mixed-case sub-folder holding a file, to be typed in other
    // cases.
    std::ofstream(m_folder.PathOf("US-PAL-8-10x-echo.dcm")) << "x";
    std::filesystem::create_directory(m_folder.PathOf("Study"));
    std::ofstream(m_folder.PathOf("Study/Scan.dcm")) << "x";
    struct Case
    {
        std::vector<std::string> typed;
        std::vector<std::string> expected; // empty: the dialog refuses
    };
    // Traces: "US-PAL-8-10X-ECHO" has no extension, gets ".dcm", and then matches the file in
    // another case. "STUDY/scan.DCM" matches both the folder and the file in another case. "C.DCM"
    // matches no file, so the dialog refuses and paths stays empty.
    const Case cases[] = {
        {{"us-pal-8-10x-echo.DCM"}, {"US-PAL-8-10x-echo.dcm"}},
        {{"US-PAL-8-10X-ECHO"}, {"US-PAL-8-10x-echo.dcm"}},
        {{"STUDY/scan.DCM"}, {"Study/Scan.dcm"}},
        {{"A.DCM", "B.dcm"}, {"a.dcm", "b.dcm"}},
        {{"C.DCM"}, {}},
    };
    for (const Case& c : cases)
    {
        // A fresh buffer for each case, so nothing from an earlier case is left behind.
        std::vector<char> buffer(1024, '\0');
        CFileDialog dialog(TRUE, "dcm", nullptr,
                           OFN_HIDEREADONLY | OFN_ALLOWMULTISELECT | OFN_FILEMUSTEXIST, kFilter);
        dialog.m_ofn.lpstrFile = buffer.data();
        dialog.m_ofn.nMaxFile = static_cast<DWORD>(buffer.size());
        AnswerWith({m_folder.PathOf(""), c.typed, 1});
        std::vector<std::string> paths;
        // Names are read only on IDOK, so a refused choice leaves paths empty to match an empty
        // expected list.
        if (dialog.DoModal() == IDOK)
            for (POSITION pos = dialog.GetStartPosition(); pos != nullptr;)
                paths.push_back(static_cast<LPCSTR>(dialog.GetNextPathName(pos)));
        std::vector<std::string> expected;
        for (const std::string& name : c.expected)
            expected.push_back(
                std::filesystem::path(m_folder.PathOf(name)).lexically_normal().string());
        // The first typed name labels any failure.
        EXPECT_EQ(paths, expected) << c.typed.front();
    }
}

// The same typed into the running dialog: no "File not found." box, and
// the file as it is on disk.
TEST_F(FileDialogTest, RunningDialogOpensAFileTypedInAnotherCase)
{
    std::ofstream(m_folder.PathOf("US-PAL-8-10x-echo.dcm")) << "x";
    SetModalWindowsRun(true);
    // Only message box texts are kept, and an empty list shows that no "File not found." box was
    // raised.
    std::vector<std::string> boxes;
    SetModalAnswerHook(
        [&boxes](const ModalRequest& request) -> std::optional<INT_PTR>
        {
            if (request.kind != enModalKind::MessageBox)
                return std::nullopt;
            boxes.push_back(request.text);
            return IDOK;
        });
    CFileDialog dialog(TRUE, ".dcm", nullptr, OFN_HIDEREADONLY | OFN_FILEMUSTEXIST, kFilter);
    const std::string folder = m_folder.PathOf("");
    dialog.m_ofn.lpstrInitialDir = folder.c_str();
    m_harness.Script()
        .Do([]
            { ::SetDlgItemTextA(::FindWindowA("#32770", "Open"), edt1, "us-pal-8-10x-echo.DCM"); })
        .KeyPress(VK_RETURN);
    // The result is kept and modal running is turned off before the ASSERT, so a failing ASSERT
    // that returns from the test does not leave it on.
    const INT_PTR nResult = dialog.DoModal();
    SetModalWindowsRun(false);
    ASSERT_EQ(nResult, IDOK);
    EXPECT_TRUE(boxes.empty());
    // The name typed in another case comes back in its case on disk.
    EXPECT_EQ(std::filesystem::path(static_cast<LPCSTR>(dialog.GetPathName())),
              std::filesystem::path(m_folder.PathOf("US-PAL-8-10x-echo.dcm")).lexically_normal());
}

// A list item of the running dialog clicked once, or twice (a double
// click).
void ClickItem(CUiHarness& harness, HWND hDlg, int nList, int nItem, int nClicks = 1)
{
    // The item's rectangle comes from LB_GETITEMRECT, in the list's client coordinates.
    const HWND hList = ::GetDlgItem(hDlg, nList);
    RECT rect{};
    ::SendMessageA(hList, LB_GETITEMRECT, static_cast<WPARAM>(nItem),
                   reinterpret_cast<LPARAM>(&rect));
    // Aims 5 pixels in from the item's left edge and halfway down, then converts to screen
    // coordinates for the harness click.
    const POINT pt = CUiHarness::ScreenPoint(hList, rect.left + 5, (rect.top + rect.bottom) / 2);
    // Two clicks in a row at one point make the double click.
    for (int i = 0; i < nClicks; ++i)
        harness.Click(enMouseButton::Left, pt);
}

// Screen point at the centre of a dialog control's client area, used here to click OK.
POINT ButtonCentre(HWND hDlg, int nId)
{
    RECT rect{};
    ::GetClientRect(::GetDlgItem(hDlg, nId), &rect);
    return CUiHarness::ScreenPoint(::GetDlgItem(hDlg, nId), rect.right / 2, rect.bottom / 2);
}

// A list item clicked with a key held (VK_CONTROL, VK_SHIFT).
void ClickItemWith(CUiHarness& harness, HWND hDlg, UINT nKey, int nItem)
{
    // The key is held across the click so the list sees the modifier, then released.
    harness.KeyDown(nKey);
    ClickItem(harness, hDlg, lst1, nItem);
    harness.KeyUp(nKey);
}

std::string EditText(HWND hDlg)
{
    // GetDlgItemTextA stops at the buffer size, so longer edit text comes back cut to 255
    // characters.
    char szText[256] = {};
    ::GetDlgItemTextA(hDlg, edt1, szText, sizeof(szText));
    return szText;
}

// Ctrl toggles a file, Shift selects the range from the last plain or Ctrl
// click; the edit quotes the picked names and OK returns them all.
TEST_F(FileDialogTest, OpenWithSeveralFilesPicksThemInTheListWithCtrlAndShift)
{
    // With these, the four .dcm files a to d sit at list indexes 0 to 3.
    for (const char* pszName : {"c.dcm", "d.dcm"})
        std::ofstream(m_folder.PathOf(pszName)) << "x";
    SetModalWindowsRun(true);
    std::vector<char> buffer(4096, '\0');
    CFileDialog dialog(TRUE, nullptr, nullptr,
                       OFN_EXPLORER | OFN_ALLOWMULTISELECT | OFN_FILEMUSTEXIST, kFilter);
    const std::string folder = m_folder.PathOf("");
    dialog.m_ofn.lpstrInitialDir = folder.c_str();
    dialog.m_ofn.lpstrFile = buffer.data();
    dialog.m_ofn.nMaxFile = static_cast<DWORD>(buffer.size());
    HWND hDlg = nullptr;
    std::vector<std::string> edits;
    const auto keepEdit = [&] { edits.push_back(EditText(hDlg)); };
    // Each Do step reads the edit first, so it sees the text the clicks of the previous step left.
    m_harness.Script()
        .Do(
            [&]
            {
                hDlg = ::FindWindowA("#32770", "Open");
                ClickItem(m_harness, hDlg, lst1, 0);
                // Trace: click a, then Ctrl-click c, which picks a and c.
                ClickItemWith(m_harness, hDlg, VK_CONTROL, 2);
            })
        .Do(
            [&]
            {
                keepEdit();
                ClickItem(m_harness, hDlg, lst1, 1);
                // A plain click on b moves the anchor to b, and Shift-clicking d selects b through
                // d: b, c, d.
                ClickItemWith(m_harness, hDlg, VK_SHIFT, 3);
            })
        .Do(
            [&]
            {
                keepEdit();
                // Ctrl-clicking c again drops it, leaving b and d.
                ClickItemWith(m_harness, hDlg, VK_CONTROL, 2);
            })
        .Do(
            [&]
            {
                keepEdit();
                if (std::getenv("SUITE_KEEP_PICTURES") != nullptr)
                    SaveWindowPicture(hDlg,
                                      (testing::TempDir() + "file-dialog-several.bmp").c_str());
                m_harness.Click(enMouseButton::Left, ButtonCentre(hDlg, IDOK));
            });
    ASSERT_EQ(dialog.DoModal(), IDOK);
    // The edit quotes each picked name and separates the names by spaces.
    EXPECT_EQ(edits,
              (std::vector<std::string>{"\"a.dcm\" \"c.dcm\"", "\"b.dcm\" \"c.dcm\" \"d.dcm\"",
                                        "\"b.dcm\" \"d.dcm\""}));
    // The buffer holds the folder, then each name, then an empty one.
    const std::string shown =
        std::filesystem::path(m_folder.PathOf("")).lexically_normal().parent_path().string();
    // "b.dcm" and "d.dcm" follow the folder, each ended by a NUL. A second NUL after the last name
    // closes the list.
    const std::string expected = shown + std::string(1, '\0') + "b.dcm" + std::string(1, '\0') +
                                 "d.dcm" + std::string(2, '\0');
    // Only the expected length is compared, so the rest of the 4096-byte buffer does not matter.
    EXPECT_EQ(std::string(buffer.data(), expected.size()), expected);
    SetModalWindowsRun(false);
}

// A plain open dialog keeps one file picked: Ctrl adds none.
TEST_F(FileDialogTest, OpenWithOneFileKeepsOnePickedInTheList)
{
    SetModalWindowsRun(true);
    // Without OFN_ALLOWMULTISELECT the file list takes a single selection.
    CFileDialog dialog(TRUE, nullptr, nullptr, OFN_FILEMUSTEXIST, kFilter);
    const std::string folder = m_folder.PathOf("");
    dialog.m_ofn.lpstrInitialDir = folder.c_str();
    HWND hDlg = nullptr;
    LRESULT nSelCount = 0;
    m_harness.Script()
        .Do(
            [&]
            {
                hDlg = ::FindWindowA("#32770", "Open");
                ClickItem(m_harness, hDlg, lst1, 0);
                ClickItemWith(m_harness, hDlg, VK_CONTROL, 1);
            })
        .Do(
            [&]
            {
                nSelCount = ::SendDlgItemMessageA(hDlg, lst1, LB_GETSELCOUNT, 0, 0);
                m_harness.Click(enMouseButton::Left, ButtonCentre(hDlg, IDOK));
            });
    ASSERT_EQ(dialog.DoModal(), IDOK);
    // LB_GETSELCOUNT gives LB_ERR on a single-selection list box, which shows the list is not
    // multi-select.
    EXPECT_EQ(nSelCount, LB_ERR);
    // Ctrl-clicking item 1 still picks b.dcm, and it replaces a.dcm.
    EXPECT_EQ(std::filesystem::path(static_cast<LPCSTR>(dialog.GetPathName())),
              std::filesystem::path(m_folder.PathOf("b.dcm")).lexically_normal());
    SetModalWindowsRun(false);
}

// A folder chooser made of the open dialog: the name and type controls go,
// OK reads "Select" and takes the folder shown, by a procedure put over the
// dialog's own.
class CFolderPicker : public CFileDialog
{
public:
    // The "All|*.*||" filter lists every file.
    CFolderPicker() : CFileDialog(TRUE, nullptr, nullptr, OFN_HIDEREADONLY, "All|*.*||") {}

    // Filled only when OK goes through DialogProc, with the folder shown at that moment.
    CString strChosen;
    // Notices in order of arrival, checked by the test.
    std::vector<std::string> notices;

protected:
    void OnInitDone() override
    {
        notices.emplace_back("init done");
        // Hides the name edit, the type combo and two static labels. The file and folder lists
        // stay.
        for (const int nId : {edt1, cmb1, stc2, stc3})
            HideControl(nId);
        SetControlText(IDOK, "Select");
        // DialogProc is static and has no object, so the picker is stored before the procedure is
        // replaced. Any WM_COMMAND after the swap then finds it set.
        tPicker = this;
        // m_hWnd is the child hook window. Its parent is the dialog whose procedure is swapped,
        // and the old procedure is kept so other messages can be passed on.
        tPreviousProc = reinterpret_cast<WNDPROC>(::SetWindowLongPtrA(
            ::GetParent(m_hWnd), GWL_WNDPROC, reinterpret_cast<LONG_PTR>(&DialogProc)));
    }
    void OnFolderChange() override
    {
        // Records the last element of the folder now shown.
        notices.push_back(
            "folder " +
            std::filesystem::path(static_cast<LPCSTR>(GetFolderPath())).filename().string());
    }

private:
    static LRESULT DialogProc(HWND hDlg, UINT nMsg, WPARAM wParam, LPARAM lParam)
    {
        // OK is handled here and never reaches the dialog's own procedure. The dialog ends with
        // IDOK once the folder shown has been stored.
        if (nMsg == WM_COMMAND && LOWORD(wParam) == IDOK)
        {
            tPicker->strChosen = tPicker->GetFolderPath();
            ::EndDialog(hDlg, IDOK);
            return 0;
        }
        // Every other message goes on to the procedure that was in place before the swap.
        return ::CallWindowProcA(tPreviousProc, hDlg, nMsg, wParam, lParam);
    }

    // One pointer pair per thread, set by the latest OnInitDone on that thread.
    static inline thread_local CFolderPicker* tPicker = nullptr;
    static inline thread_local WNDPROC tPreviousProc = nullptr;
};

TEST_F(FileDialogTest, FolderChooserHidesTheNameControlsAndTakesTheFolderShownOnOk)
{
    SetModalWindowsRun(true);
    CFolderPicker picker;
    const std::string folder = m_folder.PathOf("");
    picker.m_ofn.lpstrInitialDir = folder.c_str();
    std::vector<bool> visible;
    std::string okText;
    m_harness.Script()
        .Do(
            [&]
            {
                const HWND hDlg = ::FindWindowA("#32770", "Open");
                // The four hidden controls, then the two lists: false four times, then true twice.
                for (const int nId : {edt1, cmb1, stc2, stc3, lst1, lst2})
                    visible.push_back(::IsWindowVisible(::GetDlgItem(hDlg, nId)) != FALSE);
                char szText[16] = {};
                ::GetDlgItemTextA(hDlg, IDOK, szText, sizeof(szText));
                okText = szText;
                // "..", then the sub-folder.
                ClickItem(m_harness, hDlg, lst2, 1, 2);
            })
        .Do(
            [&]
            {
                const HWND hDlg = ::FindWindowA("#32770", "Open");
                if (std::getenv("SUITE_KEEP_PICTURES") != nullptr)
                    SaveWindowPicture(hDlg, (testing::TempDir() + "folder-chooser.bmp").c_str());
                m_harness.Click(enMouseButton::Left, ButtonCentre(hDlg, IDOK));
            });
    // DoModal returns IDOK through the EndDialog call in DialogProc.
    EXPECT_EQ(picker.DoModal(), IDOK);
    EXPECT_EQ(visible, (std::vector<bool>{false, false, false, false, true, true}));
    EXPECT_EQ(okText, "Select");
    EXPECT_EQ(std::filesystem::path(static_cast<LPCSTR>(picker.strChosen)),
              std::filesystem::path(m_folder.PathOf("series")).lexically_normal());
    // The temp folder's own name: parent_path drops the trailing empty element, and filename takes
    // the last part.
    const std::string base =
        std::filesystem::path(folder).lexically_normal().parent_path().filename().string();
    // OnFolderChange fires for the starting folder and again after the double click opens
    // "series".
    EXPECT_EQ(picker.notices,
              (std::vector<std::string>{"init done", "folder " + base, "folder series"}));
    EXPECT_EQ(picker.m_hWnd, nullptr) << "the hook window is gone with the dialog";
    SetModalWindowsRun(false);
}

// The hook of a caller that calls GetOpenFileNameA itself: what it hears
// and what it asks of the dialog.
std::vector<std::string> gHeard;

// Hook procedure of the child dialog. hWnd is the hook window, so CDM_ messages go to its parent,
// the dialog itself.
UINT_PTR RecordingHook(HWND hWnd, UINT nMsg, WPARAM, LPARAM lParam)
{
    if (nMsg == WM_INITDIALOG)
    {
        // For WM_INITDIALOG, lParam points at the caller's OPENFILENAMEA, so lCustData comes back
        // as set.
        const auto* pOfn = reinterpret_cast<const OPENFILENAMEA*>(lParam);
        gHeard.push_back("init " + std::to_string(pOfn->lCustData));
        return FALSE;
    }
    if (nMsg != WM_NOTIFY)
        return FALSE;
    const auto* pNotice = reinterpret_cast<const OFNOTIFYA*>(lParam);
    const HWND hDlg = ::GetParent(hWnd);
    // The name in the edit box is read once for every notification, before the switch.
    char szSpec[MAX_PATH] = {};
    ::SendMessageA(hDlg, CDM_GETSPEC, sizeof(szSpec), reinterpret_cast<LPARAM>(szSpec));
    switch (pNotice->hdr.code)
    {
    case CDN_INITDONE:
        gHeard.emplace_back("init done");
        return FALSE;
    case CDN_SELCHANGE:
        gHeard.push_back(std::string("selection ") + szSpec);
        return FALSE;
    case CDN_TYPECHANGE:
        gHeard.emplace_back("type");
        return FALSE;
    case CDN_FILEOK:
    {
        char szPath[MAX_PATH] = {};
        // CDM_GETFILEPATH returns the size the full path needs, and the log keeps only whether
        // that exceeds the name length plus its NUL. For "a.dcm", 5 + 1 = 6, and the path with its
        // folder is longer, so the log reads "needs 1".
        const LRESULT nNeeded =
            ::SendMessageA(hDlg, CDM_GETFILEPATH, 4, reinterpret_cast<LPARAM>(szPath));
        gHeard.push_back(std::string("ok ") + szSpec + " needs " +
                         std::to_string(nNeeded > static_cast<LRESULT>(std::strlen(szSpec)) + 1));
        // The first choice is refused.
        const bool bRefuse = std::string(szSpec) == "a.dcm";
        ::SetWindowLongPtrA(hWnd, DWLP_MSGRESULT, bRefuse ? 1 : 0);
        // Returning TRUE makes the dialog read the DWLP_MSGRESULT set above. A nonzero value
        // refuses a.dcm and keeps the dialog open; zero accepts.
        return TRUE;
    }
    default:
        return FALSE;
    }
}

TEST_F(FileDialogTest, HookHearsTheDialogAndMayRefuseAChoice)
{
    SetModalWindowsRun(true);
    gHeard.clear();
    const std::string folder = m_folder.PathOf("");
    char szFile[MAX_PATH] = {};
    OPENFILENAMEA ofn{};
    ofn.lStructSize = sizeof(ofn);
    // The literal's own ending NUL supplies the second NUL the filter list needs.
    ofn.lpstrFilter = "DICOM\0*.dcm\0Text\0*.txt\0";
    ofn.nFilterIndex = 1;
    ofn.lpstrFile = szFile;
    ofn.nMaxFile = sizeof(szFile);
    ofn.lpstrInitialDir = folder.c_str();
    ofn.Flags = OFN_EXPLORER | OFN_ENABLEHOOK | OFN_FILEMUSTEXIST;
    ofn.lpfnHook = RecordingHook;
    // Comes back to the hook in WM_INITDIALOG and is logged as "init 42".
    ofn.lCustData = 42;
    HWND hDlg = nullptr;
    // Clicking item 0 picks a.dcm and is heard as a selection. The hook refuses it on Enter, then
    // b.dcm is typed and accepted. No filter change happens, so "type" is never heard.
    m_harness.Script()
        .Do(
            [&]
            {
                hDlg = ::FindWindowA("#32770", "Open");
                ClickItem(m_harness, hDlg, lst1, 0);
            })
        .KeyPress(VK_RETURN)
        .Do([&] { ::SetDlgItemTextA(hDlg, edt1, "b.dcm"); })
        .KeyPress(VK_RETURN);
    ASSERT_TRUE(GetOpenFileNameA(&ofn));
    EXPECT_EQ(gHeard, (std::vector<std::string>{"init 42", "init done", "selection a.dcm",
                                                "ok a.dcm needs 1", "ok b.dcm needs 1"}));
    EXPECT_EQ(std::filesystem::path(szFile),
              std::filesystem::path(m_folder.PathOf("b.dcm")).lexically_normal());
    SetModalWindowsRun(false);
}

// A dialog object that hears the file picked, the filter changed and OK,
// refusing the first name it is given.
class CCheckingDialog : public CFileDialog
{
public:
    CCheckingDialog() : CFileDialog(TRUE, nullptr, nullptr, OFN_FILEMUSTEXIST, kFilter) {}

    // Notices in the order they arrive.
    std::vector<std::string> heard;

protected:
    void OnFileNameChange() override { heard.push_back("name " + Name()); }
    void OnTypeChange() override { heard.emplace_back("type"); }
    BOOL OnFileNameOK() override
    {
        heard.push_back("ok " + Name());
        // A nonzero return refuses the name. At the first OK, heard holds "name b.dcm" and "ok
        // b.dcm", size 2, so b.dcm is refused. After "type", the next OK brings the size to 4, so
        // a.dcm is accepted.
        return heard.size() < 4;
    }

private:
    std::string Name() const
    {
        // Last part of the path picked so far.
        return std::filesystem::path(static_cast<LPCSTR>(GetPathName())).filename().string();
    }
};

TEST_F(FileDialogTest, DialogObjectHearsThePickedFileTheFilterAndOk)
{
    SetModalWindowsRun(true);
    CCheckingDialog dialog;
    const std::string folder = m_folder.PathOf("");
    dialog.m_ofn.lpstrInitialDir = folder.c_str();
    HWND hDlg = nullptr;
    m_harness.Script()
        .Do(
            [&]
            {
                hDlg = ::FindWindowA("#32770", "Open");
                // Item 1 is b.dcm, logged as "name b.dcm".
                ClickItem(m_harness, hDlg, lst1, 1);
            })
        .KeyPress(VK_RETURN)
        .Do(
            [&]
            {
                // CB_SETCURSEL does not notify the parent, so CBN_SELCHANGE is sent by hand to
                // raise the type change.
                const HWND hCombo = ::GetDlgItem(hDlg, cmb1);
                ::SendMessageA(hCombo, CB_SETCURSEL, 1, 0);
                ::SendMessageA(hDlg, WM_COMMAND, MAKEWPARAM(cmb1, CBN_SELCHANGE),
                               reinterpret_cast<LPARAM>(hCombo));
                ::SetDlgItemTextA(hDlg, edt1, "a.dcm");
            })
        .KeyPress(VK_RETURN);
    ASSERT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(dialog.heard,
              (std::vector<std::string>{"name b.dcm", "ok b.dcm", "type", "ok a.dcm"}));
    // GetFileName gives the name alone, without the folder.
    EXPECT_EQ(std::string(dialog.GetFileName()), "a.dcm");
    SetModalWindowsRun(false);
}
} // namespace
