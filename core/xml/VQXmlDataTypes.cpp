/*
 * Turns bytes into base64 text and back, three bytes to four characters at a time. The encoder
 * looks characters up in kAlphabet and the decoder reverses that through Sextet, so both must keep
 * the same order. Neither keeps state between calls.
 */
#include "core/xml/VQXmlDataTypes.h"

namespace DORAVOD {

namespace {
constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

int Sextet(wchar_t c)
{
    if (c >= L'A' && c <= L'Z')
        return c - L'A';
    if (c >= L'a' && c <= L'z')
        return c - L'a' + 26;
    if (c >= L'0' && c <= L'9')
        return c - L'0' + 52;
    if (c == L'+')
        return 62;
    if (c == L'/')
        return 63;
    return -1;
}
} // namespace

std::string EncodeBase64(const std::uint8_t* data, std::size_t size)
{
    std::string out;
    // Four characters for each started group of three bytes: 4 bytes need (4 + 2) / 3 * 4 = 8.
    out.reserve((size + 2) / 3 * 4);
    std::size_t i = 0;
    for (; i + 3 <= size; i += 3) {
        const std::uint32_t v = (std::uint32_t(data[i]) << 16) | (std::uint32_t(data[i + 1]) << 8) | data[i + 2];
        out += kAlphabet[(v >> 18) & 63];
        out += kAlphabet[(v >> 12) & 63];
        out += kAlphabet[(v >> 6) & 63];
        out += kAlphabet[v & 63];
    }
    // A lone byte 0x4D gives v = 0x4D0000, whose top two sextets are 19 and 16, so the text is
    // TQ==.
    if (size - i == 1) {
        const std::uint32_t v = std::uint32_t(data[i]) << 16;
        out += kAlphabet[(v >> 18) & 63];
        out += kAlphabet[(v >> 12) & 63];
        out += "==";
    } else if (size - i == 2) {
        const std::uint32_t v = (std::uint32_t(data[i]) << 16) | (std::uint32_t(data[i + 1]) << 8);
        out += kAlphabet[(v >> 18) & 63];
        out += kAlphabet[(v >> 12) & 63];
        out += kAlphabet[(v >> 6) & 63];
        out += '=';
    }
    return out;
}

// On false, out can still hold the groups decoded before the bad character. Empty or blank text
// gives true and no bytes.
bool DecodeBase64(std::wstring_view text, std::vector<std::uint8_t>& out)
{
    out.clear();
    std::uint32_t acc = 0;
    int count = 0;   // sextets in the current group
    int padding = 0; // '=' seen
    for (wchar_t c : text) {
        if (c == L' ' || c == L'\t' || c == L'\r' || c == L'\n')
            continue;
        if (c == L'=') {
            if (count < 2)
                return false;
            ++padding;
            // Padding shifts in six zero bits, so the bytes sit where a full group has them: TQ==
            // ends with acc = 0x4D0000 and yields the single byte 0x4D.
            acc <<= 6;
            if (++count == 4) {
                if (padding > 2)
                    return false;
                out.push_back(static_cast<std::uint8_t>(acc >> 16));
                if (padding == 1)
                    out.push_back(static_cast<std::uint8_t>(acc >> 8));
                acc = 0;
                count = 0;
            }
            continue;
        }
        const int s = Sextet(c);
        if (s < 0 || padding)
            return false; // nothing may follow the padding
        acc = (acc << 6) | static_cast<std::uint32_t>(s);
        if (++count == 4) {
            out.push_back(static_cast<std::uint8_t>(acc >> 16));
            out.push_back(static_cast<std::uint8_t>(acc >> 8));
            out.push_back(static_cast<std::uint8_t>(acc));
            acc = 0;
            count = 0;
        }
    }
    return count == 0;
}

} // namespace DORAVOD
