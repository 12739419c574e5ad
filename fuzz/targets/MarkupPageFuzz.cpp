// Markup pages (the panes' pages in the resources, and the start page string): the text up
// to the first NUL byte is the page, the rest the string that resource name "R" fetches.
// What reads is written back as markup and must read to the same tree. The page's text,
// escaped as plain text into a TextBlock (as tips show a server's text), must always read
// and show that text.

#include "fuzz/support/FuzzSupport.h"
#include "platform/win/StrConv.h"
#include "uifw/markup/CMarkupContext.h"
#include "uifw/markup/CMarkupElement.h"
#include "uifw/markup/CMarkupException.h"
#include "uifw/markup/CMarkupParseError.h"
#include "uifw/markup/CMarkupXmlReader.h"
#include "uifw/markup/VQMarkupText.h"

#include <string>

namespace {

using XTPExt::CMarkupElement;

void Write(const CMarkupElement& element, std::wstring& out)
{
    if (element.IsText()) {
        out += VQMarkup::EscapeText(element.GetText());
        return;
    }
    out += L"<" + element.GetTag();
    for (const auto& [name, value] : element.GetAttrs())
        out += L" " + name + L"=\"" + VQMarkup::EscapeText(value) + L"\"";
    out += L">";
    for (const auto& child : element.GetChildren())
        Write(*child, out);
    out += L"</" + element.GetTag() + L">";
}

// The tree as text, with neighbouring text pieces joined and blank runs as one blank (how
// a reader sees them).
void Dump(const CMarkupElement& element, std::wstring& out)
{
    out += L"(" + element.GetTag();
    for (const auto& [name, value] : element.GetAttrs())
        out += L" " + name + L"=" + value;
    std::wstring text;
    auto flush = [&] {
        std::wstring collapsed;
        for (wchar_t c : text) {
            if (c == L' ' && !collapsed.empty() && collapsed.back() == L' ')
                continue;
            collapsed += c;
        }
        if (!collapsed.empty())
            out += L"[" + collapsed + L"]";
        text.clear();
    };
    for (const auto& child : element.GetChildren()) {
        if (child->IsText()) {
            text += child->GetText();
            continue;
        }
        flush();
        Dump(*child, out);
    }
    flush();
    out += L")";
}

// The text a TextBlock shows for plain text: characters markup does not allow as U+FFFD,
// every run of blanks as one blank.
std::wstring Shown(const std::wstring& text)
{
    std::wstring out;
    bool blank = false;
    for (wchar_t c : text) {
        if (c == L' ' || c == L'\t' || c == L'\r' || c == L'\n') {
            blank = true;
            continue;
        }
        if (blank)
            out += L' ';
        blank = false;
        out += XTPExt::CMarkupXmlReader::IsAllowedChar(c) ? c : L'\xFFFD';
    }
    if (blank)
        out += L' ';
    return out;
}

void CheckEscapedText(const std::wstring& text)
{
    if (text.size() > XTPExt::CMarkupXmlReader::kMaxTextChars / 8)
        return; // a text this long is refused for its length, not its characters
    const auto page = XTPExt::CMarkupContext().Parse(L"<Page><TextBlock>" + VQMarkup::EscapeText(text) + L"</TextBlock></Page>");
    QB_FUZZ_CHECK(page->GetChildren().size() == 1);
    std::wstring shown;
    for (const auto& piece : page->GetChildren().front()->GetChildren()) {
        QB_FUZZ_CHECK(piece->IsText());
        shown += piece->GetText();
    }
    const std::wstring expected = Shown(text);
    // Text of blanks alone may be dropped.
    QB_FUZZ_CHECK(shown == expected || (expected == L" " && shown.empty()));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const std::size_t nul = bytes.find('\0');
    const std::wstring page = qbwin::Utf8ToWide(bytes.substr(0, nul));
    const std::wstring resource = nul == std::string::npos ? std::wstring() : qbwin::Utf8ToWide(bytes.substr(nul + 1));

    CheckEscapedText(page);

    XTPExt::CMarkupContext context;
    context.ResourceNames()[L"R"] = 1;
    context.SetStringLoader([&](UINT id, std::wstring& text) {
        if (id != 1 || resource.empty())
            return false;
        text = resource;
        return true;
    });
    std::unique_ptr<CMarkupElement> root;
    try {
        root = context.Parse(page);
    } catch (const XTPExt::CMarkupParseError&) {
        return 0;
    }
    QB_FUZZ_CHECK(root && root->IsUIElement());
    std::wstring again;
    Write(*root, again);
    // The fetched content is written out in place; reading it back must not fetch again.
    context.ResourceNames().clear();
    std::unique_ptr<CMarkupElement> reread;
    try {
        reread = context.Parse(again);
    } catch (const XTPExt::CMarkupParseError& e) {
        // Fetched markup nested below the page may pass the depth limit once written in place.
        QB_FUZZ_CHECK(e.GetText().find(L"nested deeper") != std::wstring::npos ||
                      e.GetText().find(L"elements and texts") != std::wstring::npos ||
                      e.GetText().find(L"is longer than") != std::wstring::npos);
        return 0;
    }
    std::wstring first;
    std::wstring second;
    Dump(*root, first);
    Dump(*reread, second);
    QB_FUZZ_CHECK(first == second);
    return 0;
}

void QbFuzzWriteSeeds(qbfuzz::CSeedSink& sink)
{
    const std::string seeds[] = {
        "<Page><Border Background='#FFEEDD' BorderBrush='Navy' BorderThickness='1' CornerRadius='4' Padding='2,4'>"
        "<Grid><Grid.ColumnDefinitions><ColumnDefinition Width='Auto'/><ColumnDefinition Width='2*'/>"
        "</Grid.ColumnDefinitions><Grid.RowDefinitions><RowDefinition Height='20'/></Grid.RowDefinitions>"
        "<TextBlock Grid.Column='1' TextWrapping='Wrap'>Some <Bold>bold</Bold><LineBreak/>"
        "<Hyperlink Tag='Open'>open</Hyperlink> &amp; &#x263A;</TextBlock>"
        "<StackPanel Grid.Row='0' Orientation='Horizontal'><Button Name='Go' Content='Go'/><ComboBox Name='Kind'/>"
        "<TextBox Name='Find'/><RCImage Source='130'/></StackPanel></Grid></Border></Page>",
        std::string("<Page><ResourceFragment ResourceId='R'>inline</ResourceFragment></Page>") + '\0' +
            "<StackPanel><TextBlock>fetched <Italic>markup</Italic></TextBlock></StackPanel>",
        std::string("<Page><ResourceFragment ResourceId='R'><Border/></ResourceFragment></Page>") + '\0' + "plain words",
        "<?xml version='1.0'?><!-- c --><Page><TextBlock><![CDATA[<raw>]]> a<!-- x --> b</TextBlock></Page>",
        "Version 2.1: <b>faster</b> scans, a < b && c > d, ]]> \x01 done\r\n",
    };
    int n = 0;
    for (const std::string& seed : seeds)
        sink.Add("seed" + std::to_string(n++), seed);
}
