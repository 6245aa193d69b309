// A sizing bar holding several views, one shown at a time, chosen by the
// tabs along its bottom. Views are made from run-time classes; the view
// added last is the one shown. Each tab has a tip, its view's title unless
// set otherwise.
#pragma once

#include "SizeControlBar.h"
#include "ZentiqExport.h"

#include <memory>

class CTabbedViews;

class ZENTIQ_API CTabCtrlBar : public CSizeControlBar
{
    DECLARE_DYNAMIC(CTabCtrlBar)

public:
    CTabCtrlBar();
    ~CTabCtrlBar() override;

    // A view of the class, made with the context (else one naming the class
    // and the bar's frame), in a new tab that it shows, titled with the
    // label's first 32 bytes (never within a character); FALSE when the view
    // cannot be made.
    BOOL AddView(LPCSTR lpszLabel, CRuntimeClass* pViewClass, CCreateContext* pContext = nullptr);
    // Takes the view out of the bar without destroying it.
    void RemoveView(int nView);
    // Destroys the view and its tab; the view shown stays shown, or the
    // first one shows when it was the one destroyed.
    void DeleteView(int nView);
    void DeleteView(CRuntimeClass* pViewClass);
    // -1, the view shown and indices out of range change nothing.
    void SetActiveView(int nNewTab);
    void SetActiveView(CRuntimeClass* pViewClass);
    CWnd* GetActiveView() const;
    // Null out of range or when no view is of exactly that class.
    CWnd* GetView(int nView) const;
    CWnd* GetView(CRuntimeClass* pViewClass) const;
    CString GetViewName(int nView) const;
    CString GetViewName(CRuntimeClass* pViewClass) const;
    void SetViewToolTip(int nView, LPCSTR lpszLabel);
    void SetViewToolTip(CRuntimeClass* pViewClass, LPCSTR lpszLabel);
    CImageList* SetTabImageList(CImageList* pImageList);
    BOOL ModifyTabStyle(DWORD dwRemove, DWORD dwAdd, UINT nFlags = 0);

protected:
    CTabCtrl m_tabctrl;
    CToolTipCtrl* m_ToolTip = nullptr;
    CFont m_font;
    std::unique_ptr<CTabbedViews> m_pViews;
    UINT m_nNextToolTipId = 0;

    // The views fill the bar's child area but the tab rows at its bottom.
    void LayoutViews();
    // The tab rows with the views' inset around them.
    CSize GetMinClientSize(BOOL bHorz) const override;
    // Tip ids 0, 1, 2 ... in tab order, each with its text.
    void RenumberToolTips();

    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnShowWindow(BOOL bShow, UINT nStatus);
    afx_msg void OnTabSelChange(NMHDR* pNMHDR, LRESULT* pResult);

    DECLARE_MESSAGE_MAP()
};
