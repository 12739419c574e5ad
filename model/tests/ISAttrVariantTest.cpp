/*
 * Checks the conversions from an item attribute to an OLE VARIANT, from an attribute to the tagged
 * RKAttrVariant, and from the tagged value to a VARIANT. The first two are run both by passing a
 * visitor to Accept and through the helper function, since the two differ on null attributes: the
 * visitor answers false and leaves its target alone, while the helper writes a null form. Targets
 * are filled with a known value first, so that an untouched target can be told from a written one.
 * The fixture pins the time zone, on which the expected dates depend.
 */
#include "model/formatters/CISAttr2RKAttrVariant.h"
#include "model/formatters/CISAttr2Variant.h"
#include "model/formatters/ISAttrConvert.h"
#include "model/attributes/ISAttributes.h"
#include "testsupport/ScopedEnv.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <functional>
#include <limits>
#include <optional>

namespace {

// Attributes of every class, built the way a block read builds them.
CVQISAttributePtr Make(std::uint32_t type, const std::vector<std::uint8_t>& raw)
{
    return CreateISAttribute(L"K", type, raw.data(), static_cast<std::uint32_t>(raw.size()));
}

CVQISAttributePtr Text(const std::wstring& s)
{
    auto a = std::make_shared<CVQISAttrString>(L"K");
    a->SetValue(s);
    return a;
}

// The value type hangs on TAttr and cannot be deduced, so each call names the class and the
// literal converts to that class's own type.
template <typename TAttr>
CVQISAttributePtr Num(typename TAttr::ValueType v)
{
    auto a = std::make_shared<TAttr>(L"K");
    a->SetValue(v);
    return a;
}

class ISAttrVariantTest : public ::testing::Test {
private:
    // gtest builds a new fixture object for each test, so the zone is set before the body runs and
    // is held until the body has ended.
    ScopedEnv m_tz{"TZ", "UTC"};
};

// VT_I4 is not among the types the conversions are expected to produce, so the type alone already
// shows that a target was left as it was.
VARIANT Sentinel()
{
    VARIANT v;
    v.vt = VT_I4;
    v.lVal = 777;
    return v;
}

TEST_F(ISAttrVariantTest, VariantFormPerClass)
{
    // 2^40 + 3 does not fit in 32 bits; a conversion that cut it down would give 3.
    const std::uint64_t big = (1ull << 40) + 3;
    struct Case {
        const char* what;
        CVQISAttributePtr attr;
        bool answer;
        VARIANT expected; // Sentinel() where the target stays as it was
    } cases[] = {
        {"String", Text(L"héllo"), true, qbwin::MakeVariantBstr(L"héllo")},
        {"Byte", Num<CVQISAttrByte>(200), true, {}},
        {"Word", Num<CVQISAttrWord>(65535), true, {}},
        {"Dword", Num<CVQISAttrDword>(4000000000u), true, qbwin::MakeVariantUI4(4000000000u)},
        {"UInt64", Num<CVQISAttrUInt64>(big), true, qbwin::MakeVariantUI8(big)},
        {"Long", Num<CVQISAttrLong>(-5), false, Sentinel()},
        {"Date", Num<CVQISAttrDate>(1234567890), false, Sentinel()},
        {"Double", Num<CVQISAttrDouble>(2.5), false, Sentinel()},
        {"Boolean", Make(ISATTR_BOOLEAN, {1}), false, Sentinel()},
        {"BLOB", Make(ISATTR_BLOB, {1, 2}), false, Sentinel()},
    };
    // Fills the Byte and Word rows, which start out empty in the table. The indexes are row
    // positions, so a row inserted above them means changing these lines too.
    cases[1].expected.vt = VT_UI1;
    cases[1].expected.bVal = 200;
    cases[2].expected.vt = VT_UI2;
    cases[2].expected.uiVal = 65535;

    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh sentinel for each row; otherwise the result of the row before could pass for a
        // missing write.
        VARIANT out = Sentinel();
        CISAttr2Variant visitor(&out);
        EXPECT_EQ(c.attr->Accept(visitor), c.answer);
        EXPECT_TRUE(qbwin::VariantEqual(out, c.expected)) << "vt " << out.vt;
        EXPECT_EQ(out.vt, c.expected.vt);

        VARIANT viaHelper = Sentinel();
        // S_OK is expected for the Long, Date, Double, Boolean and BLOB rows as well, where the
        // target keeps VT_I4. The result code therefore does not tell a caller whether a value was
        // written.
        EXPECT_EQ(ISAttrToVariant(c.attr, &viaHelper), S_OK);
        EXPECT_EQ(viaHelper.vt, c.expected.vt);
    }
}

TEST_F(ISAttrVariantTest, NullValuesGiveVtNullThroughTheHelperAndNothingThroughTheVisitor)
{
    // Codes 0 to 9 are the types the factory knows; created without data, each gives a null
    // attribute.
    for (std::uint32_t type = 0; type <= 9; ++type) {
        SCOPED_TRACE(type);
        auto attr = CreateISAttribute(L"K", type);
        VARIANT out = Sentinel();
        CISAttr2Variant visitor(&out);
        EXPECT_FALSE(attr->Accept(visitor));
        EXPECT_EQ(out.vt, VT_I4);
        EXPECT_EQ(out.lVal, 777);

        // The target still holds the sentinel here, so VT_NULL can only come from the helper.
        EXPECT_EQ(ISAttrToVariant(attr, &out), S_OK);
        EXPECT_EQ(out.vt, VT_NULL);
    }
}

TEST_F(ISAttrVariantTest, TaggedFormPerClass)
{
    // -1.5 equals none of the expected values, so even the Double row, which uses the same
    // alternative, shows whether its target was written.
    const RKAttrVariant untouched = -1.5;
    struct Case {
        const char* what;
        CVQISAttributePtr attr;
        bool answer;
        // Built by index because a bare literal such as 7 does not say which of the integer
        // alternatives is meant.
        RKAttrVariant expected;
    } cases[] = {
        {"String", Text(L"abc"), true, RKAttrVariant(std::in_place_index<RKAV_TEXT>, L"abc")},
        {"Date", Num<CVQISAttrDate>(-86400), true, RKAttrVariant(std::in_place_index<RKAV_TIME>, -86400)},
        {"Double", Num<CVQISAttrDouble>(2.5), true, RKAttrVariant(std::in_place_index<RKAV_DOUBLE>, 2.5)},
        {"Byte", Num<CVQISAttrByte>(7), true, RKAttrVariant(std::in_place_index<RKAV_UINT8>, 7)},
        {"Word", Num<CVQISAttrWord>(300), true, RKAttrVariant(std::in_place_index<RKAV_UINT16>, 300)},
        {"Dword", Num<CVQISAttrDword>(70000), true, RKAttrVariant(std::in_place_index<RKAV_UINT32>, 70000)},
        {"UInt64", Num<CVQISAttrUInt64>(1ull << 63), true,
         RKAttrVariant(std::in_place_index<RKAV_UINT64>, 1ull << 63)},
        {"Long", Num<CVQISAttrLong>(3), false, untouched},
        {"Boolean", Make(ISATTR_BOOLEAN, {1}), false, untouched},
        {"BLOB", Make(ISATTR_BLOB, {1}), false, untouched},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        RKAttrVariant out = untouched;
        CISAttr2RKAttrVariant visitor(&out);
        EXPECT_EQ(c.attr->Accept(visitor), c.answer);
        EXPECT_EQ(out.index(), c.expected.index());
        EXPECT_TRUE(out == c.expected);

        // A text target of another length is reused, not mixed with the old text.
        RKAttrVariant viaHelper(std::in_place_index<RKAV_TEXT>, L"a much longer previous text");
        // The helper says whether it converted, so that no caller takes the old value.
        EXPECT_EQ(ISAttrToRKAttrVariant(c.attr, viaHelper), c.answer);
        if (c.answer) {
            EXPECT_TRUE(viaHelper == c.expected);
        } else {
            // Without a conversion the helper leaves the earlier text alternative in place, and
            // its false answer is the caller's only sign of that.
            EXPECT_EQ(viaHelper.index(), RKAV_TEXT);
        }
    }
}

TEST_F(ISAttrVariantTest, NullValuesGiveTheNullAlternative)
{
    for (std::uint32_t type = 0; type <= 9; ++type) {
        auto attr = CreateISAttribute(L"K", type);
        // The exact type of the literal selects the 64-bit alternative, so an unchanged index
        // afterwards shows that the visitor wrote nothing.
        RKAttrVariant out = std::uint64_t{5};
        CISAttr2RKAttrVariant visitor(&out);
        EXPECT_FALSE(attr->Accept(visitor)) << type;
        EXPECT_EQ(out.index(), RKAV_UINT64);
        ISAttrToRKAttrVariant(attr, out);
        EXPECT_EQ(out.index(), RKAV_NULL) << type;
    }
}

TEST_F(ISAttrVariantTest, TaggedValueToVariantPerAlternative)
{
    // The two extreme 64-bit times lie far outside the range of calendar dates and are expected to
    // come out as date 0.0 instead of failing. In the row with 86400 + 43200 seconds, one and a
    // half days are added to day 25569, which gives 25570.5.
    struct Case {
        RKAttrVariant value;
        VARIANT expected;
    } cases[] = {
        {RKAttrVariant(std::in_place_index<RKAV_UINT64>, 1ull << 50), qbwin::MakeVariantUI8(1ull << 50)},
        {RKAttrVariant(std::in_place_index<RKAV_UINT8>, 9), {}},
        {RKAttrVariant(std::in_place_index<RKAV_UINT16>, 60000), {}},
        {RKAttrVariant(std::in_place_index<RKAV_UINT32>, 4000000000u), qbwin::MakeVariantUI4(4000000000u)},
        {RKAttrVariant(std::in_place_index<RKAV_DOUBLE>, 0.25), qbwin::MakeVariantR8(0.25)},
        // 1970-01-01 00:00 local (UTC here) is OLE day 25569; 1970-01-02 12:00 is 25570.5.
        {RKAttrVariant(std::in_place_index<RKAV_TIME>, 0), qbwin::MakeVariantDate(25569.0)},
        {RKAttrVariant(std::in_place_index<RKAV_TIME>, 86400 + 43200), qbwin::MakeVariantDate(25570.5)},
        {RKAttrVariant(std::in_place_index<RKAV_TIME>, std::numeric_limits<std::int64_t>::max()),
         qbwin::MakeVariantDate(0.0)},
        {RKAttrVariant(std::in_place_index<RKAV_TIME>, std::numeric_limits<std::int64_t>::min()),
         qbwin::MakeVariantDate(0.0)},
        {RKAttrVariant(std::in_place_index<RKAV_TEXT>, L"t"), qbwin::MakeVariantBstr(L"t")},
        {RKAttrVariant(std::in_place_index<RKAV_FLAG>, true), {}},
        {RKAttrVariant(std::in_place_index<RKAV_FLAG>, false), {}},
        {RKAttrVariant(std::in_place_index<RKAV_NULL>), qbwin::MakeVariantNull()},
    };
    // Rows 1, 2, 10 and 11 are completed by position, so these indexes must follow any change in
    // the order of the table.
    cases[1].expected.vt = VT_UI1;
    cases[1].expected.bVal = 9;
    cases[2].expected.vt = VT_UI2;
    cases[2].expected.uiVal = 60000;
    cases[10].expected.vt = VT_BOOL;
    // VARIANT_TRUE is -1, not 1, so a flag has to be mapped and not copied as a number.
    cases[10].expected.boolVal = VARIANT_TRUE;
    cases[11].expected.vt = VT_BOOL;
    cases[11].expected.boolVal = VARIANT_FALSE;

    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(i);
        // No sentinel is needed, because every alternative, the null one included, is expected to
        // write the target.
        VARIANT out;
        RKAttrVariantToVariant(cases[i].value, &out);
        EXPECT_EQ(out.vt, cases[i].expected.vt);
        EXPECT_TRUE(qbwin::VariantEqual(out, cases[i].expected));
        if (out.vt == VT_BOOL) {
            EXPECT_EQ(out.boolVal, cases[i].expected.boolVal);
        }
    }
}

} // namespace
