#include "core/xml/internal/CSAXXMLReader3Impl.h"

#include "core/files/VQXmlStreamInput.h"
#include "platform/win/StrConv.h"

#include <libxml/dict.h>
#include <libxml/parser.h>
#include <libxml/parserInternals.h>
#include <libxml/xmlerror.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>
#include <utility>

namespace DORAVOD {

namespace {

std::wstring W(const xmlChar* s)
{
    return s ? qbwin::Utf8ToWide(reinterpret_cast<const char*>(s)) : std::wstring();
}

std::wstring W(const xmlChar* s, int len)
{
    if (!s || len <= 0)
        return std::wstring();
    return qbwin::Utf8ToWide(std::string_view(reinterpret_cast<const char*>(s), static_cast<std::size_t>(len)));
}

// The text of len bytes into out. ASCII text (indentation, names, base64) reuses out's
// storage; other text is converted anew. True when the text may hold an ampersand (always
// for text that is not ASCII, which is not looked at).
bool WInto(const xmlChar* s, int len, std::wstring& out)
{
    out.clear();
    if (!s || len <= 0)
        return false;
    const auto size = static_cast<std::size_t>(len);
    out.resize(size);
    wchar_t* to = out.data();
    bool ampersand = false;
    for (std::size_t i = 0; i < size; ++i) {
        if (s[i] >= 0x80) {
            out = qbwin::Utf8ToWide(std::string_view(reinterpret_cast<const char*>(s), size));
            return true;
        }
        ampersand |= s[i] == '&';
        to[i] = static_cast<wchar_t>(s[i]);
    }
    return ampersand;
}

// An attribute value as the document means it, into value. Without entity substitution
// libxml2 hands an escaped ampersand ("&amp;" or "&#38;") on as the five characters "&#38;",
// and it is the only way an ampersand reaches a value: every "&#38;" stands for exactly one "&".
void AttributeValue(const xmlChar* begin, const xmlChar* end, std::wstring& value)
{
    if (!WInto(begin, static_cast<int>(end - begin), value))
        return;
    static constexpr std::wstring_view kEscaped = L"&#38;";
    std::size_t at = value.find(kEscaped);
    if (at == std::wstring::npos)
        return;
    // Shortened in place: each escape gives one character.
    std::size_t to = at;
    for (std::size_t from = at; from < value.size();) {
        if (value.compare(from, kEscaped.size(), kEscaped) == 0) {
            value[to++] = L'&';
            from += kEscaped.size();
        } else {
            value[to++] = value[from++];
        }
    }
    value.resize(to);
}

std::wstring QName(const xmlChar* prefix, const xmlChar* localName)
{
    if (!prefix || !*prefix)
        return W(localName);
    return W(prefix) + L":" + W(localName);
}

// A stream over a caller's buffer for ParseBuffer.
class CBufferStream : public CVQStreamI {
public:
    CBufferStream(const void* data, ULONGLONG size) : m_data(static_cast<const BYTE*>(data)), m_size(size) {}
    HRESULT Read(void* buffer, ULONG count, ULONG* read) override
    {
        const ULONGLONG left = m_size - m_pos;
        const ULONG n = static_cast<ULONG>(std::min<ULONGLONG>(left, count));
        if (n)
            std::memcpy(buffer, m_data + m_pos, n);
        m_pos += n;
        if (read)
            *read = n;
        return n ? S_OK : S_FALSE;
    }
    HRESULT Stat(ULONGLONG& size) override
    {
        size = m_size;
        return S_OK;
    }

private:
    const BYTE* m_data;
    ULONGLONG m_size;
    ULONGLONG m_pos = 0;
};

// The document read in large pieces: the parser asks for a few kilobytes at a time, which
// would cost a system call each on a file.
class CChunkedInput {
public:
    explicit CChunkedInput(CVQStreamI& source) : m_source(source) {}
    static int Read(void* context, char* buffer, int len)
    {
        try {
            return static_cast<CChunkedInput*>(context)->Take(buffer, len);
        } catch (const std::bad_alloc&) {
            return -1; // nothing may cross the parser
        }
    }

private:
    static constexpr int kChunk = 256 * 1024;

    int Take(char* buffer, int len)
    {
        if (!buffer || len < 0)
            return -1;
        if (len == 0)
            return 0;
        if (m_pos == m_end) {
            if (len >= kChunk)
                return VQXmlStreamRead(&m_source, buffer, len);
            if (!m_chunk)
                m_chunk = std::make_unique_for_overwrite<char[]>(kChunk);
            const int got = VQXmlStreamRead(&m_source, m_chunk.get(), kChunk);
            if (got <= 0)
                return got; // the end, or a failure
            m_pos = 0;
            m_end = got;
        }
        const int n = std::min(len, m_end - m_pos);
        std::memcpy(buffer, m_chunk.get() + m_pos, static_cast<std::size_t>(n));
        m_pos += n;
        return n;
    }

    CVQStreamI& m_source;
    std::unique_ptr<char[]> m_chunk;
    int m_pos = 0;
    int m_end = 0;
};

} // namespace

struct CSAXXMLReader3Impl::SCallbacks {
    // The parser's user data is the reader, never the parser context itself: libxml2 looks
    // entities up in its own tables when the two are the same.
    static CSAXXMLReader3Impl* Self(void* ctx) { return static_cast<CSAXXMLReader3Impl*>(ctx); }

    static void StartDocument(void* ctx)
    {
        Self(ctx)->Deliver([](CSAXContentHandlerI& h) { return h.StartDocument(); });
    }
    static void EndDocument(void* ctx)
    {
        Self(ctx)->Deliver([](CSAXContentHandlerI& h) { return h.EndDocument(); });
    }
    static void StartElementNs(void* ctx, const xmlChar* localName, const xmlChar* prefix, const xmlChar* uri,
                               int nbNamespaces, const xmlChar** namespaces, int nbAttributes, int /*nbDefaulted*/,
                               const xmlChar** attributes)
    {
        CSAXXMLReader3Impl* self = Self(ctx);
        std::vector<std::wstring> declared;
        for (int i = 0; i < nbNamespaces; ++i) {
            const std::wstring p = W(namespaces[2 * i]);
            const std::wstring u = W(namespaces[2 * i + 1]);
            declared.push_back(p);
            self->Deliver([&](CSAXContentHandlerI& h) { return h.StartPrefixMapping(p, u); });
        }
        self->m_prefixStack.push_back(std::move(declared));

        CSAXAttributes3Impl& attrs = *self->m_attributes;
        attrs.SetCount(0);
        attrs.Reserve(static_cast<std::size_t>(std::max(nbAttributes, 0)));
        for (int i = 0; i < nbAttributes; ++i) {
            const xmlChar** a = attributes + 5 * i; // localname, prefix, URI, value, end
            CSAXAttributes3Impl::SAttr& attr = attrs.Slot(static_cast<std::size_t>(i));
            attr.localName = &self->Name(nullptr, a[0], attr.localNameBuf);
            attr.qName = &self->Name(a[1], a[0], attr.qNameBuf);
            attr.uri = &self->Name(nullptr, a[2], attr.uriBuf);
            AttributeValue(a[3], a[4], attr.value);
        }
        attrs.SetCount(static_cast<std::size_t>(std::max(nbAttributes, 0)));
        const std::wstring& u = self->Name(nullptr, uri, self->m_uri);
        const std::wstring& l = self->Name(nullptr, localName, self->m_localName);
        const std::wstring& q = self->Name(prefix, localName, self->m_qName);
        const std::shared_ptr<CSAXAttributesI>& shared = self->m_attributesShared;
        self->Deliver([&](CSAXContentHandlerI& h) { return h.StartElement(u, l, q, shared); });
        attrs.SetCount(0);
    }
    static void EndElementNs(void* ctx, const xmlChar* localName, const xmlChar* prefix, const xmlChar* uri)
    {
        CSAXXMLReader3Impl* self = Self(ctx);
        const std::wstring& u = self->Name(nullptr, uri, self->m_uri);
        const std::wstring& l = self->Name(nullptr, localName, self->m_localName);
        const std::wstring& q = self->Name(prefix, localName, self->m_qName);
        self->Deliver([&](CSAXContentHandlerI& h) { return h.EndElement(u, l, q); });
        if (!self->m_prefixStack.empty()) {
            const std::vector<std::wstring> declared = std::move(self->m_prefixStack.back());
            self->m_prefixStack.pop_back();
            for (const auto& p : declared)
                self->Deliver([&](CSAXContentHandlerI& h) { return h.EndPrefixMapping(p); });
        }
    }
    static void Characters(void* ctx, const xmlChar* ch, int len)
    {
        CSAXXMLReader3Impl* self = Self(ctx);
        // The text is the handler's only during the call: one buffer serves every piece.
        std::wstring& text = self->m_text;
        WInto(ch, len, text);
        self->Deliver([&](CSAXContentHandlerI& h) { return h.Characters(text); });
    }
    static void IgnorableWhitespace(void* ctx, const xmlChar* ch, int len)
    {
        const std::wstring text = W(ch, len);
        Self(ctx)->Deliver([&](CSAXContentHandlerI& h) { return h.IgnorableWhitespace(text); });
    }
    static void ProcessingInstruction(void* ctx, const xmlChar* target, const xmlChar* data)
    {
        const std::wstring t = W(target), d = W(data);
        Self(ctx)->Deliver([&](CSAXContentHandlerI& h) { return h.ProcessingInstruction(t, d); });
    }
    // Only the predefined entities exist: no declaration is ever stored or expanded.
    static xmlEntityPtr GetEntity(void* /*ctx*/, const xmlChar* name) { return xmlGetPredefinedEntity(name); }
    static void Reference(void* ctx, const xmlChar* name)
    {
        const std::wstring n = W(name);
        Self(ctx)->Deliver([&](CSAXContentHandlerI& h) { return h.SkippedEntity(n); });
    }
    static void StructuredError(void* ctx, xmlErrorPtr error)
    {
        if (!error)
            return;
        Self(ctx)->ReportError(error->level, error->message ? error->message : "", error->line, error->int2,
                               error->file);
    }
};

CSAXXMLReader3Impl::CSAXXMLReader3Impl()
    : m_attributes(std::make_shared<CSAXAttributes3Impl>()), m_attributesShared(m_attributes),
      m_locator(std::make_shared<CSAXLocator3Impl>())
{
}

CSAXXMLReader3Impl::~CSAXXMLReader3Impl() = default;

const std::wstring& CSAXXMLReader3Impl::NameLookup(const SNameKey& key, std::wstring& fallback)
{
    // Enough for any sane vocabulary; a document inventing names without end is answered
    // by conversion, so the table stays small.
    static constexpr std::size_t kMaxNames = 4096;
    // Only dictionary addresses are ever entered, and they stay the dictionary's for the
    // whole parse: an address found stands for the same name.
    static_assert(std::tuple_size_v<decltype(m_recent)> == 64, "RecentSlot counts 64 slots");
    const auto* prefix = static_cast<const xmlChar*>(key.prefix);
    const auto* local = static_cast<const xmlChar*>(key.local);
    SRecentName& recent = m_recent[RecentSlot(key)];
    const auto found = m_names.find(key);
    if (found != m_names.end()) {
        recent = {key, &found->second};
        return found->second;
    }
    const auto dict = static_cast<xmlParserCtxtPtr>(m_ctxt)->dict;
    const bool owned = local && dict && xmlDictOwns(dict, local) == 1 && (!prefix || xmlDictOwns(dict, prefix) == 1);
    fallback = prefix && *prefix ? QName(prefix, local) : W(local);
    if (!owned || m_names.size() >= kMaxNames)
        return fallback;
    return m_names.emplace(key, fallback).first->second;
}

void CSAXXMLReader3Impl::ForgetNames()
{
    m_recent.fill(SRecentName{});
    m_names.clear();
}

CSAXContentHandlerI* CSAXXMLReader3Impl::Current() const
{
    if (!m_stack.empty())
        return m_stack.back().get();
    return m_base.get();
}

template <typename F>
void CSAXXMLReader3Impl::Deliver(F&& call)
{
    if (FAILED(m_stopResult))
        return;
    CSAXContentHandlerI* handler = Current();
    if (!handler)
        return;
    HRESULT hr = E_FAIL;
    ++m_delivering;
    try {
        hr = call(*handler);
    } catch (...) {
        hr = E_FAIL;
    }
    // What the call popped or replaced goes once no callback runs any more.
    if (--m_delivering == 0 && !m_retired.empty())
        m_retired.clear();
    if (FAILED(hr)) {
        m_stopResult = hr;
        xmlStopParser(static_cast<xmlParserCtxtPtr>(m_ctxt));
    }
}

void CSAXXMLReader3Impl::ReportError(int level, const std::string& message, int line, int column, const char* file)
{
    if (!m_errorHandler)
        return;
    std::wstring text = qbwin::Utf8ToWide(message);
    while (!text.empty() && (text.back() == L'\n' || text.back() == L'\r'))
        text.pop_back();
    m_locator->Set(line, column, file ? qbwin::Utf8ToWide(file) : std::wstring());
    std::shared_ptr<CSAXLocatorI> locator = m_locator;
    try {
        if (level == XML_ERR_WARNING)
            m_errorHandler->IgnorableWarning(locator, text, S_OK);
        else if (level == XML_ERR_ERROR)
            m_errorHandler->Error(locator, text, VQ_E_XML_NOT_WELL_FORMED);
        else
            m_errorHandler->FatalError(locator, text, VQ_E_XML_NOT_WELL_FORMED);
    } catch (...) {
        // An error handler's own failure does not change the parse's result.
    }
}

HRESULT CSAXXMLReader3Impl::Parse(CVQStreamI& source)
{
    xmlSAXHandler sax;
    std::memset(&sax, 0, sizeof(sax));
    sax.initialized = XML_SAX2_MAGIC;
    sax.startDocument = &SCallbacks::StartDocument;
    sax.endDocument = &SCallbacks::EndDocument;
    sax.startElementNs = &SCallbacks::StartElementNs;
    sax.endElementNs = &SCallbacks::EndElementNs;
    sax.characters = &SCallbacks::Characters;
    sax.cdataBlock = &SCallbacks::Characters;
    sax.ignorableWhitespace = &SCallbacks::IgnorableWhitespace;
    sax.processingInstruction = &SCallbacks::ProcessingInstruction;
    sax.getEntity = &SCallbacks::GetEntity;
    sax.reference = &SCallbacks::Reference;
    sax.serror = &SCallbacks::StructuredError;
    // No internalSubset, externalSubset, entityDecl, resolveEntity: nothing is declared,
    // loaded or resolved.

    CChunkedInput input(source);
    xmlParserCtxtPtr ctxt = xmlCreateIOParserCtxt(&sax, this, &CChunkedInput::Read, &VQXmlStreamClose, &input,
                                                  XML_CHAR_ENCODING_NONE);
    if (!ctxt)
        return E_OUTOFMEMORY;
    xmlCtxtUseOptions(ctxt, XML_PARSE_NONET);
    ctxt->replaceEntities = 0;
    ctxt->loadsubset = 0;
    ctxt->validate = 0;

    m_ctxt = ctxt;
    m_stopResult = S_OK;
    m_prefixStack.clear();
    ForgetNames(); // keyed by the addresses of this parser's dictionary
    xmlParseDocument(ctxt);
    const bool wellFormed = ctxt->wellFormed != 0;
    if (ctxt->myDoc) // where libxml2 keeps declarations in SAX mode; never read
        xmlFreeDoc(ctxt->myDoc);
    ctxt->myDoc = nullptr;
    xmlFreeParserCtxt(ctxt);
    m_ctxt = nullptr;
    m_prefixStack.clear();
    ForgetNames();
    m_attributes->SetCount(0);

    if (FAILED(m_stopResult))
        return m_stopResult;
    return wellFormed ? S_OK : VQ_E_XML_NOT_WELL_FORMED;
}

HRESULT CSAXXMLReader3Impl::ParseBuffer(const void* buffer, ULONGLONG length)
{
    if (!buffer && length)
        return E_POINTER;
    CBufferStream stream(buffer, length);
    return Parse(stream);
}

void CSAXXMLReader3Impl::Retire(CSAXContentHandlerPtr handler)
{
    if (m_delivering > 0 && handler)
        m_retired.push_back(std::move(handler));
}

HRESULT CSAXXMLReader3Impl::SetContentHandler(const CSAXContentHandlerPtr& handler)
{
    CSAXContentHandlerPtr old = std::exchange(m_base, handler);
    Retire(std::move(old));
    return S_OK;
}

HRESULT CSAXXMLReader3Impl::SetErrorHandler(const std::shared_ptr<CSAXErrorHandlerI>& handler)
{
    m_errorHandler = handler;
    return S_OK;
}

HRESULT CSAXXMLReader3Impl::PushContentHandler(const CSAXContentHandlerPtr& handler)
{
    if (!handler)
        return E_POINTER;
    m_stack.push_back(handler);
    return S_OK;
}

HRESULT CSAXXMLReader3Impl::PopContentHandler()
{
    if (m_stack.empty())
        return S_OK;
    CSAXContentHandlerPtr popped = std::move(m_stack.back());
    m_stack.pop_back();
    Retire(std::move(popped));
    return S_OK;
}

} // namespace DORAVOD
