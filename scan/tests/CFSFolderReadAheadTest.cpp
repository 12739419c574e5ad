/*
 * Exercises two helpers that work ahead of a scan on background threads: one lists folders, the
 * other lists archives. The test thread plays the scan, calling Request for paths in order and
 * then Take for each; Take either hands over a finished result or returns false, leaving the work
 * to the caller. Taking a path drops those asked for before it, so the order of calls matters. The
 * archive tests count listings in atomics, because their listers run on worker threads.
 */
#include "scan/drivers/archives/CArchiveListAhead.h"
#include "scan/drivers/fs/CFSFolderReadAhead.h"

#include "testsupport/ScopedTempDir.h"
#include "testsupport/database/ArchiveTestFiles.h"

#include "database/archives/C7ZStorageImpl.h"
#include "database/archives/CRKGetPasswordNoUIImpl.h"

#include "platform/win/Win32Error.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace {

// The names and kinds of a listing, in its order.
std::vector<std::wstring> Describe(const CFSFolderListing& listing)
{
    std::vector<std::wstring> described;
    // An entry may lack a status, so that is checked before its mode is read and shown as "-".
    for (const CFSFolderListing::SEntry& entry : listing.GetEntries())
        described.push_back(entry.name + (entry.status ? L":" + std::to_wstring(entry.status->mode) : L":-"));
    return described;
}

// Builds a small tree with known contents. The tree is a member of the fixture, so it outlives the
// read-ahead objects, which are locals of the test bodies.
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
    // The last two paths cannot be listed as folders: one does not exist and one is a file. They
    // check that failures are passed on too.
    const std::vector<std::wstring> folders = {dir.WPath("a"), dir.WPath("b"), dir.WPath("empty"), dir.WPath("gone"),
                                               dir.WPath("c/four.txt")};
    for (const std::wstring& path : folders)
        ahead.Request(path);
    for (const std::wstring& path : folders) {
        CFSFolderListing expected;
        const HRESULT expectedResult = CFSFolderListing::Read(path, expected);
        CFSFolderListing listing;
        HRESULT result = S_OK;
        // Two answers are separate here: the return value says whether the path was waiting,
        // result says how reading it went. A missing folder therefore gives true with the same
        // error as a direct read.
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
    // Asking for "b" does not ask for the folders below it.
    EXPECT_FALSE(ahead.Take(dir.WPath("b/sub"), result, listing));
}

TEST_F(CFSFolderReadAheadTest, TrailingSeparatorsNameTheSameFolder)
{
    CFSFolderReadAhead ahead;
    ahead.Request(dir.WPath("a"));
    ahead.Request(dir.WPath("b") + L"/");
    CFSFolderListing listing;
    // Starting from a failure code proves that the S_OK below was set by Take.
    HRESULT result = E_FAIL;
    EXPECT_TRUE(ahead.Take(dir.WPath("a") + L"//", result, listing));
    EXPECT_TRUE(ahead.Take(dir.WPath("b"), result, listing));
    EXPECT_EQ(result, S_OK);
    // The listing reports the path without the separator that the request carried.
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
    // The two entries are two.txt and the folder sub.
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
    // The same two paths alternate many times, so equal requests must be kept apart. If Take
    // matched a later duplicate instead of the earliest, the ones between would be dropped and the
    // loop would run short.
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
    // One deadline covers the whole loop, so stalled workers make the test fail instead of hang.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    for (std::size_t i = 0; i < count; ++i) {
        // Before folder i is taken, i + 1 folders must have been read; otherwise the taker might
        // list it itself and hide a worker that never resumed.
        while (ahead.GetFoldersRead() <= i && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        ASSERT_GT(ahead.GetFoldersRead(), i) << "the workers stopped before folder " << i;
        // At this point i folders have been taken, so the workers may be at most kMaxAhead beyond
        // that.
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
    // Each round destroys the object with requests outstanding; the repetition varies how far the
    // workers have got. Odd rounds first take "b", which is the very first request, so 49 are
    // still left. There is nothing to compare at the end: the destructor merely has to return.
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

// The names of an archive's top-level elements, sorted.
std::vector<std::wstring> TopNames(const std::wstring& path, const std::shared_ptr<CArchiveReaderI>& listed)
{
    S7ZStorageOptions options;
    // With a null reader the storage is opened without a prepared listing, which supplies the
    // reference result for the comparison.
    options.listedReader = listed;
    std::shared_ptr<CVQStorageI> root;
    if (C7ZStorageImpl::OpenRootStorage(path, std::make_shared<CRKGetPasswordNoUIImpl>(), root, options) != S_OK)
        return {L"(no storage)"};
    SElementInfoExList elements;
    root->GetElementsInfo(0, elements);
    std::vector<std::wstring> names;
    for (const auto& element : elements)
        names.push_back(element.name);
    // Sorting makes the comparison independent of the order in which the storage reports its
    // elements.
    std::sort(names.begin(), names.end());
    return names;
}

// Polls every 2 ms and gives up after about 10 seconds. The condition is tested before the clock,
// so one that already holds succeeds at once.
bool WaitFor(const std::function<bool()>& done)
{
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done()) {
        if (std::chrono::steady_clock::now() > until)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

std::atomic<int> g_listings{0};

// The list-ahead's own lister, counted: a job is handed out once its worker has begun it.
HRESULT ListCounted(const std::wstring& path, std::shared_ptr<CArchiveReaderI>& reader)
{
    const HRESULT hr = C7ZStorageImpl::ListArchive(path, reader);
    // Failed listings count as well, so the total can reach the number of requests. The count
    // rises before the list-ahead gets the result back, so a waiting test knows that the listing
    // ran, not that its result is already stored.
    ++g_listings;
    return hr;
}

TEST(CArchiveListAheadTest, HandsOutWhatOpeningTheArchiveGivesAndLeavesTheRestToTheTaker)
{
    ScopedTempDir dir;
    using qbtest::EArchiveFormat;
    const std::vector<qbtest::SArchiveMember> members = {{"docs/one.txt", "one"}, {"two.txt", "two"}};
    dir.Write("a.zip", qbtest::BuildArchive(EArchiveFormat::Zip, members));
    dir.Write("b.tar.gz", qbtest::BuildArchive(EArchiveFormat::TarGz, members));
    dir.Write("c.txt.gz", qbtest::CompressStream(qbtest::ECompression::Gzip, "words"));
    dir.Write("d.gz", "plain text, no gzip");
    dir.Write("e.zip", qbtest::BuildArchive(EArchiveFormat::Zip, members).substr(0, 40)); // cut off
    dir.Write("f.chm", std::string("ITSF") + std::string(200, '\0'));
    dir.Write("g.zip", qbtest::BuildArchive(EArchiveFormat::Zip, members, "secret")); // members encrypted
    // (name, handed out from ahead)
    const std::vector<std::pair<std::string, bool>> cases = {
        {"a.zip", true}, {"b.tar.gz", true}, {"c.txt.gz", true}, {"d.gz", false},
        {"e.zip", false}, {"f.chm", false}, {"missing.zip", false}, {"g.zip", true}};
    g_listings = 0;
    VQScan::CArchiveListAhead ahead(&ListCounted);
    for (const auto& [name, handed] : cases)
        ahead.Request(dir.WPath(name));
    ASSERT_TRUE(WaitFor([&] { return g_listings == static_cast<int>(cases.size()); }));
    for (const auto& [name, handed] : cases) {
        const std::wstring path = dir.WPath(name);
        std::shared_ptr<CArchiveReaderI> reader;
        ASSERT_EQ(ahead.Take(path, reader), handed) << name;
        EXPECT_EQ(reader != nullptr, handed) << name;
        if (handed) {
            // Opening with the prepared listing must show the same top-level names as opening the
            // file afresh.
            EXPECT_EQ(TopNames(path, reader), TopNames(path, nullptr)) << name;
        }
        EXPECT_FALSE(ahead.Take(path, reader)) << name << ": handed out once";
    }
    // The four are a.zip, b.tar.gz, c.txt.gz and g.zip; refused takes do not count.
    EXPECT_EQ(ahead.GetTaken(), 4u);

    // Taken out of order: the ones asked for before are dropped, and one never asked for
    // is left to the taker.
    g_listings = 0;
    VQScan::CArchiveListAhead later(&ListCounted);
    for (const char* name : {"a.zip", "b.tar.gz", "c.txt.gz"})
        later.Request(dir.WPath(name));
    ASSERT_TRUE(WaitFor([] { return g_listings == 3; }));
    std::shared_ptr<CArchiveReaderI> reader;
    // An unknown path must not disturb the queue: b.tar.gz is still available on the next line.
    // Taking that one then drops a.zip, but not c.txt.gz, which was asked for later.
    EXPECT_FALSE(later.Take(dir.WPath("other.zip"), reader));
    EXPECT_TRUE(later.Take(dir.WPath("b.tar.gz"), reader));
    EXPECT_FALSE(later.Take(dir.WPath("a.zip"), reader));
    EXPECT_TRUE(later.Take(dir.WPath("c.txt.gz"), reader));
}

// A listing of as many entries as the list-ahead holds at the most.
class CBigListing : public CArchiveReaderI {
public:
    CBigListing() : m_entries(VQScan::CArchiveListAhead::kMaxHeldEntries) {}
    DWORD GetPropFlags() const override { return VQ_ARC_PROP_PATH; }
    const std::vector<SArchiveEntry>& GetEntries() const override { return m_entries; }
    // The test needs only the number of entries, so extraction is a stub that fails.
    HRESULT Extract(std::size_t, CVQFileI&, const std::wstring*) override { return E_FAIL; }

private:
    std::vector<SArchiveEntry> m_entries;
};

std::atomic<int> g_bigListings{0};

// Never touches the disk, so the paths requested below need not exist.
HRESULT ListBig(const std::wstring&, std::shared_ptr<CArchiveReaderI>& reader)
{
    reader = std::make_shared<CBigListing>();
    ++g_bigListings;
    return S_OK;
}

TEST(CArchiveListAheadTest, RestsWhileTheListingsHeldReachTheirBoundAndGoesOnWhenOneIsTaken)
{
    g_bigListings = 0;
    VQScan::CArchiveListAhead ahead(&ListBig);
    for (const wchar_t* path : {L"/a.zip", L"/b.zip", L"/c.zip"})
        ahead.Request(path);
    ASSERT_TRUE(WaitFor([] { return g_bigListings == 1; }));
    // Reaching 1 does not show that the worker stopped there. The pause gives it time to go on, so
    // an ignored bound would show up as a count of 2 or 3.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(g_bigListings, 1) << "one listing fills what is held";
    std::shared_ptr<CArchiveReaderI> reader;
    // Taking the listing frees the room it used, which lets the worker begin b.zip. The listing
    // itself lives on in reader, so the bound concerns what the list-ahead holds, not every
    // listing in memory.
    ASSERT_TRUE(ahead.Take(L"/a.zip", reader));
    ASSERT_TRUE(WaitFor([] { return g_bigListings == 2; }));
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(g_bigListings, 2);
    EXPECT_TRUE(ahead.Take(L"/b.zip", reader));
    ASSERT_TRUE(WaitFor([] { return g_bigListings == 3; }));
    EXPECT_TRUE(ahead.Take(L"/c.zip", reader));
}

} // namespace
