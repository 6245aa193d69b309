// The browser of the web view: a child window that loads pages, lays them
// out and draws them through CHTMLContainer, scrolls them, follows clicked
// links, keeps the history, prints, and tells its view every event. A page
// is asked for within the call (BeforeNavigate2 may cancel it) and loaded
// from the message loop, so that the view's host sees the request before
// the page. Files and resources are read at once; a web server's page and
// the style sheets and pictures of a web page come in the background while
// the window goes on answering, the page laid out again and drawn as each
// arrives. Another navigation, Refresh or Stop drops what is on its way.
#pragma once

#include "AfxWin.h"
#include "HTMLContainer.h"
#include "HTMLDownloads.h"
#include "HTMLFetch.h"
#include "HTMLView.h"

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

// The name and id the browser window carries.
#define HTMLBROWSER_WINDOW_NAME "TestHTML"

class CHTMLBrowser : public CWnd
{
public:
    explicit CHTMLBrowser(CHTMLView& view);
    ~CHTMLBrowser() override;

    BOOL Create(CWnd* pParent, const CRect& rect);

    // A whole address (ResolveURL); BeforeNavigate2 first.
    void Navigate(const std::string& url, DWORD dwFlags, const std::string& frame,
                  const std::string& headers, std::vector<std::uint8_t> postData);
    void GoBack();
    void GoForward();
    void Refresh();
    void Stop();
    // Through the print dialog when bPrompt, else to the default printer.
    void Print(bool bPrompt);

    const std::string& GetURL() const { return m_url; }
    const std::string& GetTitle() const { return m_title; }
    bool HasDocument() const { return m_pDocument != nullptr; }
    // From the request until the page and all its parts are in.
    bool IsBusy() const { return m_pending != nullptr || m_loading != nullptr; }
    READYSTATE GetReadyState() const { return m_readyState; }
    bool CanGoBack() const { return m_nCurrent > 0; }
    bool CanGoForward() const { return m_nCurrent + 1 < static_cast<int>(m_history.size()); }
    bool m_bOffline = false;
    bool m_bSilent = false;

protected:
    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
    afx_msg BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);
    afx_msg void OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    afx_msg void OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    afx_msg BOOL OnMouseWheel(UINT nFlags, short zDelta, CPoint pt);
    afx_msg void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    afx_msg UINT OnGetDlgCode();
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    afx_msg LRESULT OnLoadPending(WPARAM wParam, LPARAM lParam);

    DECLARE_MESSAGE_MAP()

private:
    // Where a finished load leaves the history.
    enum class enHistory
    {
        Add,  // a new page after the current one
        Move, // back or forward to m_nTarget
        Stay, // a refresh
    };
    struct Pending
    {
        HTMLRequest request;
        std::string frame;
        enHistory history = enHistory::Add;
        int nTarget = 0;
        bool bShown = false; // the page is in, its parts may not be
    };

    CHTMLContainer::Callbacks MakeCallbacks(bool bScreen);
    // Files, resources and anything while offline are answered at once
    // (true, response filled); a web server's answer goes to done from the
    // message loop later (false).
    bool Fetch(const HTMLRequest& request, HTMLResponse& response, CHTMLDownloads::Done done);
    // The page's style sheet, from those in; one that is not asks for it
    // when bAsk.
    bool GetSheet(const std::string& url, std::string& text, std::string& finalUrl, bool bAsk);
    void AskPicture(const std::string& url);
    // A part that came leaves the page to be made or laid out again, once
    // for all that came meanwhile (CatchUp).
    void OnSheetArrived(const std::string& url, HTMLResponse response);
    void OnPictureArrived(const std::string& url, const HTMLResponse& response);
    // Now, or when the pause after the last time is over.
    void CatchUp(bool bNow);
    void Load(std::unique_ptr<Pending> pPending);
    void OnPageArrived(const HTMLResponse& response);
    // The events of a load whose page and parts are all in.
    void CompleteWhenWhole();
    // Drops the load in progress, and what it still waits for.
    void AbandonLoad();
    // The document of the page, made from what the server sent.
    void ShowPage(const HTMLResponse& response);
    void ShowError(const std::string& url, unsigned long nError);
    void Show(const std::string& html, const std::string& baseUrl);
    // The document made again from the page's HTML, now that a style
    // sheet is in.
    void Rebuild();
    // A new document laid out at the place scrolled to.
    void MakeDocument(const std::string& html, const std::string& baseUrl);
    void Layout();
    void UpdateScrollBars();
    void ScrollTo(int x, int y);
    void ScrollToFragment(const std::string& fragment);
    void RecordHistory(const Pending& pending);
    void MoveInHistory(int nDelta);

    CHTMLView& m_view;
    std::shared_ptr<HTMLImageCache> m_pImages;
    std::unique_ptr<CHTMLContainer> m_pContainer;
    std::shared_ptr<litehtml::document> m_pDocument;
    std::string m_source; // the page's HTML, laid out again to print
    std::string m_sourceBase;
    std::unique_ptr<Pending> m_pending; // asked for, not begun
    std::unique_ptr<Pending> m_loading; // begun, not complete
    // The page's style sheets by whole address, those that failed too.
    std::map<std::string, HTMLResponse> m_sheets;
    std::set<std::string> m_sheetsOnTheWay;
    std::set<std::string> m_picturesOnTheWay;
    bool m_bRebuildDue = false;
    bool m_bLayoutDue = false;
    DWORD m_dwCaughtUp = 0; // tick count
    DWORD m_dwPause = 0;
    // Cleared when the browser goes, for calls that outlive it.
    std::shared_ptr<bool> m_pAlive = std::make_shared<bool>(true);
    std::vector<std::string> m_history;
    int m_nCurrent = -1;
    std::string m_url;
    std::string m_title;
    std::string m_hoverCursor;
    READYSTATE m_readyState = READYSTATE_UNINITIALIZED;
    int m_xScroll = 0;
    int m_yScroll = 0;
    // Last, so that it goes first: no transfer outlives what it feeds.
    CHTMLDownloads m_downloads;
};
