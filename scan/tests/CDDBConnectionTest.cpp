/*
 * Runs the connection and its HTTP access against a fake CGI on the loopback address. Connecting
 * sends "stat" and "ver" and accepts or refuses the server by the outcome; after that, queries and
 * reads go out at level 5 until the connection is closed. The fake records its calls, so the tests
 * can check both the results and what was actually sent, including that nothing was sent. The
 * fake's port is passed to the constructors, apart from the port in the settings.
 */
#include "scan/cddb/CAccessHTTPImpl.h"
#include "scan/cddb/CCommandEncoderStubImpl.h"
#include "scan/cddb/CConnection.h"
#include "scan/cddb/CDDBCommands.h"

#include "testsupport/scan/CFakeCddbCgi.h"

#include "core/errors/VQError.h"
#include "core/net/CHttpFileImpl.h"
#include "core/text/VQTextConv.h"

#include <gtest/gtest.h>

using namespace VQCDDB;

namespace {

// Starts from the program's defaults, so the CGI path and the hello fields are the real ones and
// only the host, the method and the port differ.
SSettings LoopbackSettings(LONG postFlag = 1)
{
    SSettings settings;
    SetDefaultSettings(settings);
    settings.serverHost = L"127.0.0.1";
    settings.postFlag = postFlag;
    settings.port = 1; // kept, not used
    return settings;
}

const char* const kHello = "Quillbrook localhost Quillbrook 1.5";

} // namespace

// With POST the command is the body sent to the bare CGI path; with GET it follows "?" in
// the address and there is no body. The hello is "stat" then "ver" at level 1.
TEST(CDDBConnection, HelloOverPostAndGet)
{
    for (const LONG post : {1, 0}) {
        // A new server for each method, so its list of calls starts empty and the two hellos can
        // be counted separately.
        CFakeCddbCgi cgi;
        CConnection connection(cgi.Port());
        ASSERT_EQ(connection.Connect(LoopbackSettings(post)), S_OK);
        EXPECT_TRUE(connection.IsConnected());
        EXPECT_EQ(connection.GetServerInfo().protocolLevel, 6);
        EXPECT_EQ(connection.GetServerInfo().serverName, L"cddbd");
        const auto calls = cgi.Calls();
        ASSERT_EQ(calls.size(), 2u);
        for (std::size_t i = 0; i < 2; ++i) {
            EXPECT_EQ(calls[i].method, post ? "POST" : "GET");
            EXPECT_EQ(calls[i].fields.at("cmd"), i == 0 ? "stat" : "ver");
            EXPECT_EQ(calls[i].fields.at("hello"), kHello);
            EXPECT_EQ(calls[i].fields.at("proto"), "1");
        }
        if (post)
            EXPECT_EQ(calls[0].target, "/~cddb/cddb.cgi");
        else
            EXPECT_EQ(calls[0].target, "/~cddb/cddb.cgi?cmd=stat&hello=Quillbrook+localhost+Quillbrook+1.5&proto=1");
    }
}

// Query and read at level 5 reach the server with the category exactly as the query gave it,
// and Disconnect sends nothing.
TEST(CDDBConnection, QueryReadAndDisconnect)
{
    ASSERT_TRUE(SetAnsiCodePageName("windows-1252"));
    CFakeCddbCgi cgi;
    cgi.SetReply("cddb query 940aac0d 2 150 21052 2900",
                 "211 Found inexact matches, list follows (until terminating `.')\r\n"
                 "newage 940aac0d Some Artist / Some Album\r\n"
                 "rock&proto=1 940aac0e Other / Album\r\n.\r\n");
    // The escape \xE9 ends at the following backslash. The raw byte becomes the accented letter
    // through the code page set above.
    cgi.SetReply("cddb read newage 940aac0d", "210 newage 940aac0d CD database entry follows\r\n"
                                           "DTITLE=Some Artist / Some Album\r\nDYEAR=1999\r\nDGENRE=New Age\r\n"
                                           "TTITLE0=Caf\xE9\r\nTTITLE1=Guest / Duet\r\n.\r\n");
    CConnection connection(cgi.Port());
    std::vector<SQueryMatch> matches;
    // Before Connect a query is refused without being sent, as the count of five calls below
    // confirms.
    EXPECT_EQ(connection.Query(1, {150}, 1, 2, matches), E_UNEXPECTED);
    ASSERT_EQ(connection.Connect(LoopbackSettings()), S_OK);

    ASSERT_EQ(connection.Query(0x940aac0d, {150, 21052}, 2, 2900, matches), S_OK);
    ASSERT_EQ(matches.size(), 2u);
    EXPECT_EQ(matches[0].category, L"newage");
    EXPECT_EQ(matches[1].category, L"rock&proto=1");

    SDiscInfo disc;
    ASSERT_EQ(connection.Read(matches[0].discId, matches[0].category, disc), S_OK);
    EXPECT_EQ(disc.title, L"Some Album");
    EXPECT_EQ(disc.year, 1999);
    ASSERT_EQ(disc.tracks.size(), 2u);
    EXPECT_EQ(disc.tracks[0].title, L"Caf\u00e9");
    EXPECT_EQ(disc.tracks[1].artist, L"Guest");
    // A category from a reply cannot add a parameter: it stays inside "cmd".
    EXPECT_EQ(connection.Read(matches[1].discId, matches[1].category, disc), E_FAIL);

    const auto calls = cgi.Calls();
    // In order: "stat", "ver", the query and two reads, so index 2 is the first command after the
    // hello and index 4 is the read with the odd category.
    ASSERT_EQ(calls.size(), 5u);
    EXPECT_EQ(calls[2].fields.at("proto"), "5");
    EXPECT_EQ(calls[4].fields.at("cmd"), "cddb read rock&proto=1 940aac0e");
    EXPECT_EQ(calls[4].fields.at("proto"), "5");
    // The fields are "cmd", "hello" and "proto". A fourth, or a "proto" other than 5, would mean
    // that the category had escaped from the command.
    EXPECT_EQ(calls[4].fields.size(), 3u);

    ASSERT_EQ(connection.Disconnect(), S_OK);
    EXPECT_FALSE(connection.IsConnected());
    // The count is unchanged, so closing the connection is purely local.
    EXPECT_EQ(cgi.Calls().size(), 5u);
    EXPECT_EQ(connection.Read(1, L"rock", disc), E_UNEXPECTED);
}

TEST(CDDBConnection, ServersThatAreRefused)
{
    {
        // The server announces level 4, one below the level that queries and reads use, and the
        // error text names the level required.
        CFakeCddbCgi cgi(4);
        CConnection connection(cgi.Port());
        EXPECT_EQ(connection.Connect(LoopbackSettings()), E_FAIL);
        EXPECT_FALSE(connection.IsConnected());
        EXPECT_NE(CVQErrorGlobal::Snapshot().GetDescription().find(L"protocol level 5"), std::wstring::npos);
    }
    {
        CFakeCddbCgi cgi;
        cgi.SetHttpStatus(404);
        CConnection connection(cgi.Port());
        EXPECT_EQ(connection.Connect(LoopbackSettings()), E_FAIL);
        // The 404 for "stat" gives no valid status but does not end the hello; "ver" is still sent
        // before the connection gives up.
        EXPECT_EQ(cgi.Calls().size(), 2u); // "stat" and "ver"
    }
    {
        CFakeCddbCgi cgi;
        // Level 6 was enough in the hello test, so the refusal here comes from the second
        // argument.
        cgi.SetReply("stat", CFakeCddbCgi::StatReply(6, false));
        CConnection connection(cgi.Port());
        EXPECT_EQ(connection.Connect(LoopbackSettings()), E_FAIL);
        EXPECT_FALSE(connection.IsConnected());
    }
    {
        SSettings settings = LoopbackSettings();
        // A host that carries a path and a query is rejected as an invalid argument. No fake is
        // running for this case.
        settings.serverHost = L"evil.example/path?x=";
        CConnection connection(1);
        EXPECT_EQ(connection.Connect(settings), E_INVALIDARG);
    }
}

// One exchange over HTTP: a status line that is only a code with CR LF is no valid status,
// an HTTP status other than 200 leaves the status untouched, a reply over 1 MiB is refused.
TEST(CDDBConnection, OneExchange)
{
    CFakeCddbCgi cgi;
    cgi.SetReply("stat", "200\r\n");
    cgi.SetReply("ver", "200\n");
    // The filler alone is as long as the limit, so the status line and the terminator push the
    // reply over it.
    cgi.SetReply("sites", "210 OK\r\n" + std::string(kMaxReplyBytes, 'x') + "\r\n.\r\n");
    cgi.SetReply("empty", "");
    CAccessHTTPImpl access(LoopbackSettings(), 1, std::make_shared<CCommandEncoderStubImpl>(), cgi.Port());

    std::wstring text = L"unchanged";
    SReplyStatus status;
    // S_OK means that the exchange took place; whether the server's status could be read is told
    // separately by the valid flag.
    ASSERT_EQ(access.Execute(L"stat", text, status), S_OK);
    EXPECT_FALSE(status.valid);
    EXPECT_EQ(text, L"unchanged");
    ASSERT_EQ(access.Execute(L"ver", text, status), S_OK);
    EXPECT_TRUE(status.valid);
    // Valid this time, and the text is emptied because nothing follows the code. The two replies
    // differ only in the CR before the line end.
    EXPECT_EQ(text, L"");

    EXPECT_EQ(access.Execute(L"sites", text, status), VQNet::VQ_E_HTTP_REPLY_TOO_LARGE);
    EXPECT_EQ(access.Execute(L"empty", text, status), E_FAIL);

    cgi.SetHttpStatus(500);
    // An HTTP error leaves the status as it was, so the valid one from "ver" has to be cleared
    // first or it could still be there afterwards.
    status = SReplyStatus();
    text = L"unchanged";
    EXPECT_EQ(access.Execute(L"stat", text, status), S_OK);
    EXPECT_FALSE(status.valid);
    EXPECT_EQ(text, L"unchanged");
}
