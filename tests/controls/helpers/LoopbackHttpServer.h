// A web server on the loopback address for the tests of the web view: it
// answers GET and POST requests from a table of pages on a port of its own
// choosing, each connection on a thread of its own, and remembers the
// requests it saw. A page may keep its answer back for a while, as a slow
// server does; the server notes when it sent an answer and when a client
// hung up while its answer waited. It serves until destroyed and never
// reaches beyond this machine.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class CLoopbackHttpServer
{
public:
    struct Page
    {
        int nStatus = 200;
        std::string contentType = "text/html";
        std::string body;
        // How long the answer waits after the request came.
        int nDelayMs = 0;
    };

    CLoopbackHttpServer()
    {
        m_socket = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t nLength = sizeof(address);
        if (m_socket < 0 || bind(m_socket, reinterpret_cast<sockaddr*>(&address), nLength) != 0 ||
            listen(m_socket, 8) != 0 ||
            getsockname(m_socket, reinterpret_cast<sockaddr*>(&address), &nLength) != 0)
            return;
        m_nPort = ntohs(address.sin_port);
        m_thread = std::thread([this] { Serve(); });
    }
    ~CLoopbackHttpServer()
    {
        m_bStop = true;
        if (m_thread.joinable())
            m_thread.join();
        for (std::thread& client : m_clients)
            client.join();
        if (m_socket >= 0)
            close(m_socket);
    }
    CLoopbackHttpServer(const CLoopbackHttpServer&) = delete;
    CLoopbackHttpServer& operator=(const CLoopbackHttpServer&) = delete;

    bool IsRunning() const { return m_nPort != 0; }
    // "http://127.0.0.1:<port>" followed by path.
    std::string Url(const std::string& path) const
    {
        return "http://127.0.0.1:" + std::to_string(m_nPort) + path;
    }
    void SetPage(const std::string& path, Page page)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_pages[path] = std::move(page);
    }
    // The request lines seen, as "GET /path".
    std::vector<std::string> GetRequests() const { return Copy(m_requests); }
    // The request lines whose answers went out.
    std::vector<std::string> GetAnswered() const { return Copy(m_answered); }
    // The request lines whose client hung up while the answer waited.
    std::vector<std::string> GetAbandoned() const { return Copy(m_abandoned); }
    // Answers waiting now, and any asked later, go out at once.
    void ReleaseDelayed() { m_bReleased = true; }

private:
    std::vector<std::string> Copy(const std::vector<std::string>& lines) const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return lines;
    }
    void Note(std::vector<std::string>& lines, const std::string& line)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        lines.push_back(line);
    }
    void Serve()
    {
        while (!m_bStop)
        {
            pollfd waiting{m_socket, POLLIN, 0};
            if (poll(&waiting, 1, 50) <= 0)
                continue;
            const int nClient = accept(m_socket, nullptr, nullptr);
            if (nClient < 0)
                continue;
            m_clients.emplace_back(
                [this, nClient]
                {
                    Answer(nClient);
                    close(nClient);
                });
        }
    }
    // Waits out the page's delay; false when the client hung up meanwhile
    // or the server stops.
    bool Delay(int nClient, int nDelayMs)
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(nDelayMs);
        while (!m_bReleased && std::chrono::steady_clock::now() < end)
        {
            if (m_bStop)
                return false;
            pollfd readable{nClient, POLLIN, 0};
            char byte = 0;
            // The request is in: anything readable now is the end of the
            // connection.
            if (poll(&readable, 1, 20) > 0 && recv(nClient, &byte, 1, MSG_PEEK | MSG_DONTWAIT) <= 0)
                return false;
        }
        return true;
    }
    void Answer(int nClient)
    {
        std::string request;
        char buffer[4096];
        while (request.find("\r\n\r\n") == std::string::npos && request.size() < 65536)
        {
            pollfd readable{nClient, POLLIN, 0};
            if (poll(&readable, 1, 2000) <= 0)
                return;
            const ssize_t nRead = recv(nClient, buffer, sizeof(buffer), 0);
            if (nRead <= 0)
                return;
            request.append(buffer, static_cast<std::size_t>(nRead));
        }
        const std::string line = request.substr(0, request.find("\r\n"));
        const std::size_t nSpace = line.find(' ');
        const std::string method = line.substr(0, nSpace);
        const std::string path = line.substr(nSpace + 1, line.find(' ', nSpace + 1) - nSpace - 1);
        const std::string seen = method + " " + path;
        Page page{404, "text/html", "<html><body>Not here</body></html>"};
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_requests.push_back(seen);
            const auto it = m_pages.find(path);
            if (it != m_pages.end())
                page = it->second;
        }
        if (page.nDelayMs > 0 && !Delay(nClient, page.nDelayMs))
        {
            if (!m_bStop)
                Note(m_abandoned, seen);
            return;
        }
        const std::string answer = "HTTP/1.1 " + std::to_string(page.nStatus) +
                                   (page.nStatus < 400 ? " OK" : " Not Found") +
                                   "\r\nContent-Type: " + page.contentType +
                                   "\r\nContent-Length: " + std::to_string(page.body.size()) +
                                   "\r\nConnection: close\r\n\r\n" + page.body;
        std::size_t nSent = 0;
        while (nSent < answer.size())
        {
            const ssize_t n =
                send(nClient, answer.data() + nSent, answer.size() - nSent, MSG_NOSIGNAL);
            if (n <= 0)
                return;
            nSent += static_cast<std::size_t>(n);
        }
        Note(m_answered, seen);
    }

    int m_socket = -1;
    int m_nPort = 0;
    std::atomic<bool> m_bStop{false};
    std::atomic<bool> m_bReleased{false};
    std::thread m_thread;
    // Added by the serving thread, joined once it has ended.
    std::vector<std::thread> m_clients;
    mutable std::mutex m_mutex;
    std::map<std::string, Page> m_pages;
    std::vector<std::string> m_requests;
    std::vector<std::string> m_answered;
    std::vector<std::string> m_abandoned;
};
