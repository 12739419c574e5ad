#pragma once
// A node of a DOM document that the program builds and saves (the catalogue export).
// Nodes of one document share it: any node keeps the document alive.

#include "platform/win/Variant.h"
#include "platform/win/WinTypes.h"

#include <memory>
#include <string>

namespace DORAVOD {

// The namespace and prefix of typed values ("bin.base64" and the like).
inline constexpr const wchar_t* kDataTypesNamespace = L"urn:schemas-microsoft-com:datatypes";
inline constexpr const wchar_t* kDataTypesPrefix = L"dt";
inline constexpr const wchar_t* kDataTypeBase64 = L"bin.base64";

class CDOMNodeI {
public:
    virtual ~CDOMNodeI() = default;
    // Appends child as the last child (moving it when it already has a parent). E_FAIL when
    // child is empty or belongs to another document.
    virtual HRESULT AppendChild(const std::shared_ptr<CDOMNodeI>& child) = 0;
    // Replaces the node's content by one text node (the text is taken as it stands).
    virtual HRESULT SetText(const std::wstring& text) = 0;
    // The text of the node and everything below it.
    virtual HRESULT GetText(std::wstring& text) = 0;
    // Writes value as the typed content of the node: the "dt" attribute in the data-types
    // namespace names dataType, the text is the value. "bin.base64" takes a byte array
    // (VT_ARRAY | VT_UI1) and writes it in base64; other types write the value as text.
    virtual HRESULT SetTypedValue(const std::wstring& dataType, const VARIANT& value) = 0;
};

using CDOMNodePtr = std::shared_ptr<CDOMNodeI>;

} // namespace DORAVOD
