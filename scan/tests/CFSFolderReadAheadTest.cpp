#include "scan/drivers/fs/CFSFolderReadAhead.h"

#include "testsupport/ScopedTempDir.h"

#include "platform/win/Win32Error.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

namespace {

// The names and kinds of a listing, in its order.
std::vector<std::wstring> Describe(const CFSFolderListing& listing)
{
    std::vector<std::wstring> described;
    for (const CFSFolderListing::SEntry& entry : listing.GetEntries())
        described.push_back(entry.name + (entry.status ? L":" + std::to_wstring(entry.status->mode) : L":-"));
    return described;
}

class CFSFolderReadAheadTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir.Write("a/one.txt", "1");
        dir.Write("b/two.txt", "22");
        dir.Write("b/sub/three.txt", "333");
        dir.Write("c/four.txt", "4444");
        std::filesystem::create_directories(dir.Path() / "empty");
    }

    ScopedTempDir dir;
};

TEST_F(CFSFolderReadAheadTest, HandsOutEachAskedFolderOnceAsReadingItNowWould)
{
    CFSFolderReadAhead ahead;
    const std::vector<std::wstring> folders = {dir.WPath("a"), dir.WPath("b"), dir.WPath("empty"), dir.WPath("gone"),
                                               dir.WPath("c/four.txt")};
    for (const std::wstring& path : folders)
        ahead.Request(path);
    for (const std::wstring& path : folders) {
        CFSFolderListing expected;
        const HRESULT expectedResult = CFSFolderListing::Read(path, expected);
        CFSFolderListing listing;
        HRESULT result = S_OK;
        ASSERT_TRUE(ahead.Take(path, result, listing)) << path;
        EXPECT_EQ(result, expectedResult) << path;
        if (SUCCEEDED(expectedResult)) {
            EXPECT_EQ(listing.GetPath(), expected.GetPath());
            EXPECT_EQ(Describe(listing), Describe(expected)) << path;
        }
        // Once only: a step tried again reads the disk itself.
        EXPECT_FALSE(ahead.Take(path, result, listing)) << path;
    }
    CFSFolderListing listing;
    HRESULT result = S_OK;
    EXPECT_FALSE(ahead.Take(dir.WPath("b/sub"), result, listing));
}

TEST_F(CFSFolderReadAheadTest, TrailingSeparatorsNameTheSameFolder)
{
    CFSFolderReadAhead ahead;
    ahead.Request(dir.WPath("a"));
    ahead.Request(dir.WPath("b") + L"/");
    CFSFolderListing listing;
    HRESULT result = E_FAIL;
    EXPECT_TRUE(ahead.Take(dir.WPath("a") + L"//", result, listing));
    EXPECT_TRUE(ahead.Take(dir.WPath("b"), result, listing));
    EXPECT_EQ(result, S_OK);
    EXPECT_EQ(listing.GetPath(), dir.WPath("b"));
}

TEST_F(CFSFolderReadAheadTest, FoldersPassedByAreDropped)
{
    CFSFolderReadAhead ahead;
    for (const char* name : {"a", "b", "c"})
        ahead.Request(dir.WPath(name));
    CFSFolderListing listing;
    HRESULT result = E_FAIL;
    ASSERT_TRUE(ahead.Take(dir.WPath("b"), result, listing));
    EXPECT_EQ(result, S_OK);
    EXPECT_EQ(Describe(listing).size(), 2u);
    EXPECT_FALSE(ahead.Take(dir.WPath("a"), result, listing));
    ASSERT_TRUE(ahead.Take(dir.WPath("c"), result, listing));
    EXPECT_EQ(result, S_OK);
    ASSERT_EQ(listing.GetEntries().size(), 1u);
    EXPECT_EQ(listing.GetEntries()[0].name, L"four.txt");
}

TEST_F(CFSFolderReadAheadTest, ReadsAtMostTheBoundAheadYetHandsOutEveryFolderAskedFor)
{
    // More folders asked for than the worker may read ahead: the later ones are read when
    // the scan takes the earlier ones, or by the taker itself.
    CFSFolderReadAhead ahead;
    const std::size_t count = CFSFolderReadAhead::kMaxAhead * 2 + 3;
    for (std::size_t i = 0; i < count; ++i)
        ahead.Request(dir.WPath(i % 2 ? "a" : "b/sub"));
    for (std::size_t i = 0; i < count; ++i) {
        CFSFolderListing listing;
        HRESULT result = E_FAIL;
        ASSERT_TRUE(ahead.Take(dir.WPath(i % 2 ? "a" : "b/sub"), result, listing)) << i;
        EXPECT_EQ(result, S_OK);
        ASSERT_EQ(listing.GetEntries().size(), 1u);
        EXPECT_EQ(listing.GetEntries()[0].name, i % 2 ? L"one.txt" : L"three.txt");
    }
}

TEST_F(CFSFolderReadAheadTest, WorkersResumeAfterRestingAtTheBound)
{
    // A scan slower than the workers: they stop kMaxAhead ahead and go on once the scan has
    // taken enough, so every folder it takes was listed by a worker.
    CFSFolderReadAhead ahead;
    const std::size_t count = CFSFolderReadAhead::kMaxAhead * 3;
    for (std::size_t i = 0; i < count; ++i)
        ahead.Request(dir.WPath("a"));
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    for (std::size_t i = 0; i < count; ++i) {
        while (ahead.GetFoldersRead() <= i && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        ASSERT_GT(ahead.GetFoldersRead(), i) << "the workers stopped before folder " << i;
        EXPECT_LE(ahead.GetFoldersRead(), i + CFSFolderReadAhead::kMaxAhead);
        CFSFolderListing listing;
        HRESULT result = E_FAIL;
        ASSERT_TRUE(ahead.Take(dir.WPath("a"), result, listing)) << i;
        ASSERT_EQ(result, S_OK);
        ASSERT_EQ(listing.GetEntries().size(), 1u);
    }
    EXPECT_EQ(ahead.GetFoldersRead(), count);
}

TEST_F(CFSFolderReadAheadTest, GoesWithFoldersStillWaiting)
{
    for (int round = 0; round < 20; ++round) {
        CFSFolderReadAhead ahead;
        for (int i = 0; i < 50; ++i)
            ahead.Request(dir.WPath(i % 2 ? "a" : "b"));
        if (round % 2) {
            CFSFolderListing listing;
            HRESULT result = E_FAIL;
            EXPECT_TRUE(ahead.Take(dir.WPath("b"), result, listing));
        }
    }
}

} // namespace
