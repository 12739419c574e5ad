#pragma once
// The one place where text changes encoding.
// Wide strings are std::wstring (UTF-32 on Linux). UTF-8 is used for the operating
// system, SQLite, XML and archives; UTF-16 wherever a stored format holds UTF-16 units.
//
// File names that are not valid UTF-8 must survive: each invalid byte decodes to
// U+DC80..U+DCFF and encodes back to the same byte.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace qbwin {

// Lossless: invalid bytes become U+DC80 + byte.
std::wstring Utf8ToWide(std::string_view utf8);
// Inverse of Utf8ToWide: U+DC80..U+DCFF become the raw byte; other lone surrogates
// and values beyond U+10FFFF become U+FFFD.
std::string WideToUtf8(std::wstring_view wide);
// Always well-formed UTF-8, for text that only people read (messages): every surrogate,
// byte escapes included, and values beyond U+10FFFF become U+FFFD.
std::string WideToWellFormedUtf8(std::wstring_view wide);

// UTF-16 code units; characters outside the BMP become surrogate pairs.
std::u16string WideToUtf16(std::wstring_view wide);
// Pairs become one character; a lone surrogate is kept as its own value.
std::wstring Utf16ToWide(std::u16string_view utf16);

// Number of UTF-16 code units that the text needs.
std::size_t Utf16Length(std::wstring_view wide);

// UTF-16LE byte forms, as stored in settings values, origin records and attribute blocks.
std::vector<std::uint8_t> WideToUtf16LEBytes(std::wstring_view wide, bool withTerminator = false);
// Reads count bytes of UTF-16LE (an odd trailing byte is ignored), stopping at a zero unit.
std::wstring Utf16LEBytesToWide(const std::uint8_t* data, std::size_t count);

// True when the bytes are well-formed UTF-8 (no overlongs, no surrogates).
bool IsValidUtf8(std::string_view bytes);

} // namespace qbwin
