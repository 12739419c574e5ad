/*
 * Feeds hand-written text to VQ7zz::ParseSltListing and checks the entries that come back. The
 * first test follows a well-formed listing field by field. The second passes damaged listings and
 * then a long one, checking how many entries survive and that bad values come back absent instead
 * of wrong.
 */
#include "database/archives/internal/VQ7zzTool.h"

#include <gtest/gtest.h>

TEST(VQ7zzTool, ParsesTheTechnicalListing)
{
    const std::string text = "7-Zip 22.01 (x64)\n\nListing archive: /tmp/x.7z\n\n--\nPath = /tmp/x.7z\nType = 7z\n"
                             "Physical Size = 300\n\n----------\n"
                             "Path = docs\nFolder = +\nSize = 0\nModified = 2010-01-01 10:00:00.0000000\n"
                             "Attributes = D drwxr-xr-x\n\n"
                             "Path = docs/readme.txt\nFolder = -\nSize = 1234\nPacked Size = 99\n"
                             "Modified = 2010-01-01 10:00:00.1234567\nAttributes = A -rw-r--r--\nEncrypted = +\n\n";
    // The block above the dashed line also has a Path, yet only the two blocks below it count. In
    // the second, docs/readme.txt comes back with a backslash, and the letter A becomes attribute
    // bit 0x20.
    const auto entries = VQ7zz::ParseSltListing(text);
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].path, L"docs");
    EXPECT_TRUE(entries[0].isDir);
    EXPECT_EQ(entries[1].path, L"docs\\readme.txt");
    EXPECT_FALSE(entries[1].isDir);
    EXPECT_TRUE(entries[1].encrypted);
    // With value_or(0), a size that was not parsed fails the comparison instead of throwing.
    EXPECT_EQ(entries[1].size.value_or(0), 1234u);
    EXPECT_EQ(entries[1].packedSize.value_or(0), 99u);
    EXPECT_TRUE(entries[1].mTime.has_value());
    EXPECT_EQ(entries[1].attributes.value_or(0), 0x20u);
}

TEST(VQ7zzTool, DamagedListingsGiveFewerEntriesNeverGarbage)
{
    const std::string sep = "x\n----------\n";
    struct Case {
        std::string text;
        std::size_t count;
    } cases[] = {
        {"", 0},
        {"Path = a\n", 0},                                        // no separator: only the archive's block
        {sep + "Size = 5\n\n", 0},                                // no path
        {sep + "Path = a\nSize = 99999999999999999999999\n", 1},  // a size that overflows is dropped
        {sep + "Path = a\nModified = 2010-13-45 99:99:99\n", 1},   // an impossible date is dropped
        {sep + "Path = a\nModified = 20\n" + std::string(5000, '=') + "\n", 1},
        {sep + std::string(3, '\0') + "\nPath = b\n", 1},
    };
    for (const auto& c : cases) {
        const auto entries = VQ7zz::ParseSltListing(c.text);
        EXPECT_EQ(entries.size(), c.count);
        for (const auto& e : entries) {
            // Holds for every row: an entry whose size or date is unusable is kept, with that
            // field empty.
            EXPECT_FALSE(e.size.has_value());
            EXPECT_FALSE(e.mTime.has_value());
        }
    }
    std::string many = sep;
    for (int i = 0; i < 100; ++i)
        many += "Path = f" + std::to_string(i) + "\n\n";
    // The second argument caps the result: 100 blocks are offered and 10 entries come back.
    EXPECT_EQ(VQ7zz::ParseSltListing(many, 10).size(), 10u);
}
