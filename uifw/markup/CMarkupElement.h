#pragma once
// One element of a parsed markup page: its tag, the attributes as written (checked by the
// builder against the tag's table), the line it starts on and its children in order.
//
// Kinds: a UI element takes part in the layout (Page, Border, StackPanel, Grid, TextBlock,
// Image, RCImage, Button, ComboBox, TextBox, ResourceFragment); an inline element is part of
// a TextBlock's text (Run, Bold, Italic, Underline, LineBreak, Hyperlink, and the text pieces
// themselves, tag "#text"); a definition element describes a grid (Grid.RowDefinitions,
// Grid.ColumnDefinitions and their RowDefinition / ColumnDefinition entries).
//
// Elements are data: nothing in them runs code or loads anything.

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace XTPExt {

class CMarkupElement {
public:
    enum class Kind { UI, Inline, Definition };
    using Attributes = std::vector<std::pair<std::wstring, std::wstring>>;
    using Children = std::vector<std::unique_ptr<CMarkupElement>>;

    static constexpr const wchar_t* kTextTag = L"#text";

    CMarkupElement(std::wstring tag, Kind kind);
    virtual ~CMarkupElement();
    CMarkupElement(const CMarkupElement&) = delete;
    CMarkupElement& operator=(const CMarkupElement&) = delete;

    const std::wstring& GetTag() const { return m_tag; }
    Kind GetKind() const { return m_kind; }
    bool IsUIElement() const { return m_kind == Kind::UI; }
    bool IsText() const { return m_tag == kTextTag; }
    int GetLine() const { return m_line; }
    void SetLine(int line) { m_line = line; }

    // A later value of the same name replaces the earlier one.
    void SetAttr(const std::wstring& name, std::wstring value);
    const std::wstring* FindAttr(const std::wstring& name) const;
    std::wstring GetAttr(const std::wstring& name, const std::wstring& fallback = {}) const;
    const Attributes& GetAttrs() const { return m_attrs; }
    // The "Name" attribute; empty when there is none.
    std::wstring GetName() const { return GetAttr(L"Name"); }

    // The characters of a text piece (whitespace runs already collapsed to one blank).
    const std::wstring& GetText() const { return m_text; }
    void SetText(std::wstring text) { m_text = std::move(text); }

    // The children in document order (for a resource object: its content, when it has one).
    const Children& GetChildren() const { return m_children; }
    void AppendChild(std::unique_ptr<CMarkupElement> child);
    // The first element, depth-first from this one, whose Name is `name`; null when none.
    CMarkupElement* FindByName(const std::wstring& name);

private:
    std::wstring m_tag;
    Kind m_kind;
    int m_line = 0;
    Attributes m_attrs;
    std::wstring m_text;
    Children m_children;
};

} // namespace XTPExt
