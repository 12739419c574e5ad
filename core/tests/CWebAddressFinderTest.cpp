#include "core/textfiles/CWebAddressFinder.h"
#include "platform/win/StrConv.h"
#include "testsupport/core/WebAddressPattern.h"

#include <gtest/gtest.h>

#include <random>

namespace {

std::wstring Found(const std::wstring& text)
{
    CWebAddressFinder finder;
    const auto found = finder.Find(text);
    return found ? text.substr(found->first, found->second) : L"<none>";
}

TEST(CWebAddressFinder, FindsWhatThePatternFinds)
{
    struct SCase {
        const wchar_t* text;
        const wchar_t* address;
    };
    const SCase cases[] = {
        {L"see http://example.com/a/b.html the docs", L"http://example.com/a/b.html"},
        {L"https://user:pw@host.example.net:8080/p?q=1&r=%41#top x", L"https://user:pw@host.example.net:8080/p?q=1&r=%41#top"},
        {L"www.test.org", L"www.test.org"},
        {L"no address here", L"<none>"},
        // The top-level part is tried after the last label first, then after earlier ones.
        {L"ab.cd.e", L"ab.cd"},
        {L"ab.c", L"<none>"},
        {L"a.bc", L"<none>"}, // a label needs two characters
        {L"x-y.com-", L"x-y.com"},
        {L"-xy.com", L"xy.com"},
        // A scheme needs "//"; without it the text may still be "user:password@host".
        {L"mailto:joe@example.com", L"mailto:joe@example.com"},
        {L"http:x.org", L"<none>"},
        {L"//host.org/p", L"//host.org/p"},
        {L"a@@bc.org", L"bc.org"},
        {L"user:@bc.org", L"bc.org"},
        {L"%4g.com", L"4g.com"},
        {L"top.info/path?&&x", L"top.info/path?"},
        {L"top.level1", L"top.leve"}, // the top-level part takes four characters at most
        {L"site.info:x", L"site.info"},
        {L"site.info:80x/y", L"site.info:80"},
    };
    for (const SCase& c : cases) {
        const std::wstring text = c.text;
        const auto pattern = FindWebAddressByPattern(text);
        const std::wstring expected = pattern ? text.substr(pattern->first, pattern->second) : L"<none>";
        EXPECT_EQ(expected, c.address) << "the pattern itself: " << qbwin::WideToUtf8(text);
        EXPECT_EQ(Found(text), expected) << qbwin::WideToUtf8(text);
    }
}

TEST(CWebAddressFinder, AgreesWithThePatternOnGeneratedLines)
{
    // Lines over the characters the pattern cares about, so that most of its branches and
    // their backtracking are taken; the same seed every run.
    std::mt19937 random(20261214);
    const std::wstring alphabets[] = {L"aab..c1-@:/%4", L"abc...//:@%4F?&=#-_", L"ab1_-.:/@%?&=#~+ AF9\u00e9"};
    CWebAddressFinder finder;
    int addresses = 0;
    for (int i = 0; i < 10000; ++i) {
        const std::wstring& alphabet = alphabets[i % 3];
        std::wstring line;
        const std::size_t length = random() % 40;
        for (std::size_t k = 0; k < length; ++k)
            line += alphabet[random() % alphabet.size()];
        const auto expected = FindWebAddressByPattern(line);
        addresses += expected.has_value();
        ASSERT_EQ(finder.Find(line), expected) << qbwin::WideToUtf8(line);
    }
    EXPECT_GT(addresses, 300); // the lines did exercise the matching paths
}

TEST(CWebAddressFinder, LongLinesWithoutAnAddress)
{
    // The costly shapes for the pattern: runs of word characters, labels too long, user
    // parts that never reach a host. Checked against the pattern at a length it handles
    // quickly, then at the length the list reader searches.
    auto shapes = [](std::size_t n) {
        return std::vector<std::wstring>{std::wstring(n, L'a'), std::wstring(n, L'a') + L".",
                                         std::wstring(n / 3, L'%') + L"41", L"u:" + std::wstring(n, L'p') + L"@",
                                         L"x" + std::wstring(n, L'-') + L"y.z"};
    };
    CWebAddressFinder finder;
    for (const std::wstring& line : shapes(120))
        EXPECT_EQ(finder.Find(line), FindWebAddressByPattern(line)) << qbwin::WideToUtf8(line);
    for (const std::wstring& line : shapes(2048))
        EXPECT_EQ(Found(line), L"<none>") << line.size();
    // A label of more than 255 characters is cut to its last 255.
    EXPECT_EQ(Found(L"x" + std::wstring(300, L'b') + L".com"), std::wstring(255, L'b') + L".com");
}

} // namespace
