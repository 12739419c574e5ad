#pragma once
// Turns markup text into the element tree: every element and attribute checked against the
// table of element types (an unknown one is an error naming it), every value against its
// form, and content against what the element can hold. A ResourceFragment asks its context
// for the markup its ResourceId names as soon as it is given content; what comes back
// (markup, or a plain string shown as a TextBlock) replaces the content written inline.
//
// Fetched markup counts against the same limits as the page itself: it nests from the
// depth of the element that asked, and all of it together may not pass the page's length
// or element budget (a fragment that names itself ends there, with an error).

#include "uifw/markup/CMarkupElement.h"
#include "uifw/markup/CMarkupXmlReader.h"

#include <memory>
#include <string>

namespace XTPExt {

class CMarkupContext;

class CMarkupBuilder {
public:
    explicit CMarkupBuilder(const CMarkupContext& context);

    // The root element; throws CMarkupParseError.
    std::unique_ptr<CMarkupElement> Build(const std::wstring& markup);

    // The two errors of content an element cannot take, word for word.
    static std::wstring AlreadyHasChildText(const std::wstring& tag, const std::wstring& childTag);
    static std::wstring NotUIElementText(const std::wstring& objectTag, const std::wstring& tag);

private:
    std::unique_ptr<CMarkupElement> Make(const SMarkupNode& node, int depth);
    void AddText(CMarkupElement& element, const SMarkupNode& text, int depth);
    void AddElement(CMarkupElement& element, std::unique_ptr<CMarkupElement> child, int line, int depth);
    void AddFragmentContent(CMarkupElement& fragment, std::unique_ptr<CMarkupElement> offered,
                            const std::wstring& offeredText, int line, int depth);
    std::unique_ptr<CMarkupElement> NewTextBlock(const std::wstring& text, int line);

    const CMarkupContext& m_context;
    std::size_t m_elements = 0;
    std::size_t m_fetchedChars = 0;
};

} // namespace XTPExt
