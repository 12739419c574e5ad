/*
 * Drives VariantChangeType through a table of source values and target types, checking the result
 * code in each row and the text where a string comes out. Two further conversions check the number
 * itself, and a second test pins down what VariantEqual treats as the same value.
 */
#include "platform/win/Variant.h"

#include <gtest/gtest.h>

#include <limits>

using namespace qbwin;

TEST(Variant, ChangeTypeTable)
{
    struct Case { VARIANT src; VARTYPE to; HRESULT hr; std::wstring text; };
    const Case cases[] = {
        {MakeVariantI4(-5), VT_BSTR, S_OK, L"-5"},
        {MakeVariantUI8(18446744073709551615ull), VT_BSTR, S_OK, L"18446744073709551615"},
        {MakeVariantBool(true), VT_BSTR, S_OK, L"True"},
        {MakeVariantBstr(L"42"), VT_I4, S_OK, L""},
        {MakeVariantBstr(L"4x2"), VT_I4, DISP_E_TYPEMISMATCH, L""},
        {MakeVariantI8(1ll << 40), VT_I4, DISP_E_OVERFLOW, L""},
        {MakeVariantI4(-1), VT_UI4, DISP_E_OVERFLOW, L""},
        {MakeVariantNull(), VT_I4, DISP_E_TYPEMISMATCH, L""},
        // Values no target can hold fail instead of converting into nonsense.
        {MakeVariantR8(std::numeric_limits<double>::quiet_NaN()), VT_I4, DISP_E_OVERFLOW, L""},
        {MakeVariantR8(std::numeric_limits<double>::quiet_NaN()), VT_UI8, DISP_E_OVERFLOW, L""},
        {MakeVariantR8(1e300), VT_R4, DISP_E_OVERFLOW, L""},
        {MakeVariantR8(1e300), VT_CY, DISP_E_OVERFLOW, L""},
        {MakeVariantR8(1e18), VT_I8, S_OK, L""},
    };
    for (const auto& c : cases) {
        VARIANT out;
        EXPECT_EQ(VariantChangeType(&out, &c.src, c.to), c.hr);
        // Only successful string rows have a text to compare. A numeric row such as 1e18 to VT_I8
        // checks the result code alone, which is why its text is empty.
        if (c.hr == S_OK && c.to == VT_BSTR) {
            EXPECT_EQ(out.bstrVal, c.text);
        }
    }
    VARIANT out;
    const VARIANT s = MakeVariantBstr(L"42");
    ASSERT_EQ(VariantChangeType(&out, &s, VT_I4), S_OK);
    EXPECT_EQ(out.lVal, 42);
    // 2.5 lies exactly between 2 and 3, so it tells this rounding rule from rounding half up,
    // which would give 3.
    const VARIANT r = MakeVariantR8(2.5);
    ASSERT_EQ(VariantChangeType(&out, &r, VT_I4), S_OK);
    EXPECT_EQ(out.lVal, 2); // rounds half to even
}

TEST(Variant, EqualityComparesContent)
{
    EXPECT_TRUE(VariantEqual(MakeVariantBytes({1, 2}), MakeVariantBytes({1, 2})));
    EXPECT_FALSE(VariantEqual(MakeVariantBytes({1, 2}), MakeVariantBytes({1, 3})));
    // Both hold the number 1, but VT_I4 and VT_UI4 differ, so the type counts as well as the
    // content.
    EXPECT_FALSE(VariantEqual(MakeVariantI4(1), MakeVariantUI4(1)));
}
