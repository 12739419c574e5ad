// HTML through libxml2's HTML parser: the text of the page without scripts and styles, blocks
// kept apart by a blank. Network access is off; the page's own charset is honoured. Where a
// reader is installed (the scan's extractor processes), the registry's HTML extractor hands
// out the text it read instead.

#include "fulltext/extract/CDocTextExtractorRegistry.h"
#include "fulltext/extract/DocTextExtractors.h"
#include "fulltext/extract/internal/ExtractorSupport.h"

#include "core/errors/CVQInstalledObject.h"
#include "core/errors/VQError.h"
#include "core/log/CRKLog.h"
#include "platform/win/StrConv.h"

#include <libxml/HTMLparser.h>
#include <libxml/tree.h>
#include <libxml/xmlerror.h>

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <cwctype>
#include <string_view>
#include <vector>

namespace {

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

// libxml2 reads no UTF-32: a page that begins with a UTF-32 byte-order mark, or without one
// with an ASCII character in UTF-32 (as every page's first "<" is), is turned into UTF-8
// here (code points no character can have become U+FFFD). False for any other page.
bool Utf32PageToUtf8(std::string& bytes)
{
    const auto* b = reinterpret_cast<const unsigned char*>(bytes.data());
    if (bytes.size() < 4)
        return false;
    const bool littleMark = b[0] == 0xFF && b[1] == 0xFE && b[2] == 0 && b[3] == 0;
    const bool bigMark = b[0] == 0 && b[1] == 0 && b[2] == 0xFE && b[3] == 0xFF;
    const bool little = littleMark || (b[0] != 0 && b[0] < 0x80 && b[1] == 0 && b[2] == 0 && b[3] == 0);
    const bool big = bigMark || (b[0] == 0 && b[1] == 0 && b[2] == 0 && b[3] != 0 && b[3] < 0x80);
    if (!little && !big)
        return false;
    std::string utf8;
    utf8.reserve(bytes.size() / 4);
    for (std::size_t at = littleMark || bigMark ? 4 : 0; at + 4 <= bytes.size(); at += 4) {
        const char32_t cp = little ? char32_t{b[at]} | char32_t{b[at + 1]} << 8 | char32_t{b[at + 2]} << 16 |
                                         char32_t{b[at + 3]} << 24
                                   : char32_t{b[at + 3]} | char32_t{b[at + 2]} << 8 | char32_t{b[at + 1]} << 16 |
                                         char32_t{b[at]} << 24;
        const bool character = cp <= 0x10FFFF && (cp < 0xD800 || cp > 0xDFFF);
        qbwin::AppendUtf8(utf8, character ? cp : char32_t{0xFFFD});
    }
    bytes = std::move(utf8);
    return true;
}

void LogParserError(void*, xmlErrorPtr error)
{
    if (error == nullptr || error->message == nullptr)
        return;
    std::string line = error->message;
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r'))
        line.pop_back();
    CRKLog::Instance().LogEntry(RKLOG_LEVEL_DEBUG, L"libxml2: " + qbwin::Utf8ToWide(line));
}

void LogParserMessage(void*, const char* format, ...)
{
    char text[1024];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format ? format : "", args);
    va_end(args);
    xmlError error{};
    error.message = text;
    LogParserError(nullptr, &error);
}

// While it lives, what libxml2 has to say on this thread (a page's errors, encodings it
// cannot convert) goes to the program's log at debug level instead of the standard error.
class CParserMessagesToLog {
public:
    CParserMessagesToLog()
        : m_structured(xmlStructuredError), m_structuredContext(xmlStructuredErrorContext),
          m_generic(xmlGenericError), m_genericContext(xmlGenericErrorContext)
    {
        xmlSetStructuredErrorFunc(nullptr, &LogParserError);
        xmlSetGenericErrorFunc(nullptr, &LogParserMessage);
    }
    ~CParserMessagesToLog()
    {
        xmlSetStructuredErrorFunc(m_structuredContext, m_structured);
        xmlSetGenericErrorFunc(m_genericContext, m_generic);
    }
    CParserMessagesToLog(const CParserMessagesToLog&) = delete;
    CParserMessagesToLog& operator=(const CParserMessagesToLog&) = delete;

private:
    xmlStructuredErrorFunc m_structured;
    void* m_structuredContext;
    xmlGenericErrorFunc m_generic;
    void* m_genericContext;
};

CVQInstalledObject<HtmlTextReader>& InstalledHtmlReader()
{
    static CVQInstalledObject<HtmlTextReader> reader;
    return reader;
}

class CHtmlTextExtractor : public CDocTextExtractorBase {
public:
    CHtmlTextExtractor(std::wstring name, const GUID& handler, std::vector<SDocTypeKey> keys, bool here)
        : CDocTextExtractorBase(std::move(name), handler, std::move(keys)), m_here(here)
    {
    }
    HRESULT Open(const std::wstring& diskPath, CTextChunkSourcePtr& out) const override
    {
        if (!m_here) {
            if (const std::shared_ptr<HtmlTextReader> reader = InstalledHtmlReader().Get()) {
                std::wstring text;
                const HRESULT hr = (*reader)(diskPath, text);
                if (FAILED(hr))
                    return hr;
                if (hr == S_OK) {
                    out = std::make_unique<qbextract::CStringChunkSource>(std::move(text));
                    return S_OK;
                }
            }
        }
        std::string bytes;
        HRESULT hr = qbextract::ReadDiskFile(diskPath, kMaxHtmlBytes, bytes);
        if (FAILED(hr))
            return hr;
        std::string text;
        hr = ExtractHtmlText(std::move(bytes), text);
        if (FAILED(hr))
            return hr;
        out = std::make_unique<qbextract::CStringChunkSource>(qbwin::Utf8ToWide(text));
        return S_OK;
    }

private:
    bool m_here;
};

std::shared_ptr<CDocTextExtractorI> MakeHtml(bool here)
{
    static const GUID kHandler = qbwin::MakeGuid(0xEEC97550, 0x47A9, 0x11CF, {0xB9, 0x52, 0x00, 0xAA, 0x00, 0x51, 0xFE, 0x20});
    return std::make_shared<CHtmlTextExtractor>(
        L"Quillbrook HTML filter", kHandler,
        std::vector<SDocTypeKey>{{L".htm", L"HTML Document"}, {L".html", L"HTML Document"}}, here);
}

} // namespace

HRESULT ExtractHtmlText(std::string bytes, std::string& text)
{
    if (bytes.size() > kMaxHtmlBytes)
        bytes.resize(kMaxHtmlBytes);
    const char* encoding = Utf32PageToUtf8(bytes) ? "UTF-8" : nullptr;
    const CParserMessagesToLog messages;
    // The implied html, head and body elements stay: without them the parser puts everything
    // after a style sheet that opens the page inside that style sheet.
    htmlDocPtr doc = htmlReadMemory(bytes.data(), static_cast<int>(bytes.size()), nullptr, encoding,
                                    HTML_PARSE_RECOVER | HTML_PARSE_NOERROR | HTML_PARSE_NOWARNING | HTML_PARSE_NONET);
    // Bytes the parser makes no page of (in an encoding it cannot take) are a file of
    // another kind under the page's name: declined, not a failure.
    if (doc == nullptr)
        return HRESULT_FROM_WIN32(ERROR_BAD_FORMAT);
    text = CollectText(reinterpret_cast<xmlNode*>(doc));
    xmlFreeDoc(doc);
    if (text.size() > kMaxHtmlTextBytes) {
        // Cut before the character the cap falls in.
        std::size_t end = kMaxHtmlTextBytes;
        while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
            --end;
        text.resize(end);
    }
    return S_OK;
}

std::shared_ptr<CDocTextExtractorI> MakeHtmlTextExtractor()
{
    return MakeHtml(false);
}

std::shared_ptr<CDocTextExtractorI> MakeHtmlTextExtractorHere()
{
    return MakeHtml(true);
}

HtmlTextReader SetHtmlTextReader(HtmlTextReader reader)
{
    const std::shared_ptr<HtmlTextReader> replaced =
        InstalledHtmlReader().Set(reader ? std::make_shared<HtmlTextReader>(std::move(reader)) : nullptr);
    return replaced ? *replaced : HtmlTextReader{};
}

bool IsReadAsHtml(const std::wstring& fileName)
{
    // The extensions the registry hands to this extractor (the first extractor registered for
    // an extension takes it), lower case: asked for every file a scan meets, so compared here
    // without the registry's look-up.
    static const std::vector<std::wstring> extensions = [] {
        std::vector<std::wstring> claimed;
        std::vector<std::wstring> html;
        for (const auto& extractor : CDocTextExtractorRegistry::Instance().GetExtractors()) {
            for (const SDocTypeKey& key : extractor->GetKeys()) {
                std::wstring lower = key.key;
                for (wchar_t& c : lower)
                    c = static_cast<wchar_t>(std::towlower(static_cast<wint_t>(c)));
                if (std::find(claimed.begin(), claimed.end(), lower) != claimed.end())
                    continue;
                claimed.push_back(lower);
                if (dynamic_cast<const CHtmlTextExtractor*>(extractor.get()) != nullptr)
                    html.push_back(lower);
            }
        }
        return html;
    }();
    const std::size_t dot = fileName.find_last_of(L'.');
    if (dot == std::wstring::npos || fileName.find(L'/', dot) != std::wstring::npos)
        return false;
    const std::wstring_view extension = std::wstring_view(fileName).substr(dot);
    return std::any_of(extensions.begin(), extensions.end(), [&](const std::wstring& known) {
        return known.size() == extension.size() &&
               std::equal(known.begin(), known.end(), extension.begin(), [](wchar_t k, wchar_t c) {
                   return k == static_cast<wchar_t>(std::towlower(static_cast<wint_t>(c)));
               });
    });
}
