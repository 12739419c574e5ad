#pragma once
// The SAX reader over libxml2's SAX2 interface. Entities are never substituted (only the
// five predefined ones are known), no DTD is loaded, no network is touched: a reference to
// any other entity ends the parse as not well-formed.

#include "core/xml/CSAXXMLReaderI.h"
#include "core/xml/internal/CSAXAttributes3Impl.h"
#include "core/xml/internal/CSAXLocator3Impl.h"

#include <array>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace DORAVOD {

class CSAXXMLReader3Impl : public CSAXXMLReaderI {
public:
    CSAXXMLReader3Impl();
    ~CSAXXMLReader3Impl() override;

    HRESULT Parse(CVQStreamI& source) override;
    HRESULT ParseBuffer(const void* buffer, ULONGLONG length) override;
    HRESULT SetContentHandler(const CSAXContentHandlerPtr& handler) override;
    HRESULT SetErrorHandler(const std::shared_ptr<CSAXErrorHandlerI>& handler) override;
    HRESULT PushContentHandler(const CSAXContentHandlerPtr& handler) override;
    HRESULT PopContentHandler() override;

    // Called by the libxml2 callbacks (file-local trampolines in the .cpp).
    struct SCallbacks;
    friend struct SCallbacks;

private:
    // The handler that gets the next callback (null when none is set).
    CSAXContentHandlerI* Current() const;
    // Runs one handler call; a failure or exception stops the parse.
    template <typename F>
    void Deliver(F&& call);
    // Keeps a handler that was popped or replaced until the callback under way returns.
    void Retire(CSAXContentHandlerPtr handler);
    void ReportError(int level, const std::string& message, int line, int column, const char* file);
    // The wide form of a name, "prefix:local" with a prefix. Names the parser keeps in its
    // dictionary (each distinct name once per parse) are converted once and remembered;
    // any other is converted into the fallback, which is then answered.
    // The names met last are answered here, without a call; the rest by NameLookup.
    const std::wstring& Name(const unsigned char* prefix, const unsigned char* local, std::wstring& fallback)
    {
        if (!local)
            return m_noName; // no namespace
        const SNameKey key{prefix, local};
        const SRecentName& recent = m_recent[RecentSlot(key)];
        if (recent.name && recent.key == key)
            return *recent.name;
        return NameLookup(key, fallback);
    }

    struct SNameKey {
        const void* prefix;
        const void* local;
        bool operator==(const SNameKey&) const = default;
    };
    struct SNameKeyHash {
        std::size_t operator()(const SNameKey& key) const
        {
            return std::hash<const void*>()(key.local) * 31 + std::hash<const void*>()(key.prefix);
        }
    };

    CSAXContentHandlerPtr m_base;
    std::shared_ptr<CSAXErrorHandlerI> m_errorHandler;
    std::vector<CSAXContentHandlerPtr> m_stack;
    // Handlers popped or replaced during a callback live on until it has returned (a
    // handler may pop itself), so that a callback costs no reference count.
    std::vector<CSAXContentHandlerPtr> m_retired;
    int m_delivering = 0;

    // Per parse.
    void* m_ctxt = nullptr; // xmlParserCtxtPtr
    HRESULT m_stopResult = S_OK;
    std::shared_ptr<CSAXAttributes3Impl> m_attributes;
    std::shared_ptr<CSAXAttributesI> m_attributesShared; // the same object, as handlers take it
    std::shared_ptr<CSAXLocator3Impl> m_locator;
    std::vector<std::vector<std::wstring>> m_prefixStack; // prefixes declared per open element
    std::unordered_map<SNameKey, std::wstring, SNameKeyHash> m_names; // dictionary names
    // The names met last, by address, in front of the table (an element's names repeat
    // for every element of its kind).
    struct SRecentName {
        SNameKey key{nullptr, nullptr};
        const std::wstring* name = nullptr;
    };
    std::array<SRecentName, 64> m_recent{};
    static std::size_t RecentSlot(const SNameKey& key) { return (SNameKeyHash()(key) >> 4) % 64; }
    const std::wstring& NameLookup(const SNameKey& key, std::wstring& fallback);
    const std::wstring m_noName;
    void ForgetNames();
    std::wstring m_uri, m_localName, m_qName; // names answered when not remembered
    std::wstring m_text; // the text of the Characters call under way
};

} // namespace DORAVOD
