#include "database/sqlite/internal/CConnectionSQLiteImpl.h"
#include "database/sqlite/CRecFinder.h"
#include "database/sqlite/SQLiteFileCheck.h"
#include "core/errors/VQError.h"
#include "testsupport/database/DbTestSupport.h"
#include "testsupport/ScopedFileLimits.h"
#include "platform/win/StrConv.h"
#include "platform/win/Win32Error.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <thread>
#include <vector>

using namespace RKDB;
using dbtest::Exec;
using dbtest::StatementLog;

namespace {

std::shared_ptr<CConnectionI> CreateFileDb(const std::wstring& path)
{
    auto c = dbtest::NewConnection();
    EXPECT_EQ(c->Create(path), S_OK);
    return c;
}

long long CountRows(CConnectionI& c, const std::wstring& table)
{
    auto cmd = c.CreateCommand();
    cmd->SetText(L"select count(*) from " + table);
    std::shared_ptr<CRecordSetI> rs;
    EXPECT_EQ(cmd->Execute(rs), S_OK);
    EXPECT_EQ(rs->MoveFirst(), S_OK);
    std::shared_ptr<CRecordI> rec;
    EXPECT_EQ(rs->GetRecord(rec), S_OK);
    VARIANT v;
    EXPECT_EQ(rec->GetValue(0, v), S_OK);
    return v.llVal;
}

} // namespace

TEST(CConnectionSQLiteImpl, OpenTwiceIsRefusedAndFirstDatabaseStaysUsable)
{
    dbtest::TempDir dir;
    auto c = CreateFileDb(dir.File("a.qbc"));
    Exec(*c, L"CREATE TABLE t ( v BIGINT )");
    Exec(*c, L"INSERT INTO t VALUES (7)");
    { auto other = dbtest::NewConnection(); ASSERT_EQ(other->Create(dir.File("b.qbc")), S_OK); }

    EXPECT_EQ(c->Open(dir.File("b.qbc")), static_cast<HRESULT>(0x808B0065u));
    EXPECT_EQ(c->Create(dir.File("c.qbc")), static_cast<HRESULT>(0x808B0065u));
    EXPECT_FALSE(std::filesystem::exists(dir.Path() / "c.qbc"));
    EXPECT_EQ(CountRows(*c, L"t"), 1);
}

TEST(CConnectionSQLiteImpl, OpeningAMissingFileFailsAndCreatesNothing)
{
    dbtest::TempDir dir;
    auto c = dbtest::NewConnection();
    EXPECT_EQ(c->Open(dir.File("missing.qbc")), static_cast<HRESULT>(0x808A0072u)); // CANTOPEN
    EXPECT_FALSE(std::filesystem::exists(dir.Path() / "missing.qbc"));
    EXPECT_EQ(dbtest::Handle(*c), nullptr);
    EXPECT_FALSE(c->GetCatalog());
}

TEST(CConnectionSQLiteImpl, TextFileIsNotADatabaseAndConnectionStaysClosed)
{
    dbtest::TempDir dir;
    std::ofstream(dir.Path() / "notes.txt") << "These are plain notes, not a catalogue.\n"
                                               "Second line of text that fills the first page somewhat.\n";
    auto c = dbtest::NewConnection();
    EXPECT_EQ(c->Open(dir.File("notes.txt")), static_cast<HRESULT>(0x808A007Eu)); // NOTADB
    EXPECT_EQ(dbtest::Handle(*c), nullptr);
    { auto good = dbtest::NewConnection(); ASSERT_EQ(good->Create(dir.File("good.qbc")), S_OK); }
    EXPECT_EQ(c->Open(dir.File("good.qbc")), S_OK);
}

TEST(CConnectionSQLiteImpl, APathIsAlwaysJustAPath)
{
    dbtest::TempDir dir;
    const auto cwd = std::filesystem::current_path();
    std::filesystem::current_path(dir.Path());
    // Read as a URI this would be a private in-memory database, and nothing would be stored.
    const std::wstring uriLike = L"file:cat.qbc?mode=memory&cache=shared";
    {
        auto c = dbtest::NewConnection();
        EXPECT_EQ(c->Create(uriLike), S_OK);
        Exec(*c, L"CREATE TABLE t ( v BIGINT )");
    }
    const bool stored = std::filesystem::exists(dir.Path() / "file:cat.qbc?mode=memory&cache=shared");
    auto again = dbtest::NewConnection();
    const HRESULT reopened = again->Open(uriLike);
    again->Close();
    // A NUL would cut the path short: "b.qbc" must not be created in its place.
    auto cut = dbtest::NewConnection();
    const HRESULT withNul = cut->Create(std::wstring(L"b.qbc\0.x", 8));
    std::filesystem::current_path(cwd);

    EXPECT_TRUE(stored);
    EXPECT_EQ(reopened, S_OK);
    EXPECT_EQ(withNul, static_cast<HRESULT>(0x808A0072u));
    EXPECT_EQ(dbtest::Handle(*cut), nullptr);
    EXPECT_FALSE(std::filesystem::exists(dir.Path() / "b.qbc"));
}

TEST(CConnectionSQLiteImpl, HandleIsHardenedForFilesFromOutside)
{
    auto c = dbtest::OpenMemory();
    int defensive = -1, trusted = -1, extensions = -1;
    sqlite3_db_config(dbtest::Handle(*c), SQLITE_DBCONFIG_DEFENSIVE, -1, &defensive);
    sqlite3_db_config(dbtest::Handle(*c), SQLITE_DBCONFIG_TRUSTED_SCHEMA, -1, &trusted);
    sqlite3_db_config(dbtest::Handle(*c), SQLITE_DBCONFIG_ENABLE_LOAD_EXTENSION, -1, &extensions);
    EXPECT_EQ(defensive, 1);
    EXPECT_EQ(trusted, 0);
    EXPECT_EQ(extensions, 0);
    // Defensive mode refuses writes to the schema table itself.
    Exec(*c, L"CREATE TABLE t ( v BIGINT )");
    Exec(*c, L"PRAGMA writable_schema=ON");
    auto cmd = c->CreateCommand();
    cmd->SetText(L"UPDATE sqlite_master SET sql='x'");
    EXPECT_TRUE(FAILED(cmd->Execute()));
    auto load = c->CreateCommand();
    load->SetText(L"select load_extension('libnothing')");
    EXPECT_TRUE(FAILED(load->Execute()));
}

TEST(CConnectionSQLiteImpl, TransactionsAndSavepointsIssueTheirStatementsAndRestoreAutocommit)
{
    auto c = dbtest::OpenMemory();
    Exec(*c, L"CREATE TABLE t ( v BIGINT )");
    StatementLog log(*c);
    sqlite3* db = dbtest::Handle(*c);

    EXPECT_EQ(c->BeginTransaction(kTransExclusive, L""), S_OK);
    EXPECT_EQ(sqlite3_get_autocommit(db), 0);
    EXPECT_EQ(c->BeginTransaction(kTransDeferred, L"sp1"), S_OK);
    Exec(*c, L"INSERT INTO t VALUES (1)");
    EXPECT_EQ(c->Rollback(L"sp1"), S_OK);
    EXPECT_EQ(CountRows(*c, L"t"), 0);
    Exec(*c, L"INSERT INTO t VALUES (2)");
    EXPECT_EQ(c->Commit(L"sp1"), S_OK); // the savepoint stayed open after the rollback
    EXPECT_EQ(c->Commit(L""), S_OK);
    EXPECT_EQ(sqlite3_get_autocommit(db), 1);
    EXPECT_EQ(CountRows(*c, L"t"), 1);

    std::vector<std::string> issued;
    for (auto& text : log.Take())
        if (text.rfind("select", 0) != 0)
            issued.push_back(text);
    const std::vector<std::string> expected = {
        "BEGIN EXCLUSIVE", "SAVEPOINT sp1", "INSERT INTO t VALUES (1)", "ROLLBACK TO SAVEPOINT sp1",
        "INSERT INTO t VALUES (2)", "RELEASE sp1", "COMMIT"};
    EXPECT_EQ(issued, expected);
}

TEST(CConnectionSQLiteImpl, TransactionEdgeCases)
{
    auto c = dbtest::OpenMemory();
    sqlite3* db = dbtest::Handle(*c);
    EXPECT_EQ(c->Commit(L""), E_UNEXPECTED);
    EXPECT_EQ(c->Rollback(L""), E_UNEXPECTED);
    EXPECT_EQ(c->BeginTransaction(2, L""), S_OK);
    EXPECT_EQ(sqlite3_get_autocommit(db), 1);

    EXPECT_EQ(c->BeginTransaction(kTransDeferred, L""), S_OK);
    EXPECT_EQ(c->BeginTransaction(kTransDeferred, L""), E_FAIL); // "SAVEPOINT " alone
    EXPECT_EQ(sqlite3_get_autocommit(db), 0);
    // Savepoint names go into the statement text: only identifiers are taken.
    for (const wchar_t* bad : {L"sp1; DROP TABLE t", L"1sp", L"sp-1", L"sp 1"}) {
        EXPECT_EQ(c->BeginTransaction(kTransDeferred, bad), E_INVALIDARG);
        EXPECT_EQ(c->Commit(bad), E_INVALIDARG);
        EXPECT_EQ(c->Rollback(bad), E_INVALIDARG);
    }
    EXPECT_EQ(c->Commit(L"nosuch"), E_FAIL);
    EXPECT_EQ(sqlite3_get_autocommit(db), 0);
    EXPECT_EQ(c->Rollback(L""), S_OK);
    EXPECT_EQ(sqlite3_get_autocommit(db), 1);
}

TEST(CConnectionSQLiteImpl, CompactRefusedInsideTransactionWithSQLiteMessage)
{
    dbtest::TempDir dir;
    auto c = CreateFileDb(dir.File("a.qbc"));
    ASSERT_EQ(c->BeginTransaction(kTransExclusive, L""), S_OK);
    EXPECT_EQ(c->Compact(), E_FAIL);
    EXPECT_EQ(CVQErrorGlobal::Snapshot().GetDescription(), L"cannot VACUUM from within a transaction");
    ASSERT_EQ(c->Commit(L""), S_OK);
    EXPECT_EQ(c->Compact(), S_OK);
    EXPECT_EQ(c->GetMaxSQLLength(), 1000000000);
}

TEST(CConnectionSQLiteImpl, CommandRunsAgainAfterCommit)
{
    auto c = dbtest::OpenMemory();
    Exec(*c, L"CREATE TABLE t ( v BIGINT )");
    Exec(*c, L"INSERT INTO t VALUES (5)");
    ASSERT_EQ(c->BeginTransaction(kTransExclusive, L""), S_OK);
    auto cmd = c->CreateCommand();
    cmd->SetText(L"select v from t");
    auto readFirst = [&] {
        std::shared_ptr<CRecordSetI> rs;
        EXPECT_EQ(cmd->Reset(), S_OK);
        EXPECT_EQ(cmd->Execute(rs), S_OK);
        EXPECT_EQ(rs->MoveFirst(), S_OK);
        std::shared_ptr<CRecordI> rec;
        EXPECT_EQ(rs->GetRecord(rec), S_OK);
        VARIANT v;
        EXPECT_EQ(rec->GetValue(L"v", v), S_OK);
        return v.llVal;
    };
    EXPECT_EQ(readFirst(), 5);
    ASSERT_EQ(c->Commit(L""), S_OK);
    EXPECT_EQ(readFirst(), 5);
}

TEST(CConnectionSQLiteImpl, AfterCloseEveryHolderRefusesAndDiesSafely)
{
    auto c = dbtest::OpenMemory();
    Exec(*c, L"CREATE TABLE t ( v BIGINT )");
    Exec(*c, L"INSERT INTO t VALUES (1)");
    auto cmd = c->CreateCommand();
    cmd->SetText(L"select v from t");
    std::shared_ptr<CRecordSetI> rs;
    ASSERT_EQ(cmd->Execute(rs), S_OK);
    ASSERT_EQ(rs->MoveFirst(), S_OK);
    std::shared_ptr<CRecordI> rec;
    ASSERT_EQ(rs->GetRecord(rec), S_OK);
    std::shared_ptr<CTableSchemaI> schema;
    ASSERT_EQ(cmd->GetSchema(schema), S_OK);
    std::shared_ptr<CRecFinder> finder;
    ASSERT_EQ(c->CreateRecFinder(L"t", L"v", finder), S_OK);
    std::shared_ptr<CRecordI> found;
    ASSERT_TRUE(finder->FindRecord(dbtest::I8(1), found));

    c->Close();
    EXPECT_EQ(dbtest::Handle(*c), nullptr);
    VARIANT v;
    EXPECT_EQ(cmd->Prepare(), E_UNEXPECTED);
    EXPECT_EQ(cmd->Execute(), E_UNEXPECTED);
    EXPECT_EQ(cmd->SetParam(0, v), E_UNEXPECTED);
    EXPECT_EQ(rs->MoveNext(), E_UNEXPECTED);
    EXPECT_EQ(rs->GetRecord(rec), E_UNEXPECTED);
    EXPECT_EQ(rec->GetValue(0, v), E_UNEXPECTED);
    EXPECT_EQ(rec->Update(), E_UNEXPECTED);
    EXPECT_EQ(found->GetValue(0, v), E_UNEXPECTED);
    SColumnDef col;
    EXPECT_FALSE(schema->GetColumn(0, col));
    EXPECT_FALSE(finder->FindRecord(dbtest::I8(1), found));
    c->Close(); // closing twice does nothing
    rec.reset();
    rs.reset();
    cmd.reset();
    finder.reset();
    c.reset();
}

TEST(CConnectionSQLiteImpl, OpenTableAndRecordAddNeedAnExistingTable)
{
    auto c = dbtest::OpenMemory();
    Exec(*c, L"CREATE TABLE t ( v BIGINT )");
    std::shared_ptr<CRecordAddI> add;
    EXPECT_EQ(c->CreateRecordAdd(L"nosuch", add), E_FAIL);
    EXPECT_FALSE(add);
    std::shared_ptr<CRecordSetI> rs;
    EXPECT_EQ(c->OpenTable(L"t where 1", rs), E_INVALIDARG);
    ASSERT_EQ(c->CreateRecordAdd(L"t", add), S_OK);
    ASSERT_EQ(add->SetValue(L"v", dbtest::I8(3)), S_OK);
    ASSERT_EQ(add->Update(), S_OK);
    VARIANT v;
    EXPECT_EQ(add->GetValue(0, v), E_UNEXPECTED);
    ASSERT_EQ(c->OpenTable(L"t", rs), S_OK);
    ASSERT_EQ(rs->MoveFirst(), S_OK);
    EXPECT_FALSE(rs->IsEOF());
}

// Record finders reach the connection from other threads. Whatever another thread sees
// while the database is opened and closed is the whole state of one moment: a handle
// with its catalogue and limits, or none of them. (The thread-sanitizer pass checks that
// every use of the handle holds the connection's lock.)
TEST(CConnectionSQLiteImpl, HandleIsReadUnderTheLockWhileAnotherThreadOpensAndCloses)
{
    dbtest::TempDir dir;
    const std::wstring file = dir.File("a.qbc");
    int openLimit = 0;
    {
        auto first = CreateFileDb(file);
        openLimit = first->GetMaxSQLLength();
    }
    ASSERT_GT(openLimit, 0);
    auto c = dbtest::NewConnection();
    auto manager = std::dynamic_pointer_cast<CSQLiteResourceManagerI>(c);
    ASSERT_TRUE(manager);

    std::atomic<int> wrong{0};
    std::vector<std::jthread> readers; // stopped and joined however the test ends
    for (int t = 0; t < 3; ++t) {
        readers.emplace_back([&](std::stop_token stop) {
            while (!stop.stop_requested()) {
                const int limit = c->GetMaxSQLLength();
                if (limit != 0 && limit != openLimit)
                    ++wrong;
                (void)manager->GetDBHandle();
                (void)c->GetCatalog();
                // Outside a transaction, ending one is refused whether open or closed (a
                // handle read without the lock could be asked after it was closed).
                if (c->Commit(L"") != E_UNEXPECTED)
                    ++wrong;
            }
        });
    }
    for (int round = 0; round < 200; ++round) {
        ASSERT_EQ(c->Open(file), S_OK);
        std::this_thread::yield();
        c->Close();
    }
    for (auto& r : readers)
        r.request_stop();
    for (auto& r : readers)
        r.join();
    EXPECT_EQ(wrong.load(), 0);
    EXPECT_EQ(manager->GetDBHandle(), nullptr);
    EXPECT_FALSE(c->GetCatalog());
}

TEST(QuickCheckDatabaseFile, AnswersForTheFileAtThePathWhileAnotherConnectionHoldsItLocked)
{
    dbtest::TempDir dir;
    struct SCase {
        const char* name;
        bool damaged;
        HRESULT answer;
    };
    // Names that a URI would read as a query, a fragment, an escape or a scheme.
    const SCase cases[] = {
        {"plain.qbc", false, S_OK},
        {"a?mode=memory.qbc", false, S_OK},
        {"100% #1.qbc", false, S_OK},
        {"file:odd.qbc", false, S_OK},
        {"zeroed index.qbc", true, S_FALSE},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::wstring path = dir.File(c.name);
        {
            auto made = CreateFileDb(path);
            Exec(*made, L"CREATE TABLE t ( v BIGINT )");
            Exec(*made, L"CREATE INDEX ix ON t (v)");
            Exec(*made, L"INSERT INTO t VALUES (1), (2), (3)");
        }
        if (c.damaged)
            dbtest::ZeroRootPageOnFile(path, "ix");
        // The program's connection holds the file as a catalogue does.
        auto holder = dbtest::NewConnection();
        ASSERT_EQ(holder->Open(path), S_OK);
        ASSERT_EQ(holder->BeginTransaction(kTransExclusive, L""), S_OK);
        std::wstring said;
        EXPECT_EQ(QuickCheckDatabaseFile(path, said), c.answer) << qbwin::WideToUtf8(said);
        EXPECT_EQ(said.empty(), c.answer == S_OK) << qbwin::WideToUtf8(said);
        // A worker's connection reads the same file's rows, and only reads.
        std::shared_ptr<CConnectionI> reader;
        ASSERT_EQ(OpenDatabaseFileAsOnDisk(path, reader), S_OK);
        if (!c.damaged) {
            EXPECT_EQ(CountRows(*reader, L"t"), 3);
        }
        auto write = reader->CreateCommand();
        write->SetText(L"INSERT INTO t VALUES (4)");
        EXPECT_TRUE(FAILED(write->Execute()));
        reader->Close();
        holder->Close();
    }
    std::wstring said;
    EXPECT_TRUE(FAILED(QuickCheckDatabaseFile(dir.File("missing.qbc"), said)));
    std::shared_ptr<CConnectionI> reader;
    EXPECT_TRUE(FAILED(OpenDatabaseFileAsOnDisk(dir.File("missing.qbc"), reader)));
    EXPECT_EQ(reader, nullptr);
    EXPECT_FALSE(std::filesystem::exists(dir.Path() / "missing.qbc"));
    EXPECT_FALSE(said.empty());
}

TEST(CConnectionSQLiteImplTest, AWorkersReadOfTheFileStopsWhenAsked)
{
    dbtest::TempDir dir;
    const std::wstring path = dir.File("large.qbc");
    {
        auto made = CreateFileDb(path);
        Exec(*made, L"CREATE TABLE t ( v BIGINT )");
        Exec(*made, L"CREATE INDEX ix ON t (v)");
        Exec(*made, L"WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 20000) "
                    L"INSERT INTO t SELECT i FROM n");
    }
    for (const bool stopped : {false, true}) {
        SCOPED_TRACE(stopped ? "stopped" : "running");
        const std::atomic<bool> stop{stopped};
        std::wstring said;
        EXPECT_EQ(QuickCheckDatabaseFile(path, said, &stop) == S_OK, !stopped) << qbwin::WideToUtf8(said);
        std::shared_ptr<CConnectionI> reader;
        ASSERT_EQ(OpenDatabaseFileAsOnDisk(path, reader, &stop), S_OK);
        auto count = reader->CreateCommand();
        count->SetText(L"SELECT count(*) FROM t WHERE v + 0 > 0");
        std::shared_ptr<CRecordSetI> rows;
        EXPECT_EQ(SUCCEEDED(count->Execute(rows)) && SUCCEEDED(rows->MoveFirst()), !stopped);
        rows.reset();
        reader->Close();
    }
}

namespace {

std::int64_t FileScalar(const std::wstring& path, const char* sql)
{
    sqlite3* db = nullptr;
    std::int64_t value = -1;
    if (sqlite3_open_v2(qbwin::WideToUtf8(path).c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) == SQLITE_OK && sqlite3_step(statement) == SQLITE_ROW)
            value = sqlite3_column_int64(statement, 0);
        sqlite3_finalize(statement);
    }
    sqlite3_close(db);
    return value;
}

std::string QueryFileText(const std::wstring& path, const char* sql)
{
    sqlite3* db = nullptr;
    std::string value = "<none>";
    if (sqlite3_open_v2(qbwin::WideToUtf8(path).c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) == SQLITE_OK && sqlite3_step(statement) == SQLITE_ROW)
            if (const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)))
                value = text;
        sqlite3_finalize(statement);
    }
    sqlite3_close(db);
    return value;
}

} // namespace

namespace {

// The default file system of SQLite for a test's time, every read of a file's page slowed
// down as on a failing drive: the check of a file of some thousand pages takes seconds.
class ScopedSlowReads {
public:
    explicit ScopedSlowReads(std::chrono::microseconds perRead)
    {
        s_real = sqlite3_vfs_find(nullptr);
        s_perRead = perRead;
        m_vfs = *s_real;
        m_vfs.zName = "qb-slow-reads";
        m_vfs.szOsFile = static_cast<int>(sizeof(SFile)) + s_real->szOsFile;
        m_vfs.xOpen = &Open;
        sqlite3_vfs_register(&m_vfs, 1);
    }
    ~ScopedSlowReads()
    {
        sqlite3_vfs_register(s_real, 1);
        sqlite3_vfs_unregister(&m_vfs);
    }
    ScopedSlowReads(const ScopedSlowReads&) = delete;
    ScopedSlowReads& operator=(const ScopedSlowReads&) = delete;

private:
    // The real file follows this one in the same allocation.
    struct SFile {
        sqlite3_file base;
        sqlite3_file* real;
    };
    static sqlite3_file* Real(sqlite3_file* file) { return reinterpret_cast<SFile*>(file)->real; }
    static int Open(sqlite3_vfs*, const char* name, sqlite3_file* file, int flags, int* outFlags)
    {
        auto* slow = reinterpret_cast<SFile*>(file);
        slow->real = reinterpret_cast<sqlite3_file*>(slow + 1);
        const int rc = s_real->xOpen(s_real, name, slow->real, flags, outFlags);
        // Version 1: no shared memory (WAL) and no memory-mapped reads, every page read by xRead.
        static const sqlite3_io_methods methods = {
            1,
            [](sqlite3_file* f) { return Real(f)->pMethods ? Real(f)->pMethods->xClose(Real(f)) : SQLITE_OK; },
            [](sqlite3_file* f, void* to, int amount, sqlite3_int64 offset) {
                std::this_thread::sleep_for(s_perRead);
                return Real(f)->pMethods->xRead(Real(f), to, amount, offset);
            },
            [](sqlite3_file* f, const void* from, int amount, sqlite3_int64 offset) {
                return Real(f)->pMethods->xWrite(Real(f), from, amount, offset);
            },
            [](sqlite3_file* f, sqlite3_int64 size) { return Real(f)->pMethods->xTruncate(Real(f), size); },
            [](sqlite3_file* f, int syncFlags) { return Real(f)->pMethods->xSync(Real(f), syncFlags); },
            [](sqlite3_file* f, sqlite3_int64* size) { return Real(f)->pMethods->xFileSize(Real(f), size); },
            [](sqlite3_file* f, int lock) { return Real(f)->pMethods->xLock(Real(f), lock); },
            [](sqlite3_file* f, int lock) { return Real(f)->pMethods->xUnlock(Real(f), lock); },
            [](sqlite3_file* f, int* out) { return Real(f)->pMethods->xCheckReservedLock(Real(f), out); },
            [](sqlite3_file* f, int op, void* arg) { return Real(f)->pMethods->xFileControl(Real(f), op, arg); },
            [](sqlite3_file* f) { return Real(f)->pMethods->xSectorSize(Real(f)); },
            [](sqlite3_file* f) { return Real(f)->pMethods->xDeviceCharacteristics(Real(f)); },
            nullptr,
            nullptr,
            nullptr,
            nullptr,
            nullptr,
            nullptr,
        };
        // A file that did not open is closed through its methods only when it has any.
        slow->base.pMethods = slow->real->pMethods ? &methods : nullptr;
        return rc;
    }

    sqlite3_vfs m_vfs{};
    static inline sqlite3_vfs* s_real = nullptr;
    static inline std::chrono::microseconds s_perRead{0};
};

} // namespace

// SQLite's checks of a file whose pages take seconds to read stop soon after they are asked
// to: the close of a catalogue does not wait for the whole file to be read.
TEST(CConnectionSQLiteImplTest, AFileCheckStopsSoonWhileItReadsTheFilesPages)
{
    dbtest::TempDir dir;
    const std::wstring path = dir.File("slow.qbc");
    // Two rows a page, an index over them: some two thousand pages.
    dbtest::ExecOnFile(path, "pragma page_size=4096; create table t(a, b); create index ix on t(a);"
                             "with recursive n(i) as (select 1 union all select i + 1 from n where i < 4000) "
                             "insert into t select i, randomblob(1500) from n");
    const std::int64_t pages = FileScalar(path, "pragma page_count");
    constexpr auto kPerRead = std::chrono::milliseconds(2);
    // Unstopped, each check would read every page: seconds.
    ASSERT_GE(pages * kPerRead, std::chrono::seconds(3));
    const ScopedSlowReads slow(kPerRead);
    using Check = HRESULT (*)(const std::wstring&, std::wstring&, const std::atomic<bool>*);
    const std::pair<const char*, Check> checks[] = {{"quick check", &QuickCheckDatabaseFile},
                                                    {"integrity check", &IntegrityCheckDatabaseFile}};
    for (const auto& [what, check] : checks) {
        SCOPED_TRACE(what);
        std::atomic<bool> stop{false};
        std::chrono::steady_clock::time_point stopped;
        std::thread closing([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            stopped = std::chrono::steady_clock::now();
            stop = true;
        });
        std::wstring said;
        const HRESULT hr = check(path, said, &stop);
        const auto returned = std::chrono::steady_clock::now();
        closing.join();
        // Stopped, the check never says sound or damaged.
        EXPECT_TRUE(FAILED(hr)) << std::hex << hr << " " << qbwin::WideToUtf8(said);
        EXPECT_LT(returned - stopped, std::chrono::milliseconds(500));
    }
}

// A table over many pages, its rowids with gaps, loses one leaf in the middle: the salvage
// keeps every row of the other leaves, those behind the damage too, each under its own
// rowid; the copy of the salvaged file over a connection's database makes it sound.
TEST(SalvageDatabaseFile, KeepsEveryReadableRowUnderItsRowidAndIsCopiedOverTheDamagedFile)
{
    dbtest::TempDir dir;
    const std::wstring path = dir.File("hurt.qbc");
    const std::wstring salvaged = dir.File("salvaged.qbc");
    const std::wstring copied = dir.File("copied.qbc");
    constexpr std::int64_t kRows = 3000;
    dbtest::ExecOnFile(path, "create table t(a, b); create index ix on t(a);"
                             "with recursive n(i) as (select 1 union all select i + 1 from n where i < 3000) "
                             "insert into t(rowid, a, b) select 2 * i, i, randomblob(100) from n");
    std::filesystem::copy_file(qbwin::WideToUtf8(path), qbwin::WideToUtf8(copied));
    std::int64_t leaf = 0;
    std::int64_t leaves = 0;
    {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open_v2(qbwin::WideToUtf8(path).c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
        sqlite3_stmt* q = nullptr;
        ASSERT_EQ(sqlite3_prepare_v2(db, "select pageno from dbstat where name='t' and pagetype='leaf' order by path",
                                     -1, &q, nullptr),
                  SQLITE_OK);
        std::vector<std::int64_t> pages;
        while (sqlite3_step(q) == SQLITE_ROW)
            pages.push_back(sqlite3_column_int64(q, 0));
        sqlite3_finalize(q);
        sqlite3_close(db);
        ASSERT_GT(pages.size(), 10u);
        leaves = static_cast<std::int64_t>(pages.size());
        leaf = pages[pages.size() / 2];
    }
    const std::int64_t pageSize = FileScalar(path, "pragma page_size");
    for (const std::wstring& file : {path, copied}) {
        std::fstream bytes(qbwin::WideToUtf8(file), std::ios::in | std::ios::out | std::ios::binary);
        bytes.seekp((leaf - 1) * pageSize);
        const std::string zeros(static_cast<std::size_t>(pageSize), '\0');
        bytes.write(zeros.data(), static_cast<std::streamsize>(zeros.size()));
        ASSERT_TRUE(bytes.good());
    }

    std::vector<std::wstring> damaged;
    ASSERT_EQ(SalvageDatabaseFile(path, salvaged, damaged), S_OK);
    EXPECT_EQ(damaged, std::vector<std::wstring>{L"t"});
    EXPECT_EQ(FileScalar(salvaged, "select count(*) from pragma_integrity_check where integrity_check='ok'"), 1);
    // One leaf's rows are gone, no more; the last rows, behind the damage, are there.
    const std::int64_t kept = FileScalar(salvaged, "select count(*) from t");
    EXPECT_LT(kept, kRows);
    EXPECT_GT(kept, kRows - 2 * kRows / leaves);
    EXPECT_EQ(FileScalar(salvaged, "select max(a) from t"), kRows);
    EXPECT_EQ(FileScalar(salvaged, "select count(*) from t where rowid <> 2 * a"), 0);
    // The rows missing are one run, those of the zeroed leaf.
    EXPECT_EQ(FileScalar(salvaged, "select count(*) from t as x where not exists (select 1 from t as y where "
                                   "y.a = x.a + 1) and x.a < 3000"),
              1);

    // Copied over a connection's database: refused inside a transaction, else whole.
    auto connection = dbtest::NewConnection();
    ASSERT_EQ(connection->Open(copied), S_OK);
    ASSERT_EQ(connection->BeginTransaction(kTransExclusive, L""), S_OK);
    EXPECT_EQ(CopyDatabaseFileOver(*connection, salvaged), E_UNEXPECTED);
    std::vector<std::wstring> throughConnection;
    const std::wstring again = dir.File("again.qbc");
    ASSERT_EQ(SalvageDatabase(*connection, again, throughConnection), S_OK);
    EXPECT_EQ(throughConnection, damaged);
    EXPECT_EQ(FileScalar(again, "select count(*) from t"), kept);
    ASSERT_EQ(connection->Rollback(L""), S_OK);
    EXPECT_EQ(CopyDatabaseFileOver(*connection, salvaged), S_OK);
    EXPECT_EQ(CountRows(*connection, L"t"), kept);
    connection->Close();
    std::wstring said;
    EXPECT_EQ(QuickCheckDatabaseFile(copied, said), S_OK) << qbwin::WideToUtf8(said);
}

// Tables that read each other's pages (their schema entries' root pages swapped) are given
// their own pages back before the salvage: every row is kept under its own table, nothing is
// named damaged. Where a table without an index would have to be told its page, the salvage
// is refused and leaves nothing behind.
TEST(SalvageDatabaseFile, GivesTablesThatReadEachOthersPagesTheirOwnBack)
{
    dbtest::TempDir dir;
    struct SCase {
        const char* name;
        std::vector<std::pair<std::string, std::string>> reads; // a table, the table whose root page it is given
        bool mended;
    };
    const SCase cases[] = {
        {"two tables swapped", {{"a", "b"}, {"b", "a"}}, true},
        {"three tables in a ring", {{"a", "b"}, {"b", "c"}, {"c", "a"}}, true},
        {"swapped with a table without an index", {{"a", "d"}, {"d", "a"}}, false},
    };
    // Every row of every table, in one text.
    const auto rows = [](const std::wstring& path) {
        sqlite3* db = nullptr;
        std::string all;
        if (sqlite3_open_v2(qbwin::WideToUtf8(path).c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
            sqlite3_stmt* read = nullptr;
            if (sqlite3_prepare_v2(db,
                                   "select (select group_concat(rowid || ':' || x || y) from a) || '|' ||"
                                   "(select group_concat(rowid || ':' || p) from b) || '|' ||"
                                   "(select group_concat(rowid || ':' || q || r) from c) || '|' ||"
                                   "(select group_concat(rowid || ':' || t) from d)",
                                   -1, &read, nullptr) == SQLITE_OK &&
                sqlite3_step(read) == SQLITE_ROW && sqlite3_column_text(read, 0))
                all = reinterpret_cast<const char*>(sqlite3_column_text(read, 0));
            sqlite3_finalize(read);
        }
        sqlite3_close(db);
        return all;
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::wstring path = dir.File(std::string(c.name) + ".qbc");
        const std::wstring salvaged = dir.File(std::string(c.name) + " salvaged.qbc");
        dbtest::ExecOnFile(path, "create table a(x, y); create index ax on a(x); create table b(p);"
                                 "create index bp on b(p); create table c(q, r, s); create index cq on c(q, r);"
                                 "create table d(t); insert into a values (1, 'one'), (2, 'two');"
                                 "insert into b(rowid, p) values (7, 'first'); insert into c values (3, 'x', 0);"
                                 "insert into c values (4, 'y', 0); insert into c values (5, 'z', 0);"
                                 "insert into d values ('dee')");
        const std::string before = rows(path);
        std::string update = "pragma writable_schema=on; update sqlite_master set rootpage = case name";
        std::string names;
        for (const auto& [table, other] : c.reads) {
            update += " when '" + table + "' then " +
                      std::to_string(FileScalar(path, ("select rootpage from sqlite_master where name='" + other +
                                                       "'").c_str()));
            names += std::string(names.empty() ? "'" : ",'") + table + "'";
        }
        dbtest::ExecOnFile(path, update + " end where name in (" + names + ")");
        std::wstring said;
        ASSERT_EQ(IntegrityCheckDatabaseFile(path, said), S_FALSE);

        std::vector<std::wstring> damaged{L"left over"};
        const HRESULT hr = SalvageDatabaseFile(path, salvaged, damaged);
        EXPECT_FALSE(std::filesystem::exists(qbwin::WideToUtf8(salvaged) + ".roots"));
        if (!c.mended) {
            EXPECT_TRUE(FAILED(hr)) << std::hex << hr;
            EXPECT_FALSE(std::filesystem::exists(qbwin::WideToUtf8(salvaged)));
            continue;
        }
        ASSERT_EQ(hr, S_OK);
        EXPECT_TRUE(damaged.empty());
        EXPECT_EQ(IntegrityCheckDatabaseFile(salvaged, said), S_OK) << qbwin::WideToUtf8(said);
        EXPECT_EQ(rows(salvaged), before);
    }
    // Indexes that cannot be read say nothing of their tables' rows.
    std::vector<std::wstring> damaged;
    const std::wstring zeroed = dir.File("zeroed index.qbc");
    dbtest::ExecOnFile(zeroed, "create table a(x); create index ax on a(x); insert into a values (1), (2)");
    dbtest::ZeroRootPageOnFile(zeroed, "ax");
    ASSERT_EQ(SalvageDatabaseFile(zeroed, dir.File("zeroed salvaged.qbc"), damaged), S_OK);
    EXPECT_TRUE(damaged.empty());
}

// Tables whose indexes list the rows another table reads are named, as the quick check cannot
// tell; a table reading pages whose own rows no table reads (they are lost, not misplaced) and
// a sound file name none.
TEST(FindTablesReadingOtherTables, NamesTablesWhoseRootPagesWereSwapped)
{
    dbtest::TempDir dir;
    struct SCase {
        const char* name;
        const char* rootOfA; // the table whose root page a's schema entry is given
        const char* rootOfB;
        HRESULT quick;     // the quick check's answer
        HRESULT integrity; // the integrity check's
        std::vector<std::wstring> named;
    };
    // A swap leaves every page used once: only the comparison of the indexes with their
    // tables tells.
    const SCase cases[] = {
        {"sound", "a", "b", S_OK, S_OK, {}},
        {"swapped", "b", "a", S_OK, S_FALSE, {L"a", L"b"}},
        {"a reads b's pages", "b", "b", S_FALSE, S_FALSE, {}},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::wstring path = dir.File(std::string(c.name) + ".qbc");
        dbtest::ExecOnFile(path, "create table a(x, y); create index ax on a(x); create table b(p);"
                                 "create index bp on b(p); insert into a values (1, 'one'), (2, 'two');"
                                 "insert into b(rowid, p) values (7, 'first')");
        const auto root = [&](const char* table) {
            return std::to_string(FileScalar(path, ("select rootpage from sqlite_master where name='" +
                                                    std::string(table) + "'").c_str()));
        };
        const std::string a = root(c.rootOfA), b = root(c.rootOfB);
        dbtest::ExecOnFile(path, "pragma writable_schema=on; update sqlite_master set rootpage = case name when 'a' "
                                 "then " + a + " else " + b + " end where name in ('a', 'b')");
        std::wstring said;
        EXPECT_EQ(QuickCheckDatabaseFile(path, said), c.quick) << qbwin::WideToUtf8(said);
        EXPECT_EQ(IntegrityCheckDatabaseFile(path, said), c.integrity) << qbwin::WideToUtf8(said);
        auto connection = dbtest::NewConnection();
        ASSERT_EQ(connection->Open(path), S_OK);
        std::vector<std::wstring> named{L"left over"};
        EXPECT_EQ(FindTablesReadingOtherTables(*connection, named), S_OK);
        EXPECT_EQ(named, c.named);
        connection->Close();
    }
}

// Whether the outer transaction holds changes: rows or the schema changed, taken back with
// a rollback to the savepoint before them, never a statement that changed nothing.
TEST(CConnectionSQLiteImpl, HasChangesFollowsWhatTheTransactionHolds)
{
    auto c = dbtest::OpenMemory();
    Exec(*c, L"CREATE TABLE t ( v BIGINT PRIMARY KEY )");
    Exec(*c, L"INSERT INTO t VALUES (1)");
    EXPECT_FALSE(c->HasChanges()); // outside a transaction everything is written at once
    ASSERT_EQ(c->BeginTransaction(kTransExclusive, L""), S_OK);
    struct Step {
        const wchar_t* sql; // or a transaction call
        bool changes;
    };
    const Step steps[] = {
        {L"SELECT count(*) FROM t", false},
        {L"INSERT OR IGNORE INTO t VALUES (1)", false},
        {L"UPDATE t SET v = 5 WHERE v = 99", false},
        {L"DELETE FROM t WHERE v = 99", false},
        {L"begin sp", false},
        {L"INSERT INTO t VALUES (2)", true},
        {L"rollback sp", false},
        {L"commit sp", false},
        {L"UPDATE t SET v = 3 WHERE v = 1", true},
        {L"begin sp", true},
        {L"DELETE FROM t", true},
        {L"rollback sp", true}, // what came before the savepoint stays
        {L"commit", false},
        {L"begin", false},
        {L"CREATE INDEX ix ON t(v)", true},
        {L"rollback", false},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(qbwin::WideToUtf8(step.sql));
        const std::wstring sql = step.sql;
        if (sql == L"begin sp")
            ASSERT_EQ(c->BeginTransaction(kTransDeferred, L"sp"), S_OK);
        else if (sql == L"rollback sp")
            ASSERT_EQ(c->Rollback(L"sp"), S_OK);
        else if (sql == L"commit sp")
            ASSERT_EQ(c->Commit(L"sp"), S_OK);
        else if (sql == L"commit")
            ASSERT_EQ(c->Commit(L""), S_OK);
        else if (sql == L"rollback")
            ASSERT_EQ(c->Rollback(L""), S_OK);
        else if (sql == L"begin")
            ASSERT_EQ(c->BeginTransaction(kTransExclusive, L""), S_OK);
        else
            Exec(*c, sql);
        EXPECT_EQ(c->HasChanges(), step.changes);
    }
    EXPECT_EQ(CountRows(*c, L"t"), 1);
}

// When a write cannot reach the file (the disk is full), SQLite undoes the whole outer
// transaction: the connection says so with the system's reason, refuses every write and
// savepoint until a transaction is begun again (nothing may reach the file outside one),
// still reads, and works again once begun.
TEST(CConnectionSQLiteImpl, ATransactionTheEngineUndidRefusesWritesUntilOneIsBegun)
{
    dbtest::TempDir dir;
    const std::wstring path = dir.File("full.qbc");
    auto c = CreateFileDb(path);
    Exec(*c, L"CREATE TABLE t ( v BLOB )");
    Exec(*c, L"INSERT INTO t VALUES (randomblob(100))");
    ASSERT_EQ(sqlite3_exec(dbtest::Handle(*c), "pragma cache_size=4", nullptr, nullptr, nullptr), SQLITE_OK);
    ASSERT_EQ(c->BeginTransaction(kTransExclusive, L""), S_OK);
    CVQError why;
    {
        // A small cache writes changed pages into the file long before the commit.
        ScopedFileSizeLimit full(std::filesystem::file_size(qbwin::WideToUtf8(path)) + 4096);
        HRESULT hr = S_OK;
        for (int i = 0; i < 1000 && SUCCEEDED(hr); ++i) {
            auto insert = c->CreateCommand();
            insert->SetText(L"INSERT INTO t VALUES (randomblob(2000))");
            hr = insert->Execute();
        }
        ASSERT_TRUE(FAILED(hr));
        ASSERT_TRUE(c->IsTransactionLost(&why));
    }
    EXPECT_EQ(why.GetCode(), HRESULT_FROM_WIN32(ERROR_DISK_FULL));
    EXPECT_EQ(why.GetDescription(), L"There is not enough space on the disk.");
    EXPECT_FALSE(c->HasChanges());

    auto write = c->CreateCommand();
    write->SetText(L"INSERT INTO t VALUES (x'00')");
    EXPECT_EQ(write->Execute(), why.GetCode());
    EXPECT_EQ(c->BeginTransaction(kTransDeferred, L"sp"), why.GetCode());
    EXPECT_EQ(c->Commit(L""), why.GetCode());
    EXPECT_EQ(sqlite3_get_autocommit(dbtest::Handle(*c)), 1);
    EXPECT_EQ(CountRows(*c, L"t"), 1); // as last committed

    ASSERT_EQ(c->BeginTransaction(kTransExclusive, L""), S_OK)
        << qbwin::WideToUtf8(CVQErrorGlobal::Snapshot().GetDescription());
    EXPECT_FALSE(c->IsTransactionLost(nullptr));
    EXPECT_EQ(write->Execute(), S_OK);
    ASSERT_EQ(c->Commit(L""), S_OK);
    c->Close();
    EXPECT_EQ(FileScalar(path, "select count(*) from t"), 2);
}

// What would make a commit fail half-way (and SQLite undo all of it) is found before it:
// the file gone, moved or replaced, its folder gone, either read-only, no room for what the
// transaction holds. Each is refused with the system's reason and leaves the transaction as
// it is; where it can be mended, the commit then keeps every change.
TEST(CConnectionSQLiteImpl, ACommitThatCannotReachTheFileIsRefusedBeforeItBegins)
{
    namespace fs = std::filesystem;
    struct Case {
        const char* what;
        std::function<void(const fs::path& file)> spoil;
        std::function<void(const fs::path& file)> mend; // empty: the file is lost to the connection
        DWORD code;
    };
    const Case cases[] = {
        {"folder gone", [](const fs::path& file) { fs::remove_all(file.parent_path()); }, {}, ERROR_PATH_NOT_FOUND},
        {"file deleted", [](const fs::path& file) { fs::remove(file); }, {}, ERROR_FILE_NOT_FOUND},
        {"file replaced",
         [](const fs::path& file) {
             fs::rename(file, file.string() + ".old");
             std::ofstream(file) << "another file";
         },
         {}, ERROR_FILE_NOT_FOUND},
        {"file read-only", [](const fs::path& file) { fs::permissions(file, fs::perms::owner_write, fs::perm_options::remove); },
         [](const fs::path& file) { fs::permissions(file, fs::perms::owner_write, fs::perm_options::add); },
         ERROR_ACCESS_DENIED},
        {"folder read-only",
         [](const fs::path& file) { fs::permissions(file.parent_path(), fs::perms::owner_write, fs::perm_options::remove); },
         [](const fs::path& file) { fs::permissions(file.parent_path(), fs::perms::owner_write, fs::perm_options::add); },
         ERROR_ACCESS_DENIED},
        {"no room", {}, {}, ERROR_DISK_FULL},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        dbtest::TempDir dir;
        fs::create_directories(dir.Path() / "in");
        const fs::path file = dir.Path() / "in" / "a.qbc";
        auto connection = CreateFileDb(file.wstring());
        Exec(*connection, L"CREATE TABLE t ( v BLOB )");
        ASSERT_EQ(sqlite3_exec(dbtest::Handle(*connection), "pragma cache_size=-8000", nullptr, nullptr, nullptr),
                  SQLITE_OK);
        ASSERT_EQ(connection->BeginTransaction(kTransExclusive, L""), S_OK);
        // Held in the cache: the file grows only at the commit.
        Exec(*connection, L"WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 200) "
                          L"INSERT INTO t SELECT randomblob(1000) FROM n");
        ScopedNoPermissionOverride honoured;
        std::optional<ScopedFileSizeLimit> full;
        if (c.spoil)
            c.spoil(file);
        else
            full.emplace(fs::file_size(file));
        HRESULT hr = connection->CheckFileWritable();
        if (SUCCEEDED(hr))
            hr = connection->ReserveCommitSpace();
        EXPECT_EQ(hr, HRESULT_FROM_WIN32(c.code));
        EXPECT_EQ(CVQErrorGlobal::Snapshot().GetDescription() + L"\r\n", qbwin::SystemMessageText(c.code));
        EXPECT_FALSE(connection->IsTransactionLost(nullptr));
        EXPECT_TRUE(connection->HasChanges());
        if (!c.mend && c.spoil)
            continue;
        if (c.mend)
            c.mend(file);
        full.reset();
        EXPECT_EQ(connection->CheckFileWritable(), S_OK);
        EXPECT_EQ(connection->ReserveCommitSpace(), S_OK);
        ASSERT_EQ(connection->Commit(L""), S_OK);
        connection->Close();
        EXPECT_EQ(FileScalar(file.wstring(), "select count(*) from t"), 200);
    }
}

// The copy of a database through a connection inside its transaction holds what the
// transaction wrote; the transaction goes on as it was. A file at the target is refused.
TEST(CopyDatabase, CopiesWhatTheTransactionHoldsAndLeavesItOpen)
{
    dbtest::TempDir dir;
    auto c = CreateFileDb(dir.File("a.qbc"));
    Exec(*c, L"CREATE TABLE t ( v BIGINT )");
    Exec(*c, L"CREATE INDEX ix ON t(v)");
    Exec(*c, L"INSERT INTO t VALUES (1)");
    ASSERT_EQ(c->BeginTransaction(kTransExclusive, L""), S_OK);
    Exec(*c, L"INSERT INTO t VALUES (2)");
    const std::wstring copy = dir.File("copy.qbc");
    ASSERT_EQ(CopyDatabase(*c, copy), S_OK);
    EXPECT_EQ(CopyDatabase(*c, copy), HRESULT_FROM_WIN32(ERROR_FILE_EXISTS));
    EXPECT_EQ(CopyDatabase(*c, dir.File("none/copy.qbc")), HRESULT_FROM_WIN32(ERROR_PATH_NOT_FOUND));
    EXPECT_TRUE(c->HasChanges());
    ASSERT_EQ(c->Rollback(L""), S_OK);
    c->Close();
    EXPECT_EQ(QueryFileText(copy, "select group_concat(v) from (select v from t order by v)"), "1,2");
    EXPECT_EQ(QueryFileText(copy, "select name from sqlite_master where type = 'index'"), "ix");
    EXPECT_EQ(FileScalar(dir.File("a.qbc"), "select count(*) from t"), 1);
}
