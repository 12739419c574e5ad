/*
 * Converts between file times, calendar fields, Unix times and OLE dates. The routes meet in two
 * day-count helpers, one turning a calendar date into days from 1970-01-01 and the other reversing
 * it, with milliseconds or whole seconds carried beside the day number. File times are handled as
 * signed 64-bit ticks, where a negative count means "not a file time" to the calendar and
 * local-time conversions. Divisions of values before 1970 are corrected to round down, so that
 * time of day still runs forward. The functions share no mutable state of their own; local time
 * comes from the C library's time zone.
 */
#include "platform/win/TimeConv.h"

#include <chrono>
#include <cstdint>
#include <cmath>

namespace qbwin {

namespace {

// Days from 1970-01-01 to the civil date (proleptic Gregorian).
constexpr std::int64_t DaysFromCivil(std::int64_t y, unsigned m, unsigned d)
{
    // The year is counted from March, so January and February belong to the year before and a leap
    // day falls at the very end. 1970-01-01 becomes year 1969, giving era 4, yoe 369, doy 306 and
    // doe 135080; 4 * 146097 + 135080 - 719468 is 0.
    y -= m <= 2;
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    // With March as month 0, (153 * month + 2) / 5 is the number of days before that month: for
    // April, 155 / 5 = 31.
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

// Exact inverse of DaysFromCivil, for negative day numbers as well.
constexpr void CivilFromDays(std::int64_t z, std::int64_t& y, unsigned& m, unsigned& d)
{
    z += 719468;
    // Division truncates towards zero, so a negative z is shifted first to land in the 400-year
    // era below it.
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    // Takes the leap days out of the day count before dividing by 365; otherwise the last days of
    // an era would spill into a year too many.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    y = static_cast<std::int64_t>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    d = doy - (153 * mp + 2) / 5 + 1;
    // Back from March-based months: 0..9 are March to December, 10 and 11 are January and
    // February, which belong to the next calendar year.
    m = mp + (mp < 10 ? 3 : -9);
    y += m <= 2;
}

bool IsLeap(unsigned y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

// m must be 1..12, since it indexes the table directly.
unsigned DaysInMonth(unsigned y, unsigned m)
{
    static const unsigned kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && IsLeap(y) ? 29 : kDays[m - 1];
}

// Works out to -25569.
constexpr std::int64_t kOleEpochDays = DaysFromCivil(1899, 12, 30); // relative to 1970
constexpr std::int64_t kMsPerDay = 86400000LL;

// Milliseconds since 1970 of a SYSTEMTIME (no range check of the year).
bool SystemTimeToUnixMs(const SYSTEMTIME& st, std::int64_t& ms)
{
    // The order matters: the month is checked before DaysInMonth uses it as an index. wDayOfWeek
    // is not looked at, and a leap second (60) is refused.
    if (st.wMonth < 1 || st.wMonth > 12 || st.wDay < 1 || st.wDay > DaysInMonth(st.wYear, st.wMonth) ||
        st.wHour > 23 || st.wMinute > 59 || st.wSecond > 59 || st.wMilliseconds > 999)
        return false;
    const std::int64_t days = DaysFromCivil(st.wYear, st.wMonth, st.wDay);
    ms = days * kMsPerDay + ((st.wHour * 60LL + st.wMinute) * 60LL + st.wSecond) * 1000LL + st.wMilliseconds;
    return true;
}

void UnixMsToSystemTime(std::int64_t ms, SYSTEMTIME& st)
{
    std::int64_t days = ms / kMsPerDay;
    std::int64_t rem = ms % kMsPerDay;
    // For ms = -1 the division gives day 0 and remainder -1; the correction makes it day -1 at
    // 23:59:59.999.
    if (rem < 0) {
        rem += kMsPerDay;
        --days;
    }
    std::int64_t y;
    unsigned m, d;
    CivilFromDays(days, y, m, d);
    st.wYear = static_cast<WORD>(y);
    st.wMonth = static_cast<WORD>(m);
    st.wDay = static_cast<WORD>(d);
    // Adding 11 instead of 4 keeps the sum positive when the remainder is negative: day -1 gives
    // 10 % 7 = 3, a Wednesday.
    st.wDayOfWeek = static_cast<WORD>(((days % 7) + 11) % 7); // 1970-01-01 was a Thursday (4)
    st.wHour = static_cast<WORD>(rem / 3600000);
    st.wMinute = static_cast<WORD>((rem / 60000) % 60);
    st.wSecond = static_cast<WORD>((rem / 1000) % 60);
    st.wMilliseconds = static_cast<WORD>(rem % 1000);
}

} // namespace

// A value with the top bit set comes out negative, which callers use to recognise an invalid file
// time.
std::int64_t FileTimeToInt64(const FILETIME& ft)
{
    return static_cast<std::int64_t>((static_cast<std::uint64_t>(ft.dwHighDateTime) << 32) | ft.dwLowDateTime);
}

FILETIME Int64ToFileTime(std::int64_t ticks)
{
    FILETIME ft;
    ft.dwLowDateTime = static_cast<DWORD>(static_cast<std::uint64_t>(ticks) & 0xFFFFFFFFu);
    ft.dwHighDateTime = static_cast<DWORD>(static_cast<std::uint64_t>(ticks) >> 32);
    return ft;
}

FILETIME TimeTToFileTime(std::time_t t)
{
    // Saturates instead of overflowing for times no FILETIME can hold.
    std::int64_t ticks;
    if (__builtin_mul_overflow(static_cast<std::int64_t>(t), kTicksPerSecond, &ticks) ||
        __builtin_add_overflow(ticks, kFileTimeUnixEpoch, &ticks))
        ticks = t < 0 ? INT64_MIN : INT64_MAX;
    return Int64ToFileTime(ticks);
}

std::time_t FileTimeToTimeT(const FILETIME& ft)
{
    std::int64_t ticks;
    if (__builtin_sub_overflow(FileTimeToInt64(ft), kFileTimeUnixEpoch, &ticks))
        return static_cast<std::time_t>(INT64_MIN / kTicksPerSecond); // only negative values overflow
    std::int64_t secs = ticks / kTicksPerSecond;
    // Rounds down: one tick before 1970 is second -1, not 0.
    if (ticks % kTicksPerSecond < 0)
        --secs;
    return static_cast<std::time_t>(secs);
}

FILETIME TimespecToFileTime(const std::timespec& ts)
{
    // File systems with 64-bit seconds can hold times no FILETIME can: saturate, as for time_t.
    std::int64_t ticks;
    // tv_nsec counts forward even for negative seconds: -1 s with 500000000 ns is -5000000 ticks
    // from 1970, half a second before it.
    if (__builtin_mul_overflow(static_cast<std::int64_t>(ts.tv_sec), kTicksPerSecond, &ticks) ||
        __builtin_add_overflow(ticks, static_cast<std::int64_t>(ts.tv_nsec / 100), &ticks) ||
        __builtin_add_overflow(ticks, kFileTimeUnixEpoch, &ticks))
        ticks = ts.tv_sec < 0 ? INT64_MIN : INT64_MAX;
    return Int64ToFileTime(ticks);
}

bool FileTimeToSystemTime(const FILETIME& ft, SYSTEMTIME& st)
{
    const std::int64_t ticks = FileTimeToInt64(ft);
    if (ticks < 0)
        return false;
    // Rounds down to whole milliseconds, so ticks just before 1970 do not slip into the next
    // millisecond.
    const std::int64_t ms = (ticks - kFileTimeUnixEpoch) / 10000 - ((ticks - kFileTimeUnixEpoch) % 10000 < 0 ? 1 : 0);
    UnixMsToSystemTime(ms, st);
    // The largest positive tick count falls in year 30828, which is left out. By this point st has
    // already been overwritten, even though the result is false.
    if (st.wYear > 30827)
        return false;
    return true;
}

bool SystemTimeToFileTime(const SYSTEMTIME& st, FILETIME& ft)
{
    // These limits keep the tick count non-negative and the multiplication below within 64 bits.
    if (st.wYear < 1601 || st.wYear > 30827)
        return false;
    std::int64_t ms;
    if (!SystemTimeToUnixMs(st, ms))
        return false;
    ft = Int64ToFileTime(ms * 10000 + kFileTimeUnixEpoch);
    return true;
}

std::tm SystemTimeToTm(const SYSTEMTIME& st)
{
    std::tm tmv{};
    tmv.tm_year = st.wYear - 1900;
    tmv.tm_mon = st.wMonth - 1;
    tmv.tm_mday = st.wDay;
    tmv.tm_hour = st.wHour;
    tmv.tm_min = st.wMinute;
    tmv.tm_sec = st.wSecond;
    tmv.tm_wday = st.wDayOfWeek;
    tmv.tm_isdst = -1;
    return tmv;
}

bool FileTimeToLocalFileTime(const FILETIME& utc, FILETIME& local)
{
    if (FileTimeToInt64(utc) < 0)
        return false; // not a file time
    const std::time_t t = FileTimeToTimeT(utc);
    std::tm tmv{};
    if (!localtime_r(&t, &tmv))
        return false;
    std::int64_t ticks;
    // The offset (seconds east of UTC) is added to the original ticks, so fractions of a second
    // survive. For UTC+2 it is 7200 s, or 72000000000 ticks.
    if (__builtin_add_overflow(FileTimeToInt64(utc), static_cast<std::int64_t>(tmv.tm_gmtoff) * kTicksPerSecond,
                               &ticks))
        return false;
    local = Int64ToFileTime(ticks);
    return true;
}

bool LocalFileTimeToFileTime(const FILETIME& local, FILETIME& utc)
{
    // The offset in force at the local instant read as UTC is close enough except in the
    // hour of a change, where we take the offset at the corrected instant.
    if (FileTimeToInt64(local) < 0)
        return false; // not a file time
    const std::time_t guess = FileTimeToTimeT(local);
    std::tm tmv{};
    if (!localtime_r(&guess, &tmv))
        return false;
    // Example with UTC+1 changing to UTC+2 at 01:00 UTC: local 01:30 read as UTC gives +2, which
    // leads to 23:30 the day before; there the offset is +1, so the result is 00:30 UTC.
    std::time_t corrected = guess - tmv.tm_gmtoff;
    if (!localtime_r(&corrected, &tmv))
        return false;
    std::int64_t ticks;
    if (__builtin_sub_overflow(FileTimeToInt64(local), static_cast<std::int64_t>(tmv.tm_gmtoff) * kTicksPerSecond,
                               &ticks))
        return false;
    utc = Int64ToFileTime(ticks);
    return true;
}

bool SystemTimeToVariantTime(const SYSTEMTIME& st, DATE& date)
{
    if (st.wYear < 100 || st.wYear > 9999)
        return false;
    std::int64_t ms;
    // Called for its field checks; the date is built from whole seconds and ignores milliseconds.
    if (!SystemTimeToUnixMs(st, ms))
        return false;
    const std::int64_t days = DaysFromCivil(st.wYear, st.wMonth, st.wDay) - kOleEpochDays;
    const double frac = static_cast<double>(((st.wHour * 60LL + st.wMinute) * 60LL + st.wSecond)) / 86400.0;
    // Before the epoch the whole part counts back while the fraction counts forward:
    // day -1 at 06:00 is -1.25.
    date = days >= 0 ? static_cast<double>(days) + frac : static_cast<double>(days) - frac;
    return true;
}

bool VariantTimeToSystemTime(DATE date, SYSTEMTIME& st)
{
    // The finite test is needed because NaN would pass both comparisons.
    if (!std::isfinite(date) || date < -657434.0 || date >= 2958466.0)
        return false;
    double whole = std::trunc(date);
    // The fraction is taken without its sign: -1.25 splits into day -1 and 0.25, which is 06:00.
    double frac = std::fabs(date - whole);
    std::int64_t secs = static_cast<std::int64_t>(std::llround(frac * 86400.0));
    std::int64_t days = static_cast<std::int64_t>(whole);
    // Rounding to seconds can fill the day: 1.999999 gives 86400 s, which becomes day 2 at 00:00.
    if (secs >= 86400) {
        secs -= 86400;
        days += 1; // the fraction always counts forward
    }
    const std::int64_t unixDays = days + kOleEpochDays;
    std::int64_t y;
    unsigned m, d;
    CivilFromDays(unixDays, y, m, d);
    st.wYear = static_cast<WORD>(y);
    st.wMonth = static_cast<WORD>(m);
    st.wDay = static_cast<WORD>(d);
    st.wDayOfWeek = static_cast<WORD>(((unixDays % 7) + 11) % 7);
    st.wHour = static_cast<WORD>(secs / 3600);
    st.wMinute = static_cast<WORD>((secs / 60) % 60);
    st.wSecond = static_cast<WORD>(secs % 60);
    st.wMilliseconds = 0;
    return true;
}

bool FileTimeToVariantTime(const FILETIME& ft, DATE& date)
{
    SYSTEMTIME st;
    if (!FileTimeToSystemTime(ft, st))
        return false;
    // Fractions of a second are cut off, not rounded.
    st.wMilliseconds = 0;
    return SystemTimeToVariantTime(st, date);
}

// The result is limited to what both formats hold, so valid OLE dates before 1601 return false.
bool VariantTimeToFileTime(DATE date, FILETIME& ft)
{
    SYSTEMTIME st;
    if (!VariantTimeToSystemTime(date, st))
        return false;
    return SystemTimeToFileTime(st, ft);
}

FILETIME GetSystemTimeAsFileTime()
{
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    // The cast to nanoseconds makes the division by 100 right whatever tick length the clock uses.
    const auto ticks = std::chrono::duration_cast<std::chrono::nanoseconds>(now).count() / 100;
    return Int64ToFileTime(ticks + kFileTimeUnixEpoch);
}

} // namespace qbwin
