#pragma once
// Typed exchange operations over a property exchange (CVQPropExchangeIni). Each one stores the
// variable under its name, or loads it; a key that is missing loads the default.
//
// Text forms: numbers in decimal; booleans "1" and "0" (any other number loads as true);
// dates as local time "YYYY-MM-DD HH:MM:SS" (an invalid date is stored as empty text); GUIDs
// as their braced text "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}"; strings as they stand.

#include "core/settings/CVQPropExchangeIni.h"

#include "platform/win/Guid.h"
#include "platform/win/TimeConv.h"
#include "platform/win/WinTypes.h"

#include <cstdint>
#include <string>
#include <string_view>

// Storing: writes the value, true. Loading: the text of the key, or the default when the key
// is missing; true.
bool PX_String(CVQPropExchangeIni& px, std::wstring_view name, std::wstring& value, const std::wstring& defaultValue);

// Storing: writes the value, true. Loading: the number, or the default when the key is
// missing (true); a text that is not a number of the type's range loads the default and
// answers false.
bool PX_DWord(CVQPropExchangeIni& px, std::wstring_view name, DWORD& value, DWORD defaultValue);
bool PX_Int(CVQPropExchangeIni& px, std::wstring_view name, int& value, int defaultValue);
bool PX_Bool(CVQPropExchangeIni& px, std::wstring_view name, BOOL& value, BOOL defaultValue);

// Storing: writes the date (empty text for a date no calendar date stands for), true.
// Loading: the date, true; false with the value untouched when the key is missing or its
// text is no valid date.
bool PX_DateTime(CVQPropExchangeIni& px, std::wstring_view name, DATE& value);

// A one-byte bool through PX_Bool. Storing answers PX_Bool's result; loading answers false
// and leaves the bool unchanged when PX_Bool fails, else sets it and answers true.
bool PXExchangeBool(CVQPropExchangeIni& px, std::wstring_view name, bool& value, bool defaultValue);

// A GUID as its braced text. Loading: a missing key, or a text that is no GUID, gives the
// default. Answers PX_String's result.
bool PXGuid(CVQPropExchangeIni& px, std::wstring_view name, GUID& value, const GUID& defaultValue);

// A time (seconds since 1970-01-01 UTC) as the local date and time of this machine. Storing
// answers PX_DateTime's result. Loading takes the default when the date is missing, invalid
// or stands for no time (daylight saving is the time zone's at that date); always true.
bool PXTime(CVQPropExchangeIni& px, std::wstring_view name, std::int64_t& value, std::int64_t defaultValue);
