/*
 * Checks conversions between Unix time, FILETIME, SYSTEMTIME, tm and OLE dates, often by going
 * there and back. FILETIME values are compared as signed 64-bit counts of 100 ns ticks. Times at
 * the edge of that range must saturate or be refused, depending on the conversion. One case
 * changes the TZ variable of the whole process and puts it back at its end.
 */
#include "platform/win/TimeConv.h"

#include <gtest/gtest.h>

using namespace qbwin;

TEST(TimeConv, FileTimeAndUnixTime)
{
    EXPECT_EQ(FileTimeToInt64(TimeTToFileTime(0)), kFileTimeUnixEpoch);
    EXPECT_EQ(FileTimeToTimeT(TimeTToFileTime(1700000000)), 1700000000);
    SYSTEMTIME st;
    ASSERT_TRUE(FileTimeToSystemTime(TimeTToFileTime(0), st));
    EXPECT_EQ(st.wYear, 1970);
    EXPECT_EQ(st.wMonth, 1);
    EXPECT_EQ(st.wDay, 1);
    EXPECT_EQ(st.wDayOfWeek, 4);
}

TEST(TimeConv, OleDatesAsTheSystemCountsThem)
{
    struct Case { WORD y, mo, d, h, mi; double date; };
    // Day 0 is 1899-12-30. For -1.25 the whole part goes back one day to the 29th and the 0.25
    // adds six hours.
    const Case cases[] = {
        {1899, 12, 30, 0, 0, 0.0},
        {1900, 1, 1, 0, 0, 2.0},
        {1899, 12, 29, 6, 0, -1.25}, // before the epoch the fraction still counts forward
        {2000, 1, 1, 12, 0, 36526.5},
        {9999, 12, 31, 0, 0, 2958465.0},
    };
    for (const auto& c : cases) {
        SYSTEMTIME st{};
        st.wYear = c.y; st.wMonth = c.mo; st.wDay = c.d; st.wHour = c.h; st.wMinute = c.mi;
        DATE date = 0;
        ASSERT_TRUE(SystemTimeToVariantTime(st, date));
        EXPECT_DOUBLE_EQ(date, c.date);
        SYSTEMTIME back{};
        ASSERT_TRUE(VariantTimeToSystemTime(c.date, back));
        EXPECT_EQ(back.wYear, c.y);
        EXPECT_EQ(back.wMonth, c.mo);
        EXPECT_EQ(back.wDay, c.d);
        EXPECT_EQ(back.wHour, c.h);
    }
    SYSTEMTIME st{};
    EXPECT_FALSE(VariantTimeToSystemTime(1e12, st));
    st.wYear = 2023; st.wMonth = 2; st.wDay = 29;
    DATE date;
    EXPECT_FALSE(SystemTimeToVariantTime(st, date));
}

TEST(TimeConv, FileTimeThroughOleDate)
{
    FILETIME ft = TimeTToFileTime(1700000000);
    DATE date;
    ASSERT_TRUE(FileTimeToVariantTime(ft, date));
    FILETIME back;
    ASSERT_TRUE(VariantTimeToFileTime(date, back));
    // Compared in whole seconds: near 45,000 days a double moves in steps of about 0.6
    // microseconds, coarser than one tick.
    EXPECT_EQ(FileTimeToTimeT(back), 1700000000);
}

TEST(TimeConv, HugeTimesSaturateInsteadOfOverflowing)
{
    // 2^60 seconds times ten million ticks is far beyond 64 bits, so the result stops at the
    // limit.
    EXPECT_EQ(FileTimeToInt64(TimeTToFileTime(static_cast<std::time_t>(1) << 60)), INT64_MAX);
    EXPECT_EQ(FileTimeToInt64(TimeTToFileTime(-(static_cast<std::time_t>(1) << 60))), INT64_MIN);
    // File times as a file system with 64-bit seconds reports them.
    std::timespec far{};
    far.tv_sec = static_cast<std::time_t>(1) << 60;
    far.tv_nsec = 999999999;
    EXPECT_EQ(FileTimeToInt64(TimespecToFileTime(far)), INT64_MAX);
    far.tv_sec = -far.tv_sec;
    EXPECT_EQ(FileTimeToInt64(TimespecToFileTime(far)), INT64_MIN);
    far.tv_sec = 1700000000;
    far.tv_nsec = 123456789;
    // 123456789 ns is cut to 1234567 ticks and added to 17000000000000000 for the seconds.
    EXPECT_EQ(FileTimeToInt64(TimespecToFileTime(far)), kFileTimeUnixEpoch + 17000000001234567LL);
}

TEST(TimeConv, LocalConversionsOfExtremeTimesFailInsteadOfOverflowing)
{
    // The value is copied because setenv may invalidate the pointer from getenv. A null pointer
    // means TZ was unset, so the end of the case removes it again. In POSIX notation the minus
    // sign means east of UTC.
    const char* old = std::getenv("TZ");
    const std::string saved = old ? old : "";
    ::setenv("TZ", "QBT-5", 1); // five hours east of UTC, so the offset pushes past the top
    ::tzset();
    FILETIME out{};
    // Besides overflow at the top, negative tick counts are refused, even -1.
    for (const std::int64_t ticks : {INT64_MAX, INT64_MAX - 1000, INT64_MIN, static_cast<std::int64_t>(-1)}) {
        EXPECT_FALSE(FileTimeToLocalFileTime(Int64ToFileTime(ticks), out)) << ticks;
    }
    EXPECT_FALSE(LocalFileTimeToFileTime(Int64ToFileTime(INT64_MIN), out));
    const FILETIME utc = TimeTToFileTime(1700000000);
    ASSERT_TRUE(FileTimeToLocalFileTime(utc, out));
    EXPECT_EQ(FileTimeToInt64(out) - FileTimeToInt64(utc), 5LL * 3600 * kTicksPerSecond);
    FILETIME back{};
    ASSERT_TRUE(LocalFileTimeToFileTime(out, back));
    EXPECT_EQ(FileTimeToInt64(back), FileTimeToInt64(utc));
    EXPECT_LT(FileTimeToTimeT(Int64ToFileTime(INT64_MIN)), 0);
    if (old)
        ::setenv("TZ", saved.c_str(), 1);
    else
        ::unsetenv("TZ");
    ::tzset();
}

TEST(TimeConv, SystemTimeToTmKeepsTheCalendarFields)
{
    SYSTEMTIME st;
    ASSERT_TRUE(FileTimeToSystemTime(TimeTToFileTime(951827696), st)); // 2000-02-29 12:34:56 UTC
    // tm has no field for milliseconds, and 999 must not round the second up.
    st.wMilliseconds = 999;
    const std::tm tmv = SystemTimeToTm(st);
    EXPECT_EQ(tmv.tm_year, 100);
    EXPECT_EQ(tmv.tm_mon, 1);
    EXPECT_EQ(tmv.tm_mday, 29);
    EXPECT_EQ(tmv.tm_wday, 2); // a Tuesday
    EXPECT_EQ(tmv.tm_isdst, -1);
    char text[32];
    ASSERT_GT(std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S %a", &tmv), 0u);
    EXPECT_STREQ(text, "2000-02-29 12:34:56 Tue");
    // timegm may normalize the fields it is given, so it gets a copy of the const value.
    std::tm copy = tmv;
    EXPECT_EQ(timegm(&copy), 951827696);
}
