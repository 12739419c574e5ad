/*
 * Feeds hand-written server replies to the free parse functions of VQCDDB and compares each result
 * with literal values, so no network is involved. The functions build on one another's formats:
 * ParseReply separates the status code from the text, SplitReplyLines and SplitFields cut that
 * text up, and the line parsers turn single lines into matches, sites or version data.
 * ParseDatabaseEntry works on a whole entry instead. The tests share no state, but some reuse one
 * output object across calls to show what a later call overwrites or clears.
 */
#include "scan/cddb/CDDBReplies.h"

#include "core/errors/VQError.h"

#include <gtest/gtest.h>

using namespace VQCDDB;

TEST(CDDBReplies, StatusLines)
{
    // The first digit decides accepted and successful: 2 sets both, 4 only accepted, 5 neither.
    // The second digit becomes kind and the third detail, so 401 gives kind 0 and detail 1. With
    // kind 1 the text is what follows the first line, terminator included: 211 yields its list,
    // while 210 and 21z yield an empty text because nothing follows.
    const struct {
        const wchar_t* reply;
        bool valid;
        bool accepted;
        bool successful;
        LONG kind;
        LONG detail;
        const wchar_t* text;
    } cases[] = {
        {L"200 rock 940aac0d Some Artist / Some Album\r\n", true, true, true, 0, 0,
         L"rock 940aac0d Some Artist / Some Album"},
        {L"202 No match found\r\n", true, true, true, 0, 2, L"No match found"},
        {L"\n\n211 Found inexact matches, list follows\r\nrock 1 A\r\n.\r\n", true, true, true, 1, 1, L"rock 1 A\r\n.\r\n"},
        {L"210 OK\r\n", true, true, true, 1, 0, L""},
        {L"401 rock 940aac0d No such CD entry in database.\r\n", true, true, false, 0, 1,
         L"rock 940aac0d No such CD entry in database."},
        {L"530 Server error\r\n", true, false, false, 3, 0, L"Server error"},
        {L"200\n", true, true, true, 0, 0, L""},           // a bare line feed: empty message
        {L"200\r\n", false, false, false, 0, 0, L"unchanged"}, // the carriage return is in the field
        {L"2000 too long\r\n", false, false, false, 0, 0, L"unchanged"},
        {L"", false, false, false, 0, 0, L"unchanged"},
        {L"<html>\r\n", false, false, false, 0, 0, L"unchanged"},
        {L"2x0 odd\r\n", false, true, true, 0, 0, L"odd"},  // a second digit beyond 3
        {L"600 odd\r\n", false, false, false, 0, 0, L"odd"},
        {L"21z fine\r\n", true, true, true, 1, 0, L""},
        {L"200\tTabbed  message \r\n", true, true, true, 0, 0, L"Tabbed  message"},
    };
    for (const auto& c : cases) {
        // The preset text tells two refusals apart: a code field that is not three characters long
        // leaves it untouched, whereas 600 and 2x0 are not valid either but still deliver their
        // message.
        std::wstring text = L"unchanged";
        SReplyStatus status;
        ParseReply(c.reply, text, status);
        EXPECT_EQ(status.valid, c.valid) << c.reply;
        EXPECT_EQ(status.accepted, c.accepted) << c.reply;
        EXPECT_EQ(status.successful, c.successful) << c.reply;
        EXPECT_EQ(status.kind, c.kind) << c.reply;
        EXPECT_EQ(status.detail, c.detail) << c.reply;
        EXPECT_EQ(text, c.text) << c.reply;
    }
}

TEST(CDDBReplies, LinesAndFields)
{
    // Only a carriage return plus line feed ends a line, so the bare line feed in the third case
    // stays inside its line. Empty lines are dropped, a lone dot stops the reading, and a last
    // piece without a line end is not returned.
    EXPECT_EQ(SplitReplyLines(L"a\r\n\r\nb c\r\n.\r\nafter\r\n"), (std::vector<std::wstring>{L"a", L"b c"}));
    EXPECT_EQ(SplitReplyLines(L"a\r\nno end"), (std::vector<std::wstring>{L"a"}));
    EXPECT_EQ(SplitReplyLines(L"x\ny\r\n"), (std::vector<std::wstring>{L"x\ny"}));
    EXPECT_TRUE(SplitReplyLines(L".\r\n").empty());

    std::vector<std::wstring> f;
    // The number counts the leading fields; whatever follows becomes one extra entry. Blanks
    // before and between the leading fields are skipped, but the remainder keeps its inner and
    // trailing blanks. With 2 the result has three entries, the last one empty when nothing is
    // left, as for "a b".
    ASSERT_TRUE(SplitFields(L"  rock \t 940aac0d   Some  Artist / X ", 2, f));
    EXPECT_EQ(f, (std::vector<std::wstring>{L"rock", L"940aac0d", L"Some  Artist / X "}));
    ASSERT_TRUE(SplitFields(L"a b", 2, f));
    EXPECT_EQ(f, (std::vector<std::wstring>{L"a", L"b", L""}));
    // Trailing blanks do not make an empty second field, so one field where two are required is a
    // failure.
    EXPECT_FALSE(SplitFields(L"a  ", 2, f));
    EXPECT_FALSE(SplitFields(L"", 1, f));

    std::wstring artist, title;
    // The split is at the first slash with a blank on both sides, so a later one stays in the
    // title. Both halves are trimmed.
    EXPECT_TRUE(SplitArtistTitle(L" The Band  /  Live / Again ", artist, title));
    EXPECT_EQ(artist, L"The Band");
    EXPECT_EQ(title, L"Live / Again");
    // A slash lacking a blank on either side does not separate, and neither half may be empty.
    for (const wchar_t* bad : {L"A/B", L" / Title", L"Artist / ", L"Artist /Title"})
        EXPECT_FALSE(SplitArtistTitle(bad, artist, title)) << bad;
}

TEST(CDDBReplies, ValuesByKey)
{
    // Decoys surround the real keys: "max proto" also occurs inside a longer key and inside a
    // value, and "Database entries" begins another key. The extra line feed before the indented
    // "max proto" must not hide that key.
    const std::wstring text = L"Server status:\r\n\n  max proto: 6\r\n  note max proto later: 9\r\n"
                              L"Database entries: 12\r\nDatabase entries by category:\r\n"
                              L"odd: value with max proto: inside\r\n  users: -3\r\n  flag: yes\r\n  other: Yes\r\n";
    EXPECT_EQ(FindReplyValue(text, L"max proto"), L"6");
    EXPECT_EQ(FindReplyInt(text, L"Database entries"), 12);
    // The word occurs only as a value, so it is not found as a key. The next check shows that keys
    // are case-sensitive.
    EXPECT_EQ(FindReplyValue(text, L"inside"), std::nullopt);
    EXPECT_EQ(FindReplyValue(text, L"MAX PROTO"), std::nullopt);
    EXPECT_EQ(FindReplyInt(text, L"users"), std::nullopt); // negative counts as absent
    EXPECT_EQ(FindReplyInt(text, L"Server status"), 0);    // no digits
    // Three outcomes must stay distinct: lower-case "yes" is true, any other value tried here is
    // false, and a missing key gives no value at all.
    EXPECT_EQ(FindReplyBool(text, L"flag"), true);
    EXPECT_EQ(FindReplyBool(text, L"other"), false);
    EXPECT_EQ(FindReplyBool(text, L"absent"), std::nullopt);

    // Leading blanks and a sign are accepted, reading stops at the first non-digit, and values out
    // of range are clamped to the limits of LONG. The lowest limit is written as a subtraction
    // because 2147483648 does not fit a 32-bit int before the minus is applied.
    const struct {
        const wchar_t* text;
        LONG value;
    } numbers[] = {{L"42", 42}, {L" 7x", 7}, {L"-5", -5}, {L"+3", 3}, {L"x1", 0}, {L"", 0}, {L"99999999999", 2147483647},
                   {L"-99999999999", -2147483647 - 1}};
    for (const auto& n : numbers)
        EXPECT_EQ(ParseDecimal(n.text), n.value) << n.text;
}

TEST(CDDBReplies, StatAndVersion)
{
    const std::wstring full = L"Server status:\r\n    current proto: 1\r\n    max proto: 6\r\n    gets: no\r\n"
                              L"    updates: no\r\n    posting: yes\r\n    quotes: yes\r\n    current users: 3\r\n"
                              L"    max users: 100\r\nDatabase entries: 2\r\n";
    SServerStat stat;
    ASSERT_TRUE(ParseStat(full, stat));
    EXPECT_EQ(stat.currentProto, 1);
    EXPECT_EQ(stat.maxProto, 6);
    EXPECT_FALSE(stat.gets);
    EXPECT_TRUE(stat.posting);
    EXPECT_TRUE(stat.quotes);
    EXPECT_EQ(stat.currentUsers, 3);
    EXPECT_EQ(stat.maxUsers, 100);
    EXPECT_EQ(stat.databaseEntries, 2);
    std::wstring withoutPosting = full;
    // The 18 characters are the whole posting line: 4 blanks, "posting: yes" with 12, and the 2 of
    // the line end. ParseStat must then fail, so this key is mandatory.
    withoutPosting.erase(withoutPosting.find(L"    posting"), 18);
    EXPECT_FALSE(ParseStat(withoutPosting, stat));

    SReplyStatus status;
    SServerInfo info;
    // The result depends on status.kind as well as on the line. With the initial kind, a name and
    // a version are required, which is why "lonely" fails.
    ASSERT_TRUE(ParseVersionLine(L"cddbd v1.5.2PL0 Copyright (c) 1996", status, info));
    EXPECT_EQ(info.serverName, L"cddbd");
    EXPECT_EQ(info.serverVersion, L"v1.5.2PL0");
    EXPECT_EQ(info.rest, L"Copyright (c) 1996");
    EXPECT_FALSE(ParseVersionLine(L"lonely", status, info));
    // For kind 1 the line is not interpreted: the call succeeds and empties the info, so the
    // caller sees no name from an earlier call.
    status.kind = 1;
    ASSERT_TRUE(ParseVersionLine(L"whatever follows", status, info));
    EXPECT_EQ(info.serverName, L"");
    EXPECT_EQ(info.rest, L"");
}

TEST(CDDBReplies, MatchAndSiteLines)
{
    SQueryMatch match;
    ASSERT_TRUE(ParseMatchLine(L"rock 940aac0d Some Artist / Some Album", match));
    EXPECT_EQ(match.category, L"rock");
    // The id is read as hexadecimal and needs all 32 bits, hence the unsigned literal.
    EXPECT_EQ(match.discId, 0x940aac0du);
    EXPECT_EQ(match.artist, L"Some Artist");
    EXPECT_EQ(match.title, L"Some Album");
    // Without a separator the whole remainder serves as both artist and title.
    ASSERT_TRUE(ParseMatchLine(L"misc 0a01b002 Untitled Compilation", match));
    EXPECT_EQ(match.artist, L"Untitled Compilation");
    EXPECT_EQ(match.title, L"Untitled Compilation");
    EXPECT_FALSE(ParseMatchLine(L"rock", match));

    // Six fields must precede the description, so the row with five is refused while one with
    // exactly six gets an empty description. A path of "-" becomes empty. Port "x" gives 0, but a
    // negative port gives 80.
    const struct {
        const wchar_t* line;
        bool ok;
        LONG kind;
        LONG port;
        const wchar_t* cgi;
        const wchar_t* description;
    } sites[] = {
        {L"gnudb.gnudb.org http 80 /~cddb/cddb.cgi N000.00 W000.00 Random gnudb server", true, kAccessHttp, 80,
         L"/~cddb/cddb.cgi", L"Random gnudb server"},
        {L"cddb.example.org cddbp 8880 - N037.23 W122.01 Some mirror", true, kAccessCddbp, 8880, L"", L"Some mirror"},
        {L"a.example http x /cgi N0 W0", true, kAccessHttp, 0, L"/cgi", L""},
        {L"b.example http -1 /cgi N0 W0 neg", true, kAccessHttp, 80, L"/cgi", L"neg"},
        {L"c.example ftp 21 /cgi N0 W0 other", false, 0, 0, L"", L""},
        {L"d.example http 80 /cgi N0", false, 0, 0, L"", L""},
    };
    for (const auto& s : sites) {
        SSiteInfo site;
        ASSERT_EQ(ParseSiteLine(s.line, site), s.ok) << s.line;
        // Refused rows carry only filler values, so nothing beyond the return value is compared.
        if (!s.ok)
            continue;
        EXPECT_EQ(site.accessKind, s.kind) << s.line;
        EXPECT_EQ(site.port, s.port) << s.line;
        EXPECT_EQ(site.cgiPath, s.cgi) << s.line;
        EXPECT_EQ(site.description, s.description) << s.line;
    }
}

TEST(CDDBReplies, DatabaseEntries)
{
    const std::wstring entry = L"# xmcd\r\n#\r\n# Track frame offsets:\r\n#\t150\r\nDISCID=940aac0d\r\n"
                               L"DTITLE=The Band / Live\\nAlbum\r\nDYEAR=1999\r\nDGENRE=Rock\r\n"
                               L"TTITLE0=Opening\r\nTTITLE1=Guest / Duet\r\nTTITLE2=Long title, \r\nTTITLE2=  part two\r\n"
                               L"TTITLE4=after a gap\r\nEXTD=First\\tline \r\nEXTD=and more \\\\ here\r\nEXTT1=note\r\n"
                               L"no equals sign\r\n.\r\nTTITLE3=after the end\r\n";
    SDiscInfo disc;
    // Nine stale tracks are put in beforehand, so the size of 3 below also proves that the old
    // ones are discarded.
    disc.tracks.resize(9);
    ParseDatabaseEntry(entry, disc);
    EXPECT_EQ(disc.artist, L"The Band");
    EXPECT_EQ(disc.title, L"Live\nAlbum");
    EXPECT_EQ(disc.year, 1999);
    EXPECT_EQ(disc.genre, L"Rock");
    EXPECT_EQ(disc.extData, L"First\tlineand more \\ here");
    ASSERT_EQ(disc.tracks.size(), 3u); // TTITLE3 is missing: TTITLE4 is not read
    EXPECT_EQ(disc.tracks[0].title, L"Opening");
    // A track title without a separator takes the artist of the disc; "Guest / Duet" supplies its
    // own.
    EXPECT_EQ(disc.tracks[0].artist, L"The Band");
    EXPECT_EQ(disc.tracks[1].artist, L"Guest");
    EXPECT_EQ(disc.tracks[1].title, L"Duet");
    EXPECT_EQ(disc.tracks[1].extData, L"note");
    EXPECT_EQ(disc.tracks[2].title, L"Long title,part two");

    // Text after the digits is ignored, and a value without digits gives 0. Because disc is
    // reused, the 0 after the 1980 row also shows that the former year does not linger.
    const struct {
        const wchar_t* line;
        WORD year;
    } years[] = {{L"DYEAR=-5", 1980}, {L"DYEAR=", 0}, {L"DYEAR=abc", 0}, {L"DYEAR=2024 (reissue)", 2024}};
    for (const auto& y : years) {
        ParseDatabaseEntry(std::wstring(y.line) + L"\r\nDTITLE=Untitled\r\n", disc);
        EXPECT_EQ(disc.year, y.year) << y.line;
        EXPECT_EQ(disc.artist, L"Untitled");
        EXPECT_EQ(disc.title, L"Untitled");
    }
}

// The lines of one key are joined, up to 64 KiB: a longer value refuses the entry.
TEST(CDDBReplies, JoinedValuesAreCapped)
{
    // 65 lines of 1000 characters join to 65000, below 65536; another 600 make 65600 and exceed
    // it. The cap therefore counts characters, not bytes of wchar_t.
    const std::wstring line = L"EXTD=" + std::wstring(1000, L'x') + L"\r\n";
    std::wstring fits, over;
    for (int i = 0; i < 65; ++i)
        fits += line;
    over = fits + L"EXTD=" + std::wstring(600, L'y') + L"\r\n";
    SDiscInfo disc;
    ParseDatabaseEntry(fits, disc);
    EXPECT_EQ(disc.extData.size(), 65000u);
    // The exception does not leave the old contents in place: the title is gone afterwards, so a
    // caller must not rely on what disc held before the call.
    disc.title = L"kept?";
    EXPECT_THROW(ParseDatabaseEntry(over, disc), CVQError);
    EXPECT_EQ(disc.title, L"");
}
