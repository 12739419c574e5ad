/*
 * Turns markup text into a tree of elements, refusing what the static tables do not allow. Build
 * has the whole text parsed into nodes, then Make walks them: it looks up the tag in Types,
 * creates the element, stores its checked attributes and makes each child before AddElement or
 * AddText decides whether the parent may hold it. AddFragmentContent can fetch further markup
 * through the context and send it through Make again. The element and fetched-character counters
 * belong to the builder, so nested fragments draw on the same limits. Refusals leave through Fail
 * as a CMarkupParseError with a line.
 */
#include "uifw/markup/CMarkupBuilder.h"

#include "uifw/markup/CMarkupComboBoxCtrl.h"
#include "uifw/markup/CMarkupContext.h"
#include "uifw/markup/CMarkupParseError.h"
#include "uifw/markup/CMarkupRCImage.h"
#include "uifw/markup/CMarkupResourceFragment.h"
#include "uifw/markup/CMarkupTextBox.h"
#include "uifw/markup/VQMarkupValues.h"

#include <functional>
#include <map>
#include <vector>

namespace XTPExt {

namespace {

using Kind = CMarkupElement::Kind;
using VQMarkup::IsBlank;
using VQMarkup::Trimmed;

// What an element may contain.
enum class Content {
    // Blank text is still tolerated here and dropped, as it is for Many, Rows and Columns.
    None,     // nothing
    One,      // one UI element
    Many,     // UI elements (and, for a grid, its definitions)
    Inline,   // text and inline elements
    TextOnly, // text
    Rows,     // RowDefinition entries
    Columns,  // ColumnDefinition entries
};

// The form of an attribute's value.
enum class Form { Text, Pixels, Size, Index, Span, Thickness, Corner, GridLength, Color, Enum, ImageId };

// Gives the form of a value by attribute name alone. Each name listed for a tag in Types needs an
// entry here, because Make looks it up with at(), which throws std::out_of_range instead of a
// parse error. GridLength is absent on purpose: Make chooses it by tag.
const std::map<std::wstring, Form>& AttributeForms()
{
    static const std::map<std::wstring, Form> forms = {
        {L"Name", Form::Text}, {L"Tag", Form::Text}, {L"ToolTip", Form::Text}, {L"Text", Form::Text},
        {L"Content", Form::Text}, {L"FontFamily", Form::Text}, {L"ResourceId", Form::Text},
        {L"ResourceType", Form::Text},
        {L"Width", Form::Size}, {L"Height", Form::Size},
        {L"MinWidth", Form::Pixels}, {L"MinHeight", Form::Pixels}, {L"MaxWidth", Form::Pixels},
        {L"MaxHeight", Form::Pixels}, {L"FontSize", Form::Pixels},
        {L"Grid.Row", Form::Index}, {L"Grid.Column", Form::Index},
        {L"Grid.RowSpan", Form::Span}, {L"Grid.ColumnSpan", Form::Span},
        {L"Margin", Form::Thickness}, {L"Padding", Form::Thickness}, {L"BorderThickness", Form::Thickness},
        {L"CornerRadius", Form::Corner},
        {L"Background", Form::Color}, {L"BorderBrush", Form::Color}, {L"Foreground", Form::Color},
        {L"Orientation", Form::Enum}, {L"FontWeight", Form::Enum}, {L"FontStyle", Form::Enum},
        {L"TextWrapping", Form::Enum}, {L"TextAlignment", Form::Enum}, {L"HorizontalAlignment", Form::Enum},
        {L"VerticalAlignment", Form::Enum}, {L"Visibility", Form::Enum}, {L"Stretch", Form::Enum},
        {L"TextDecorations", Form::Enum},
        {L"Source", Form::ImageId},
    };
    return forms;
}

// The rules for one tag: what it may hold, which attributes it takes and how its element is
// created.
struct SType {
    Kind kind;
    Content content;
    std::vector<std::wstring> attrs;
    std::function<std::unique_ptr<CMarkupElement>()> create;
};

// Takes the first list by value, so the shared ui and font lists stay unchanged. For TextBlock the
// nested calls give 17 + 6 + 3 = 26 names.
std::vector<std::wstring> Joined(std::vector<std::wstring> a, const std::vector<std::wstring>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The grammar, built once on the first call and constant afterwards, so iterators and references
// into it stay valid through the recursion in Make. A new tag needs a row here and an entry in
// AttributeForms for each attribute name not yet there.
const std::map<std::wstring, SType>& Types()
{
    static const std::map<std::wstring, SType> types = [] {
        const std::vector<std::wstring> ui = {
            L"Name", L"Tag", L"ToolTip", L"Margin", L"Width", L"Height", L"MinWidth", L"MinHeight", L"MaxWidth",
            L"MaxHeight", L"HorizontalAlignment", L"VerticalAlignment", L"Visibility", L"Grid.Row", L"Grid.Column",
            L"Grid.RowSpan", L"Grid.ColumnSpan"};
        const std::vector<std::wstring> font = {L"FontSize", L"FontWeight", L"FontStyle", L"FontFamily",
                                                L"Foreground", L"Background"};
        auto plain = [](const wchar_t* tag, Kind kind) {
            // The inner lambda keeps the pointer, not the text, and lives as long as the static
            // table, so tag has to be a string literal or something equally long-lived.
            return [tag, kind] { return std::make_unique<CMarkupElement>(tag, kind); };
        };
        std::map<std::wstring, SType> t;
        t[L"Page"] = {Kind::UI, Content::One, Joined(ui, {L"Background"}), plain(L"Page", Kind::UI)};
        t[L"Border"] = {Kind::UI, Content::One,
                        Joined(ui, {L"Background", L"BorderBrush", L"BorderThickness", L"CornerRadius", L"Padding"}),
                        plain(L"Border", Kind::UI)};
        t[L"StackPanel"] = {Kind::UI, Content::Many, Joined(ui, {L"Orientation", L"Background"}),
                            plain(L"StackPanel", Kind::UI)};
        t[L"Grid"] = {Kind::UI, Content::Many, Joined(ui, {L"Background"}), plain(L"Grid", Kind::UI)};
        t[L"Grid.RowDefinitions"] = {Kind::Definition, Content::Rows, {}, plain(L"Grid.RowDefinitions", Kind::Definition)};
        t[L"Grid.ColumnDefinitions"] = {Kind::Definition, Content::Columns, {},
                                        plain(L"Grid.ColumnDefinitions", Kind::Definition)};
        t[L"RowDefinition"] = {Kind::Definition, Content::None, {L"Height"}, plain(L"RowDefinition", Kind::Definition)};
        t[L"ColumnDefinition"] = {Kind::Definition, Content::None, {L"Width"},
                                  plain(L"ColumnDefinition", Kind::Definition)};
        t[L"TextBlock"] = {Kind::UI, Content::Inline, Joined(Joined(ui, font), {L"TextWrapping", L"TextAlignment", L"Text"}),
                           plain(L"TextBlock", Kind::UI)};
        t[L"Run"] = {Kind::Inline, Content::TextOnly, Joined(font, {L"Text", L"TextDecorations"}), plain(L"Run", Kind::Inline)};
        for (const wchar_t* span : {L"Bold", L"Italic", L"Underline", L"Span"})
            t[span] = {Kind::Inline, Content::Inline, Joined(font, {L"TextDecorations"}), plain(span, Kind::Inline)};
        t[L"Hyperlink"] = {Kind::Inline, Content::Inline, Joined(font, {L"Tag", L"TextDecorations", L"ToolTip"}),
                           plain(L"Hyperlink", Kind::Inline)};
        t[L"LineBreak"] = {Kind::Inline, Content::None, {}, plain(L"LineBreak", Kind::Inline)};
        t[L"Image"] = {Kind::UI, Content::None, Joined(ui, {L"Source", L"Stretch"}), plain(L"Image", Kind::UI)};
        t[L"RCImage"] = {Kind::UI, Content::None, Joined(ui, {L"Source", L"Stretch"}),
                         [] { return std::make_unique<CMarkupRCImage>(); }};
        t[L"Button"] = {Kind::UI, Content::TextOnly, Joined(ui, {L"Content", L"FontSize", L"FontWeight"}),
                        plain(L"Button", Kind::UI)};
        t[L"ComboBox"] = {Kind::UI, Content::None, ui, [] { return std::make_unique<CMarkupComboBoxCtrl>(); }};
        t[L"TextBox"] = {Kind::UI, Content::None, Joined(ui, {L"Text"}), [] { return std::make_unique<CMarkupTextBox>(); }};
        // The factory must create a CMarkupResourceFragment: AddFragmentContent casts to that
        // class on the strength of this tag.
        t[L"ResourceFragment"] = {Kind::UI, Content::One, Joined(ui, {L"ResourceId", L"ResourceType"}),
                                  [] { return std::make_unique<CMarkupResourceFragment>(); }};
        return t;
    }();
    return types;
}

[[noreturn]] void Fail(const std::wstring& text, int line)
{
    throw CMarkupParseError(text, line);
}

// Only tests whether the value parses; the parsed results are dropped and the element keeps the
// text. The name matters for Enum alone, where the allowed words depend on the attribute.
bool ValueHasForm(const std::wstring& name, Form form, const std::wstring& value)
{
    double d = 0;
    bool isAuto = false;
    int n = 0;
    VQMarkup::SThickness thickness;
    VQMarkup::SGridLength length;
    VQMarkup::SColor color;
    std::uint32_t id = 0;
    switch (form) {
    case Form::Text:
        return true;
    case Form::Pixels:
        return VQMarkup::ParsePixels(value, d);
    case Form::Size:
        return VQMarkup::ParseSize(value, d, isAuto);
    case Form::Index:
        return VQMarkup::ParseCount(value, 0, n);
    case Form::Span:
        return VQMarkup::ParseCount(value, 1, n);
    case Form::Thickness:
        return VQMarkup::ParseThickness(value, thickness);
    case Form::Corner:
        // A corner radius goes through the thickness parser and so accepts the same spellings as a
        // margin.
        return VQMarkup::ParseThickness(value, thickness);
    case Form::GridLength:
        return VQMarkup::ParseGridLength(value, length);
    case Form::Color:
        return VQMarkup::ParseColor(value, color);
    case Form::Enum:
        return VQMarkup::IsEnumValue(name, value);
    case Form::ImageId:
        // An image id (registered image or resource); never a file name or an address.
        return VQMarkup::ParseImageId(value, id);
    }
    // A form added without a case above ends here and has each of its values refused.
    return false;
}

// Keeps error messages short: 40 characters pass whole, 41 become the first 40 and three dots.
std::wstring Shortened(const std::wstring& value)
{
    return value.size() <= 40 ? value : value.substr(0, 40) + L"...";
}

// Every run of blanks as one blank, as text in markup reads.
std::wstring Collapsed(const std::wstring& text)
{
    std::wstring out;
    out.reserve(text.size());
    // Remembers a pending blank, written only when the next visible character or the end comes.
    // Two blanks, a, a line break and b thus become one blank, a, one blank, b.
    bool blank = false;
    for (wchar_t c : text) {
        if (IsBlank(c)) {
            blank = true;
            continue;
        }
        if (blank)
            out += L' ';
        blank = false;
        out += c;
    }
    // A trailing run survives as one blank, so a word stays apart from the inline element after
    // it; text of blanks alone gives a single blank.
    if (blank)
        out += L' ';
    return out;
}

bool IsAllBlank(const std::wstring& text)
{
    // Empty text counts as blank.
    for (wchar_t c : text) {
        if (!IsBlank(c))
            return false;
    }
    return true;
}

// An unknown tag gets None and so takes no children, though Make has already refused such tags
// before asking.
Content ContentOf(const std::wstring& tag)
{
    const auto it = Types().find(tag);
    return it == Types().end() ? Content::None : it->second.content;
}

} // namespace

CMarkupBuilder::CMarkupBuilder(const CMarkupContext& context) : m_context(context)
{
}

std::wstring CMarkupBuilder::AlreadyHasChildText(const std::wstring& tag, const std::wstring& childTag)
{
    return L"'" + tag + L"' already has a child and cannot add '" + childTag + L"'. '" + tag +
           L"' can accept only one child.";
}

// Takes the refused child first and the parent second, the reverse of AlreadyHasChildText.
std::wstring CMarkupBuilder::NotUIElementText(const std::wstring& objectTag, const std::wstring& tag)
{
    return L"'" + objectTag + L"' object cannot be added to '" + tag +
           L"'. Object cannot be converted to type 'CXTPMarkupUIElement'";
}

// The root has depth 1 and may be any tag in Types, an inline one included. The counters are not
// reset here, so a second Build on the same builder continues from the totals of the first.
std::unique_ptr<CMarkupElement> CMarkupBuilder::Build(const std::wstring& markup)
{
    const SMarkupNode root = CMarkupXmlReader::Read(markup);
    return Make(root, 1);
}

std::unique_ptr<CMarkupElement> CMarkupBuilder::Make(const SMarkupNode& node, int depth)
{
    // Fetched markup passes through here as well, so fragments inside fragments cannot multiply
    // elements beyond the one limit. Exactly kMaxNodes is still accepted.
    if (++m_elements > CMarkupXmlReader::kMaxNodes)
        Fail(L"The markup has more than " + std::to_wstring(CMarkupXmlReader::kMaxNodes) + L" elements and texts",
             node.line);
    const auto type = Types().find(node.tag);
    if (type == Types().end())
        Fail(L"Unknown element '" + node.tag + L"'", node.line);
    std::unique_ptr<CMarkupElement> element = type->second.create();
    element->SetLine(node.line);
    for (const auto& [name, value] : node.attrs) {
        if (name == L"xmlns" || name.starts_with(L"xmlns:"))
            continue; // namespace declarations say nothing to this reader
        bool known = false;
        for (const std::wstring& allowed : type->second.attrs)
            known = known || allowed == name;
        if (!known)
            Fail(L"Element '" + node.tag + L"' has no attribute '" + name + L"'", node.line);
        // The name was found in the tag's list just above, so the lookup relies on the two tables
        // agreeing.
        Form form = AttributeForms().at(name);
        // These two take grid lengths, while Width and Height on other elements are plain sizes.
        if ((node.tag == L"RowDefinition" && name == L"Height") || (node.tag == L"ColumnDefinition" && name == L"Width"))
            form = Form::GridLength;
        if (!ValueHasForm(name, form, value))
            Fail(L"Attribute '" + name + L"' of element '" + node.tag + L"' has an invalid value '" + Shortened(value) +
                     L"'",
                 node.line);
        element->SetAttr(name, value);
    }
    // Attributes have to be set before this loop: the first content given to a ResourceFragment
    // makes AddFragmentContent hand the element to the context as the source of a resource
    // request.
    for (const SMarkupNode& child : node.children) {
        // A node without a tag is text. An element child is finished, with its whole subtree,
        // before the parent judges it, so an error deep inside is reported ahead of a misplaced
        // child.
        if (child.tag.empty())
            AddText(*element, child, depth);
        else
            AddElement(*element, Make(child, depth + 1), child.line, depth);
    }
    return element;
}

// Wraps bare text so that it can stand where a UI element is required: a TextBlock holding one
// inline text piece. The pair adds one to the element count, which the next Make compares with the
// limit.
std::unique_ptr<CMarkupElement> CMarkupBuilder::NewTextBlock(const std::wstring& text, int line)
{
    ++m_elements;
    auto block = std::make_unique<CMarkupElement>(L"TextBlock", Kind::UI);
    block->SetLine(line);
    auto piece = std::make_unique<CMarkupElement>(CMarkupElement::kTextTag, Kind::Inline);
    piece->SetLine(line);
    piece->SetText(Collapsed(text));
    block->AppendChild(std::move(piece));
    return block;
}

void CMarkupBuilder::AddText(CMarkupElement& element, const SMarkupNode& text, int depth)
{
    // Whether blank text matters depends on the parent: inline content keeps it as a piece of one
    // blank, elsewhere it is only the spacing between tags and is dropped.
    switch (ContentOf(element.GetTag())) {
    case Content::Inline:
    case Content::TextOnly: {
        auto piece = std::make_unique<CMarkupElement>(CMarkupElement::kTextTag, Kind::Inline);
        piece->SetLine(text.line);
        piece->SetText(Collapsed(text.text));
        element.AppendChild(std::move(piece));
        return;
    }
    case Content::One:
        if (IsAllBlank(text.text))
            return;
        if (element.GetTag() == L"ResourceFragment") {
            // Passed as a fallback without an element; a resource that is found takes its place.
            AddFragmentContent(element, nullptr, Trimmed(text.text), text.line, depth);
            return;
        }
        break;
    default:
        if (IsAllBlank(text.text))
            return;
        break;
    }
    Fail(L"Element '" + element.GetTag() + L"' cannot contain text", text.line);
}

void CMarkupBuilder::AddElement(CMarkupElement& element, std::unique_ptr<CMarkupElement> child, int line, int depth)
{
    const std::wstring& tag = element.GetTag();
    // May refer into child, so it must not be read after child has been moved away.
    const std::wstring& childTag = child->GetTag();
    switch (ContentOf(tag)) {
    case Content::One:
        if (tag == L"ResourceFragment") {
            AddFragmentContent(element, std::move(child), {}, line, depth);
            return;
        }
        // Tested before the kind, so a Run offered to a Border that is already filled is reported
        // as a second child, not as a wrong type.
        if (!element.GetChildren().empty())
            Fail(AlreadyHasChildText(tag, childTag), line);
        if (!child->IsUIElement())
            Fail(NotUIElementText(childTag, tag), line);
        element.AppendChild(std::move(child));
        return;
    case Content::Many:
        // Definitions are not UI elements and would fail the test below, so a Grid admits them by
        // tag; in a StackPanel the same child is refused.
        if (tag == L"Grid" && (childTag == L"Grid.RowDefinitions" || childTag == L"Grid.ColumnDefinitions")) {
            element.AppendChild(std::move(child));
            return;
        }
        if (!child->IsUIElement())
            Fail(NotUIElementText(childTag, tag), line);
        element.AppendChild(std::move(child));
        return;
    case Content::Inline:
        // Breaking out of the switch leads to the general refusal at the end, so an Image inside a
        // TextBlock fails there.
        if (child->GetKind() != Kind::Inline)
            break;
        element.AppendChild(std::move(child));
        return;
    case Content::Rows:
        if (childTag != L"RowDefinition")
            break;
        element.AppendChild(std::move(child));
        return;
    case Content::Columns:
        if (childTag != L"ColumnDefinition")
            break;
        element.AppendChild(std::move(child));
        return;
    case Content::None:
    case Content::TextOnly:
        break;
    }
    Fail(L"Element '" + tag + L"' cannot contain '" + childTag + L"'", line);
}

// Fills a fragment with the fetched resource or, when there is none, with what the markup offered:
// an element, or offeredText when offered is null. Whichever wins, the fragment ends up with
// exactly one UI element.
void CMarkupBuilder::AddFragmentContent(CMarkupElement& fragment, std::unique_ptr<CMarkupElement> offered,
                                        const std::wstring& offeredText, int line, int depth)
{
    auto& target = static_cast<CMarkupResourceFragment&>(fragment);
    // Comes before the request, so a second child fails without fetching anything. Offered text
    // has no tag and is named String in the message.
    if (target.HasContent())
        Fail(AlreadyHasChildText(fragment.GetTag(), offered ? offered->GetTag() : std::wstring(L"String")), line);

    std::wstring text = offeredText;
    CMarkupResourceObject::CGetResourceEventArgs args;
    args.source = &target;
    // A false result or an empty resource leaves the offered content in place.
    if (m_context.GetResource(args) && !args.resource.empty()) {
        // Sums the raw length, blanks included, over all fragments of this builder, which also
        // bounds a resource that keeps fetching itself.
        m_fetchedChars += args.resource.size();
        if (m_fetchedChars > CMarkupXmlReader::kMaxTextChars)
            Fail(L"The markup fetched for resource elements is longer than " +
                     std::to_wstring(CMarkupXmlReader::kMaxTextChars) + L" characters",
                 line);
        const std::wstring fetched = Trimmed(args.resource);
        // The first visible character decides: a leading < means markup, anything else is shown as
        // plain text. A resource of blanks alone is text too and replaces the fallback with an
        // empty TextBlock.
        if (!fetched.empty() && fetched[0] == L'<') {
            try {
                // The fetched root gets the depth a written child would have: for a fragment at
                // depth 2 it is made at depth 3. Assigning it discards the offered element.
                offered = Make(CMarkupXmlReader::Read(fetched, depth), depth + 1);
            } catch (const CMarkupParseError& e) {
                // Lines inside the resource mean nothing to the reader of the outer markup, so
                // only the description is kept and the fragment's line is reported. Nested
                // fragments add one such prefix per level.
                Fail(L"The markup of resource '" + target.GetResourceId() + L"' cannot be read: " + e.GetDescription(),
                     line);
            }
            text.clear();
        } else {
            // Plain text never passed through the XML reader, so its characters are checked here
            // by the reader's own rule.
            for (wchar_t c : fetched) {
                if (!CMarkupXmlReader::IsAllowedChar(c))
                    Fail(L"The text of resource '" + target.GetResourceId() + L"' holds a character that markup does not allow",
                         line);
            }
            // Must be dropped, or the offered element would win over the fetched text below.
            offered.reset();
            text = fetched;
        }
    }
    if (!offered) {
        target.SetContent(NewTextBlock(text, line));
        return;
    }
    // Applies to written and fetched elements alike: a resource whose root is a Run is refused
    // here.
    if (!offered->IsUIElement())
        Fail(NotUIElementText(offered->GetTag(), fragment.GetTag()), line);
    target.SetContent(std::move(offered));
}

} // namespace XTPExt
