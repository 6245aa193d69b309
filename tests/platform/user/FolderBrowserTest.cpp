// The folder browser over a temporary tree: answered by the test's hook,
// and run by scripted keys and clicks with the callback hearing the dialog
// and choosing where it starts.
#include "UserTestSupport.h"

#include "ModalAnswers.h"
#include "WinCodePage.h"
#include "WinDialog.h"
#include "WinShell.h"
#include "WinTreeView.h"
#include "WinWindow.h"

#include "../base/TempFolder.h"

#include <climits>
#include <filesystem>
#include <string>
#include <vector>

namespace
{
// What the callback heard: "initialized" and "selected <path>".
std::vector<std::string> gHeard;
std::string gStartPath;

int RecordingCallback(HWND hDlg, UINT uMsg, LPARAM lParam, LPARAM lpData)
{
    EXPECT_EQ(lpData, 77);
    if (uMsg == BFFM_INITIALIZED)
    {
        gHeard.emplace_back("initialized");
        if (!gStartPath.empty())
            SendMessageA(hDlg, BFFM_SETSELECTIONA, TRUE,
                         reinterpret_cast<LPARAM>(gStartPath.c_str()));
    }
    if (uMsg == BFFM_SELCHANGED)
    {
        char szPath[MAX_PATH] = "";
        SHGetPathFromIDListA(reinterpret_cast<LPCITEMIDLIST>(lParam), szPath);
        gHeard.push_back(std::string("selected ") + szPath);
    }
    return 0;
}

class FolderBrowserTest : public UserTest
{
protected:
    FolderBrowserTest()
    {
        for (const char* pszFolder : {"Studies/sub", "Other", ".hidden"})
            std::filesystem::create_directories(m_folder.GetPath(pszFolder));
        gHeard.clear();
        gStartPath.clear();
        m_info.pszDisplayName = m_szName;
        m_info.lpszTitle = "Choose the study folder";
        m_info.ulFlags = BIF_RETURNONLYFSDIRS | BIF_DONTGOBELOWDOMAIN;
        m_info.lpfn = RecordingCallback;
        m_info.lParam = 77;
        m_info.iImage = -1;
    }
    ~FolderBrowserTest() override
    {
        ILFree(m_pidlRoot);
        SetModalWindowsRun(false);
    }

    void RootAtTheTree()
    {
        m_pidlRoot = ILCreateFromPathA(m_folder.GetPath().c_str());
        m_info.pidlRoot = m_pidlRoot;
    }

    // The path chosen, "" for none.
    std::string Browse()
    {
        LPITEMIDLIST pidl = SHBrowseForFolderA(&m_info);
        char szPath[MAX_PATH] = "";
        if (pidl != nullptr)
            SHGetPathFromIDListA(pidl, szPath);
        ILFree(pidl);
        return szPath;
    }

    static HWND Dialog() { return FindWindowA("#32770", "Browse for Folder"); }
    static HWND Tree()
    {
        for (HWND hChild = GetWindow(Dialog(), GW_CHILD); hChild != nullptr;
             hChild = GetWindow(hChild, GW_HWNDNEXT))
        {
            char szClass[32] = "";
            GetClassNameA(hChild, szClass, sizeof(szClass));
            if (std::string(szClass) == WC_TREEVIEWA)
                return hChild;
        }
        return nullptr;
    }

    static std::string TextOf(HWND hTree, HTREEITEM hItem)
    {
        char szText[MAX_PATH] = "";
        TVITEMA item{};
        item.mask = TVIF_TEXT | TVIF_HANDLE;
        item.hItem = hItem;
        item.pszText = szText;
        item.cchTextMax = sizeof(szText);
        SendMessageA(hTree, TVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&item));
        return szText;
    }
    static HTREEITEM Next(HWND hTree, HTREEITEM hItem, UINT nCode)
    {
        return reinterpret_cast<HTREEITEM>(
            SendMessageA(hTree, TVM_GETNEXTITEM, nCode, reinterpret_cast<LPARAM>(hItem)));
    }
    // The texts of an item's children.
    static std::vector<std::string> ChildrenOf(HWND hTree, HTREEITEM hItem)
    {
        std::vector<std::string> texts;
        for (HTREEITEM h = Next(hTree, hItem, TVGN_CHILD); h != nullptr;
             h = Next(hTree, h, TVGN_NEXT))
            texts.push_back(TextOf(hTree, h));
        return texts;
    }

    CTempFolder m_folder;
    LPITEMIDLIST m_pidlRoot = nullptr;
    char m_szName[MAX_PATH] = "unchanged";
    BROWSEINFOA m_info{};
};

TEST_F(FolderBrowserTest, TheHookChoosesAFolderWithinTheRootOrCancels)
{
    RootAtTheTree();
    SetModalAnswerHook([](const ModalRequest& request) -> std::optional<INT_PTR>
                       { return request.kind == enModalKind::FolderDialog ? IDOK : IDCANCEL; });
    SetFolderBrowserChoice(m_folder.GetPath("Studies"));
    EXPECT_EQ(Browse(), m_folder.GetPath("Studies"));
    EXPECT_STREQ(m_szName, "Studies");
    EXPECT_EQ(m_info.iImage, enIconFolder);
    ASSERT_EQ(GetModalRequests().size(), 1U);
    EXPECT_EQ(GetModalRequests()[0].caption, "Browse for Folder");
    EXPECT_EQ(GetModalRequests()[0].text, "Choose the study folder");
    EXPECT_EQ(GetModalRequests()[0].pData, &m_info);
    EXPECT_TRUE(gHeard.empty()) << "no dialog ran";

    // Outside the root, a file, a missing folder, no choice at all.
    for (const std::string& choice :
         {std::string("/"), m_folder.WriteFile("a.dcm", "x"), m_folder.GetPath("absent")})
    {
        SetFolderBrowserChoice(choice);
        EXPECT_EQ(Browse(), "") << choice;
    }
    EXPECT_EQ(Browse(), "");
    SetModalAnswerHook(nullptr);
    EXPECT_EQ(Browse(), "") << "nobody answers a headless dialog: cancelled";
}

TEST_F(FolderBrowserTest, KeysOpenABranchAndChooseTheFolderTheCallbackStartedNear)
{
    RootAtTheTree();
    gStartPath = m_folder.GetPath("Studies");
    SetModalWindowsRun(true);
    std::vector<std::string> shown;
    std::string selected;
    m_harness.Script()
        .Do(
            [&]
            {
                const HWND hTree = Tree();
                const HTREEITEM hRoot = Next(hTree, nullptr, TVGN_ROOT);
                shown = ChildrenOf(hTree, hRoot);
                selected = TextOf(hTree, Next(hTree, nullptr, TVGN_CARET));
                char szText[64] = "";
                GetDlgItemTextA(Dialog(), 0x3742, szText, sizeof(szText));
                EXPECT_STREQ(szText, "Choose the study folder");
                UpdateWindow(Dialog());
                SaveWindowPicture(Dialog(), (testing::TempDir() + "folder-browser.bmp").c_str());
            })
        .KeyPress(VK_RIGHT)
        .KeyPress(VK_DOWN)
        .KeyPress(VK_RETURN);
    EXPECT_EQ(Browse(), m_folder.GetPath("Studies/sub"));
    EXPECT_EQ(shown, (std::vector<std::string>{"Other", "Studies"})) << "hidden folders left out";
    EXPECT_EQ(selected, "Studies");
    EXPECT_STREQ(m_szName, "sub");
    EXPECT_EQ(gHeard,
              (std::vector<std::string>{"initialized", "selected " + m_folder.GetPath("Studies"),
                                        "selected " + m_folder.GetPath("Studies/sub")}));
}

TEST_F(FolderBrowserTest, OkWaitsForAFolderWithAPathAndAClickChoosesOne)
{
    // The whole namespace: the desktop has no path.
    m_info.lpfn = nullptr;
    SetModalWindowsRun(true);
    std::vector<bool> okEnabled;
    std::vector<std::string> top;
    const auto noteOk = [&] { okEnabled.push_back(IsWindowEnabled(GetDlgItem(Dialog(), IDOK))); };
    m_harness.Script()
        .Do(noteOk)
        .KeyPress(VK_RETURN)
        .Do(
            [&]
            {
                ASSERT_NE(Dialog(), nullptr) << "Enter does nothing while OK is disabled";
                const HWND hTree = Tree();
                top = ChildrenOf(hTree, Next(hTree, nullptr, TVGN_ROOT));
                // Opens the tree's folder through the message a callback sends.
                LPITEMIDLIST pidl = ILCreateFromPathA(m_folder.GetPath("Studies").c_str());
                SendMessageA(Dialog(), BFFM_SETSELECTIONA, FALSE, reinterpret_cast<LPARAM>(pidl));
                ILFree(pidl);
                noteOk();
                HTREEITEM hOther = Next(hTree, Next(hTree, nullptr, TVGN_CARET), TVGN_PREVIOUS);
                ASSERT_EQ(TextOf(hTree, hOther), "Other");
                RECT rc{};
                *reinterpret_cast<HTREEITEM*>(&rc) = hOther;
                SendMessageA(hTree, TVM_GETITEMRECT, TRUE, reinterpret_cast<LPARAM>(&rc));
                m_harness.Click(
                    enMouseButton::Left,
                    CUiHarness::ScreenPoint(hTree, rc.left + 4, (rc.top + rc.bottom) / 2));
            })
        .Do(
            [&]
            {
                RECT rc{};
                GetWindowRect(GetDlgItem(Dialog(), IDOK), &rc);
                m_harness.Click(enMouseButton::Left,
                                POINT{(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2});
            });
    EXPECT_EQ(Browse(), m_folder.GetPath("Other"));
    EXPECT_EQ(okEnabled, (std::vector<bool>{false, true}));
    ASSERT_EQ(top.size(), 2U);
    EXPECT_EQ(top[0], "/");
}

TEST_F(FolderBrowserTest, EscapeCancelsAndTheDialogFreesItsTree)
{
    RootAtTheTree();
    SetModalWindowsRun(true);
    m_harness.Script().KeyPress(VK_ESCAPE);
    EXPECT_EQ(Browse(), "");
    EXPECT_STREQ(m_szName, "unchanged");
    EXPECT_EQ(gHeard, (std::vector<std::string>{"initialized", "selected " + m_folder.GetPath()}));
}
TEST_F(FolderBrowserTest, AFolderDeeperThanMaxPathCanBeChosen)
{
    std::string deep = m_folder.GetPath();
    for (int nLevel = 1; nLevel <= 3; ++nLevel)
    {
        deep += "/" + std::to_string(nLevel) + " ";
        for (int i = 0; i < 100; ++i)
            deep += "\xC3\xA9";
    }
    std::filesystem::create_directories(deep);
    RootAtTheTree();
    gStartPath = deep;
    SetModalWindowsRun(true);
    bool bOkEnabled = false;
    m_harness.Script()
        .Do([&] { bOkEnabled = IsWindowEnabled(GetDlgItem(Dialog(), IDOK)) != FALSE; })
        .KeyPress(VK_RETURN);
    LPITEMIDLIST pidl = SHBrowseForFolderA(&m_info);
    EXPECT_TRUE(bOkEnabled);
    ASSERT_NE(pidl, nullptr);
    std::u16string wide(PATH_MAX, u'\0');
    ASSERT_TRUE(SHGetPathFromIDListEx(pidl, wide.data(), PATH_MAX, GPFIDL_DEFAULT));
    std::string path(4 * PATH_MAX, '\0');
    path.resize(
        static_cast<std::size_t>(WideCharToMultiByte(CP_UTF8, 0, wide.c_str(), -1, path.data(),
                                                     int(path.size()), nullptr, nullptr)) -
        1);
    EXPECT_EQ(path, deep);
    // Too long for the MAX_PATH bytes of the older call, which says so.
    char szPath[MAX_PATH] = "unchanged";
    EXPECT_FALSE(SHGetPathFromIDListA(pidl, szPath));
    EXPECT_STREQ(szPath, "");
    // A buffer too small for the path is no path either.
    EXPECT_FALSE(SHGetPathFromIDListEx(pidl, wide.data(), 10, GPFIDL_DEFAULT));
    EXPECT_EQ(wide[0], u'\0');
    ILFree(pidl);
}
} // namespace
