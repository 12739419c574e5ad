#include "model/formatters/AttrFormatterRegistration.h"
#include "model/formatters/CISAttr2Str.h"
#include "model/formatters/CISAttrFmtFileSizeImpl.h"
#include "model/formatters/CVQAttrFormatterRegistry.h"
#include "model/formatters/ISAttrConvert.h"
#include "model/attributes/ISAttributes.h"
#include "model/formatters/SearchValueText.h"

#include "core/errors/VQError.h"
#include "core/formatters/VQPropFormatters.h"
#include "testsupport/ScopedEnv.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <ctime>
#include <limits>
#include <optional>

namespace {

template <typename TAttr>
CVQISAttributePtr Num(const wchar_t* name, typename TAttr::ValueType v)
{
    auto a = std::make_shared<TAttr>(name);
    a->SetValue(v);
    return a;
}

CVQISAttributePtr Text(const wchar_t* name, const std::wstring& s)
{
    auto a = std::make_shared<CVQISAttrString>(name);
    a->SetValue(s);
    return a;
}

CVQISAttributePtr Raw(const wchar_t* name, std::uint32_t type, std::vector<std::uint8_t> raw)
{
    return CreateISAttribute(name, type, raw.data(), static_cast<std::uint32_t>(raw.size()));
}

CVQISAttributePtr Null(const wchar_t* name, std::uint32_t type)
{
    return CreateISAttribute(name, type);
}

// Dates are shown in local time with the C locale's date form (four-digit years): pin both.
class ISAttrTextTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        s_tz.emplace("TZ", "UTC");
        std::setlocale(LC_ALL, "C");
        RegisterAttrFormatters();
    }
    static void TearDownTestSuite() { s_tz.reset(); }

    static inline std::optional<ScopedEnv> s_tz;
};

constexpr std::int64_t kFeb2009 = 1234567890; // 2009-02-13 23:31:30 UTC

TEST_F(ISAttrTextTest, PlainTextPerClass)
{
    struct Case {
        CVQISAttributePtr attr;
        std::wstring text;
        bool answer;
    } cases[] = {
        {Text(L"K", L"héllo wörld"), L"héllo wörld", true},
        {Text(L"K", L""), L"", true},
        {Num<CVQISAttrLong>(L"K", -5), L"-5", true},
        {Num<CVQISAttrLong>(L"K", std::numeric_limits<std::int32_t>::min()), L"-2147483648", true},
        {Num<CVQISAttrDate>(L"K", kFeb2009), L"02/13/2009 23:31", true},
        {Num<CVQISAttrDate>(L"K", 0), L"", true}, // a time the reader did not know
        {Num<CVQISAttrDate>(L"K", -86400), L"12/31/1969 00:00", true},
        {Num<CVQISAttrDate>(L"K", std::numeric_limits<std::int64_t>::max()), L"", true},
        {Num<CVQISAttrDouble>(L"K", 2.5), L"2.50", true},
        {Num<CVQISAttrDouble>(L"K", 3.14159), L"3.14", true},
        {Num<CVQISAttrByte>(L"K", 255), L"255", true},
        {Num<CVQISAttrWord>(L"K", 65535), L"65535", true},
        {Num<CVQISAttrDword>(L"K", 4294967295u), L"4294967295", true},
        {Num<CVQISAttrUInt64>(L"K", std::numeric_limits<std::uint64_t>::max()), L"18446744073709551615", true},
        {Raw(L"K", ISATTR_BOOLEAN, {2}), L"Yes", true},
        {Raw(L"K", ISATTR_BOOLEAN, {0}), L"No", true},
        {Raw(L"K", ISATTR_BLOB, {'a', 'b', 0}), L"", false},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.attr->GetType());
        CISAttr2Str visitor;
        // A previous visit's text must not leak into a class without a text form.
        Text(L"K", L"previous")->Accept(visitor);
        EXPECT_EQ(c.attr->Accept(visitor), c.answer);
        EXPECT_EQ(visitor.GetText(), c.text);
        EXPECT_EQ(ISAttrToText(c.attr), c.text);
    }
}

TEST_F(ISAttrTextTest, RegisteredFormattersOverrideThePlainText)
{
    std::wstring zeroBytes;
    MLHlpr::CPropFormatterFileSizeImpl().Format(0, zeroBytes);
    std::wstring twoKB;
    MLHlpr::CPropFormatterFileSizeImpl().Format(2048, twoKB);
    ASSERT_FALSE(zeroBytes.empty());
    ASSERT_NE(zeroBytes, L"0");

    struct Case {
        CVQISAttributePtr attr;
        std::wstring text;
    } cases[] = {
        {Num<CVQISAttrUInt64>(L"FileSize", 0), zeroBytes},
        {Num<CVQISAttrUInt64>(L"PackedSz", 2048), twoKB},
        {Null(L"FileSize", ISATTR_UINT64), L""},
        {Num<CVQISAttrWord>(L"MpYr", 0), L""},
        {Num<CVQISAttrWord>(L"MpYr", 1999), L"1999"},
        {Null(L"MpYr", ISATTR_WORD), L""},
        {Num<CVQISAttrWord>(L"MpTr", 0), L"0"}, // no formatter: plain form
        {Num<CVQISAttrLong>(L"MpBtr", 128), L"128 kbit/s"},
        {Null(L"MpBtr", ISATTR_LONG), L""},
        {Num<CVQISAttrDword>(L"MpSPS", 44100), L"44100 Hz"},
        {Null(L"MpSPS", ISATTR_DWORD), L""},
        {Num<CVQISAttrDword>(L"VidBtr", 1'499'500), L"1500 kbit/s"},
        {Num<CVQISAttrDword>(L"VidBtr", 1'499'499), L"1499 kbit/s"},
        {Num<CVQISAttrDouble>(L"VidFR", 25.0), L"25 fps"},
        {Num<CVQISAttrDouble>(L"VidFR", 29.97002997), L"29.97 fps"},
        {Num<CVQISAttrDouble>(L"VidFR", 12.5), L"12.5 fps"},
        {Num<CVQISAttrDword>(L"SDACRC", 0x0A1B2C3Du), L"0A1B2C3D"},
        {Num<CVQISAttrDword>(L"SDACRC", 0), L"00000000"},
        {Null(L"SDACRC", ISATTR_DWORD), L""},
        {Num<CVQISAttrDword>(L"MpLen", 65), L"01:05"},
        {Num<CVQISAttrDword>(L"MpLen", 3599), L"59:59"},
        {Num<CVQISAttrDword>(L"MpLen", 3725), L"1:02:05"},
        {Num<CVQISAttrDword>(L"VidLen", 3600), L"1:00:00"},
        {Num<CVQISAttrDate>(L"CrtDate", kFeb2009), L"02/13/2009 23:31"},
        {Num<CVQISAttrDate>(L"CrtDate", 0), L""}, // an archive member's unknown creation time
        {Num<CVQISAttrDate>(L"ModDate", std::numeric_limits<std::int64_t>::min()), L""},
        {Null(L"ModDate", ISATTR_DATE), L""},
        {Raw(L"RdOnly", ISATTR_BOOLEAN, {2}), L"Yes"},
        {Num<CVQISAttrDouble>(L"VidFR", 2.5), L"2.5 fps"},
        {Raw(L"SDACtg", ISATTR_BLOB, {1, 2, 3}), L""},
        {Null(L"SDAAls", ISATTR_STRING), L""},
        // A web link's password never shows; the rest of the URL does.
        {Text(L"WLnkURL", L"ftp://ann:s3cret@example.org:2121/pub?x=1"), L"ftp://ann:***@example.org:2121/pub?x=1"},
        {Text(L"WLnkURL", L"http://ann@example.org/a:b@c"), L"http://ann@example.org/a:b@c"},
        {Text(L"WLnkURL", L"mailto:ann:pw@example.org"), L"mailto:ann:***@example.org"},
        {Text(L"WLnkURL", L"http://example.org/"), L"http://example.org/"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.attr->GetName());
        EXPECT_EQ(ISAttrToText(c.attr), c.text);
    }
}

TEST_F(ISAttrTextTest, FormatISAttrAnswersOnlyForRegisteredKeys)
{
    std::wstring out = L"unchanged";
    EXPECT_FALSE(FormatISAttr(Num<CVQISAttrWord>(L"MpTr", 3), out));
    EXPECT_FALSE(FormatISAttr(Num<CVQISAttrWord>(L"MpYr", 3), out)) << "a year other than 0 keeps the plain form";
    EXPECT_TRUE(FormatISAttr(Num<CVQISAttrLong>(L"MpBtr", -1), out));
    EXPECT_EQ(out, L"-1 kbit/s");
}

TEST_F(ISAttrTextTest, TheFirstRegistrationForAKeyStays)
{
    std::shared_ptr<CVQISAttrFormatterI> before;
    ASSERT_TRUE(GetAttrFormatterRegistry().Find(L"FileSize", before));
    EXPECT_FALSE(GetAttrFormatterRegistry().Register(L"FileSize", std::make_shared<CISAttrFmtFileSizeImpl>()));
    std::shared_ptr<CVQISAttrFormatterI> after;
    ASSERT_TRUE(GetAttrFormatterRegistry().Find(L"FileSize", after));
    EXPECT_EQ(before, after);

    std::shared_ptr<CVQISAttrFormatterI> packed;
    ASSERT_TRUE(GetAttrFormatterRegistry().Find(L"PackedSz", packed));
    EXPECT_EQ(packed, before) << "one shared instance serves both size keys";
    EXPECT_FALSE(GetAttrFormatterRegistry().Find(L"filesize", packed));
}

TEST_F(ISAttrTextTest, AFormatterGivenAnotherTypeIsAnInternalError)
{
    const auto wrongType = Num<CVQISAttrDword>(L"FileSize", 5);
    try {
        ISAttrToText(wrongType);
        FAIL() << "expected an internal error";
    } catch (const CVQError& e) {
        EXPECT_EQ(e.GetCode(), E_FAIL);
    }
}

TEST_F(ISAttrTextTest, SearchResultValuesAsText)
{
    struct Case {
        RKGenSearch::Value value;
        std::wstring text;
    } cases[] = {
        {std::int64_t{42}, L"42"},
        {std::int64_t{-1}, L"18446744073709551615"},
        {RKGenSearch::STime{kFeb2009}, L"02/13/2009 23:31"},
        {RKGenSearch::STime{std::numeric_limits<std::int64_t>::max()}, L""},
        {std::wstring(L"note text"), L"note text"},
        {true, L"Yes"},
        {false, L"No"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GenSearchValueToText(c.value), c.text) << c.value.index();
}

} // namespace
