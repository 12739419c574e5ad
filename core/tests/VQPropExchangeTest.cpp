/*
 * Checks how single values travel between variables and the text of an INI section, in both
 * directions. The same PX functions load or store depending on the flag given to the
 * CVQPropExchangeIni, so a test either fills a CVQIniFile and loads from it or stores and then
 * reads the raw text back. Load tests preset the variable, which shows whether a call wrote the
 * loaded value or the default, or left the variable alone. What happens to unusable text differs
 * by type: numbers, GUIDs and times take the default, while bools and raw dates keep what they
 * held.
 */
#include "core/settings/VQPropExchange.h"

#include "testsupport/ScopedEnv.h"

#include <gtest/gtest.h>

#include <climits>
#include <vector>

namespace {

// An exchange loading from a section "S" that holds the given keys.
struct SLoading {
    using Keys = std::vector<std::pair<std::wstring, std::wstring>>;
    explicit SLoading(const Keys& keys)
    {
        for (const auto& [name, value] : keys)
            ini.SetValue(L"S", name, value);
    }
    SLoading(const SLoading&) = delete; // the exchange points into the text
    SLoading& operator=(const SLoading&) = delete;
    // Must be declared before px: members are constructed in this order, and px is given ini in
    // its initializer. The constructor body adds the keys only after both exist.
    CVQIniFile ini;
    CVQPropExchangeIni px{ini, L"S", true};
};

std::wstring Stored(const CVQIniFile& ini, std::wstring_view name)
{
    // GetValue's result is ignored, so this marker is what shows a key it did not fill, as
    // distinct from a key stored with empty text.
    std::wstring text = L"<missing>";
    ini.GetValue(L"S", name, text);
    return text;
}

} // namespace

TEST(VQPropExchange, NumbersLoadInRangeOrTakeTheDefault)
{
    // A missing key is a success that yields the default; unusable text also yields the default
    // but returns false. The limits are those of each type: 4294967295 fits a DWORD and not an
    // int, -1 the reverse, and 4294967296 neither. The whole text must be a decimal number, so
    // "12abc" and "0x10" are refused.
    struct Case {
        const wchar_t* text; // null: the key is missing
        bool dwordOk;
        DWORD dword;
        bool intOk;
        int integer;
    } cases[] = {
        {nullptr, true, 7, true, -7},
        {L"1031", true, 1031, true, 1031},
        {L"0", true, 0, true, 0},
        {L"4294967295", true, 4294967295u, false, -7},
        {L"4294967296", false, 7, false, -7},
        {L"99999999999999999999999", false, 7, false, -7},
        {L"-1", false, 7, true, -1},
        {L"-2147483648", false, 7, true, INT_MIN},
        {L"-2147483649", false, 7, false, -7},
        {L"2147483648", true, 2147483648u, false, -7},
        {L"", false, 7, false, -7},
        {L"-", false, 7, false, -7},
        {L"12abc", false, 7, false, -7},
        {L"0x10", false, 7, false, -7},
    };
    for (const Case& c : cases) {
        SLoading in(c.text ? SLoading::Keys{{L"D", c.text}, {L"I", c.text}} : SLoading::Keys{});
        // 123 is neither a default nor an expected value, so a variable the call failed to write
        // would be noticed.
        DWORD dword = 123;
        int integer = 123;
        const std::wstring label = c.text ? c.text : L"(missing)";
        EXPECT_EQ(PX_DWord(in.px, L"D", dword, 7), c.dwordOk) << label;
        EXPECT_EQ(dword, c.dword) << label;
        EXPECT_EQ(PX_Int(in.px, L"I", integer, -7), c.intOk) << label;
        EXPECT_EQ(integer, c.integer) << label;
    }
}

TEST(VQPropExchange, StoringWritesTheTextForms)
{
    CVQIniFile ini;
    CVQPropExchangeIni px(ini, L"S", false);
    std::wstring text = L"a=b";
    DWORD dword = 4294967295u;
    int integer = INT_MIN;
    bool flag = true;
    GUID guid = qbwin::MakeGuid(0xB2B7AFFE, 0x862D, 0x497D, {0xA4, 0x0A, 0xC3, 0xAF, 0x6F, 0x44, 0x5A, 0xA4});
    // When storing, the last argument is not what gets written; the variable's value is. The
    // values are awkward ones: a text holding the '=' of an INI line, the largest DWORD and the
    // smallest int.
    EXPECT_TRUE(PX_String(px, L"Text", text, L"default"));
    EXPECT_TRUE(PX_DWord(px, L"DWord", dword, 0));
    EXPECT_TRUE(PX_Int(px, L"Int", integer, 0));
    EXPECT_TRUE(PXExchangeBool(px, L"Bool", flag, false));
    EXPECT_TRUE(PXGuid(px, L"Guid", guid, GUID_NULL));
    EXPECT_EQ(Stored(ini, L"Text"), L"a=b");
    EXPECT_EQ(Stored(ini, L"DWord"), L"4294967295");
    EXPECT_EQ(Stored(ini, L"Int"), L"-2147483648");
    EXPECT_EQ(Stored(ini, L"Bool"), L"1");
    EXPECT_EQ(Stored(ini, L"Guid"), L"{B2B7AFFE-862D-497D-A40A-C3AF6F445AA4}");
    // Storing changes nothing in the variables.
    EXPECT_EQ(text, L"a=b");
    EXPECT_TRUE(flag);
}

TEST(VQPropExchange, BoolsAndGuidsLoadOrKeepOrTakeTheDefault)
{
    const GUID fallback = qbwin::MakeGuid(1, 2, 3, {4, 5, 6, 7, 8, 9, 10, 11});
    SLoading in(SLoading::Keys{
        {L"On", L"1"},
        {L"Off", L"0"},
        {L"Two", L"2"},
        {L"Word", L"yes"},
        {L"Guid", L"{b2b7affe-862d-497d-a40a-c3af6f445aa4}"},
        {L"NoGuid", L"{B2B7AFFE-862D-497D-A40A}"},
    });
    // Start value and default are chosen so that the result reveals its source: "Missing" goes
    // from false to true only through the default, and "Word" stays true although its default is
    // false. "Two" shows that a number other than 1 also counts as true.
    struct BoolCase {
        const wchar_t* name;
        bool before, defaultValue, ok, after;
    } bools[] = {
        {L"On", false, false, true, true},
        {L"Off", true, true, true, false},
        {L"Two", false, false, true, true},
        {L"Missing", false, true, true, true},
        {L"Word", true, false, false, true}, // refused: the bool keeps what it held
    };
    for (const BoolCase& c : bools) {
        bool value = c.before;
        EXPECT_EQ(PXExchangeBool(in.px, c.name, value, c.defaultValue), c.ok) << c.name;
        EXPECT_EQ(value, c.after) << c.name;
    }
    GUID guid{};
    EXPECT_TRUE(PXGuid(in.px, L"Guid", guid, fallback));
    EXPECT_EQ(qbwin::GuidToString(guid), L"{B2B7AFFE-862D-497D-A40A-C3AF6F445AA4}");
    // A malformed GUID still returns true, unlike a malformed bool, and the fallback replaces the
    // value loaded just before.
    EXPECT_TRUE(PXGuid(in.px, L"NoGuid", guid, fallback));
    EXPECT_EQ(guid, fallback);
    // Cleared so that the fallback left by the previous load can't pass for the result of this
    // one.
    guid = GUID{};
    EXPECT_TRUE(PXGuid(in.px, L"Missing", guid, fallback));
    EXPECT_EQ(guid, fallback);
}

TEST(VQPropExchange, TimesTravelAsLocalDates)
{
    // In a POSIX TZ rule the sign is reversed, so CET-1 means one hour ahead of UTC. Summer time
    // runs from the last Sunday of March to the last Sunday of October.
    ScopedEnv tz("TZ", "CET-1CEST,M3.5.0,M10.5.0/3"); // Central Europe, without the zone files
    struct Case {
        std::int64_t time;
        const wchar_t* text;
    } cases[] = {
        {0, L"1970-01-01 01:00:00"},
        {1765729478, L"2025-12-14 17:24:38"},   // winter: UTC+1
        {1751328000, L"2025-07-01 02:00:00"},   // summer: UTC+2
        {-86400, L"1969-12-31 01:00:00"},
        {253402297199, L"9999-12-31 23:59:59"}, // the last second an OLE date holds here
    };
    // Each time goes out and back through the local text. 253402297199 is 3601 seconds before the
    // year 10000 in UTC, so 22:59:59 there and 23:59:59 here; one second more would need a
    // five-digit year.
    for (const Case& c : cases) {
        CVQIniFile ini;
        CVQPropExchangeIni out(ini, L"S", false);
        std::int64_t time = c.time;
        EXPECT_TRUE(PXTime(out, L"T", time, 0));
        EXPECT_EQ(Stored(ini, L"T"), c.text) << c.time;

        CVQPropExchangeIni in(ini, L"S", true);
        std::int64_t back = 42;
        EXPECT_TRUE(PXTime(in, L"T", back, -1));
        EXPECT_EQ(back, c.time);
    }
}

TEST(VQPropExchange, TimesThatAreNoDateLoadTheDefault)
{
    ScopedEnv tz("TZ", "UTC");
    // A time no OLE date stands for is stored as the invalid date (empty text).
    CVQIniFile ini;
    CVQPropExchangeIni out(ini, L"S", false);
    std::int64_t far = 253402300800; // 10000-01-01
    EXPECT_TRUE(PXTime(out, L"Far", far, 0));
    EXPECT_EQ(Stored(ini, L"Far"), L"");

    // The form is strict: a real calendar day, hours below 24, a space in the middle, seconds
    // present and no sign. The year 1500 passes as a date, but PXTime still gives the default for
    // it.
    struct Case {
        const wchar_t* text;
        bool isDate; // a date, but one no time stands for
    } cases[] = {
        {L"", false},
        {L"2026-02-30 10:00:00", false},
        {L"2026-12-14 24:00:00", false},
        {L"2026-12-14T10:00:00", false},
        {L"2026-12-14 10:00", false},
        {L"+026-12-14 10:00:00", false},
        {L"1500-01-01 00:00:00", true},
    };
    for (const Case& c : cases) {
        SLoading in(SLoading::Keys{{L"T", c.text}});
        std::int64_t time = 42;
        EXPECT_TRUE(PXTime(in.px, L"T", time, 7));
        EXPECT_EQ(time, 7) << c.text;
        // PX_DateTime takes no default: refused text returns false and leaves this 5 in place,
        // whereas PXTime above returns true and writes its default.
        DATE date = 5;
        EXPECT_EQ(PX_DateTime(in.px, L"T", date), c.isDate) << c.text;
        EXPECT_EQ(date != 5, c.isDate) << c.text;
    }
    SLoading missing(SLoading::Keys{});
    std::int64_t time = 42;
    EXPECT_TRUE(PXTime(missing.px, L"T", time, 7));
    EXPECT_EQ(time, 7);
}

TEST(VQPropExchange, SubSectionsAreNamedUnderTheirSection)
{
    CVQIniFile ini;
    CVQPropExchangeIni root(ini, L"Settings", false);
    // The subsection inherits the storing mode and writes into the same ini, which is why the
    // value can be read back below under the joined name.
    CVQPropExchangeIni ui = root.GetSection(L"UI");
    EXPECT_EQ(ui.GetSectionName(), L"Settings\\UI");
    EXPECT_FALSE(ui.IsLoading());
    std::wstring text = L"v";
    PX_String(ui, L"k", text, L"");
    std::wstring read;
    EXPECT_TRUE(ini.GetValue(L"Settings\\UI", L"k", read));
}
