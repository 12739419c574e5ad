/*
 * Text helpers for line-based settings files. EncodeField and DecodeField are a pair: the first
 * percent-encodes whatever would break a line or be trimmed away, and the second restores it.
 * NextLine and TrimBlanks return views into the caller's text, which must outlive them.
 */
#include "core/settings/VQSettingsTextFields.h"

#include "platform/win/StrConv.h"

#include <algorithm>
#include <cwctype>

namespace VQSettingsText {

int HexDigitValue(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::string EncodeField(std::wstring_view text, std::string_view specials)
{
    const std::string utf8 = qbwin::WideToUtf8(text);
    // Judged for the whole text: one invalid byte causes every byte from 0x80 up to be encoded,
    // valid sequences included.
    const bool validUtf8 = qbwin::IsValidUtf8(utf8);
    std::string out;
    out.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(utf8[i]);
        const bool edgeBlank = (c == ' ' || c == '\t') && (i == 0 || i + 1 == utf8.size());
        const bool encode = c < 0x20 || c == 0x7F || c == '%' || edgeBlank || (c >= 0x80 && !validUtf8) ||
                            specials.find(static_cast<char>(c)) != std::string_view::npos;
        if (encode) {
            out += '%';
            out += kHexDigits[c >> 4];
            out += kHexDigits[c & 0xF];
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

std::wstring DecodeField(std::string_view field)
{
    std::string bytes;
    bytes.reserve(field.size());
    for (std::size_t i = 0; i < field.size(); ++i) {
        // A "%" without two hexadecimal digits after it stays as it is, so "100%" decodes to
        // itself.
        if (field[i] == '%' && i + 2 < field.size()) {
            const int hi = HexDigitValue(field[i + 1]);
            const int lo = HexDigitValue(field[i + 2]);
            if (hi >= 0 && lo >= 0) {
                bytes += static_cast<char>(hi * 16 + lo);
                i += 2;
                continue;
            }
        }
        bytes += field[i];
    }
    return qbwin::Utf8ToWide(bytes);
}

bool NextLine(std::string_view text, std::size_t& pos, std::string_view& line)
{
    if (pos >= text.size())
        return false;
    // Without a further LF, find gives npos and min turns it into the end of the text. A closing
    // LF yields no extra empty line, because pos then equals the size.
    const std::size_t end = std::min(text.find('\n', pos), text.size());
    line = text.substr(pos, end - pos);
    pos = end + 1;
    while (!line.empty() && line.back() == '\r')
        line.remove_suffix(1);
    return true;
}

std::string_view TrimBlanks(std::string_view s)
{
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    while (!s.empty() && blank(s.front())) s.remove_prefix(1);
    while (!s.empty() && blank(s.back())) s.remove_suffix(1);
    return s;
}

wchar_t FoldCase(wchar_t c)
{
    // ASCII letters fold the same under any locale; the rest depend on towlower and the C locale
    // in force.
    if (c < 0x80)
        return (c >= L'A' && c <= L'Z') ? static_cast<wchar_t>(c - L'A' + L'a') : c;
    return static_cast<wchar_t>(std::towlower(static_cast<wint_t>(c)));
}

std::wstring FoldCase(std::wstring_view text)
{
    std::wstring folded(text);
    for (wchar_t& c : folded)
        c = FoldCase(c);
    return folded;
}

} // namespace VQSettingsText
