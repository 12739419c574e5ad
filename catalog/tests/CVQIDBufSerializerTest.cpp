/*
 * Checks the byte form of an ID list and its reading back. The form is a 32-bit code 4, a 32-bit
 * length in bytes, then each ID in 8 bytes, all little-endian.
 */
#include "catalog/items/CVQIDBufSerializer.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

std::vector<BYTE> Save(const std::vector<std::uint64_t>& ids)
{
    std::vector<BYTE> bytes;
    // The temporary refers to the caller's vector, which outlives this statement.
    CVQIDBufSerializer(ids).SaveTo(bytes);
    return bytes;
}

} // namespace

TEST(IDBufSerializer, GoldenBlobs)
{
    EXPECT_EQ(Save({}), (std::vector<BYTE>{0x04, 0, 0, 0, 0, 0, 0, 0}));
    const std::vector<BYTE> two = {0x04, 0, 0, 0, 0x10, 0, 0, 0,            // code 4, 16 bytes
                                   0x05, 0, 0, 0, 0, 0, 0, 0,               // 5
                                   0, 0, 0, 0, 0, 0x01, 0, 0};              // 2^40
    EXPECT_EQ(Save({5, std::uint64_t{1} << 40}), two);

    CVQIDBufSerializer loaded;
    ASSERT_TRUE(loaded.LoadFrom(two.data(), two.size()));
    EXPECT_EQ(loaded.GetIDs(), (std::vector<std::uint64_t>{5, std::uint64_t{1} << 40}));
}

TEST(IDBufSerializer, RefersToTheCallersListUntilItLoads)
{
    std::vector<std::uint64_t> children = {7, 8};
    CVQIDBufSerializer ref(children);
    children.push_back(9);
    // Three, not two: the ID appended after construction is seen because the list was not copied.
    EXPECT_EQ(ref.GetIDs().size(), 3u);
    // One ID in 8 bytes, 0x2A being 42; loading switches the serializer to a list of its own.
    const std::vector<BYTE> one = {0x04, 0, 0, 0, 0x08, 0, 0, 0, 0x2A, 0, 0, 0, 0, 0, 0, 0};
    ASSERT_TRUE(ref.LoadFrom(one.data(), one.size()));
    EXPECT_EQ(ref.GetIDs(), (std::vector<std::uint64_t>{42}));
    EXPECT_EQ(children.size(), 3u); // the caller's list is never written
}

TEST(IDBufSerializer, MalformedBlobsAreRefusedAndLeaveTheListAlone)
{
    struct SCase {
        const char* what;
        std::vector<BYTE> bytes;
    };
    // In the last case 0xFFFFFFF8 is a multiple of 8, and adding the 8 header bytes in 32 bits
    // would wrap to 0, so a careless bounds check would accept it.
    const SCase cases[] = {
        {"empty", {}},
        {"short header", {0x04, 0, 0, 0, 0, 0, 0}},
        {"code not 4", {0x05, 0, 0, 0, 0, 0, 0, 0}},
        {"length not a multiple of 8", {0x04, 0, 0, 0, 0x04, 0, 0, 0, 1, 2, 3, 4}},
        {"length past the data", {0x04, 0, 0, 0, 0x10, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0}},
        {"length that overruns the frame", {0x04, 0, 0, 0, 0xF8, 0xFF, 0xFF, 0xFF, 1, 0, 0, 0, 0, 0, 0, 0}},
    };
    for (const SCase& c : cases) {
        CVQIDBufSerializer list;
        // A known entry shows that a refused load neither clears nor partly fills the list.
        list.Append(99);
        EXPECT_FALSE(list.LoadFrom(c.bytes.data(), c.bytes.size())) << c.what;
        EXPECT_EQ(list.GetIDs(), (std::vector<std::uint64_t>{99})) << c.what;
    }
}
