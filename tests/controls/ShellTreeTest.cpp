// The shell folder tree over a temporary tree: it lists the folders (hidden
// ones too) in the shell's order, fills a branch once as it opens by keys,
// tunnels to a path, gives the selected folder's path (deep ones whole, their
// long names scrolled to sideways), tells of a folder gone when asked for its
// menu, and frees its records whether or not a host passes the notices on.
#include "ShellTree.h"
#include "ControlTestSupport.h"
#include "ModalAnswers.h"
#include "ShellTestFolder.h"

#include <algorithm>
#include <string>
#include <vector>

namespace
{
constexpr UINT kTreeId = 64120;

// A parent that also hears the tree's notices, and may pass the expanding
// and deleting ones on to the tree as hosts used to.
class CTreeParent : public CTestParent
{
public:
    using CTestParent::CTestParent;
    CShellTree* pForwardTo = nullptr;
    std::vector<UINT> codes;

protected:
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override
    {
        const auto* pHeader = reinterpret_cast<NMHDR*>(lParam);
        if (pHeader->idFrom != kTreeId)
            return CTestParent::OnNotify(wParam, lParam, pResult);
        const BOOL bDone = CTestParent::OnNotify(wParam, lParam, pResult);
        codes.push_back(pHeader->code);
        if (pForwardTo != nullptr && pHeader->code == TVN_ITEMEXPANDINGA)
            pForwardTo->OnFolderExpanding(reinterpret_cast<NMHDR*>(lParam), pResult);
        if (pForwardTo != nullptr && pHeader->code == TVN_DELETEITEMA)
            pForwardTo->OnDeleteShellItem(reinterpret_cast<NMHDR*>(lParam), pResult);
        return bDone;
    }
};

class ShellTreeTest : public testing::Test
{
protected:
    ShellTreeTest()
    {
        m_tree.Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_BORDER | TVS_HASBUTTONS |
                          TVS_HASLINES | TVS_LINESATROOT | TVS_SHOWSELALWAYS,
                      CRect(0, 0, 300, 280), &m_parent, kTreeId);
        m_tree.EnableImages();
    }

    std::vector<std::string> TextsBelow(HTREEITEM hItem) const
    {
        std::vector<std::string> texts;
        for (HTREEITEM h = m_tree.GetChildItem(hItem); h != nullptr;
             h = m_tree.GetNextSiblingItem(h))
            texts.emplace_back(static_cast<LPCSTR>(m_tree.GetItemText(h)));
        return texts;
    }
    std::string SelectedText() const
    {
        return static_cast<LPCSTR>(m_tree.GetItemText(m_tree.GetSelectedItem()));
    }
    std::string SelectedPath()
    {
        CString strPath;
        return m_tree.GetSelectedFolderPath(strPath) ? static_cast<LPCSTR>(strPath) : "(none)";
    }
    HTREEITEM ChildNamed(HTREEITEM hParent, const std::string& name) const
    {
        for (HTREEITEM h = m_tree.GetChildItem(hParent); h != nullptr;
             h = m_tree.GetNextSiblingItem(h))
            if (m_tree.GetItemText(h) == CString(name.c_str()))
                return h;
        return nullptr;
    }

    CFailOnBlockHarness m_harness;
    CShellTestFolder m_folder;
    CTreeParent m_parent{CRect(100, 100, 420, 400)};
    CShellTree m_tree;
};

TEST_F(ShellTreeTest, AFolderListsItsFoldersAndOpensABranchByKeysOnce)
{
    m_tree.PopulateTree(m_folder.GetPath().c_str());
    const HTREEITEM hRoot = m_tree.GetRootItem();
    EXPECT_EQ(m_tree.GetNextSiblingItem(hRoot), nullptr);
    EXPECT_EQ(m_tree.GetItemText(hRoot),
              CString(std::filesystem::path(m_folder.GetPath()).filename().c_str()));
    EXPECT_TRUE(m_tree.GetItemState(hRoot, TVIS_EXPANDED) & TVIS_EXPANDED);
    EXPECT_EQ(m_tree.GetSelectedItem(), hRoot);
    EXPECT_EQ(TextsBelow(hRoot),
              (std::vector<std::string>{".hidden", "Studies", "studies.lnk", "Zeta"}));
    const HTREEITEM hStudies = ChildNamed(hRoot, "Studies");
    EXPECT_TRUE(m_tree.ItemHasChildren(hStudies));
    EXPECT_FALSE(m_tree.ItemHasChildren(ChildNamed(hRoot, "Zeta")));
    int nImage = -1;
    int nSelected = -1;
    m_tree.GetItemImage(hStudies, nImage, nSelected);
    EXPECT_EQ(nImage, enIconFolder);
    EXPECT_EQ(nSelected, enIconOpenFolder);
    EXPECT_EQ(m_tree.GetChildItem(hStudies), nullptr) << "filled when it opens";

    // Down twice reaches Studies; Right opens it, the tree filling the
    // branch itself; closing and opening again adds nothing.
    m_tree.SetFocus();
    for (const UINT nKey : {VK_DOWN, VK_DOWN, VK_RIGHT, VK_LEFT, VK_RIGHT})
        m_harness.KeyPress(nKey);
    m_harness.PumpPending();
    EXPECT_EQ(SelectedText(), "Studies");
    EXPECT_EQ(TextsBelow(hStudies), (std::vector<std::string>{"sub"}));
    DumpPicture(m_parent.m_hWnd, "shell-tree");
    EXPECT_EQ(SelectedPath(), m_folder.GetPath("Studies/"));
}

TEST_F(ShellTreeTest, SpecialFoldersAndTheirPaths)
{
    m_tree.PopulateTree(CSIDL_DRIVES);
    EXPECT_EQ(SelectedText(), "/");
    EXPECT_EQ(SelectedPath(), "/") << "a root keeps its one separator";
    EXPECT_NE(ChildNamed(m_tree.GetRootItem(), "tmp"), nullptr);

    for (const int nFolder : {CSIDL_DESKTOP, 0x0005})
    {
        m_tree.PopulateTree(nFolder);
        EXPECT_EQ(SelectedText(), "Desktop");
        EXPECT_EQ(SelectedPath(), "(none)") << "the desktop has no path";
        EXPECT_EQ(TextsBelow(m_tree.GetRootItem()).size(), 2U);
    }

    // The desktop's own folders at the top: the root and the home folder.
    m_tree.PopulateTree();
    ASSERT_NE(m_tree.GetRootItem(), nullptr);
    EXPECT_EQ(m_tree.GetItemText(m_tree.GetRootItem()), CString("/"));
    EXPECT_NE(m_tree.GetNextSiblingItem(m_tree.GetRootItem()), nullptr);

    // A path that names nothing leaves the tree as it was.
    m_tree.PopulateTree(m_folder.GetPath("absent").c_str());
    EXPECT_EQ(m_tree.GetItemText(m_tree.GetRootItem()), CString("/"));
}

TEST_F(ShellTreeTest, TunnellingOpensThePathAndTellsOfAMissingOne)
{
    std::filesystem::create_directories(m_folder.GetPath("Zeta/Data"));
    std::filesystem::create_directories(m_folder.GetPath("Zeta/data"));
    m_tree.PopulateTree();
    m_tree.TunnelTree(m_folder.GetPath("Studies/sub").c_str());
    EXPECT_EQ(SelectedText(), "sub");
    EXPECT_EQ(SelectedPath(), m_folder.GetPath("Studies/sub/"));

    // Names compare without regard to case, an exact one first.
    m_tree.TunnelTree(m_folder.GetPath("ZETA/data/").c_str());
    EXPECT_EQ(SelectedPath(), m_folder.GetPath("Zeta/data/"));
    std::string windowsPath = "C:" + m_folder.GetPath("studies\\SUB");
    m_tree.TunnelTree(windowsPath.c_str());
    EXPECT_EQ(SelectedPath(), m_folder.GetPath("Studies/sub/"));

    // Within a tree of one folder the walk starts at its root.
    m_tree.PopulateTree(m_folder.GetPath("Studies").c_str());
    m_tree.TunnelTree(m_folder.GetPath("Studies/sub").c_str());
    EXPECT_EQ(SelectedPath(), m_folder.GetPath("Studies/sub/"));

    ClearModalRequests();
    SetModalAnswerHook([](const ModalRequest&) { return std::optional<INT_PTR>(IDOK); });
    const std::string missing = m_folder.GetPath("Studies/gone");
    m_tree.TunnelTree(missing.c_str());
    SetModalAnswerHook(nullptr);
    ASSERT_EQ(GetModalRequests().size(), 1U);
    EXPECT_EQ(GetModalRequests()[0].caption, "Folder not found");
    EXPECT_EQ(GetModalRequests()[0].text, missing);
    EXPECT_EQ(GetModalRequests()[0].nFlags & MB_ICONMASK, UINT(MB_ICONSTOP));
    EXPECT_EQ(SelectedPath(), m_folder.GetPath("Studies/sub/"));
}

TEST_F(ShellTreeTest, DeepFoldersWithLongNamesHaveTheirPaths)
{
    const std::string deep = m_folder.GetPath(MakeDeepFolder(m_folder));
    ASSERT_GT(deep.size(), 4U * MAX_PATH);
    m_tree.PopulateTree(m_folder.GetPath().c_str());
    m_tree.TunnelTree(deep.c_str());
    EXPECT_EQ(SelectedPath(), deep + "/");
    // A name wider than the tree scrolls sideways, its start in view.
    EXPECT_TRUE(m_tree.GetStyle() & WS_HSCROLL);
    CRect rcClient;
    m_tree.GetClientRect(&rcClient);
    CRect rcLabel;
    ASSERT_TRUE(m_tree.GetItemRect(m_tree.GetSelectedItem(), &rcLabel, TRUE));
    EXPECT_GE(rcLabel.left, 0);
    EXPECT_LT(rcLabel.left, rcClient.right);
    const std::string parent = deep.substr(0, deep.find_last_of('/'));
    ASSERT_GT(parent.size(), 4U * MAX_PATH);
    m_tree.PopulateTree(parent.c_str());
    EXPECT_EQ(SelectedPath(), parent + "/") << "a deep folder as the root";
    EXPECT_EQ(TextsBelow(m_tree.GetRootItem()),
              (std::vector<std::string>{deep.substr(deep.find_last_of('/') + 1)}));
}

TEST_F(ShellTreeTest, TheMouseSelectsAFolderAndTheRightButtonTellsOfAFolderGone)
{
    m_tree.PopulateTree(m_folder.GetPath().c_str());
    CRect rect;
    m_tree.GetItemRect(ChildNamed(m_tree.GetRootItem(), "Zeta"), &rect, TRUE);
    const POINT pt = CUiHarness::ScreenPoint(m_tree.m_hWnd, rect.left + 4, rect.CenterPoint().y);
    m_harness.MouseMove(pt);
    m_harness.PumpPending();
    CString strPath;
    LRESULT nResult = -1;
    NMHDR header{};
    EXPECT_TRUE(m_tree.OnFolderSelected(&header, &nResult, strPath));
    EXPECT_EQ(std::string(strPath), m_folder.GetPath("Zeta"));
    EXPECT_EQ(SelectedText(), "Zeta");

    // A folder removed since the tree listed it has no menu to offer.
    std::filesystem::remove(m_folder.GetPath("Zeta"));
    ClearModalRequests();
    m_harness.Click(enMouseButton::Right, pt);
    m_harness.PumpPending();
    ASSERT_EQ(GetModalRequests().size(), 1U);
    EXPECT_EQ(GetModalRequests()[0].text, "GetUIObjectOf failed! hr=80004005");
    EXPECT_NE(std::find(m_parent.codes.begin(), m_parent.codes.end(), UINT(NM_RCLICK)),
              m_parent.codes.end())
        << "the parent hears the click as well";

    m_parent.codes.clear();
    EXPECT_EQ(m_tree.SendMessageToParent(NM_DBLCLK), 0);
    EXPECT_EQ(m_parent.codes, (std::vector<UINT>{UINT(NM_DBLCLK)}));
    m_tree.DestroyWindow();
    EXPECT_EQ(m_tree.SendMessageToParent(NM_DBLCLK), 0);
}

TEST_F(ShellTreeTest, AHostPassingTheNoticesOnFillsAndFreesNothingTwice)
{
    m_parent.pForwardTo = &m_tree;
    m_tree.PopulateTree(m_folder.GetPath().c_str());
    const HTREEITEM hStudies = ChildNamed(m_tree.GetRootItem(), "Studies");
    m_tree.Expand(hStudies, TVE_EXPAND);
    EXPECT_EQ(TextsBelow(hStudies), (std::vector<std::string>{"sub"}));
    // Every record is freed once: the sanitizer tells of a second free or
    // of one never freed.
    m_tree.DeleteItem(hStudies);
    m_tree.PopulateTree(CSIDL_DRIVES);
    m_tree.DestroyWindow();
}
} // namespace
