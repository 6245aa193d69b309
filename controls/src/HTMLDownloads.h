// Pages, style sheets and pictures from web servers, fetched while the
// window's message loop goes on: libcurl's multi interface moves every
// transfer along without waiting each time its owner calls Poll (from a
// timer of the owner's window), and a finished transfer's answer is handed
// over from within Poll, on the owner's thread. Nothing here touches a
// window; libcurl may resolve names on threads of its own. A few transfers
// run at once, as a page's server expects of a browser; the others wait
// their turn in the order asked, their time counted from their start.
#pragma once

#include "HTMLFetch.h"

#include <curl/curl.h>

#include <deque>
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
    bool IsBusy() const
    {
        return !m_transfers.empty() || !m_waiting.empty() || !m_unstarted.empty();
    }
    // Moves the transfers along and hands the finished ones their answers.
    // A done may start, cancel or poll again, or destroy this object.
    void Poll();

private:
    struct Transfer;
    using Finished = std::pair<std::unique_ptr<Transfer>, HTMLResponse>;

    // Hands waiting transfers to libcurl while fewer than the most run.
    void RunWaiting();

    CURLM* m_pMulti = nullptr;
    std::map<CURL*, std::unique_ptr<Transfer>> m_transfers; // running
    std::deque<std::unique_ptr<Transfer>> m_waiting;
    // Transfers libcurl refused to start, failed at the next Poll.
    std::vector<std::unique_ptr<Transfer>> m_unstarted;
    unsigned m_nCancels = 0;
    std::shared_ptr<bool> m_pAlive = std::make_shared<bool>(true);
};
