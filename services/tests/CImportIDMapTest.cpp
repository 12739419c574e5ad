// The import's map of file ids to catalogue ids: what goes in comes out through every
// growth of the table (from nothing or from room made beforehand), a second entry of an id is
// refused, and ids never added are not found.

#include "services/exchange/xml/CImportIDMap.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

void ExpectKeepsEveryPair(CImportIDMap& map)
{
    // Dense ids, ids that share their low bits and the largest id a file may give.
    const ULONGLONG kLargest = 0x7FFFFFFFFFFFFFFFull;
    std::vector<ULONGLONG> ids;
    for (ULONGLONG i = 0; i < 5000; ++i)
        ids.push_back(i);
    for (ULONGLONG i = 1; i <= 3000; ++i)
        ids.push_back(i << 32);
    ids.push_back(kLargest);
    for (std::size_t i = 0; i < ids.size(); ++i)
        ASSERT_TRUE(map.Add(ids[i], 1000000 + i)) << ids[i];
    EXPECT_EQ(map.Size(), ids.size());

    for (std::size_t i = 0; i < ids.size(); ++i) {
        ULONGLONG found = 0;
        ASSERT_TRUE(map.Find(ids[i], found)) << ids[i];
        EXPECT_EQ(found, 1000000 + i);
    }
    EXPECT_FALSE(map.Add(7, 1));
    EXPECT_FALSE(map.Add(kLargest, 1));
    ULONGLONG found = 0;
    ASSERT_TRUE(map.Find(7, found));
    EXPECT_EQ(found, 1000007u);
    EXPECT_EQ(map.Size(), ids.size());

    for (const ULONGLONG absent : {ULONGLONG(5000), ULONGLONG(3001) << 32, (ULONGLONG(1) << 32) + 1, ULONGLONG(~0ull)})
        EXPECT_FALSE(map.Contains(absent)) << absent;
}

} // namespace

TEST(CImportIDMapTest, KeepsEveryPairThroughGrowthAndRefusesASecondEntry)
{
    // Room for none, for fewer ids than come, and for more.
    for (const std::size_t reserved : {std::size_t{0}, std::size_t{100}, std::size_t{20000}}) {
        SCOPED_TRACE(reserved);
        CImportIDMap map;
        map.Reserve(reserved);
        ExpectKeepsEveryPair(map);
    }
    EXPECT_FALSE(CImportIDMap().Contains(0));
}
