/*
 * Drives the HTTP client over real loopback sockets: a session makes a connection, the connection
 * opens a request, SendRequest runs the exchange and ReadAllHttpData then drains the reply. A
 * request has no status or body until SendRequest has succeeded. Limits belong to the session and
 * are set before the requests they are meant for are opened. The TLS test replaces the loopback
 * server with a bare socket, because it has to see the first raw bytes a client sends. The form
 * encoding test at the end needs no server.
 */
#include "core/net/CHttpConnection.h"
#include "core/net/CHttpFileImpl.h"
#include "core/net/VQHttpHelpers.h"
#include "testsupport/CLoopbackHttpServer.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <poll.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <thread>

using namespace VQNet;

namespace {

// Runs the two steps that come before every SendRequest. The checks are EXPECT because an ASSERT
// cannot leave a function that returns a value. The connection pointer ends here, so the request
// must go on working without the caller holding its connection.
std::shared_ptr<CHttpFileI> Open(CInternetSession& session, unsigned short port, int verb, const std::wstring& path)
{
    std::shared_ptr<CHttpConnection> connection;
    EXPECT_EQ(session.Connect(L"127.0.0.1", port, connection), S_OK);
    std::shared_ptr<CHttpFileI> request;
    EXPECT_EQ(connection->OpenRequest(verb, path, request), S_OK);
    return request;
}

std::string Text(const std::vector<BYTE>& b)
{
    return std::string(b.begin(), b.end());
}

} // namespace

TEST(HttpClient, StatusBodyVerbAndUserAgent)
{
    // The reply echoes method, target and body, so one comparison shows what reached the server. A
    // GET has no body, and its echo therefore ends in a space.
    CLoopbackHttpServer server([](const SHttpTestRequest& r) {
        if (r.target.rfind("/missing", 0) == 0)
            return std::vector<std::string>{CLoopbackHttpServer::Reply(404, "not here")};
        return std::vector<std::string>{CLoopbackHttpServer::Reply(200, r.method + " " + r.target + " " + r.body)};
    });
    CInternetSession session(INTERNET_OPEN_TYPE_PRECONFIG, L"", L"", 0);

    auto get = Open(session, server.Port(), HTTP_VERB_GET, L"/update/check.php?pcode=7&pver=2.0&updver=1");
    EXPECT_EQ(get->GetStatusCode(), 0u);
    ASSERT_EQ(get->SendRequest(nullptr, 0), S_OK);
    EXPECT_EQ(get->GetStatusCode(), 200u);
    std::vector<BYTE> body;
    ASSERT_EQ(ReadAllHttpData(*get, body), S_OK);
    EXPECT_EQ(Text(body), "GET /update/check.php?pcode=7&pver=2.0&updver=1 ");
    // At the end a read answers S_OK with nothing, unlike a disk file.
    char c = 0;
    // Starts at 99 so that the zero below proves Read stores a count even at the end.
    DWORD read = 99;
    EXPECT_EQ(get->Read(&c, 1, &read), S_OK);
    EXPECT_EQ(read, 0u);

    auto post = Open(session, server.Port(), HTTP_VERB_POST, L"/~cddb/cddb.cgi");
    const std::string form = "cmd=cddb+lscat&hello=u+h+Quillbrook+2.0&proto=6";
    ASSERT_EQ(post->SendRequest(form.data(), static_cast<DWORD>(form.size())), S_OK);
    // The vector still holds the GET reply; the exact match below shows that reading replaces old
    // content and does not append.
    ASSERT_EQ(ReadAllHttpData(*post, body), S_OK);
    EXPECT_EQ(Text(body), "POST /~cddb/cddb.cgi " + form);

    auto missing = Open(session, server.Port(), HTTP_VERB_GET, L"/missing");
    ASSERT_EQ(missing->SendRequest(nullptr, 0), S_OK); // status codes are no failures here
    EXPECT_EQ(missing->GetStatusCode(), 404u);

    const auto requests = server.Requests();
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_EQ(requests[0].headers.at("user-agent"), "Quillbrook");
    EXPECT_EQ(requests[0].body, "");

    std::shared_ptr<CHttpConnection> connection;
    ASSERT_EQ(session.Connect(L"127.0.0.1", server.Port(), connection), S_OK);
    std::shared_ptr<CHttpFileI> bad;
    // A refused request is stopped when it is opened, before anything is sent. A space would end
    // the target inside the request line, and a CR LF would end the line and begin a header.
    EXPECT_EQ(connection->OpenRequest(7, L"/", bad), E_INVALIDARG);
    EXPECT_EQ(connection->OpenRequest(HTTP_VERB_GET, L"/a b", bad), E_INVALIDARG);
    EXPECT_EQ(connection->OpenRequest(HTTP_VERB_GET, L"/a\r\nX-Injected: 1", bad), E_INVALIDARG);
    EXPECT_EQ(session.Connect(L"user@evil.example/", 80, connection), E_INVALIDARG);
}

TEST(HttpClient, AChunkedReplyArrivingInPiecesIsReadWhole)
{
    std::string expected;
    // The header goes out alone, then each chunk, then the closing chunk, so the client has to put
    // the body together across reads.
    std::vector<std::string> pieces = {"HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\nConnection: close\r\n\r\n"};
    for (int i = 0; i < 6; ++i) {
        const std::string chunk = "line " + std::to_string(i) + " " + std::string(3000, char('a' + i)) + "\n";
        expected += chunk;
        char size[16];
        // The size line is hexadecimal and counts the data only, not the CR LF after it. For i = 0
        // that is 7 + 3000 + 1 = 3008 bytes, written as "bc0".
        std::snprintf(size, sizeof(size), "%zx\r\n", chunk.size());
        pieces.push_back(size + chunk + "\r\n");
    }
    // A chunk of size zero ends the body.
    pieces.push_back("0\r\n\r\n");
    // The handler holds a reference to pieces, which is declared before the server and so outlives
    // it.
    CLoopbackHttpServer server([&](const SHttpTestRequest&) { return pieces; });
    CInternetSession session(INTERNET_OPEN_TYPE_PRECONFIG, L"", L"", 0);
    auto request = Open(session, server.Port(), HTTP_VERB_GET, L"/cddb");
    ASSERT_EQ(request->SendRequest(nullptr, 0), S_OK);
    std::vector<BYTE> body;
    ASSERT_EQ(ReadAllHttpData(*request, body), S_OK);
    EXPECT_EQ(Text(body), expected);
}

TEST(HttpClient, OversizedRepliesAreRefused)
{
    const std::string big(300 * 1024, 'x');
    CLoopbackHttpServer server([&](const SHttpTestRequest& r) {
        if (r.target == "/declared") // the size is known from the header
            return std::vector<std::string>{CLoopbackHttpServer::Reply(200, big)};
        // With neither a length nor chunks, the body lasts until the connection closes.
        std::vector<std::string> pieces = {"HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n"};
        for (int i = 0; i < 10; ++i)
            pieces.push_back(std::string(32 * 1024, 'y')); // no length: known only by counting
        return pieces;
    }, 1);
    CInternetSession session(INTERNET_OPEN_TYPE_PRECONFIG, L"", L"", 0);
    SHttpLimits limits;
    // The declared reply of 300 KiB is over this from its header on. The streamed one reaches
    // exactly 64 KiB with its second piece and passes the limit with the third.
    limits.maxReplyBytes = 64 * 1024;
    session.SetLimits(limits);
    for (const wchar_t* path : {L"/declared", L"/streamed"}) {
        auto request = Open(session, server.Port(), HTTP_VERB_GET, path);
        EXPECT_EQ(request->SendRequest(nullptr, 0), VQ_E_HTTP_REPLY_TOO_LARGE);
        std::vector<BYTE> body;
        // After a refusal no part of the reply can be read, not even the bytes that fitted under
        // the limit.
        EXPECT_EQ(ReadAllHttpData(*request, body), E_FAIL);
        EXPECT_TRUE(body.empty());
    }
}

TEST(HttpClient, EmptyBodyRefusedConnectionAndTimeout)
{
    CLoopbackHttpServer server([](const SHttpTestRequest& r) {
        if (r.target == "/slow")
            return std::vector<std::string>{"HTTP/1.1 200 OK\r\nContent-Length: 4\r\n\r\nab", "cd"};
        return std::vector<std::string>{CLoopbackHttpServer::Reply(200, "")};
    }, 2500);
    CInternetSession session(INTERNET_OPEN_TYPE_PRECONFIG, L"", L"", 0);
    auto empty = Open(session, server.Port(), HTTP_VERB_GET, L"/empty");
    ASSERT_EQ(empty->SendRequest(nullptr, 0), S_OK);
    // Filled beforehand to show that the failing read empties it. An empty reply is a success for
    // SendRequest but E_FAIL for ReadAllHttpData.
    std::vector<BYTE> body = {1, 2};
    EXPECT_EQ(ReadAllHttpData(*empty, body), E_FAIL);
    EXPECT_TRUE(body.empty());

    SHttpLimits limits;
    // The slow reply promises four bytes and delivers two at first, so the client is still waiting
    // for "cd" when this second is over.
    limits.totalTimeoutSeconds = 1;
    session.SetLimits(limits);
    auto slow = Open(session, server.Port(), HTTP_VERB_GET, L"/slow");
    EXPECT_EQ(slow->SendRequest(nullptr, 0), HRESULT_FROM_WIN32(12002));

    // A port with nobody listening: take one and close it again.
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    // The port stays zero, which lets the system pick a free one at bind; getsockname then tells
    // which.
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof(addr);
    ASSERT_EQ(::bind(s, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)), 0);
    ::getsockname(s, reinterpret_cast<sockaddr*>(&addr), &len);
    ::close(s);
    // The socket never listened and is closed by now, so connecting to its port is refused. The
    // port is held in network byte order, hence ntohs.
    auto refused = Open(session, ntohs(addr.sin_port), HTTP_VERB_GET, L"/");
    EXPECT_EQ(refused->SendRequest(nullptr, 0), HRESULT_FROM_WIN32(12029));
}

// A secure connection speaks TLS from its first byte: the server sees a handshake record,
// and a plain-text reply is refused rather than read.
TEST(HttpClient, ASecureConnectionOpensWithATlsHandshake)
{
    const int listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof(addr);
    ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)), 0);
    // Listening starts before the client runs, so its connect succeeds even if the thread has not
    // reached accept yet.
    ASSERT_EQ(::listen(listener, 1), 0);
    ::getsockname(listener, reinterpret_cast<sockaddr*>(&addr), &len);
    // Written by the server thread and read only after the block below has joined it, so it needs
    // no lock.
    std::string first;
    {
        // Declared first in the block and so destroyed last: the join comes after the request and
        // the connection are gone, and also when an ASSERT leaves early.
        std::jthread server([&] {
            // Waiting at most ten seconds here and before recv keeps the join from hanging if the
            // client never connects or never speaks.
            pollfd p{listener, POLLIN, 0};
            if (::poll(&p, 1, 10000) <= 0)
                return;
            const int fd = ::accept(listener, nullptr, nullptr);
            pollfd q{fd, POLLIN, 0};
            char buf[512];
            if (::poll(&q, 1, 10000) > 0) {
                const ssize_t n = ::recv(fd, buf, sizeof(buf), 0);
                first.assign(buf, n > 0 ? static_cast<std::size_t>(n) : 0);
            }
            // MSG_NOSIGNAL matters below: the client may have closed already, and SIGPIPE would
            // end the whole test program.
            const std::string reply = CLoopbackHttpServer::Reply(200, "ok");
            ::send(fd, reply.data(), reply.size(), MSG_NOSIGNAL);
            ::shutdown(fd, SHUT_WR);
            ::close(fd);
        });
        CInternetSession session(INTERNET_OPEN_TYPE_PRECONFIG, L"", L"", 0);
        std::shared_ptr<CHttpConnection> connection;
        ASSERT_EQ(session.Connect(L"127.0.0.1", ntohs(addr.sin_port), connection, true), S_OK);
        EXPECT_TRUE(connection->IsSecure());
        std::shared_ptr<CHttpFileI> request;
        ASSERT_EQ(connection->OpenRequest(HTTP_VERB_GET, L"/update/check.php", request), S_OK);
        EXPECT_TRUE(FAILED(request->SendRequest(nullptr, 0)));
    }
    ::close(listener);
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(first[0], '\x16'); // a TLS handshake record

    CInternetSession session(INTERNET_OPEN_TYPE_PRECONFIG, L"", L"", 0);
    std::shared_ptr<CHttpConnection> connection;
    // Port 0 selects the default of the scheme. No request is opened on these connections, so the
    // host is never asked for anything.
    ASSERT_EQ(session.Connect(L"updates.example.org", 0, connection, true), S_OK);
    EXPECT_EQ(connection->Port(), 443);
    ASSERT_EQ(session.Connect(L"updates.example.org", 0, connection), S_OK);
    EXPECT_EQ(connection->Port(), 80);
    EXPECT_FALSE(connection->IsSecure());
}

TEST(HttpClient, FormValuesArePercentEncoded)
{
    // Letters, digits and "-._~" stay, a space becomes '+', and other bytes become '%' with two
    // upper-case hex digits. In "rock&proto=1" the '&' (0x26) and '=' (0x3D) are encoded, so the
    // value cannot split into a second field. The last case gives its length because it contains a
    // zero byte.
    const struct {
        std::string in;
        std::string out;
    } cases[] = {
        {"", ""},
        {"Az09-._~", "Az09-._~"},
        {"cddb read rock 940aac0d", "cddb+read+rock+940aac0d"},
        {"rock&proto=1", "rock%26proto%3D1"},
        {"a+b/c?d#e%f", "a%2Bb%2Fc%3Fd%23e%25f"},
        {"O'Br\\ien", "O%27Br%5Cien"},
        {std::string("\r\n\x00\xE9\xFF", 5), "%0D%0A%00%E9%FF"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(UrlEncodeFormValue(c.in), c.out) << c.in;
}
