// The explorer bar: its caption strip, its close button with the image of
// its bitmap, and its child below them.
#include "ExplorerBar.h"

#include "ResourceRegistry.h"

#include <algorithm>

namespace
{
constexpr UINT kImagesId = 5006;
constexpr UINT kCloseId = 5000;
constexpr UINT kCaptionId = 5002;
constexpr int kImageWidth = 18;
constexpr int kImageHeight = 15;
constexpr COLORREF kImageKey = RGB(255, 0, 255);
constexpr int kCaptionHeight = 22;
// The caption strip's top docked along a vertical side (along a horizontal
// one it starts at the top).
constexpr int kCaptionDropVert = 4;
constexpr int kCloseWidth = 20;
constexpr int kCloseHeight = 17;
// From the caption's right end and its top to the close button.
constexpr int kCloseFromRight = 25;
constexpr int kCloseDrop = 3;
// Between the caption strip and the child, and around a floating child.
constexpr int kChildGap = 2;
constexpr int kFloatingInset = 2;

const ResourceFileEntry kFiles[] = {
    {RT_BITMAP, MAKEINTRESOURCE(kImagesId), "bitmaps/ZentiqExplorerBar.bmp"}};
const ResourceRegistrar kRegistrar({.files = kFiles});
} // namespace

IMPLEMENT_DYNAMIC(CExplorerBar, CSizeControlBar)

BEGIN_MESSAGE_MAP(CExplorerBar, CSizeControlBar)
ON_WM_CREATE()
ON_WM_SIZE()
ON_BN_CLICKED(kCloseId, OnCloseButton)
END_MESSAGE_MAP()

CExplorerBar::CExplorerBar()
{
    m_bShowGripper = FALSE;
    m_bShowButtons = FALSE;
}

CExplorerBar::~CExplorerBar() = default;

BOOL CExplorerBar::Create(CWnd* pParentWnd, UINT nID, LPCSTR lpszTitle, CSize sizeDefault,
                          DWORD dwStyle)
{
    m_strTitle = lpszTitle != nullptr ? lpszTitle : "";
    return CSizeControlBar::Create(m_strTitle, pParentWnd, sizeDefault, nID, dwStyle);
}

int CExplorerBar::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CSizeControlBar::OnCreate(lpCreateStruct) == -1)
        return -1;
    if (!m_Caption.Create(m_strTitle, WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, CRect(0, 0, 0, 0),
                          this, kCaptionId) ||
        !m_btnClose.Create("", WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), this, kCloseId))
        return -1;
    m_btnClose.SetShowText(FALSE);
    if (m_ImageList.Create(kImagesId, kImageWidth, 1, kImageKey))
        m_btnClose.SetIcon(m_ImageList.ExtractIcon(0), nullptr, kImageWidth, kImageHeight);
    ::SetWindowPos(m_btnClose.m_hWnd, HWND_TOP, 0, 0, 0, 0,
                   SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    return 0;
}

int CExplorerBar::GetCaptionTop(BOOL bVertDocked)
{
    return bVertDocked ? kCaptionDropVert : 0;
}

CSize CExplorerBar::GetMinClientSize(BOOL bHorz) const
{
    // The caption's left pixel, the close button with the room right of it.
    return CSize(1 + kCloseFromRight, GetCaptionTop(!bHorz) + kCaptionHeight + kChildGap);
}

void CExplorerBar::LayoutCaption()
{
    if (m_Caption.m_hWnd == nullptr)
        return;
    if (IsFloating())
    {
        m_Caption.ShowWindow(SW_HIDE);
        m_btnClose.ShowWindow(SW_HIDE);
        return;
    }
    CRect client;
    GetClientRect(&client);
    const int nTop = GetCaptionTop(IsVertDocked());
    m_Caption.MoveWindow(1, nTop, std::max(0, client.Width() - 1), kCaptionHeight);
    m_btnClose.MoveWindow(client.Width() - kCloseFromRight, nTop + kCloseDrop, kCloseWidth,
                          kCloseHeight);
    m_Caption.ShowWindow(SW_SHOWNA);
    m_btnClose.ShowWindow(SW_SHOWNA);
}

void CExplorerBar::GetChildRect(CRect& rect)
{
    GetClientRect(&rect);
    if (IsFloating())
    {
        rect.DeflateRect(kFloatingInset, kFloatingInset);
        return;
    }
    rect.top = GetCaptionTop(IsVertDocked()) + kCaptionHeight + kChildGap;
    rect.DeflateRect(1, 0, 1, 1);
    rect.bottom = std::max(rect.top, rect.bottom);
}

void CExplorerBar::OnSize(UINT nType, int cx, int cy)
{
    CSizeControlBar::OnSize(nType, cx, cy);
    LayoutCaption();
}

void CExplorerBar::OnCloseButton()
{
    if (CFrameWnd* pFrame = GetDockingFrame())
        pFrame->ShowControlBar(this, FALSE, FALSE);
}
