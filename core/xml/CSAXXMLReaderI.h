#pragma once
// A streaming XML reader that feeds the program's content handlers. Handlers can be
// switched while a document is read: a handler that meets a section read by another
// pushes that handler and pops it when the section ends.
//
// Documents come from outside: the reader never expands entities, never loads a DTD or
// any other file, and never touches the network.

#include "core/files/CVQStreamI.h"
#include "core/xml/CSAXContentHandlerI.h"
#include "core/xml/CSAXErrorHandlerI.h"

#include <memory>

namespace DORAVOD {

// A document that is not well-formed (the error handler was told the details).
inline constexpr HRESULT VQ_E_XML_NOT_WELL_FORMED = static_cast<HRESULT>(0xC00CE502u);

class CSAXXMLReaderI {
public:
    virtual ~CSAXXMLReaderI() = default;
    // S_OK after a whole document; the handler's failure when a handler stopped the parse
    // (E_FAIL when it threw); VQ_E_XML_NOT_WELL_FORMED for a malformed document.
    virtual HRESULT Parse(CVQStreamI& source) = 0;
    virtual HRESULT ParseBuffer(const void* buffer, ULONGLONG length) = 0;
    // The base handler, which gets the callbacks whenever no pushed handler is left.
    virtual HRESULT SetContentHandler(const CSAXContentHandlerPtr& handler) = 0;
    virtual HRESULT SetErrorHandler(const std::shared_ptr<CSAXErrorHandlerI>& handler) = 0;
    virtual HRESULT PushContentHandler(const CSAXContentHandlerPtr& handler) = 0;
    // Removes the top of the stack (if any); the next one down, or the base handler, gets
    // the following callbacks.
    virtual HRESULT PopContentHandler() = 0;
};

} // namespace DORAVOD
