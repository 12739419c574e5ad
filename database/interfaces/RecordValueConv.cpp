/*
 * Converts VARIANT values to C++ types, in a strict and a lenient style. The OrThrow functions
 * insist on one exact type, and the GetRecord functions fetch a column and pass it through them;
 * the others answer an unsuitable type with false, 0 or empty text. Both date forms end in the
 * same local-time helper.
 */
#include "database/interfaces/RecordValueConv.h"

#include "core/errors/VQError.h"
#include "database/interfaces/CMemBLOBPtr.h"
#include "platform/win/StrConv.h"
#include "platform/win/TimeConv.h"

#include <ctime>

namespace RKDB {

namespace {

// A calendar time read as local time.
bool LocalSystemTimeToTime(const SYSTEMTIME& st, std::int64_t& time)
{
    // Years before 1900 count as success with time 0, so a caller cannot tell them from the epoch
    // itself.
    if (st.wYear < 1900) {
        time = 0;
        return true;
    }
    std::tm tm = qbwin::SystemTimeToTm(st);
    // With a 64-bit time_t every year from 1900 to 9999 is in range, and -1 is the
    // legitimate second before the epoch.
    time = static_cast<std::int64_t>(std::mktime(&tm));
    return true;
}

bool DateToTime(DATE date, std::int64_t& time)
{
    SYSTEMTIME st;
    return qbwin::VariantTimeToSystemTime(date, st) && LocalSystemTimeToTime(st, time);
}

} // namespace

void GetRecordInt64(CRecordI& record, std::wstring_view column, std::int64_t& value)
{
    VARIANT v;
    ThrowIfFailed(record.GetValue(column, v));
    VariantToInt64OrThrow(v, value);
}

void GetRecordInt64(CRecordI& record, int column, std::int64_t& value)
{
    VARIANT v;
    ThrowIfFailed(record.GetValue(column, v));
    VariantToInt64OrThrow(v, value);
}

void GetRecordString(CRecordI& record, std::wstring_view column, std::wstring& value)
{
    VARIANT v;
    ThrowIfFailed(record.GetValue(column, v));
    VariantToStringOrThrow(v, value);
}

void VariantToStringOrThrow(const VARIANT& v, std::wstring& value)
{
    VQVerify(v.vt == VT_BSTR);
    value = v.bstrVal;
}

std::wstring VariantToText(const VARIANT& v)
{
    if (v.vt == VT_BSTR)
        return v.bstrVal;
    const BYTE* data = nullptr;
    ULONGLONG size = 0;
    // A BLOB without a data pointer falls through to the type tests below and ends as empty text.
    if (auto blob = GetMemBlob(v); blob && SUCCEEDED(blob->GetData(&data, &size)) && data)
        return qbwin::Utf8ToWide(std::string_view(reinterpret_cast<const char*>(data), static_cast<std::size_t>(size)));
    if (v.vt == VT_I8)
        return std::to_wstring(v.llVal);
    if (v.vt == VT_I4)
        return std::to_wstring(v.lVal);
    return {};
}

void VariantToInt64OrThrow(const VARIANT& v, std::int64_t& value)
{
    VQVerify(v.vt == VT_I8);
    value = v.llVal;
}

void VariantToInt32OrThrow(const VARIANT& v, std::int32_t& value)
{
    VQVerify(v.vt == VT_I8);
    // Keeps the low half without a range check: 0x100000005 becomes 5, and 0xFFFFFFFF becomes -1.
    value = static_cast<std::int32_t>(static_cast<std::uint32_t>(v.ullVal & 0xFFFFFFFFu));
}

void VariantToInt16OrThrow(const VARIANT& v, std::int16_t& value)
{
    VQVerify(v.vt == VT_I8);
    // The same cut at 16 bits: 65535 becomes -1 and 65536 becomes 0.
    value = static_cast<std::int16_t>(static_cast<std::uint16_t>(v.ullVal & 0xFFFFu));
}

void VariantDateToTimeOrThrow(const VARIANT& v, std::int64_t& time)
{
    VQVerify(v.vt == VT_DATE);
    VQVerify(DateToTime(v.date, time));
}

bool VariantToTime(const VARIANT& v, std::int64_t& time)
{
    if (v.vt == VT_DATE)
        return DateToTime(v.date, time);
    if (v.vt == VT_FILETIME) {
        FILETIME local;
        SYSTEMTIME st;
        // The ticks are shifted to local time first because the last helper reads calendar fields
        // as local; without the shift the result would be off by the zone offset. Fractions of a
        // second are lost on the way.
        return qbwin::FileTimeToLocalFileTime(qbwin::Int64ToFileTime(static_cast<std::int64_t>(v.ullVal)), local) &&
               qbwin::FileTimeToSystemTime(local, st) && LocalSystemTimeToTime(st, time);
    }
    return false;
}

std::uint64_t PropVariantToUInt64(const VARIANT& v)
{
    switch (v.vt) {
    case VT_UI1: return v.bVal;
    case VT_UI2: return v.uiVal;
    case VT_UI4: return v.ulVal;
    case VT_UI8: return v.ullVal;
    // Signed types land here too, so a VT_I8 holding 5 gives 0.
    default: return 0;
    }
}

bool VariantEqual(const VARIANT& a, const VARIANT& b)
{
    // Two NULLs are settled here and count as equal, unlike in SQL.
    if (a.vt == VT_NULL && b.vt == VT_NULL)
        return true;
    // There is no conversion between types: a VT_I4 of 5 and a VT_I8 of 5 are different.
    return a.vt == b.vt && qbwin::VariantEqual(a, b);
}

} // namespace RKDB
