#pragma once
// A tiny HTTP server on 127.0.0.1 for tests of HTTP clients. It serves one connection at a
// time on its own thread: the responder turns each request into the pieces of raw reply
// bytes, which are sent with a short pause between them (so a client sees a reply arrive
// in parts), then the connection is closed.

#include <atomic>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

struct SHttpTestRequest {
    std::string method;
    std::string target; // path and query
    std::map<std::string, std::string> headers; // names in lower case
    std::string body;
};

class CLoopbackHttpServer {
public:
    using Responder = std::function<std::vector<std::string>(const SHttpTestRequest&)>;

    explicit CLoopbackHttpServer(Responder responder, int pauseMs = 20);
    ~CLoopbackHttpServer(); // stops and joins
    CLoopbackHttpServer(const CLoopbackHttpServer&) = delete;
    CLoopbackHttpServer& operator=(const CLoopbackHttpServer&) = delete;

    unsigned short Port() const { return m_port; }
    // The requests served so far (read after the client call returned).
    std::vector<SHttpTestRequest> Requests();

    // A complete reply with a Content-Length header.
    static std::string Reply(int status, const std::string& body, const std::string& extraHeaders = std::string());

private:
    void Run();
    void Serve(int fd);

    Responder m_responder;
    int m_pauseMs;
    int m_listen = -1;
    unsigned short m_port = 0;
    std::atomic<bool> m_stop{false};
    std::mutex m_mutex;
    std::vector<SHttpTestRequest> m_requests;
    std::jthread m_thread;
};
