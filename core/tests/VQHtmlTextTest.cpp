/*
 * Compares EscapeHtmlText with whole expected strings: five markup characters become entities, an
 * ampersand that already begins an entity is escaped again, and other text, non-ASCII included,
 * passes through unchanged.
 */
#include "core/text/VQHtmlText.h"

#include <gtest/gtest.h>

TEST(VQHtmlTextTest, EscapesMarkupCharactersOnly)
{
    const struct {
        std::wstring text;
        std::wstring expected;
    } cases[] = {
        {L"", L""},
        {L"plain text", L"plain text"},
        {L"<b>&\"", L"&lt;b&gt;&amp;&quot;"},
        {L"it's", L"it&#39;s"},
        {L"&amp;", L"&amp;amp;"},
        {L"Grüße \u65E5\u672C", L"Grüße \u65E5\u672C"},
        {L"<a href=\"x\">y</a>", L"&lt;a href=&quot;x&quot;&gt;y&lt;/a&gt;"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(EscapeHtmlText(c.text), c.expected);
}
