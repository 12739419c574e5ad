#pragma once
// The stored form of a text value in a settings table (column BIN_Value), little-endian:
// the 16-bit value-type code 4 (string), the text in UTF-16 code units, and one NUL unit
// as written by this program. A Jet database keeps two further 16-bit units behind the
// text that are never part of it.

#include "platform/win/WinTypes.h"

#include <cstddef>
#include <string>
#include <vector>

namespace VQSettingsValueForm {

// Code 4, the text, one NUL unit: 2 + 2 x (UTF-16 length + 1) bytes.
std::vector<BYTE> EncodeText(const std::wstring& text);

// A value of a catalogue database: at least 3 bytes, code 4; the text is the first
// (size - 2) / 2 units, ending early at the first NUL unit. false leaves text untouched.
bool DecodeCatalogText(const BYTE* data, std::size_t size, std::wstring& text);

// A value of a Jet database: the code and the two trailing units need 6 bytes, and a
// shorter value is refused; the text is the first (size - 2) / 2 - 2 units, ending early
// at the first NUL unit. false leaves text untouched.
bool DecodeJetText(const BYTE* data, std::size_t size, std::wstring& text);

// Value names as a Jet text index compares them: without regard to case.
bool NamesMatch(const std::wstring& a, const std::wstring& b);

} // namespace VQSettingsValueForm
