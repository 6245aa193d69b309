// A control bar the user sizes by dragging its inner edges. Docked, it
// shares its row with the other sizing bars there: the first of them shares
// the row's length out among them, none below its minimum, and gives them
// all the thickest one's thickness. A gripper with two buttons (hide the
// bar, maximise it in its row and back) lies along its leading edge; a
// floating bar is sized by its mini frame. Every sizing bar with a window is
// on one process-wide list, in creation order, through which their sizes go
// to the host's profile and back.
#pragma once

#include "AfxWin.h"
#include "ZentiqExport.h"

#include <functional>
#include <vector>

class ZENTIQ_API CSizeControlBar : public CControlBar
{
    DECLARE_DYNAMIC(CSizeControlBar)

public:
    CSizeControlBar();
    ~CSizeControlBar() override;

    // All three sizes (docked along a horizontal side, along a vertical one,
    // floating) start as sizeDefault.
    virtual BOOL Create(LPCSTR lpszWindowName, CWnd* pParentWnd, CSize sizeDefault, UINT nID,
                        DWORD dwStyle = WS_CHILD | WS_VISIBLE | CBRS_TOP);

    // The sizes under "<profile>-SCBar-<id>"; none is read below the
    // minimum, a missing one stays as it is.
    virtual void LoadState(LPCSTR lpszProfileName);
    virtual void SaveState(LPCSTR lpszProfileName);
    static void GlobalLoadState(LPCSTR lpszProfileName);
    static void GlobalSaveState(LPCSTR lpszProfileName);
    // The bar at a position of the process-wide list; a position outside it
    // throws CInvalidArgException.
    static CSizeControlBar* GetDockedControlBar(int nPos);

    void ShowFrameControls(BOOL bShowGripper = TRUE, BOOL bShowButtons = TRUE);
    // Docked at no side counts as floating.
    BOOL IsFloating() const;
    BOOL IsHorzDocked() const;
    BOOL IsVertDocked() const;
    BOOL IsTopDocked() const;
    BOOL IsBottomDocked() const;
    BOOL IsLeftDocked() const;
    BOOL IsRightDocked() const;
    // Whether the edge being dragged lies between two bars of the row (it
    // moves along the row) rather than facing the view.
    BOOL IsSideTracking() const;
    // The extent a minimised bar keeps along its row: its frame, its gripper
    // and what its client area must show.
    int GetMinExt() const;

    // The bar's extent along its row: Maximize gives it nExt, Minimize the
    // minimum extent, Normalize the extent it had before either.
    void Maximize(int nExt);
    void Minimize();
    void Normalize();
    // The bar takes its row's length but the other sizing bars' minimum
    // extents, and those keep only that; Normalize(pBar) brings every
    // visible sizing bar back. Both lay the frame out again.
    static void Maximize(CSizeControlBar* pBar);
    static void Normalize(CSizeControlBar* pBar);
    BOOL IsMaximized() const { return m_bMaximized; }
    // Lays the bar's frame out again: each row's first sizing bar places
    // its row.
    void CalcSizeBarLayout();
    // The window that fills the bar's child area.
    void SetChild(CWnd* pWnd);

    CSize CalcFixedLayout(BOOL bStretch, BOOL bHorz) override;
    CSize CalcDynamicLayout(int nLength, DWORD dwMode) override;
    // Brings the buttons' pressed and raised states up to date.
    void OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHandler) override;

protected:
    // One of the two buttons on the gripper.
    struct CaptionButton
    {
        char chGlyph;
        UINT nHitTest;
        CRect rect; // window coordinates
        BOOL bPushed = FALSE;
        BOOL bRaised = FALSE;
    };

    virtual void GetChildRect(CRect& rect);
    // nHitTest names the edge; point is on the screen.
    virtual void StartTracking(UINT nHitTest, CPoint point);
    virtual void StopTracking();
    virtual void OnTrackUpdateSize(CPoint& point);
    // The halftone line of the edge's future place, drawn twice it is gone.
    virtual void OnTrackInvertTracker();
    virtual void NcPaintGripper(CDC* pDC, CRect rcClient);
    // Every sizing bar of the row takes this bar's thickness.
    virtual void AlignControlBars();
    // What the client area must hold to keep the bar usable docked along a
    // horizontal side or a vertical one (a caption strip, a row of tabs):
    // no neighbour in the row squeezes the bar below that.
    virtual CSize GetMinClientSize(BOOL bHorz) const;

    CSize m_szHorz{200, 200};
    CSize m_szVert{200, 200};
    CSize m_szFloat{200, 200};
    CSize m_szMin{33, 32};
    int m_cxEdge = 5;
    UINT m_nDockBarID = 0;
    DWORD m_dwEdges = 0;
    DWORD m_dwSCBStyle = 0;
    BOOL m_bShowGripper = TRUE;
    BOOL m_bShowButtons = TRUE;
    BOOL m_bTracking = FALSE;
    UINT m_htEdge = 0;
    CSize m_szOld;
    int m_nNeighbourOld = 0;
    CPoint m_ptOld;
    int m_nTrackSizeMin = 0;
    int m_nTrackSizeMax = 0;
    int m_nTrackSize = 0;
    BOOL m_bDragShowContent = TRUE;
    BOOL m_bMaximized = FALSE;
    BOOL m_bMinimized = FALSE;
    CSize m_szNormal{200, 200};
    int m_nMaxExt = 100;
    int m_nMinExt = 4;
    CWnd* m_pChild = nullptr;
    COLORREF m_clrBtnHilight;
    COLORREF m_clrBtnShadow;
    COLORREF m_clrBtnFace;
    CaptionButton m_biHide{'r', HTCLOSE, {}};
    CaptionButton m_biMax{'b', HTMINBUTTON, {}};

    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnDestroy();
    afx_msg void OnNcCalcSize(BOOL bCalcValidRects, NCCALCSIZE_PARAMS* lpncsp);
    afx_msg void OnNcPaint();
    afx_msg UINT OnNcHitTest(CPoint point);
    afx_msg void OnNcLButtonDown(UINT nHitTest, CPoint point);
    afx_msg void OnNcLButtonUp(UINT nHitTest, CPoint point);
    afx_msg void OnNcLButtonDblClk(UINT nHitTest, CPoint point);
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
    afx_msg void OnCaptureChanged(CWnd* pWnd);
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnSysColorChange();
    afx_msg void OnSettingChange(UINT uFlags, LPCSTR lpszSection);

    DECLARE_MESSAGE_MAP()

private:
    // The visible bars of the bar's row, and the sizing ones among them.
    std::vector<CControlBar*> GetRowBars() const;
    std::vector<CSizeControlBar*> GetRowSizingBars() const;
    // Shares the row's length out (the first sizing bar does it for all).
    void NegotiateSpace(int nLengthTotal, BOOL bHorz);
    // The row's length left for the sizing bars.
    int GetRowRoomForSizingBars(int nLengthTotal, BOOL bHorz) const;
    // Length along the row and thickness across it, as docked now.
    int& AlongExtent(BOOL bHorz) { return bHorz ? m_szHorz.cx : m_szVert.cy; }
    int& AcrossExtent(BOOL bHorz) { return bHorz ? m_szHorz.cy : m_szVert.cx; }
    // The least window size docked along a horizontal side or a vertical
    // one: its frame (insets, gripper strip, edges) around the least client
    // size.
    CSize GetLeastDockedSize(BOOL bHorz) const;
    int GetMinAlong(BOOL bHorz) const;
    int GetMinAcross(BOOL bHorz) const;
    // The draggable edges (HTLEFT ... as bits 1 left, 2 right, 4 top,
    // 8 bottom; 0x10 when the bar offers edges at all) for where it is docked.
    DWORD CalcEdges() const;
    // A strip of the window rectangle (window coordinates) for an edge bit.
    CRect GetEdgeRect(DWORD dwEdge) const;
    void LayoutButtons(const CRect& rcClient);
    BOOL HasGripperStrip() const { return m_bShowGripper || m_bShowButtons; }
    void DrawButton(CDC* pDC, const CaptionButton& button) const;
    void ReadSystemSettings();
    // The frame layout again while the edge moves, or the tracker line.
    void ApplyTrackSize(int nSize);
    CSizeControlBar* GetTrackNeighbour() const;
    void LeaveBarList();
    // The six sizes the profile keeps, by entry name, with their minimum.
    void ForEachProfileSize(
        const std::function<void(const char* pszEntry, LONG& nValue, LONG nMinimum)>& fnEach);
};
