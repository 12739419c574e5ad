#pragma once
// The attributes of one element as a SAX content handler sees them. Valid only during the
// StartElement call that received them: read what you need there, do not keep the object.

#include "platform/win/WinTypes.h"

#include <string>

namespace DORAVOD {

class CSAXAttributesI {
public:
    virtual ~CSAXAttributesI() = default;
    // The number of attributes (namespace declarations are not attributes).
    virtual int GetLength() = 0;
    // Outputs are set only on success; a bad index answers E_INVALIDARG.
    virtual HRESULT GetURI(int index, std::wstring& uri) = 0;
    virtual HRESULT GetLocalName(int index, std::wstring& localName) = 0;
    virtual HRESULT GetQName(int index, std::wstring& qName) = 0;
    virtual HRESULT GetName(int index, std::wstring& uri, std::wstring& localName, std::wstring& qName) = 0;
    // A missing name answers E_INVALIDARG.
    virtual HRESULT GetIndexFromName(const std::wstring& uri, const std::wstring& localName, int& index) = 0;
    virtual HRESULT GetIndexFromQName(const std::wstring& qName, int& index) = 0;
    // Attribute types come from a DTD, which is never read: every attribute is "CDATA".
    virtual HRESULT GetType(int index, std::wstring& type) = 0;
    virtual HRESULT GetTypeFromName(const std::wstring& uri, const std::wstring& localName, std::wstring& type) = 0;
    virtual HRESULT GetTypeFromQName(const std::wstring& qName, std::wstring& type) = 0;
    virtual HRESULT GetValue(int index, std::wstring& value) = 0;
    virtual HRESULT GetValueFromName(const std::wstring& uri, const std::wstring& localName, std::wstring& value) = 0;
    virtual HRESULT GetValueFromQName(const std::wstring& qName, std::wstring& value) = 0;
};

} // namespace DORAVOD
