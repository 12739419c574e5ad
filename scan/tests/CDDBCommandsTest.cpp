/*
 * Checks the texts sent to a lookup server, from the disc id up to the finished request string. A
 * command is first built as plain text, then passed through the encoder of the protocol level,
 * then percent-encoded together with the hello and the level. The order matters, since the escapes
 * an encoder adds must themselves be percent-encoded.
 */
#include "scan/cddb/CCommandEncoderLevel2Impl.h"
#include "scan/cddb/CCommandEncoderStubImpl.h"
#include "scan/cddb/CDDBCommands.h"

#include "core/text/VQTextConv.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace VQCDDB;

TEST(CDDBCommands, DiscIdsAreEightLowerCaseHexDigits)
{
    const struct {
        DWORD id;
        const wchar_t* text;
    } cases[] = {{0, L"00000000"}, {0x940aac0d, L"940aac0d"}, {0x00ABCDEF, L"00abcdef"}, {0xFFFFFFFF, L"ffffffff"}};
    for (const auto& c : cases) {
        EXPECT_EQ(FormatDiscID(c.id), c.text);
        EXPECT_EQ(ParseDiscID(c.text), c.id);
    }
    const struct {
        const wchar_t* text;
        // Parsing reads the leading hex digits and stops at the first other character, so "1f
        // tail" gives 0x1f and a text without digits gives 0. Nine digits exceed 32 bits and yield
        // the largest value instead of wrapping.
        DWORD id;
    } parsed[] = {{L"", 0}, {L"xyz", 0}, {L"940AAC0D", 0x940aac0d}, {L"1f tail", 0x1f}, {L"123456789", 0xFFFFFFFF}};
    for (const auto& p : parsed)
        EXPECT_EQ(ParseDiscID(p.text), p.id) << p.text;
}

TEST(CDDBCommands, QueryAndReadTexts)
{
    EXPECT_EQ(MakeQueryCommand(0x0a01b002, {150}, 1, 180), L"cddb query 0a01b002 1 150 180");
    // The count decides how many offsets are written: with 2 the third offset, 99999, is left out,
    // and the length follows directly.
    EXPECT_EQ(MakeQueryCommand(0x940aac0d, {150, 21052, 99999}, 2, 2900), L"cddb query 940aac0d 2 150 21052 2900");
    EXPECT_EQ(MakeReadCommand(L"rock", 0x940aac0d), L"cddb read rock 940aac0d");
    EXPECT_EQ(MakeReadCommand(L"new age", 0x1), L"cddb read new age 00000001");
}

TEST(CDDBCommands, Encoders)
{
    CCommandEncoderStubImpl stub;
    CCommandEncoderLevel2Impl level2;
    const struct {
        const wchar_t* in;
        const wchar_t* level2;
    } cases[] = {
        {L"plain text", L"plain text"},
        {L"O'Brien", L"O\\'Brien"},
        {L"a\\b", L"a\\\\b"},
        {L"\\'", L"\\\\\\'"}, // the backslash doubled first, then the apostrophe escaped
    };
    for (const auto& c : cases) {
        EXPECT_EQ(stub.EncodeCommand(c.in), c.in);
        EXPECT_EQ(level2.EncodeCommand(c.in), c.level2) << c.in;
    }
    // Byte 0xE9 is an e with an acute accent in this code page, so the decoding below depends on
    // the page being set first.
    ASSERT_TRUE(SetAnsiCodePageName("windows-1252"));
    const BYTE bytes[] = {'2', '0', '0', ' ', 'C', 'a', 'f', 0xE9};
    EXPECT_EQ(stub.DecodeReply(bytes, sizeof(bytes)), L"200 Caf\u00e9");
    EXPECT_EQ(level2.DecodeReply(bytes, sizeof(bytes)), L"200 Caf\u00e9");
    EXPECT_EQ(level2.DecodeReply(nullptr, 0), L"");
}

TEST(CDDBCommands, DefaultsNameNoLoginOrMachine)
{
    // Filled with other values beforehand, to show that the defaults overwrite what a caller left
    // in the structure.
    SSettings settings;
    settings.serverHost = L"left.over";
    settings.postFlag = 0;
    SetDefaultSettings(settings);
    EXPECT_EQ(settings.serverHost, L"gnudb.gnudb.org");
    EXPECT_EQ(settings.cgiPath, L"~cddb/cddb.cgi");
    EXPECT_EQ(settings.helloHost, L"localhost");
    EXPECT_EQ(settings.userName, L"Quillbrook");
    EXPECT_EQ(settings.accessKind, 0);
    EXPECT_EQ(settings.postFlag, 1);
    EXPECT_EQ(settings.port, 80);
}

// Every field is percent-encoded after its encoder ran: a blank becomes "+", and nothing
// a field holds can add a parameter.
TEST(CDDBCommands, RequestStrings)
{
    ASSERT_TRUE(SetAnsiCodePageName("windows-1252"));
    SSettings settings;
    SetDefaultSettings(settings);
    CCommandEncoderStubImpl stub;
    CCommandEncoderLevel2Impl level2;
    EXPECT_EQ(BuildRequest(L"stat", settings, 1, stub), "cmd=stat&hello=Quillbrook+localhost+Quillbrook+1.5&proto=1");
    EXPECT_EQ(BuildRequest(L"cddb query 940aac0d 2 150 21052 2900", settings, 5, level2),
              "cmd=cddb+query+940aac0d+2+150+21052+2900&hello=Quillbrook+localhost+Quillbrook+1.5&proto=5");

    settings.userName = L"O'Brien";
    // The stub leaves the apostrophe alone, so it becomes %27; the level 2 encoder puts a
    // backslash before it, which adds %5C.
    EXPECT_EQ(BuildRequest(L"ver", settings, 1, stub), "cmd=ver&hello=O%27Brien+localhost+Quillbrook+1.5&proto=1");
    EXPECT_EQ(BuildRequest(L"ver", settings, 5, level2),
              "cmd=ver&hello=O%5C%27Brien+localhost+Quillbrook+1.5&proto=5");

    // Puts the user name back, so that the hello holds no apostrophe in the cases below.
    SetDefaultSettings(settings);
    const struct {
        const wchar_t* category;
        const char* cmd;
    } hostile[] = {
        {L"new age", "cmd=cddb+read+new+age+00000001&"},
        {L"rock&proto=1", "cmd=cddb+read+rock%26proto%3D1+00000001&"},
        {L"rock\r\nX: y", "cmd=cddb+read+rock%0D%0AX%3A+y+00000001&"},
        {L"caf\u00e9", "cmd=cddb+read+caf%E9+00000001&"},
        {L"\u4e2d", "cmd=cddb+read+%3F+00000001&"}, // not in the code page
    };
    for (const auto& h : hostile) {
        const std::string request = BuildRequest(MakeReadCommand(h.category, 1), settings, 5, level2);
        // Searching backwards from position 0 can match only at the start, so this tests the
        // beginning of the request. Each expected text ends in "&", which shows that "cmd" stops
        // there.
        EXPECT_EQ(request.rfind(h.cmd, 0), 0u) << request;
        // Two separators mean exactly three parameters; a category that broke out of its field
        // would add a third "&".
        EXPECT_EQ(std::count(request.begin(), request.end(), '&'), 2) << request;
    }
}
