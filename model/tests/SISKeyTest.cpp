/*
 * Checks a key made of a 64-bit id and a 32-bit extra word. Both words count in the null test, in
 * equality and in the hash, which is what lets the key work in hash containers.
 */
#include "model/item/SISKey.h"

#include <gtest/gtest.h>

#include <unordered_set>

namespace {

TEST(SISKey, NullAndEqualityTakeBothWords)
{
    SISKey cleared(5, 6);
    cleared.Clear();
    EXPECT_TRUE(cleared.IsNull());
    SISKey extraOnly(0, 1);
    EXPECT_FALSE(extraOnly.IsNull());
    EXPECT_TRUE(extraOnly.IsNotEqual(cleared));

    SISKey a(42, 0), b(42, 1);
    EXPECT_FALSE(a.IsEqual(b));
    EXPECT_NE(a.Hash(), b.Hash());
    b.SetExtra(0);
    EXPECT_TRUE(a.IsEqual(b));
    // Reset returns 0 and clears the key, which held id 42 until then.
    EXPECT_EQ(b.Reset(), 0);
    EXPECT_TRUE(b.IsNull());
}

TEST(SISKey, HashIsCrc32OfExtraThenId)
{
    // Reference values: CRC-32 of the 12 little-endian bytes (extra word, then id).
    struct Case {
        LONGLONG id;
        DWORD extra;
        DWORD crc;
    };
    // For the last case the hashed bytes are 07 00 00 00 and then 08 07 06 05 04 03 02 01.
    const Case cases[] = {
        {0, 0, 0x7bd5c66fu},
        {1, 0, 0xb77fc6f1u},
        {1, 1, 0x2cda8a9eu},
        {0x0102030405060708LL, 7, 0xcfa31dacu},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SISKey(c.id, c.extra).Hash(), c.crc) << c.id << "/" << c.extra;
}

TEST(SISKey, MakeArrayLeavesOneKey)
{
    SISKeyArray keys{{1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}};
    MakeSISKeyArray(SISKey(9, 0), keys);
    ASSERT_EQ(keys.size(), 1u);
    EXPECT_EQ(keys[0], SISKey(9, 0));

    SISKeyArray empty;
    MakeSISKeyArray(SISKey(3, 0), empty);
    EXPECT_EQ(empty, (SISKeyArray{{3, 0}}));
}

// The repeated {1, 0} is dropped, while {1, 1} stays as a key of its own.
TEST(SISKey, WorksAsHashMapKey)
{
    std::unordered_set<SISKey, SISKeyHash> set{{1, 0}, {1, 1}, {1, 0}};
    EXPECT_EQ(set.size(), 2u);
    EXPECT_EQ(set.count(SISKey(1, 1)), 1u);
}

} // namespace
