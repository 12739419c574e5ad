/*
 * Drives a cache built for 1024 entries and records what it writes back as pairs of id and change
 * bits. Entries go in with a mask of unsaved bits, and the callback receives an item with its mask
 * on eviction, replacement or WriteDirty. Whether an entry may be evicted depends on who else
 * holds the item, so the tests control that through the pointers they keep or let go.
 */
#include "catalog/items/CISCacheBase.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct SWrite {
    ULONGLONG id;
    DWORD bits;
    bool operator==(const SWrite&) const = default;
};

class CacheTest : public ::testing::Test {
protected:
    CISCacheBase cache{1024, [this](const CVQISImplExPtr& item, DWORD bits) {
                           writes.push_back({item->GetID(), bits});
                       }};
    std::vector<SWrite> writes;

    static CVQISImplExPtr Item(ULONGLONG id)
    {
        auto item = std::make_shared<CVQISImplEx>();
        item->SetID(id);
        return item;
    }
    // Adds items first..last that nobody else holds.
    void AddFree(ULONGLONG first, ULONGLONG last, DWORD mask = 0)
    {
        // The item is a temporary, so after Add the cache is left as its sole owner and may evict
        // it.
        for (ULONGLONG id = first; id <= last; ++id)
            ASSERT_EQ(cache.Add(id, Item(id), mask), S_OK);
    }
};

} // namespace

TEST_F(CacheTest, The1025thAddEvictsAndWritesTheOldestDirtyEntryEvenWhenRecentlyUsed)
{
    ASSERT_EQ(cache.Add(1, Item(1), 0x1C7), S_OK);
    AddFree(2, 1024);
    EXPECT_EQ(cache.GetStats().count, 1024u);
    CVQISImplExPtr seen;
    ASSERT_TRUE(cache.Lookup(1, seen)); // a look-up does not make an entry younger
    // Without this the test itself would hold item 1, and a held item is not evicted.
    seen.reset();
    EXPECT_TRUE(writes.empty());

    // This makes 1025 entries, one over the limit, so just the oldest goes, with the full mask it
    // was added with.
    AddFree(1025, 1025);
    EXPECT_EQ(cache.GetStats().count, 1024u);
    EXPECT_FALSE(cache.Contains(1));
    EXPECT_EQ(writes, (std::vector<SWrite>{{1, 0x1C7}}));
}

TEST_F(CacheTest, HeldItemsAreNeverEvicted)
{
    std::vector<CVQISImplExPtr> held;
    for (ULONGLONG id = 1; id <= 1100; ++id) {
        held.push_back(Item(id));
        ASSERT_EQ(cache.Add(id, held.back(), 0x004), S_OK);
    }
    EXPECT_EQ(cache.GetStats().count, 1100u);
    EXPECT_TRUE(writes.empty());
    held.erase(held.begin(), held.begin() + 200); // the 200 oldest become free
    // Letting go of the items evicts nothing by itself; the next Add brings the count down.
    AddFree(2000, 2000);
    EXPECT_EQ(cache.GetStats().count, 1024u);
    EXPECT_FALSE(cache.Contains(1));
    EXPECT_TRUE(cache.Contains(201));
    EXPECT_EQ(writes.size(), 77u); // 1101 entries less 1024, all dirty
}

// Entries found held wait apart from the others; they are still written, removed, replaced
// and, once let go, evicted oldest first.
TEST_F(CacheTest, EntriesFoundHeldAreWrittenRemovedReplacedAndLaterEvicted)
{
    std::vector<CVQISImplExPtr> held;
    for (ULONGLONG id = 1; id <= 1100; ++id) {
        held.push_back(Item(id));
        ASSERT_EQ(cache.Add(id, held.back(), 0x004), S_OK);
    }
    // Entry 5 is dirty, but removing it discards its mark: no write for it appears below.
    cache.Remove(5);
    EXPECT_FALSE(cache.Contains(5));
    // The old object is written with its own mark before the new one takes its place, and the new
    // entry counts as the youngest.
    ASSERT_EQ(cache.Add(6, Item(6), 0x002), S_OK); // another object of the id
    EXPECT_EQ(writes, (std::vector<SWrite>{{6, 0x004}}));
    writes.clear();
    cache.WriteDirty();
    // 1100 entries less the removed 5.
    ASSERT_EQ(writes.size(), 1099u);
    EXPECT_EQ(writes.front(), (SWrite{1, 0x004}));
    EXPECT_EQ(writes.back(), (SWrite{6, 0x002})); // the youngest entry now
    writes.clear();

    held.clear();
    // 1099 entries and one more make 1100, so 76 go: 1 to 4 and 7 to 78. Entry 6 stays because
    // replacing it made it young.
    AddFree(2000, 2000);
    EXPECT_EQ(cache.GetStats().count, 1024u);
    EXPECT_FALSE(cache.Contains(1));
    EXPECT_TRUE(cache.Contains(2000));
    EXPECT_TRUE(cache.Contains(6));
    EXPECT_TRUE(writes.empty()); // written above, nothing left to write
}

TEST_F(CacheTest, RemoveKeepsTheOtherEntriesMarks)
{
    AddFree(1, 3, 0);
    EXPECT_TRUE(cache.MarkDirty(1, 0x002));
    EXPECT_TRUE(cache.MarkDirty(2, 0x004));
    cache.Remove(2);
    cache.WriteDirty();
    EXPECT_EQ(writes, (std::vector<SWrite>{{1, 0x002}}));
    // A start value other than 0 shows that GetEntry really filled the mask in.
    DWORD mask = 99;
    ASSERT_TRUE(cache.GetEntry(1, nullptr, &mask));
    EXPECT_EQ(mask, 0u);
}

TEST_F(CacheTest, AnItemHeldAcrossRemoveAllComesBackWithItsMark)
{
    auto held = Item(5);
    ASSERT_EQ(cache.Add(5, held, 0), S_OK);
    AddFree(6, 6);
    cache.RemoveAll();
    EXPECT_EQ(cache.GetStats().count, 0u);
    // The entry is gone from the count, but the object lives on through held, so it can still take
    // a mark and be written.
    EXPECT_TRUE(cache.MarkDirty(5, 0x040));
    EXPECT_FALSE(cache.MarkDirty(6, 0x040)); // nobody holds it: nothing carries the mark
    cache.WriteDirty();
    EXPECT_EQ(writes, (std::vector<SWrite>{{5, 0x040}}));
    CVQISImplExPtr again;
    ASSERT_TRUE(cache.Lookup(5, again));
    EXPECT_EQ(again, held);
}

TEST_F(CacheTest, StatisticsCountHitsAndMissesUntilRemoveAll)
{
    CVQISImplExPtr item;
    EXPECT_FALSE(cache.Lookup(1, item));
    AddFree(1, 1);
    EXPECT_TRUE(cache.Lookup(1, item));
    auto stats = cache.GetStats();
    EXPECT_EQ(stats.hits, 1u);
    EXPECT_EQ(stats.misses, 1u);
    // The limit given as 1024 is reported as 1023.
    EXPECT_EQ(stats.maxEntries, 1023u);
    cache.RemoveAll();
    stats = cache.GetStats();
    EXPECT_EQ(stats.hits + stats.misses, 0u);
}
