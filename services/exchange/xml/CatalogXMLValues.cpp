/*
 * Reads attribute values, ids and base64 text for the import handlers. Base64 takes two steps:
 * CollectBase64Digits filters the text, piece by piece, into a string of digits alone, and
 * DecodeBase64Digits turns that string into bytes once it is complete. Both use one table built at
 * compile time. A missing attribute or a bad id throws CVQError, while too long a text only
 * returns false and is left to the caller to report.
 */
#include "services/exchange/xml/CatalogXMLValues.h"

#include "core/errors/VQError.h"

#include <algorithm>
#include <array>

namespace VQCatXML {

namespace {

// Digit values run from 0 to 63, so this cannot be taken for one.
constexpr std::uint8_t kNoDigit = 0xFF;

constexpr std::array<std::uint8_t, 128> MakeDigitTable()
{
    std::array<std::uint8_t, 128> table{};
    for (auto& v : table)
        v = kNoDigit;
    for (int i = 0; i < 26; ++i) {
        table[static_cast<std::size_t>('A' + i)] = static_cast<std::uint8_t>(i);
        table[static_cast<std::size_t>('a' + i)] = static_cast<std::uint8_t>(26 + i);
    }
    for (int i = 0; i < 10; ++i)
        table[static_cast<std::size_t>('0' + i)] = static_cast<std::uint8_t>(52 + i);
    table['+'] = 62;
    table['/'] = 63;
    return table;
}

constexpr std::array<std::uint8_t, 128> kDigits = MakeDigitTable();

std::uint8_t DigitValue(wchar_t c)
{
    // The unsigned cast turns a negative wchar_t into a large number, so one comparison keeps the
    // index inside the table.
    return static_cast<std::uint32_t>(c) < kDigits.size() ? kDigits[static_cast<std::size_t>(c)] : kNoDigit;
}

} // namespace

bool FindAttr(const std::shared_ptr<DORAVOD::CSAXAttributesI>& attributes, const std::wstring& name,
              std::wstring& value)
{
    static const std::wstring kNoNamespace;
    // A null attribute list counts as the attribute not being there.
    return attributes && SUCCEEDED(attributes->GetValueFromName(kNoNamespace, name, value));
}

void RequireAttr(const std::shared_ptr<DORAVOD::CSAXAttributesI>& attributes, const wchar_t* element,
                 const std::wstring& name, std::wstring& value)
{
    if (!FindAttr(attributes, name, value))
        throw CVQError(E_FAIL, std::wstring(L"The element \"") + element + L"\" has no attribute \"" + name + L"\".");
}

std::wstring RequireAttr(const std::shared_ptr<DORAVOD::CSAXAttributesI>& attributes, const wchar_t* element,
                         const std::wstring& name)
{
    std::wstring value;
    RequireAttr(attributes, element, name, value);
    return value;
}

LONGLONG ParseID(const std::wstring& text, const wchar_t* what)
{
    constexpr ULONGLONG kMax = 0x7FFFFFFFFFFFFFFFull;
    ULONGLONG value = 0;
    bool ok = !text.empty();
    for (const wchar_t c : text) {
        // Tests for overflow before multiplying. With 922337203685477580 read so far, a further 7
        // gives exactly kMax and passes, while for an 8 the bound falls to 922337203685477579 and
        // the id is refused. Signs and blanks are refused too; leading zeros are not.
        if (c < L'0' || c > L'9' || value > (kMax - static_cast<ULONGLONG>(c - L'0')) / 10) {
            ok = false;
            break;
        }
        value = value * 10 + static_cast<ULONGLONG>(c - L'0');
    }
    if (!ok)
        throw CVQError(E_FAIL, std::wstring(L"The ") + what + L" \"" + text.substr(0, 40) + L"\" is not an id.");
    return static_cast<LONGLONG>(value);
}

bool CollectBase64Digits(std::wstring_view text, std::string& digits, std::size_t limit)
{
    const std::size_t start = digits.size();
    // A character gives a digit at most: room for them all (within the limit) is made once,
    // and what is not a digit is skipped.
    const std::size_t room = std::min(text.size(), limit > start ? limit - start : 0);
    digits.resize(start + room);
    char* out = digits.data() + start;
    std::size_t count = 0;
    for (const wchar_t c : text) {
        if (DigitValue(c) == kNoDigit)
            continue;
        // Reached only when the limit cut the room short. With limit 10 and 8 digits held, "QUJD"
        // has room for 2: at "J" the string goes back to its 8 digits.
        if (count == room) {
            digits.resize(start);
            return false;
        }
        out[count++] = static_cast<char>(c);
    }
    // Drops the room that skipped characters left over: "QU==" adds two digits, its padding none.
    digits.resize(start + count);
    return true;
}

void DecodeBase64Digits(const std::string& digits, std::vector<std::uint8_t>& bytes)
{
    // Every digit kept is one of the table's (CollectBase64Digits keeps no other).
    const auto value = [](char c) {
        return static_cast<std::uint32_t>(kDigits[static_cast<unsigned char>(c) & 0x7F]);
    };
    const std::size_t whole = digits.size() / 4;
    // Two bytes more than the whole groups need, for the longest tail; the last line cuts the
    // vector to what was written.
    bytes.resize(whole * 3 + 2);
    std::uint8_t* out = bytes.data();
    const char* in = digits.data();
    for (std::size_t i = 0; i < whole; ++i, in += 4, out += 3) {
        // Four digits of 6 bits make three bytes: "TWFu" is 19, 22, 5, 46, which gives 77, 97,
        // 110.
        const std::uint32_t group = (value(in[0]) << 18) | (value(in[1]) << 12) | (value(in[2]) << 6) | value(in[3]);
        out[0] = static_cast<std::uint8_t>(group >> 16);
        out[1] = static_cast<std::uint8_t>(group >> 8);
        out[2] = static_cast<std::uint8_t>(group);
    }
    // With the padding gone, the digit count alone tells the tail. Two digits hold 12 bits, of
    // which the low 4 are dropped ("TQ" gives 77); three hold 18, less the low 2 ("TWE" gives 77,
    // 97). One digit has too few bits for a byte and adds none.
    switch (digits.size() % 4) {
    case 2:
        *out++ = static_cast<std::uint8_t>(((value(in[0]) << 6) | value(in[1])) >> 4);
        break;
    case 3: {
        const std::uint32_t group = (value(in[0]) << 12) | (value(in[1]) << 6) | value(in[2]);
        *out++ = static_cast<std::uint8_t>(group >> 10);
        *out++ = static_cast<std::uint8_t>(group >> 2);
        break;
    }
    default:
        break;
    }
    bytes.resize(static_cast<std::size_t>(out - bytes.data()));
}

} // namespace VQCatXML
