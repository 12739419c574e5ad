/*
 * Converts between UTF-8, UTF-16 and wide strings that hold one whole code point per character.
 * Utf8ToWide keeps each malformed byte as an escape, 0xDC00 plus the byte, and WideToUtf8 writes
 * that byte back, so input that is not valid UTF-8 survives the round trip. DecodeOne is the
 * strict decoder behind both Utf8ToWide and IsValidUtf8, so the two agree on what is malformed.
 */
#include "platform/win/StrConv.h"

#include <cstdint>

namespace qbwin {

namespace {

// Escapes lie in the surrogate range, which DecodeOne refuses, so they cannot be mistaken for a
// decoded character. Byte 0xFF becomes 0xDCFF.
constexpr char32_t kEscapeBase = 0xDC00;

bool IsSurrogate(char32_t cp) { return cp >= 0xD800 && cp <= 0xDFFF; }

// Decodes one well-formed UTF-8 sequence at s[i]; returns its length or 0 when malformed.
std::size_t DecodeOne(std::string_view s, std::size_t i, char32_t& out)
{
    const auto b0 = static_cast<unsigned char>(s[i]);
    if (b0 < 0x80) {
        out = b0;
        return 1;
    }
    std::size_t len;
    char32_t cp;
    // The smallest code point that needs this length. Anything lower is an overlong form, such as
    // C0 80 for 0, and is refused below.
    char32_t min;
    if ((b0 & 0xE0) == 0xC0) { len = 2; cp = b0 & 0x1F; min = 0x80; }
    else if ((b0 & 0xF0) == 0xE0) { len = 3; cp = b0 & 0x0F; min = 0x800; }
    else if ((b0 & 0xF8) == 0xF0) { len = 4; cp = b0 & 0x07; min = 0x10000; }
    else return 0;
    // A sequence cut off by the end of the input is malformed; tested before the following bytes
    // are read.
    if (i + len > s.size())
        return 0;
    for (std::size_t k = 1; k < len; ++k) {
        const auto b = static_cast<unsigned char>(s[i + k]);
        if ((b & 0xC0) != 0x80)
            return 0;
        cp = (cp << 6) | (b & 0x3F);
    }
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
        return 0;
    out = cp;
    return len;
}

} // namespace

// Does not check cp: the callers here replace surrogates and values above 0x10FFFF beforehand.
// U+20AC takes the three-byte branch and gives E2 82 AC.
void AppendUtf8(std::string& out, char32_t cp)
{
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

wchar_t EscapeByte(unsigned char byte) { return static_cast<wchar_t>(kEscapeBase + byte); }

// Gives 0 to 255 for 0xDC00 to 0xDCFF and -1 for anything else. Results below 0x80 are possible,
// and WideToUtf8 rejects them itself.
int EscapedByte(wchar_t c)
{
    const auto cp = static_cast<char32_t>(c);
    return cp >= kEscapeBase && cp <= kEscapeBase + 0xFF ? static_cast<int>(cp - kEscapeBase) : -1;
}

std::wstring Utf8ToWide(std::string_view utf8)
{
    // Never more characters than bytes: written in place, cut to length at the end.
    std::wstring out(utf8.size(), L'\0');
    std::size_t length = 0;
    for (std::size_t i = 0; i < utf8.size();) {
        const auto byte = static_cast<unsigned char>(utf8[i]);
        if (byte < 0x80) {
            out[length++] = static_cast<wchar_t>(byte);
            ++i;
            continue;
        }
        char32_t cp;
        const std::size_t n = DecodeOne(utf8, i, cp);
        if (n == 0) {
            // Only this one byte is escaped and decoding starts again at the next, so good text
            // behind a bad byte is kept: E9 followed by "a" gives 0xDCE9 and "a".
            out[length++] = EscapeByte(byte); // never below 0x80 here
            ++i;
        } else {
            out[length++] = static_cast<wchar_t>(cp);
            i += n;
        }
    }
    out.resize(length);
    return out;
}

std::string WideToUtf8(std::wstring_view wide)
{
    std::string out;
    out.reserve(wide.size());
    for (wchar_t wc : wide) {
        if (static_cast<std::uint32_t>(wc) < 0x80) {
            out += static_cast<char>(wc);
            continue;
        }
        const auto cp = static_cast<char32_t>(wc);
        // Escapes of ASCII bytes are not written back: the byte would read as that
        // character, not as the escape.
        if (const int byte = EscapedByte(wc); byte >= 0x80)
            out += static_cast<char>(byte);
        else if (IsSurrogate(cp) || cp > 0x10FFFF)
            AppendUtf8(out, 0xFFFD);
        else
            AppendUtf8(out, cp);
    }
    return out;
}

std::string WideToWellFormedUtf8(std::wstring_view wide)
{
    std::string out;
    out.reserve(wide.size());
    for (wchar_t wc : wide) {
        const auto cp = static_cast<char32_t>(wc);
        // Byte escapes are surrogates too and become U+FFFD here: the result is valid UTF-8, but
        // the original bytes cannot be recovered from it.
        AppendUtf8(out, IsSurrogate(cp) || cp > 0x10FFFF ? 0xFFFD : cp);
    }
    return out;
}

std::u16string WideToUtf16(std::wstring_view wide)
{
    std::u16string out;
    out.reserve(wide.size());
    for (wchar_t wc : wide) {
        auto cp = static_cast<char32_t>(wc);
        if (cp > 0x10FFFF)
            cp = 0xFFFD;
        if (cp >= 0x10000) {
            // Splits the 20 bits left after the subtraction into two halves of ten: U+1F600 leaves
            // 0xF600, which gives D83D and DE00.
            cp -= 0x10000;
            out += static_cast<char16_t>(0xD800 + (cp >> 10));
            out += static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
        } else {
            // Surrogate values, byte escapes among them, pass unchanged; Utf16ToWide decides about
            // them on the way back.
            out += static_cast<char16_t>(cp);
        }
    }
    return out;
}

std::wstring Utf16ToWide(std::u16string_view utf16, LoneSurrogates lone)
{
    std::wstring out;
    out.reserve(utf16.size());
    for (std::size_t i = 0; i < utf16.size(); ++i) {
        const char16_t u = utf16[i];
        // A high surrogate counts only with a low one right behind it. D83D DE00 gives 0x10000 +
        // 0xF400 + 0x200 = 0x1F600, and the extra ++i skips the low half.
        if (u >= 0xD800 && u <= 0xDBFF && i + 1 < utf16.size()) {
            const char16_t l = utf16[i + 1];
            if (l >= 0xDC00 && l <= 0xDFFF) {
                out += static_cast<wchar_t>(0x10000 + ((u - 0xD800) << 10) + (l - 0xDC00));
                ++i;
                continue;
            }
        }
        // What gets here is an ordinary unit or a surrogate without its partner. Of the latter,
        // only 0xDC80 to 0xDCFF, the escapes Utf8ToWide makes, can be kept, and only on request.
        if (!IsSurrogate(u))
            out += static_cast<wchar_t>(u);
        else if (lone == LoneSurrogates::KeepByteEscapes && u >= 0xDC80 && u <= 0xDCFF)
            out += static_cast<wchar_t>(u);
        else
            out += L'\uFFFD';
    }
    return out;
}

std::size_t Utf16Length(std::wstring_view wide)
{
    std::size_t n = 0;
    // Must agree with WideToUtf16: a value above 0x10FFFF counts as one unit because it is
    // replaced by U+FFFD there.
    for (wchar_t wc : wide)
        n += (static_cast<char32_t>(wc) >= 0x10000 && static_cast<char32_t>(wc) <= 0x10FFFF) ? 2 : 1;
    return n;
}

std::vector<std::uint8_t> WideToUtf16LEBytes(std::wstring_view wide, bool withTerminator)
{
    const std::u16string u = WideToUtf16(wide);
    std::vector<std::uint8_t> out;
    out.reserve(u.size() * 2 + 2);
    for (char16_t c : u) {
        out.push_back(static_cast<std::uint8_t>(c & 0xFF));
        out.push_back(static_cast<std::uint8_t>(c >> 8));
    }
    if (withTerminator) {
        out.push_back(0);
        out.push_back(0);
    }
    return out;
}

// Ends at the first zero unit or at the end of the data, and ignores an odd last byte. The bytes
// 41 00 00 00 42 00 give "A".
std::wstring Utf16LEBytesToWide(const std::uint8_t* data, std::size_t count)
{
    std::u16string u;
    u.reserve(count / 2);
    for (std::size_t i = 0; i + 1 < count; i += 2) {
        const char16_t c = static_cast<char16_t>(data[i] | (data[i + 1] << 8));
        if (c == 0)
            break;
        u += c;
    }
    return Utf16ToWide(u);
}

bool IsValidUtf8(std::string_view bytes)
{
    for (std::size_t i = 0; i < bytes.size();) {
        char32_t cp;
        const std::size_t n = DecodeOne(bytes, i, cp);
        if (n == 0)
            return false;
        i += n;
    }
    return true;
}

} // namespace qbwin
