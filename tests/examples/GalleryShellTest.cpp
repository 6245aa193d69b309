// The gallery's page of shell widgets, opened by its menu command and at a
// temporary tree: every widget is there and draws, the tree has tunnelled
// to the first sub-folder, the label and the information follow it, and a
// file dropped on the list shows. Its picture is written out to be looked
// at.
#include "GalleryShell.h"
#include "GalleryFixture.h"
#include "GalleryPictures.h"
#include "UiHarness.h"
#include "WinDropFiles.h"

#include "../controls/ShellTestFolder.h"
#include "../platform/base/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace
{
class GalleryShellTest : public GalleryFixture
{
protected:
    void SetUp() override
    {
        std::filesystem::create_directories(m_folder.GetPath("Series of the chest, 2024/a"));
        std::filesystem::create_directories(m_folder.GetPath("Reports"));
        m_folder.WriteFile("Series of the chest, 2024/ct.dcm", "DICM");
        ASSERT_NO_FATAL_FAILURE(GalleryFixture::SetUp());
    }

    CTempFolder m_folder;
};

TEST_F(GalleryShellTest, EveryShellWidgetDrawsAndFollowsTheTree)
{
    CGalleryShell* pPage = m_gallery.OpenShellPage(m_folder.GetPath().c_str());
    ASSERT_NE(pPage, nullptr);
    CRect list;
    pPage->m_dropList.GetWindowRect(&list);
    DropFilesAt(list.CenterPoint(), {m_folder.GetPath("Series of the chest, 2024/ct.dcm")});
    m_harness.PumpPending();
    pPage->UpdateWindow();
    SaveWindowPicture(pPage->m_hWnd, PicturePath("control-gallery-shell").c_str());

    EXPECT_EQ(pPage->m_tree.GetItemText(pPage->m_tree.GetSelectedItem()), CString("Reports"));
    CString strShown;
    pPage->m_path.GetWindowText(strShown);
    EXPECT_EQ(std::string(strShown), m_folder.GetPath("Reports/"));
    CString strInfo;
    pPage->m_info.GetWindowText(strInfo);
    EXPECT_EQ(std::string(strInfo).rfind("Type: File folder\nName: Reports\nChanged: ", 0), 0U);
    ASSERT_EQ(pPage->m_dropList.GetItemCount(), 1);
    EXPECT_EQ(pPage->m_dropList.GetItemText(0, 0),
              CString(m_folder.GetPath("Series of the chest, 2024/ct.dcm").c_str()));

    ExpectItemsDrawInPlace(*pPage, pPage->GetItems());
}
TEST_F(GalleryShellTest, ADeepFolderShowsWholeAndAFolderGoneLeavesNothingStale)
{
    const std::string deep = m_folder.GetPath(MakeDeepFolder(m_folder));
    CGalleryShell* pPage = m_gallery.OpenShellPage(m_folder.GetPath().c_str());
    ASSERT_NE(pPage, nullptr);
    pPage->m_tree.TunnelTree(deep.c_str());
    CString strShown;
    pPage->m_path.GetWindowText(strShown);
    EXPECT_EQ(std::string(strShown), deep + "/");
    CString strInfo;
    pPage->m_info.GetWindowText(strInfo);
    EXPECT_NE(
        std::string(strInfo).find("\nName: " + deep.substr(deep.find_last_of('/') + 1) + "\n"),
        std::string::npos)
        << strInfo;

    // A folder removed since the tree listed it has no path: the label and
    // the information are cleared and tell so.
    const HTREEITEM hRoot = pPage->m_tree.GetRootItem();
    HTREEITEM hReports = pPage->m_tree.GetChildItem(hRoot);
    while (hReports != nullptr && pPage->m_tree.GetItemText(hReports) != CString("Reports"))
        hReports = pPage->m_tree.GetNextSiblingItem(hReports);
    ASSERT_NE(hReports, nullptr);
    std::filesystem::remove(m_folder.GetPath("Reports"));
    pPage->m_tree.SelectItem(hReports);
    pPage->m_path.GetWindowText(strShown);
    EXPECT_EQ(strShown, CString(""));
    pPage->m_info.GetWindowText(strInfo);
    EXPECT_EQ(strInfo, CString("No path for \"Reports\""));
    pPage->UpdateWindow();
    SaveWindowPicture(pPage->m_hWnd, PicturePath("control-gallery-shell-deep").c_str());
}
} // namespace
