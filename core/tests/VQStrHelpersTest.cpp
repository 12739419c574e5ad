/*
 * Checks the string helpers: UTF-8 conversion, joining and splitting, multi-string lists, file
 * name masks, comparison without regard to case, and slash conversion. Most are plain calls on
 * small tables of input and expected output. Output arguments often start with stale content, to
 * show whether a function replaces it or leaves it alone. The mask table runs through both the
 * one-off function and the prepared matcher, which must agree.
 */
#include "core/text/CMaskListMatcher.h"
#include "core/text/VQStrHelpers.h"

#include <gtest/gtest.h>

#include <map>

TEST(VQStrHelpers, Utf8RoundTripKeepsInvalidBytesAndNuls)
{
    // 11 bytes become 10 characters: the two bytes of the accented letter turn into one, while the
    // invalid byte FF and the NUL each take one. Converting back must restore the same bytes.
    const std::string raw("caf\xC3\xA9 \xFF\0end", 11);
    std::wstring wide;
    EXPECT_EQ(UTF8ToBSTR(raw.data(), static_cast<int>(raw.size()), wide), 10);
    EXPECT_EQ(BSTRToUTF8(wide), raw);

    std::wstring untouched = L"keep";
    // A count of zero or less is returned as it came, and the output is not touched.
    EXPECT_EQ(UTF8ToBSTR("abc", 0, untouched), 0);
    EXPECT_EQ(UTF8ToBSTR("abc", -3, untouched), -3);
    EXPECT_EQ(untouched, L"keep");

    char buffer[4] = {'x', 'x', 'x', 'x'};
    EXPECT_EQ(WideToUTF8(L"\u00e9t\u00e9"), 5u);
    // The full text needs 2 + 1 + 2 = 5 bytes, and that is the result even when the buffer is
    // smaller. Only 3 bytes are written, with no terminating NUL, so the fourth stays 'x'.
    EXPECT_EQ(WideToUTF8(L"\u00e9t\u00e9", buffer, 3), 5u);
    EXPECT_EQ(std::string(buffer, 4), "\xC3\xA9tx");
}

TEST(VQStrHelpers, ByteSizeCountsUtf16Units)
{
    // The size includes the terminator at two bytes per unit: (0 + 1) * 2 = 2 and (2 + 1) * 2 = 6.
    EXPECT_EQ(GetStringByteSize(L""), 2u);
    EXPECT_EQ(GetStringByteSize(L"ab"), 6u);
    EXPECT_EQ(GetStringByteSize(L"\U0001F600"), 6u); // a surrogate pair
}

TEST(VQStrHelpers, Joining)
{
    // The array carries no count; the null pointer marks its end.
    const wchar_t* entries[] = {L"a", L"b", L"c", nullptr};
    EXPECT_EQ(JoinStrings(entries, L", "), L"a, b, c");
    EXPECT_EQ(JoinStrings(entries), L"abc");
    EXPECT_EQ(JoinStringVector({L"x"}, L";"), L"x");
    const std::int64_t ids[] = {5, -1, INT64_MIN};
    EXPECT_EQ(JoinInt64Array(ids, 3, L","), L"5,-1,-9223372036854775808");
    // A set is ordered, so the numbers come out ascending whatever order they were given in.
    EXPECT_EQ(JoinInt64Set({9, 3, 7}, L" "), L"3 7 9");
}

TEST(VQStrHelpers, Tokenizing)
{
    // Each character of the delimiters separates on its own, and empty pieces are dropped. The
    // vector keeps order and duplicates, the sorted set neither. Without trimming, " a" keeps its
    // space and sorts before "b".
    struct Case {
        const wchar_t* text;
        const wchar_t* delimiters;
        bool trim;
        std::vector<std::wstring> vector;
        std::vector<std::wstring> sortedSet;
    } cases[] = {
        {L"b, a,,c ,a", L",", true, {L"b", L"a", L"c", L"a"}, {L"a", L"b", L"c"}},
        {L"b, a", L",", false, {L"b", L" a"}, {L" a", L"b"}},
        {L" , ;", L",;", true, {}, {}},
        {L"one", L",", true, {L"one"}, {L"one"}},
        {L"x;y z", L"; ", true, {L"x", L"y", L"z"}, {L"x", L"y", L"z"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.text);
        // The stale entry must be gone afterwards, even when the text yields no pieces.
        std::vector<std::wstring> out{L"stale"};
        TokenizeToVector(c.text, c.delimiters, out, c.trim);
        EXPECT_EQ(out, c.vector);
        out = {L"stale"};
        TokenizeToSortedSet(c.text, c.delimiters, out, c.trim);
        EXPECT_EQ(out, c.sortedSet);
    }
}

TEST(VQStrHelpers, MultiSz)
{
    // Two NULs in a row end the list, so the text after them is not read.
    const wchar_t list[] = L"first\0second\0\0ignored\0";
    std::vector<std::wstring> out{L"stale"};
    MultiSzToVector(list, out);
    EXPECT_EQ(out, (std::vector<std::wstring>{L"first", L"second"}));
}

TEST(VQStrHelpers, SpecLists)
{
    // Masks are separated by spaces or commas and must cover the whole name. "*.*" also matches a
    // name without a dot, while "*." needs a final dot. An empty list matches nothing. The long
    // row of a's against a mask with many stars would take a simple backtracking matcher very
    // long.
    struct Case {
        const wchar_t* name;
        const wchar_t* specs;
        bool matches;
    } cases[] = {
        {L"Photo.JPG", L"*.jpg *.png", true},
        {L"photo.jpeg", L"*.jpg,*.png", false},
        {L"README", L"*.*", true},
        {L"a.txt", L"?.txt", true},
        {L"ab.txt", L"?.txt", false},
        {L"report.final.doc", L"*.doc", true},
        {L"report.doc.bak", L"*.doc", false},
        {L"x", L"", false},
        {L"aaaaaaaaaaaaaaaaaaaaaaaaaaaaab", L"a*a*a*a*a*a*c", false},
        {L"NOTES.Txt", L", *.doc ,*.TXT", true},
        {L".txt", L"*.txt", true},
        {L"txt", L"*.txt", false},
        {L"archive.TAR.gz", L"*.tar.gz", true},
        {L"archive.gz", L"*.tar.gz", false},
        {L"name.", L"*.", true},
        {L"name", L"*.", false},
        {L"page.htm", L"*.ht?", true},
        {L"page.html", L"*.ht? *.x", false},
        {L"README", L"*.txt readme", true},
        {L"readme.txt.bak", L"*.txt readme*", true},
        {L"file.averyveryveryverylongextensionofmorethan32characters",
         L"*.AVERYVERYVERYVERYLONGEXTENSIONOFMORETHAN32CHARACTERS", true},
        {L"file.averyveryveryverylongextensionofmorethan32characterz",
         L"*.AVERYVERYVERYVERYLONGEXTENSIONOFMORETHAN32CHARACTERS", false},
        {L"\u00c9T\u00c9.\u00c4RGER", L"*.\u00e4rger", true},
        {L"a.txt", L"*", true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(StrMatchesSpecList(c.name, c.specs), c.matches) << c.name << " / " << c.specs;
        // The list made ready once answers alike, asked again and again.
        const CMaskListMatcher matcher(c.specs);
        EXPECT_EQ(matcher.Matches(c.name), c.matches) << c.name << " / " << c.specs;
        EXPECT_EQ(matcher.Matches(c.name), c.matches) << c.name << " / " << c.specs;
    }
}

TEST(VQStrHelpers, CaseInsensitiveOrderIgnoresTheProcessLocale)
{
    std::map<std::wstring, int, CStringLessNoCase> map;
    map[L"\u00c9t\u00e9"] = 1;
    // Overwrites the value stored one line above, so two entries remain and not three.
    map[L"\u00e9T\u00c9"] = 2; // the same key
    map[L"alpha"] = 3;
    EXPECT_EQ(map.size(), 2u);
    EXPECT_EQ(map.begin()->first, L"alpha");
    EXPECT_TRUE(EqualsNoCase(L"STRASSE", L"strasse"));
    EXPECT_FALSE(EqualsNoCase(L"abc", L"abcd"));
    // The third letters decide, c before D. By plain character codes the first pair, 97 against
    // 65, would already have given the opposite order.
    EXPECT_LT(CompareNoCase(L"abc", L"ABD"), 0);
}

TEST(VQStrHelpers, ConvertSlashes)
{
    std::wstring s = L"a/b\\c";
    // True turns slashes into backslashes and false does the reverse; both change the string in
    // place.
    ConvertSlashes(s, true);
    EXPECT_EQ(s, L"a\\b\\c");
    ConvertSlashes(s, false);
    EXPECT_EQ(s, L"a/b/c");
}
