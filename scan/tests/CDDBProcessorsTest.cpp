/*
 * Checks how each lookup command turns a server's reply into a result code and data, without a
 * network. A scripted access maps the exact command text to a raw reply and parses it, so a
 * processor made by the factory sees the text and status it would get from a server. The access
 * also records the commands, which shows how many were sent and in what order. In most failures
 * the caller's data stays as it was, and the tables put old values in beforehand to prove it. The
 * hello is the one processor here that sends two commands.
 */
#include "scan/cddb/CCmdHelloHTTPImpl.h"
#include "scan/cddb/CCommandsFactoryLevel5Impl.h"
#include "scan/cddb/CDDBReplies.h"

#include <gtest/gtest.h>

#include <map>

using namespace VQCDDB;

namespace {

// The server's raw reply per command, decoded as the HTTP access decodes a reply with HTTP
// status 200; a command without a reply did not reach the server.
class CScriptedAccess : public CAccessI {
public:
    HRESULT Execute(const std::wstring& command, std::wstring& replyText, SReplyStatus& status) override
    {
        // Recorded before the lookup, so a command that finds no reply still counts as sent.
        commands.push_back(command);
        const auto it = replies.find(command);
        if (it == replies.end())
            return HRESULT_FROM_WIN32(12029);
        ParseReply(it->second, replyText, status);
        return S_OK;
    }
    // Keyed by the whole command text, so a processor that builds its command even slightly
    // differently gets the unreachable error and its test fails.
    std::map<std::wstring, std::wstring> replies;
    std::vector<std::wstring> commands;
};

// Has to agree with the offsets below and the arguments 2 and 2900 in the tests, because the
// processor builds the text itself.
const std::wstring kQuery = L"cddb query 940aac0d 2 150 21052 2900";
const std::vector<DWORD> kOffsets = {150, 21052};

struct SFixture {
    // The factory's initialiser uses this pointer, so the access must be declared first.
    std::shared_ptr<CScriptedAccess> access = std::make_shared<CScriptedAccess>();
    CCommandsFactoryLevel5Impl factory{access};
};

} // namespace

TEST(CDDBProcessors, QueryReplies)
{
    // Put into the matches before each query. If "old" is still there afterwards, the reply left
    // the caller's list alone.
    const SQueryMatch old{L"old", L"Kept", L"Kept", 7};
    const struct {
        const wchar_t* reply;
        HRESULT hr;
        // An accepted list replaces the old matches and skips a line such as "bad" that lacks
        // fields. An empty list is the exception among the failures: it returns an error and also
        // clears the matches.
        std::vector<std::wstring> categories; // of the matches afterwards
    } cases[] = {
        {L"200 rock 940aac0d Some Artist / Some Album\r\n", S_OK, {L"rock"}},
        {L"202 No match for disc ID 940aac0d.\r\n", VQ_E_CDDB_NO_MATCH, {L"old"}},
        {L"210 Found exact matches, list follows\r\nrock 940aac0d A / B\r\njazz 940aac0e C\r\n.\r\n", S_OK,
         {L"rock", L"jazz"}},
        {L"211 Found inexact matches\r\nrock 1 A / B\r\nbad\r\nblues 2 C / D\r\nmisc 3 E\r\n.\r\n", S_OK,
         {L"rock", L"blues", L"misc"}},
        {L"211 Found inexact matches\r\n.\r\n", E_FAIL, {}},
        {L"212 odd list\r\nrock 1 A\r\n.\r\n", E_FAIL, {L"old"}},
        {L"200 lonely\r\n", E_FAIL, {L"old"}},
        {L"403 Database entry is corrupt.\r\n", VQ_E_CDDB_ENTRY_CORRUPT, {L"old"}},
        {L"409 No handshake.\r\n", E_FAIL, {L"old"}},
        {L"500 Command syntax error.\r\n", E_FAIL, {L"old"}},
        {L"200\r\n", E_FAIL, {L"old"}},
    };
    for (const auto& c : cases) {
        // A new access for each case, so exactly one recorded command can be expected.
        SFixture f;
        f.access->replies[kQuery] = c.reply;
        std::vector<SQueryMatch> matches = {old};
        EXPECT_EQ(f.factory.CreateQuery()->Execute(0x940aac0d, kOffsets, 2, 2900, matches), c.hr) << c.reply;
        std::vector<std::wstring> categories;
        for (const auto& m : matches)
            categories.push_back(m.category);
        EXPECT_EQ(categories, c.categories) << c.reply;
        EXPECT_EQ(f.access->commands, std::vector<std::wstring>{kQuery});
    }

    SFixture f;
    f.access->replies[kQuery] = L"211 Found inexact matches\r\nrock 940aac0d Some Artist / Some Album\r\n"
                                L"misc 0a01b002 Untitled\r\n.\r\n";
    std::vector<SQueryMatch> matches;
    ASSERT_EQ(f.factory.CreateQuery()->Execute(0x940aac0d, kOffsets, 2, 2900, matches), S_OK);
    ASSERT_EQ(matches.size(), 2u);
    // The id comes from the match's own line and not from the query, so the second match has a
    // different one.
    EXPECT_EQ(matches[0].discId, 0x940aac0du);
    EXPECT_EQ(matches[0].artist, L"Some Artist");
    EXPECT_EQ(matches[0].title, L"Some Album");
    EXPECT_EQ(matches[1].discId, 0x0a01b002u);
    // A title without a separator is used as the artist too.
    EXPECT_EQ(matches[1].artist, L"Untitled");
    EXPECT_EQ(matches[1].title, L"Untitled");

    // Two tracks are announced but one offset is given, so the arguments are rejected.
    EXPECT_EQ(f.factory.CreateQuery()->Execute(1, {150}, 2, 10, matches), E_INVALIDARG);
    // No tracks and no offsets agree with each other, so the argument check passes. The access has
    // no reply for this command, and the query reports its error as a plain E_FAIL.
    EXPECT_EQ(f.factory.CreateQuery()->Execute(1, {}, 0, 10, matches), E_FAIL); // not reached
}

TEST(CDDBProcessors, ReadReplies)
{
    // The id is written as eight hex digits after the category, so this key matches the arguments
    // passed to each read below.
    const std::wstring read = L"cddb read rock 940aac0d";
    const struct {
        const wchar_t* reply;
        HRESULT hr;
        const wchar_t* title;
    } cases[] = {
        {L"210 rock 940aac0d CD database entry follows\r\nDTITLE=A / Album\r\nTTITLE0=One\r\n.\r\n", S_OK, L"Album"},
        {L"401 rock 940aac0d No such CD entry in database.\r\n", VQ_E_CDDB_NO_MATCH, L"old"},
        {L"402 Server error.\r\n", VQ_E_CDDB_SERVER_ERROR, L"old"},
        {L"403 Database entry is corrupt.\r\n", VQ_E_CDDB_ENTRY_CORRUPT, L"old"},
        {L"409 No handshake.\r\n", E_FAIL, L"old"},
        {L"530 Server error.\r\n", E_FAIL, L"old"},
        {L"garbage\r\n", E_FAIL, L"old"},
    };
    for (const auto& c : cases) {
        SFixture f;
        f.access->replies[read] = c.reply;
        SDiscInfo disc;
        // Stays in place unless the entry is accepted, so the failing cases expect it back.
        disc.title = L"old";
        EXPECT_EQ(f.factory.CreateRead()->Execute(0x940aac0d, L"rock", disc), c.hr) << c.reply;
        EXPECT_EQ(disc.title, c.title) << c.reply;
    }

    SFixture f;
    // The status 210 is fine, but a single field of 70000 characters makes the whole read fail.
    f.access->replies[read] = L"210 entry follows\r\nEXTD=" + std::wstring(70000, L'x') + L"\r\n.\r\n";
    SDiscInfo disc;
    EXPECT_EQ(f.factory.CreateRead()->Execute(0x940aac0d, L"rock", disc), E_FAIL);
}

TEST(CDDBProcessors, SitesGenresAndDisconnect)
{
    SFixture f;
    f.access->replies[L"sites"] = L"210 OK, site information follows\r\n"
                                  L"gnudb.gnudb.org http 80 /~cddb/cddb.cgi N000.00 W000.00 Random server\r\n"
                                  L"old.example gopher 70 - N0 W0 gone\r\n"
                                  L"short.example http 80\r\n"
                                  L"cddb.example cddbp 8880 - N1 W1 Mirror\r\n.\r\n";
    f.access->replies[L"cddb lscat"] = L"210 OK, category list follows\r\nblues\r\nrock\r\n.\r\n";
    std::vector<SSiteInfo> sites;
    ASSERT_EQ(f.factory.CreateSites()->Execute(sites), S_OK);
    // Two of the four lines survive: the gopher site has an access kind that is not accepted, and
    // the short line lacks fields. Neither spoils the rest of the list.
    ASSERT_EQ(sites.size(), 2u);
    EXPECT_EQ(sites[0].host, L"gnudb.gnudb.org");
    EXPECT_EQ(sites[0].cgiPath, L"/~cddb/cddb.cgi");
    EXPECT_EQ(sites[1].accessKind, kAccessCddbp);
    std::vector<std::wstring> genres;
    ASSERT_EQ(f.factory.CreateListGenres()->Execute(genres), S_OK);
    EXPECT_EQ(genres, (std::vector<std::wstring>{L"blues", L"rock"}));
    // Emptied so that the check below concerns the disconnect alone.
    f.access->commands.clear();
    EXPECT_EQ(f.factory.CreateDisconnect()->Execute(), S_OK);
    EXPECT_TRUE(f.access->commands.empty());

    const struct {
        const wchar_t* reply;
        // The code 401 has its own error, while a 210 list whose one site is of an unaccepted kind
        // fails in the general way instead of succeeding with nothing.
        HRESULT hr;
    } siteCases[] = {
        {L"401 No site information available.\r\n", VQ_E_CDDB_NO_SITES},
        {L"210 OK\r\nx.example ftp 21 - N0 W0 none\r\n.\r\n", E_FAIL},
        {L"500 error\r\n", E_FAIL},
    };
    for (const auto& c : siteCases) {
        f.access->replies[L"sites"] = c.reply;
        EXPECT_EQ(f.factory.CreateSites()->Execute(sites), c.hr) << c.reply;
    }
    // Only the reply 210 is a category list.
    for (const wchar_t* reply : {L"200 OK\r\n", L"211 OK\r\nrock\r\n.\r\n", L"401 no\r\n"}) {
        // Assigning to the same key replaces the earlier reply. Even 211, which a query accepts as
        // a list, is refused here.
        f.access->replies[L"cddb lscat"] = reply;
        EXPECT_EQ(f.factory.CreateListGenres()->Execute(genres), E_FAIL) << reply;
    }
}

TEST(CDDBProcessors, Hello)
{
    // A full "stat" reply at level 6, changed further down to see which parts the hello depends
    // on.
    const std::wstring stat = L"210 OK, status information follows\r\n    current proto: 1\r\n    max proto: 6\r\n"
                              L"    gets: no\r\n    updates: no\r\n    posting: no\r\n    quotes: yes\r\n"
                              L"    current users: 1\r\n    max users: 10\r\nDatabase entries: 2\r\n.\r\n";
    auto access = std::make_shared<CScriptedAccess>();
    access->replies[L"stat"] = stat;
    access->replies[L"ver"] = L"200 cddbd v1.5.2PL0 Copyright\r\n";
    SServerInfo info;
    SReplyStatus status;
    ASSERT_EQ(CCmdHelloHTTPImpl(access).Execute(info, status), S_OK);
    EXPECT_EQ(info.protocolLevel, 6);
    // The name and the version are the first two words after the code; the rest of the line is not
    // part of either.
    EXPECT_EQ(info.serverName, L"cddbd");
    EXPECT_EQ(info.serverVersion, L"v1.5.2PL0");
    EXPECT_EQ(access->commands, (std::vector<std::wstring>{L"stat", L"ver"}));

    // A "stat" without "posting" fails the hello; "ver" is not sent.
    std::wstring withoutPosting = stat;
    // The 17 characters are four blanks, "posting: no" with its 11, and CR LF, so exactly one line
    // goes and the others stay intact.
    withoutPosting.erase(withoutPosting.find(L"    posting"), 17);
    access->replies[L"stat"] = withoutPosting;
    access->commands.clear();
    // Cleared because the successful hello left level 6 in it; otherwise the 0 expected below
    // would prove nothing.
    info = SServerInfo();
    EXPECT_EQ(CCmdHelloHTTPImpl(access).Execute(info, status), E_FAIL);
    EXPECT_FALSE(status.valid);
    EXPECT_EQ(info.protocolLevel, 0);
    EXPECT_EQ(access->commands, std::vector<std::wstring>{L"stat"});

    // A refused "stat" leaves the level at 0 and the hello goes on.
    access->replies[L"stat"] = L"500 Unrecognized command.\r\n";
    access->commands.clear();
    EXPECT_EQ(CCmdHelloHTTPImpl(access).Execute(info, status), S_OK);
    // Here level 0 is no failure of the hello itself. Judging the level is left to the caller, as
    // the connection does when it refuses level 4.
    EXPECT_EQ(info.protocolLevel, 0);
    EXPECT_EQ(access->commands, (std::vector<std::wstring>{L"stat", L"ver"}));

    // A version line of one field fails.
    access->replies[L"stat"] = stat;
    // The good "stat" is back, so the failure comes from this line, which has a name but no
    // version.
    access->replies[L"ver"] = L"200 lonely\r\n";
    EXPECT_EQ(CCmdHelloHTTPImpl(access).Execute(info, status), E_FAIL);

    // A server that cannot be reached.
    access->replies.clear();
    // The hello passes the access's error on unchanged, unlike the query, which turned the same
    // error into E_FAIL.
    EXPECT_EQ(CCmdHelloHTTPImpl(access).Execute(info, status), HRESULT_FROM_WIN32(12029));
}
