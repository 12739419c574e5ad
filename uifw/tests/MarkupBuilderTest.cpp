/*
 * Feeds markup text to CMarkupContext::Parse and checks either the element tree that comes back or
 * the exact text of the error thrown. Resource fragments lead Parse through the context's name map
 * to a string loader and then into the fetched markup, so those tests fill the map and the strings
 * before parsing. The click router, the two base classes and the value parsers are called
 * directly. Nothing is rendered: attributes are compared as the text they were written in, and
 * controls have no window.
 */
#include "uifw/markup/CMarkupBuilder.h"
#include "uifw/markup/CMarkupClickRouter.h"
#include "uifw/markup/CMarkupComboBoxCtrl.h"
#include "uifw/markup/CMarkupContext.h"
#include "uifw/markup/CMarkupException.h"
#include "uifw/markup/CMarkupParseError.h"
#include "uifw/markup/CMarkupResourceFragment.h"
#include "uifw/markup/CMarkupTextBox.h"
#include "uifw/markup/VQMarkupValues.h"

#include "testsupport/uifw/ScopedStringTable.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

using XTPExt::CMarkupBuilder;
using XTPExt::CMarkupContext;
using XTPExt::CMarkupElement;
using XTPExt::CMarkupParseError;

namespace {

// A context whose strings come from a table in the test.
struct SContext {
    // Keyed by resource id. An id without an entry makes the loader answer false, as for a string
    // that does not exist.
    std::map<UINT, std::wstring> strings;
    CMarkupContext context;
    // Counts requests, failed ones included, so the limit tests can tell how often Parse went for
    // a string.
    int loads = 0;

    SContext()
    {
        // The loader keeps a pointer to this object, so an SContext must stay where it was built;
        // the loader of a copy would still read the first one's table.
        context.SetStringLoader([this](UINT id, std::wstring& text) {
            ++loads;
            const auto it = strings.find(id);
            if (it == strings.end())
                return false;
            text = it->second;
            return true;
        });
    }
};

// Turns the outcome of a parse into text that can be compared. Success gives "(no error)", so a
// case that should have failed shows up as a readable mismatch. Other exception types pass through
// and fail the test.
std::wstring ParseError(const CMarkupContext& context, const std::wstring& markup)
{
    try {
        context.Parse(markup);
    } catch (const CMarkupParseError& e) {
        return e.GetText();
    }
    return L"(no error)";
}

// The plain text of an element and its inline children.
std::wstring TextOf(const CMarkupElement& element)
{
    // An element's own text comes first, then its children in document order, depth first. An
    // element without text, such as LineBreak, adds nothing.
    std::wstring text = element.GetText();
    for (const auto& child : element.GetChildren())
        text += TextOf(*child);
    return text;
}

// For walking down a chain of single children. With several children the check fails but the walk
// goes on with the first; with none, at(0) throws and ends the test.
const CMarkupElement& Only(const CMarkupElement& element)
{
    EXPECT_EQ(element.GetChildren().size(), 1u);
    return *element.GetChildren().at(0);
}

} // namespace

// A page of every element kind reads into the tree it describes; the classes of the
// elements that host controls or fetch content are the ones made.
TEST(MarkupBuilderTest, BuildsTheTreeOfAPage)
{
    CMarkupContext context;
    const auto page = context.Parse(
        L"<Page xmlns='http://schemas.microsoft.com/winfx/2006/xaml/presentation'>"
        L"<Border Background='#FFEEDD' BorderBrush='Navy' BorderThickness='1' CornerRadius='4' Padding='2,4'>"
        L"<Grid><Grid.ColumnDefinitions><ColumnDefinition Width='Auto'/><ColumnDefinition Width='2*'/>"
        L"</Grid.ColumnDefinitions><Grid.RowDefinitions><RowDefinition Height='20'/></Grid.RowDefinitions>"
        L"<TextBlock Grid.Column='1' TextWrapping='Wrap' FontWeight='Bold'>Some   <Bold>bold</Bold>"
        L"<LineBreak/><Hyperlink Tag='Open'>open</Hyperlink></TextBlock>"
        L"<StackPanel Grid.Row='0' Orientation='Horizontal'><Button Name='Go' Content='Go'/><ComboBox Name='Kind'/>"
        L"<TextBox Name='Find'/><RCImage Source='130'/><ResourceFragment ResourceId='x'>inline</ResourceFragment>"
        L"</StackPanel></Grid></Border></Page>");
    ASSERT_TRUE(page);
    EXPECT_EQ(page->GetTag(), L"Page");
    const CMarkupElement& border = Only(*page);
    EXPECT_EQ(border.GetAttr(L"Padding"), L"2,4");
    const CMarkupElement& grid = Only(border);
    // The two definition lists are ordinary children of the Grid, in the order written, so the
    // TextBlock is at index 2 and the StackPanel at 3.
    ASSERT_EQ(grid.GetChildren().size(), 4u);
    EXPECT_EQ(grid.GetChildren()[0]->GetTag(), L"Grid.ColumnDefinitions");
    // The tree keeps the width as written; turning 2* into a unit and a number is left to
    // ParseGridLength.
    EXPECT_EQ(grid.GetChildren()[0]->GetChildren()[1]->GetAttr(L"Width"), L"2*");
    const CMarkupElement& text = *grid.GetChildren()[2];
    // The three spaces after "Some" collapse to one, and the line break leaves no character
    // between "bold" and "open".
    EXPECT_EQ(TextOf(text), L"Some boldopen");
    // Loose text is a child of its own: "Some " is at 0, then Bold, LineBreak and the Hyperlink at
    // 3.
    EXPECT_EQ(text.GetChildren()[3]->GetAttr(L"Tag"), L"Open");
    CMarkupElement* panel = grid.GetChildren()[3].get();
    ASSERT_EQ(panel->GetChildren().size(), 5u);
    // The cast checks the class that was made; the tag alone would not tell a hosting element from
    // a plain one.
    EXPECT_NE(dynamic_cast<XTPExt::CMarkupComboBoxCtrl*>(panel->FindByName(L"Kind")), nullptr);
    auto* edit = dynamic_cast<XTPExt::CMarkupTextBox*>(panel->FindByName(L"Find"));
    ASSERT_NE(edit, nullptr);
    EXPECT_TRUE(edit->IsFocusable());
    EXPECT_EQ(edit->GetWindow(), nullptr); // no control before it is rendered
    auto* fragment = dynamic_cast<XTPExt::CMarkupResourceFragment*>(panel->GetChildren()[4].get());
    ASSERT_NE(fragment, nullptr);
    ASSERT_NE(fragment->_GetContent(), nullptr);
    // The fragment holds a UI element, so bare inline text is wrapped in a TextBlock.
    EXPECT_EQ(fragment->_GetContent()->GetTag(), L"TextBlock");
}

// An image's Source is a 32-bit id: 0 and 0xFFFFFFFF ("no image") read as well as resource
// ids and the ids of registered images.
TEST(MarkupBuilderTest, ImageSourcesAreThirtyTwoBitIds)
{
    CMarkupContext context;
    // 65536 no longer fits in 16 bits, and 4294967295 is the largest 32-bit value. Spaces around
    // the number are accepted, and the attribute keeps them.
    for (const std::wstring source : {L"0", L"130", L"65536", L"4294967295", L" 7 "}) {
        // Narrowing character by character is enough for a trace, since the sources are digits and
        // spaces.
        SCOPED_TRACE(std::string(source.begin(), source.end()));
        const auto page = context.Parse(L"<Page><Image Source='" + source + L"'/></Page>");
        EXPECT_EQ(page->GetChildren().front()->GetAttr(L"Source"), source);
    }
}

// Unknown elements and attributes, values of the wrong form and content an element cannot
// take are refused by name; the two content errors read word for word as the builder's.
TEST(MarkupBuilderTest, RefusesWhatTheElementsDoNotKnow)
{
    CMarkupContext context;
    // Several values sit just outside what is accepted: 4294967296 is one above the largest image
    // id, -1 is not taken as another way to write 0xFFFFFFFF, #12345 is one digit short of a
    // colour, and a margin of three numbers falls between the forms with two and four. Messages
    // are compared in full, including the class name they mention, so a change of wording in the
    // builder has to be made here too.
    const struct {
        std::wstring markup;
        std::wstring message;
    } cases[] = {
        {L"<Page><Script/></Page>", L"Unknown element 'Script'"},
        {L"<Page><Button Click='Go'/></Page>", L"Element 'Button' has no attribute 'Click'"},
        {L"<Page><Image Source='http://example.com/a.png'/></Page>",
         L"Attribute 'Source' of element 'Image' has an invalid value 'http://example.com/a.png'"},
        {L"<Page><Image Source='/etc/passwd'/></Page>", L"Attribute 'Source' of element 'Image' has an invalid value '/etc/passwd'"},
        {L"<Page><Image Source='4294967296'/></Page>",
         L"Attribute 'Source' of element 'Image' has an invalid value '4294967296'"},
        {L"<Page><Image Source='-1'/></Page>", L"Attribute 'Source' of element 'Image' has an invalid value '-1'"},
        {L"<Page><Border Background='#12345'/></Page>", L"Attribute 'Background' of element 'Border' has an invalid value '#12345'"},
        {L"<Page><Border Margin='1,2,3'/></Page>", L"Attribute 'Margin' of element 'Border' has an invalid value '1,2,3'"},
        {L"<Page><StackPanel Orientation='Diagonal'/></Page>",
         L"Attribute 'Orientation' of element 'StackPanel' has an invalid value 'Diagonal'"},
        {L"<Page><Grid><Grid.RowDefinitions><RowDefinition Height='-1'/></Grid.RowDefinitions></Grid></Page>",
         L"Attribute 'Height' of element 'RowDefinition' has an invalid value '-1'"},
        {L"<Page><Border Width='1e9'/></Page>", L"Attribute 'Width' of element 'Border' has an invalid value '1e9'"},
        {L"<Page><Border/><Border/></Page>", L"'Page' already has a child and cannot add 'Border'. 'Page' can accept only one child."},
        {L"<Page><Run>x</Run></Page>",
         L"'Run' object cannot be added to 'Page'. Object cannot be converted to type 'CXTPMarkupUIElement'"},
        {L"<Page><StackPanel><Bold/></StackPanel></Page>",
         L"'Bold' object cannot be added to 'StackPanel'. Object cannot be converted to type 'CXTPMarkupUIElement'"},
        {L"<Page><TextBlock><Border/></TextBlock></Page>", L"Element 'TextBlock' cannot contain 'Border'"},
        {L"<Page><Border>text</Border></Page>", L"Element 'Border' cannot contain text"},
        {L"<Page><Image Source='1'><Border/></Image></Page>", L"Element 'Image' cannot contain 'Border'"},
        {L"<Page><StackPanel><Grid.RowDefinitions/></StackPanel></Page>",
         L"'Grid.RowDefinitions' object cannot be added to 'StackPanel'. Object cannot be converted to type 'CXTPMarkupUIElement'"},
    };
    // One context serves all the cases, so a failed parse must leave it usable for the next.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.markup);
        EXPECT_EQ(ParseError(context, c.markup), c.message);
    }
}

// A ResourceFragment: two children are the builder's error; an object that is no UI
// element the other one; an unmapped id keeps the inline content; a mapped one shows the
// fetched markup, or a fetched plain string as a TextBlock.
TEST(MarkupBuilderTest, ResourceFragmentContent)
{
    SContext s;
    s.context.ResourceNames()[L"Intro"] = 501;
    s.context.ResourceNames()[L"Plain"] = 502;
    // Mapped to 599, which gets no string: the name is found but the load fails.
    s.context.ResourceNames()[L"Missing"] = 599;
    s.strings[501] = L"<StackPanel><TextBlock>From <Bold>the</Bold> table</TextBlock></StackPanel>";
    s.strings[502] = L"  Just words  ";

    // Neither fragment has a ResourceId, so both errors come from the inline children alone.
    EXPECT_EQ(ParseError(s.context, L"<Page><ResourceFragment><Border/><Border/></ResourceFragment></Page>"),
              L"'ResourceFragment' already has a child and cannot add 'Border'. 'ResourceFragment' can accept only one child.");
    EXPECT_EQ(ParseError(s.context, L"<Page><ResourceFragment><Run>x</Run></ResourceFragment></Page>"),
              L"'Run' object cannot be added to 'ResourceFragment'. Object cannot be converted to type 'CXTPMarkupUIElement'");

    // The inline content is a Border in each case, so the tag Border means it was kept and another
    // tag means fetched content took its place.
    const struct {
        std::wstring id;
        std::wstring tag;
        std::wstring text;
    } cases[] = {
        {L"Unmapped", L"Border", L"inline"},
        {L"Missing", L"Border", L"inline"}, // mapped, but the string does not exist
        {L"Intro", L"StackPanel", L"From the table"},
        {L"Plain", L"TextBlock", L"Just words"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        const auto page = s.context.Parse(L"<Page><ResourceFragment ResourceId='" + c.id +
                                          L"'><Border><TextBlock>inline</TextBlock></Border></ResourceFragment></Page>");
        auto* fragment = dynamic_cast<XTPExt::CMarkupResourceFragment*>(page->GetChildren().at(0).get());
        ASSERT_NE(fragment, nullptr);
        ASSERT_NE(fragment->_GetContent(), nullptr);
        EXPECT_EQ(fragment->_GetContent()->GetTag(), c.tag);
        // Read from the fragment, not from its content, so inline text left among the children
        // after a replacement would show. For Intro the pieces are "From ", "the" and " table";
        // for Plain the outer spaces are trimmed.
        EXPECT_EQ(TextOf(*fragment), c.text);
    }
}

// With an empty name map no string is asked for; fetched markup that does not read is the
// page's error; a fragment that fetches itself stops at the depth limit instead of looping.
TEST(MarkupBuilderTest, ResourceLookupLimits)
{
    SContext s;
    // The string exists, but no name leads to id 700, so the lookup must end at the map without
    // calling the loader.
    s.strings[700] = L"<Page><ResourceFragment ResourceId='Self'>x</ResourceFragment></Page>";
    s.context.Parse(L"<Page><ResourceFragment ResourceId='Self'>x</ResourceFragment></Page>");
    EXPECT_EQ(s.loads, 0);

    s.context.ResourceNames()[L"Bad"] = 701;
    s.strings[701] = L"<Border>";
    // The inner parse reports its own line number, and the outer one puts the resource name in
    // front of it.
    EXPECT_EQ(ParseError(s.context, L"<Page><ResourceFragment ResourceId='Bad'>x</ResourceFragment></Page>"),
              L"The markup of resource 'Bad' cannot be read: Line 1: Element 'Border' (line 1) is not closed");

    s.context.ResourceNames()[L"Control"] = 704;
    // The length is passed because the text contains a null character; without it the string would
    // end after "plain". The ten characters are 5, the null and 4.
    s.strings[704] = std::wstring(L"plain\0text", 10);
    EXPECT_EQ(ParseError(s.context, L"<Page><ResourceFragment ResourceId='Control'>x</ResourceFragment></Page>"),
              L"The text of resource 'Control' holds a character that markup does not allow");

    s.context.ResourceNames()[L"Self"] = 702;
    s.strings[702] = L"<Border><ResourceFragment ResourceId='Self'>x</ResourceFragment></Border>";
    const std::wstring error = ParseError(s.context, L"<Page><ResourceFragment ResourceId='Self'>x</ResourceFragment></Page>");
    // Searched for instead of compared whole, because the error of an inner fetch is wrapped by
    // the fetch around it, as with 'Bad' above.
    EXPECT_NE(error.find(L"Elements are nested deeper than 64 levels"), std::wstring::npos) << error;
    // Each fetch nests at least one level deeper, so the depth limit also bounds the loads. The
    // count still includes the two loads made for 'Bad' and 'Control'.
    EXPECT_LE(s.loads, 64);

    // Two self-references per level would double at every level: the fetched-text budget
    // ends it long before.
    s.context.ResourceNames()[L"Twice"] = 703;
    // The padding makes each fetch about 40,140 characters long. 26 of them come to about
    // 1,043,600, still under the limit of 1,048,576, and the 27th goes over it.
    s.strings[703] = L"<StackPanel><ResourceFragment ResourceId='Twice'>x</ResourceFragment>"
                     L"<ResourceFragment ResourceId='Twice'>x</ResourceFragment>" +
                     std::wstring(40000, L' ') + L"</StackPanel>";
    // Reset so that the bound below covers this parse alone. It leaves a little room above the 27
    // fetches needed.
    s.loads = 0;
    EXPECT_NE(ParseError(s.context, L"<Page><ResourceFragment ResourceId='Twice'>x</ResourceFragment></Page>")
                  .find(L"The markup fetched for resource elements is longer than 1048576 characters"),
              std::wstring::npos);
    EXPECT_LE(s.loads, 30);
}

// By default the strings come from the current UI language.
TEST(MarkupBuilderTest, ResourceStringsOfTheUILanguage)
{
    // The strings of the table are stored escaped, and the entities have to be decoded once before
    // the text is parsed. Otherwise the fragment would show the tags as plain words. The table is
    // set up first because strings are fetched during Parse.
    ScopedStringTable table({{10500, "&lt;TextBlock&gt;Hello&lt;/TextBlock&gt;"}});
    // No string loader is set here, which is what selects the default source.
    CMarkupContext context;
    context.ResourceNames()[L"Greeting"] = 10500;
    const auto page = context.Parse(L"<Page><ResourceFragment ResourceId='Greeting'>x</ResourceFragment></Page>");
    EXPECT_EQ(TextOf(*page), L"Hello");
}

// Clicks reach the handler registered under the element's name, and only that one; no
// name or no handler does nothing and answers 0.
TEST(MarkupBuilderTest, ClickDispatchByName)
{
    XTPExt::CMarkupClickRouter router;
    std::map<std::wstring, int> calls;
    router.AddClickHandler(L"Open", [&] { ++calls[L"Open"]; return 7; });
    router.AddClickHandler(L"Create", [&] { ++calls[L"Create"]; return 0; });
    // Counts under a different key, so the map shows which of the two handlers for Open ran.
    router.AddClickHandler(L"Open", [&] { ++calls[L"Open2"]; return 9; }); // replaces the first

    // The context is a temporary that is gone after this statement, so the page has to stand
    // without it.
    const auto page = CMarkupContext().Parse(L"<Page><StackPanel><Button Name='Open'/><Button Name='Other'/>"
                                             L"<Button Content='no name'/></StackPanel></Page>");
    const auto& buttons = page->GetChildren()[0]->GetChildren();
    // The first button has a handler, the second a name without one, the third no name. Create
    // also returns 0, so an answer of 0 alone would not prove that no handler ran; the empty map
    // does.
    const struct {
        std::size_t button;
        int result;
        std::map<std::wstring, int> calls;
    } cases[] = {
        {0, 9, {{L"Open2", 1}}},
        {1, 0, {}},
        {2, 0, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        // Emptied for each case, because the whole map is compared and an earlier click would
        // still be in it.
        calls.clear();
        EXPECT_EQ(router.OnClick(*buttons[c.button]), c.result);
        EXPECT_EQ(calls, c.calls);
    }
}

// The two abstract bases refuse the operation a derived element must give, with their texts.
TEST(MarkupBuilderTest, BaseClassErrors)
{
    // Both structs add only a constructor, so the calls below reach the base class versions.
    struct CBareWidget : XTPExt::CMarkupWinWidget {
        CBareWidget() : CMarkupWinWidget(L"Bare") {}
    } widget;
    struct CBareResource : XTPExt::CMarkupResourceObject {
        CBareResource() : CMarkupResourceObject(L"Bare") {}
    } resource;
    try {
        widget.GetWindow();
        // Reached only when the call returns normally, which would otherwise let the test pass
        // without checking a text.
        ADD_FAILURE() << "no error";
    } catch (const XTPExt::CMarkupException& e) {
        EXPECT_EQ(e.GetText(), L"GetWindow() should be overriden in derived class");
    }
    try {
        resource._GetContent();
        ADD_FAILURE() << "no error";
    } catch (const XTPExt::CMarkupException& e) {
        EXPECT_EQ(e.GetText(), L"method CMarkupResourceObject::_GetContent() should be implemented in a derived class");
    }
}

// Attribute values as the renderer reads them.
TEST(MarkupBuilderTest, ValueForms)
{
    VQMarkup::SThickness t;
    // Two numbers stand for the horizontal and the vertical sides: 1 goes to left and right, 2 to
    // top and bottom.
    ASSERT_TRUE(VQMarkup::ParseThickness(L"1, 2", t));
    EXPECT_EQ(t.left, 1);
    EXPECT_EQ(t.top, 2);
    EXPECT_EQ(t.right, 1);
    EXPECT_EQ(t.bottom, 2);
    // Spaces separate as well as commas, fractions are allowed, and the fourth number is the
    // bottom.
    ASSERT_TRUE(VQMarkup::ParseThickness(L"1 2 3 4.5", t));
    EXPECT_EQ(t.bottom, 4.5);
    // A gap between two commas is an error, not a zero, and an empty text is no thickness at all.
    EXPECT_FALSE(VQMarkup::ParseThickness(L"1,,2", t));
    EXPECT_FALSE(VQMarkup::ParseThickness(L"", t));

    // A star without a number counts as 1, while a weight of 0 is refused. "nan" is listed because
    // common number parsers accept it. Rows with ok set to false carry filler in the last two
    // fields.
    const struct {
        std::wstring text;
        bool ok;
        VQMarkup::SGridLength::Unit unit;
        double value;
    } lengths[] = {
        {L"Auto", true, VQMarkup::SGridLength::Unit::Auto, 0},
        {L"*", true, VQMarkup::SGridLength::Unit::Star, 1},
        {L"2.5*", true, VQMarkup::SGridLength::Unit::Star, 2.5},
        {L"40", true, VQMarkup::SGridLength::Unit::Pixel, 40},
        {L"0*", false, {}, 0},
        {L"x", false, {}, 0},
        {L"nan", false, {}, 0},
    };
    for (const auto& c : lengths) {
        SCOPED_TRACE(c.text);
        VQMarkup::SGridLength l;
        ASSERT_EQ(VQMarkup::ParseGridLength(c.text, l), c.ok);
        // After a refusal the unit and value are not looked at, so the parser may leave them in
        // any state.
        if (c.ok) {
            EXPECT_EQ(l.unit, c.unit);
            EXPECT_EQ(l.value, c.value);
        }
    }

    VQMarkup::SColor color;
    ASSERT_TRUE(VQMarkup::ParseColor(L"#9ebbdd", color));
    // Six digits give an opaque colour: FF is put in front as alpha. Lower-case digits read the
    // same as upper-case ones.
    EXPECT_EQ(color.argb, 0xFF9EBBDDu);
    ASSERT_TRUE(VQMarkup::ParseColor(L"#809EBBDD", color));
    // With eight digits the first two are the alpha, here 80.
    EXPECT_EQ(color.argb, 0x809EBBDDu);
    ASSERT_TRUE(VQMarkup::ParseColor(L"White", color));
    // A colour given by name is marked as such, which sets it apart from one given in digits.
    EXPECT_TRUE(color.named);
    EXPECT_FALSE(VQMarkup::ParseColor(L"url(x)", color));
}
