// A window of stacked folder bars: each folder is a bar with a label (one
// text, or a text and image per column of an optional heading) and maybe a
// child window. The selected folder's child fills the space between the
// bars up to it, at the top, and the bars after it, at the bottom (or left
// and right when the bars stand side by side). Selecting another folder
// slides the bars over; bars may carry a drop-down button, and with a
// heading the folders sort by a column.
#pragma once

#include "AfxImageList.h"
#include "AfxWin.h"
#include "SortHeaderCtrl.h"
#include "ZentiqExport.h"

#include <memory>
#include <vector>

#define FOLDERCTRL_CLASSNAME "FolderCtrl"

// The control's flags.
#define FC_SLIDE 0x0001    // selection slides the bars, else outlines move
#define FC_DROPDOWN 0x0004 // bars carry a drop-down button
#define FC_HEADER 0x0008   // a heading with columns over the bars
#define FC_VERTICAL 0x0100 // bars stacked, else side by side
#define FC_DEFAULT 0x0103

// The masks of SetFolderItem and GetFolderItem.
#define FCIF_TEXT 0x0001
#define FCIF_IMAGE 0x0002

// The codes of GetSubItemRect.
#define FCSR_BOUNDS 0
#define FCSR_ICON 1

// What HitTestEx finds.
#define FCHT_NOWHERE 0
#define FCHT_BAR 1
#define FCHT_DROPDOWN 2

// Registers the window class "FolderCtrl"; always TRUE.
ZENTIQ_API BOOL FolderCtrlRegisterClass();

class FolderItemSorter;

class ZENTIQ_API CFolderCtrl : public CWnd
{
    DECLARE_DYNCREATE(CFolderCtrl)

public:
    // One folder: its texts and images by column (the first text is the
    // label), the caller's value and child window, and where it stood
    // before the last sort.
    class ZENTIQ_API CSubFolder
    {
    public:
        CSubFolder(LPCSTR lpszText, CWnd* pChild, DWORD_PTR dwData, int nColumns);

        std::vector<CString> m_texts;
        std::vector<int> m_images; // -1: none
        DWORD_PTR m_dwData;
        CWnd* m_pChild;
        int m_nPosition = 0;

    private:
        friend class CFolderCtrl;
        friend class FolderItemSorter;
        // What the folder is compared by while a sorter runs; 0: itself.
        LPARAM m_lSortKey = 0;
    };

    CFolderCtrl();
    ~CFolderCtrl() override;
    CFolderCtrl(const CFolderCtrl&) = delete;
    CFolderCtrl& operator=(const CFolderCtrl&) = delete;

    // A null class name is "FolderCtrl".
    BOOL Create(LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                CWnd* pParentWnd, UINT nID, CCreateContext* pContext = nullptr) override;
    // Makes the heading when the control has one; FALSE (after Reset) when
    // it cannot be made.
    virtual BOOL Initialize();
    // No folders, the first selected, nothing hot, no sorting remembered.
    virtual void Reset();

    // Folders. A negative index of the getters is the selected folder.
    int AddFolder(LPCSTR lpszText, CWnd* pChild, DWORD_PTR dwData = 0);
    int AddFolder(LPCSTR lpszText, DWORD_PTR dwData = 0);
    BOOL SetFolder(int nFolder, LPCSTR lpszText, CWnd* pChild, DWORD_PTR dwData = 0);
    BOOL SetFolder(int nFolder, LPCSTR lpszText, DWORD_PTR dwData = 0);
    BOOL RemoveFolder(int nFolder);
    int GetFolderCount() const { return static_cast<int>(m_folders.size()); }
    int GetItemCount() const { return GetFolderCount(); }
    BOOL IsValidFolder(int nFolder) const { return nFolder >= 0 && nFolder < GetFolderCount(); }
    CSubFolder* GetFolderBar(int nFolder) const;
    CWnd* GetFolderChild(int nFolder = -1) const;
    CWnd* SetFolderChild(int nFolder, CWnd* pChild);
    DWORD_PTR GetFolderData(int nFolder = -1) const;
    BOOL SetFolderData(int nFolder, DWORD_PTR dwData);
    int GetSelFolder() const { return m_nSelected; }
    void SetSelFolder(int nFolder, BOOL bNotify = TRUE);

    // Columns, with a heading only.
    int InsertColumn(int nCol, LPCSTR lpszHeading, int nFormat = LVCFMT_LEFT, int nWidth = -1,
                     int nSubItem = -1);
    BOOL DeleteColumn(int nCol);
    CSortHeaderCtrl* GetHeaderCtrl();
    BOOL SetFolderItem(int nFolder, int nColumn, UINT nMask, LPCSTR lpszText, int nImage);
    BOOL GetFolderItem(int nFolder, int nColumn, UINT nMask, CString* pText, int* pImage) const;
    CString GetFolderText(int nFolder, int nColumn = 0) const;
    BOOL SetFolderText(int nFolder, int nColumn, LPCSTR lpszText);
    CString GetItemText(int nFolder, int nColumn) const { return GetFolderText(nFolder, nColumn); }
    BOOL SetItemText(int nFolder, int nColumn, LPCSTR lpszText)
    {
        return SetFolderText(nFolder, nColumn, lpszText);
    }
    int GetItemImage(int nFolder, int nColumn) const;
    BOOL IsValidFolderItem(int nFolder, int nColumn) const;
    // Text width, a space, the image's width and one pixel.
    int GetItemExtent(int nFolder, int nColumn, CDC* pDC) const;
    BOOL AutoSizeColumn(int nColumn);
    // Sorts the folders with compare(a, b, lParamSort), a and b the
    // folders (CSubFolder*); FALSE when there are none.
    BOOL SortItems(PFNLVCOMPARE pfnCompare, LPARAM lParamSort);
    void SortColumn(int nColumn, BOOL bFromHeader);
    BOOL GetItemSortState(int nColumn) const { return m_sortState.GetItemSortState(nColumn); }
    void SetItemSortState(int nColumn, BOOL bAscending)
    {
        m_sortState.SetItemSortState(nColumn, bAscending);
    }

    // Appearance.
    int GetFolderHeight() const { return m_nFolderHeight; }
    int SetFolderHeight(int nHeight);
    int CalcMinimumFolderHeight();
    CImageList* SetImageList(CImageList* pImageList);
    CImageList* GetImageList() const { return m_pImageList; }
    // The control destroys the cursor set last; the one before goes back
    // to the caller.
    HCURSOR SetFolderCursor(HCURSOR hCursor);
    DWORD GetFlag() const { return m_dwFlags; }
    void ModifyFlag(DWORD dwRemove, DWORD dwAdd, UINT nSwpFlags = 0);
    // Milliseconds a step of the selection animation; negative: none.
    void SetAnimationTickCount(int nTick) { m_nAnimationTick = nTick; }
    int GetAnimationTickCount() const { return m_nAnimationTick; }

    // Geometry, in client coordinates.
    CRect GetFolderRect() const;
    CRect GetFolderBarRect(int nFolder) const;
    CRect GetInsideRect() const;
    CRect GetDropDownRect(int nFolder) const;
    CRect GetSubItemRect(int nFolder, int nColumn, int nCode = FCSR_BOUNDS) const;
    int HitTestEx(CPoint point, int* pFolder) const;

protected:
    void PreSubclassWindow() override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnLButtonDblClk(UINT nFlags, CPoint point);
    afx_msg void OnRButtonUp(UINT nFlags, CPoint point);
    afx_msg void OnRButtonDblClk(UINT nFlags, CPoint point);
    afx_msg BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg LRESULT OnSetFont(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnGetFont(WPARAM wParam, LPARAM lParam);

    DECLARE_MESSAGE_MAP()

private:
    enum class enDropDown
    {
        Normal,
        Hot,
        Pressed,
    };

    bool IsVertical() const { return (m_dwFlags & FC_VERTICAL) != 0; }
    bool HasHeader() const { return m_header.GetSafeHwnd() != nullptr; }
    int ColumnCount() const;
    int Resolve(int nFolder) const { return nFolder < 0 ? m_nSelected : nFolder; }
    CRect BarRectFor(int nFolder, int nSelected) const;
    CRect InsideRectFor(int nSelected) const;
    CRect SubItemRectOf(const CRect& rcBar, int nColumn, int nCode) const;
    LRESULT Notify(int nCode, int nFolder, int nSubItem);
    void ShowSelectedChild();
    void LayoutChildren();
    void LayoutHeader();
    void RepaintNow();
    void SelectAfterChange(int nFolder);

    // Drawing (FolderCtrlDraw.cpp).
    void DrawState(CDC& dc, int nSelected, CWnd* pContent);
    void DrawFolderBarBackground(CDC& dc, const CRect& rcBar, bool bPushed, bool bSelected);
    void DrawFolderLabel(CDC& dc, int nFolder, const CRect& rcBar);
    void DrawColumnLabels(CDC& dc, int nFolder, const CRect& rcBar);
    void DrawDropDown(CDC& dc, const CRect& rcButton, enDropDown state);
    void DrawBar(CDC& dc, int nFolder, bool bPushed);
    void DrawChildInto(CDC& dc, CWnd* pChild, const CRect& rcInside);
    void HighlightFolder(int nFolder);
    void HighlightDropDown(int nFolder);
    void DrawHotEdges(CDC& dc, const CRect& rc, bool bHot);

    // Animation (FolderCtrlAnimate.cpp).
    void AnimateScrollFolder(int nFrom, int nTo);
    void LineScrollFolder(int nFrom, int nTo);

    // Input (FolderCtrlInput.cpp).
    bool PressAt(CPoint point, bool bDouble);
    bool NotifyHit(int nCode, CPoint point);
    bool StartTrack(int nFolder);
    void PressDropDown(int nFolder);
    void OnHeaderItemClick(const NMHEADERA& header);

    std::vector<std::unique_ptr<CSubFolder>> m_folders;
    int m_nSelected = 0;
    int m_nHotFolder = -1;
    int m_nHotDropDown = -1;
    int m_nFolderHeight = 44;
    int m_nAnimationTick = 10;
    DWORD m_dwFlags = FC_DEFAULT;
    CSortHeaderCtrl m_header;
    int m_nHeaderHeight = 0;
    CColumnSortState m_sortState;
    HCURSOR m_hFolderCursor = nullptr;
    CImageList* m_pImageList = nullptr;
    HFONT m_hFont = nullptr;
    COLORREF m_crBackground;
    COLORREF m_crWindow;
    COLORREF m_crBtnFace;
    COLORREF m_cr3DLight;
    COLORREF m_crBtnHighlight;
    COLORREF m_crBtnShadow;
    COLORREF m_cr3DDkShadow;
};
