/*
 * Feeds markup strings to the reader and checks the node tree or the error that comes back. The
 * first test walks one well-formed page and compares tags, decoded attribute values, joined text
 * and line numbers. The second runs a table of refused inputs, each paired with the exact message
 * and line of the CMarkupParseError that Read must throw. The last goes through
 * CMarkupContext::Parse instead, where an unknown element is an error and the line number becomes
 * part of the description. The tests share no state, so their order does not matter.
 */
#include "uifw/markup/CMarkupContext.h"
#include "uifw/markup/CMarkupParseError.h"
#include "uifw/markup/CMarkupXmlReader.h"

#include <gtest/gtest.h>

#include <string>

using XTPExt::CMarkupParseError;
using XTPExt::CMarkupXmlReader;
using XTPExt::SMarkupNode;

namespace {

// Builds the nesting case below; n = 0 gives an empty string.
std::wstring Repeated(const std::wstring& piece, std::size_t n)
{
    std::wstring out;
    for (std::size_t i = 0; i < n; ++i)
        out += piece;
    return out;
}

} // namespace

// Syntax that reads: entities and character references, both quotes, comments, CDATA, a
// leading declaration, and lines counted for every node.
TEST(MarkupReaderTest, ReadsElementsTextAndReferences)
{
    const SMarkupNode root = CMarkupXmlReader::Read(L"<?xml version='1.0'?>\n<!-- a page -->\n"
                                                    L"<Page a=\"x &amp; &lt;y&gt;\" b='&quot;&apos;&#65;&#x42;'>\n"
                                                    L"  <TextBlock>One &amp; two<![CDATA[<raw>]]></TextBlock>\n"
                                                    L"  <Border/>\n</Page>");
    EXPECT_EQ(root.tag, L"Page");
    EXPECT_EQ(root.line, 3);
    ASSERT_EQ(root.attrs.size(), 2u);
    EXPECT_EQ(root.attrs[0].second, L"x & <y>");
    EXPECT_EQ(root.attrs[1].second, L"\"'AB");
    // Text nodes have an empty tag, so the line breaks and indentation around the child elements
    // could appear among the children. Keeping only tagged nodes makes the count independent of
    // that. The pointers refer into root, which must outlive them.
    std::vector<const SMarkupNode*> elements;
    for (const SMarkupNode& child : root.children) {
        if (!child.tag.empty())
            elements.push_back(&child);
    }
    ASSERT_EQ(elements.size(), 2u);
    EXPECT_EQ(elements[0]->line, 4);
    // The text before the CDATA section and the section's content must end up in one node, with
    // &amp; decoded in the first part and <raw> taken literally from the second.
    ASSERT_EQ(elements[0]->children.size(), 1u);
    EXPECT_EQ(elements[0]->children[0].text, L"One & two<raw>");
    EXPECT_EQ(elements[1]->tag, L"Border");
    EXPECT_EQ(elements[1]->line, 5);
}

// Hostile or broken text is refused with an error that says what and where; none of it
// crashes, loops or expands.
TEST(MarkupReaderTest, RefusesBrokenAndHostileText)
{
    // One level more than the 64 allowed. All 65 elements are properly closed, so depth is the
    // only thing wrong with this input.
    const std::wstring deep = Repeated(L"<Border>", 65) + Repeated(L"</Border>", 65);
    const std::wstring hugeAttr = L"<Page Tag='" + std::wstring(CMarkupXmlReader::kMaxAttrChars + 1, L'x') + L"'/>";
    // The names run from a0 to a64, which makes 65 distinct attributes: one over the limit, and
    // none of them caught by the check for repeated names.
    const std::wstring manyAttrs = [] {
        std::wstring s = L"<Page";
        for (int i = 0; i < 65; ++i)
            s += L" a" + std::to_wstring(i) + L"='1'";
        return s + L"/>";
    }();
    const struct {
        std::wstring text;
        std::wstring message;
        int line;
    } cases[] = {
        {L"<Page>\n<Border>\n</Page>", L"The end tag 'Page' does not match element 'Border' (line 2)", 3},
        {L"<Page>\n<Border>", L"Element 'Border' (line 2) is not closed", 2},
        {L"<Page a='1", L"Unclosed value of attribute 'a'", 1},
        {L"<Page a=1/>", L"The value of attribute 'a' must be quoted", 1},
        {L"<Page a='1' a='2'/>", L"Attribute 'a' is given twice on element 'Page'", 1},
        {L"<Page>\n&nbsp;</Page>", L"Unknown entity '&nbsp;'", 2},
        {L"<Page a='&ext;'/>", L"Unknown entity '&ext;'", 1},
        {L"<Page>&#0;</Page>", L"Invalid character reference '&#0;'", 1},
        {L"<Page>&#x110000;</Page>", L"Invalid character reference '&#x110000;'", 1},
        {L"<Page>a & b</Page>", L"An '&' that does not start an entity (write \"&amp;\")", 1},
        {L"<!DOCTYPE Page [<!ENTITY a 'aaaa'>]><Page>&a;</Page>", L"Document type declarations are not allowed in markup", 1},
        {L"<Page><!ENTITY a 'x'></Page>", L"Document type declarations are not allowed in markup", 1},
        {L"<Page><?run this?></Page>", L"Processing instructions are not allowed in markup", 1},
        {L"<Page/><Page/>", L"Text after the end of the root element", 1},
        {L"", L"The markup has no element", 1},
        {L"just text", L"The markup must start with an element", 1},
        {L"<Page>\x01</Page>", L"Character U+0001 is not allowed in markup", 1},
        {deep, L"Elements are nested deeper than 64 levels", 1},
        {hugeAttr, L"The value of attribute 'Tag' is longer than 16384 characters", 1},
        {manyAttrs, L"Element 'Page' has more than 64 attributes", 1},
        {L"<Page>" + std::wstring(CMarkupXmlReader::kMaxTextChars, L' ') + L"</Page>",
         L"The markup is longer than 1048576 characters", 0},
    };
    for (const auto& c : cases) {
        // The trace is cut to 60 characters because some rows hold thousands, up to about a
        // million.
        SCOPED_TRACE(c.text.substr(0, 60));
        try {
            CMarkupXmlReader::Read(c.text);
            // A non-fatal failure, so the remaining rows still run when one input is accepted by
            // mistake.
            ADD_FAILURE() << "no error";
        } catch (const CMarkupParseError& e) {
            EXPECT_EQ(e.GetText(), c.message);
            EXPECT_EQ(e.GetLine(), c.line);
        }
    }
}

// The error of a page names the line in its description, which is also what() says.
TEST(MarkupReaderTest, ErrorDescriptionNamesTheLine)
{
    try {
        XTPExt::CMarkupContext().Parse(L"<Page>\n\n<Blink/></Page>");
        FAIL() << "no error";
    } catch (const CMarkupParseError& e) {
        EXPECT_EQ(e.GetDescription(), L"Line 3: Unknown element 'Blink'");
        EXPECT_STREQ(e.what(), "Line 3: Unknown element 'Blink'");
    }
}
