#include "services/exchange/xml/CatalogXMLValues.h"

#include "core/errors/VQError.h"

#include <array>

namespace VQCatXML {

namespace {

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
    return static_cast<std::uint32_t>(c) < kDigits.size() ? kDigits[static_cast<std::size_t>(c)] : kNoDigit;
}

} // namespace

bool FindAttr(const std::shared_ptr<DORAVOD::CSAXAttributesI>& attributes, const std::wstring& name,
              std::wstring& value)
{
    static const std::wstring kNoNamespace;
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
    for (const wchar_t c : text) {
        if (DigitValue(c) == kNoDigit)
            continue;
        if (digits.size() >= limit) {
            digits.resize(start);
            return false;
        }
        digits.push_back(static_cast<char>(c));
    }
    return true;
}

void DecodeBase64Digits(const std::string& digits, std::vector<std::uint8_t>& bytes)
{
    bytes.clear();
    bytes.reserve(digits.size() / 4 * 3 + 2);
    std::uint32_t group = 0;
    int count = 0;
    for (const char c : digits) {
        group = (group << 6) | DigitValue(static_cast<wchar_t>(static_cast<unsigned char>(c)));
        if (++count == 4) {
            bytes.push_back(static_cast<std::uint8_t>(group >> 16));
            bytes.push_back(static_cast<std::uint8_t>(group >> 8));
            bytes.push_back(static_cast<std::uint8_t>(group));
            group = 0;
            count = 0;
        }
    }
    if (count == 2) {
        bytes.push_back(static_cast<std::uint8_t>(group >> 4));
    } else if (count == 3) {
        bytes.push_back(static_cast<std::uint8_t>(group >> 10));
        bytes.push_back(static_cast<std::uint8_t>(group >> 2));
    }
}

} // namespace VQCatXML
