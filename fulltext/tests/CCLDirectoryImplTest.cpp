/*
 * Checks the storage-backed directory through the index library's own interface: outputs write
 * files, which are then listed, measured, renamed, deleted and read back. The parameterised tests
 * run the same steps over a table storage and over a memory storage and expect the same answers
 * from both. Each test gets its own storage, so it first writes the files it needs, and a file is
 * there only once its output has closed. The last test uses a storage that refuses writes, to
 * follow who frees an output whose close failed.
 */
#include "fulltext/store/internal/CCLDirectoryImpl.h"
#include "fulltext/store/internal/CCLIndexInputImpl.h"
#include "fulltext/store/internal/CCLLockImpl.h"
#include "testsupport/fulltext/FullTextTestSupport.h"

#include "platform/win/StrConv.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace RKIdx;

namespace {

// Copies the message into a string, so that EXPECT_EQ compares text and not pointers.
std::string What(CLuceneError& e)
{
    return e.what();
}

class DirectoryTest : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override
    {
        if (GetParam()) {
            m_table = fttest::OpenTableStorage();
            m_storage = m_table.storage;
        } else {
            m_storage = std::make_shared<fttest::CTestMemStorage>();
        }
        m_directory = MakeCLDirectory(m_storage);
    }
    void Write(const char* name, const std::string& bytes)
    {
        // The storage file is made only at the close. Closing here, before the pointer deletes the
        // output, lets a failure throw into the test.
        std::unique_ptr<lucene::store::IndexOutput> out(m_directory->createOutput(name));
        out->writeBytes(reinterpret_cast<const uint8_t*>(bytes.data()), static_cast<int32_t>(bytes.size()));
        out->close();
    }

    // Members are destroyed in reverse order: the directory goes first, then the storage, and the
    // table it came from last.
    fttest::STableStorage m_table;
    std::shared_ptr<CVQStorageI> m_storage;
    CCLDirectoryPtr m_directory;
};

TEST_P(DirectoryTest, NamesLengthsRenameAndDelete)
{
    Write("_0.fdt", std::string(3000, 'x'));
    Write("segments_1", "abc");
    std::vector<std::string> names;
    ASSERT_TRUE(m_directory->list(&names));
    // Sorted so that the comparison does not depend on the order in which a storage lists its
    // files.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"_0.fdt", "segments_1"}));
    EXPECT_EQ(m_directory->fileLength("_0.fdt"), 3000);
    EXPECT_TRUE(m_directory->fileExists("segments_1"));
    EXPECT_FALSE(m_directory->fileExists("segments_2"));

    m_directory->renameFile("segments_1", "segments_2");
    EXPECT_TRUE(m_directory->fileExists("segments_2"));
    EXPECT_FALSE(m_directory->fileExists("segments_1"));
    try {
        // The old name is gone after the first rename, so this one has no source. ADD_FAILURE only
        // records a failure and does not throw, so the catch below cannot swallow it.
        m_directory->renameFile("segments_1", "segments_3");
        ADD_FAILURE() << "renaming a missing file succeeded";
    } catch (CLuceneError& e) {
        EXPECT_EQ(e.number(), CL_ERR_IO);
        EXPECT_EQ(What(e), "Cannot rename file");
    }

    EXPECT_TRUE(m_directory->deleteFile("segments_2"));
    try {
        m_directory->deleteFile("segments_2", true);
        ADD_FAILURE() << "deleting a missing file succeeded";
    } catch (CLuceneError& e) {
        EXPECT_NE(What(e).find("segments_2"), std::string::npos) << What(e);
    }
    // With false as the second argument a missing file is reported by the result, not by an
    // exception.
    EXPECT_FALSE(m_directory->deleteFile("segments_2", false));
}

TEST_P(DirectoryTest, InputsKeepTheirOwnPositions)
{
    std::string bytes(5000, '\0');
    // The content differs between the two starting points: byte 0 is 0, byte 2500 is 17500 mod 256
    // = 92.
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<char>(i * 7);
    Write("_1.frq", bytes);

    lucene::store::IndexInput* raw = nullptr;
    CLuceneError error;
    ASSERT_TRUE(m_directory->openInput("_1.frq", raw, error));
    std::unique_ptr<lucene::store::IndexInput> first(raw);
    EXPECT_EQ(first->length(), 5000);
    std::unique_ptr<lucene::store::IndexInput> second(first->clone());
    second->seek(2500);
    std::string a, b;
    // The reads alternate on purpose. 2500 bytes are more than two buffers of 1024, so each input
    // must refill after the other has moved the shared file.
    for (int i = 0; i < 2500; ++i) {
        a.push_back(static_cast<char>(first->readByte()));
        b.push_back(static_cast<char>(second->readByte()));
    }
    EXPECT_EQ(a, bytes.substr(0, 2500));
    EXPECT_EQ(b, bytes.substr(2500));
    try {
        second->readByte();
        ADD_FAILURE() << "read past the end";
    } catch (CLuceneError& e) {
        EXPECT_NE(What(e).find("read past EOF"), std::string::npos) << What(e);
    }
    first->close();
    second->close();

    EXPECT_FALSE(m_directory->openInput("_9.frq", raw, error));
    // Until this call raw still pointed at the input that first owns, so null shows that a failed
    // open resets it.
    EXPECT_EQ(raw, nullptr);
    EXPECT_EQ(error.number(), CL_ERR_IO);
    EXPECT_EQ(What(error), "Cannot open file");
}

TEST_P(DirectoryTest, LocksAreAlwaysObtainedAndLeaveNoFile)
{
    std::unique_ptr<lucene::store::LuceneLock> write(m_directory->makeLock("write.lock"));
    std::unique_ptr<lucene::store::LuceneLock> again(m_directory->makeLock("write.lock"));
    EXPECT_TRUE(write->obtain());
    EXPECT_FALSE(write->obtain());
    EXPECT_TRUE(write->isLocked());
    EXPECT_TRUE(again->obtain()); // a lock lives apart from every other
    write->release();
    EXPECT_FALSE(write->isLocked());
    EXPECT_EQ(write->toString(), "RKCLLock");
    std::vector<std::string> names;
    m_directory->list(&names);
    EXPECT_TRUE(names.empty());
    EXPECT_STREQ(m_directory->getObjectName(), "RKDBDir");
}

INSTANTIATE_TEST_SUITE_P(Storages, DirectoryTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "TableStorage" : "Memory"; });

// A storage that refuses to make files: every output's close fails.
class CRefusingStorage : public fttest::CTestMemStorage {
public:
    HRESULT CreateFile(const std::wstring& name, DWORD access, DWORD disposition,
                       std::shared_ptr<CVQFileI>& file) override
    {
        // Only opening for writing is refused; other requests reach the memory storage as usual.
        if (access & VQSTG_ACCESS_WRITE)
            return E_ACCESSDENIED;
        return CTestMemStorage::CreateFile(name, access, disposition, file);
    }
};

// The library deletes an output only after its close returned (a close that throws skips
// the delete): the directory frees such outputs with itself, and only those.
TEST(DirectoryOutputs, AnOutputWhoseCloseFailedIsFreedWithTheDirectoryUnlessItsOwnerDeletedIt)
{
    enum class EOwner { ClosesAndDrops, ClosesAndDeletes, DeletesUnclosed };
    for (const EOwner owner : {EOwner::ClosesAndDrops, EOwner::ClosesAndDeletes, EOwner::DeletesUnclosed}) {
        SCOPED_TRACE(static_cast<int>(owner));
        // This pointer is one reference to the storage; the directory and its output hold others,
        // which the count at the end must no longer show.
        auto storage = std::make_shared<CRefusingStorage>();
        CCLDirectoryPtr directory = MakeCLDirectory(storage);
        lucene::store::IndexOutput* output = directory->createOutput("segments_1");
        // The four bytes stay in memory, so the refusal first shows at the close.
        output->writeInt(7);
        if (owner != EOwner::DeletesUnclosed) {
            try {
                output->close();
                ADD_FAILURE() << "the close of a file the storage refused succeeded";
            } catch (CLuceneError& e) {
                EXPECT_EQ(e.number(), CL_ERR_IO);
            }
        }
        // Deleting must also take the output off the directory's list of failed ones, or the reset
        // below would delete it again.
        if (owner != EOwner::ClosesAndDrops)
            _CLDELETE(output); // closes it first when it was not: that close fails too
        directory.reset();
        // No output holds the storage any more (and none was freed twice).
        EXPECT_EQ(storage.use_count(), 1);
    }
}

} // namespace
