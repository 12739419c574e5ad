#include "core/text/CVQUrl.h"

#include "platform/win/StrConv.h"

#include <gtest/gtest.h>

TEST(CVQUrl, SplitsAndRebuildsInOneForm)
{
    struct Case {
        const wchar_t* text;
        const wchar_t* host;
        const wchar_t* path;
        unsigned port;
        const wchar_t* built;
    } cases[] = {
        {L"www.example.com/docs", L"www.example.com", L"/docs", 0, L"http://www.example.com/docs"},
        {L"HTTP://Example.com:80/a", L"Example.com", L"/a", 80, L"http://Example.com/a"},
        {L"https://example.com:443", L"example.com", L"", 443, L"https://example.com"},
        {L"https://example.com:8443/a?b=1#c", L"example.com", L"/a", 8443, L"https://example.com:8443/a?b=1#c"},
        {L"http://example.com:80", L"example.com", L"", 80, L"http://example.com"},
        {L"ftp://ann:pw@files.example.org:21/pub/", L"files.example.org", L"/pub/", 21,
         L"ftp://ann:pw@files.example.org/pub/"},
        {L"file:///home/ann/notes.txt", L"", L"/home/ann/notes.txt", 0, L"file:///home/ann/notes.txt"},
        {L"mailto:ann@example.org", L"example.org", L"", 0, L"mailto:ann@example.org"},
        {L"http://[::1]:8080/x", L"[::1]", L"/x", 8080, L"http://[::1]:8080/x"},
        {L"http://", L"", L"", 0, L"http://"},
        {L"localhost:631/printers", L"localhost", L"/printers", 631, L"http://localhost:631/printers"},
        {L"?q=1", L"", L"", 0, L"http://?q=1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(qbwin::WideToUtf8(c.text));
        CVQUrl url;
        ASSERT_TRUE(url.Crack(c.text));
        EXPECT_EQ(url.GetHostName(), c.host);
        EXPECT_EQ(url.GetUrlPath(), c.path);
        EXPECT_EQ(url.GetPort(), c.port);
        EXPECT_EQ(url.Build(), c.built);
        // The rebuilt form is a fixed point.
        CVQUrl again;
        ASSERT_TRUE(again.Crack(url.Build()));
        EXPECT_EQ(again.Build(), url.Build());
    }
}

TEST(CVQUrl, RefusesWhatCannotBeSplitAndKeepsItsParts)
{
    CVQUrl url;
    ASSERT_TRUE(url.Crack(L"http://keep.example/"));
    for (const wchar_t* text : {L"", L"http://host:99999/", L"http://host:/", L"http://host:8o/", L"http://a\nb/",
                                L"http://host:123456/"}) {
        EXPECT_FALSE(url.Crack(text)) << qbwin::WideToUtf8(text);
        EXPECT_EQ(url.GetHostName(), L"keep.example");
    }
}

TEST(CVQUrl, PasswordsAreMaskedForDisplay)
{
    struct Case {
        const wchar_t* text;
        const wchar_t* shown;
    } cases[] = {
        {L"ftp://ann:s3cret@example.org/pub", L"ftp://ann:***@example.org/pub"},
        {L"ann:pw@example.org/x", L"ann:***@example.org/x"},
        {L"http://ann@example.org/", L"http://ann@example.org/"},
        {L"http://example.org/a:b@c", L"http://example.org/a:b@c"},
        {L"http://u:p@q:r@host/", L"http://u:***@host/"},
        {L"http://u:@host/", L"http://u:@host/"},
        {L"", L""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MaskUrlPassword(c.text), c.shown) << qbwin::WideToUtf8(c.text);
}
