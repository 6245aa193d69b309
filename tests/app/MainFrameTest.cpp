// The main frame over a recording viewer window: what each command asks of
// the view, the enabling and check-mark rules at idle time, the status-bar
// panes and the title, the lookup-table items of the WW/WL popup, the open
// and save dialogs and the cine loop with its speed changes, Escape and the
// refused close.
#include "FakeViewer.h"
#include "ProgramTestSupport.h"
#include "WinFileDialog.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <set>
#include <unistd.h>

// Drives the program's main frame over a fake view that records each call it gets as a string in
// `calls`, and that exposes its image count, hot index, modality, layout and tool ids as fields
// the tests set directly to steer the frame's update rules. `ProgramTest` starts the app, frame
// and view. Dialogs and message boxes are answered through a hook and recorded, so a test can read
// which boxes appeared and in what order. `Command(ID_CINE_ON)` runs a loop that returns only once
// cine stops, so every cine test queues its harness script before calling `Play`.
IMPLEMENT_DYNCREATE(CFakeViewer, CView)
BEGIN_MESSAGE_MAP(CFakeViewer, CView)
ON_MESSAGE(WM_SET_PROMPT_TEXT, OnSetPrompt)
ON_MESSAGE(WM_OPEN_HOLDER, OnOpen)
END_MESSAGE_MAP()

namespace
{
using Calls = std::vector<std::string>;

// Adds helpers on top of `ProgramTest`: menu walking, the window-level popup's table items,
// scripted file-dialog answers, and the texts of the message boxes shown so far.
class MainFrameTest : public ProgramTest<CFakeViewer>
{
protected:
    void SetUp() override
    {
        // The base starts the program first; clearing `calls` afterwards drops whatever the view
        // recorded during start-up, so each expectation lists only what the test's own commands
        // caused.
        ProgramTest::SetUp();
        m_pView->calls.clear();
    }

    // Every command of the main menu, its popups included.
    static void CollectCommands(CMenu* pMenu, std::vector<UINT>& ids)
    {
        // Popups are entered recursively, so `ids` ends up with leaf commands only; separators
        // report ID 0 and are skipped.
        for (UINT i = 0; i < pMenu->GetMenuItemCount(); ++i)
        {
            if (CMenu* pSub = pMenu->GetSubMenu(static_cast<int>(i)))
                CollectCommands(pSub, ids);
            else if (pMenu->GetMenuItemID(static_cast<int>(i)) != 0)
                ids.push_back(pMenu->GetMenuItemID(static_cast<int>(i)));
        }
    }
    // Checks every leaf command through its update rule and keeps the enabled ones. As a set, a
    // command that appears in two popups counts once and order does not matter.
    std::set<UINT> EnabledMenuCommands()
    {
        std::vector<UINT> ids;
        CollectCommands(m_pFrame->GetMenu(), ids);
        std::set<UINT> enabled;
        for (UINT nID : ids)
            if (IsMenuEnabled(nID))
                enabled.insert(nID);
        return enabled;
    }
    // The texts of the WW/WL popup after its separator of presets.
    std::vector<std::string> LutItems()
    {
        // The popup is queried before it is read so that its items reflect the view's current
        // tables; the rebuild-on-open test depends on this step.
        MenuState(ID_WWWL_AUTO);
        CMenu* pPopup = PopupOf(ID_WWWL_AUTO);
        std::vector<std::string> items;
        // Positions 0 through 8 hold the fixed items up to the presets' separator, so the table
        // items start at 9. Each entry is "id text", for example "110 Linear".
        for (UINT i = 9; i < pPopup->GetMenuItemCount(); ++i)
        {
            CString strText;
            pPopup->GetMenuString(i, strText, MF_BYPOSITION);
            items.push_back(std::to_string(pPopup->GetMenuItemID(static_cast<int>(i))) + " " +
                            static_cast<const char*>(strText));
        }
        return items;
    }
    void AnswerFileDialog(const std::string& folder, std::vector<std::string> names,
                          DWORD nFilter = 0)
    {
        // Every file dialog is answered OK and every other request gets its default answer. The
        // choice set below supplies the folder, the names and the filter index; 0 leaves the
        // filter unchosen.
        SetModalAnswerHook(
            [](const ModalRequest& request) -> std::optional<INT_PTR>
            {
                if (request.kind == enModalKind::FileDialog)
                    return IDOK;
                return request.nDefaultAnswer;
            });
        SetFileDialogChoice({folder, std::move(names), nFilter});
    }
    std::vector<std::string> MessageBoxes()
    {
        // Keeps only message boxes, in the order they were raised; file dialogs in the same record
        // are skipped.
        std::vector<std::string> texts;
        for (const ModalRequest& request : GetModalRequests())
            if (request.kind == enModalKind::MessageBox)
                texts.push_back(request.text);
        return texts;
    }
};

TEST_F(MainFrameTest, StartsWithItsMenuToolbarStatusBarAndTheViewsGrid)
{
    CMenu* pMenu = m_pFrame->GetMenu();
    ASSERT_NE(pMenu, nullptr);
    std::vector<std::string> captions;
    for (UINT i = 0; i < pMenu->GetMenuItemCount(); ++i)
    {
        CString strText;
        pMenu->GetMenuString(i, strText, MF_BYPOSITION);
        captions.emplace_back(strText);
    }
    // The nine top-level popups, compared in order, so moving or renaming one fails here.
    EXPECT_EQ(captions, (std::vector<std::string>{"File(&F)", "Edit(&E)", "View(&V)", "Layout(&L)",
                                                  "Navigation(&N)", "Tools(&T)", "WW/WL(&W)",
                                                  "Control(&C)", "Help(&H)"}));
    CString strFlip;
    PopupOf(ID_TOOLS_FLIP_HORIZONTAL)->GetMenuString(ID_TOOLS_FLIP_HORIZONTAL, strFlip, 0);
    EXPECT_STREQ(strFlip, "Flip Horizonal");
    // 52 toolbar entries, with About the last of them at index 51.
    EXPECT_EQ(m_pFrame->GetToolBar().GetCount(), 52);
    EXPECT_EQ(m_pFrame->GetToolBar().CommandToIndex(ID_APP_ABOUT), 51);
    CStatusBar& bar = m_pFrame->GetStatusBar();
    ASSERT_EQ(bar.GetCount(), 7);
    // A text pane comes first, then scope, current image and total, then the three lock-key
    // indicators.
    const UINT ids[] = {ID_SEPARATOR,       ID_INDICATOR_SCOPE, ID_INDICATOR_CURRENT,
                        ID_INDICATOR_TOTAL, ID_INDICATOR_CAPS,  ID_INDICATOR_NUM,
                        ID_INDICATOR_SCRL};
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(bar.GetItemID(i), ids[i]) << i;
    UINT nID = 0;
    UINT nStyle = 0;
    int cx = 0;
    // The scope pane is 100 wide and the current-image pane 40.
    bar.GetPaneInfo(1, nID, nStyle, cx);
    EXPECT_EQ(cx, 100);
    bar.GetPaneInfo(2, nID, nStyle, cx);
    EXPECT_EQ(cx, 40);
    // The prompt arrives through `WM_SET_PROMPT_TEXT`, which the message map routes to
    // `OnSetPrompt`.
    EXPECT_STREQ(m_pView->strPrompt, "Not intended for diagnostic use !");
    EXPECT_EQ(m_pView->nRows, 1);
    EXPECT_EQ(m_pView->nColumns, 1);
    EXPECT_STREQ(Title(), "Pelivo");
    EXPECT_STREQ(PaneText(1), "Scope: Image");
    // With no image shown the current pane reads "0" and the total is 0.
    EXPECT_STREQ(PaneText(2), "0");
    EXPECT_STREQ(PaneText(3), "Total: 0");
}

TEST_F(MainFrameTest, CtrlOOpensFilesAndCtrlSSavesNothing)
{
    int nOpened = 0;
    // Every dialog is cancelled; only file dialogs are counted, so one count means exactly one
    // Open or Save dialog appeared.
    SetModalAnswerHook(
        [&nOpened](const ModalRequest& request) -> std::optional<INT_PTR>
        {
            nOpened += request.kind == enModalKind::FileDialog ? 1 : 0;
            return IDCANCEL;
        });
    ::SetFocus(m_pView->m_hWnd);
    // Ctrl+S comes before Ctrl+O: with nothing shown, Save must raise no dialog, so the single
    // dialog counted belongs to Open.
    m_harness.KeyDown(VK_CONTROL);
    m_harness.KeyPress('S');
    m_harness.KeyPress('O');
    m_harness.KeyUp(VK_CONTROL);
    // Through the program's loop, which turns keys into commands.
    MSG msg;
    // Peeking with `PM_NOREMOVE` leaves each message for `PumpMessage`, which removes it and
    // passes it through the accelerator translation. The loop stops on an empty queue or at
    // `WM_QUIT`.
    while (::PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE) && msg.message != WM_QUIT)
        m_app.PumpMessage();
    EXPECT_EQ(nOpened, 1) << "Open File's dialog, and no save dialog";
}

TEST_F(MainFrameTest, WithNoImageOnlyOpeningExitTheBarsAndAboutAreEnabled)
{
    // `Show(count, hot)`: zero images with a hot index of -1 is the empty view.
    m_pView->Show(0, -1);
    // Exact set equality: any other command enabled with no image fails the test, not just a
    // missing one.
    const std::set<UINT> expected = {ID_FILE_OPEN_DICOMDIR, ID_FILE_OPEN,       ID_APP_EXIT,
                                     ID_VIEW_TOOLBAR,       ID_VIEW_STATUS_BAR, ID_APP_ABOUT};
    EXPECT_EQ(EnabledMenuCommands(), expected);
    EXPECT_TRUE(IsButtonEnabled(ID_FILE_OPEN));
    EXPECT_FALSE(IsButtonEnabled(ID_TOOLS_INVERT));
    EXPECT_FALSE(IsButtonEnabled(ID_SHOW_REPORT));
}

TEST_F(MainFrameTest, AnImageEnablesTheImageCommandsAndPresetsOnlyForCT)
{
    // Three images with the second hot. The view's default modality lets the presets through;
    // switching to MR below disables the presets but not Auto.
    m_pView->Show(3, 1);
    EXPECT_TRUE(IsMenuEnabled(ID_TOOLS_INVERT));
    EXPECT_TRUE(IsMenuEnabled(ID_LEFT_PAN));
    EXPECT_TRUE(IsMenuEnabled(ID_LAYOUT_FIRST));
    EXPECT_TRUE(IsMenuEnabled(ID_WWWL_BONE));
    EXPECT_TRUE(IsButtonEnabled(ID_VIEW_LAYOUT_LAST));
    EXPECT_FALSE(IsMenuEnabled(ID_CINE_OFF));
    EXPECT_FALSE(IsButtonEnabled(ID_SHOW_REPORT));
    m_pView->strModality = "MR";
    EXPECT_FALSE(IsMenuEnabled(ID_WWWL_BONE));
    EXPECT_FALSE(IsMenuEnabled(ID_WWWL_MIDRIFF));
    EXPECT_TRUE(IsMenuEnabled(ID_WWWL_AUTO));
    // Images in the view, none hot: count rule yes, image rule no.
    m_pView->bHotEmpty = true;
    // Page Down depends only on how many images the view holds; Rotate needs a hot image.
    EXPECT_TRUE(IsMenuEnabled(ID_NAV_PAGE_DOWN));
    EXPECT_FALSE(IsMenuEnabled(ID_TOOLS_ROTATE_CW));
}

TEST_F(MainFrameTest, EachCommandCallsTheViewAsItsTableSays)
{
    m_pView->Show(4, 0);
    // Each entry gives the exact calls one command makes. Order matters: scope persists between
    // entries, so the first Restore runs under view scope (`RestoreHotView`) and the second under
    // image scope (`RestoreHotImage`). A table item's index is its offset from `ID_LUT_FIRST`: +2
    // selects 2.
    const std::vector<std::pair<UINT, Calls>> table = {
        {ID_EDIT_COPY_TO_CLIPBOARD, {"CopyHotImageToClipboard"}},
        {ID_EDIT_COPY_TO_VIEW, {"CopyHotImage"}},
        {ID_VIEW_CLOSE_IMAGE, {"CloseHotImage"}},
        {ID_VIEW_CLOSE_VIEW, {"ClearScreen"}},
        {ID_LABELS_HIDE, {"ShowLabels(0)"}},
        {ID_OVERLAYS_SHOW, {"ShowOverlays(1)"}},
        {ID_RULER_HIDE, {"ShowRuler(0)"}},
        {ID_CLEAR_ANNOTATION, {"ClearAllImageAnnotation"}},
        {ID_LAYOUT_FIRST + 1, {"SetSeriesLayout(1,2)"}},
        {ID_LAYOUT_LAST, {"SetSeriesLayout(4,4)"}},
        {ID_VIEW_LAYOUT_FIRST + 2, {"SetViewLayout(2,1)"}},
        {ID_NAV_PAGE_DOWN, {"PageDown"}},
        {ID_NAV_PAGE_UP, {"PageUp"}},
        {ID_NAV_FIRST_PAGE, {"FirstPage"}},
        {ID_NAV_LAST_PAGE, {"LastPage"}},
        {ID_NAV_LINE_DOWN, {"LineDown"}},
        {ID_NAV_IMAGE_UP, {"ImageUp"}},
        {ID_SCOPE_VIEW, {"SetScope(1)"}},
        {ID_TOOLS_RESTORE, {"RestoreHotView"}},
        {ID_SCOPE_IMAGE, {"SetScope(0)"}},
        {ID_TOOLS_RESTORE, {"RestoreHotImage"}},
        {ID_TOOLS_ROTATE_CW, {"Rotate(3)"}},
        {ID_TOOLS_ROTATE_CCW, {"Rotate(1)"}},
        {ID_TOOLS_FLIP_HORIZONTAL, {"FlipHorizontal"}},
        {ID_TOOLS_FLIP_VERTICAL, {"FlipVertical"}},
        {ID_TOOLS_INVERT, {"Invert"}},
        {ID_ZOOM_FIT, {"ZoomFitInWindow"}},
        {ID_ZOOM_PIXEL, {"ZoomPixelByPixel"}},
        {ID_ZOOM_IN, {"ZoomIn"}},
        {ID_ZOOM_OUT, {"ZoomOut"}},
        {ID_LEFT_WINDOW_LEVEL, {"SetLeftButton(1)"}},
        {ID_RIGHT_MAG_GLASS, {"SetRightButton(3)"}},
        {ID_LEFT_ANGLE, {"SetLeftButton(7)"}},
        {ID_RIGHT_TEXT, {"SetRightButton(11)"}},
        {ID_LEFT_SELECTOR, {"SetLeftButton(12)"}},
        {ID_WWWL_AUTO, {"AutoWindowLevel"}},
        {ID_WWWL_BONE, {"SetWindowLevel(1500,300)"}},
        {ID_WWWL_BONE + 1, {"SetWindowLevel(150,50)"}},
        {ID_WWWL_BONE + 2, {"SetWindowLevel(1000,-675)"}},
        {ID_WWWL_BONE + 3, {"SetWindowLevel(90,90)"}},
        {ID_WWWL_BONE + 4, {"SetWindowLevel(1400,300)"}},
        {ID_WWWL_MIDRIFF, {"SetWindowLevel(400,30)"}},
        {ID_LUT_FIRST + 2, {"SelectLUT(2)"}},
    };
    for (const auto& [nID, expected] : table)
    {
        // Cleared per entry so that each comparison covers one command alone.
        m_pView->calls.clear();
        Command(nID);
        EXPECT_EQ(m_pView->calls, expected) << nID;
    }
}

TEST_F(MainFrameTest, CommandsMarkTheirMenuItemsAtOnce)
{
    m_pView->Show(2, 0);
    // A tool command marks its item at once, with no idle pass, and unmarks the other tools of the
    // same button.
    Command(ID_LEFT_PAN);
    EXPECT_TRUE(IsMarked(ID_LEFT_PAN));
    EXPECT_FALSE(IsMarked(ID_LEFT_ZOOM));
    EXPECT_FALSE(IsMarked(ID_RIGHT_PAN));
    // A tool without a menu item leaves that button's items unchecked.
    Command(ID_LEFT_TEXT);
    EXPECT_FALSE(IsMarked(ID_LEFT_PAN));
    // The text tool, id 11, has no left-button menu item, so nothing stays marked for that button.
    EXPECT_EQ(m_pView->nLeft, 11);
    // Layout items act as a radio group: marking +4 removes the mark from +3.
    Command(ID_LAYOUT_FIRST + 3);
    EXPECT_TRUE(IsMarked(ID_LAYOUT_FIRST + 3));
    Command(ID_LAYOUT_FIRST + 4);
    EXPECT_FALSE(IsMarked(ID_LAYOUT_FIRST + 3));
    EXPECT_TRUE(IsMarked(ID_LAYOUT_FIRST + 4));
    Command(ID_SCOPE_VIEW);
    EXPECT_TRUE(IsMarked(ID_SCOPE_VIEW));
    EXPECT_FALSE(IsMarked(ID_SCOPE_IMAGE));
    Command(ID_RULER_HIDE);
    EXPECT_TRUE(IsMarked(ID_RULER_HIDE));
    EXPECT_FALSE(IsMarked(ID_RULER_SHOW));
    Command(ID_LABELS_SHOW);
    EXPECT_TRUE(IsMarked(ID_LABELS_SHOW));
    // The update rules check what the view reports.
    m_pView->nFirst = 2;
    m_pView->nSecond = 1;
    EXPECT_TRUE(IsMenuChecked(ID_LAYOUT_FIRST + 2));
    EXPECT_FALSE(IsMenuChecked(ID_LAYOUT_FIRST + 4));
    // Right tool id 6 is the one the Distance item checks.
    m_pView->nRight = 6;
    EXPECT_TRUE(IsMenuChecked(ID_RIGHT_DISTANCE));
}

TEST_F(MainFrameTest, LineRulesFollowTheRowOfTheHotImage)
{
    // Two columns, five images: the hot fifth image is in the last row.
    m_pView->Show(5, 4);
    // Five images in two columns make ceil(5/2) = 3 rows. Index 4 is in row 2, the last row, so
    // Line Down is off and Line Up is on; it is also the last image, so Image Down is off.
    m_pView->nSecond = 2;
    const auto enabled = [&](UINT nID)
    {
        struct Probe : CCmdUI
        {
            BOOL bOn = FALSE;
            void Enable(BOOL b) override { bOn = b; }
            void SetCheck(int) override {}
            void SetText(LPCSTR) override {}
        } ui;
        ui.m_nID = nID;
        // `m_nID` picks the handler; FALSE asks `DoUpdate` not to disable a command that has no
        // handler, so the initial `bOn` decides that case.
        ui.DoUpdate(m_pFrame, FALSE);
        return ui.bOn != FALSE;
    };
    EXPECT_FALSE(enabled(ID_NAV_LINE_DOWN));
    EXPECT_TRUE(enabled(ID_NAV_LINE_UP));
    EXPECT_FALSE(enabled(ID_NAV_IMAGE_DOWN));
    EXPECT_TRUE(enabled(ID_NAV_IMAGE_UP));
    // Index 1 is in row 0 of the three rows: Line Down on, Line Up off.
    m_pView->Show(5, 1);
    EXPECT_TRUE(enabled(ID_NAV_LINE_DOWN));
    EXPECT_FALSE(enabled(ID_NAV_LINE_UP));
    EXPECT_TRUE(enabled(ID_NAV_IMAGE_DOWN));
    // A layout without columns gives no rows: both stay disabled.
    m_pView->nSecond = 0;
    EXPECT_FALSE(enabled(ID_NAV_LINE_DOWN));
    EXPECT_FALSE(enabled(ID_NAV_LINE_UP));
}

TEST_F(MainFrameTest, LookupTablesBecomeItemsOfTheWindowLevelPopupEachTimeItOpens)
{
    m_pView->Show(1, 0);
    // Table names reach the frame as one string separated by '|'; here they become consecutive ids
    // starting at 110.
    m_pView->strLuts = "Linear|Sigmoid|Inverse";
    const std::vector<std::string> three = {"110 Linear", "111 Sigmoid", "112 Inverse"};
    EXPECT_EQ(LutItems(), three);
    // Reading a second time opens the popup again; the same three items show that the rebuild
    // replaces the old items instead of appending.
    EXPECT_EQ(LutItems(), three) << "opened again, rebuilt without duplicates";
    EXPECT_TRUE(IsMenuEnabled(ID_LUT_FIRST + 1));
    // Ten names give only eight items, 110 through 117; the last two get no command.
    m_pView->strLuts = "A|B|C|D|E|F|G|H|I|J";
    const std::vector<std::string> eight = {"110 A", "111 B", "112 C", "113 D",
                                            "114 E", "115 F", "116 G", "117 H"};
    EXPECT_EQ(LutItems(), eight);
    EXPECT_EQ(LutItems(), eight) << "entries without a command are not piled up";
    m_pView->strLuts = "|Solo";
    // A string that starts with '|' ends up as a single item carrying the whole text.
    EXPECT_EQ(LutItems(), (std::vector<std::string>{"110 |Solo"}));
    m_pView->bHotEmpty = true;
    // With no hot image, no table items are added.
    EXPECT_TRUE(LutItems().empty());
}

TEST_F(MainFrameTest, StatusPanesAndTitleFollowTheView)
{
    // Seven images with index 2 hot: the current pane shows 2 + 1 = "3". Scope 1 reads "View", and
    // the patient name is appended to the title after " - ".
    m_pView->Show(7, 2);
    m_pView->nScope = 1;
    m_pView->strPatient = "Doe^Jane";
    Idle();
    EXPECT_STREQ(PaneText(1), "Scope: View");
    EXPECT_STREQ(PaneText(2), "3");
    EXPECT_STREQ(PaneText(3), "Total: 7");
    EXPECT_STREQ(Title(), "Pelivo - Doe^Jane");
    // Scope 3 is none of the known values and shows "UnKnown"; with no image the title drops the
    // name part.
    m_pView->nScope = 3;
    m_pView->Show(0, -1);
    Idle();
    EXPECT_STREQ(PaneText(1), "Scope: UnKnown");
    EXPECT_STREQ(Title(), "Pelivo");
}

TEST_F(MainFrameTest, OpenFileClearsTheScreenAndLoadsEveryChosenFileInOrder)
{
    const std::string folder = CorpusFile("pydicom/test_files");
    // Three names, chosen in this order, from one folder.
    AnswerFileDialog(folder, {"CT_small.dcm", "MR_small.dcm", "rtplan.dcm"});
    m_pView->Show(1, 0);
    Command(ID_FILE_OPEN);
    // The screen is cleared once, then there is one Open per file in chosen order, and only after
    // the last load are labels, overlays and ruler shown.
    EXPECT_EQ(m_pView->calls, (Calls{"ClearScreen", "Open(1)", "Open(1)", "Open(1)",
                                     "ShowLabels(1)", "ShowOverlays(1)", "ShowRuler(1)"}));
    ASSERT_NE(m_app.m_pRecentFileList, nullptr);
    ASSERT_EQ(m_app.m_pRecentFileList->GetCount(), 3);
    // The recent list keeps the newest first: the last file loaded sits at 0 and the first at 2.
    EXPECT_STREQ((*m_app.m_pRecentFileList)[0], (folder + "/rtplan.dcm").c_str());
    EXPECT_STREQ((*m_app.m_pRecentFileList)[2], (folder + "/CT_small.dcm").c_str());
    EXPECT_TRUE(IsMarked(ID_LABELS_SHOW));
    EXPECT_TRUE(IsMarked(ID_RULER_SHOW));
    // Loading is over once the command returns.
    EXPECT_FALSE(m_pFrame->IsLoading());
}

TEST_F(MainFrameTest, EachLoadTakesTheNextTransactionNumber)
{
    const std::string path = CorpusFile("pydicom/test_files/CT_small.dcm");
    // The same file twice: each load returns 1 and passes the view a transaction number one higher
    // than the previous load.
    EXPECT_EQ(m_pFrame->LoadOneFile(path.c_str()), 1);
    EXPECT_EQ(m_pFrame->LoadOneFile(path.c_str()), 1);
    ASSERT_EQ(m_pView->transactions.size(), 2u);
    EXPECT_EQ(m_pView->transactions[1], m_pView->transactions[0] + 1);
}

TEST_F(MainFrameTest, ACancelledOpenChangesNothingAndShowsNoMessage)
{
    // Cancelling every dialog means no screen clear, no load and no error box.
    SetModalAnswerHook([](const ModalRequest&) -> std::optional<INT_PTR> { return IDCANCEL; });
    Command(ID_FILE_OPEN);
    EXPECT_TRUE(m_pView->calls.empty());
    EXPECT_TRUE(MessageBoxes().empty());
}

TEST_F(MainFrameTest, TooManyFilesForTheBufferAreReported)
{
    // The process id in the folder name keeps parallel runs from sharing a folder.
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("PelivoRunMany." + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    std::vector<std::string> names;
    for (int i = 0; i < 400; ++i)
    {
        // Names like "aaa…a0.dcm" are 105 to 107 characters. Quoted and spaced, 400 of them make
        // over 43,000 characters of selection.
        names.push_back(std::string(100, 'a') + std::to_string(i) + ".dcm");
        std::ofstream(folder / names.back()).put('x');
    }
    AnswerFileDialog(folder.string(), names);
    Command(ID_FILE_OPEN);
    // The folder is removed before the checks, so it is gone whichever expectation fails.
    std::filesystem::remove_all(folder);
    // The screen is not even cleared when the selection does not fit.
    EXPECT_TRUE(m_pView->calls.empty());
    EXPECT_EQ(MessageBoxes(), (std::vector<std::string>{
                                  "You have selected too many files one time, please try again."}));
}

// 4,000 files of a folder named as a scanner names them: their names, in
// quotes, run past what the name box of the dialog takes by default and
// past the program's buffer.
class CManyFilesFolder
{
public:
    // Names run from i00000.dcm to i03999.dcm, 10 characters each. Quoted and followed by a space,
    // that is 13 characters each, 52,000 for all 4,000.
    static constexpr int kCount = 4000;
    CManyFilesFolder()
        : m_folder(std::filesystem::temp_directory_path() /
                   ("PelivoRunManyFiles." + std::to_string(::getpid())))
    {
        std::filesystem::create_directories(m_folder);
        for (int i = 0; i < kCount; ++i)
        {
            char szName[16];
            // "i%05d.dcm" prints 10 characters plus the terminator, within the 16 bytes; five
            // digits cover every index below `kCount`.
            std::snprintf(szName, sizeof(szName), "i%05d.dcm", i);
            m_names.emplace_back(szName);
            std::ofstream(m_folder / szName).put('x');
        }
    }
    // Deletes the folder with all its files when the fixture goes.
    ~CManyFilesFolder() { std::filesystem::remove_all(m_folder); }
    // Not copyable, so that two objects never remove the same folder.
    CManyFilesFolder(const CManyFilesFolder&) = delete;
    CManyFilesFolder& operator=(const CManyFilesFolder&) = delete;
    const std::filesystem::path& GetFolder() const { return m_folder; }
    const std::vector<std::string>& GetNames() const { return m_names; }

private:
    std::filesystem::path m_folder;
    std::vector<std::string> m_names;
};

// The program started from the folder of the files.
class ManyFilesTest : private CManyFilesFolder, private CStartFolder, public MainFrameTest
{
protected:
    // `CManyFilesFolder` is listed before `CStartFolder` among the bases and is therefore built
    // first; that order is what makes `GetFolder()` usable in this initializer, and the folder
    // exists before the program starts.
    ManyFilesTest() : CStartFolder(GetFolder()) {}
    int CountOpened() const
    {
        // Counts the view's `Open(1)` records, one per file loaded.
        return static_cast<int>(
            std::count(m_pView->calls.begin(), m_pView->calls.end(), "Open(1)"));
    }
    using CManyFilesFolder::GetFolder;
    using CManyFilesFolder::GetNames;
    using CManyFilesFolder::kCount;
};

// The dialog answers a choice too long for the program's buffer with the
// size it needs; the program tells the user, asks again with a buffer that
// holds it, and opens every file.
TEST_F(ManyFilesTest, AChoiceTooLongForTheBufferIsAskedForAgainAndOpensWhole)
{
    // The same choice is set again at every dialog, so the second, larger dialog receives the
    // 4,000 names anew.
    const FileDialogChoice choice{GetFolder().string(), GetNames(), 0};
    int nDialogs = 0;
    SetModalAnswerHook(
        [&choice, &nDialogs](const ModalRequest& request) -> std::optional<INT_PTR>
        {
            if (request.kind == enModalKind::FileDialog)
            {
                ++nDialogs;
                SetFileDialogChoice(choice);
            }
            // OK answers both the file dialogs and the message box in between.
            return IDOK;
        });
    Command(ID_FILE_OPEN);
    // Two dialogs: the first choice overflows, the message follows, and the second dialog's choice
    // fits.
    EXPECT_EQ(nDialogs, 2);
    EXPECT_EQ(MessageBoxes(), (std::vector<std::string>{
                                  "You have selected too many files one time, please try again."}));
    EXPECT_EQ(CountOpened(), kCount);
}

// The same by hand in the running dialog: the first file clicked, Shift+End
// picks the rest, Open; after the message the dialog comes back in the
// same folder holding the same names, and Open opens them all.
TEST_F(ManyFilesTest, FilesPickedInTheRunningDialogAllOpen)
{
    // Real dialogs and boxes now run. The hook answers only message boxes and returns nullopt for
    // the rest, so the file dialogs are left to the scripted clicks.
    SetModalWindowsRun(true);
    SetModalAnswerHook(
        [](const ModalRequest& request) -> std::optional<INT_PTR>
        {
            if (request.kind == enModalKind::MessageBox)
                return IDOK;
            return std::nullopt;
        });
    // "#32770" is the standard dialog window class; the title picks the Open dialog among dialogs.
    const auto dialog = [] { return ::FindWindowA("#32770", "Open File"); };
    const auto pickAll = [this, &dialog]
    {
        // Clicks the first list row (`LB_GETITEMRECT` for index 0) near its left edge, then
        // Shift+End extends the selection to the last file.
        const HWND hFiles = ::GetDlgItem(dialog(), lst1);
        RECT rect{};
        ::SendMessageA(hFiles, LB_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&rect));
        m_harness.Click(enMouseButton::Left, CUiHarness::ScreenPoint(hFiles, rect.left + 5,
                                                                     (rect.top + rect.bottom) / 2));
        m_harness.KeyDown(VK_SHIFT);
        m_harness.KeyPress(VK_END);
        m_harness.KeyUp(VK_SHIFT);
    };
    // The folder and the name box of each dialog shown, as Open is pressed.
    std::vector<std::string> folders;
    std::vector<std::string> names;
    const auto clickOpen = [this, &dialog, &folders, &names]
    {
        const HWND hDlg = dialog();
        ASSERT_NE(hDlg, nullptr);
        char szFolder[MAX_PATH] = {};
        ::GetDlgItemTextA(hDlg, stc1, szFolder, sizeof(szFolder));
        folders.emplace_back(szFolder);
        // The buffer is sized from the text length plus one for the terminator, then cut to the
        // count actually copied, which can be shorter.
        std::string name(static_cast<size_t>(::GetWindowTextLengthA(::GetDlgItem(hDlg, edt1))) + 1,
                         '\0');
        name.resize(static_cast<size_t>(
            ::GetDlgItemTextA(hDlg, edt1, name.data(), static_cast<int>(name.size()))));
        names.push_back(name);
        // Presses OK by clicking the middle of its client area.
        const HWND hOk = ::GetDlgItem(hDlg, IDOK);
        RECT rect{};
        ::GetClientRect(hOk, &rect);
        m_harness.Click(enMouseButton::Left,
                        CUiHarness::ScreenPoint(hOk, rect.right / 2, rect.bottom / 2));
    };
    // Steps run in order while the dialogs are modal: select in the first dialog, press Open, the
    // message box is answered by the hook, then press Open in the dialog that comes back.
    m_harness.Script().Do(pickAll).Do(clickOpen).Do(clickOpen);
    Command(ID_FILE_OPEN);
    // Switched off again before the checks, so later code does not run real modal windows.
    SetModalWindowsRun(false);
    EXPECT_EQ(CountOpened(), kCount);
    EXPECT_EQ(MessageBoxes(), (std::vector<std::string>{
                                  "You have selected too many files one time, please try again."}));
    // The expected folder is put in canonical form, so links or relative parts in the temp path
    // cannot make the comparison fail.
    const std::string folder = std::filesystem::canonical(GetFolder()).string();
    EXPECT_EQ(folders, (std::vector<std::string>{folder, folder}));
    ASSERT_EQ(names.size(), 2u);
    // Two quoted names and the space between them: 12 + 1 + 12 = 25 characters.
    EXPECT_EQ(names[0].substr(0, 25), "\"i00000.dcm\" \"i00001.dcm\"");
    // The second dialog must come back holding the whole selection of the first; on failure both
    // lengths are printed.
    EXPECT_TRUE(names[1] == names[0]) << names[1].size() << " characters for " << names[0].size();
}

// The viewer library makes its own folder current as it starts: the first
// Open dialog still starts in the folder the program was started from, so
// a name given from there is found.
class StartFolderTest : private CStartFolder, public MainFrameTest
{
protected:
    // The program sees the corpus folder as its start folder.
    StartFolderTest() : CStartFolder(CorpusFile("pydicom/test_files")) {}
    void SetUp() override
    {
        MainFrameTest::SetUp();
        // After start-up the current folder is moved elsewhere, as the library does, so a bare
        // name would no longer resolve against the current folder.
        std::filesystem::current_path(std::filesystem::temp_directory_path());
    }
};

TEST_F(StartFolderTest, TheFirstOpenDialogStartsInTheFolderTheProgramWasStartedFrom)
{
    // An empty folder leaves the dialog's own starting folder in use, so the name must be found in
    // the start folder.
    AnswerFileDialog("", {"CT_small.dcm"});
    Command(ID_FILE_OPEN);
    EXPECT_TRUE(MessageBoxes().empty());
    EXPECT_EQ(m_pView->calls, (Calls{"ClearScreen", "Open(1)"}));
    ASSERT_NE(m_app.m_pRecentFileList, nullptr);
    // The recent list stores the full path built from that start folder.
    EXPECT_STREQ((*m_app.m_pRecentFileList)[0],
                 CorpusFile("pydicom/test_files/CT_small.dcm").c_str());
}

// The file on the command line is shown and saved at once: the Save dialog
// starts where the user started the program, not in the library's folder.
TEST_F(StartFolderTest, TheFirstSaveDialogStartsInTheFolderTheProgramWasStartedFrom)
{
    m_pView->Show(1, 0);
    // Filter 1 is the first save type; the bare name must resolve against the start folder.
    AnswerFileDialog("", {"picture.out"}, 1);
    Command(ID_FILE_SAVE_IMAGE_AS);
    EXPECT_EQ(m_pView->calls, Calls{"SaveDicom " + CorpusFile("pydicom/test_files/picture.out")});
}

TEST_F(MainFrameTest, SaveAsWritesThroughTheViewByFilterWithTheFullPath)
{
    m_pView->Show(1, 0);
    const std::string folder = std::filesystem::temp_directory_path().string();
    // Filter index chooses the writer: 1 DICOM, 2 bitmap, 3 JPEG. The full path is passed as
    // chosen, with no extension added.
    const std::pair<DWORD, std::string> table[] = {
        {1, "SaveDicom "}, {2, "SaveBitmap "}, {3, "SaveJPEG "}};
    for (const auto& [nFilter, call] : table)
    {
        m_pView->calls.clear();
        AnswerFileDialog(folder, {"picture.out"}, nFilter);
        Command(ID_FILE_SAVE_IMAGE_AS);
        EXPECT_EQ(m_pView->calls, Calls{call + folder + "/picture.out"}) << nFilter;
    }
    // With no image, Save As raises neither a dialog nor a message and writes nothing.
    m_pView->Show(0, -1);
    m_pView->calls.clear();
    Command(ID_FILE_SAVE_IMAGE_AS);
    EXPECT_TRUE(m_pView->calls.empty());
    EXPECT_TRUE(MessageBoxes().empty());
}

// A writer that fails on its way tells its own cause, though the folder
// has room again once the failed file is gone.
TEST_F(MainFrameTest, ASaveThatFailsWhileWritingTellsTheWritersCause)
{
    m_pView->Show(1, 0);
    const std::string folder = std::filesystem::temp_directory_path().string();
    // `nSaveError` makes the fake view's save fail with that errno; each one maps to its own
    // reason text.
    const std::pair<int, std::string> table[] = {
        {ENOSPC, "the disk is full."},
        {EDQUOT, "the disk quota is used up."},
        {EIO, "the disk could not be written (input/output error)."}};
    std::vector<std::string> expected;
    for (const auto& [nError, reason] : table)
    {
        m_pView->nSaveError = nError;
        AnswerFileDialog(folder, {"picture.dcm"}, 1);
        Command(ID_FILE_SAVE_IMAGE_AS);
        // One box per failure, in table order: the full path in quotes, a colon, then the reason.
        expected.push_back("The image could not be saved as \"" + folder +
                           "/picture.dcm\": " + reason);
    }
    EXPECT_EQ(MessageBoxes(), expected);
}

class CineTest : public MainFrameTest
{
protected:
    // Ten images from index 0, with left tool 5 and right tool 1. These are the tools cine must
    // save at start and put back at stop.
    void SetUp() override
    {
        MainFrameTest::SetUp();
        m_pView->Show(10, 0);
        m_pView->nLeft = 5;
        m_pView->nRight = 1;
    }
    // Runs Cine On; the script plays inside the loop.
    void Play() { Command(ID_CINE_ON); }
    // Posting from a script step makes the command arrive inside the cine loop, not before it
    // starts.
    void PostCommand(UINT nID)
    {
        m_harness.Script().Do([this, nID] { m_pFrame->PostMessage(WM_COMMAND, nID); });
    }
    // Counts exact matches of `call` among the view's records.
    int Count(const std::string& call) const
    {
        return static_cast<int>(std::count(m_pView->calls.begin(), m_pView->calls.end(), call));
    }
};

TEST_F(CineTest, PlaysAFrameEachIntervalAndCineOffRestoresTheTools)
{
    // 199 + 1 + 200 ms gives two 200 ms intervals, so two frames advance the hot index from 0 to
    // 2, which shows as "3". While playing, both tools are 0 and only cine and bar commands stay
    // enabled.
    m_harness.Script().Wait(199).Wait(1).Wait(200).Do(
        [this]
        {
            EXPECT_TRUE(m_pFrame->IsPlaying());
            EXPECT_EQ(m_pView->nLeft, 0);
            EXPECT_EQ(m_pView->nRight, 0);
            Idle();
            EXPECT_STREQ(PaneText(2), "3");
            EXPECT_FALSE(IsMenuEnabled(ID_FILE_OPEN));
            EXPECT_FALSE(IsMenuEnabled(ID_TOOLS_INVERT));
            EXPECT_FALSE(IsMenuEnabled(ID_APP_EXIT));
            EXPECT_TRUE(IsMenuEnabled(ID_CINE_OFF));
            EXPECT_TRUE(IsMenuEnabled(ID_CINE_BOUNCE));
            EXPECT_TRUE(IsMenuEnabled(ID_VIEW_TOOLBAR));
        });
    PostCommand(ID_CINE_OFF);
    Play();
    // One `cine.Next` per interval, one `Quit(0)` at stop.
    EXPECT_EQ(Count("cine.Next"), 2);
    EXPECT_EQ(Count("cine.Quit(0)"), 1);
    EXPECT_FALSE(m_pFrame->IsPlaying());
    EXPECT_EQ(m_pFrame->GetCinePlayer(), nullptr);
    // Stopping puts the saved tools back; left tool 5 is Pan, whose item is marked again.
    EXPECT_EQ(m_pView->nLeft, 5);
    EXPECT_EQ(m_pView->nRight, 1);
    EXPECT_TRUE(IsMarked(ID_LEFT_PAN));
}

// A recent file opens a file as Open File does: greyed while cine plays.
TEST_F(CineTest, TheRecentFilesAreGreyedWhilePlaying)
{
    // Two files in the recent list give the first two recent-file commands.
    AfxGetApp()->AddToRecentFileList(CorpusFile("pydicom/test_files/CT_small.dcm").c_str());
    AfxGetApp()->AddToRecentFileList(CorpusFile("pydicom/test_files/MR_small.dcm").c_str());
    const UINT recent[] = {ID_FILE_MRU_FILE1, ID_FILE_MRU_FILE1 + 1};
    for (const UINT nID : recent)
        EXPECT_TRUE(IsMenuEnabled(nID)) << nID;
    m_harness.Script().Wait(200).Do(
        [this, &recent]
        {
            for (const UINT nID : recent)
                EXPECT_FALSE(IsMenuEnabled(nID)) << nID;
        });
    PostCommand(ID_CINE_OFF);
    Play();
    for (const UINT nID : recent)
        EXPECT_TRUE(IsMenuEnabled(nID)) << nID;
}

TEST_F(CineTest, SpeedCommandsChangeTheIntervalWithoutBounds)
{
    // One Up gives 300 and Bounce then gives 310.
    PostCommand(ID_CINE_UP);
    m_harness.Script().Do([this] { EXPECT_EQ(m_pFrame->GetCineInterval(), 300.0); });
    PostCommand(ID_CINE_BOUNCE);
    m_harness.Script().Do([this] { EXPECT_EQ(m_pFrame->GetCineInterval(), 310.0); });
    // At an interval of 0 or below every pass of the loop shows a frame,
    // so the queue never runs empty again: the stop comes with the steps.
    m_harness.Script().Do(
        [this]
        {
            m_pView->calls.clear();
            for (int i = 0; i < 5; ++i)
                m_pFrame->PostMessage(WM_COMMAND, ID_CINE_DOWN);
            m_pFrame->PostMessage(WM_COMMAND, ID_CINE_OFF);
        });
    Play();
    EXPECT_EQ(m_pFrame->GetCineInterval(), -190.0);
    // All five steps happen before Off, so the loop ends only when the posted Off is reached.
    EXPECT_EQ(Count("cine.PlayDown"), 5);
    EXPECT_GE(Count("cine.Next"), 2);
    EXPECT_FALSE(m_pFrame->IsPlaying());
}

TEST_F(CineTest, EscapeStopsTheCineAsCineOffDoes)
{
    // Escape after one interval stops the loop just as Cine Off does.
    m_harness.Script().Wait(200).KeyPress(VK_ESCAPE);
    Play();
    EXPECT_FALSE(m_pFrame->IsPlaying());
    EXPECT_EQ(Count("cine.Quit(0)"), 1);
    EXPECT_EQ(m_pView->nLeft, 5);
    EXPECT_EQ(m_pView->nRight, 1);
    // The key stays queued for the view; the next start saves the
    // restored tools again.
    m_harness.PumpPending();
    m_pView->calls.clear();
    PostCommand(ID_CINE_OFF);
    Play();
    EXPECT_EQ(m_pView->nLeft, 5);
}

TEST_F(CineTest, CineOffStopsALoopThatGotNoController)
{
    // The view refuses to give a player, so there is no index to show, yet the loop still runs
    // until stopped.
    m_pView->bCanPlay = false;
    m_harness.Script().Wait(200).Do([this] { EXPECT_STREQ(PaneText(2), "UnKnown") << "no index"; });
    PostCommand(ID_CINE_OFF);
    Play();
    EXPECT_FALSE(m_pFrame->IsPlaying());
    EXPECT_EQ(m_pView->nLeft, 5);
}

TEST_F(CineTest, AQuitEndsTheLoopAndStaysForTheProgramsLoop)
{
    // The quit arrives inside the cine loop.
    m_harness.Script().Do([] { ::PostQuitMessage(3); });
    Play();
    EXPECT_FALSE(m_pFrame->IsPlaying());
    MSG msg;
    // The loop puts `WM_QUIT` back with its exit code 3, so the program's own loop still ends.
    ASSERT_TRUE(::PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
    EXPECT_EQ(msg.wParam, 3u);
}

TEST_F(CineTest, ClosingWhilePlayingIsRefusedWithItsMessage)
{
    // Close is posted before Off: the frame must refuse while playing and show one message.
    m_harness.Script().Do([this] { m_pFrame->PostMessage(WM_CLOSE); });
    PostCommand(ID_CINE_OFF);
    Play();
    EXPECT_TRUE(::IsWindow(m_pFrame->m_hWnd));
    EXPECT_EQ(MessageBoxes(),
              (std::vector<std::string>{"Cine is on play, please step cine before exit Pelivo."}));
}

// The refusal's message box, shown from inside the cine loop, takes its keys
// as every other box does: each of them answers it and the cine plays on.
TEST_F(CineTest, TheRefusedCloseIsAnsweredByItsKeys)
{
    SetModalWindowsRun(true);
    // Each key answers one real box; the check after each confirms that cine is still playing.
    // Three boxes in all.
    for (const UINT nKey : {VK_RETURN, VK_SPACE, VK_ESCAPE})
    {
        m_harness.Script()
            .Do([this] { m_pFrame->PostMessage(WM_CLOSE); })
            .KeyPress(nKey)
            .Do([this] { EXPECT_TRUE(m_pFrame->IsPlaying()); });
    }
    PostCommand(ID_CINE_OFF);
    Play();
    EXPECT_TRUE(::IsWindow(m_pFrame->m_hWnd));
    EXPECT_EQ(MessageBoxes().size(), 3u);
    EXPECT_FALSE(m_pFrame->IsPlaying());
}
} // namespace

namespace
{
// A dock bar id and whether a toolbar docked there must be taller than wide.
struct ToolBarSide
{
    UINT nDockBarID;
    bool bVertical;
};

class MainFrameDockingTest : public MainFrameTest, public testing::WithParamInterface<ToolBarSide>
{
};

TEST_P(MainFrameDockingTest, TheToolBarDocksOnAnySideAndItsButtonsStillCommand)
{
    const ToolBarSide& side = GetParam();
    CToolBar& toolBar = m_pFrame->GetToolBar();
    // An idle pass lets the frame lay out the bar in its new place.
    m_pFrame->DockControlBar(&toolBar, side.nDockBarID);
    Idle();
    // The bar's parent is the dock bar with that id.
    EXPECT_EQ(toolBar.GetParent()->GetDlgCtrlID(), static_cast<int>(side.nDockBarID));
    CRect rcBar;
    toolBar.GetWindowRect(&rcBar);
    EXPECT_EQ(rcBar.Height() > rcBar.Width(), side.bVertical);
    // The view keeps clear of the toolbar.
    CRect rcView;
    m_pView->GetWindowRect(&rcView);
    CRect rcCommon;
    // `IntersectRect` returns FALSE when the rectangles do not overlap.
    EXPECT_FALSE(rcCommon.IntersectRect(&rcBar, &rcView));

    // With images shown, the layout buttons are enabled.
    m_pView->Show(2, 0);
    // A layout button, enabled once images are shown. The click at (5, 5) inside it must run its
    // command and mark the item.
    const UINT nID = ID_LAYOUT_FIRST + 4;
    ASSERT_TRUE(IsButtonEnabled(nID));
    CRect rcButton;
    toolBar.GetItemRect(toolBar.CommandToIndex(nID), &rcButton);
    m_harness.Click(enMouseButton::Left,
                    CUiHarness::ScreenPoint(toolBar.m_hWnd, rcButton.left + 5, rcButton.top + 5));
    m_harness.PumpPending();
    EXPECT_TRUE(IsMarked(nID));
    // Pictures are written only when `SUITE_KEEP_PICTURES` is set.
    if (std::getenv("SUITE_KEEP_PICTURES") != nullptr)
        SaveWindowPicture(m_pFrame->m_hWnd, (testing::TempDir() + "pelivo-toolbar-" +
                                             std::to_string(side.nDockBarID) + ".bmp")
                                                .c_str());
}

// Top and bottom docking lay the bar out horizontally; left and right, vertically.
INSTANTIATE_TEST_SUITE_P(Sides, MainFrameDockingTest,
                         testing::Values(ToolBarSide{AFX_IDW_DOCKBAR_TOP, false},
                                         ToolBarSide{AFX_IDW_DOCKBAR_LEFT, true},
                                         ToolBarSide{AFX_IDW_DOCKBAR_RIGHT, true},
                                         ToolBarSide{AFX_IDW_DOCKBAR_BOTTOM, false}));

// The pixels of the open button that are neither its face nor white: its
// icon, as the frame's picture holds it.
int CountIconPixels(CToolBar& toolBar)
{
    WindowPicture picture;
    EXPECT_TRUE(UserGetWindowPicture(toolBar.m_hWnd, true, picture));
    CRect rcButton;
    toolBar.GetItemRect(toolBar.CommandToIndex(ID_FILE_OPEN), &rcButton);
    const COLORREF face = ::GetSysColor(COLOR_BTNFACE);
    int nCount = 0;
    for (int y = rcButton.top; y < rcButton.bottom; ++y)
    {
        for (int x = rcButton.left; x < rcButton.right; ++x)
        {
            const std::uint32_t p = picture.GetPixel(x, y);
            // The picture holds 0x00RRGGBB, while `COLORREF` is 0x00BBGGRR. Splitting out the
            // bytes and passing them to `RGB` reorders them, so that 0x00FF0000 becomes pure red.
            const COLORREF color = RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
            // Counts pixels that are neither the button face nor white.
            nCount += color != face && color != RGB(255, 255, 255) ? 1 : 0;
        }
    }
    return nCount;
}

TEST_F(MainFrameTest, TheToolBarButtonsStayDrawnWhenTheWholeFrameRepaints)
{
    CToolBar& toolBar = m_pFrame->GetToolBar();
    const int nShown = CountIconPixels(toolBar);
    // More than 20 such pixels shows the icon was drawn before the repaint.
    EXPECT_GT(nShown, 20);
    // The program repaints all of its frame once it is shown; the frame
    // paints over its dock bar's toolbar, which the dock bar keeps clear of.
    m_pFrame->Invalidate(TRUE);
    Idle();
    if (std::getenv("SUITE_KEEP_PICTURES") != nullptr)
        SaveWindowPicture(m_pFrame->m_hWnd,
                          (testing::TempDir() + "pelivo-frame-repainted.bmp").c_str());
    // The same count after the repaint shows the icon was not painted over.
    EXPECT_EQ(CountIconPixels(toolBar), nShown);
}

TEST_F(MainFrameTest, TheToolBarStartsDockedAtTheTopAndFloatsInItsOwnWindow)
{
    CToolBar& toolBar = m_pFrame->GetToolBar();
    // Docked at the top from start-up.
    EXPECT_EQ(toolBar.GetParent()->GetDlgCtrlID(), AFX_IDW_DOCKBAR_TOP);
    m_pFrame->FloatControlBar(&toolBar, CPoint(200, 200));
    EXPECT_TRUE(toolBar.IsFloating());
    m_harness.PumpPending();
    if (std::getenv("SUITE_KEEP_PICTURES") != nullptr)
        SaveWindowPicture(toolBar.GetParentFrame()->m_hWnd,
                          (testing::TempDir() + "pelivo-toolbar-floating.bmp").c_str());
    // View > Toolbar hides and shows it, floating or not.
    Command(ID_VIEW_TOOLBAR);
    EXPECT_FALSE(toolBar.IsVisible());
    Command(ID_VIEW_TOOLBAR);
    EXPECT_TRUE(toolBar.IsVisible());
    EXPECT_TRUE(toolBar.GetParentFrame()->IsWindowVisible());
    // Docking it back ends the floating state.
    m_pFrame->DockControlBar(&toolBar, AFX_IDW_DOCKBAR_TOP);
    EXPECT_FALSE(toolBar.IsFloating());
}
} // namespace
