#pragma once
// Typed reads of record values and the VARIANT conversions their readers use. Each
// failure throws CVQError; a value of the wrong type is an internal error (E_FAIL).

#include "database/interfaces/CRecordI.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace RKDB {

void GetRecordInt64(CRecordI& record, std::wstring_view column, std::int64_t& value);
void GetRecordInt64(CRecordI& record, int column, std::int64_t& value);
void GetRecordString(CRecordI& record, std::wstring_view column, std::wstring& value);

void VariantToStringOrThrow(const VARIANT& v, std::wstring& value);
void VariantToInt64OrThrow(const VARIANT& v, std::int64_t& value);
// The low 32 (16) bits of a VT_I8.
void VariantToInt32OrThrow(const VARIANT& v, std::int32_t& value);
void VariantToInt16OrThrow(const VARIANT& v, std::int16_t& value);
// A VT_DATE read as local time, in seconds since 1970-01-01 UTC; a year before 1900 gives 0.
void VariantDateToTimeOrThrow(const VARIANT& v, std::int64_t& time);
// VT_DATE as above, or VT_FILETIME (UTC ticks in ullVal) through local time; false for
// any other type or failure.
bool VariantToTime(const VARIANT& v, std::int64_t& time);
// VT_UI1, VT_UI2, VT_UI4, VT_UI8 zero-extended; 0 for any other type.
std::uint64_t PropVariantToUInt64(const VARIANT& v);
// A value read as text: text, UTF-8 bytes (SQLite hands out the text of a column without a
// declared type as bytes), or an integer in decimals; empty for anything else.
std::wstring VariantToText(const VARIANT& v);
// Both VT_NULL, or the same type and equal values.
bool VariantEqual(const VARIANT& a, const VARIANT& b);

} // namespace RKDB
