// Pages, style sheets and pictures from web servers, fetched while the
// window's message loop goes on: libcurl's multi interface moves every
// transfer along without waiting each time its owner calls Poll (from a
// timer of the owner's window), and a finished transfer's answer is handed
// over from within Poll, on the owner's thread. Nothing here touches a
// window; libcurl may resolve names on threads of its own.
#pragma once

#include "HTMLFetch.h"

#include <curl/curl.h>

#include <functional>
#include <map>
#include <memory>
#include <vector>

class CHTMLDownloads
{
public:
    using Done = std::function<void(HTMLResponse response)>;

    CHTMLDownloads();
    ~CHTMLDownloads();
    CHTMLDownloads(const CHTMLDownloads&) = delete;
    CHTMLDownloads& operator=(const CHTMLDownloads&) = delete;

    // Starts fetching a web address (redirections followed, 10 s to
    // connect, 30 s in all); done gets the answer from a later Poll.
    void Start(const HTMLRequest& request, Done done);
    // Drops every transfer on its way: its connection is closed and its
    // done never called, even by a Poll in progress.
    void CancelAll();
    bool IsBusy() const { return !m_transfers.empty() || !m_unstarted.empty(); }
    // Moves the transfers along and hands the finished ones their answers.
    // A done may start, cancel or poll again, or destroy this object.
    void Poll();

private:
    struct Transfer;
    using Finished = std::pair<std::unique_ptr<Transfer>, HTMLResponse>;

    CURLM* m_pMulti = nullptr;
    std::map<CURL*, std::unique_ptr<Transfer>> m_transfers;
    // Transfers libcurl refused to start, failed at the next Poll.
    std::vector<std::unique_ptr<Transfer>> m_unstarted;
    unsigned m_nCancels = 0;
    std::shared_ptr<bool> m_pAlive = std::make_shared<bool>(true);
};
