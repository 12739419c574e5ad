/*
 * Exercises the file helpers: copying, reading whole files, checksums, version words, record ids
 * and replacing a file's content. Small cases run on in-memory files, where position and content
 * can be inspected directly; large or path-based ones use a temporary folder. Two subclasses of
 * the memory file misreport or refuse their size to reach the error paths. Results are mostly
 * HRESULTs, with the data handed back through reference arguments.
 */
#include "core/files/CVQFileMemImpl.h"
#include "core/files/CVQSimpleRecIDGen.h"
#include "core/files/VQFileHelpers.h"
#include "testsupport/ScopedTempDir.h"
#include "testsupport/core/MemFileText.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <sys/stat.h>
#include <random>
#include <string>

namespace {

// The file is returned with its position after the content, as the write left it. The copy tests
// depend on this.
std::shared_ptr<CVQFileMemImpl> MemFile(const std::string& content)
{
    auto f = std::make_shared<CVQFileMemImpl>();
    f->Write(content.data(), static_cast<DWORD>(content.size()));
    return f;
}

// Starts at -1, which no valid position equals, so a failed query cannot pass for 0.
LONGLONG Position(CVQFileI& f)
{
    LONGLONG pos = -1;
    f.GetPosition(pos);
    return pos;
}

// Promises more bytes than it delivers, as a file that shrank meanwhile does.
class ShrunkFile : public CVQFileMemImpl {
public:
    using CVQFileMemImpl::CVQFileMemImpl;
    HRESULT GetSize(LONGLONG& size) override
    {
        size = 1000;
        return S_OK;
    }
};

class FailingSizeFile : public CVQFileMemImpl {
public:
    HRESULT GetSize(LONGLONG&) override { return E_ACCESSDENIED; }
};

TEST(CopyFileContent, CopiesAtDestinationPositionAndRewindsBoth)
{
    // The destination stands at 5, behind "head:", so the payload is appended there. The source
    // stands at its end too, yet is copied in full: copying starts from the source's beginning.
    auto src = MemFile("payload");
    auto dst = MemFile("head:");
    ASSERT_EQ(S_OK, CopyFileContent(*dst, *src));
    EXPECT_EQ("head:payload", qbtest::MemFileText(*dst));
    EXPECT_EQ(0, Position(*dst));
    EXPECT_EQ(0, Position(*src));
}

TEST(CopyFileContent, EmptySourceTouchesNothing)
{
    auto src = MemFile("");
    auto dst = MemFile("abc");
    ASSERT_EQ(S_OK, CopyFileContent(*dst, *src));
    // Still at 3: with nothing to copy, not even the rewinding takes place.
    EXPECT_EQ(3, Position(*dst));
    EXPECT_EQ("abc", qbtest::MemFileText(*dst));
}

TEST(CopyFileContent, WritesOnlyBytesReallyRead)
{
    ShrunkFile src;
    src.Write("four", 4);
    auto dst = MemFile("");
    // The size says 1000 but four bytes arrive. The copy succeeds with those four and adds no
    // padding.
    ASSERT_EQ(S_OK, CopyFileContent(*dst, src));
    EXPECT_EQ("four", qbtest::MemFileText(*dst));
}

TEST(CopyFileContent, FailingSizeIsReturned)
{
    FailingSizeFile src;
    auto dst = MemFile("");
    EXPECT_EQ(E_ACCESSDENIED, CopyFileContent(*dst, src));
}

TEST(CopyFileContent, DiskToDiskLargerThanOneChunk)
{
    ScopedTempDir dir;
    // 3145745 bytes: the odd 17 at the end leave a last piece shorter than the others. The fixed
    // seed gives the same bytes in every run.
    std::string big(3 * 1024 * 1024 + 17, '\0');
    std::mt19937 rng(7);
    for (char& c : big)
        c = static_cast<char>(rng());
    dir.Write("src", big);
    std::shared_ptr<CVQFileI> src, dst;
    ASSERT_EQ(S_OK, OpenFSFileForRead(dir.WPath("src"), src));
    ASSERT_EQ(S_OK, OpenFileForWrite(dir.WPath("dst"), dst));
    ASSERT_EQ(S_OK, CopyFileContent(*dst, *src));
    // Gives up the test's reference to the destination before the file is read back by path.
    dst.reset();
    // A plain comparison keeps a failure from printing megabytes of random bytes.
    EXPECT_TRUE(big == ScopedTempDir::Read(dir.Path() / "dst"));
}

TEST(ReadWholeFile, HandsOutTheBlockAndRewindsTheSource)
{
    auto src = MemFile("whole content");
    CVQMallocPtr block;
    DWORD length = 0;
    ASSERT_EQ(S_OK, ReadWholeFile(*src, block, length));
    ASSERT_EQ(13u, length);
    EXPECT_EQ(0, std::memcmp(block.get(), "whole content", 13));
    EXPECT_EQ(0, Position(*src));

    auto empty = MemFile("");
    // Reuses the filled block on purpose: an empty file must reset it to null and the length to 0,
    // leaving nothing of the earlier content.
    ASSERT_EQ(S_OK, ReadWholeFile(*empty, block, length));
    EXPECT_EQ(0u, length);
    EXPECT_EQ(nullptr, block);
}

TEST(Crc32, KnownValuesAndIncrementalUpdate)
{
    // This is the well-known check value of the common CRC-32 for these nine digits.
    EXPECT_EQ(0xCBF43926u, Crc32("123456789", 9));
    EXPECT_EQ(0u, Crc32("", 0));
    EXPECT_EQ(0x414FA339u, Crc32("The quick brown fox jumps over the lazy dog", 43));
    // Every split point and alignment gives the same result as one pass.
    const std::string text = "The quick brown fox jumps over the lazy dog";
    for (std::size_t split = 0; split <= text.size(); ++split) {
        // The update works on the raw register, so the caller starts with all ones and inverts at
        // the end. Split 0 and split 43 also cover an empty first or second piece.
        DWORD reg = Crc32Update(0xFFFFFFFFu, text.data(), split);
        reg = Crc32Update(reg, text.data() + split, text.size() - split);
        EXPECT_EQ(0x414FA339u, reg ^ 0xFFFFFFFFu) << split;
    }
}

TEST(ComputeFileCRC32, WholeFileAcrossBlocks)
{
    ScopedTempDir dir;
    // 614405 bytes, not a multiple of any usual block size. The shifted term adds one every 512
    // bytes, so the pattern does not simply repeat every 256.
    std::string data(600 * 1024 + 5, '\0');
    for (std::size_t i = 0; i < data.size(); ++i)
        data[i] = static_cast<char>(i * 31 + (i >> 9));
    dir.Write("f", data);
    DWORD crc = 0;
    ASSERT_EQ(S_OK, ComputeFileCRC32(dir.WPath("f"), nullptr, crc));
    EXPECT_EQ(Crc32(data.data(), data.size()), crc);

    dir.Write("check", "123456789");
    ASSERT_EQ(S_OK, ComputeFileCRC32(dir.WPath("check"), nullptr, crc));
    EXPECT_EQ(0xCBF43926u, crc);
}

TEST(ComputeFileCRC32, EmptyCancelledAndMissing)
{
    ScopedTempDir dir;
    dir.Write("empty", "");
    // 77 is a marker: 0 afterwards proves that the result was written.
    DWORD crc = 77;
    ASSERT_EQ(S_OK, ComputeFileCRC32(dir.WPath("empty"), [] { return false; }, crc));
    EXPECT_EQ(0u, crc);
    // No block to read, so nothing to cancel: the checksum of nothing.
    crc = 77;
    ASSERT_EQ(S_OK, ComputeFileCRC32(dir.WPath("empty"), [] { return true; }, crc));
    EXPECT_EQ(0u, crc);

    dir.Write("f", "abc");
    crc = 77;
    // Cancelling gives S_FALSE and leaves crc alone. S_FALSE is a success code, so a caller must
    // compare with S_OK before using the checksum.
    EXPECT_EQ(S_FALSE, ComputeFileCRC32(dir.WPath("f"), [] { return true; }, crc));
    EXPECT_EQ(77u, crc);

    EXPECT_EQ(static_cast<HRESULT>(0x80070002u), ComputeFileCRC32(dir.WPath("missing"), nullptr, crc));
}

TEST(VersionWord, MakeAndText)
{
    // The major number fills the high byte and the minor the low one. Larger values lose their
    // upper bits: 0x10A and 0x301 become 0x0A and 0x01.
    EXPECT_EQ(0x0205, MakeVersionWord(2, 5));
    EXPECT_EQ(0x0A01, MakeVersionWord(0x10A, 0x301));
    EXPECT_EQ(L"2.5", VersionWordToString(0x0205));
    EXPECT_EQ(L"10.1", VersionWordToString(0x0A01));
    EXPECT_EQ(L"255.0", VersionWordToString(0xFF00));
}

TEST(CVQSimpleRecIDGen, CountsFromOne)
{
    std::shared_ptr<CVQRecIDGeneratorI> gen = CVQSimpleRecIDGen::Create();
    // Each generator counts for itself, so a second one starts at 1 again.
    EXPECT_EQ(1u, gen->NextID());
    EXPECT_EQ(2u, gen->NextID());
    EXPECT_EQ(1u, CVQSimpleRecIDGen::Create()->NextID());
}

} // namespace

TEST(ReplaceFileContent, ReplacesInOneStepOrLeavesTheOldFile)
{
    ScopedTempDir dir;
    const std::wstring path = dir.WPath("f.txt");
    ASSERT_EQ(ReplaceFileContent(path, "first"), S_OK);
    EXPECT_EQ(ScopedTempDir::Read(dir.Path() / "f.txt"), "first");
    struct stat st {};
    ASSERT_EQ(::stat((dir.Path() / "f.txt").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0644u); // a new file: readable by all

    ::chmod((dir.Path() / "f.txt").c_str(), 0600);
    // The length is given because a bare literal would end at the zero byte; all 11 bytes must
    // reach the file.
    ASSERT_EQ(ReplaceFileContent(path, std::string("second\0line", 11)), S_OK);
    EXPECT_EQ(ScopedTempDir::Read(dir.Path() / "f.txt"), std::string("second\0line", 11));
    ASSERT_EQ(::stat((dir.Path() / "f.txt").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0600u); // the old file's permissions

    // A folder in the way: the rename fails, the temporary goes, the folder stays.
    std::filesystem::create_directory(dir.Path() / "sub");
    dir.Write("sub/inside", "x");
    EXPECT_TRUE(FAILED(ReplaceFileContent(dir.WPath("sub"), "x")));
    EXPECT_TRUE(std::filesystem::is_directory(dir.Path() / "sub"));

    EXPECT_EQ(ReplaceFileContent(dir.WPath("missing/f.txt"), "x"), HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND));
    // Eight characters with a zero inside. A C call would see just "/tmp/a", so the name is
    // refused instead of writing to another file.
    EXPECT_EQ(ReplaceFileContent(std::wstring(L"/tmp/a\0b", 8), "x"), HRESULT_FROM_WIN32(ERROR_INVALID_NAME));
    // Counts the top level alone, so sub/inside is left out; a temporary left behind by a failed
    // replacement would make it 3.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 2); // f.txt and sub
}
