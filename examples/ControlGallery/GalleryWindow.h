// The control gallery: one window holding every control of the platform
// layer and of the control library, each in a typical state, for a person
// to look at. The program shows it on the X display; the tests build it
// headless and keep its pictures.
#pragma once

#include "AfxListCtrl.h"
#include "AfxWin.h"
#include "ButtonEx.h"
#include "ColorCombo.h"
#include "CreditStatic.h"
#include "CustomButton.h"
#include "DIBStatic.h"
#include "DatePicker.h"
#include "FlatEdit.h"
#include "ImagePad.h"
#include "Label.h"
#include "MaskEdit.h"
#include "MenuButton.h"
#include "ScrollPict.h"
#include "SinusLabel.h"
#include "SnakeCtrl.h"
#include "ThreeDText.h"

#include <memory>
#include <vector>

// A control of the gallery, by the name it is shown under.
struct GalleryItem
{
    const char* pszName;
    HWND hWnd;
};

// The command of the menu item and button that open the property sheet.
constexpr UINT ID_GALLERY_SHEET = 40001;
// The command of the menu item that opens the window of lists.
constexpr UINT ID_GALLERY_LISTS = 40002;
// The command of the menu item that opens the frame with the library's bars.
constexpr UINT ID_GALLERY_FRAME = 40003;

// The command of the menu item that opens the page of shell widgets.
constexpr UINT ID_GALLERY_SHELL = 40004;

// The command of the menu item that prints the grid through the print dialog.
constexpr UINT ID_GALLERY_PRINT_GRID = 40040;
// The command of the menu item that loads the grid from its text file.
constexpr UINT ID_GALLERY_LOAD_GRID = 40041;

class CGalleryListsWindow;
class CGalleryFrame;
// The command of the menu item that opens the web and text controls.
constexpr UINT ID_GALLERY_WEB = 40005;
class CGalleryShell;
class CGalleryDocking;
class CGridCtrl;

class CGalleryWindow : public CWnd
{
public:
    CGalleryWindow();
    ~CGalleryWindow() override;

    // The top-level window with every control; FALSE when any fails.
    BOOL CreateGallery();
    std::vector<GalleryItem> GetItems() const;
    // The property sheet of the gallery, modal.
    INT_PTR ShowPropertySheet();
    // Stops the controls that move by themselves.
    void StopAnimations();
    // The frame with the library's toolbar, status bar and captions.
    CGalleryFrame* OpenBarFrame();
    // The window of lists and folder bars, made the first time; null when
    // it cannot be made.
    CGalleryListsWindow* ShowListsWindow();
    // The window of the web and text controls, opened once; null when it
    // cannot be made.
    CWnd* OpenWebWindow();
    // The page of shell widgets, its tree at the folder (the home folder
    // when null); null when it cannot be made.
    CGalleryShell* OpenShellPage(LPCSTR lpszFolder = nullptr);
    // The frame of docking bars, opened (again); null when it cannot be made.
    CGalleryDocking* OpenDockingFrame();

    CTreeCtrl m_tree;
    CTabCtrl m_tab;
    HWND m_hStatus = nullptr;

protected:
    afx_msg void OnDestroy();
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnSheet();
    afx_msg void OnBarFrame();
    afx_msg void OnLists();
    afx_msg void OnWeb();
    afx_msg void OnShell();
    afx_msg void OnDocking();
    afx_msg void OnPrintGrid();
    afx_msg void OnLoadGrid();
    afx_msg void OnExit();
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    DECLARE_MESSAGE_MAP()

private:
    BOOL CreateStandardControls();
    BOOL CreateCommonControls();
    BOOL CreateLibraryControls();
    BOOL CreateBars();
    CWnd* Add(std::unique_ptr<CWnd> pWnd, const char* pszName);
    void FillTree();
    void FillList();

    CMenu m_menu;
    CFont m_font;
    HIMAGELIST m_hImages = nullptr;
    std::vector<std::unique_ptr<CWnd>> m_owned;
    std::vector<GalleryItem> m_items;
    CToolBarCtrl m_toolbar;
    CListCtrl m_list;
    CProgressCtrl m_progress;
    CSnakeCtrl* m_pSnake = nullptr;
    CSinusLabel* m_pMarquee = nullptr;
    CCreditStatic* m_pCredits = nullptr;
    std::vector<HDIB> m_dibs;
    std::unique_ptr<CGalleryListsWindow> m_pLists;
    std::unique_ptr<CWnd> m_pWeb;
    std::unique_ptr<CGalleryShell> m_pShell;
    std::unique_ptr<CGalleryDocking> m_pDocking;
    CGridCtrl* m_pGrid = nullptr;
};
