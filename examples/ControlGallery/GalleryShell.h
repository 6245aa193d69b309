// The gallery's page of shell widgets, a window of its own: the folder
// tree, the selected folder's name shortened in a file-name label and its
// file information, an edit and a list that take dropped files, and buttons
// for the folder browser and the folder dialog.
#pragma once

#include "AfxWin.h"
#include "DropFileEdit.h"
#include "DropFileListCtrl.h"
#include "FileNameLabel.h"
#include "GalleryWindow.h"
#include "ShellTree.h"

#include <vector>

class CGalleryShell : public CWnd
{
public:
    CGalleryShell() = default;
    // The window goes before the controls it holds.
    ~CGalleryShell() override;

    // The page with the tree rooted at the folder (the home folder when
    // null) and tunnelled to its first sub-folder.
    BOOL CreatePage(CWnd* pOwner, LPCSTR lpszFolder);
    // The page's controls by name, for the tests.
    std::vector<GalleryItem> GetItems() const;

    CShellTree m_tree;
    CFileNameLabel m_path;
    CStatic m_info;
    CDropFileEdit m_dropEdit;
    CDropFileListCtrl m_dropList;
    CButton m_browse;
    CButton m_choose;

protected:
    afx_msg void OnBrowse();
    afx_msg void OnChoose();
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    // The page answers with its font, which the file-name label draws in.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    DECLARE_MESSAGE_MAP()

private:
    // The label and the information follow the selected folder; a folder
    // without a path (the desktop, one gone) clears them and says so.
    void ShowSelection();

    CFont m_font;
    CStatic m_dropEditLabel;
    CStatic m_dropListLabel;
};
