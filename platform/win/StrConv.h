#pragma once
// The one place where text changes encoding.
// Wide strings are std::wstring (UTF-32 on Linux). UTF-8 is used for the operating
// system, SQLite, XML and archives; UTF-16 wherever a stored format holds UTF-16 units.
//
// The byte escape. File names on Linux are bytes and need not be valid UTF-8, yet they
// must survive as wide text: a byte that cannot be decoded becomes the lone low
// surrogate U+DC00 + byte, and that character encodes back to the very byte. No real
// character is a lone surrogate, so the escape never stands for text. UTF-8 decoding
// escapes only bytes 0x80..0xFF (U+DC80..U+DCFF); an 8-bit code page may leave an ASCII
// byte undefined as well (core/text/VQTextConv.h).
//
// Where the escape goes: WideToUtf8 writes the escaped bytes back, so a file name keeps
// its bytes on disk and in a catalogue, and that is the only way a malformed byte can
// reach SQLite or XML. UTF-16 from outside never brings one: decoding UTF-16 turns a lone
// surrogate into U+FFFD.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace qbwin {

// The escape character of a byte: U+DC00 + byte.
wchar_t EscapeByte(unsigned char byte);
// The byte that c stands for, or -1 when c is no byte escape (outside U+DC00..U+DCFF).
int EscapedByte(wchar_t c);

// Lossless: every byte that is not part of well-formed UTF-8 (stray continuation bytes,
// overlong forms, encoded surrogates, cut-off sequences) is escaped on its own.
std::wstring Utf8ToWide(std::string_view utf8);
// Inverse of Utf8ToWide: U+DC80..U+DCFF become the bytes they stand for; other lone
// surrogates and values beyond U+10FFFF become U+FFFD. The result is well-formed UTF-8
// unless the text holds byte escapes.
std::string WideToUtf8(std::wstring_view wide);
// Always well-formed UTF-8, for text that only people read (messages): every surrogate,
// byte escapes included, and values beyond U+10FFFF become U+FFFD.
std::string WideToWellFormedUtf8(std::wstring_view wide);
// Appends one code point as UTF-8 (the caller checks that it is a valid scalar value).
void AppendUtf8(std::string& out, char32_t cp);

// UTF-16 code units; characters outside the BMP become surrogate pairs, values beyond
// U+10FFFF become U+FFFD, and a lone surrogate (a byte escape) is written as one unit.
std::u16string WideToUtf16(std::wstring_view wide);

// What decoding UTF-16 does with a lone surrogate.
enum class LoneSurrogates {
    // U+FFFD: UTF-16 from files, catalogues and attribute blocks.
    Replace,
    // U+DC80..U+DCFF stay byte escapes, other lone surrogates become U+FFFD. Only for
    // UTF-16 this program wrote itself from wide text (settings values): there such a
    // unit is a byte of a file name, and dropping it would lose the file.
    KeepByteEscapes,
};
// Pairs become one character; a lone surrogate as lone says.
std::wstring Utf16ToWide(std::u16string_view utf16, LoneSurrogates lone = LoneSurrogates::Replace);

// Number of UTF-16 code units that the text needs.
std::size_t Utf16Length(std::wstring_view wide);

// UTF-16LE byte forms, as stored in settings values, origin records and attribute blocks.
std::vector<std::uint8_t> WideToUtf16LEBytes(std::wstring_view wide, bool withTerminator = false);
// Reads count bytes of UTF-16LE (an odd trailing byte is ignored), stopping at a zero
// unit; lone surrogates become U+FFFD.
std::wstring Utf16LEBytesToWide(const std::uint8_t* data, std::size_t count);

// True when the bytes are well-formed UTF-8 (no overlongs, no surrogates).
bool IsValidUtf8(std::string_view bytes);

} // namespace qbwin
