#pragma once
// The XML syntax of markup pages, read strictly: elements with attributes, text, comments,
// CDATA sections and one leading XML declaration. Refused with a CMarkupParseError naming
// the line: document type declarations and processing instructions (so no entity can be
// declared or anything loaded), entities other than the five predefined ones and character
// references, control characters, and text beyond the limits below.

#include <string>
#include <utility>
#include <vector>

namespace XTPExt {

// An element (tag set) or a piece of text (tag empty; entities replaced, blanks as written).
struct SMarkupNode {
    std::wstring tag;
    int line = 0;
    std::vector<std::pair<std::wstring, std::wstring>> attrs;
    std::wstring text;
    std::vector<SMarkupNode> children;
};

class CMarkupXmlReader {
public:
    static constexpr std::size_t kMaxTextChars = 1u << 20;
    static constexpr int kMaxDepth = 64;
    static constexpr std::size_t kMaxAttrChars = 16384;
    static constexpr std::size_t kMaxAttributes = 64;
    static constexpr std::size_t kMaxNameChars = 128;
    static constexpr std::size_t kMaxNodes = 100000;

    // The root element of the text; throws CMarkupParseError. `depth` is how deep the text
    // already sits (markup fetched for an element of another page counts from there).
    static SMarkupNode Read(const std::wstring& text, int depth = 0);
    // Whether markup text may hold the character (XML's characters: no other control
    // characters than tab, line feed and carriage return, no surrogates, no U+FFFE/U+FFFF).
    static bool IsAllowedChar(wchar_t c);
};

} // namespace XTPExt
