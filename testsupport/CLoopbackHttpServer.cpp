/*
 * Accepts loopback connections on a background thread, reads one request from each, stores it and
 * sends what the responder returns. The constructor binds and listens before it starts Run, so a
 * client can connect as soon as it returns. Run hands each connection to Serve and then closes it.
 * The stored requests are shared with the test's thread under m_mutex, and m_stop, looked at
 * between short polls, ends the thread.
 */
#include "testsupport/CLoopbackHttpServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstring>

CLoopbackHttpServer::CLoopbackHttpServer(Responder responder, int pauseMs)
    : m_responder(std::move(responder)), m_pauseMs(pauseMs)
{
    m_listen = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = 0;
    socklen_t len = sizeof(addr);
    // Port 0 lets the system choose a free port, which getsockname reads back. If a step fails,
    // m_port stays 0 and no thread starts.
    if (m_listen < 0 || ::bind(m_listen, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) != 0 ||
        ::listen(m_listen, 8) != 0 || ::getsockname(m_listen, reinterpret_cast<sockaddr*>(&addr), &len) != 0)
        return;
    m_port = ntohs(addr.sin_port);
    m_thread = std::jthread([this] { Run(); });
}

CLoopbackHttpServer::~CLoopbackHttpServer()
{
    // The flag must be set before the join and the socket closed after it, because Run polls
    // m_listen until it sees the flag.
    m_stop = true;
    if (m_thread.joinable())
        m_thread.join();
    if (m_listen >= 0)
        ::close(m_listen);
}

std::vector<SHttpTestRequest> CLoopbackHttpServer::Requests()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_requests;
}

std::string CLoopbackHttpServer::Reply(int status, const std::string& body, const std::string& extraHeaders)
{
    return "HTTP/1.1 " + std::to_string(status) + " X\r\nContent-Length: " + std::to_string(body.size()) +
           "\r\nConnection: close\r\n" + extraHeaders + "\r\n" + body;
}

void CLoopbackHttpServer::Run()
{
    while (!m_stop) {
        pollfd p{m_listen, POLLIN, 0};
        if (::poll(&p, 1, 50) <= 0)
            continue;
        const int fd = ::accept4(m_listen, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0)
            continue;
        Serve(fd);
        ::close(fd);
    }
}

void CLoopbackHttpServer::Serve(int fd)
{
    std::string data;
    char buf[4096];
    std::size_t headerEnd = std::string::npos;
    std::size_t bodyLength = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    SHttpTestRequest request;
    for (;;) {
        // Without a Content-Length header bodyLength is 0, so the request is complete at the blank
        // line.
        if (headerEnd != std::string::npos && data.size() >= headerEnd + 4 + bodyLength)
            break;
        pollfd p{fd, POLLIN, 0};
        if (std::chrono::steady_clock::now() > deadline || m_stop)
            return;
        if (::poll(&p, 1, 50) <= 0)
            continue;
        const ssize_t n = ::recv(fd, buf, sizeof(buf), 0);
        if (n <= 0)
            return;
        data.append(buf, static_cast<std::size_t>(n));
        // The header is parsed once, when its closing blank line first appears. That may arrive
        // split over two reads, so all of data is searched.
        if (headerEnd == std::string::npos && (headerEnd = data.find("\r\n\r\n")) != std::string::npos) {
            std::size_t lineEnd = data.find("\r\n");
            const std::string first = data.substr(0, lineEnd);
            const std::size_t s1 = first.find(' '), s2 = first.rfind(' ');
            request.method = first.substr(0, s1);
            request.target = first.substr(s1 + 1, s2 - s1 - 1);
            std::size_t pos = lineEnd + 2;
            // The last header line ends at headerEnd, so pos then becomes headerEnd + 2 and the
            // loop stops.
            while (pos < headerEnd) {
                const std::size_t e = data.find("\r\n", pos);
                const std::string line = data.substr(pos, e - pos);
                const std::size_t colon = line.find(':');
                if (colon != std::string::npos) {
                    std::string name = line.substr(0, colon);
                    std::transform(name.begin(), name.end(), name.begin(),
                                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
                    std::string value = line.substr(colon + 1);
                    value.erase(0, value.find_first_not_of(' '));
                    request.headers[name] = value;
                }
                pos = e + 2;
            }
            if (request.headers.count("content-length"))
                bodyLength = std::stoul(request.headers["content-length"]);
        }
    }
    request.body = data.substr(headerEnd + 4, bodyLength);
    {
        // Stored before the reply goes out, so a client that has its reply finds the request in
        // Requests(). The lock ends before the responder runs.
        std::lock_guard<std::mutex> lock(m_mutex);
        m_requests.push_back(request);
    }
    const std::vector<std::string> pieces = m_responder(request);
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        if (i)
            std::this_thread::sleep_for(std::chrono::milliseconds(m_pauseMs));
        std::size_t sent = 0;
        while (sent < pieces[i].size()) {
            // send may take only part of a piece, hence the loop. MSG_NOSIGNAL turns a closed
            // connection into an error result instead of a SIGPIPE, which would by default end the
            // process.
            const ssize_t n = ::send(fd, pieces[i].data() + sent, pieces[i].size() - sent, MSG_NOSIGNAL);
            if (n <= 0)
                return; // the client gave up (a refused reply)
            sent += static_cast<std::size_t>(n);
        }
    }
}
