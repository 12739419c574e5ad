#pragma once
// The SAX reader over libxml2's SAX2 interface. Entities are never substituted (only the
// five predefined ones are known), no DTD is loaded, no network is touched: a reference to
// any other entity ends the parse as not well-formed.

#include "core/xml/CSAXXMLReaderI.h"
#include "core/xml/internal/CSAXAttributes3Impl.h"
#include "core/xml/internal/CSAXLocator3Impl.h"

#include <memory>
#include <string>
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
    CSAXContentHandlerPtr Current() const;
    // Runs one handler call; a failure or exception stops the parse.
    template <typename F>
    void Deliver(F&& call);
    void ReportError(int level, const std::string& message, int line, int column, const char* file);

    CSAXContentHandlerPtr m_base;
    std::shared_ptr<CSAXErrorHandlerI> m_errorHandler;
    std::vector<CSAXContentHandlerPtr> m_stack;

    // Per parse.
    void* m_ctxt = nullptr; // xmlParserCtxtPtr
    HRESULT m_stopResult = S_OK;
    std::shared_ptr<CSAXAttributes3Impl> m_attributes;
    std::shared_ptr<CSAXLocator3Impl> m_locator;
    std::vector<std::vector<std::wstring>> m_prefixStack; // prefixes declared per open element
};

} // namespace DORAVOD
