/*
 * Tests how a catalogue file is created, committed, held and given up by its manager. A wrapped
 * connection, supplied through its own engine class, refuses to begin transactions after a commit,
 * and a counting listener records when data sources are attached and detached. Where the outcome
 * in the file matters, the manager lives in an inner block: its destructor must run before the
 * file is opened again or looked for on disk.
 */
#include "catalog/files/CCatFileMgr20Impl.h"

#include "catalog/module/CatalogCodes.h"
#include "catalog/files/CDWSReader20Impl.h"
#include "catalog/schema/CatalogTableDescs.h"
#include "catalog/workspace/CDSTypeRKDBImpl.h"
#include "database/interfaces/SqlHelpers.h"
#include "database/sqlite/CDBEngineSQLiteImpl.h"
#include "testsupport/database/DbTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace fs = std::filesystem;

namespace {

// A connection that refuses to begin again after a commit as often as it is told to, as
// when another program takes the file in between.
class CConnectionBeginFails : public RKDB::CConnectionI {
public:
    explicit CConnectionBeginFails(std::shared_ptr<RKDB::CConnectionI> inner) : m_inner(std::move(inner)) {}

    HRESULT Open(const std::wstring& path) override { return m_inner->Open(path); }
    HRESULT Create(const std::wstring& path) override { return m_inner->Create(path); }
    void Close() override { m_inner->Close(); }
    HRESULT Compact() override { return m_inner->Compact(); }
    std::shared_ptr<RKDB::CCommandI> CreateCommand() override { return m_inner->CreateCommand(); }
    std::shared_ptr<RKDB::CCatalogI> GetCatalog() override { return m_inner->GetCatalog(); }
    HRESULT OpenTable(const std::wstring& t, std::shared_ptr<RKDB::CRecordSetI>& rs) override
    {
        return m_inner->OpenTable(t, rs);
    }
    HRESULT CreateRecordAdd(const std::wstring& t, std::shared_ptr<RKDB::CRecordAddI>& r) override
    {
        return m_inner->CreateRecordAdd(t, r);
    }
    HRESULT CreateRecFinder(const std::wstring& t, const std::wstring& k, std::shared_ptr<RKDB::CRecFinder>& f) override
    {
        return m_inner->CreateRecFinder(t, k, f);
    }
    HRESULT BeginTransaction(int mode, const std::wstring& savepoint) override
    {
        // Refusals start only after a real commit, so the transaction begun while the file is
        // being created goes through. With failBegins at 2, the next two calls answer busy and the
        // third reaches the inner connection.
        if (committed && failBegins > 0) {
            --failBegins;
            return static_cast<HRESULT>(0x808A0069u); // busy
        }
        return m_inner->BeginTransaction(mode, savepoint);
    }
    HRESULT Commit(const std::wstring& savepoint) override
    {
        const HRESULT hr = m_inner->Commit(savepoint);
        // Only a commit without a savepoint name ends the whole transaction, so releasing a named
        // savepoint does not start the refusals. Once set, the flag stays set.
        committed = committed || (SUCCEEDED(hr) && savepoint.empty());
        return hr;
    }
    HRESULT Rollback(const std::wstring& savepoint) override { return m_inner->Rollback(savepoint); }
    int GetMaxSQLLength() override { return m_inner->GetMaxSQLLength(); }
    bool HasChanges() override { return m_inner->HasChanges(); }
    void ForgetChanges() override { m_inner->ForgetChanges(); }
    bool IsTransactionLost(CVQError* why) override { return m_inner->IsTransactionLost(why); }
    HRESULT CheckFileWritable() override { return m_inner->CheckFileWritable(); }
    HRESULT ReserveCommitSpace() override { return m_inner->ReserveCommitSpace(); }

    bool committed = false;
    int failBegins = 0;

private:
    std::shared_ptr<RKDB::CConnectionI> m_inner;
};

// Gives the manager connections that refuse to begin. Each new connection starts with the full
// number of refusals, and the latest one stays reachable through last.
class CEngineBeginFails : public RKDB::CDBEngineI {
public:
    explicit CEngineBeginFails(int failBegins) : m_failBegins(failBegins) {}
    std::shared_ptr<RKDB::CConnectionI> CreateConnection() override
    {
        last = std::make_shared<CConnectionBeginFails>(RKDB::CDBEngineSQLiteImpl().CreateConnection());
        last->failBegins = m_failBegins;
        return last;
    }
    std::shared_ptr<CConnectionBeginFails> last;

private:
    int m_failBegins;
};

// A database data source that counts what it hears.
class CListenerCounter : public CListenRKDBDSEventsI {
public:
    void OnAttach(const std::shared_ptr<RKDB::CConnectionI>& c) override
    {
        ++attaches;
        // OnDetach does not clear this, so it holds the connection of the latest attach and keeps
        // that connection alive as long as the listener.
        attachedTo = c;
    }
    void OnDetach() override { ++detaches; }
    int attaches = 0;
    int detaches = 0;
    std::shared_ptr<RKDB::CConnectionI> attachedTo;
};

std::wstring ReadSettingHex(const std::wstring& path, const std::wstring& name)
{
    // A separate connection sees only what was committed. The value is binary, so it is fetched as
    // hex digits that can be compared as text.
    auto connection = dbtest::NewConnection();
    EXPECT_EQ(connection->Open(path), S_OK);
    return dbtest::QueryText(*connection, L"select hex(BIN_Value) from tblSettings where STR_Name = '" + name + L"'");
}

// Spells the text as SQLite's hex() would show its UTF-16 bytes, in upper case and low byte first:
// 'V' is 0x0056 and becomes 5600.
std::wstring Utf16Hex(const std::wstring& text)
{
    static const wchar_t digits[] = L"0123456789ABCDEF";
    std::wstring hex;
    for (wchar_t c : text)
        for (unsigned b : {unsigned(c) & 0xFF, (unsigned(c) >> 8) & 0xFF}) {
            // The high half of the byte comes first, so 0x56 gives 5 and then 6.
            hex += digits[b >> 4];
            hex += digits[b & 15];
        }
    return hex;
}

// Each test gets its own empty folder. The path is made from dir, so dir has to stay declared
// before it.
class CatFileMgr20 : public ::testing::Test {
protected:
    dbtest::TempDir dir;
    std::wstring path = dir.File("cat.vqdb");
    GUID guid = qbwin::CreateGuid();
};

TEST_F(CatFileMgr20, EngineVersionIsStoredAsTypedUtf16Text)
{
    {
        CCatFileMgr20Impl mgr(path, guid, true);
        mgr.FinishCreate();
        ASSERT_EQ(mgr.Commit(), S_OK);
    }
    // The value is the two bytes 04 00, ten characters of two bytes each and two zero bytes at the
    // end: 24 bytes, or 48 hex digits.
    EXPECT_EQ(ReadSettingHex(path, L"CatEngineVersion"), L"0400" + Utf16Hex(L"VQRKDBv2_0") + L"0000");
}

TEST_F(CatFileMgr20, CommitKeepsTheWorkAndHoldsTheFileAgain)
{
    {
        CCatFileMgr20Impl mgr(path, guid, true);
        mgr.FinishCreate();
        std::shared_ptr<CVQSettingsFileI> settings;
        ASSERT_EQ(mgr.GetSettings(settings), S_OK);
        ASSERT_TRUE(settings->SetString(L"Kept", L"1"));
        ASSERT_EQ(mgr.Commit(), S_OK);
        // Written after the commit and never committed itself, so it belongs to the transaction
        // that the manager began again and goes away with the manager.
        ASSERT_TRUE(settings->SetString(L"Lost", L"1"));
        CDWSReader20Impl probe;
        // The probe runs while the manager is alive and after its commit, so the locked answer
        // proves that the file was taken again and not merely kept from before.
        EXPECT_EQ(probe.Probe(path), VQ_E_CAT_FILE_LOCKED);
    }
    // Opened anew, the file shows what was really stored: the setting made before the commit and
    // not the one made after it.
    CCatFileMgr20Impl mgr(path, guid, false);
    std::shared_ptr<CVQSettingsFileI> settings;
    ASSERT_EQ(mgr.GetSettings(settings), S_OK);
    std::wstring value;
    EXPECT_TRUE(settings->GetString(L"Kept", value));
    EXPECT_FALSE(settings->GetString(L"Lost", value));
}

TEST_F(CatFileMgr20, DataSourceIsRegisteredAndAttachedOnce)
{
    CCatFileMgr20Impl mgr(path, guid, true);
    auto adapter = std::make_shared<CDSTypeRKDBImpl>();
    CListenerCounter listener;
    adapter->SetListener(&listener);
    EXPECT_TRUE(mgr.RegisterRKDBDataSource(adapter));
    // The second registration is refused and must not attach again, which is why the count below
    // is still 1.
    EXPECT_FALSE(mgr.RegisterRKDBDataSource(adapter));
    EXPECT_EQ(listener.attaches, 1);
    // A commit takes the connection from the data source and hands it back, so the listener hears
    // one detach and its attach count goes from 1 to 2.
    ASSERT_EQ(mgr.Commit(), S_OK);
    EXPECT_EQ(listener.detaches, 1);
    EXPECT_EQ(listener.attaches, 2);
    EXPECT_NE(listener.attachedTo, nullptr);
    // The listener is declared last and so destroyed first. Clearing the pointer keeps the adapter
    // from calling it after that.
    adapter->SetListener(nullptr);
}

TEST_F(CatFileMgr20, BeginAfterCommitIsRetriedOrTheFileGivenUp)
{
    struct Case {
        int failBegins;
        bool valid;
    };
    // Two refusals are fewer than the manager's attempts, so a later attempt succeeds. With
    // kBeginAttempts refusals each attempt fails and the manager gives the file up.
    for (const Case c : {Case{2, true}, Case{CCatFileMgr20Impl::kBeginAttempts, false}}) {
        SCOPED_TRACE(c.failBegins);
        auto engine = std::make_shared<CEngineBeginFails>(c.failBegins);
        // The file of the previous pass would otherwise be there, and the manager would be
        // replacing a file instead of making a new one. In the first pass there is nothing to
        // remove, which is no error.
        fs::remove(dir.Path() / "cat.vqdb");
        CCatFileMgr20Impl mgr(path, guid, true, engine);
        mgr.FinishCreate();
        std::shared_ptr<CVQSettingsFileI> settings;
        ASSERT_EQ(mgr.GetSettings(settings), S_OK);
        // The failure comes from beginning again and not from storing, so Commit can report an
        // error although the work before it was committed.
        const HRESULT hr = mgr.Commit();
        EXPECT_EQ(SUCCEEDED(hr), c.valid);
        EXPECT_EQ(mgr.IsValid(), c.valid);
        // Nothing may be written outside a transaction: the given-up file refuses writes.
        EXPECT_EQ(settings->SetString(L"After", L"1"), c.valid);
        if (!c.valid) {
            // Once given up, the manager stays unusable: each further call fails at once with
            // E_UNEXPECTED.
            EXPECT_EQ(mgr.Commit(), E_UNEXPECTED);
            EXPECT_EQ(mgr.Compact(), E_UNEXPECTED);
            EXPECT_EQ(mgr.GetSettings(settings), E_UNEXPECTED);
        }
    }
}

TEST_F(CatFileMgr20, ReplacedFileComesBackUnlessTheCreationCompletes)
{
    for (const bool finish : {false, true}) {
        SCOPED_TRACE(finish);
        // The old content is plain text and no database, so it is easy to recognise later and
        // could not have come from the manager.
        dir.Write("cat.vqdb", "old catalogue");
        {
            CCatFileMgr20Impl mgr(path, guid, true);
            if (finish) {
                mgr.FinishCreate();
                ASSERT_EQ(mgr.Commit(), S_OK);
            }
        }
        std::size_t entries = 0;
        for (const auto& e : fs::directory_iterator(dir.Path())) {
            (void)e;
            ++entries;
        }
        EXPECT_EQ(entries, 1u); // nothing is left beside the file
        // Without the finish the old text must be back, and with it the text must be gone, so the
        // comparison has to equal !finish in both passes.
        EXPECT_EQ(ScopedTempDir::Read(dir.Path() / "cat.vqdb") == "old catalogue", !finish);
    }
}

TEST_F(CatFileMgr20, NewFileNeverCommittedIsDeleted)
{
    {
        CCatFileMgr20Impl mgr(path, guid, true);
        // Finishing the creation is not enough to keep the file; without a commit the destructor
        // removes it.
        mgr.FinishCreate();
    }
    EXPECT_FALSE(fs::exists(dir.Path() / "cat.vqdb"));
}

TEST_F(CatFileMgr20, OpeningNeverCreatesAFile)
{
    // SQLite can create a missing file when it opens one, so the exception alone is not proof and
    // the folder is checked as well.
    EXPECT_THROW(CCatFileMgr20Impl(path, guid, false), CVQError);
    EXPECT_FALSE(fs::exists(dir.Path() / "cat.vqdb"));
}

} // namespace
