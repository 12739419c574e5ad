#pragma once
// The field encoding that the settings text files share (the settings store's file and the
// program's INI file): UTF-8 text in which "%" followed by two hexadecimal digits stands for
// that byte, so that any text, a line feed or a file name that is not UTF-8 included, fits on
// one line and survives a round trip.

#include <string>
#include <string_view>

namespace VQSettingsText {

// The value of a hexadecimal digit of either case; -1 for any other character.
int HexDigitValue(char c);
// Lower-case hexadecimal digits, indexed by value.
inline constexpr char kHexDigits[] = "0123456789abcdef";

// The text as UTF-8 with "%", control characters, blanks (space, tab) at either end, bytes
// that are not valid UTF-8 (text holding escaped file-name bytes) and the given specials
// percent-encoded.
std::string EncodeField(std::wstring_view text, std::string_view specials);
// "%" with two hexadecimal digits gives that byte; any other "%" stands for itself.
std::wstring DecodeField(std::string_view field);

// The line of the text that starts at pos, without its LF and every CR before the LF (one
// kept would be written back and could turn a line into another kind after the next save);
// pos moves to the next line. False at the end of the text.
bool NextLine(std::string_view text, std::size_t& pos, std::string_view& line);

// Without the blanks (space, tab) at either end.
std::string_view TrimBlanks(std::string_view s);

// Case folding of names that compare without regard to case.
wchar_t FoldCase(wchar_t c);
std::wstring FoldCase(std::wstring_view text);

} // namespace VQSettingsText
