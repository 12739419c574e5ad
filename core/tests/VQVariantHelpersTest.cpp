/*
 * Checks reading and narrowing of integer variants, and look-ups in constant tables that end with
 * a marker entry. The variant helpers accept certain integer types and report the rest by
 * returning false, leaving the output as it was. The table helpers scan until they meet the end
 * marker.
 */
#include "core/text/VQTableLookup.h"
#include "core/text/VQVariantHelpers.h"

#include <gtest/gtest.h>

TEST(VQVariantHelpers, Int64Reads)
{
    std::int64_t value = 0;
    EXPECT_TRUE(VariantToInt64(qbwin::MakeVariantUI4(0xFFFFFFFFu), value));
    EXPECT_EQ(value, 0xFFFFFFFFll); // zero-extended
    EXPECT_TRUE(VariantToInt64(qbwin::MakeVariantI8(INT64_MIN), value));
    EXPECT_EQ(value, INT64_MIN);
    value = 5;
    // A signed 32-bit variant is refused although the unsigned one above is accepted.
    EXPECT_FALSE(VariantToInt64(qbwin::MakeVariantI4(-1), value));
    EXPECT_EQ(value, 5);

    // The comparison is on the 64 bits: -1 and the largest unsigned value both have every bit set.
    EXPECT_TRUE(VariantInt64Equal(qbwin::MakeVariantI8(-1), qbwin::MakeVariantUI8(UINT64_MAX)));
    EXPECT_FALSE(VariantInt64Equal(qbwin::MakeVariantI8(1), qbwin::MakeVariantI8(2)));
    // Equal values are not enough; the 32-bit type makes the answer false.
    EXPECT_FALSE(VariantInt64Equal(qbwin::MakeVariantI4(1), qbwin::MakeVariantI4(1)));
}

TEST(VQVariantHelpers, NarrowingKeepsTheLowWordAndTheSign)
{
    VARIANT out;
    // The low 32 bits of 0x1FFFFFFFE are 0xFFFFFFFE, which is -2 when signed. Below, 0x100000007
    // leaves 7 and stays unsigned.
    ASSERT_TRUE(VariantInt64ToInt32(qbwin::MakeVariantI8(0x1FFFFFFFEll), out));
    EXPECT_EQ(out.vt, VT_I4);
    EXPECT_EQ(out.lVal, -2);
    ASSERT_TRUE(VariantInt64ToInt32(qbwin::MakeVariantUI8(0x100000007ull), out));
    EXPECT_EQ(out.vt, VT_UI4);
    EXPECT_EQ(out.ulVal, 7u);
    VARIANT untouched = qbwin::MakeVariantBstr(L"keep");
    EXPECT_FALSE(VariantInt64ToInt32(qbwin::MakeVariantR8(1.0), untouched));
    EXPECT_EQ(untouched.vt, VT_BSTR);
    EXPECT_EQ(untouched.bstrVal, L"keep");

    VARIANT v = qbwin::MakeVariantUI8(9);
    VariantClearEx(v);
    EXPECT_EQ(v.vt, VT_EMPTY);
    // Clearing resets the type and also empties the string the variant held.
    v = qbwin::MakeVariantBstr(L"text");
    VariantClearEx(v);
    EXPECT_EQ(v.vt, VT_EMPTY);
    EXPECT_TRUE(v.bstrVal.empty());
}

TEST(VQTableLookup, KeyAndNameTables)
{
    // The entry with key -1 ends the table, so -1 cannot be looked up. Key 9 is listed but its
    // value of -1 means it has none, and it is reported as not found.
    const SKeyTableEntry keys[] = {{8, 0x10003}, {9, -1}, {0x2B, 0x1000A}, {-1, -1}};
    struct Case {
        std::int32_t key;
        bool found;
        std::int32_t value;
    } cases[] = {{8, true, 0x10003}, {0x2B, true, 0x1000A}, {9, false, 0}, {7, false, 0}, {-1, false, 0}};
    for (const Case& c : cases) {
        std::int32_t value = 0;
        EXPECT_EQ(LookupValueByKey(c.key, keys, value), c.found) << c.key;
        EXPECT_EQ(value, c.value) << c.key;
    }

    // The null name ends this table, not the id, which lets 0 serve as an ordinary id.
    const SNameTableEntry names[] = {{2, L"Removable Disk"}, {0, L"Unknown"}, {0, nullptr}};
    const wchar_t* name = nullptr;
    EXPECT_TRUE(LookupNameById(0, names, name));
    EXPECT_STREQ(name, L"Unknown");
    EXPECT_FALSE(LookupNameById(7, names, name));
}
