#pragma once
// Reading the values of the exchange file: attributes by name, ids, base64 text.

#include "core/xml/CSAXAttributesI.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace VQCatXML {

// The attribute of that local name (no namespace) into value (its storage reused); false
// when absent.
bool FindAttr(const std::shared_ptr<DORAVOD::CSAXAttributesI>& attributes, const std::wstring& name,
              std::wstring& value);
// As FindAttr; CVQError naming the element and the attribute when absent.
void RequireAttr(const std::shared_ptr<DORAVOD::CSAXAttributesI>& attributes, const wchar_t* element,
                 const std::wstring& name, std::wstring& value);
std::wstring RequireAttr(const std::shared_ptr<DORAVOD::CSAXAttributesI>& attributes, const wchar_t* element,
                         const std::wstring& name);
// Decimal digits only, without sign, within the signed 64-bit range; CVQError otherwise.
LONGLONG ParseID(const std::wstring& text, const wchar_t* what);

// Appends the base64 digits of the text to digits; every other character (white space,
// padding, line breaks) is skipped. False, nothing appended, when digits would grow past
// the limit.
bool CollectBase64Digits(std::wstring_view text, std::string& digits, std::size_t limit);
// Decodes base64 digits (as CollectBase64Digits keeps them) into bytes: every group of four
// gives three bytes; a last group of two or three digits gives one or two; a last single
// digit carries no whole byte and is dropped.
void DecodeBase64Digits(const std::string& digits, std::vector<std::uint8_t>& bytes);

} // namespace VQCatXML
