/*
 * Tests a record finder that looks up single rows by key and caches what it found, running against
 * a fresh in-memory SQLite database for each test. The fixture creates a small table of known rows
 * and a finder on it; tests tell a cached answer from a real query by counting executed lookup
 * statements in a log. Further tests cover failures while a command is being created, explicit
 * forgetting, commits, row id lookups and use from several threads. A wrapper connection forwards
 * its calls to the real one and injects failures into command creation.
 */
#include "database/sqlite/CRecFinder.h"
#include "core/errors/VQError.h"
#include "database/sqlite/CSQLiteResourceManagerI.h"
#include "testsupport/database/DbTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <new>
#include <thread>

using namespace RKDB;
using dbtest::Bstr;
using dbtest::Exec;
using dbtest::I8;

namespace {

// The statement log is searched for this text, so a change to the SQL the finder builds, even in
// its spacing, has to be made here as well.
constexpr char kLookup[] = "select *, rowid  from tblItems where ID_Item =?";

class FinderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        c = dbtest::OpenMemory();
        // ID_Item is declared BIGINT, not INTEGER PRIMARY KEY, so SQLite keeps it apart from the
        // rowid. Inserting 1 to 8 in order into an empty table still gives each row a rowid equal
        // to its ID_Item, which the row id test relies on.
        Exec(*c, L"CREATE TABLE tblItems ( ID_Item BIGINT , STR_Name VARCHAR )");
        for (int i = 1; i <= 8; ++i)
            Exec(*c, L"INSERT INTO tblItems VALUES ( " + std::to_wstring(i) + L" , 'item" + std::to_wstring(i) + L"' )");
        ASSERT_EQ(c->CreateRecFinder(L"tblItems", L"ID_Item", finder), S_OK);
    }

    // Returns a std::wstring copied from the BSTR, so the result does not depend on the record.
    // The check is an EXPECT because gtest's ASSERT macros can't be used in a function that
    // returns a value.
    std::wstring NameOf(const std::shared_ptr<CRecordI>& rec)
    {
        VARIANT v;
        EXPECT_EQ(rec->GetValue(L"STR_Name", v), S_OK);
        return v.bstrVal;
    }

    std::shared_ptr<CConnectionI> c;
    std::shared_ptr<CRecFinder> finder;
};

// The connection as the finder sees it, whose CreateCommand runs a given failure first.
class CFailingConnection : public CConnectionI {
public:
    CFailingConnection(std::shared_ptr<CConnectionI> inner, std::function<void()> failure)
        : m_inner(std::move(inner)), m_failure(std::move(failure))
    {
    }
    HRESULT Open(const std::wstring& path) override { return m_inner->Open(path); }
    HRESULT Create(const std::wstring& path) override { return m_inner->Create(path); }
    void Close() override { m_inner->Close(); }
    HRESULT Compact() override { return m_inner->Compact(); }
    std::shared_ptr<CCommandI> CreateCommand() override
    {
        // Runs before forwarding, so a failure that throws means no command is created. The
        // function must not be empty, since calling an empty std::function throws
        // std::bad_function_call.
        m_failure();
        return m_inner->CreateCommand();
    }
    std::shared_ptr<CCatalogI> GetCatalog() override { return m_inner->GetCatalog(); }
    HRESULT OpenTable(const std::wstring& table, std::shared_ptr<CRecordSetI>& rs) override
    {
        return m_inner->OpenTable(table, rs);
    }
    HRESULT CreateRecordAdd(const std::wstring& table, std::shared_ptr<CRecordAddI>& record) override
    {
        return m_inner->CreateRecordAdd(table, record);
    }
    HRESULT CreateRecFinder(const std::wstring& table, const std::wstring& key,
                            std::shared_ptr<CRecFinder>& finder) override
    {
        return m_inner->CreateRecFinder(table, key, finder);
    }
    HRESULT BeginTransaction(int mode, const std::wstring& sp) override { return m_inner->BeginTransaction(mode, sp); }
    HRESULT Commit(const std::wstring& sp) override { return m_inner->Commit(sp); }
    HRESULT Rollback(const std::wstring& sp) override { return m_inner->Rollback(sp); }
    int GetMaxSQLLength() override { return m_inner->GetMaxSQLLength(); }
    bool HasChanges() override { return m_inner->HasChanges(); }
    void ForgetChanges() override { m_inner->ForgetChanges(); }
    bool IsTransactionLost(CVQError* why) override { return m_inner->IsTransactionLost(why); }
    HRESULT CheckFileWritable() override { return m_inner->CheckFileWritable(); }
    HRESULT ReserveCommitSpace() override { return m_inner->ReserveCommitSpace(); }

private:
    std::shared_ptr<CConnectionI> m_inner;
    std::function<void()> m_failure;
};

} // namespace

// Running out of memory is no "not found": the caller must learn of it. Any other
// failure of a look-up answers false.
TEST_F(FinderTest, OutOfMemoryIsPassedOnOtherFailuresAnswerFalse)
{
    auto manager = std::dynamic_pointer_cast<CSQLiteResourceManagerI>(c);
    ASSERT_TRUE(manager);
    std::shared_ptr<CRecordI> rec;

    std::function<void()> failure;
    // Captures the variable by reference, so assigning to failure later changes what the
    // connection does next. The null test lets lookups through when no failure is set.
    auto connection = std::make_shared<CFailingConnection>(c, [&] {
        if (failure)
            failure();
    });
    // Only the connection is wrapped; the manager is the real one, so the injected failure strikes
    // at command creation alone.
    CRecFinder lookups(manager, connection, L"tblItems", L"ID_Item");

    failure = [] { throw std::bad_alloc(); };
    EXPECT_THROW(lookups.FindRecord(I8(5), rec), std::bad_alloc);
    EXPECT_FALSE(rec);
    failure = [] { throw CVQError(E_FAIL, L"no command"); };
    EXPECT_FALSE(lookups.FindRecord(I8(5), rec));
    EXPECT_FALSE(rec);
    // Neither left the finder locked or broken.
    failure = nullptr;
    ASSERT_TRUE(lookups.FindRecord(I8(5), rec));
    EXPECT_EQ(NameOf(rec), L"item5");
}

TEST_F(FinderTest, RepeatedLookupOfOneKeyOnOneThreadRunsOnce)
{
    dbtest::StatementLog log(*c);
    std::shared_ptr<CRecordI> rec;
    ASSERT_TRUE(finder->FindRecord(I8(5), rec));
    ASSERT_TRUE(finder->FindRecord(I8(5), rec));
    EXPECT_EQ(NameOf(rec), L"item5");
    EXPECT_EQ(log.CountOf(kLookup), 1u);

    // Joined at once, so the lookups stay strictly in sequence and the counts are exact. The
    // second thread asks for the same key yet runs the query again, raising the count from 1 to 2.
    std::thread([&] {
        std::shared_ptr<CRecordI> other;
        EXPECT_TRUE(finder->FindRecord(I8(5), other));
    }).join();
    EXPECT_EQ(log.CountOf(kLookup), 2u);

    ASSERT_TRUE(finder->FindRecord(I8(5), rec)); // the other thread took the entry over
    EXPECT_EQ(log.CountOf(kLookup), 3u);
    ASSERT_TRUE(finder->FindRecord(qbwin::MakeVariantUI8(5), rec)); // same 64-bit key
    EXPECT_EQ(log.CountOf(kLookup), 3u);
    finder->Forget(I8(5));
    ASSERT_TRUE(finder->FindRecord(I8(5), rec));
    EXPECT_EQ(log.CountOf(kLookup), 4u);
}

TEST_F(FinderTest, MissingKeyKeepsTheCachedEntry)
{
    dbtest::StatementLog log(*c);
    std::shared_ptr<CRecordI> rec;
    ASSERT_TRUE(finder->FindRecord(I8(3), rec));
    std::shared_ptr<CRecordI> none;
    EXPECT_FALSE(finder->FindRecord(I8(99), none));
    EXPECT_FALSE(none);
    ASSERT_TRUE(finder->FindRecord(I8(3), rec));
    EXPECT_EQ(NameOf(rec), L"item3");
    // Two queries for three lookups: one for key 3 and one for the missing 99. The last lookup of
    // 3 is answered from the cache.
    EXPECT_EQ(log.CountOf(kLookup), 2u);
}

TEST_F(FinderTest, RecordHoldsItsValuesAcrossLaterLookups)
{
    std::shared_ptr<CRecordI> three, four;
    ASSERT_TRUE(finder->FindRecord(I8(3), three));
    ASSERT_TRUE(finder->FindRecord(I8(4), four));
    EXPECT_EQ(NameOf(three), L"item3");
    EXPECT_EQ(NameOf(four), L"item4");
    ULONGLONG size = 0;
    ASSERT_EQ(three->GetValueSize(L"STR_Name", size), S_OK);
    // The size is in characters: "item3" gives 5, without a terminator.
    EXPECT_EQ(size, 5u);

    // A found record writes back to its own row.
    ASSERT_EQ(three->SetValue(L"STR_Name", Bstr(L"renamed")), S_OK);
    ASSERT_EQ(three->Update(), S_OK);
    std::shared_ptr<CRecordI> again;
    // Forces the next lookup to read the table, so the new name is seen as stored and not as
    // cached. Reading row 4 afterwards shows that the update touched row 3 only.
    finder->Forget(I8(3));
    ASSERT_TRUE(finder->FindRecord(I8(3), again));
    EXPECT_EQ(NameOf(again), L"renamed");
    ASSERT_TRUE(finder->FindRecord(I8(4), again));
    EXPECT_EQ(NameOf(again), L"item4");
}

TEST_F(FinderTest, ForgetDropsTheEntryWhicheverThreadCachedIt)
{
    dbtest::StatementLog log(*c);
    std::shared_ptr<CRecordI> rec;
    ASSERT_TRUE(finder->FindRecord(I8(2), rec));
    // Changes the row behind the finder's back, so only the Forget that follows can make the new
    // name visible to the next lookup.
    Exec(*c, L"UPDATE tblItems SET STR_Name='changed' WHERE ID_Item=2");
    std::thread([&] { finder->Forget(I8(2)); }).join();
    ASSERT_TRUE(finder->FindRecord(I8(2), rec));
    EXPECT_EQ(NameOf(rec), L"changed");
    EXPECT_EQ(log.CountOf(kLookup), 2u);
}

TEST_F(FinderTest, CommitMakesTheNextLookupReadAgain)
{
    ASSERT_EQ(c->BeginTransaction(kTransExclusive, L""), S_OK);
    dbtest::StatementLog log(*c);
    std::shared_ptr<CRecordI> rec;
    ASSERT_TRUE(finder->FindRecord(I8(6), rec));
    ASSERT_EQ(c->Commit(L""), S_OK);
    ASSERT_TRUE(finder->FindRecord(I8(6), rec));
    EXPECT_EQ(NameOf(rec), L"item6");
    // Both lookups come from one thread with the same key, so without the commit in between the
    // count would stay at 1.
    EXPECT_EQ(log.CountOf(kLookup), 2u);
}

TEST_F(FinderTest, EmptyKeyColumnLooksUpByRowId)
{
    std::shared_ptr<CRecFinder> byRowId;
    ASSERT_EQ(c->CreateRecFinder(L"tblItems", L"", byRowId), S_OK);
    std::shared_ptr<CRecordI> rec;
    ASSERT_TRUE(byRowId->FindRecord(I8(7), rec));
    EXPECT_EQ(NameOf(rec), L"item7");
    LONGLONG rowId = 0;
    ASSERT_EQ(rec->GetRowID(rowId), S_OK);
    EXPECT_EQ(rowId, 7);
    std::shared_ptr<CRecFinder> bad;
    // The key column becomes part of the SQL text, so an expression in its place is refused when
    // the finder is created. A missing table, in contrast, passes creation and shows only as a
    // failed lookup.
    EXPECT_EQ(c->CreateRecFinder(L"tblItems", L"ID_Item = 1 or 1", bad), E_INVALIDARG);
    ASSERT_EQ(c->CreateRecFinder(L"tblNoSuch", L"", bad), S_OK);
    EXPECT_FALSE(bad->FindRecord(I8(1), rec));
}

TEST_F(FinderTest, ThreadsEachReadTheirOwnRow)
{
    constexpr int kThreads = 4;
    constexpr int kRounds = 300;
    std::atomic<int> wrong{0};
    std::vector<std::jthread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            for (int round = 0; round < kRounds; ++round) {
                // Gives each thread two keys of its own: thread 0 alternates between 1 and 2,
                // thread 3 between 7 and 8. Together they cover exactly the eight rows, so a
                // record mixed up between threads shows as a wrong value.
                const int key = 1 + (t * 2 + round % 2);
                std::shared_ptr<CRecordI> rec;
                if (!finder->FindRecord(I8(key), rec)) {
                    ++wrong;
                    continue;
                }
                std::this_thread::yield(); // let another thread look up in between
                VARIANT id, name;
                // The order matters: the values are compared only once both reads have succeeded.
                // The name comparison is by content, as one side is a std::wstring.
                if (FAILED(rec->GetValue(L"ID_Item", id)) || FAILED(rec->GetValue(L"STR_Name", name)) ||
                    id.llVal != key || name.bstrVal != L"item" + std::to_wstring(key))
                    ++wrong;
                // As 7 is odd, successive hits (rounds 0, 7, 14) alternate between the thread's
                // two keys, so both get forgotten while other threads are looking up.
                if (round % 7 == 0)
                    finder->Forget(I8(key));
            }
        });
    }
    // All threads must have ended before the count is read.
    for (auto& th : threads)
        th.join();
    EXPECT_EQ(wrong.load(), 0);
}

TEST_F(FinderTest, CommitsOnOneThreadWhileAnotherLooksUp)
{
    ASSERT_EQ(c->BeginTransaction(kTransExclusive, L""), S_OK);
    std::atomic<bool> stop{false};
    std::atomic<int> wrong{0};
    // Declared after stop and wrong, so it is destroyed, and thereby joined, before them. The loop
    // has a fixed length and never waits for the main thread, so that join always ends.
    std::jthread reader([&] { // joined even when an assertion below ends the test
        for (int round = 0; round < 400; ++round) {
            std::shared_ptr<CRecordI> rec;
            VARIANT name;
            const int key = 1 + round % 8;
            if (!finder->FindRecord(I8(key), rec) || FAILED(rec->GetValue(L"STR_Name", name)) ||
                name.bstrVal != L"item" + std::to_wstring(key))
                ++wrong;
        }
        stop = true;
    });
    int commits = 0;
    // Each pass closes one transaction and opens the next, so lookups run against constant commits
    // until the reader is done.
    while (!stop) {
        ASSERT_EQ(c->Commit(L""), S_OK);
        ASSERT_EQ(c->BeginTransaction(kTransExclusive, L""), S_OK);
        ++commits;
    }
    reader.join();
    EXPECT_EQ(wrong.load(), 0);
    // Guards against an empty pass, where the reader finished before a single commit took place.
    EXPECT_GT(commits, 0);
}
