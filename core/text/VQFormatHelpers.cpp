/*
 * Turns numbers and dates into text, fills message templates with inserts, and reads decimal
 * numbers that must not be negative. The double and date formatters retry with a larger buffer and
 * return an empty text when they give up. Both parsers share ParseDecimal, which saturates instead
 * of wrapping, and then check the sign with VQVerify.
 */
#include "core/text/VQFormatHelpers.h"

#include "core/errors/VQError.h"
#include "platform/win/StrConv.h"

#include <langinfo.h>

#include <limits>
#include <cwchar>
#include <ctime>

std::wstring FormatInt64(std::int64_t value)
{
    return std::to_wstring(value);
}

std::wstring Int64ToString(std::uint64_t value)
{
    return std::to_wstring(value);
}

std::wstring FormatDouble2(double value)
{
    // Large values need more than a fixed buffer: size it from the value.
    std::wstring text(32, L'\0');
    for (;;) {
        // swprintf answers a negative number for a short buffer and not the length needed, so the
        // size is grown by steps: 32, 128, 512. The largest double has 309 digits before the point
        // and fits in 512.
        const int n = std::swprintf(text.data(), text.size(), L"%.2f", value);
        if (n >= 0 && static_cast<std::size_t>(n) < text.size()) {
            text.resize(static_cast<std::size_t>(n));
            return text;
        }
        if (text.size() > 4096)
            return std::wstring();
        text.resize(text.size() * 4);
    }
}

std::wstring DateFormatWithFullYear(std::wstring_view localeForm)
{
    std::wstring format;
    format.reserve(localeForm.size() + 8);
    for (std::size_t i = 0; i < localeForm.size(); ++i) {
        const wchar_t c = localeForm[i];
        if (c != L'%' || i + 1 >= localeForm.size()) {
            format += c;
            continue;
        }
        // The '%' and its letter are taken as a pair, so in "%%y" the y stays plain text, while
        // "%d.%m.%y" becomes "%d.%m.%Y".
        const wchar_t k = localeForm[++i];
        if (k == L'y')
            format += L"%Y";
        else if (k == L'D')
            format += L"%m/%d/%Y";
        else {
            format += L'%';
            format += k;
        }
    }
    return format;
}

std::wstring FormatDateTimeShort(DATE date)
{
    // 0 is the date of no date (the first day of the OLE calendar).
    SYSTEMTIME st{};
    if (date == 0.0 || !qbwin::VariantTimeToSystemTime(date, st))
        return std::wstring();
    const std::tm tm = qbwin::SystemTimeToTm(st);
    // The locale's own date form (what "%x" writes), with the year in four digits.
    const char* localeForm = nl_langinfo(D_FMT);
    const std::wstring format =
        DateFormatWithFullYear(qbwin::Utf8ToWide(localeForm && *localeForm ? localeForm : "%m/%d/%y")) + L" %H:%M";
    // wcsftime answers 0 for a short buffer: grow it (a locale's date form has no fixed limit).
    std::wstring text(64, L'\0');
    while (text.size() <= 4096) {
        // The format always ends in hours and minutes, so a 0 here cannot stand for a valid empty
        // result.
        const std::size_t n = std::wcsftime(text.data(), text.size(), format.c_str(), &tm);
        if (n > 0) {
            text.resize(n);
            return text;
        }
        text.resize(text.size() * 4);
    }
    return std::wstring();
}

// The format must not be a view of out, which is cleared before the format is read. On failure out
// stays empty. "%1 of %2" with the inserts 3 and 7 gives "3 of 7"; a '%' inside an insert is
// copied as it is.
bool FormatMessageText(std::wstring_view format, const std::vector<std::wstring>& inserts, std::wstring& out)
{
    out.clear();
    std::wstring result;
    result.reserve(format.size() + 32);
    for (std::size_t i = 0; i < format.size(); ++i) {
        const wchar_t c = format[i];
        if (c != L'%') {
            result += c;
            continue;
        }
        if (++i >= format.size())
            return false; // a lone % at the end
        const wchar_t k = format[i];
        if (k >= L'1' && k <= L'9') {
            unsigned number = static_cast<unsigned>(k - L'0');
            // "%12" is insert 12, not insert 1 and a 2; "%1!s!2" writes the latter.
            if (i + 1 < format.size() && format[i + 1] >= L'0' && format[i + 1] <= L'9')
                number = number * 10 + static_cast<unsigned>(format[++i] - L'0');
            if (i + 1 < format.size() && format[i + 1] == L'!') {
                // "%1!s!": the printf spec; every insert is a string.
                const std::size_t close = format.find(L'!', i + 2);
                if (close == std::wstring_view::npos)
                    return false;
                const std::wstring_view spec = format.substr(i + 2, close - i - 2);
                if (spec != L"s" && spec != L"ls" && spec != L"ws" && spec != L"S")
                    return false;
                i = close;
            }
            // The first digit is at least 1, so number - 1 cannot wrap.
            if (number > inserts.size())
                return false;
            result += inserts[number - 1];
        } else if (k == L'0') {
            // "%0" ends the message with success and drops the rest of the format.
            break;
        } else if (k == L'n') {
            result += L'\n';
        } else if (k == L'%' || k == L'.' || k == L'!' || k == L' ') {
            result += k;
        } else {
            return false;
        }
    }
    out = std::move(result);
    return true;
}

std::wstring FormatText2(std::wstring_view format, const std::wstring& insert1, const std::wstring& insert2)
{
    std::wstring out;
    // The result flag is dropped: a bad format, or one that names "%3", gives an empty text.
    FormatMessageText(format, {insert1, insert2}, out);
    return out;
}

namespace {

// _wtoi64 rules, saturating at the type's limits.
template <typename T>
T ParseDecimal(std::wstring_view text)
{
    std::size_t i = 0;
    while (i < text.size() && (text[i] == L' ' || (text[i] >= L'\t' && text[i] <= L'\r')))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == L'+' || text[i] == L'-'))
        negative = text[i++] == L'-';
    // Accumulate as a negative number so that the minimum is reachable.
    const T min = std::numeric_limits<T>::min();
    T value = 0;
    bool overflow = false;
    for (; i < text.size() && text[i] >= L'0' && text[i] <= L'9'; ++i) {
        const T digit = static_cast<T>(text[i] - L'0');
        // The division rounds toward zero, which makes the limit exact. For int and a value of
        // -214748364, digit 8 has the limit -214748364 and passes, while digit 9 has -214748363
        // and overflows.
        if (value < (min + digit) / 10)
            overflow = true;
        if (!overflow)
            value = static_cast<T>(value * 10 - digit);
    }
    if (overflow)
        return negative ? min : std::numeric_limits<T>::max();
    // "2147483648" read as int reaches the minimum without overflow, but its negation does not
    // fit, so the maximum is returned.
    if (!negative)
        return value == min ? std::numeric_limits<T>::max() : static_cast<T>(-value);
    return value;
}

} // namespace

// Reading stops at the first character that is no digit: "12ab" gives 12 and an empty text 0. "-5"
// fails the check, while a number too large becomes the maximum and passes it.
int ParseNonNegativeInt(std::wstring_view text)
{
    const int value = ParseDecimal<int>(text);
    VQVerify(value >= 0);
    return value;
}

std::int64_t ParseNonNegativeInt64(std::wstring_view text)
{
    const std::int64_t value = ParseDecimal<std::int64_t>(text);
    VQVerify(value >= 0);
    return value;
}
