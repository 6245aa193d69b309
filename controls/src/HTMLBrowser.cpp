#include "HTMLBrowser.h"

#include "AfxPrint.h"
#include "ControlLog.h"
#include "HTMLNesting.h"
#include "HTMLTableNesting.h"
#include "MemDC.h"
#include "PrintAbort.h"
#include "WinClock.h"
#include "WinPrint.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <exception>
#include <limits>
#include <utility>
#include <vector>

namespace
{
// Posted to the browser itself: load the page asked for.
constexpr UINT WM_HTML_LOAD = WM_USER + 1;
// Moves the web transfers along while any is on its way.
constexpr UINT_PTR kDownloadTimer = 1;
constexpr UINT kDownloadTickMs = 10;
// While parts come, laying the page out again takes at most a fifth of the
// time: the next time waits four times as long as the last one took.
constexpr DWORD kCatchUpPause = 4;
constexpr int kLineStep = 20;
constexpr int kWheelLines = 3;

std::string Escaped(const std::string& text)
{
    std::string escaped;
    for (const char ch : text)
    {
        switch (ch)
        {
        case '<':
            escaped += "&lt;";
            break;
        case '>':
            escaped += "&gt;";
            break;
        case '&':
            escaped += "&amp;";
            break;
        case '"':
            escaped += "&quot;";
            break;
        default:
            escaped += ch;
        }
    }
    return escaped;
}

std::string LowerExtension(const std::string& url)
{
    std::string path = StripFragment(url);
    path = path.substr(0, path.find('?'));
    const std::size_t nDot = path.rfind('.');
    if (nDot == std::string::npos || path.find('/', nDot) != std::string::npos)
        return {};
    std::string extension = path.substr(nDot + 1);
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char ch) { return static_cast<char>(std::tolower(ch)); });
    return extension;
}

bool IsPicture(const HTMLResponse& response)
{
    if (response.contentType.rfind("image/", 0) == 0)
        return true;
    const std::string extension = LowerExtension(response.finalUrl);
    return response.contentType.empty() && (extension == "png" || extension == "bmp");
}

std::shared_ptr<const CHTMLImage> PictureOf(const HTMLResponse& response)
{
    if (!response.bOk)
        return nullptr;
    return CHTMLImage::Decode(std::span<const std::uint8_t>(
        reinterpret_cast<const std::uint8_t*>(response.body.data()), response.body.size()));
}

bool IsPlainText(const HTMLResponse& response)
{
    if (response.contentType.rfind("text/plain", 0) == 0)
        return true;
    const std::string extension = LowerExtension(response.finalUrl);
    return response.contentType.empty() && (extension == "txt" || extension == "log");
}

// The page's document, its elements and tables nested no deeper than the
// engine takes in bounded time and stack. A page the engine throws on (a
// style sheet it cannot read) is refused, the reason logged, rather than
// leaving the view without a document.
litehtml::document::ptr MakePage(const std::string& html, CHTMLContainer& container)
{
    litehtml::document::ptr pDocument;
    try
    {
        pDocument = litehtml::document::createFromUTF8(LimitNesting(html).c_str(), &container,
                                                       &CHTMLContainer::GetContext());
    }
    catch (const std::exception& error)
    {
        LogControlFailure("MakePage", error.what());
        const std::string refusal =
            "<html><head><title>The page cannot be displayed</title></head><body>"
            "<h2>The page cannot be displayed</h2><p>It holds markup or styles the layout "
            "engine cannot read.</p></body></html>";
        return litehtml::document::createFromUTF8(refusal.c_str(), &container,
                                                  &CHTMLContainer::GetContext());
    }
    LimitTableNesting(*pDocument, kMaxHTMLTableNesting);
    return pDocument;
}

// The address of the link an element lies in, empty when none.
std::string LinkOf(litehtml::element::const_ptr pElement)
{
    for (; pElement != nullptr; pElement = pElement->parent())
    {
        const char* pszTag = pElement->get_tagName();
        const char* pszHref = pElement->get_attr("href");
        if (pszTag != nullptr && std::string(pszTag) == "a" && pszHref != nullptr)
            return pszHref;
    }
    return {};
}

// The rows the shown leaves of the laid-out page take (words, spaces,
// pictures), as top and bottom, top first.
std::vector<std::pair<int, int>> LeafRows(litehtml::document& document)
{
    std::vector<std::pair<int, int>> rows;
    std::vector<litehtml::element::ptr> pending{document.root()};
    while (!pending.empty())
    {
        const litehtml::element::ptr pElement = pending.back();
        pending.pop_back();
        if (pElement == nullptr || !pElement->is_visible())
            continue;
        const int nChildren = static_cast<int>(pElement->get_children_count());
        for (int i = 0; i < nChildren; ++i)
            pending.push_back(pElement->get_child(i));
        const litehtml::position placement = pElement->get_placement();
        if (nChildren == 0 && placement.height > 0)
            rows.emplace_back(placement.y, placement.y + placement.height);
    }
    std::sort(rows.begin(), rows.end());
    return rows;
}

// Where each printed page starts: a page holds the page height, but ends
// above a line or picture it would cut in two, unless that one is taller
// than a page.
std::vector<int> PageStarts(litehtml::document& document, int nPageHeight)
{
    const std::vector<std::pair<int, int>> rows = LeafRows(document);
    std::vector<int> starts;
    for (int nStart = 0; starts.empty() || nStart < document.height();)
    {
        starts.push_back(nStart);
        int nEnd = nStart + nPageHeight;
        // Leaves that begin on the page, below its top.
        const auto first = std::upper_bound(
            rows.begin(), rows.end(), std::make_pair(nStart, std::numeric_limits<int>::max()));
        for (auto it = first; it != rows.end() && it->first < nEnd;)
        {
            const bool bCut = it->second > nEnd && it->second - it->first <= nPageHeight;
            // Ending higher may cut a leaf above the first one cut: look again.
            nEnd = bCut ? it->first : nEnd;
            it = bCut ? first : it + 1;
        }
        nStart = nEnd;
    }
    return starts;
}
} // namespace

BEGIN_MESSAGE_MAP(CHTMLBrowser, CWnd)
ON_WM_PAINT()
ON_WM_ERASEBKGND()
ON_WM_SIZE()
ON_WM_MOUSEMOVE()
ON_WM_LBUTTONDOWN()
ON_WM_LBUTTONUP()
ON_WM_SETCURSOR()
ON_WM_VSCROLL()
ON_WM_HSCROLL()
ON_WM_MOUSEWHEEL()
ON_WM_KEYDOWN()
ON_WM_GETDLGCODE()
ON_WM_TIMER()
ON_MESSAGE(WM_HTML_LOAD, OnLoadPending)
END_MESSAGE_MAP()

CHTMLBrowser::CHTMLBrowser(CHTMLView& view)
    : m_view(view), m_pImages(std::make_shared<HTMLImageCache>())
{
}

CHTMLBrowser::~CHTMLBrowser()
{
    *m_pAlive = false;
    m_pDocument.reset();
    if (m_hWnd != nullptr)
        DestroyWindow();
}

BOOL CHTMLBrowser::Create(CWnd* pParent, const CRect& rect)
{
    const LPCSTR lpszClass = AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursorA(nullptr, IDC_ARROW));
    return CreateEx(0, lpszClass, HTMLBROWSER_WINDOW_NAME,
                    WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | WS_HSCROLL, rect, pParent,
                    AFX_IDW_PANE_FIRST);
}

CHTMLContainer::Callbacks CHTMLBrowser::MakeCallbacks(bool bScreen)
{
    // The printed page has what the screen has, without waiting for more.
    CHTMLContainer::Callbacks callbacks;
    callbacks.sheet =
        [this, bScreen](const std::string& url, std::string& text, std::string& finalUrl)
    { return GetSheet(url, text, finalUrl, bScreen); };
    if (!bScreen)
        return callbacks;
    callbacks.picture = [this](const std::string& url) { AskPicture(url); };
    callbacks.onAnchorClick = [this](const std::string& url)
    { Navigate(url, 0, std::string(), std::string(), {}); };
    callbacks.onCursor = [this](const std::string& cursor) { m_hoverCursor = cursor; };
    callbacks.onCaption = [this](const std::string& title) { m_title = title; };
    return callbacks;
}

bool CHTMLBrowser::Fetch(const HTMLRequest& request, HTMLResponse& response,
                         CHTMLDownloads::Done done)
{
    if (m_bOffline || !IsWebURL(request.url))
    {
        response = FetchURL(request);
        return true;
    }
    m_downloads.Start(request, std::move(done));
    SetTimer(kDownloadTimer, kDownloadTickMs, nullptr);
    return false;
}

void CHTMLBrowser::OnTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent != kDownloadTimer)
    {
        CWnd::OnTimer(nIDEvent);
        return;
    }
    const std::shared_ptr<bool> pAlive = m_pAlive;
    m_downloads.Poll();
    // The host may have ended the browser from within an event.
    if (!*pAlive)
        return;
    CatchUp(false);
    if (!m_downloads.IsBusy() && !m_bRebuildDue && !m_bLayoutDue)
        KillTimer(kDownloadTimer);
}

void CHTMLBrowser::CatchUp(bool bNow)
{
    const DWORD dwStart = ::GetTickCount();
    if ((!m_bRebuildDue && !m_bLayoutDue) || (!bNow && dwStart - m_dwCaughtUp < m_dwPause))
        return;
    const bool bRebuild = m_bRebuildDue;
    m_bRebuildDue = false;
    m_bLayoutDue = false;
    if (bRebuild)
        Rebuild();
    else
    {
        Layout();
        Invalidate(FALSE);
    }
    m_dwCaughtUp = ::GetTickCount();
    m_dwPause = kCatchUpPause * (m_dwCaughtUp - dwStart);
}

bool CHTMLBrowser::GetSheet(const std::string& url, std::string& text, std::string& finalUrl,
                            bool bAsk)
{
    auto it = m_sheets.find(url);
    if (it == m_sheets.end())
    {
        if (!bAsk || m_sheetsOnTheWay.count(url) != 0)
            return false;
        HTMLRequest request;
        request.url = url;
        HTMLResponse response;
        if (!Fetch(request, response,
                   [this, url](HTMLResponse answer) { OnSheetArrived(url, std::move(answer)); }))
        {
            m_sheetsOnTheWay.insert(url);
            return false;
        }
        it = m_sheets.emplace(url, std::move(response)).first;
    }
    if (!it->second.bOk)
        return false;
    text = it->second.body;
    finalUrl = it->second.finalUrl;
    return true;
}

void CHTMLBrowser::OnSheetArrived(const std::string& url, HTMLResponse response)
{
    m_sheetsOnTheWay.erase(url);
    m_bRebuildDue = m_bRebuildDue || response.bOk;
    m_sheets[url] = std::move(response);
    CompleteWhenWhole();
}

void CHTMLBrowser::AskPicture(const std::string& url)
{
    if (m_picturesOnTheWay.count(url) != 0)
        return;
    HTMLRequest request;
    request.url = url;
    HTMLResponse response;
    if (Fetch(request, response,
              [this, url](HTMLResponse answer) { OnPictureArrived(url, answer); }))
        (*m_pImages)[url] = PictureOf(response);
    else
        m_picturesOnTheWay.insert(url);
}

void CHTMLBrowser::OnPictureArrived(const std::string& url, const HTMLResponse& response)
{
    m_picturesOnTheWay.erase(url);
    (*m_pImages)[url] = PictureOf(response);
    m_bLayoutDue = true;
    CompleteWhenWhole();
}

void CHTMLBrowser::Navigate(const std::string& url, DWORD dwFlags, const std::string& frame,
                            const std::string& headers, std::vector<std::uint8_t> postData)
{
    CByteArray posted;
    for (const std::uint8_t by : postData)
        posted.Add(by);
    BOOL bCancel = FALSE;
    m_view.BeforeNavigate2(url.c_str(), dwFlags, frame.c_str(), posted, headers.c_str(), &bCancel);
    if (bCancel)
        return;
    AbandonLoad();
    auto pPending = std::make_unique<Pending>();
    pPending->request.url = url;
    pPending->request.headers = headers;
    pPending->request.postData = std::move(postData);
    pPending->frame = frame;
    pPending->history = (dwFlags & navNoHistory) != 0 ? enHistory::Stay : enHistory::Add;
    m_pending = std::move(pPending);
    m_readyState = READYSTATE_LOADING;
    PostMessage(WM_HTML_LOAD);
}

void CHTMLBrowser::MoveInHistory(int nDelta)
{
    const int nTarget = m_nCurrent + nDelta;
    if (nTarget < 0 || nTarget >= static_cast<int>(m_history.size()))
        return;
    const std::string url = m_history[static_cast<std::size_t>(nTarget)];
    Navigate(url, navNoHistory, std::string(), std::string(), {});
    if (m_pending != nullptr && m_pending->request.url == url)
    {
        m_pending->history = enHistory::Move;
        m_pending->nTarget = nTarget;
    }
}

void CHTMLBrowser::GoBack()
{
    MoveInHistory(-1);
}

void CHTMLBrowser::GoForward()
{
    MoveInHistory(1);
}

void CHTMLBrowser::Refresh()
{
    if (m_url.empty())
        return;
    AbandonLoad();
    auto pPending = std::make_unique<Pending>();
    pPending->request.url = m_url;
    pPending->history = enHistory::Stay;
    m_pending = std::move(pPending);
    m_readyState = READYSTATE_LOADING;
    PostMessage(WM_HTML_LOAD);
}

void CHTMLBrowser::Stop()
{
    if (!IsBusy())
        return;
    AbandonLoad();
    m_readyState = HasDocument() ? READYSTATE_COMPLETE : READYSTATE_UNINITIALIZED;
}

void CHTMLBrowser::AbandonLoad()
{
    m_pending.reset();
    // A rebuild of the page being dropped would ask again for the parts let
    // go here, or, after the next load let go of the sheets, for the sheets.
    // Nor may it run here: a clicked link drops the load from within the
    // engine's handling of the click. What came stays due for a layout.
    m_bRebuildDue = false;
    m_downloads.CancelAll();
    m_sheetsOnTheWay.clear();
    m_picturesOnTheWay.clear();
    // The host saw the download begin; it sees it end.
    if (m_loading != nullptr)
    {
        m_loading.reset();
        m_view.OnDownloadComplete();
    }
}

LRESULT CHTMLBrowser::OnLoadPending(WPARAM, LPARAM)
{
    if (m_pending != nullptr)
        Load(std::move(m_pending));
    return 0;
}

void CHTMLBrowser::Load(std::unique_ptr<Pending> pPending)
{
    m_readyState = READYSTATE_LOADING;
    m_sheets.clear();
    m_loading = std::move(pPending);
    m_view.OnDownloadBegin();
    m_view.OnProgressChange(0, 100);
    HTMLResponse response;
    // The host may have gone elsewhere from within those events.
    if (m_loading != nullptr &&
        Fetch(m_loading->request, response, [this](HTMLResponse answer) { OnPageArrived(answer); }))
        OnPageArrived(response);
}

void CHTMLBrowser::OnPageArrived(const HTMLResponse& response)
{
    const std::string asked = m_loading->request.url;
    if (!response.bOk)
    {
        // Ended here: the host may go elsewhere from within the event.
        const std::unique_ptr<Pending> pFailed = std::move(m_loading);
        BOOL bCancel = FALSE;
        m_view.NavigateError(asked.c_str(), pFailed->frame.c_str(), response.nError, &bCancel);
        if (!bCancel)
            ShowError(asked, response.nError);
        m_url = asked;
        RecordHistory(*pFailed);
        m_readyState = READYSTATE_COMPLETE;
        m_view.OnProgressChange(-1, 100);
        m_view.OnDownloadComplete();
        return;
    }
    ShowPage(response);
    ScrollToFragment(FragmentOf(asked));
    m_url = response.finalUrl;
    RecordHistory(*m_loading);
    m_loading->bShown = true;
    m_readyState = READYSTATE_INTERACTIVE;
    const std::string url = m_url;
    m_view.NavigateComplete2(url.c_str());
    m_view.OnTitleChange(m_title.empty() ? url.c_str() : m_title.c_str());
    m_view.OnCommandStateChange(CSC_NAVIGATEBACK, CanGoBack());
    m_view.OnCommandStateChange(CSC_NAVIGATEFORWARD, CanGoForward());
    CompleteWhenWhole();
}

void CHTMLBrowser::CompleteWhenWhole()
{
    if (m_loading == nullptr || !m_loading->bShown || !m_sheetsOnTheWay.empty() ||
        !m_picturesOnTheWay.empty())
        return;
    // The host sees the whole page when told it is complete.
    CatchUp(true);
    // Built with the sheets now in, the page may ask for their pictures and
    // imports; their arrival comes back here.
    if (!m_sheetsOnTheWay.empty() || !m_picturesOnTheWay.empty())
        return;
    m_loading.reset();
    m_view.OnProgressChange(-1, 100);
    m_view.OnDownloadComplete();
    m_readyState = READYSTATE_COMPLETE;
    const std::string url = m_url;
    m_view.DocumentComplete(url.c_str());
}

void CHTMLBrowser::RecordHistory(const Pending& pending)
{
    switch (pending.history)
    {
    case enHistory::Add:
        m_history.resize(static_cast<std::size_t>(m_nCurrent + 1));
        m_history.push_back(m_url);
        m_nCurrent = static_cast<int>(m_history.size()) - 1;
        break;
    case enHistory::Move:
        m_nCurrent = pending.nTarget;
        m_history[static_cast<std::size_t>(m_nCurrent)] = m_url;
        break;
    case enHistory::Stay:
        if (m_nCurrent < 0)
        {
            m_history.push_back(m_url);
            m_nCurrent = 0;
        }
        break;
    }
}

void CHTMLBrowser::ShowPage(const HTMLResponse& response)
{
    if (IsPicture(response))
    {
        // Shown from the bytes in hand, not fetched again.
        (*m_pImages)[response.finalUrl] = PictureOf(response);
        Show("<html><body><img src=\"" + Escaped(response.finalUrl) + "\"></body></html>",
             response.finalUrl);
    }
    else if (IsPlainText(response))
        Show("<html><body><pre>" + Escaped(response.body) + "</pre></body></html>",
             response.finalUrl);
    else
        Show(response.body, response.finalUrl);
}

void CHTMLBrowser::ShowError(const std::string& url, unsigned long nError)
{
    char szError[64];
    if (nError < 1000)
        std::snprintf(szError, sizeof(szError), "HTTP status %lu", nError);
    else
        std::snprintf(szError, sizeof(szError), "no such page or server (0x%08lX)", nError);
    Show("<html><head><title>The page cannot be displayed</title></head><body>"
         "<h2>The page cannot be displayed</h2><p>" +
             Escaped(url) + "</p><p>" + szError + "</p></body></html>",
         std::string());
}

void CHTMLBrowser::Show(const std::string& html, const std::string& baseUrl)
{
    m_title.clear();
    m_hoverCursor.clear();
    m_xScroll = 0;
    m_yScroll = 0;
    MakeDocument(html, baseUrl);
    Invalidate(FALSE);
}

void CHTMLBrowser::Rebuild()
{
    // Copies: the document is made from them while they are replaced.
    const std::string html = m_source;
    const std::string baseUrl = m_sourceBase;
    MakeDocument(html, baseUrl);
    Invalidate(FALSE);
}

void CHTMLBrowser::MakeDocument(const std::string& html, const std::string& baseUrl)
{
    auto pContainer = std::make_unique<CHTMLContainer>(MakeCallbacks(true), m_pImages, false);
    pContainer->SetBaseURL(baseUrl);
    CRect client;
    GetClientRect(&client);
    pContainer->SetViewport(client.Width(), client.Height());
    auto pDocument = MakePage(html, *pContainer);
    // The old document gives its fonts back to its own container first.
    m_pDocument = std::move(pDocument);
    m_pContainer = std::move(pContainer);
    m_source = html;
    m_sourceBase = baseUrl;
    // Laid out now with every part in hand.
    m_bRebuildDue = false;
    m_bLayoutDue = false;
    Layout();
}

void CHTMLBrowser::Layout()
{
    if (m_pDocument == nullptr || m_hWnd == nullptr)
        return;
    CRect client;
    GetClientRect(&client);
    m_pContainer->SetViewport(client.Width(), client.Height());
    m_pDocument->media_changed();
    m_pDocument->render(std::max(client.Width(), 1));
    UpdateScrollBars();
    // Scroll bars that came or went changed the width to lay out in.
    CRect after;
    GetClientRect(&after);
    if (after.Width() != client.Width())
    {
        m_pContainer->SetViewport(after.Width(), after.Height());
        m_pDocument->render(std::max(after.Width(), 1));
        UpdateScrollBars();
    }
}

void CHTMLBrowser::UpdateScrollBars()
{
    CRect client;
    GetClientRect(&client);
    const int nHeight = m_pDocument != nullptr ? m_pDocument->height() : 0;
    const int nWidth = m_pDocument != nullptr ? m_pDocument->width() : 0;
    m_yScroll = std::clamp(m_yScroll, 0, std::max(0, nHeight - client.Height()));
    m_xScroll = std::clamp(m_xScroll, 0, std::max(0, nWidth - client.Width()));
    SCROLLINFO info{sizeof(SCROLLINFO),    SIF_ALL,   0, nHeight - 1,
                    UINT(client.Height()), m_yScroll, 0};
    SetScrollInfo(SB_VERT, &info, TRUE);
    info.nMax = nWidth - 1;
    info.nPage = UINT(client.Width());
    info.nPos = m_xScroll;
    SetScrollInfo(SB_HORZ, &info, TRUE);
}

void CHTMLBrowser::ScrollTo(int x, int y)
{
    const int xOld = m_xScroll;
    const int yOld = m_yScroll;
    m_xScroll = x;
    m_yScroll = y;
    UpdateScrollBars();
    if (m_xScroll != xOld || m_yScroll != yOld)
        Invalidate(FALSE);
}

void CHTMLBrowser::ScrollToFragment(const std::string& fragment)
{
    const bool bPlainName =
        !fragment.empty() &&
        std::all_of(fragment.begin(), fragment.end(),
                    [](unsigned char ch) { return std::isalnum(ch) || ch == '_' || ch == '-'; });
    if (!bPlainName || m_pDocument == nullptr || m_pDocument->root() == nullptr)
        return;
    litehtml::element::ptr pTarget = m_pDocument->root()->select_one("#" + fragment);
    if (pTarget == nullptr)
        pTarget = m_pDocument->root()->select_one("a[name=" + fragment + "]");
    if (pTarget != nullptr)
        ScrollTo(m_xScroll, pTarget->get_placement().y);
}

void CHTMLBrowser::OnPaint()
{
    CPaintDC dc(this);
    CMemDC memDC(&dc);
    CRect client;
    GetClientRect(&client);
    memDC.FillSolidRect(&client, RGB(255, 255, 255));
    if (m_pDocument != nullptr)
        m_pContainer->Draw(*m_pDocument, memDC.GetSafeHdc(), m_xScroll, m_yScroll, client);
}

BOOL CHTMLBrowser::OnEraseBkgnd(CDC*)
{
    return TRUE;
}

void CHTMLBrowser::OnSize(UINT nType, int cx, int cy)
{
    CWnd::OnSize(nType, cx, cy);
    Layout();
    Invalidate(FALSE);
}

void CHTMLBrowser::OnMouseMove(UINT nFlags, CPoint point)
{
    CWnd::OnMouseMove(nFlags, point);
    if (m_pDocument == nullptr)
        return;
    litehtml::position::vector redraw;
    if (m_pDocument->on_mouse_over(point.x + m_xScroll, point.y + m_yScroll, point.x, point.y,
                                   redraw))
        Invalidate(FALSE);
    const std::string link = LinkOf(m_pDocument->get_over_element());
    m_view.OnStatusTextChange(link.empty() ? ""
                                           : ResolveURL(m_pContainer->GetBaseURL(), link).c_str());
}

void CHTMLBrowser::OnLButtonDown(UINT nFlags, CPoint point)
{
    SetFocus();
    CWnd::OnLButtonDown(nFlags, point);
    litehtml::position::vector redraw;
    if (m_pDocument != nullptr &&
        m_pDocument->on_lbutton_down(point.x + m_xScroll, point.y + m_yScroll, point.x, point.y,
                                     redraw))
        Invalidate(FALSE);
}

void CHTMLBrowser::OnLButtonUp(UINT nFlags, CPoint point)
{
    CWnd::OnLButtonUp(nFlags, point);
    // A clicked link asks for its page from in here; the page comes later,
    // so the document stays while the engine finishes the click.
    std::shared_ptr<litehtml::document> pDocument = m_pDocument;
    litehtml::position::vector redraw;
    if (pDocument != nullptr && pDocument->on_lbutton_up(point.x + m_xScroll, point.y + m_yScroll,
                                                         point.x, point.y, redraw))
        Invalidate(FALSE);
}

BOOL CHTMLBrowser::OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message)
{
    if (nHitTest != HTCLIENT)
        return CWnd::OnSetCursor(pWnd, nHitTest, message);
    ::SetCursor(::LoadCursorA(nullptr, m_hoverCursor == "pointer" ? IDC_HAND : IDC_ARROW));
    return TRUE;
}

void CHTMLBrowser::OnVScroll(UINT nSBCode, UINT nPos, CScrollBar*)
{
    CRect client;
    GetClientRect(&client);
    const int nPage = std::max(client.Height() - kLineStep, kLineStep);
    switch (nSBCode)
    {
    case SB_LINEUP:
        ScrollTo(m_xScroll, m_yScroll - kLineStep);
        break;
    case SB_LINEDOWN:
        ScrollTo(m_xScroll, m_yScroll + kLineStep);
        break;
    case SB_PAGEUP:
        ScrollTo(m_xScroll, m_yScroll - nPage);
        break;
    case SB_PAGEDOWN:
        ScrollTo(m_xScroll, m_yScroll + nPage);
        break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION:
        ScrollTo(m_xScroll, static_cast<int>(nPos));
        break;
    case SB_TOP:
        ScrollTo(m_xScroll, 0);
        break;
    case SB_BOTTOM:
        ScrollTo(m_xScroll, m_pDocument != nullptr ? m_pDocument->height() : 0);
        break;
    default:
        break;
    }
}

void CHTMLBrowser::OnHScroll(UINT nSBCode, UINT nPos, CScrollBar*)
{
    CRect client;
    GetClientRect(&client);
    const int nPage = std::max(client.Width() - kLineStep, kLineStep);
    switch (nSBCode)
    {
    case SB_LINELEFT:
        ScrollTo(m_xScroll - kLineStep, m_yScroll);
        break;
    case SB_LINERIGHT:
        ScrollTo(m_xScroll + kLineStep, m_yScroll);
        break;
    case SB_PAGELEFT:
        ScrollTo(m_xScroll - nPage, m_yScroll);
        break;
    case SB_PAGERIGHT:
        ScrollTo(m_xScroll + nPage, m_yScroll);
        break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION:
        ScrollTo(static_cast<int>(nPos), m_yScroll);
        break;
    default:
        break;
    }
}

BOOL CHTMLBrowser::OnMouseWheel(UINT, short zDelta, CPoint)
{
    ScrollTo(m_xScroll, m_yScroll - zDelta * kWheelLines * kLineStep / WHEEL_DELTA);
    return TRUE;
}

void CHTMLBrowser::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    switch (nChar)
    {
    case VK_UP:
        OnVScroll(SB_LINEUP, 0, nullptr);
        break;
    case VK_DOWN:
        OnVScroll(SB_LINEDOWN, 0, nullptr);
        break;
    case VK_PRIOR:
        OnVScroll(SB_PAGEUP, 0, nullptr);
        break;
    case VK_NEXT:
        OnVScroll(SB_PAGEDOWN, 0, nullptr);
        break;
    case VK_HOME:
        OnVScroll(SB_TOP, 0, nullptr);
        break;
    case VK_END:
        OnVScroll(SB_BOTTOM, 0, nullptr);
        break;
    case VK_LEFT:
        OnHScroll(SB_LINELEFT, 0, nullptr);
        break;
    case VK_RIGHT:
        OnHScroll(SB_LINERIGHT, 0, nullptr);
        break;
    default:
        CWnd::OnKeyDown(nChar, nRepCnt, nFlags);
    }
}

UINT CHTMLBrowser::OnGetDlgCode()
{
    return DLGC_WANTARROWS;
}

void CHTMLBrowser::Print(bool bPrompt)
{
    if (m_pDocument == nullptr)
        return;
    CPrintDialog dialog(FALSE);
    if (bPrompt ? dialog.DoModal() != IDOK : !dialog.GetDefaults())
        return;
    const HDC hdc = dialog.GetPrinterDC();
    if (hdc == nullptr)
        return;
    // The page is laid out as on a screen of the paper's width at 96 dpi,
    // within margins of half an inch, and drawn scaled to the printer.
    const int nDpi = std::max(GetDeviceCaps(hdc, LOGPIXELSY), 1);
    const int nMargin = nDpi / 2;
    const int nPrintWidth = GetDeviceCaps(hdc, HORZRES) - 2 * nMargin;
    const int nPrintHeight = GetDeviceCaps(hdc, VERTRES) - 2 * nMargin;
    const int nPageWidth = std::max(nPrintWidth * 96 / nDpi, 1);
    const int nPageHeight = std::max(nPrintHeight * 96 / nDpi, 1);
    CHTMLContainer container(MakeCallbacks(false), m_pImages, true);
    container.SetBaseURL(m_pContainer->GetBaseURL());
    container.SetViewport(nPageWidth, nPageHeight);
    const auto pDocument = MakePage(m_source, container);
    pDocument->render(nPageWidth);
    const std::vector<int> starts = PageStarts(*pDocument, nPageHeight);
    const std::string title = m_title.empty() ? m_url : m_title;
    DOCINFOA info{sizeof(DOCINFOA), title.c_str(), nullptr, nullptr, 0};
    // The abort procedure runs in EndPage: a cancelled job ends there.
    const CPrintAbort abort(hdc, m_hWnd);
    bool bPrinted = StartDocA(hdc, &info) > 0;
    for (std::size_t nPage = 0; nPage < starts.size() && bPrinted; ++nPage)
    {
        bPrinted = StartPage(hdc) > 0;
        const int nSaved = SaveDC(hdc);
        SetMapMode(hdc, MM_ANISOTROPIC);
        SetWindowExtEx(hdc, nPageWidth, nPageHeight, nullptr);
        SetViewportExtEx(hdc, nPrintWidth, nPrintHeight, nullptr);
        SetViewportOrgEx(hdc, nMargin, nMargin, nullptr);
        const int nHeight =
            nPage + 1 < starts.size() ? starts[nPage + 1] - starts[nPage] : nPageHeight;
        IntersectClipRect(hdc, 0, 0, nPageWidth, nHeight);
        container.Draw(*pDocument, hdc, 0, starts[nPage], RECT{0, 0, nPageWidth, nHeight});
        RestoreDC(hdc, nSaved);
        bPrinted = bPrinted && EndPage(hdc) > 0;
    }
    if (bPrinted)
        bPrinted = EndDoc(hdc) > 0;
    else
        AbortDoc(hdc);
    if (!bPrinted)
        abort.LogFailure("CHTMLBrowser::Print");
    DeleteDC(hdc);
}
