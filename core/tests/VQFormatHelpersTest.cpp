/*
 * Compares number, message and date formatting, and the parsing of numbers, with fixed expected
 * texts. Most cases are tables run through one helper. The fixture near the end adds string
 * resources: it loads a small table from a temporary folder, so the formatting by id looks up a
 * string first and then fills in the inserts.
 */
#include "core/resources/CResModules.h"
#include "core/errors/VQError.h"
#include "core/text/VQFormatHelpers.h"
#include "core/resources/VQResources.h"
#include "platform/win/StrConv.h"
#include "testsupport/ScopedTempDir.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>

TEST(VQFormatHelpers, IntegersHoldTheWholeRange)
{
    // The smallest value matters most: its magnitude has no positive counterpart in 64 bits, so
    // simply negating it would overflow.
    struct Signed {
        std::int64_t value;
        const wchar_t* text;
    } signedCases[] = {
        {0, L"0"},
        {-1, L"-1"},
        {INT64_MAX, L"9223372036854775807"},
        {INT64_MIN, L"-9223372036854775808"},
    };
    for (const Signed& c : signedCases)
        EXPECT_EQ(FormatInt64(c.value), c.text);

    struct Unsigned {
        std::uint64_t value;
        const wchar_t* text;
    } unsignedCases[] = {
        {0, L"0"},
        {4294967296ull, L"4294967296"},
        {UINT64_MAX, L"18446744073709551615"},
    };
    for (const Unsigned& c : unsignedCases)
        EXPECT_EQ(Int64ToString(c.value), c.text);
}

TEST(VQFormatHelpers, Parsing)
{
    // Leading blanks and a plus sign are skipped and reading stops at the first non-digit: "  +7x"
    // gives 7, "abc" gives 0. Values too large are clamped: 4294967296 fits 64 bits but becomes
    // INT_MAX in the narrow parser. Negative input throws, marked by -1 in both value fields.
    struct Case {
        const wchar_t* text;
        std::int64_t value64;
        int value32; // -1: an internal error
    } cases[] = {
        {L"42", 42, 42},
        {L"  +7x", 7, 7},
        {L"abc", 0, 0},
        {L"", 0, 0},
        {L"4294967296", 4294967296ll, INT_MAX},
        {L"99999999999999999999", INT64_MAX, INT_MAX},
        {L"9223372036854775807", INT64_MAX, INT_MAX},
        {L"-5", -1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "text " << testing::PrintToString(std::wstring(c.text)));
        if (c.value64 < 0) {
            EXPECT_THROW(ParseNonNegativeInt64(c.text), CVQError);
        } else {
            EXPECT_EQ(ParseNonNegativeInt64(c.text), c.value64);
        }
        if (c.value32 < 0) {
            EXPECT_THROW(ParseNonNegativeInt(c.text), CVQError);
        } else {
            EXPECT_EQ(ParseNonNegativeInt(c.text), c.value32);
        }
    }
}

TEST(VQFormatHelpers, MessageInserts)
{
    // "%1!s!" is a string insert, "%%" a percent sign, "%n" a line break, and "%0" ends the text.
    // A missing insert, a lone percent at the end or a number format such as "!d!" makes the whole
    // call fail.
    struct Case {
        const wchar_t* format;
        std::vector<std::wstring> inserts;
        bool ok;
        const wchar_t* text;
    } cases[] = {
        {L"Cannot open %1.", {L"a.vqdb"}, true, L"Cannot open a.vqdb."},
        {L"%2 before %1", {L"one", L"two"}, true, L"two before one"},
        {L"%1!s! and 100%%", {L"x"}, true, L"x and 100%"},
        {L"line%nnext%0ignored", {}, true, L"line\nnext"},
        {L"%1 and %2", {L"only"}, false, L""},
        {L"dangling %", {}, false, L""},
        {L"%1!d!", {L"x"}, false, L""},
        {L"%1 holds %2", {L"%2", L"b"}, true, L"%2 holds b"}, // inserts are not formats
    };
    for (const Case& c : cases) {
        // Preset so that a failure is seen to clear the output, not leave it as it was.
        std::wstring out = L"stale";
        EXPECT_EQ(FormatMessageText(c.format, c.inserts, out), c.ok) << testing::PrintToString(std::wstring(c.format));
        EXPECT_EQ(out, c.text);
    }
    EXPECT_EQ(FormatText2(L"%1-%2", L"a", L"b"), L"a-b");
}

TEST(VQFormatHelpers, DoublesAndDates)
{
    EXPECT_EQ(FormatDouble2(3.14159), L"3.14");
    // The double nearest to 0.005 lies slightly above it, so two decimals round away from zero.
    EXPECT_EQ(FormatDouble2(-0.005), L"-0.01");
    // 1e300 has 301 digits before the point; the point and two decimals add 3. A short fixed
    // buffer would not hold it.
    EXPECT_EQ(FormatDouble2(1e300).size(), 301u + 3u);
    // 2024-03-05 14:07 in the C locale's date form, the year in four digits; 0 is no date.
    SYSTEMTIME st{};
    st.wYear = 2024;
    st.wMonth = 3;
    st.wDay = 5;
    st.wHour = 14;
    st.wMinute = 7;
    DATE date = 0;
    // Must succeed, or date would stay 0 and the next check would compare an empty text.
    ASSERT_TRUE(qbwin::SystemTimeToVariantTime(st, date));
    EXPECT_EQ(FormatDateTimeShort(date), L"03/05/2024 14:07");
    EXPECT_EQ(FormatDateTimeShort(0.0), L"");
}

// The locales' date forms (as glibc gives them) keep their order and separators; only the
// year gets its four digits.
TEST(VQFormatHelpers, LocaleDateFormsGetFourDigitYears)
{
    // "%%" is read as a pair, so the y behind it is plain text and stays small, while the later
    // "%y" is changed. A lone percent at the end is kept, and "%D" is spelt out because it has no
    // place for a longer year.
    const std::pair<const wchar_t*, const wchar_t*> cases[] = {
        {L"%m/%d/%y", L"%m/%d/%Y"},             // C, POSIX
        {L"%d/%m/%y", L"%d/%m/%Y"},             // en_GB
        {L"%d.%m.%Y", L"%d.%m.%Y"},             // de_DE: four digits already
        {L"%Y-%m-%d", L"%Y-%m-%d"},             // sv_SE
        {L"%D", L"%m/%d/%Y"},                   // the short form of %m/%d/%y
        {L"%y年%m月%d日", L"%Y年%m月%d日"},     // ja_JP
        {L"%%y %y", L"%%y %Y"},                 // a literal percent sign stays one
        {L"%y%", L"%Y%"},
        {L"", L""},
    };
    for (const auto& [form, expected] : cases)
        EXPECT_EQ(DateFormatWithFullYear(form), expected) << qbwin::WideToUtf8(form);
}

// String resources come from a small string table made for the test.
class FormatStringIDTest : public testing::Test {
protected:
    void SetUp() override
    {
        m_dir.Write("strings-common.xml", "<strings/>");
        m_dir.Write("strings-1033.xml", "<strings>"
                                        "<string id=\"7001\">Cannot open %1.</string>"
                                        "<string id=\"7002\">%2 of %1</string>"
                                        "</strings>");
        // Comes before loading, which reads the tables from this folder; TearDown resets it for
        // the tests that follow.
        SetRCDllFolder(m_dir.WPath());
        LoadResourceModules();
    }
    void TearDown() override { SetRCDllFolder(L""); }
    ScopedTempDir m_dir;
};

TEST_F(FormatStringIDTest, FormatsResourceStrings)
{
    EXPECT_EQ(FormatStringID(7001, L"x.vqdb"), L"Cannot open x.vqdb.");
    // Inserts are numbered by argument order, not by place in the text: "10" is %1 and "3" is %2,
    // giving "3 of 10".
    EXPECT_EQ(FormatStringID2(7002, L"10", L"3"), L"3 of 10");
    EXPECT_EQ(FormatStringID(7002, L"only"), L""); // %2 has no insert
    // An unknown id throws, unlike the missing insert above, which just yields empty text.
    EXPECT_THROW(FormatStringID(7999, L"x"), CVQRCError);
}
