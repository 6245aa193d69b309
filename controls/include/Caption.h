// A static control drawn as a caption banner for panels and docking bars:
// a raised frame on the button face, an optional inner banner, the window
// text in the caption font and an optional small icon at the right.
#pragma once

#include "AfxWin.h"
#include "ZentiqExport.h"

class ZENTIQ_API CCaption : public CStatic
{
public:
    CCaption();
    ~CCaption() override;

    // Without it the frame's bottom edge, but for its corners, is the face.
    void ShowNoBorder(int bNoBorder);
    // The text and the icon (null: none), drawn at once.
    void SetCaptionText(LPCSTR lpszText, HICON hIcon);
    void PaintBackground(const CRect& rect, CDC* pDC);
    void PaintBanner(const CRect& rect, CDC* pDC);

    COLORREF m_clrBtnHilight = 0;
    COLORREF m_clrBtnShadow = 0;
    COLORREF m_clrBtnFace = 0;
    // The caller's banner and text colours, banner inset and font (null:
    // the caption font).
    COLORREF m_clrBanner = 0;
    COLORREF m_clrText = 0;
    int m_nBannerInset = 0;
    CFont* m_pFont = nullptr;

protected:
    afx_msg void OnPaint();
    // Its edges and its icon stand by its sides: all of it is painted again.
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnSysColorChange();

    HICON m_hIcon = nullptr;
    int m_bNoBorder = TRUE;
    CFont m_fontCaption;

    DECLARE_MESSAGE_MAP()

private:
    void ReadColours();
};
