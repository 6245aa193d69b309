// The control gallery built headless: every control of the platform layer
// and of the control library is there, shown, and draws in its own place;
// its pictures, also with a tree label being edited, a tab's tip and the
// property sheet open, are written out to be looked at.
#include "../platform/WindowRects.h"
#include "GalleryDocking.h"
#include "GalleryFixture.h"
#include "GalleryPictures.h"
#include "GalleryWindow.h"
#include "GridCtrl.h"
#include "ModalAnswers.h"
#include "PdfPages.h"
#include "UiHarness.h"
#include "WinFileDialog.h"
#include "WinPrint.h"
#include "WinPrintDialog.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <unistd.h>

namespace
{
std::string ClassOf(HWND hWnd)
{
    char szClass[64] = {};
    GetClassNameA(hWnd, szClass, sizeof(szClass));
    return szClass;
}

class ControlGalleryTest : public testing::Test
{
protected:
    void SetUp() override
    {
        m_harness.SetBlockedHandler(
            []
            {
                ADD_FAILURE() << "loop blocked";
                PostQuitMessage(1);
            });
        ASSERT_TRUE(m_gallery.CreateGallery());
        m_gallery.ShowWindow(SW_SHOW);
        m_gallery.UpdateWindow();
        // The animated controls take a few steps.
        for (int i = 0; i < 60; ++i)
        {
            m_harness.AdvanceClock(50);
            m_harness.PumpPending();
        }
        m_gallery.StopAnimations();
        m_harness.PumpPending();
    }

    // The text of the gallery's menu item of a command, empty without one.
    std::string MenuString(UINT nCommand)
    {
        char szItem[64] = {};
        GetMenuStringA(m_gallery.GetMenu()->GetSafeHmenu(), nCommand, szItem, sizeof(szItem),
                       MF_BYCOMMAND);
        return szItem;
    }

    CUiHarness m_harness;
    CGalleryWindow m_gallery;
};

TEST_F(ControlGalleryTest, EveryControlIsThereAndDrawsInItsPlace)
{
    SaveWindowPicture(m_gallery.m_hWnd, PicturePath("control-gallery").c_str());
    const std::vector<GalleryItem> items = m_gallery.GetItems();
    std::set<std::string> classes;
    std::set<std::string> names;
    WindowPicture picture;
    ASSERT_TRUE(UserGetWindowPicture(m_gallery.m_hWnd, true, picture));
    const CRect client = ClientRectOf(m_gallery);
    for (const GalleryItem& item : items)
    {
        EXPECT_TRUE(names.insert(item.pszName).second) << item.pszName << " twice";
        ASSERT_TRUE(IsWindow(item.hWnd)) << item.pszName;
        EXPECT_TRUE(IsWindowVisible(item.hWnd)) << item.pszName;
        classes.insert(ClassOf(item.hWnd));
        const CRect rect = RectInClient(m_gallery, item.hWnd);
        CRect inside;
        EXPECT_TRUE(inside.IntersectRect(&rect, &client) && inside == rect)
            << item.pszName << " lies inside the window";
        EXPECT_GE(CountColours(picture, inside), 3U) << item.pszName << " draws in its place";
    }
    for (const char* pszClass :
         {"Button", "Edit", "Static", "ListBox", "ComboBox", "ScrollBar", "SysListView32",
          "SysTreeView32", "SysTabControl32", "msctls_progress32", "ToolbarWindow32",
          "msctls_statusbar32", "SysDateTimePick32"})
        EXPECT_EQ(classes.count(pszClass), 1U) << pszClass;
    for (const char* pszName :
         {"flat button", "raised button", "menu button", "custom check box", "3-D button",
          "engraved static", "label", "snake", "marquee", "flat edit", "masked edit",
          "colour combo", "library date picker", "picture static", "scrolling picture", "credits",
          "image pad", "grid"})
        EXPECT_EQ(names.count(pszName), 1U) << pszName;
}

TEST_F(ControlGalleryTest, PicturesOfATreeLabelEditedAndATabsTip)
{
    CTreeCtrl& tree = m_gallery.m_tree;
    tree.SetFocus();
    CEdit* pEdit = tree.EditLabel(tree.GetSelectedItem());
    ASSERT_NE(pEdit, nullptr);
    m_harness.KeyPress('S');
    m_harness.KeyPress('2');
    m_harness.PumpPending();
    m_gallery.UpdateWindow();
    SaveWindowPicture(m_gallery.m_hWnd, PicturePath("control-gallery-label-edit").c_str());
    m_harness.KeyPress(VK_RETURN);
    m_harness.PumpPending();
    EXPECT_EQ(tree.GetItemText(tree.GetSelectedItem()), CString("s2"));

    CRect tab;
    m_gallery.m_tab.GetItemRect(1, &tab);
    m_harness.MouseMove(CUiHarness::ScreenPoint(m_gallery.m_tab.m_hWnd, tab.left + 4, tab.top + 4));
    m_harness.PumpPending();
    m_harness.AdvanceClock(600);
    m_harness.PumpPending();
    const HWND hTip = reinterpret_cast<HWND>(m_gallery.m_tab.SendMessage(TCM_GETTOOLTIPS));
    ASSERT_TRUE(IsWindowVisible(hTip));
    char szTip[64] = {};
    GetWindowTextA(hTip, szTip, sizeof(szTip));
    EXPECT_STREQ(szTip, "The tab \"Series\"");
    SaveWindowPicture(hTip, PicturePath("control-gallery-tab-tip").c_str());
}

TEST_F(ControlGalleryTest, PictureOfThePropertySheet)
{
    SetModalWindowsRun(true);
    bool bShown = false;
    m_harness.Script()
        .Do(
            [&]
            {
                const HWND hSheet = FindWindowA(nullptr, "Gallery Properties");
                bShown = hSheet != nullptr && IsWindowVisible(hSheet);
                if (hSheet != nullptr)
                {
                    UpdateWindow(hSheet);
                    SaveWindowPicture(hSheet, PicturePath("control-gallery-sheet").c_str());
                }
            })
        .KeyPress(VK_ESCAPE);
    EXPECT_EQ(m_gallery.ShowPropertySheet(), IDCANCEL);
    SetModalWindowsRun(false);
    EXPECT_TRUE(bShown);
}
TEST_F(ControlGalleryTest, TheFileMenuPrintsTheGridThroughThePrintDialog)
{
    EXPECT_EQ(MenuString(ID_GALLERY_PRINT_GRID), "P&rint grid...");

    // The person picks "Print to file (PDF)" in the dialog.
    const std::string path =
        testing::TempDir() + "gallery-grid-" + std::to_string(getpid()) + ".pdf";
    std::filesystem::remove(path);
    int nDialogs = 0;
    SetModalAnswerHook(
        [&](const ModalRequest& request) -> std::optional<INT_PTR>
        {
            if (request.kind != enModalKind::PrintDialog)
                return std::nullopt;
            ++nDialogs;
            SetPrintDialogChoice(PrintDialogChoice{GDI_PRINT_TO_FILE, path, 1});
            return IDOK;
        });
    m_gallery.SendMessage(WM_COMMAND, ID_GALLERY_PRINT_GRID);
    SetModalAnswerHook(nullptr);
    EXPECT_EQ(nDialogs, 1);

    // The grid's 40 rows on pages of the paper's proportions, each with ink.
    const std::vector<PdfPage> pages = RasterisePdf(path, 50);
    ASSERT_FALSE(pages.empty());
    for (size_t i = 0; i < pages.size(); ++i)
    {
        const std::string png = PicturePath("gallery-grid-print-page" + std::to_string(i));
        pages[i].SavePng(png.substr(0, png.size() - 4) + ".png");
        const PdfPage::Bounds ink = pages[i].InkBounds();
        EXPECT_GT(ink.bottom - ink.top, pages[i].nHeight / 2) << "page " << i;
    }
    std::filesystem::remove(path);
}

TEST_F(ControlGalleryTest, LoadGridTellsTheUserWhenTheFileWasCut)
{
    EXPECT_EQ(MenuString(ID_GALLERY_LOAD_GRID), "Load &grid...");
    CGridCtrl* pGrid = nullptr;
    for (const GalleryItem& item : m_gallery.GetItems())
        if (std::string(item.pszName) == "grid")
            pGrid = static_cast<CGridCtrl*>(CWnd::FromHandlePermanent(item.hWnd));
    ASSERT_NE(pGrid, nullptr);

    // A title line of one empty field more than the grid takes as columns.
    constexpr int kColumns = 1 << 18;
    const std::string folder = testing::TempDir();
    const std::string name = "gallery-wide-" + std::to_string(getpid()) + ".csv";
    std::ofstream(folder + name, std::ios::binary) << std::string(kColumns, ',') << "\n";
    const std::filesystem::path workingFolder = std::filesystem::current_path();
    ClearModalRequests();
    SetModalAnswerHook(
        [&](const ModalRequest& request) -> std::optional<INT_PTR>
        {
            if (request.kind != enModalKind::FileDialog)
                return std::nullopt;
            SetFileDialogChoice(FileDialogChoice{folder, {name}, 1});
            return IDOK;
        });
    m_gallery.SendMessage(WM_COMMAND, ID_GALLERY_LOAD_GRID);
    SetModalAnswerHook(nullptr);
    std::filesystem::current_path(workingFolder);
    std::filesystem::remove(folder + name);

    // What fits is shown, and the user hears that it is not all.
    EXPECT_EQ(pGrid->GetColumnCount(), kColumns);
    std::vector<std::string> boxes;
    for (const ModalRequest& request : GetModalRequests())
        if (request.kind == enModalKind::MessageBox)
            boxes.push_back(request.text);
    EXPECT_EQ(boxes, std::vector<std::string>{
                         "The file holds more than the grid takes: only part of it was loaded."});
}

struct MenuWindowCase
{
    UINT nCommand;
    const char* pszTitle;
};

class GalleryMenuTest : public GalleryFixture, public testing::WithParamInterface<MenuWindowCase>
{
};

TEST_P(GalleryMenuTest, TheMenuCommandOpensItsWindowOwnedByTheGallery)
{
    m_gallery.SendMessage(WM_COMMAND, GetParam().nCommand);
    const HWND hWnd = FindWindowA(nullptr, GetParam().pszTitle);
    ASSERT_NE(hWnd, nullptr);
    EXPECT_TRUE(IsWindowVisible(hWnd));
    EXPECT_EQ(GetWindow(hWnd, GW_OWNER), m_gallery.m_hWnd);
}

INSTANTIATE_TEST_SUITE_P(Windows, GalleryMenuTest,
                         testing::Values(MenuWindowCase{ID_GALLERY_DOCKING, "Docking bars"},
                                         MenuWindowCase{ID_GALLERY_SHELL, "Shell widgets"}));
} // namespace
