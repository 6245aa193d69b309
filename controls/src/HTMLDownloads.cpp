#include "HTMLDownloads.h"

#include "HTMLView.h"

#include <cstdio>
#include <mutex>

namespace
{
constexpr long kConnectSeconds = 10;
constexpr long kTransferSeconds = 30;
// As many connections as browsers open to one server.
constexpr std::size_t kMostRunning = 6;

size_t TakeBody(char* pData, size_t nSize, size_t nCount, void* pUser)
{
    auto* pBody = static_cast<std::string*>(pUser);
    const std::size_t nBytes = nSize * nCount;
    if (pBody->size() + nBytes > kHTMLMaxBody)
        return 0;
    pBody->append(pData, nBytes);
    return nBytes;
}

void StartCurl()
{
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

curl_slist* HeaderList(const std::string& headers)
{
    curl_slist* pHeaders = nullptr;
    std::size_t nStart = 0;
    while (nStart < headers.size())
    {
        std::size_t nEnd = headers.find_first_of("\r\n", nStart);
        if (nEnd == std::string::npos)
            nEnd = headers.size();
        if (nEnd > nStart)
            pHeaders = curl_slist_append(pHeaders, headers.substr(nStart, nEnd - nStart).c_str());
        nStart = nEnd + 1;
    }
    return pHeaders;
}
} // namespace

struct CHTMLDownloads::Transfer
{
    explicit Transfer(const HTMLRequest& asked) : request(asked) {}
    ~Transfer()
    {
        if (pCurl != nullptr)
            curl_easy_cleanup(pCurl);
        curl_slist_free_all(pHeaders);
    }
    Transfer(const Transfer&) = delete;
    Transfer& operator=(const Transfer&) = delete;

    // The answer as the server gave it, once libcurl has ended with result.
    HTMLResponse ResponseOf(CURLcode result)
    {
        long nStatus = 0;
        char* pszFinal = nullptr;
        char* pszType = nullptr;
        curl_easy_getinfo(pCurl, CURLINFO_RESPONSE_CODE, &nStatus);
        curl_easy_getinfo(pCurl, CURLINFO_EFFECTIVE_URL, &pszFinal);
        curl_easy_getinfo(pCurl, CURLINFO_CONTENT_TYPE, &pszType);
        if (result != CURLE_OK)
        {
            std::fprintf(stderr, "HTMLView: cannot load \"%s\": %s\n", target.c_str(),
                         curl_easy_strerror(result));
            return NotFound(request.url);
        }
        if (nStatus >= 400)
            return NotFound(request.url, static_cast<unsigned long>(nStatus));
        HTMLResponse response;
        response.bOk = true;
        response.finalUrl = pszFinal != nullptr ? pszFinal : target;
        response.contentType = pszType != nullptr ? pszType : "";
        response.body = std::move(body);
        return response;
    }

    // Kept while libcurl works: it reads the posted bytes from here.
    HTMLRequest request;
    std::string target;
    CURL* pCurl = nullptr;
    curl_slist* pHeaders = nullptr;
    std::string body;
    Done done;
};

CHTMLDownloads::CHTMLDownloads()
{
    StartCurl();
    m_pMulti = curl_multi_init();
}

CHTMLDownloads::~CHTMLDownloads()
{
    *m_pAlive = false;
    CancelAll();
    if (m_pMulti != nullptr)
        curl_multi_cleanup(m_pMulti);
}

void CHTMLDownloads::Start(const HTMLRequest& request, Done done)
{
    auto pTransfer = std::make_unique<Transfer>(request);
    pTransfer->done = std::move(done);
    pTransfer->target = StripFragment(request.url);
    pTransfer->pCurl = curl_easy_init();
    CURL* pCurl = pTransfer->pCurl;
    if (pCurl == nullptr || m_pMulti == nullptr)
    {
        m_unstarted.push_back(std::move(pTransfer));
        return;
    }
    pTransfer->pHeaders = HeaderList(request.headers);
    curl_easy_setopt(pCurl, CURLOPT_URL, pTransfer->target.c_str());
    curl_easy_setopt(pCurl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(pCurl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(pCurl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(pCurl, CURLOPT_MAXREDIRS, 10L);
    curl_easy_setopt(pCurl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(pCurl, CURLOPT_CONNECTTIMEOUT, kConnectSeconds);
    curl_easy_setopt(pCurl, CURLOPT_TIMEOUT, kTransferSeconds);
    curl_easy_setopt(pCurl, CURLOPT_ACCEPT_ENCODING, "");
    curl_easy_setopt(pCurl, CURLOPT_USERAGENT, "Zentiq/1.0");
    curl_easy_setopt(pCurl, CURLOPT_WRITEFUNCTION, TakeBody);
    curl_easy_setopt(pCurl, CURLOPT_WRITEDATA, &pTransfer->body);
    curl_easy_setopt(pCurl, CURLOPT_HTTPHEADER, pTransfer->pHeaders);
    const std::vector<std::uint8_t>& posted = pTransfer->request.postData;
    if (!posted.empty())
    {
        curl_easy_setopt(pCurl, CURLOPT_POSTFIELDSIZE, static_cast<long>(posted.size()));
        curl_easy_setopt(pCurl, CURLOPT_POSTFIELDS, posted.data());
    }
    m_waiting.push_back(std::move(pTransfer));
    RunWaiting();
}

void CHTMLDownloads::RunWaiting()
{
    while (!m_waiting.empty() && m_transfers.size() < kMostRunning)
    {
        std::unique_ptr<Transfer> pTransfer = std::move(m_waiting.front());
        m_waiting.pop_front();
        CURL* pCurl = pTransfer->pCurl;
        if (curl_multi_add_handle(m_pMulti, pCurl) != CURLM_OK)
            m_unstarted.push_back(std::move(pTransfer));
        else
            m_transfers.emplace(pCurl, std::move(pTransfer));
    }
}

void CHTMLDownloads::CancelAll()
{
    ++m_nCancels;
    for (auto& [pCurl, pTransfer] : m_transfers)
        curl_multi_remove_handle(m_pMulti, pCurl);
    m_transfers.clear();
    m_waiting.clear();
    m_unstarted.clear();
}

void CHTMLDownloads::Poll()
{
    // Every finished transfer is taken out of the multi handle before any
    // done runs, since a done may start or cancel transfers.
    std::vector<Finished> finished;
    for (auto& pTransfer : m_unstarted)
    {
        HTMLResponse response = NotFound(pTransfer->request.url);
        finished.emplace_back(std::move(pTransfer), std::move(response));
    }
    m_unstarted.clear();
    if (!m_transfers.empty())
    {
        int nRunning = 0;
        curl_multi_perform(m_pMulti, &nRunning);
        int nQueued = 0;
        while (const CURLMsg* pMessage = curl_multi_info_read(m_pMulti, &nQueued))
        {
            if (pMessage->msg != CURLMSG_DONE)
                continue;
            CURL* pCurl = pMessage->easy_handle;
            const CURLcode result = pMessage->data.result;
            const auto it = m_transfers.find(pCurl);
            if (it == m_transfers.end())
                continue;
            std::unique_ptr<Transfer> pTransfer = std::move(it->second);
            m_transfers.erase(it);
            curl_multi_remove_handle(m_pMulti, pCurl);
            HTMLResponse response = pTransfer->ResponseOf(result);
            finished.emplace_back(std::move(pTransfer), std::move(response));
        }
        RunWaiting();
    }
    const std::shared_ptr<bool> pAlive = m_pAlive;
    const unsigned nCancels = m_nCancels;
    for (auto& [pTransfer, response] : finished)
    {
        if (!*pAlive || m_nCancels != nCancels)
            return;
        pTransfer->done(std::move(response));
    }
}
