/*
 * Checks the update check at three levels: parsing reply texts, real HTTP exchanges with a
 * loopback server, and base addresses that must be refused. The parser test calls
 * CUpdateInfoImpl::Parse directly and needs no network. The exchange test runs CSystemImpl::Check
 * against a server whose responder picks its reply by request path, then compares the parsed
 * result and the request the server recorded. Refusals are shown by that record staying empty.
 */
#include "services/update/CSystemImpl.h"
#include "services/update/CUpdateInfoImpl.h"

#include "testsupport/CLoopbackHttpServer.h"

#include "core/errors/VQError.h"
#include "core/net/CHttpFileImpl.h"
#include "core/text/VQTextConv.h"

#include <gtest/gtest.h>

using namespace RKSoftUpdate;

namespace {

std::vector<std::wstring> Notes(const CUpdateInfoI& info)
{
    std::vector<std::wstring> notes;
    for (std::size_t i = 0; i < info.GetNoteCount(); ++i)
        notes.push_back(info.GetNote(i));
    return notes;
}

// The two note lines give three notes: the doubled "<br>" after "Fewer clicks" counts as one cut,
// and the cuts around "Last" give no empty pieces.
const char* const kNewer = "3\r\n2.1\r\nhttps://example.org/download\r\nunused\r\nQuillbrook 2.1 is out\r\n"
                           "Faster scans<br>  Fewer clicks  <br><br>\r\n<br>Last<br>\r\n";

} // namespace

TEST(UpdateCheck, Replies)
{
    // The last row traces the note rules: in "<br> a\tb <br>   <br>c" the leading cut gives
    // nothing, the tab inside "a\tb" survives trimming, the blank piece between two cuts stays as
    // an empty note, and the empty line after it adds none.
    const struct {
        const wchar_t* reply;
        DWORD status;
        const wchar_t* version;
        const wchar_t* link;
        std::vector<std::wstring> notes;
    } cases[] = {
        {L"1", 1, L"", L"", {}},
        {L"2", 2, L"", L"", {}},
        {L"2\r\n", 2, L"", L"", {}},
        {L"2\r\n9.9\r\nhttp://x\r\n\r\ntext\r\nnote\r\n", 2, L"", L"", {}}, // nothing else is read
        {L"3\nver\nlink\nx\ntext\n", 0, L"", L"", {}},                      // LF alone: one line
        {L"2 \r\n", 0, L"", L"", {}},
        {L"<html>404</html>", 0, L"", L"", {}},
        {L"3\r\n2.1\r\nhttp://example.org/get\r\nx\r\nsummary", 3, L"2.1", L"http://example.org/get", {}},
        {L"3\r\n2.1\r\nHTTPS://example.org/\r\nx\r\nsummary\r\n", 3, L"2.1", L"HTTPS://example.org/", {}},
        {L"3\r\n2.1\r\nfile:///etc/passwd\r\nx\r\nsummary\r\n", 3, L"2.1", L"", {}},
        {L"3\r\n2.1\r\njavascript:alert(1)\r\nx\r\nsummary\r\n", 3, L"2.1", L"", {}},
        {L"3\r\n2.1\r\nhttp:\r\nx\r\nsummary\r\n<br> a\tb <br>   <br>c\r\n\r\n", 3, L"2.1", L"", {L"a\tb", L"", L"c"}},
    };
    for (const auto& c : cases) {
        const auto info = CUpdateInfoImpl::Parse(c.reply);
        EXPECT_EQ(info->GetStatus(), c.status) << c.reply;
        EXPECT_EQ(info->GetVersion(), c.version) << c.reply;
        EXPECT_EQ(info->GetLink(), c.link) << c.reply;
        EXPECT_EQ(Notes(*info), c.notes) << c.reply;
        // The table has no summary column, so the loop checks the summary only where it must be
        // empty.
        if (c.status != 3) {
            EXPECT_EQ(info->GetSummary(), L"");
        }
    }
    const auto newer = CUpdateInfoImpl::Parse(std::wstring(kNewer, kNewer + std::char_traits<char>::length(kNewer)));
    EXPECT_EQ(newer->GetSummary(), L"Quillbrook 2.1 is out");
    EXPECT_EQ(Notes(*newer), (std::vector<std::wstring>{L"Faster scans", L"Fewer clicks", L"Last"}));
    EXPECT_THROW(newer->GetNote(3), std::out_of_range);

    // Status 3 needs five lines: the second text stops after its fourth, and the third shows that
    // a closing CR LF does not count as an empty fifth line.
    for (const wchar_t* bad : {L"", L"3\r\n2.1\r\nhttp://x\r\nunused", L"3\r\n2.1\r\nhttp://x\r\nunused\r\n"})
        EXPECT_THROW(CUpdateInfoImpl::Parse(bad), CVQError) << bad;
}

TEST(UpdateCheck, TheRequestAndItsReply)
{
    // Fixes the ANSI code page that the reply is decoded with, so the byte E9 in the last note
    // becomes U+00E9.
    ASSERT_TRUE(SetAnsiCodePageName("windows-1252"));
    CLoopbackHttpServer server([](const SHttpTestRequest& r) {
        if (r.target.rfind("/missing", 0) == 0)
            return std::vector<std::string>{CLoopbackHttpServer::Reply(404, "3\r\n9.9\r\nhttp://x\r\n\r\nnot this\r\n")};
        // 3 + 70000 = 70003 bytes, above the 65536 of kMaxUpdateReplyBytes, though the status line
        // alone would parse.
        if (r.target.rfind("/big", 0) == 0)
            return std::vector<std::string>{CLoopbackHttpServer::Reply(200, "2\r\n" + std::string(70000, ' '))};
        if (r.target.rfind("/short", 0) == 0)
            return std::vector<std::string>{CLoopbackHttpServer::Reply(200, "3\r\n2.1\r\n")};
        return std::vector<std::string>{CLoopbackHttpServer::Reply(200, std::string(kNewer) + "Caf\xE9\r\n")};
    });
    const std::wstring base = L"http://127.0.0.1:" + std::to_wstring(server.Port());

    CSystemImpl system(base + L"/update/check.php");
    EXPECT_EQ(system.MakeRequestAddress(L"QUILBK", L"2.0 beta&x=1"),
              base + L"/update/check.php?pcode=QUILBK&pver=2.0+beta%26x%3D1&updver=1");
    CUpdateInfoPtr info;
    ASSERT_EQ(system.Check(L"QUILBK", L"2.0 beta", 1, info), S_OK);
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->GetStatus(), 3u);
    EXPECT_EQ(info->GetVersion(), L"2.1");
    EXPECT_EQ(info->GetLink(), L"https://example.org/download");
    EXPECT_EQ(info->GetNote(info->GetNoteCount() - 1), L"Caf\u00e9");

    const auto requests = server.Requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].method, "GET");
    EXPECT_EQ(requests[0].target, "/update/check.php?pcode=QUILBK&pver=2.0+beta&updver=1");
    EXPECT_EQ(requests[0].headers.at("user-agent"), "Quillbrook");
    EXPECT_EQ(requests[0].body, "");

    const struct {
        const wchar_t* path;
        HRESULT hr;
    } failures[] = {
        {L"/missing.php", E_FAIL},
        {L"/big.php", VQNet::VQ_E_HTTP_REPLY_TOO_LARGE},
        {L"/short.php", E_FAIL},
    };
    for (const auto& f : failures) {
        // A fresh pointer for each case shows that a failed Check leaves the caller's info unset.
        CUpdateInfoPtr none;
        EXPECT_EQ(CSystemImpl(base + f.path).Check(L"QUILBK", L"2.0", 1, none), f.hr) << f.path;
        EXPECT_EQ(none, nullptr);
    }
    EXPECT_NE(CVQErrorGlobal::Snapshot().GetDescription(), L"");
}

// Without an address nothing is sent; an address that is not http or https is refused.
TEST(UpdateCheck, AddressesThatSendNothing)
{
    // The responder gives no reply; the server is here to record, so that an address accepted by
    // mistake would show up as a request.
    CLoopbackHttpServer server([](const SHttpTestRequest&) { return std::vector<std::string>{}; });
    const std::wstring port = std::to_wstring(server.Port());
    CUpdateInfoPtr info;
    EXPECT_EQ(CSystemImpl(L"").Check(L"QUILBK", L"2.0", 1, info), VQ_E_UPDATE_CHECK_NOT_SET);
    EXPECT_NE(CVQErrorGlobal::Snapshot().GetDescription().find(L"without an address"), std::wstring::npos);
    for (const std::wstring& bad : std::vector<std::wstring>{L"ftp://127.0.0.1:" + port + L"/x", L"file:///etc/passwd", L"127.0.0.1:" + port,
                                    L"http://user@127.0.0.1:" + port + L"/x", L"http://:" + port + L"/x",
                                    L"http://127.0.0.1:99999/x", L"http://127.0.0.1:" + port + L"/a b"}) {
        EXPECT_TRUE(FAILED(CSystemImpl(bad).Check(L"QUILBK", L"2.0", 1, info))) << bad;
    }
    EXPECT_TRUE(server.Requests().empty());
    EXPECT_EQ(info, nullptr);
}
