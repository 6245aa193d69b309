#include "GalleryShell.h"

#include "FolderDialog.h"
#include "SHFileInfo.h"

#include <cstdlib>
#include <string>

namespace
{
constexpr DWORD kChild = WS_CHILD | WS_VISIBLE;
constexpr UINT kTreeId = 64120;
constexpr UINT kBrowseId = 5001;
constexpr UINT kChooseId = 5002;

// The folder's first sub-folder that is not hidden, or the folder itself.
std::string FirstSubFolder(const std::string& folder)
{
    CFileFind finder;
    BOOL bMore = finder.FindFile((folder + "/*").c_str());
    while (bMore)
    {
        bMore = finder.FindNextFile();
        const CString strName = finder.GetFileName();
        if (finder.IsDirectory() && !finder.IsDots() && strName[0] != '.')
            return static_cast<LPCSTR>(finder.GetFilePath());
    }
    return folder;
}
} // namespace

BEGIN_MESSAGE_MAP(CGalleryShell, CWnd)
ON_BN_CLICKED(kBrowseId, OnBrowse)
ON_BN_CLICKED(kChooseId, OnChoose)
END_MESSAGE_MAP()

CGalleryShell::~CGalleryShell()
{
    if (m_hWnd != nullptr)
        DestroyWindow();
}

BOOL CGalleryShell::CreatePage(CWnd* pOwner, LPCSTR lpszFolder)
{
    if (!CreateEx(0, AfxRegisterWndClass(CS_DBLCLKS, nullptr, GetSysColorBrush(COLOR_BTNFACE)),
                  "Shell widgets", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, 80, 80, 660, 460,
                  pOwner != nullptr ? pOwner->m_hWnd : nullptr, nullptr))
        return FALSE;
    m_font.CreatePointFont(90, "DejaVu Sans");
    const char* pszHome = std::getenv("HOME");
    const std::string folder =
        lpszFolder != nullptr ? lpszFolder : (pszHome != nullptr ? pszHome : "/");
    if (!m_tree.Create(kChild | WS_TABSTOP | WS_BORDER | TVS_HASBUTTONS | TVS_HASLINES |
                           TVS_LINESATROOT | TVS_SHOWSELALWAYS,
                       CRect(10, 10, 250, 410), this, kTreeId) ||
        !m_path.Create("", kChild, CRect(260, 10, 640, 32), this, 5003) ||
        !m_info.Create("", kChild | SS_LEFT | SS_NOPREFIX, CRect(260, 38, 640, 90), this, 5004) ||
        !m_dropEditLabel.Create("Drop a file here:", kChild, CRect(260, 100, 640, 118), this) ||
        !m_dropEdit.Create(kChild | WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL,
                           CRect(260, 120, 640, 144), this, 5005) ||
        !m_dropListLabel.Create("Drop files here:", kChild, CRect(260, 154, 640, 172), this) ||
        !m_dropList.Create(kChild | WS_TABSTOP | WS_BORDER | LVS_REPORT, CRect(260, 174, 640, 366),
                           this, 5006) ||
        !m_browse.Create("Browse...", kChild | WS_TABSTOP, CRect(400, 378, 510, 404), this,
                         kBrowseId) ||
        !m_choose.Create("Choose folder...", kChild | WS_TABSTOP, CRect(516, 378, 640, 404), this,
                         kChooseId))
        return FALSE;
    for (CWnd* pControl :
         std::initializer_list<CWnd*>{&m_tree, &m_info, &m_dropEditLabel, &m_dropEdit,
                                      &m_dropListLabel, &m_dropList, &m_browse, &m_choose})
        pControl->SetFont(&m_font, FALSE);
    m_dropList.InsertColumn(0, "Path", LVCFMT_LEFT, 360);
    m_dropEdit.SetWindowText("(drop a file here)");
    m_tree.EnableImages();
    m_tree.PopulateTree(folder.c_str());
    m_tree.TunnelTree(FirstSubFolder(folder).c_str());
    ShowSelection();
    return TRUE;
}

std::vector<GalleryItem> CGalleryShell::GetItems() const
{
    return {{"shell tree", m_tree.m_hWnd},
            {"file-name label", m_path.m_hWnd},
            {"file information", m_info.m_hWnd},
            {"drop edit", m_dropEdit.m_hWnd},
            {"drop list", m_dropList.m_hWnd},
            {"browse button", m_browse.m_hWnd},
            {"folder dialog button", m_choose.m_hWnd}};
}

void CGalleryShell::ShowSelection()
{
    CString strFolder;
    if (!m_tree.GetSelectedFolderPath(strFolder))
    {
        // Nothing of the folder shown before may stay.
        m_path.SetWindowText("");
        CString strText;
        strText.Format("No path for \"%s\"",
                       static_cast<LPCSTR>(m_tree.GetItemText(m_tree.GetSelectedItem())));
        m_info.SetWindowText(strText);
        return;
    }
    m_path.SetWindowText(strFolder);
    CSHFileInfo info(strFolder);
    CString strText;
    strText.Format("Type: %s\nName: %s\nChanged: %s", static_cast<LPCSTR>(info.GetDescription()),
                   static_cast<LPCSTR>(info.GetDisplayName()),
                   static_cast<LPCSTR>(info.GetLastWriteTime()));
    m_info.SetWindowText(strText);
}

BOOL CGalleryShell::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    const BOOL bDone = CWnd::OnNotify(wParam, lParam, pResult);
    const auto* pHeader = reinterpret_cast<const NMHDR*>(lParam);
    if (pHeader->idFrom == kTreeId && pHeader->code == TVN_SELCHANGEDA)
        ShowSelection();
    return bDone;
}

LRESULT CGalleryShell::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_GETFONT)
        return reinterpret_cast<LRESULT>(m_font.GetSafeHandle());
    return CWnd::WindowProc(message, wParam, lParam);
}

void CGalleryShell::OnBrowse()
{
    CString strFolder;
    m_tree.GetSelectedFolderPath(strFolder);
    CSHFileInfo info(strFolder);
    info.m_strBrowseTitle = "Choose a folder to show";
    if (info.BrowseForFolder(this))
        m_tree.PopulateTree(info.m_szDisplayName);
}

void CGalleryShell::OnChoose()
{
    CString strFolder;
    CFolderDialog dialog(&strFolder, nullptr, nullptr, this);
    if (dialog.DoModal() == IDOK)
        m_tree.PopulateTree(strFolder);
}
