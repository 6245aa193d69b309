// The caption banner.
#include "Caption.h"

#include "AfxWinDC.h"
#include "WinSysMetrics.h"

namespace
{
constexpr int kTextInset = 2;
constexpr int kTextIndent = 8;
constexpr int kIconFromRight = 21;
constexpr int kIconDrop = 2;
} // namespace

BEGIN_MESSAGE_MAP(CCaption, CStatic)
ON_WM_PAINT()
ON_WM_SIZE()
ON_WM_SYSCOLORCHANGE()
END_MESSAGE_MAP()

CCaption::CCaption()
{
    ReadColours();
    m_clrBanner = m_clrBtnFace;
    NONCLIENTMETRICS metrics{};
    metrics.cbSize = sizeof(metrics);
    if (::SystemParametersInfoA(SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0))
        m_fontCaption.CreateFontIndirect(&metrics.lfCaptionFont);
}

CCaption::~CCaption() = default;

void CCaption::ReadColours()
{
    m_clrBtnHilight = ::GetSysColor(COLOR_BTNHIGHLIGHT);
    m_clrBtnShadow = ::GetSysColor(COLOR_BTNSHADOW);
    m_clrBtnFace = ::GetSysColor(COLOR_BTNFACE);
}

void CCaption::ShowNoBorder(int bNoBorder)
{
    m_bNoBorder = bNoBorder;
    if (m_hWnd != nullptr)
        Invalidate();
}

void CCaption::SetCaptionText(LPCSTR lpszText, HICON hIcon)
{
    m_hIcon = hIcon;
    SetWindowText(lpszText);
    Invalidate();
    UpdateWindow();
}

void CCaption::PaintBackground(const CRect& rect, CDC* pDC)
{
    pDC->FillSolidRect(&rect, m_clrBtnFace);
    pDC->Draw3dRect(&rect, m_clrBtnHilight, m_clrBtnShadow);
    // The bottom edge gives way, but for its corners, to what lies below.
    if (!m_bNoBorder)
        pDC->FillSolidRect(rect.left + 1, rect.bottom - 1, rect.Width() - 2, 1, m_clrBtnFace);
}

void CCaption::PaintBanner(const CRect& rect, CDC* pDC)
{
    if (m_nBannerInset <= 0)
        return;
    CRect rcBanner = rect;
    rcBanner.DeflateRect(m_nBannerInset, m_nBannerInset);
    pDC->FillSolidRect(&rcBanner, m_clrBanner);
}

void CCaption::OnPaint()
{
    CPaintDC dc(this);
    CRect rect;
    GetClientRect(&rect);
    dc.SetBkMode(TRANSPARENT);
    PaintBackground(rect, &dc);
    PaintBanner(rect, &dc);
    dc.SetTextColor(m_clrText);
    CFont* pOldFont = dc.SelectObject(m_pFont != nullptr ? m_pFont : &m_fontCaption);
    CString strText;
    GetWindowText(strText);
    CRect rcText = rect;
    rcText.DeflateRect(kTextInset, kTextInset);
    rcText.OffsetRect(kTextIndent, 0);
    dc.DrawText(strText, &rcText, DT_VCENTER | DT_SINGLELINE);
    dc.SelectObject(pOldFont);
    if (m_hIcon == nullptr)
        return;
    const int cxIcon = ::GetSystemMetrics(SM_CXSMICON);
    const int cyIcon = ::GetSystemMetrics(SM_CYSMICON);
    ::DrawIconEx(dc.m_hDC, rect.right - kIconFromRight,
                 rect.top + (rect.Height() - cyIcon) / 2 + kIconDrop, m_hIcon, cxIcon, cyIcon, 0,
                 nullptr, DI_NORMAL);
}

void CCaption::OnSize(UINT nType, int cx, int cy)
{
    CStatic::OnSize(nType, cx, cy);
    Invalidate();
}

void CCaption::OnSysColorChange()
{
    ReadColours();
    Default();
    Invalidate();
}
