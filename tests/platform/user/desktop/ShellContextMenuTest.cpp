// The context menu of the shell's items on a desktop of the test's own: a
// folder offers "Open" with its default application, "Open With" each
// application listed for its type and "Copy"; the commands start the
// applications (which write down what they were given) or put the items on
// the clipboard; failures are told as failures.
#include "../../TestDesktop.h"

#include "UiHarness.h"
#include "UserRawInput.h"
#include "WinClipboard.h"
#include "WinCodePage.h"
#include "WinDropFiles.h"
#include "WinGlobalMemory.h"
#include "WinMenu.h"
#include "WinShell.h"
#include "WinShellExecute.h"

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace
{
const bool kDesktopSet = (CTestDesktopEnvironment::Instance(), true);

constexpr UINT kFirst = 100;

struct MenuItem
{
    std::string caption; // "-" for a separator
    UINT nId;
    bool bGrayed;
    std::vector<MenuItem> sub;
};

std::vector<MenuItem> ItemsOf(HMENU hMenu)
{
    std::vector<MenuItem> items;
    for (int i = 0; i < GetMenuItemCount(hMenu); ++i)
    {
        char szText[256] = "";
        MENUITEMINFOA info{};
        info.cbSize = sizeof(info);
        info.fMask = MIIM_FTYPE | MIIM_STATE | MIIM_ID | MIIM_SUBMENU | MIIM_STRING;
        info.dwTypeData = szText;
        info.cch = sizeof(szText);
        GetMenuItemInfoA(hMenu, static_cast<UINT>(i), TRUE, &info);
        MenuItem item{(info.fType & MFT_SEPARATOR) != 0 ? "-" : szText,
                      info.wID,
                      (info.fState & MFS_GRAYED) != 0,
                      {}};
        if (info.hSubMenu != nullptr)
            item.sub = ItemsOf(info.hSubMenu);
        items.push_back(item);
    }
    return items;
}

std::vector<std::string> CaptionsOf(const std::vector<MenuItem>& items)
{
    std::vector<std::string> captions;
    for (const MenuItem& item : items)
        captions.push_back(item.caption);
    return captions;
}

class ShellContextMenuTest : public testing::Test
{
protected:
    ShellContextMenuTest()
    {
        std::filesystem::create_directories(m_folder.GetPath("Series 1"));
        m_folder.WriteFile("notes.txt", "plain words\n");
        m_folder.WriteFile("ct.dcm", std::string(128, '\0') + "DICM" + std::string(16, '\x02'));
        for (const char* pszId : {"test-viewer", "test-editor"})
            std::filesystem::remove(Desktop().GetRunFile(pszId));
    }
    ~ShellContextMenuTest() override { UserResetClipboard(); }

    static CTestDesktop& Desktop() { return CTestDesktopEnvironment::Desktop(); }

    // The menu of the items of the test's folder, as the folder gives it.
    HRESULT MenuOf(const std::vector<std::string>& names, IContextMenu** ppMenu)
    {
        *ppMenu = nullptr;
        IShellFolder* pDesktop = nullptr;
        SHGetDesktopFolder(&pDesktop);
        LPITEMIDLIST pidlFolder = ILCreateFromPathA(m_folder.GetPath().c_str());
        IShellFolder* pFolder = nullptr;
        pDesktop->BindToObject(pidlFolder, nullptr, IID_IShellFolder,
                               reinterpret_cast<void**>(&pFolder));
        std::vector<LPITEMIDLIST> items;
        for (const std::string& name : names)
        {
            std::u16string wide(name.size() + 1, u'\0');
            MultiByteToWideChar(CP_UTF8, 0, name.c_str(), -1, wide.data(),
                                static_cast<int>(wide.size()));
            LPITEMIDLIST pidl = nullptr;
            pFolder->ParseDisplayName(nullptr, nullptr, wide.data(), nullptr, &pidl, nullptr);
            items.push_back(pidl);
        }
        std::vector<LPCITEMIDLIST> constItems(items.begin(), items.end());
        const HRESULT hr =
            pFolder->GetUIObjectOf(nullptr, static_cast<UINT>(constItems.size()), constItems.data(),
                                   IID_IContextMenu, nullptr, reinterpret_cast<void**>(ppMenu));
        for (LPITEMIDLIST pidl : items)
            ILFree(pidl);
        ILFree(pidlFolder);
        pFolder->Release();
        pDesktop->Release();
        return hr;
    }
    IContextMenu* MenuOf(const std::string& name)
    {
        IContextMenu* pMenu = nullptr;
        EXPECT_EQ(MenuOf(std::vector<std::string>{name}, &pMenu), S_OK) << name;
        return pMenu;
    }
    // The items the menu adds to an empty popup, from kFirst.
    std::vector<MenuItem> Query(IContextMenu* pMenu, HRESULT* pHr = nullptr)
    {
        HMENU hPopup = CreatePopupMenu();
        const HRESULT hr = pMenu->QueryContextMenu(hPopup, 0, kFirst, 0x7FFF, CMF_NORMAL);
        if (pHr != nullptr)
            *pHr = hr;
        std::vector<MenuItem> items = ItemsOf(hPopup);
        DestroyMenu(hPopup);
        return items;
    }
    static HRESULT Invoke(IContextMenu* pMenu, UINT nOffset)
    {
        CMINVOKECOMMANDINFO command{};
        command.cbSize = sizeof(command);
        command.lpVerb = MAKEINTRESOURCE(nOffset);
        command.nShow = SW_SHOWNORMAL;
        return pMenu->InvokeCommand(&command);
    }
    // The offset of the "Open With" item so captioned.
    static UINT OffsetOf(const std::vector<MenuItem>& items, const std::string& caption)
    {
        for (const MenuItem& sub : items.at(1).sub)
            if (sub.caption == caption)
                return sub.nId - kFirst;
        ADD_FAILURE() << "no application " << caption;
        return 0xFFFF;
    }

    CUiHarness m_harness;
    CTempFolder m_folder;
};

TEST_F(ShellContextMenuTest, AFolderOffersOpenItsApplicationsAndCopy)
{
    IContextMenu* pMenu = MenuOf("Series 1");
    ASSERT_NE(pMenu, nullptr);
    HRESULT hr = E_FAIL;
    const std::vector<MenuItem> items = Query(pMenu, &hr);
    EXPECT_EQ(hr, MAKE_HRESULT(SEVERITY_SUCCESS, 0, 4)) << "two fixed commands, two applications";
    ASSERT_EQ(CaptionsOf(items), (std::vector<std::string>{"&Open", "Open &With", "-", "&Copy"}));
    EXPECT_EQ(items[0].nId, kFirst);
    EXPECT_FALSE(items[0].bGrayed);
    EXPECT_FALSE(items[1].bGrayed);
    std::vector<std::string> applications = CaptionsOf(items[1].sub);
    std::sort(applications.begin(), applications.end());
    EXPECT_EQ(applications, (std::vector<std::string>{"Test Editor", "Test Viewer"}))
        << "only the desktop's own applications";
    for (const MenuItem& sub : items[1].sub)
        EXPECT_GE(sub.nId, kFirst + 2);
    EXPECT_EQ(items[3].nId, kFirst + 1);

    // Inserted where asked, ids beyond the last left out.
    HMENU hPopup = CreatePopupMenu();
    AppendMenuA(hPopup, MF_STRING, 1, "Before");
    AppendMenuA(hPopup, MF_STRING, 2, "After");
    EXPECT_EQ(pMenu->QueryContextMenu(hPopup, 1, 10, 10, CMF_NORMAL),
              MAKE_HRESULT(SEVERITY_SUCCESS, 0, 1));
    const std::vector<MenuItem> placed = ItemsOf(hPopup);
    EXPECT_EQ(CaptionsOf(placed),
              (std::vector<std::string>{"Before", "&Open", "Open &With", "-", "After"}));
    EXPECT_TRUE(placed[2].sub.empty());
    EXPECT_TRUE(placed[2].bGrayed);
    DestroyMenu(hPopup);
    pMenu->Release();
}

TEST_F(ShellContextMenuTest, OpenStartsTheDefaultApplicationAndOpenWithTheChosenOne)
{
    IContextMenu* pMenu = MenuOf("Series 1");
    ASSERT_NE(pMenu, nullptr);
    const std::vector<MenuItem> items = Query(pMenu);
    EXPECT_EQ(Invoke(pMenu, 0), S_OK);
    EXPECT_EQ(Desktop().WaitForRun("test-viewer"), m_folder.GetPath("Series 1") + "\n");
    EXPECT_EQ(Invoke(pMenu, OffsetOf(items, "Test Editor")), S_OK);
    EXPECT_EQ(Desktop().WaitForRun("test-editor"), m_folder.GetPath("Series 1") + "\n");
    pMenu->Release();

    // A file opens with the default application of its type.
    IContextMenu* pText = MenuOf("notes.txt");
    ASSERT_NE(pText, nullptr);
    std::filesystem::remove(Desktop().GetRunFile("test-viewer"));
    EXPECT_EQ(Invoke(pText, 0), S_OK);
    EXPECT_EQ(Desktop().WaitForRun("test-viewer"), m_folder.GetPath("notes.txt") + "\n");
    pText->Release();
}

TEST_F(ShellContextMenuTest, ATypeWithoutApplicationsOffersOnlyCopy)
{
    IContextMenu* pMenu = MenuOf("ct.dcm");
    ASSERT_NE(pMenu, nullptr);
    const std::vector<MenuItem> items = Query(pMenu);
    ASSERT_EQ(CaptionsOf(items), (std::vector<std::string>{"&Open", "Open &With", "-", "&Copy"}));
    EXPECT_TRUE(items[0].bGrayed);
    EXPECT_TRUE(items[1].bGrayed);
    EXPECT_TRUE(items[1].sub.empty());
    EXPECT_FALSE(items[3].bGrayed);
    EXPECT_EQ(Invoke(pMenu, 0), HRESULT_FROM_WIN32(ERROR_NO_ASSOCIATION));
    pMenu->Release();
}

TEST_F(ShellContextMenuTest, CopyPutsTheItemsOnTheClipboardAsFilesAndAsText)
{
    IContextMenu* pMenu = nullptr;
    ASSERT_EQ(MenuOf({"Series 1", "notes.txt"}, &pMenu), S_OK);
    EXPECT_EQ(Invoke(pMenu, 1), S_OK);
    pMenu->Release();
    ASSERT_TRUE(OpenClipboard(nullptr));
    const auto hDrop = static_cast<HDROP>(GetClipboardData(CF_HDROP));
    EXPECT_EQ(GetDropFilesPaths(hDrop), (std::vector<std::string>{m_folder.GetPath("Series 1"),
                                                                  m_folder.GetPath("notes.txt")}));
    const auto* pszText = static_cast<const char*>(GlobalLock(GetClipboardData(CF_TEXT)));
    ASSERT_NE(pszText, nullptr);
    EXPECT_EQ(std::string(pszText),
              m_folder.GetPath("Series 1") + "\n" + m_folder.GetPath("notes.txt"));
    GlobalUnlock(GetClipboardData(CF_TEXT));
    CloseClipboard();
}

TEST_F(ShellContextMenuTest, FailuresAreToldAsFailures)
{
    // An item gone since it was listed, another interface.
    IContextMenu* pMenu = nullptr;
    std::filesystem::create_directories(m_folder.GetPath("gone"));
    IShellFolder* pDesktop = nullptr;
    SHGetDesktopFolder(&pDesktop);
    LPITEMIDLIST pidlGone = ILCreateFromPathA(m_folder.GetPath("gone").c_str());
    std::filesystem::remove(m_folder.GetPath("gone"));
    LPCITEMIDLIST gone[] = {pidlGone};
    void* pObject = &pDesktop;
    EXPECT_EQ(pDesktop->GetUIObjectOf(nullptr, 1, gone, IID_IContextMenu, nullptr, &pObject),
              E_FAIL);
    EXPECT_EQ(pObject, nullptr);
    EXPECT_EQ(pDesktop->GetUIObjectOf(nullptr, 1, gone, IID_IShellFolder, nullptr, &pObject),
              E_NOINTERFACE);
    ILFree(pidlGone);
    pDesktop->Release();

    // The folder went while its menu was open; commands by name or past
    // the last.
    ASSERT_EQ(MenuOf({"Series 1"}, &pMenu), S_OK);
    std::filesystem::remove(m_folder.GetPath("Series 1"));
    EXPECT_EQ(Invoke(pMenu, 0), HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND));
    CMINVOKECOMMANDINFO byName{};
    byName.cbSize = sizeof(byName);
    byName.lpVerb = "open";
    EXPECT_EQ(pMenu->InvokeCommand(&byName), E_INVALIDARG);
    EXPECT_EQ(Invoke(pMenu, 40), E_INVALIDARG);
    pMenu->Release();
}
} // namespace
