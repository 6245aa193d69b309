// File information over a temporary tree: the parts of a path, the shell's
// type names and theme icons for a folder, a DICOM file, a text file and a
// link, sizes in groups of three, the time of last change, which paths
// exist (a mount point with nothing mounted does not), copies, and the
// folder browser chosen by keys.
#include "SHFileInfo.h"
#include "AfxFileFind.h"
#include "ControlTestSupport.h"
#include "ModalAnswers.h"
#include "ShellTestFolder.h"

#include "../platform/base/ScopedEnvironment.h"

#include <sys/time.h>

#include <ctime>
#include <string>

namespace
{
class SHFileInfoTest : public testing::Test
{
protected:
    CFailOnBlockHarness m_harness;
    CShellTestFolder m_folder;
};

TEST_F(SHFileInfoTest, APathSplitsIntoItsParts)
{
    struct Case
    {
        const char* pszPath;
        const char* pszName;
        const char* pszRoot;
        const char* pszTitle;
        const char* pszExt;
    };
    const Case cases[] = {
        {"/data/studies/ct.dcm", "ct.dcm", "/data/studies/", "ct", ".dcm"},
        {"C:\\data\\ct.series.dcm", "ct.series.dcm", "C:\\data\\", "ct.series", ".dcm"},
        {"/data/DICOMDIR", "DICOMDIR", "/data/", "DICOMDIR", ""},
        {"/data/studies/", "", "/data/studies/", "", ""},
    };
    for (const Case& c : cases)
    {
        const CSHFileInfo info(c.pszPath);
        EXPECT_EQ(info.GetFileName(), CString(c.pszName)) << c.pszPath;
        EXPECT_EQ(info.GetRoot(), CString(c.pszRoot)) << c.pszPath;
        EXPECT_EQ(info.GetFileTitle(), CString(c.pszTitle)) << c.pszPath;
        EXPECT_EQ(info.GetFileExt(), CString(c.pszExt)) << c.pszPath;
    }
}

TEST_F(SHFileInfoTest, TypeNamesAndThemeIconsOfAFolderADicomFileATextFileAndALink)
{
    struct Case
    {
        const char* pszName;
        const char* pszType;
    };
    const Case cases[] = {{"Studies", "File folder"},
                          {"ct.dcm", "DCM file"},
                          {"notes.txt", "TXT file"},
                          {"scan.lnk", "LNK file"}};
    std::vector<int> icons;
    for (const Case& c : cases)
    {
        CSHFileInfo info(m_folder.GetPath(c.pszName).c_str());
        EXPECT_EQ(info.GetDescription(), CString(c.pszType)) << c.pszName;
        EXPECT_EQ(info.GetDisplayName(), CString(c.pszName));
        icons.push_back(info.GetIconIndex());
        EXPECT_EQ(info.m_nIconIndex, icons.back());
    }
    HIMAGELIST hSmall = nullptr;
    HIMAGELIST hLarge = nullptr;
    CSHFileInfo().GetSystemImageList(&hSmall, &hLarge);
    int cx = 0;
    int cy = 0;
    ImageList_GetIconSize(hSmall, &cx, &cy);
    EXPECT_EQ(cx, 16);
    ImageList_GetIconSize(hLarge, &cx, &cy);
    EXPECT_EQ(cx, 32);
    EXPECT_EQ(icons[0], enIconFolder);
    // The theme's pictures of the content types, the link showing its
    // target's.
    EXPECT_GT(icons[1], enIconDrive);
    EXPECT_LT(icons[1], ImageList_GetImageCount(hSmall));
    EXPECT_NE(icons[1], icons[2]);
    EXPECT_EQ(icons[3], icons[1]);
    CSHFileInfo missing(m_folder.GetPath("absent.dcm").c_str());
    EXPECT_EQ(missing.GetIconIndex(), -1);
    EXPECT_EQ(missing.GetDescription(), CString());
}

TEST_F(SHFileInfoTest, SizesGroupThreeDigitsAndTimesReadInLocalTime)
{
    struct Case
    {
        std::size_t nBytes;
        const char* pszSize;
    };
    const Case cases[] = {{0, "0"}, {999, "999"}, {1000, "1,000"}, {1234567, "1,234,567"}};
    for (const Case& c : cases)
    {
        const std::string path = m_folder.WriteFile("sized.bin", std::string(c.nBytes, 'x'));
        EXPECT_EQ(CSHFileInfo(path.c_str()).GetFileSize(), CString(c.pszSize)) << c.nBytes;
    }
    std::tm local{};
    local.tm_year = 2024 - 1900;
    local.tm_mon = 2;
    local.tm_mday = 7;
    local.tm_hour = 9;
    local.tm_min = 5;
    local.tm_isdst = -1;
    const timeval stamp{std::mktime(&local), 0};
    const timeval stamps[2] = {stamp, stamp};
    const std::string notes = m_folder.GetPath("notes.txt");
    ASSERT_EQ(utimes(notes.c_str(), stamps), 0);
    EXPECT_EQ(CSHFileInfo(notes.c_str()).GetLastWriteTime(), CString("03/07/2024 09:05"));

    // Made from a finder, the finder's file answers.
    CFileFind finder;
    ASSERT_TRUE(finder.FindFile(notes.c_str()));
    finder.FindNextFile();
    const CSHFileInfo found(&finder);
    EXPECT_EQ(found.GetFileName(), CString("notes.txt"));
    EXPECT_EQ(found.GetFileSize(), CString("12"));
    EXPECT_EQ(found.GetLastWriteTime(), CString("03/07/2024 09:05"));

    const CSHFileInfo missing(m_folder.GetPath("absent").c_str());
    EXPECT_EQ(missing.GetFileSize(), CString());
    EXPECT_EQ(missing.GetLastWriteTime(), CString());
}

TEST_F(SHFileInfoTest, RootsAndFoldersExistButAMountPointWithNothingMountedDoesNot)
{
    std::filesystem::create_directories(m_folder.GetPath("cdrom"));
    // The table of file systems names the folder; nothing is mounted there.
    const std::string table =
        m_folder.WriteFile("fstab", "/dev/sr0 " + m_folder.GetPath("cdrom") + " iso9660 ro 0 0\n");
    CScopedEnvironment fstab("LIBMOUNT_FSTAB");
    setenv("LIBMOUNT_FSTAB", table.c_str(), 1);
    struct Case
    {
        std::string path;
        BOOL bExists;
    };
    const Case cases[] = {
        {"/", TRUE},
        {"C:\\", TRUE},
        {m_folder.GetPath("Studies/"), TRUE},
        {m_folder.GetPath("ct.dcm"), TRUE},
        {m_folder.GetPath("absent"), FALSE},
        {m_folder.GetPath("cdrom"), FALSE},
        {m_folder.GetPath("cdrom/"), FALSE},
        {"", FALSE},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CSHFileInfo(c.path.c_str()).Exist(), c.bExists) << c.path;
}

TEST_F(SHFileInfoTest, ACopyHoldsEveryFieldAndGoesItsOwnWay)
{
    CSHFileInfo info(m_folder.GetPath("ct.dcm").c_str());
    info.GetIconIndex();
    info.m_strBrowseTitle = "Pick";
    CSHFileInfo copy(info);
    EXPECT_EQ(copy.m_strPath, info.m_strPath);
    EXPECT_EQ(copy.GetRoot(), info.GetRoot());
    EXPECT_EQ(copy.m_nIconIndex, info.m_nIconIndex);
    EXPECT_STREQ(copy.m_szDisplayName, info.m_szDisplayName);
    EXPECT_EQ(copy.m_strBrowseTitle, CString("Pick"));
    copy.m_szDisplayName[0] = '\0';
    EXPECT_EQ(std::string(info.m_szDisplayName), m_folder.GetPath("ct.dcm"));
    CSHFileInfo assigned;
    assigned = info;
    EXPECT_EQ(assigned.GetFileName(), CString("ct.dcm"));
}

TEST_F(SHFileInfoTest, TheBrowserStartsAtTheFolderAndKeysChooseAnother)
{
    LPITEMIDLIST pidlRoot = ILCreateFromPathA(m_folder.GetPath().c_str());
    CSHFileInfo info(m_folder.GetPath("Studies").c_str());
    info.m_pidlRoot = pidlRoot;
    SetModalWindowsRun(true);
    std::string start;
    std::string caption;
    m_harness.Script()
        .Do(
            [&]
            {
                const HWND hDlg = ::GetActiveWindow();
                char szText[64] = "";
                ::GetWindowTextA(hDlg, szText, sizeof(szText));
                caption = szText;
                const HWND hFocus = ::GetFocus();
                const auto hItem = reinterpret_cast<HTREEITEM>(
                    ::SendMessageA(hFocus, TVM_GETNEXTITEM, TVGN_CARET, 0));
                char szItem[MAX_PATH] = "";
                TVITEMA item{};
                item.mask = TVIF_TEXT | TVIF_HANDLE;
                item.hItem = hItem;
                item.pszText = szItem;
                item.cchTextMax = MAX_PATH;
                ::SendMessageA(hFocus, TVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&item));
                start = szItem;
            })
        .KeyPress(VK_RIGHT)
        .KeyPress(VK_DOWN)
        .KeyPress(VK_RETURN);
    EXPECT_TRUE(info.BrowseForFolder(nullptr));
    SetModalWindowsRun(false);
    EXPECT_EQ(caption, "Browse for Folder");
    EXPECT_EQ(start, "Studies");
    EXPECT_EQ(std::string(info.m_szDisplayName), m_folder.GetPath("Studies/sub"));
    EXPECT_EQ(info.m_nIconIndex, enIconFolder);
    ASSERT_FALSE(GetModalRequests().empty());
    EXPECT_EQ(GetModalRequests()[0].text, "Open") << "the browse title";

    // Cancelled: nothing changes.
    SetModalAnswerHook([](const ModalRequest&) { return std::optional<INT_PTR>(IDCANCEL); });
    EXPECT_FALSE(info.BrowseForFolder(nullptr));
    SetModalAnswerHook(nullptr);
    EXPECT_EQ(std::string(info.m_szDisplayName), m_folder.GetPath("Studies/sub"));
    ILFree(pidlRoot);
}
TEST_F(SHFileInfoTest, DeepPathsKeepEveryPartAndCanBeChosen)
{
    const std::string deep = m_folder.GetPath(MakeDeepFolder(m_folder));
    const CSHFileInfo info((deep + "/ct.dcm").c_str());
    EXPECT_EQ(std::string(info.GetRoot()), deep + "/");
    EXPECT_EQ(info.GetFileName(), CString("ct.dcm"));

    CSHFileInfo browsing(m_folder.GetPath().c_str());
    SetFolderBrowserChoice(deep);
    SetModalAnswerHook([](const ModalRequest&) { return std::optional<INT_PTR>(IDOK); });
    EXPECT_TRUE(browsing.BrowseForFolder(nullptr));
    SetModalAnswerHook(nullptr);
    EXPECT_EQ(std::string(browsing.m_szDisplayName), deep);
}
} // namespace
