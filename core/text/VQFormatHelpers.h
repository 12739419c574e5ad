#pragma once
// Number, date and message-text formatting, and the parsing of non-negative numbers.

#include "platform/win/TimeConv.h"
#include "platform/win/WinTypes.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Decimal texts; the whole range, INT64_MIN and UINT64_MAX included.
std::wstring FormatInt64(std::int64_t value);
std::wstring Int64ToString(std::uint64_t value);
// "%.2f" (decimal mark of the current C locale, as the C runtime writes it).
std::wstring FormatDouble2(double value);
// A local-time OLE date as the current C locale's date form ("%x") with the year in four
// digits, then " %H:%M"; empty for an invalid date and for 0 (no date).
std::wstring FormatDateTimeShort(DATE date);
// A locale's date form (nl_langinfo(D_FMT), as "%x" writes it) with every two-digit year
// ("%y", and the "%y" of "%D") made a four-digit one ("%Y").
std::wstring DateFormatWithFullYear(std::wstring_view localeForm);

// The message formatter: %1..%99 take inserts[n-1] (an optional "!s!"-style printf
// spec after the number is accepted for strings); %% gives %, %n a line break, %0 ends
// the text; %. and %! and %<blank> give the character. False, and out emptied, when a
// number has no insert or the format is malformed.
bool FormatMessageText(std::wstring_view format, const std::vector<std::wstring>& inserts, std::wstring& out);

std::wstring FormatText2(std::wstring_view format, const std::wstring& insert1, const std::wstring& insert2);

// Decimal parse as the C runtime's _wtoi / _wtoi64: leading blanks, an optional sign,
// digits up to the first other character (none gives 0), saturating on overflow.
// A negative result is an internal error (VQVerify).
int ParseNonNegativeInt(std::wstring_view text);
std::int64_t ParseNonNegativeInt64(std::wstring_view text);
