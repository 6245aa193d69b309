// The shell tree's right button on a desktop of the test's own: the menu of
// the folder under the mouse shows, "Open" starts the default application
// with the folder, "Open With" the one chosen, and a folder that went while
// the menu was open is told of when opened.
#include "../../platform/TestDesktop.h"
#include "../ControlTestSupport.h"
#include "../ShellTestFolder.h"
#include "ModalAnswers.h"
#include "ShellTree.h"

#include <filesystem>
#include <string>

namespace
{
const bool kDesktopSet = (CTestDesktopEnvironment::Instance(), true);

class ShellTreeMenuTest : public testing::Test
{
protected:
    ShellTreeMenuTest()
    {
        m_tree.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | TVS_HASBUTTONS | TVS_HASLINES |
                          TVS_LINESATROOT | TVS_SHOWSELALWAYS,
                      CRect(0, 0, 300, 280), &m_parent, 64120);
        m_tree.EnableImages();
        m_tree.PopulateTree(m_folder.GetPath().c_str());
        for (const char* pszId : {"test-viewer", "test-editor"})
            std::filesystem::remove(Desktop().GetRunFile(pszId));
        ClearModalRequests();
    }

    static CTestDesktop& Desktop() { return CTestDesktopEnvironment::Desktop(); }

    // The screen point on the text of the root's child so named.
    POINT PointOn(const char* pszName) const
    {
        for (HTREEITEM h = m_tree.GetChildItem(m_tree.GetRootItem()); h != nullptr;
             h = m_tree.GetNextSiblingItem(h))
        {
            if (m_tree.GetItemText(h) != CString(pszName))
                continue;
            CRect rect;
            m_tree.GetItemRect(h, &rect, TRUE);
            return CUiHarness::ScreenPoint(m_tree.m_hWnd, rect.left + 4, rect.CenterPoint().y);
        }
        ADD_FAILURE() << "no item " << pszName;
        return POINT{};
    }

    // The place of the application in the folder's "Open With" submenu.
    int PlaceInOpenWith(const std::string& folder, const char* pszName) const
    {
        IShellFolder* pDesktop = nullptr;
        SHGetDesktopFolder(&pDesktop);
        LPITEMIDLIST pidl = ILCreateFromPathA(folder.c_str());
        LPCITEMIDLIST items[] = {pidl};
        IContextMenu* pMenu = nullptr;
        pDesktop->GetUIObjectOf(nullptr, 1, items, IID_IContextMenu, nullptr,
                                reinterpret_cast<void**>(&pMenu));
        CMenu popup;
        popup.CreatePopupMenu();
        int nPlace = -1;
        if (pMenu != nullptr)
        {
            pMenu->QueryContextMenu(popup.GetSafeHmenu(), 0, 1, 0x7FFF, CMF_NORMAL);
            CMenu* pWith = popup.GetSubMenu(1);
            for (int i = 0; pWith != nullptr && i < static_cast<int>(pWith->GetMenuItemCount());
                 ++i)
            {
                CString strName;
                pWith->GetMenuString(static_cast<UINT>(i), strName, MF_BYPOSITION);
                nPlace = strName == CString(pszName) ? i : nPlace;
            }
            pMenu->Release();
        }
        ILFree(pidl);
        pDesktop->Release();
        return nPlace;
    }

    CFailOnBlockHarness m_harness;
    CShellTestFolder m_folder;
    CTestParent m_parent{CRect(100, 100, 420, 400)};
    CShellTree m_tree;
};

TEST_F(ShellTreeMenuTest, TheRightButtonShowsTheMenuWhoseOpenStartsTheDefaultApplication)
{
    WindowPicture picture;
    m_harness.Script()
        .Do(KeepMenuPicture("shell-tree-menu", picture))
        .KeyPress(VK_DOWN)
        .KeyPress(VK_RETURN);
    m_harness.Click(enMouseButton::Right, PointOn("Zeta"));
    m_harness.PumpPending();
    EXPECT_TRUE(GetModalRequests().empty()) << GetModalRequests().front().text;
    EXPECT_EQ(Desktop().WaitForRun("test-viewer"), m_folder.GetPath("Zeta") + "\n");
    // The menu showed: four rows at least (Open, Open With, the separator,
    // Copy).
    EXPECT_GT(picture.nHeight, 3 * 14);
    EXPECT_GT(picture.nWidth, 60);
}

TEST_F(ShellTreeMenuTest, OpenWithStartsTheChosenApplication)
{
    const int nPlace = PlaceInOpenWith(m_folder.GetPath("Studies"), "Test Editor");
    ASSERT_GE(nPlace, 0);
    CInputScript& script =
        m_harness.Script().KeyPress(VK_DOWN).KeyPress(VK_DOWN).KeyPress(VK_RIGHT);
    for (int i = 0; i < nPlace; ++i)
        script.KeyPress(VK_DOWN);
    script.KeyPress(VK_RETURN);
    m_harness.Click(enMouseButton::Right, PointOn("Studies"));
    m_harness.PumpPending();
    EXPECT_EQ(Desktop().WaitForRun("test-editor"), m_folder.GetPath("Studies") + "\n");
}

TEST_F(ShellTreeMenuTest, AFolderGoneWhileItsMenuIsOpenIsToldOfWhenOpened)
{
    m_harness.Script()
        .Do([this] { std::filesystem::remove(m_folder.GetPath("Zeta")); })
        .KeyPress(VK_DOWN)
        .KeyPress(VK_RETURN);
    m_harness.Click(enMouseButton::Right, PointOn("Zeta"));
    m_harness.PumpPending();
    ASSERT_EQ(GetModalRequests().size(), 1U);
    EXPECT_EQ(GetModalRequests()[0].text, "InvokeCommand failed. hr=80070002");
}
} // namespace
