// A window that shows web pages: it hosts the library's browser (a child
// window with id AFX_IDW_PANE_FIRST and the name "TestHTML") over its whole
// client area and forwards the browser's methods, properties and events.
// The browser lays pages out and draws them with an HTML engine of its own,
// from "file://", "http://", "https://" and "res://" addresses, the window
// answering while a web server is slow; it keeps a history for going back
// and forward and prints through the print dialog.
// Script in pages is not run. With no browser (it could not be made) every
// call does nothing and every getter returns an empty value.
#pragma once

#include "AfxColl.h"
#include "AfxWin.h"
#include "WinShell.h"
#include "ZentiqExport.h"

#include <map>
#include <memory>

class CHTMLBrowser;

// Commands of ExecWB and QueryStatusWB.
enum OLECMDID
{
    OLECMDID_OPEN = 1,
    OLECMDID_PRINT = 6,
    OLECMDID_PRINTPREVIEW = 7,
    OLECMDID_REFRESH = 22,
    OLECMDID_STOP = 23,
};
enum OLECMDEXECOPT
{
    OLECMDEXECOPT_DODEFAULT = 0,
    OLECMDEXECOPT_PROMPTUSER = 1,
    OLECMDEXECOPT_DONTPROMPTUSER = 2,
};
enum OLECMDF
{
    OLECMDF_SUPPORTED = 0x1,
    OLECMDF_ENABLED = 0x2,
};
enum READYSTATE
{
    READYSTATE_UNINITIALIZED = 0,
    READYSTATE_LOADING = 1,
    READYSTATE_LOADED = 2,
    READYSTATE_INTERACTIVE = 3,
    READYSTATE_COMPLETE = 4,
};
// The command whose state OnCommandStateChange tells.
enum CommandStateChangeConstants
{
    CSC_UPDATECOMMANDS = -1,
    CSC_NAVIGATEFORWARD = 1,
    CSC_NAVIGATEBACK = 2,
};
// The status NavigateError gives when the page could not be had at all
// (no such file, no server); a server's refusal gives its HTTP status.
#define INET_E_RESOURCE_NOT_FOUND 0x800C0005UL

// Navigation flags.
#define navNoHistory 0x2

class ZENTIQ_API CHTMLView : public CWnd
{
    DECLARE_DYNAMIC(CHTMLView)

public:
    CHTMLView();
    ~CHTMLView() override;
    CHTMLView(const CHTMLView&) = delete;
    CHTMLView& operator=(const CHTMLView&) = delete;

    // A child window of the parent with the browser in it.
    BOOL Create(const RECT& rect, CWnd* pParentWnd, UINT nID,
                DWORD dwStyle = WS_CHILD | WS_VISIBLE);
    // The browser window, or null.
    CWnd* GetBrowserWnd() const;

    // Navigation. A relative address is taken against the page shown; a
    // plain path names a file.
    void Navigate(LPCSTR lpszURL, DWORD dwFlags = 0, LPCSTR lpszTargetFrameName = nullptr,
                  LPCSTR lpszHeaders = nullptr, LPVOID lpvPostData = nullptr,
                  DWORD dwPostDataLen = 0);
    // A shell item: the file or folder it names.
    void Navigate2(LPCITEMIDLIST pIDL, DWORD dwFlags = 0, LPCSTR lpszTargetFrameName = nullptr);
    void Navigate2(LPCSTR lpszURL, DWORD dwFlags = 0, LPCSTR lpszTargetFrameName = nullptr,
                   LPCSTR lpszHeaders = nullptr, LPVOID lpvPostData = nullptr,
                   DWORD dwPostDataLen = 0);
    void Navigate2(LPCSTR lpszURL, DWORD dwFlags, CByteArray& baPostedData,
                   LPCSTR lpszTargetFrameName = nullptr, LPCSTR lpszHeader = nullptr);
    // The page of resource lpszResource (a name) or nRes (a number) of this
    // program: "res://<program file>/<name or number>". FALSE when the
    // program's file name cannot be read.
    BOOL LoadFromResource(LPCSTR lpszResource);
    BOOL LoadFromResource(UINT nRes);
    void GoBack();
    void GoForward();
    // The home page is the empty page "about:blank"; there is no search page.
    void GoHome();
    void GoSearch();
    void Refresh();
    void Refresh2(int nLevel);
    void Stop();
    // OLECMDID_PRINT (the print dialog unless OLECMDEXECOPT_DONTPROMPTUSER),
    // OLECMDID_REFRESH and OLECMDID_STOP.
    void ExecWB(OLECMDID cmdID, OLECMDEXECOPT cmdexecopt);
    OLECMDF QueryStatusWB(OLECMDID cmdID) const;

    // Named values kept by the browser for its host.
    void PutProperty(LPCSTR lpszProperty, LPCSTR lpszValue);
    void PutProperty(LPCSTR lpszProperty, long lValue);
    void PutProperty(LPCSTR lpszProperty, short nValue);
    void PutProperty(LPCSTR lpszProperty, double dValue);
    // FALSE (and an empty value) when no such property was put.
    BOOL GetProperty(LPCSTR lpszProperty, CString& strValue) const;
    CString GetProperty(LPCSTR lpszProperty) const;

    // Properties. The browser's place inside the view.
    long GetLeft() const;
    void SetLeft(long nNewValue);
    long GetTop() const;
    void SetTop(long nNewValue);
    long GetHeight() const;
    void SetHeight(long nNewValue);
    long GetWidth() const;
    void SetWidth(long nNewValue);
    BOOL GetVisible() const;
    void SetVisible(BOOL bNewValue);
    // "HTML Document" while a page is shown.
    CString GetType() const;
    // The page's title, else its address.
    CString GetLocationName() const;
    CString GetLocationURL() const;
    BOOL GetBusy() const;
    READYSTATE GetReadyState() const;
    // Offline, only pages from files and resources load.
    BOOL GetOffline() const;
    void SetOffline(BOOL bNewValue);
    BOOL GetSilent() const;
    void SetSilent(BOOL bNewValue);
    // The program's file.
    CString GetFullName() const;
    // What an embedded browser has no part in: bars, full screen, theatre
    // mode, registration, the automation objects. Setters do nothing and
    // getters answer empty values.
    int GetToolBar() const;
    void SetToolBar(int nNewValue);
    BOOL GetMenuBar() const;
    void SetMenuBar(BOOL bNewValue);
    BOOL GetStatusBar() const;
    void SetStatusBar(BOOL bNewValue);
    BOOL GetAddressBar() const;
    void SetAddressBar(BOOL bNewValue);
    BOOL GetFullScreen() const;
    void SetFullScreen(BOOL bNewValue);
    BOOL GetTheaterMode() const;
    void SetTheaterMode(BOOL bNewValue);
    BOOL GetRegisterAsBrowser() const;
    void SetRegisterAsBrowser(BOOL bNewValue);
    BOOL GetRegisterAsDropTarget() const;
    void SetRegisterAsDropTarget(BOOL bNewValue);
    BOOL GetTopLevelContainer() const;
    LPVOID GetApplication() const;
    LPVOID GetParentBrowser() const;
    LPVOID GetContainer() const;
    LPVOID GetHtmlDocument() const;

    // Events of the browser. BeforeNavigate2 comes within the call that
    // asks for the page and may cancel it; the page loads from the message
    // loop: OnDownloadBegin, OnProgressChange, then NavigateComplete2,
    // OnTitleChange, OnCommandStateChange, OnDownloadComplete and
    // DocumentComplete, or NavigateError and OnDownloadComplete. Web pages
    // and their style sheets and pictures come in the background: the page
    // shows with NavigateComplete2 and is laid out again as its parts
    // arrive; OnDownloadComplete and DocumentComplete follow the last one.
    // Another navigation, Refresh or Stop while a page loads drops what is
    // still on its way, with OnDownloadComplete and no DocumentComplete.
    virtual void BeforeNavigate2(LPCSTR lpszURL, DWORD nFlags, LPCSTR lpszTargetFrameName,
                                 CByteArray& baPostedData, LPCSTR lpszHeaders, BOOL* pbCancel);
    virtual void NavigateComplete2(LPCSTR lpszURL);
    virtual void DocumentComplete(LPCSTR lpszURL);
    // A cancel keeps the failed page's message off the screen.
    virtual void NavigateError(LPCSTR lpszURL, LPCSTR lpszFrame, DWORD dwError, BOOL* pbCancel);
    virtual void OnProgressChange(long nProgress, long nProgressMax);
    virtual void OnVisible(BOOL bVisible);
    virtual void OnDownloadBegin();
    virtual void OnDownloadComplete();
    virtual void OnTitleChange(LPCSTR lpszText);
    virtual void OnStatusTextChange(LPCSTR lpszText);
    virtual void OnCommandStateChange(long nCommand, BOOL bEnable);

protected:
    void PreSubclassWindow() override;
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnDestroy();
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnFilePrint();

    DECLARE_MESSAGE_MAP()

private:
    // Makes the browser over the client area; on failure destroys the
    // window.
    BOOL CreateBrowser();
    void NavigateWithData(LPCSTR lpszURL, DWORD dwFlags, LPCSTR lpszTargetFrameName,
                          LPCSTR lpszHeaders, const BYTE* pData, DWORD dwDataLen);

    std::unique_ptr<CHTMLBrowser> m_pBrowser;
    std::map<CString, CString> m_properties;
    bool m_bCreating = false;
};
