/*
 * Tests the file classes behind CVQFileI: one on a disk descriptor, one in memory, and the data
 * feed that adds typed reads and writes on top of either. The FileBehaviour tests run once for
 * each of the first two, because callers must not notice which one they hold. Separate tests cover
 * what differs, such as Close, which only flushes the disk file but empties the memory file. The
 * OpenFSFile tests check which paths and dispositions are accepted.
 */
#include "core/archive/CVQCADataFeedFileImpl.h"
#include "core/files/CVQFileFSImpl.h"
#include "core/files/CVQFileMemImpl.h"
#include "core/archive/VQArchive.h"
#include "core/files/VQFileHelpers.h"
#include "testsupport/ScopedTempDir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <thread>
#include <sys/stat.h>
#include <unistd.h>
#include <functional>
#include <string>

namespace {

// Uses EXPECT because ASSERT works only in functions returning void; after a failure the caller
// gets whatever OpenFSFile left in file.
std::shared_ptr<CVQFileI> OpenDisk(const ScopedTempDir& dir, const char* name)
{
    std::shared_ptr<CVQFileI> file;
    EXPECT_EQ(S_OK, OpenFSFile(dir.WPath(name), GENERIC_READ | GENERIC_WRITE, 0, CREATE_ALWAYS, file));
    return file;
}

std::string ReadAll(CVQFileI& file)
{
    EXPECT_EQ(S_OK, file.Seek(0, FILE_BEGIN));
    std::string out;
    // The small buffer forces several reads: ten bytes arrive as 7 and 3, and the next read
    // reports the end and stops the loop.
    char buf[7];
    DWORD n = 0;
    while (file.Read(buf, sizeof buf, &n) == S_OK)
        out.append(buf, n);
    return out;
}

// Both implementations must show the same stream behaviour; each test runs on both.
struct FileKind {
    const char* name;
    std::function<std::shared_ptr<CVQFileI>(const ScopedTempDir&)> make;
};

class FileBehaviour : public ::testing::TestWithParam<FileKind> {
protected:
    // dir must stay before file: members are built in this order, so make gets a finished folder,
    // and destroyed in reverse, so the file is released before the folder goes.
    ScopedTempDir dir;
    std::shared_ptr<CVQFileI> file = GetParam().make(dir);
};

TEST_P(FileBehaviour, ReadsShortThenReportsEndWithZeroCount)
{
    ASSERT_EQ(S_OK, file->Write("hello", 5));
    ASSERT_EQ(S_OK, file->Seek(2, FILE_BEGIN));
    char buf[16] = {};
    // Starts at 99 so that a count the call did not write would show.
    DWORD n = 99;
    EXPECT_EQ(S_OK, file->Read(buf, sizeof buf, &n));
    EXPECT_EQ(3u, n);
    EXPECT_EQ(0, std::memcmp(buf, "llo", 3));
    n = 99;
    EXPECT_EQ(STRSAFE_E_END_OF_FILE, file->Read(buf, sizeof buf, &n));
    EXPECT_EQ(0u, n);
}

TEST_P(FileBehaviour, GapAfterSeekPastEndReadsAsZero)
{
    ASSERT_EQ(S_OK, file->Write("ab", 2));
    // Two bytes are written, so the position goes from 2 to 5 and the "z" becomes the sixth byte.
    ASSERT_EQ(S_OK, file->Seek(3, FILE_CURRENT));
    ASSERT_EQ(S_OK, file->Write("z", 1));
    LONGLONG size = 0;
    ASSERT_EQ(S_OK, file->GetSize(size));
    EXPECT_EQ(6, size);
    // The explicit length is needed because the text contains NULs.
    EXPECT_EQ(std::string("ab\0\0\0z", 6), ReadAll(*file));
}

TEST_P(FileBehaviour, RegrowAfterShrinkReadsAsZero)
{
    ASSERT_EQ(S_OK, file->Write("abcdef", 6));
    ASSERT_EQ(S_OK, file->SetSize(2));
    // Growing back from 2 to 5 must not bring "cde" back, even if the old bytes are still in the
    // buffer.
    ASSERT_EQ(S_OK, file->SetSize(5));
    EXPECT_EQ(std::string("ab\0\0\0", 5), ReadAll(*file));
}

TEST_P(FileBehaviour, NegativeSeekIsRefusedAndKeepsPosition)
{
    ASSERT_EQ(S_OK, file->Write("abcd", 4));
    ASSERT_EQ(S_OK, file->Seek(1, FILE_BEGIN));
    // From position 1 in a file of 4 bytes, each of the three seeks would land at -1.
    for (auto [offset, origin] : {std::pair<LONGLONG, DWORD>{-1, FILE_BEGIN}, {-2, FILE_CURRENT}, {-5, FILE_END}}) {
        EXPECT_TRUE(FAILED(file->Seek(offset, origin))) << offset << " from " << origin;
        LONGLONG pos = -1;
        ASSERT_EQ(S_OK, file->GetPosition(pos));
        EXPECT_EQ(1, pos);
    }
    // Going back by the whole size lands exactly on 0, which is allowed.
    EXPECT_EQ(S_OK, file->Seek(-4, FILE_END));
}

TEST_P(FileBehaviour, LockingIsUnsupported)
{
    EXPECT_EQ(E_FAIL, file->LockRange(0, 1));
    EXPECT_EQ(E_FAIL, file->UnlockRange(0, 1));
}

INSTANTIATE_TEST_SUITE_P(
    Files, FileBehaviour,
    ::testing::Values(FileKind{"Disk", [](const ScopedTempDir& d) { return OpenDisk(d, "f.bin"); }},
                      FileKind{"Memory",
                               [](const ScopedTempDir&) -> std::shared_ptr<CVQFileI> {
                                   // A step of 4 bytes makes even these short texts outgrow the
                                   // first block: "hello" needs two steps.
                                   return std::make_shared<CVQFileMemImpl>(4);
                               }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CVQFileFSImpl, SetSizeLeavesPositionAtNewSizeAndCloseOnlyFlushes)
{
    ScopedTempDir dir;
    auto file = OpenDisk(dir, "f.bin");
    ASSERT_EQ(S_OK, file->Write("0123456789", 10));
    ASSERT_EQ(S_OK, file->Seek(1, FILE_BEGIN));
    ASSERT_EQ(S_OK, file->SetSize(4));
    LONGLONG pos = 0;
    ASSERT_EQ(S_OK, file->GetPosition(pos));
    // The position went up from 1 to 4, so it is set to the new size and not merely kept within
    // it.
    EXPECT_EQ(4, pos);
    EXPECT_EQ(S_OK, file->Close());
    EXPECT_TRUE(file->IsOpen());
    EXPECT_EQ("0123", ReadAll(*file));
    EXPECT_EQ("0123", ScopedTempDir::Read(dir.Path() / "f.bin"));
}

// A pipe hands over only what has been written so far. One system read would return "ab", so Read
// has to go on until it has 6 bytes or the other end is closed, which gives 4 here.
TEST(CVQFileFSImpl, ReadWaitsForTheRestInsteadOfReturningAPartialBuffer)
{
    int fds[2];
    ASSERT_EQ(0, ::pipe(fds));
    CVQFileFSImpl reader(fds[0]);
    ASSERT_EQ(2, ::write(fds[1], "ab", 2));
    // The thread must close its end of the pipe, or the read for 6 bytes would wait forever after
    // the fourth.
    std::jthread writer([w = fds[1]] {
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        (void)!::write(w, "cd", 2);
        ::close(w);
    });
    char buf[8] = {};
    DWORD n = 0;
    EXPECT_EQ(S_OK, reader.Read(buf, 6, &n));
    writer.join();
    EXPECT_EQ(4u, n);
    EXPECT_EQ(std::string("abcd"), std::string(buf, n));
}

TEST(CVQFileFSImpl, TakesOverTheDescriptor)
{
    // A duplicate, so that closing it leaves standard input open.
    int fd = ::dup(0);
    ASSERT_GE(fd, 0);
    {
        CVQFileFSImpl file(fd);
        // The constructor sets the caller's variable to -1, so the caller cannot close the
        // descriptor a second time.
        EXPECT_EQ(-1, fd);
    }
}

TEST(OpenFSFile, DispositionTable)
{
    // The codes wrap the Win32 errors 2 (file not found) and 80 (file exists).
    constexpr HRESULT kNotFound = static_cast<HRESULT>(0x80070002u);
    constexpr HRESULT kExists = static_cast<HRESULT>(0x80070050u);
    struct Case {
        DWORD disposition;
        bool exists;
        HRESULT expected;
        const char* contentAfter; // null: no file afterwards
    } const cases[] = {
        {CREATE_NEW, false, S_OK, ""},           {CREATE_NEW, true, kExists, "old"},
        {CREATE_ALWAYS, false, S_OK, ""},        {CREATE_ALWAYS, true, S_OK, ""},
        {OPEN_EXISTING, false, kNotFound, nullptr}, {OPEN_EXISTING, true, S_OK, "old"},
        {OPEN_ALWAYS, false, S_OK, ""},          {OPEN_ALWAYS, true, S_OK, "old"},
        {TRUNCATE_EXISTING, false, kNotFound, nullptr}, {TRUNCATE_EXISTING, true, S_OK, ""},
        {0, true, E_INVALIDARG, "old"},          {6, true, E_INVALIDARG, "old"},
    };
    for (const Case& c : cases) {
        ScopedTempDir dir;
        if (c.exists)
            dir.Write("f", "old");
        std::shared_ptr<CVQFileI> file;
        EXPECT_EQ(c.expected, OpenFSFile(dir.WPath("f"), GENERIC_READ | GENERIC_WRITE, 0, c.disposition, file))
            << "disposition " << c.disposition << " exists " << c.exists;
        EXPECT_EQ(SUCCEEDED(c.expected), file != nullptr);
        // Released before the content is read back, so the check sees what remains once the file
        // is closed.
        file.reset();
        const bool there = std::filesystem::exists(dir.Path() / "f");
        EXPECT_EQ(c.contentAfter != nullptr, there) << c.disposition;
        if (c.contentAfter && there) {
            EXPECT_EQ(c.contentAfter, ScopedTempDir::Read(dir.Path() / "f")) << c.disposition;
        }
    }
}

TEST(OpenFSFile, RefusesFoldersAndReadOnlyTruncation)
{
    ScopedTempDir dir;
    std::shared_ptr<CVQFileI> file;
    EXPECT_EQ(E_ACCESSDENIED, OpenFSFileForRead(dir.WPath(), file));
    // A FIFO would block the opener or reader forever; a device may never end.
    ASSERT_EQ(0, ::mkfifo((dir.Path() / "fifo").c_str(), 0600));
    EXPECT_EQ(E_ACCESSDENIED, OpenFSFileForRead(dir.WPath("fifo"), file));
    EXPECT_EQ(E_ACCESSDENIED, OpenFSFileForRead(L"/dev/zero", file));
    dir.Write("f", "keep");
    // Truncating needs write access. The refusal must come before the file is cut, which the next
    // line proves.
    EXPECT_TRUE(FAILED(OpenFSFile(dir.WPath("f"), GENERIC_READ, 0, TRUNCATE_EXISTING, file)));
    EXPECT_EQ("keep", ScopedTempDir::Read(dir.Path() / "f"));
}

TEST(OpenFSFile, NameThatIsNotUtf8Survives)
{
    ScopedTempDir dir;
    // The bytes FF and FE never occur in UTF-8, so the conversion to wide text has to carry them
    // in a form that can be turned back into the same name.
    const std::string raw = "bad\xff\xfe name";
    dir.Write(raw, "data");
    const std::wstring wide = qbwin::Utf8ToWide((dir.Path() / raw).string());
    std::shared_ptr<CVQFileI> file;
    ASSERT_EQ(S_OK, OpenFSFileForRead(wide, file));
    EXPECT_EQ("data", ReadAll(*file));
}

TEST(CVQFileMemImpl, GrowsByWholeSteps)
{
    CVQFileMemImpl file(10);
    ASSERT_EQ(S_OK, file.Write("x", 1));
    EXPECT_EQ(10u, file.GetCapacity());
    ASSERT_EQ(S_OK, file.Seek(24, FILE_BEGIN));
    ASSERT_EQ(S_OK, file.Write("y", 1));
    // Writing one byte at 24 makes the size 25, rounded up to three steps of 10.
    EXPECT_EQ(30u, file.GetCapacity());
    LONGLONG size = 0;
    file.GetSize(size);
    EXPECT_EQ(25, size);

    // Large content: whole steps still, with bounded slack.
    CVQFileMemImpl big(1024);
    const std::string chunk(1000, 'q');
    for (int i = 0; i < 2000; ++i)
        ASSERT_EQ(S_OK, big.Write(chunk.data(), 1000));
    EXPECT_EQ(0u, big.GetCapacity() % 1024);
    EXPECT_GE(big.GetCapacity(), 2000000u);
    // The limit is a quarter above the content plus one step, 2,501,024 bytes, which leaves room
    // for growth in larger strides than one step at a time.
    EXPECT_LE(big.GetCapacity(), 2000000u * 5 / 4 + 1024);
}

TEST(CVQFileMemImpl, ReadOfZeroBytesAndBadOrigins)
{
    CVQFileMemImpl file;
    char c = 0;
    // Asking for nothing succeeds even at the end, where asking for one byte reports the end. The
    // count pointer may be null.
    EXPECT_EQ(S_OK, file.Read(&c, 0, nullptr));
    EXPECT_EQ(STRSAFE_E_END_OF_FILE, file.Read(&c, 1, nullptr));
    ASSERT_EQ(S_OK, file.Write("abc", 3));
    // The memory file refuses to go past the end from FILE_END, although the gap test above does
    // so from FILE_CURRENT.
    EXPECT_EQ(E_FAIL, file.Seek(1, FILE_END));
    EXPECT_EQ(E_FAIL, file.Seek(0, 3));
    EXPECT_EQ(S_OK, file.Seek(-1, FILE_END));
    EXPECT_EQ(S_OK, file.Read(&c, 1, nullptr));
    EXPECT_EQ('c', c);
}

TEST(CVQFileMemImpl, SetSizeBelowPositionMovesPosition)
{
    CVQFileMemImpl file;
    ASSERT_EQ(S_OK, file.Write("abcdef", 6));
    ASSERT_EQ(S_OK, file.SetSize(2));
    LONGLONG pos = 0;
    file.GetPosition(pos);
    EXPECT_EQ(2, pos);
}

// 0x100000000 is one more than 32 bits can hold. A seek to 0xFFFFFFFF is still accepted and
// allocates nothing, but writing two bytes there would end at 0x100000001. In 32 bits that sum
// wraps to 1 and would look like a small size.
TEST(CVQFileMemImpl, RefusesGrowthBeyondItsSizeTypeAndKeepsContent)
{
    CVQFileMemImpl file;
    ASSERT_EQ(S_OK, file.Write("abc", 3));
    EXPECT_EQ(E_OUTOFMEMORY, file.SetSize(0x100000000LL));
    EXPECT_TRUE(FAILED(file.Seek(0x100000000LL, FILE_BEGIN)));
    ASSERT_EQ(S_OK, file.Seek(0xFFFFFFFFLL, FILE_BEGIN));
    DWORD written = 7;
    EXPECT_EQ(E_OUTOFMEMORY, file.Write("xy", 2, &written));
    EXPECT_EQ(0u, written);
    LONGLONG size = 0;
    file.GetSize(size);
    EXPECT_EQ(3, size);
    EXPECT_EQ("abc", ReadAll(file));
}

TEST(CVQFileMemImpl, CloseAndDetachEmptyTheFile)
{
    CVQFileMemImpl file;
    ASSERT_EQ(S_OK, file.Write("abc", 3));
    // Detach hands the buffer to the caller, who has to free it; the file starts again empty and
    // can still be written.
    CVQMallocPtr block(static_cast<BYTE*>(file.Detach()));
    ASSERT_TRUE(block);
    EXPECT_EQ(0, std::memcmp(block.get(), "abc", 3));
    LONGLONG size = 1;
    file.GetSize(size);
    EXPECT_EQ(0, size);
    ASSERT_EQ(S_OK, file.Write("d", 1));
    EXPECT_EQ(S_OK, file.Close());
    // Unlike the disk file, the memory file gives up its content on Close.
    EXPECT_EQ(nullptr, file.GetData());
    EXPECT_FALSE(file.IsOpen());
}

TEST(CVQCADataFeedFileImpl, TypedValuesRoundTripAndEndIsFalse)
{
    auto mem = std::make_shared<CVQFileMemImpl>();
    CVQCADataFeedFileImpl feed(mem);
    WriteStreamDWord(feed, DWORD(0x01020304));
    WriteStreamString(feed, L"abc");
    // The feed has no position of its own here: moving mem moves where the feed reads next.
    mem->Seek(0, FILE_BEGIN);
    DWORD value = 0;
    std::wstring text;
    ReadStreamDWord(feed, value);
    ReadStreamString(feed, text);
    EXPECT_EQ(0x01020304u, value);
    EXPECT_EQ(L"abc", text);
    char c = 0;
    DWORD n = 5;
    EXPECT_FALSE(feed.Read(&c, 1, &n));
    EXPECT_EQ(0u, n);

    // A short read is still a successful read; the typed read turns it into an error.
    mem->Seek(-2, FILE_END);
    char two[4] = {};
    EXPECT_TRUE(feed.Read(two, 4, &n));
    EXPECT_EQ(2u, n);
    mem->Seek(-2, FILE_END);
    // Only two of the four bytes are left. The plain read above accepted that, but a typed value
    // cannot be built from half its bytes.
    EXPECT_THROW(ReadStreamDWord(feed, value), CVQBadArchiveError);
}

} // namespace
