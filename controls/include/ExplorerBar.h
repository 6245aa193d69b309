// A sizing bar with a caption strip that shows its title and a close button
// in place of the gripper and its buttons. Floating, its mini frame's
// caption does that work and the child fills the bar.
#pragma once

#include "ButtonEx.h"
#include "Caption.h"
#include "SizeControlBar.h"
#include "ZentiqExport.h"

class ZENTIQ_API CExplorerBar : public CSizeControlBar
{
    DECLARE_DYNAMIC(CExplorerBar)

public:
    CExplorerBar();
    ~CExplorerBar() override;

    using CSizeControlBar::Create;
    virtual BOOL Create(CWnd* pParentWnd, UINT nID, LPCSTR lpszTitle,
                        CSize sizeDefault = CSize(200, 200),
                        DWORD dwStyle = WS_CHILD | WS_VISIBLE | CBRS_TOP);

protected:
    CImageList m_ImageList;
    CCaption m_Caption;
    CButtonEx m_btnClose;
    CString m_strTitle;

    // Below the caption strip docked, the client area but 2 pixels floating.
    void GetChildRect(CRect& rect) override;
    // The caption strip with its close button, and the gap below it.
    CSize GetMinClientSize(BOOL bHorz) const override;
    // The caption strip and the close button along the top while docked.
    void LayoutCaption();
    // Where the caption strip starts, docked along a vertical side or not.
    static int GetCaptionTop(BOOL bVertDocked);

    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnCloseButton();

    DECLARE_MESSAGE_MAP()
};
