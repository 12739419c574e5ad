/*
 * Converts setting texts to and from their stored bytes and compares value names. Both decoders
 * check the length before they read the type code, and write the output only once both fit. They
 * differ in the trailing bytes they leave out.
 */
#include "database/settings/VQSettingsValueForm.h"

#include "core/settings/CVQSettingsFileI.h"
#include "platform/win/StrConv.h"

#include <cwctype>

namespace VQSettingsValueForm {

namespace {

constexpr std::size_t kCodeBytes = 2;
constexpr std::size_t kJetTrailingBytes = 4;

WORD ReadCode(const BYTE* data) { return static_cast<WORD>(data[0] | (data[1] << 8)); }

std::wstring TextFromUnits(const BYTE* units, std::size_t unitCount)
{
    return qbwin::Utf16LEBytesToWide(units, unitCount * 2);
}

// ASCII is folded by hand, so the locale that steers towlower affects only higher characters.
wchar_t Fold(wchar_t c)
{
    if (c < 0x80)
        return (c >= L'A' && c <= L'Z') ? static_cast<wchar_t>(c - L'A' + L'a') : c;
    return static_cast<wchar_t>(std::towlower(static_cast<wint_t>(c)));
}

} // namespace

std::vector<BYTE> EncodeText(const std::wstring& text)
{
    std::vector<BYTE> out{static_cast<BYTE>(VQSETTING_STRING), 0};
    // With the NUL unit, "ab" takes 2 + 2 x 3 = 8 bytes.
    const std::vector<BYTE> units = qbwin::WideToUtf16LEBytes(text, true);
    out.insert(out.end(), units.begin(), units.end());
    return out;
}

bool DecodeCatalogText(const BYTE* data, std::size_t size, std::wstring& text)
{
    if (!data || size < kCodeBytes + 1 || ReadCode(data) != VQSETTING_STRING)
        return false;
    text = TextFromUnits(data + kCodeBytes, (size - kCodeBytes) / 2);
    return true;
}

bool DecodeJetText(const BYTE* data, std::size_t size, std::wstring& text)
{
    if (!data || size < kCodeBytes + kJetTrailingBytes || ReadCode(data) != VQSETTING_STRING)
        return false;
    // 12 bytes give 10 / 2 - 2 = 3 units; the minimum of 6 gives 0, so the subtraction cannot
    // wrap.
    text = TextFromUnits(data + kCodeBytes, (size - kCodeBytes) / 2 - kJetTrailingBytes / 2);
    return true;
}

bool NamesMatch(const std::wstring& a, const std::wstring& b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i] != b[i] && Fold(a[i]) != Fold(b[i]))
            return false;
    return true;
}

} // namespace VQSettingsValueForm
