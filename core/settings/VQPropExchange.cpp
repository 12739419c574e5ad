/*
 * Each exchange function serves both directions: px.IsLoading() decides whether the variable is
 * written out as text or filled from it. The numeric and boolean functions go through
 * ExchangeNumber and ParseDecimal, while GUIDs travel as strings through PX_String and times as
 * dates through PX_DateTime. Text that does not parse never reaches the variable; the caller gets
 * the default or keeps the old value, depending on the function. Nothing is shared between calls
 * except the exchange object passed in.
 */
#include "core/settings/VQPropExchange.h"

#include <cstdio>
#include <cwchar>
#include <limits>

namespace {

// A decimal number with an optional "-", within [minimum, maximum]; blanks are already gone.
bool ParseDecimal(const std::wstring& text, std::int64_t minimum, std::int64_t maximum, std::int64_t& out)
{
    std::size_t i = 0;
    const bool negative = !text.empty() && text[0] == L'-';
    if (negative)
        ++i;
    // Refuses empty text and a lone "-", which would otherwise pass as 0.
    if (i == text.size())
        return false;
    std::int64_t magnitude = 0;
    for (; i < text.size(); ++i) {
        if (text[i] < L'0' || text[i] > L'9')
            return false;
        magnitude = magnitude * 10 + (text[i] - L'0');
        // The test runs after each digit, so magnitude is at most 4294967296 before the next
        // multiplication and a long digit string cannot overflow 64 bits. 4294967296 itself passes
        // here and is refused by the range check below; 2147483648 must pass so that "-2147483648"
        // loads as an int.
        if (magnitude > std::numeric_limits<std::uint32_t>::max() + std::int64_t{1})
            return false; // beyond every 32-bit range; stop before the sum can overflow
    }
    const std::int64_t v = negative ? -magnitude : magnitude;
    if (v < minimum || v > maximum)
        return false;
    out = v;
    return true;
}

// Loads a number of the given range into value, or stores it.
template <typename T>
bool ExchangeNumber(CVQPropExchangeIni& px, std::wstring_view name, T& value, T defaultValue)
{
    if (!px.IsLoading()) {
        px.WriteText(name, std::to_wstring(value));
        return true;
    }
    std::wstring text;
    if (!px.ReadText(name, text)) {
        value = defaultValue;
        return true;
    }
    std::int64_t parsed = 0;
    // The range comes from T: "-1" is refused for a DWORD but accepted for an int. That makes the
    // cast below lossless.
    if (!ParseDecimal(text, std::numeric_limits<T>::min(), std::numeric_limits<T>::max(), parsed)) {
        value = defaultValue;
        return false;
    }
    value = static_cast<T>(parsed);
    return true;
}

// The zero-padded fields give the fixed width TextToDate insists on, such as "2024-03-05
// 07:08:09". A date that cannot be converted becomes empty text, which TextToDate refuses by its
// length, so it loads as no date.
std::wstring DateToText(DATE date)
{
    SYSTEMTIME st;
    if (!qbwin::VariantTimeToSystemTime(date, st))
        return std::wstring();
    wchar_t buffer[32];
    std::swprintf(buffer, sizeof buffer / sizeof buffer[0], L"%04u-%02u-%02u %02u:%02u:%02u", unsigned{st.wYear},
                  unsigned{st.wMonth}, unsigned{st.wDay}, unsigned{st.wHour}, unsigned{st.wMinute},
                  unsigned{st.wSecond});
    return buffer;
}

bool TextToDate(const std::wstring& text, DATE& date)
{
    // Exactly "YYYY-MM-DD HH:MM:SS".
    static constexpr std::wstring_view kShape = L"0000-00-00 00:00:00";
    if (text.size() != kShape.size())
        return false;
    for (std::size_t i = 0; i < kShape.size(); ++i) {
        const bool digit = text[i] >= L'0' && text[i] <= L'9';
        // A "0" in the shape stands for any digit, and every other character must match exactly.
        // "2024-3-05 07:08:09" already fails on length. The shape does not limit the fields, so
        // month 13 gets through to SystemTimeToVariantTime, whose answer is returned.
        if (kShape[i] == L'0' ? !digit : text[i] != kShape[i])
            return false;
    }
    const auto field = [&](std::size_t pos, std::size_t len) {
        WORD v = 0;
        for (std::size_t i = pos; i < pos + len; ++i)
            v = static_cast<WORD>(v * 10 + (text[i] - L'0'));
        return v;
    };
    SYSTEMTIME st;
    st.wYear = field(0, 4);
    st.wMonth = field(5, 2);
    st.wDay = field(8, 2);
    st.wHour = field(11, 2);
    st.wMinute = field(14, 2);
    st.wSecond = field(17, 2);
    return qbwin::SystemTimeToVariantTime(st, date);
}

} // namespace

bool PX_String(CVQPropExchangeIni& px, std::wstring_view name, std::wstring& value, const std::wstring& defaultValue)
{
    if (!px.IsLoading()) {
        px.WriteText(name, value);
        return true;
    }
    if (!px.ReadText(name, value))
        value = defaultValue;
    return true;
}

bool PX_DWord(CVQPropExchangeIni& px, std::wstring_view name, DWORD& value, DWORD defaultValue)
{
    return ExchangeNumber(px, name, value, defaultValue);
}

bool PX_Int(CVQPropExchangeIni& px, std::wstring_view name, int& value, int defaultValue)
{
    return ExchangeNumber(px, name, value, defaultValue);
}

bool PX_Bool(CVQPropExchangeIni& px, std::wstring_view name, BOOL& value, BOOL defaultValue)
{
    if (!px.IsLoading()) {
        // Storing works on a copy, so a value such as 5 is written as "1" while the caller's
        // variable keeps its 5.
        BOOL normalised = value ? TRUE : FALSE;
        return ExchangeNumber(px, name, normalised, defaultValue);
    }
    const bool ok = ExchangeNumber(px, name, value, defaultValue);
    // Runs even after a failed parse, since value then holds the default, which may itself be a
    // number other than 0 or 1.
    value = value ? TRUE : FALSE;
    return ok;
}

bool PX_DateTime(CVQPropExchangeIni& px, std::wstring_view name, DATE& value)
{
    if (!px.IsLoading()) {
        px.WriteText(name, DateToText(value));
        return true;
    }
    std::wstring text;
    DATE date = 0;
    if (!px.ReadText(name, text) || !TextToDate(text, date))
        return false;
    value = date;
    return true;
}

bool PXExchangeBool(CVQPropExchangeIni& px, std::wstring_view name, bool& value, bool defaultValue)
{
    BOOL temp = value ? TRUE : FALSE;
    const bool ok = PX_Bool(px, name, temp, defaultValue ? TRUE : FALSE);
    if (!px.IsLoading())
        return ok;
    // After a failed parse temp holds the default, not the old value, so it must not be copied
    // out.
    if (!ok)
        return false;
    value = temp != FALSE;
    return true;
}

bool PXGuid(CVQPropExchangeIni& px, std::wstring_view name, GUID& value, const GUID& defaultValue)
{
    // When loading, PX_String overwrites this text; the current value matters only for storing.
    // Loading text that is no GUID still answers true, because PX_String only reports on the
    // string.
    std::wstring text = qbwin::GuidToString(value);
    const bool ok = PX_String(px, name, text, qbwin::GuidToString(defaultValue));
    if (px.IsLoading())
        value = qbwin::GuidFromString(text).value_or(defaultValue);
    return ok;
}

bool PXTime(CVQPropExchangeIni& px, std::wstring_view name, std::int64_t& value, std::int64_t defaultValue)
{
    if (!px.IsLoading()) {
        // A time no calendar date stands for is stored as the invalid date.
        DATE date = -1e300;
        FILETIME local;
        if (qbwin::FileTimeToLocalFileTime(qbwin::TimeTToFileTime(static_cast<std::time_t>(value)), local))
            qbwin::FileTimeToVariantTime(local, date);
        return PX_DateTime(px, name, date);
    }
    DATE date = 0;
    FILETIME local, utc;
    // Undoes the storing steps in reverse: text to local date, to local file time, to UTC, to
    // seconds. Each call needs the output of the one before, so the chain stops at the first
    // failure and the default is taken.
    if (PX_DateTime(px, name, date) && qbwin::VariantTimeToFileTime(date, local) &&
        qbwin::LocalFileTimeToFileTime(local, utc))
        value = static_cast<std::int64_t>(qbwin::FileTimeToTimeT(utc));
    else
        value = defaultValue;
    return true;
}
