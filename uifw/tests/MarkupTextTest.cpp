#include "uifw/markup/CMarkupContext.h"
#include "uifw/markup/VQMarkupText.h"

#include <gtest/gtest.h>

#include <string>

using VQMarkup::EscapeText;

namespace {

// The text a TextBlock shows, its pieces joined.
std::wstring ShownText(const std::wstring& markup)
{
    const auto page = XTPExt::CMarkupContext().Parse(markup);
    const XTPExt::CMarkupElement& block = *page->GetChildren().front();
    std::wstring text;
    for (const auto& piece : block.GetChildren())
        text += piece->GetText();
    return text;
}

} // namespace

// Escaped text reads back as the characters it holds: markup signs, entities and element
// names in it are text, and characters markup does not allow become U+FFFD instead of
// making the whole page unreadable.
TEST(MarkupTextTest, EscapedTextReadsAsItsCharacters)
{
    const struct {
        std::wstring text;
        std::wstring shown;
    } cases[] = {
        {L"plain words", L"plain words"},
        {L"a < b && c > d", L"a < b && c > d"},
        {L"<Bold>not bold</Bold>", L"<Bold>not bold</Bold>"},
        {L"</TextBlock></Page><Page>", L"</TextBlock></Page><Page>"},
        {L"&amp; &lt; &#65;", L"&amp; &lt; &#65;"},
        {L"quotes ' and \"", L"quotes ' and \""},
        {std::wstring(L"bell\x07 nul") + L'\0' + L"!", L"bell\xFFFD nul\xFFFD!"},
        {L"\xFFFE\xD800", L"\xFFFD\xFFFD"},
        {L"caf\xE9 \x65E5\x672C", L"caf\xE9 \x65E5\x672C"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.shown));
        EXPECT_EQ(ShownText(L"<Page><TextBlock>" + EscapeText(c.text) + L"</TextBlock></Page>"), c.shown);
        // Inside an attribute value as well.
        const auto page = XTPExt::CMarkupContext().Parse(L"<Page><TextBlock Text='" + EscapeText(c.text) + L"'/></Page>");
        EXPECT_EQ(page->GetChildren().front()->GetAttr(L"Text"), c.shown);
    }
}
