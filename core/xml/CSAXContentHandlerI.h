#pragma once
// The base of the program's SAX content handlers: every callback answers S_OK; a handler
// overrides what it needs. A failing HRESULT or an exception stops the parse.

#include "core/xml/CSAXAttributesI.h"
#include "platform/win/WinTypes.h"

#include <memory>
#include <string>

namespace DORAVOD {

class CSAXContentHandlerI {
public:
    virtual ~CSAXContentHandlerI() = default;
    virtual HRESULT StartDocument() { return S_OK; }
    virtual HRESULT EndDocument() { return S_OK; }
    virtual HRESULT StartPrefixMapping(const std::wstring& /*prefix*/, const std::wstring& /*uri*/) { return S_OK; }
    virtual HRESULT EndPrefixMapping(const std::wstring& /*prefix*/) { return S_OK; }
    virtual HRESULT StartElement(const std::wstring& /*uri*/, const std::wstring& /*localName*/,
                                 const std::wstring& /*qName*/, const std::shared_ptr<CSAXAttributesI>& /*attributes*/)
    {
        return S_OK;
    }
    virtual HRESULT EndElement(const std::wstring& /*uri*/, const std::wstring& /*localName*/,
                               const std::wstring& /*qName*/)
    {
        return S_OK;
    }
    // Text may arrive in several pieces.
    virtual HRESULT Characters(const std::wstring& /*text*/) { return S_OK; }
    virtual HRESULT IgnorableWhitespace(const std::wstring& /*text*/) { return S_OK; }
    virtual HRESULT ProcessingInstruction(const std::wstring& /*target*/, const std::wstring& /*data*/) { return S_OK; }
    // An entity reference that is not expanded (documents never get their entities expanded).
    virtual HRESULT SkippedEntity(const std::wstring& /*name*/) { return S_OK; }
};

using CSAXContentHandlerPtr = std::shared_ptr<CSAXContentHandlerI>;

} // namespace DORAVOD
