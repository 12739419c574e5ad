// HTML through libxml2's HTML parser: the text of the page without scripts and styles, blocks
// kept apart by a blank. Network access is off; the page's own charset is honoured.

#include "fulltext/extract/DocTextExtractors.h"
#include "fulltext/extract/internal/ExtractorSupport.h"

#include "core/errors/VQError.h"
#include "platform/win/StrConv.h"

#include <libxml/HTMLparser.h>
#include <libxml/tree.h>

#include <cstring>

namespace {

// Pages are parsed whole; past this they are cut.
constexpr std::size_t kMaxHtmlBytes = 32u << 20;

bool IsSkipped(const xmlNode* node)
{
    if (node->type != XML_ELEMENT_NODE || node->name == nullptr)
        return false;
    const char* name = reinterpret_cast<const char*>(node->name);
    return std::strcmp(name, "script") == 0 || std::strcmp(name, "style") == 0 || std::strcmp(name, "noscript") == 0;
}

// Elements inside a line of text: no word break at their edges.
bool IsInline(const xmlNode* node)
{
    static const char* const kInline[] = {"a", "abbr", "b", "big", "code", "em", "font", "i", "mark", "s",
                                          "small", "span", "strike", "strong", "sub", "sup", "u"};
    if (node->name == nullptr)
        return false;
    for (const char* name : kInline)
        if (std::strcmp(reinterpret_cast<const char*>(node->name), name) == 0)
            return true;
    return false;
}

// Walks the tree without recursion, so that a deeply nested page cannot exhaust the stack.
std::string CollectText(xmlNode* root)
{
    std::string text;
    xmlNode* node = root;
    while (node != nullptr) {
        if (node->type == XML_TEXT_NODE || node->type == XML_CDATA_SECTION_NODE) {
            if (node->content != nullptr)
                text += reinterpret_cast<const char*>(node->content);
        } else if (node->type == XML_ELEMENT_NODE && !IsInline(node) && !text.empty() && text.back() != ' ') {
            text += ' ';
        }
        if (node->children != nullptr && !IsSkipped(node) &&
            (node->type == XML_ELEMENT_NODE || node->type == XML_DOCUMENT_NODE || node->type == XML_HTML_DOCUMENT_NODE)) {
            node = node->children;
            continue;
        }
        while (node != nullptr && node->next == nullptr) {
            node = node->parent;
            if (node == root)
                node = nullptr;
        }
        if (node != nullptr)
            node = node->next;
    }
    return text;
}

class CHtmlTextExtractor : public CDocTextExtractorBase {
public:
    using CDocTextExtractorBase::CDocTextExtractorBase;
    HRESULT Open(const std::wstring& diskPath, CTextChunkSourcePtr& out) const override
    {
        std::string bytes;
        const HRESULT hr = qbextract::ReadDiskFile(diskPath, kMaxHtmlBytes, bytes);
        if (FAILED(hr))
            return hr;
        htmlDocPtr doc = htmlReadMemory(bytes.data(), static_cast<int>(bytes.size()), nullptr, nullptr,
                                        HTML_PARSE_RECOVER | HTML_PARSE_NOERROR | HTML_PARSE_NOWARNING |
                                            HTML_PARSE_NONET | HTML_PARSE_NOIMPLIED);
        if (doc == nullptr)
            return CVQErrorGlobal::Store(CVQError(E_FAIL, L"The HTML document cannot be read: " + diskPath));
        std::string text = CollectText(reinterpret_cast<xmlNode*>(doc));
        xmlFreeDoc(doc);
        out = std::make_unique<qbextract::CStringChunkSource>(qbwin::Utf8ToWide(text));
        return S_OK;
    }
};

} // namespace

std::shared_ptr<CDocTextExtractorI> MakeHtmlTextExtractor()
{
    static const GUID kHandler = qbwin::MakeGuid(0xEEC97550, 0x47A9, 0x11CF, {0xB9, 0x52, 0x00, 0xAA, 0x00, 0x51, 0xFE, 0x20});
    return std::make_shared<CHtmlTextExtractor>(
        L"Quillbrook HTML filter", kHandler,
        std::vector<SDocTypeKey>{{L".htm", L"HTML Document"}, {L".html", L"HTML Document"}});
}
