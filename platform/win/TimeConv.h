#pragma once
// FILETIME, SYSTEMTIME and OLE automation dates, and their conversions.
// FILETIME counts 100-ns intervals since 1601-01-01 UTC; an OLE date counts days
// since 1899-12-30, the fraction being the time of day (for negative dates the
// fraction still counts forward from midnight).

#include "platform/win/WinTypes.h"

#include <ctime>
#include <optional>

struct FILETIME {
    DWORD dwLowDateTime = 0;
    DWORD dwHighDateTime = 0;
};

struct SYSTEMTIME {
    WORD wYear = 0;
    WORD wMonth = 0;
    WORD wDayOfWeek = 0;
    WORD wDay = 0;
    WORD wHour = 0;
    WORD wMinute = 0;
    WORD wSecond = 0;
    WORD wMilliseconds = 0;
};

using DATE = double;

namespace qbwin {

constexpr std::int64_t kFileTimeUnixEpoch = 116444736000000000LL; // 1970-01-01 as FILETIME ticks
constexpr std::int64_t kTicksPerSecond = 10000000LL;

std::int64_t FileTimeToInt64(const FILETIME& ft);
FILETIME Int64ToFileTime(std::int64_t ticks);

// time_t seconds (UTC) and FILETIME.
FILETIME TimeTToFileTime(std::time_t t);
std::time_t FileTimeToTimeT(const FILETIME& ft);
// A timespec from stat(), with its nanoseconds kept to 100 ns.
FILETIME TimespecToFileTime(const std::timespec& ts);

// Calendar conversions; false for an out-of-range or invalid value.
bool FileTimeToSystemTime(const FILETIME& ft, SYSTEMTIME& st);
bool SystemTimeToFileTime(const SYSTEMTIME& st, FILETIME& ft);

// UTC <-> local time of this machine's time zone.
bool FileTimeToLocalFileTime(const FILETIME& utc, FILETIME& local);
bool LocalFileTimeToFileTime(const FILETIME& local, FILETIME& utc);

// The calendar fields of st as a std::tm for mktime and strftime: years from 1900, months
// from 0, the day of the week kept, daylight saving left to the C library (tm_isdst -1).
// Milliseconds have no place in a tm and are dropped.
std::tm SystemTimeToTm(const SYSTEMTIME& st);

// OLE dates, valid from year 100 to 9999; false outside.
bool SystemTimeToVariantTime(const SYSTEMTIME& st, DATE& date);
bool VariantTimeToSystemTime(DATE date, SYSTEMTIME& st);
bool FileTimeToVariantTime(const FILETIME& ft, DATE& date);
bool VariantTimeToFileTime(DATE date, FILETIME& ft);

// Current time as FILETIME (UTC).
FILETIME GetSystemTimeAsFileTime();

} // namespace qbwin
