// Files dropped on the drop-aware edit and list: shortcuts stand for their
// targets, the edit takes the first path when it names what the edit is for,
// and the list asks its parent before adding the fitting paths at its end.
#include "ControlTestSupport.h"
#include "DropFileEdit.h"
#include "DropFileListCtrl.h"
#include "ShellTestFolder.h"
#include "WinDropFiles.h"

#include <string>
#include <vector>

namespace
{
// A parent that hears the list's WM_DROPFILES and answers as told.
class CDropParent : public CTestParent
{
public:
    using CTestParent::CTestParent;
    LRESULT nAnswer = 0;
    std::vector<WPARAM> drops;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message != WM_DROPFILES)
            return CTestParent::WindowProc(message, wParam, lParam);
        drops.push_back(wParam);
        return nAnswer;
    }
};

class DropFileTest : public testing::Test
{
protected:
    DropFileTest()
    {
        m_edit.Create(WS_CHILD | WS_VISIBLE | WS_BORDER, CRect(10, 10, 390, 34), &m_parent, 1);
        m_list.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | LVS_REPORT, CRect(10, 50, 390, 250),
                      &m_parent, 2);
        m_list.InsertColumn(0, "Path", LVCFMT_LEFT, 370);
        m_folder.WriteFile("study.desktop", "[Desktop Entry]\nType=Link\nName=Study\nURL=file://" +
                                                m_folder.GetPath("Studies/sub") + "\n");
    }

    void Drop(CWnd& target, const std::vector<std::string>& paths)
    {
        CRect rect;
        target.GetWindowRect(&rect);
        DropFilesAt(rect.CenterPoint(), paths);
        m_harness.PumpPending();
    }
    std::string EditText() const
    {
        CString strText;
        m_edit.GetWindowText(strText);
        return static_cast<LPCSTR>(strText);
    }
    std::vector<std::string> ListTexts() const
    {
        std::vector<std::string> texts;
        for (int i = 0; i < m_list.GetItemCount(); ++i)
            texts.emplace_back(static_cast<LPCSTR>(m_list.GetItemText(i, 0)));
        return texts;
    }

    CFailOnBlockHarness m_harness;
    CShellTestFolder m_folder;
    CDropParent m_parent{CRect(100, 100, 500, 400)};
    CDropFileEdit m_edit;
    CDropFileListCtrl m_list;
};

TEST_F(DropFileTest, TheEditTakesTheFirstPathWhenItNamesWhatTheEditIsFor)
{
    EXPECT_FALSE(m_edit.IsUseDir());
    EXPECT_TRUE(m_edit.GetExStyle() & WS_EX_ACCEPTFILES);
    struct Case
    {
        BOOL bUseDir;
        std::vector<std::string> dropped;
        std::string shown; // "" leaves the text as it was
    };
    const std::string unchanged = "unchanged";
    const std::string deepFile = MakeDeepFolder(m_folder) + "/ct.dcm";
    m_folder.WriteFile(deepFile, "DICM");
    const std::vector<Case> cases = {
        {FALSE, {deepFile}, deepFile},      {FALSE, {"ct.dcm", "notes.txt"}, "ct.dcm"},
        {FALSE, {"scan.lnk"}, "ct.dcm"},    {FALSE, {"Studies"}, ""},
        {FALSE, {"studies.lnk"}, ""},       {FALSE, {"absent.dcm"}, ""},
        {TRUE, {"studies.lnk"}, "Studies"}, {TRUE, {"study.desktop"}, "Studies/sub"},
        {TRUE, {"notes.txt", "Zeta"}, ""},
    };
    for (const Case& c : cases)
    {
        m_edit.SetWindowText(unchanged.c_str());
        m_edit.SetUseDir(c.bUseDir);
        std::vector<std::string> paths;
        for (const std::string& name : c.dropped)
            paths.push_back(m_folder.GetPath(name));
        Drop(m_edit, paths);
        EXPECT_EQ(EditText(), c.shown.empty() ? unchanged : m_folder.GetPath(c.shown))
            << c.dropped.front() << (c.bUseDir ? " on a folder edit" : " on a file edit");
    }
    EXPECT_TRUE(m_parent.drops.empty()) << "the edit keeps its drops to itself";
}

TEST_F(DropFileTest, TheListAsksItsParentAndThenAddsTheFittingPaths)
{
    const std::vector<std::string> dropped = {
        m_folder.GetPath("ct.dcm"), m_folder.GetPath("Studies"), m_folder.GetPath("scan.lnk"),
        m_folder.GetPath("absent.txt"), m_folder.GetPath("notes.txt")};
    Drop(m_list, dropped);
    const std::vector<std::string> resolved = {
        m_folder.GetPath("ct.dcm"), m_folder.GetPath("Studies"), m_folder.GetPath("ct.dcm"),
        m_folder.GetPath("absent.txt"), m_folder.GetPath("notes.txt")};
    std::vector<std::string> kept;
    for (INT_PTR i = 0; i < m_list.GetDroppedFiles().GetSize(); ++i)
        kept.emplace_back(static_cast<LPCSTR>(m_list.GetDroppedFiles()[i]));
    EXPECT_EQ(kept, resolved);
    EXPECT_EQ(m_parent.drops, (std::vector<WPARAM>{0}));
    EXPECT_EQ(ListTexts(), (std::vector<std::string>{resolved[0], resolved[2], resolved[4]}));

    // A parent that takes the drop itself leaves the list alone.
    m_parent.nAnswer = 1;
    m_list.SetUseDir(TRUE);
    Drop(m_list, {m_folder.GetPath("Zeta")});
    EXPECT_EQ(ListTexts().size(), 3U);
    EXPECT_EQ(m_list.GetDroppedFiles().GetSize(), 1);

    // Folders are added at the end when the list is for folders.
    m_parent.nAnswer = 0;
    Drop(m_list, {m_folder.GetPath("notes.txt"), m_folder.GetPath("studies.lnk")});
    EXPECT_EQ(ListTexts().back(), m_folder.GetPath("Studies"));
    EXPECT_EQ(ListTexts().size(), 4U);
    DumpPicture(m_parent.m_hWnd, "drop-file-widgets");
}
} // namespace
