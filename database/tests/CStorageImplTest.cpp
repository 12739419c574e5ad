/*
 * Tests a storage tree kept in one database table, where each storage or file is a row that refers
 * to its parent and a file's content is a BLOB in its row. The tests work through the general
 * storage and file interfaces and then look at the result from outside, with SQL on the table or
 * by closing and reopening the database. Files work on a copy in memory that reaches the row on
 * Flush, Close or destruction, so the order of these calls decides what is stored. The root has no
 * row of its own, which matters for the expected row counts.
 */
#include "database/tablestorage/CStorageImpl.h"
#include "testsupport/ScopedTempDir.h"

#include "core/storage/CVQFSBindableStorageI.h"
#include "core/storage/VQStorageHelpers.h"
#include "database/sqlite/CDBEngineSQLiteImpl.h"
#include "database/tablestorage/internal/CFileImpl.h"
#include "database/interfaces/SqlHelpers.h"
#include "database/interfaces/TableHelpers.h"
#include "testsupport/database/DbTestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <limits>

namespace fs = std::filesystem;

namespace {

// Several SQL texts below spell this table name out, so they must change along with it.
const wchar_t kTable[] = L"tblCMStorage";

// Uses a database file in a temporary folder rather than one in memory, because Reopen needs the
// data to outlast the connection.
class TableStorageTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_dir = m_tmp.Path();
        m_path = (m_dir / "cat.qbc").wstring();
        m_conn = RKDB::CDBEngineSQLiteImpl().CreateConnection();
        ASSERT_EQ(m_conn->Create(m_path), S_OK);
        // The flag false allows the missing table to be created; true means open only.
        ASSERT_EQ(RKDB::OpenTableStorage(m_conn, kTable, false, m_root), S_OK);
    }
    void TearDown() override
    {
        // The root goes before the connection is closed, so that no storage is left working on a
        // closed database. Files held in a test's local variables are already destroyed by then.
        m_root.reset();
        m_conn->Close();
    }
    // Closes the database and opens it again: what was stored must come back.
    void Reopen()
    {
        m_root.reset();
        m_conn->Close();
        m_conn = RKDB::CDBEngineSQLiteImpl().CreateConnection();
        ASSERT_EQ(m_conn->Open(m_path), S_OK);
        // Open only: if the table had not been stored, this would fail instead of quietly making
        // an empty one.
        ASSERT_EQ(RKDB::OpenTableStorage(m_conn, kTable, true, m_root), S_OK);
    }
    // For queries whose first value is an integer, since llVal is read without a look at the type.
    LONGLONG Scalar(const std::wstring& sql)
    {
        VARIANT v;
        EXPECT_EQ(RKDB::ExecuteScalar(*m_conn, sql, v), S_OK);
        return v.llVal;
    }
    LONGLONG RowCount() { return Scalar(L"select count(*) from tblCMStorage"); }

    // Returns the first failing code. The explicit Close matters: a failed write-back can be
    // returned from there, but not from the file's destructor.
    static HRESULT Put(CVQStorageI& stg, const std::wstring& name, const std::string& text,
                       DWORD disposition = VQSTG_CREATE_ALWAYS)
    {
        std::shared_ptr<CVQFileI> f;
        HRESULT hr = stg.CreateFile(name, VQSTG_ACCESS_WRITE, disposition, f);
        if (FAILED(hr))
            return hr;
        hr = f->Write(text.data(), static_cast<DWORD>(text.size()));
        return FAILED(hr) ? hr : f->Close();
    }
    // Gives "<missing>" when the file cannot be opened, so that an absent file and an empty one,
    // which gives "", stay apart.
    static std::string Get(CVQStorageI& stg, const std::wstring& name)
    {
        std::shared_ptr<CVQFileI> f;
        if (FAILED(stg.CreateFile(name, VQSTG_ACCESS_READ, VQSTG_OPEN_EXISTING, f)))
            return "<missing>";
        return Content(*f);
    }
    // Reads from the start whatever the current position is, and leaves the position changed. A
    // test that goes on using the file must seek again if the position matters.
    static std::string Content(CVQFileI& f)
    {
        LONGLONG size = 0;
        f.GetSize(size);
        std::string s(static_cast<std::size_t>(size), '\0');
        f.Seek(0, FILE_BEGIN);
        if (size > 0)
            f.Read(s.data(), static_cast<DWORD>(size));
        return s;
    }
    // Storages get a "+" in front, which sorts before letters, so they lead the list. Sorting
    // makes the result independent of the order in which rows are returned.
    static std::vector<std::wstring> Names(CVQStorageI& stg)
    {
        SElementInfoExList list;
        stg.GetElementsInfo(0, list);
        std::vector<std::wstring> names;
        for (const auto& e : list)
            names.push_back((e.kind == VQSTG_ELEM_STORAGE ? L"+" : L"") + e.name);
        std::sort(names.begin(), names.end());
        return names;
    }

    // Declared first and therefore destroyed last, after the connection to the file inside it is
    // gone.
    ScopedTempDir m_tmp;
    fs::path m_dir;
    std::wstring m_path;
    std::shared_ptr<RKDB::CConnectionI> m_conn;
    std::shared_ptr<CVQStorageI> m_root;
};

TEST_F(TableStorageTest, OpenOnlyCreatesNothingAndCreationMakesTableAndIndexes)
{
    // A second database without the table; the one from SetUp already has it.
    auto other = RKDB::CDBEngineSQLiteImpl().CreateConnection();
    ASSERT_EQ(other->Create((m_dir / "empty.qbc").wstring()), S_OK);
    std::shared_ptr<CVQStorageI> stg;
    EXPECT_EQ(RKDB::OpenTableStorage(other, kTable, true, stg), E_FAIL);
    EXPECT_FALSE(stg);
    EXPECT_FALSE(RKDB::FindTable(*other->GetCatalog(), kTable));
    other->Close();

    EXPECT_EQ(Scalar(L"select count(*) from sqlite_master where type='index' and tbl_name='tblCMStorage' and "
                     L"name in ('IDX_ID_Parent','IDX_STR_Title')"),
              2);
    EXPECT_TRUE(Names(*m_root).empty());
    EXPECT_TRUE(SupportsInterface(*m_root, IID_CVQStorageI));
    // A storage inside a table has no folder to bind to, so it does not offer that interface.
    EXPECT_FALSE(SupportsInterface(*m_root, IID_CVQFSBindableStorageI));
    std::wstring out;
    EXPECT_TRUE(m_root->ConvertSeparators(L"a/b/c", L"/", out));
    EXPECT_EQ(out, L"a\\b\\c");
}

TEST_F(TableStorageTest, MissingTableIsCreatedWithExactlyTheStatementsOfItsDescriptor)
{
    auto other = RKDB::CDBEngineSQLiteImpl().CreateConnection();
    ASSERT_EQ(other->Create((m_dir / "fresh.qbc").wstring()), S_OK);
    std::vector<std::string> made;
    {
        dbtest::StatementLog log(*other);
        std::shared_ptr<CVQStorageI> stg;
        ASSERT_EQ(RKDB::OpenTableStorage(other, kTable, false, stg), S_OK);
        // Other statements may be logged as well; rfind at position 0 picks the texts that begin
        // with the given word. DROP is included so that a table removed and made anew would be
        // noticed.
        for (auto& text : log.Take())
            if (text.rfind("CREATE", 0) == 0 || text.rfind("DROP", 0) == 0)
                made.push_back(text);
    }
    const std::vector<std::string> expected = {
        "CREATE TABLE tblCMStorage ( ID_Parent BIGINT , STR_Title VARCHAR , NUM_Attrs BIGINT , BIN_Content BINARY )",
        "CREATE INDEX IDX_ID_Parent ON tblCMStorage (ID_Parent)",
        "CREATE INDEX IDX_STR_Title ON tblCMStorage (STR_Title)"};
    EXPECT_EQ(made, expected);

    // Opened again, the existing table is used as it is.
    made.clear();
    {
        dbtest::StatementLog log(*other);
        std::shared_ptr<CVQStorageI> stg;
        // Creation is allowed again, so an empty list shows that the table was found and not just
        // that creating was forbidden.
        ASSERT_EQ(RKDB::OpenTableStorage(other, kTable, false, stg), S_OK);
        for (auto& text : log.Take())
            if (text.rfind("CREATE", 0) == 0 || text.rfind("DROP", 0) == 0)
                made.push_back(text);
    }
    EXPECT_TRUE(made.empty());
    other->Close();
}

TEST_F(TableStorageTest, TreeAndContentSurviveReopening)
{
    std::shared_ptr<CVQStorageI> profiles, nested;
    ASSERT_EQ(m_root->CreateStorage(L"Profiles", VQSTG_OPEN_ALWAYS, profiles), S_OK);
    ASSERT_EQ(profiles->CreateStorage(L"Nested", VQSTG_CREATE_NEW, nested), S_OK);
    const std::string big(100000, 'x');
    ASSERT_EQ(Put(*profiles, L"Default", "profile bytes\0with nul"), S_OK);
    ASSERT_EQ(Put(*nested, L"big", big), S_OK);
    ASSERT_EQ(Put(*m_root, L"Readme", "r"), S_OK);
    // Names that differ only in case are two elements, each with its own row and content.
    ASSERT_EQ(Put(*m_root, L"readme", "other case"), S_OK);
    std::shared_ptr<CVQFileI> empty;
    ASSERT_EQ(m_root->CreateFile(L"Empty", 0, VQSTG_CREATE_NEW, empty), S_OK);
    ASSERT_EQ(empty->Close(), S_OK);
    // A file that was created but never written has NULL as its content, and reads back as empty
    // after the reopening.
    EXPECT_EQ(Scalar(L"select BIN_Content is null from tblCMStorage where STR_Title='Empty'"), 1);

    Reopen();
    EXPECT_EQ(Names(*m_root), (std::vector<std::wstring>{L"+Profiles", L"Empty", L"Readme", L"readme"}));
    std::shared_ptr<CVQStorageI> p, n;
    ASSERT_EQ(m_root->CreateStorage(L"Profiles", VQSTG_OPEN_EXISTING, p), S_OK);
    ASSERT_EQ(p->CreateStorage(L"Nested", VQSTG_OPEN_EXISTING, n), S_OK);
    EXPECT_EQ(Get(*p, L"Default"), std::string("profile bytes\0with nul"));
    EXPECT_EQ(Get(*n, L"big"), big);
    EXPECT_EQ(Get(*m_root, L"Readme"), "r");
    EXPECT_EQ(Get(*m_root, L"readme"), "other case");
    EXPECT_EQ(Get(*m_root, L"Empty"), "");
    SElementInfoEx info;
    // A marker value: it must still be there after the call.
    info.size = 77;
    EXPECT_TRUE(m_root->GetElementInfo(L"Profiles", 1, &info));
    EXPECT_EQ(info.kind, VQSTG_ELEM_STORAGE);
    EXPECT_EQ(info.size, 77); // only name and kind are filled
    EXPECT_FALSE(m_root->GetElementInfo(L"profiles", 0, nullptr));

    // Shortened to nothing and flushed: the content is NULL again.
    std::shared_ptr<CVQFileI> f;
    ASSERT_EQ(m_root->CreateFile(L"Readme", 0, VQSTG_OPEN_EXISTING, f), S_OK);
    ASSERT_EQ(f->SetSize(0), S_OK);
    ASSERT_EQ(f->Flush(), S_OK);
    EXPECT_EQ(Scalar(L"select BIN_Content is null from tblCMStorage where STR_Title='Readme'"), 1);
}

TEST_F(TableStorageTest, FileDispositions)
{
    // One row per disposition and starting state. The expected content is checked twice, in the
    // file just opened and again after reopening, so a truncation must have reached the table
    // without any write.
    struct Case {
        DWORD disposition;
        bool exists;
        HRESULT result;
        const char* contentAfter; // null: no element
    };
    const Case cases[] = {
        {VQSTG_CREATE_ALWAYS, true, S_OK, ""},
        {VQSTG_CREATE_NEW, true, HRESULT_FROM_WIN32(ERROR_ALREADY_EXISTS), "old"},
        {VQSTG_OPEN_ALWAYS, true, S_OK, "old"},
        {VQSTG_OPEN_EXISTING, true, S_OK, "old"},
        {VQSTG_TRUNCATE_EXISTING, true, S_OK, ""},
        {VQSTG_CREATE_ALWAYS, false, S_OK, ""},
        {VQSTG_CREATE_NEW, false, S_OK, ""},
        {VQSTG_OPEN_ALWAYS, false, S_OK, ""},
        {VQSTG_OPEN_EXISTING, false, VQ_E_STG_ELEMENT_NOT_FOUND, nullptr},
        {VQSTG_TRUNCATE_EXISTING, false, VQ_E_STG_ELEMENT_NOT_FOUND, nullptr},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const std::wstring name = L"f" + std::to_wstring(i);
        if (cases[i].exists) {
            ASSERT_EQ(Put(*m_root, name, "old"), S_OK);
        }
        std::shared_ptr<CVQFileI> f;
        // The file is opened for reading, yet CREATE_ALWAYS and TRUNCATE_EXISTING still empty it:
        // the disposition alone decides that.
        EXPECT_EQ(m_root->CreateFile(name, VQSTG_ACCESS_READ, cases[i].disposition, f), cases[i].result) << i;
        EXPECT_EQ(static_cast<bool>(f), SUCCEEDED(cases[i].result)) << i;
        if (f) {
            EXPECT_EQ(Content(*f), cases[i].contentAfter) << i; // what the opened file shows
            EXPECT_TRUE(f->IsOpen());
        }
        // Left open without a write: whatever is stored was decided by the disposition.
    }
    Reopen();
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const std::wstring name = L"f" + std::to_wstring(i);
        EXPECT_EQ(Get(*m_root, name), cases[i].contentAfter ? cases[i].contentAfter : "<missing>") << i;
    }
    // Five files existed beforehand and three were created; the two refused opens left no row.
    EXPECT_EQ(RowCount(), 8);
}

TEST_F(TableStorageTest, StorageDispositionsAndKindClashes)
{
    std::shared_ptr<CVQStorageI> s;
    ASSERT_EQ(m_root->CreateStorage(L"S", VQSTG_CREATE_NEW, s), S_OK);
    ASSERT_EQ(Put(*s, L"inner", "kept"), S_OK);
    ASSERT_EQ(Put(*m_root, L"F", "file"), S_OK);
    // None of these empties an existing storage. CREATE_ALWAYS and TRUNCATE_EXISTING would clear a
    // file, but here the content below stays.
    for (DWORD d : {VQSTG_CREATE_ALWAYS, VQSTG_OPEN_ALWAYS, VQSTG_OPEN_EXISTING, VQSTG_TRUNCATE_EXISTING}) {
        std::shared_ptr<CVQStorageI> again;
        ASSERT_EQ(m_root->CreateStorage(L"S", d, again), S_OK) << d;
        EXPECT_EQ(Get(*again, L"inner"), "kept") << d;
        EXPECT_NE(again, s); // a new object every time
    }
    std::shared_ptr<CVQStorageI> none;
    EXPECT_EQ(m_root->CreateStorage(L"S", VQSTG_CREATE_NEW, none), HRESULT_FROM_WIN32(ERROR_ALREADY_EXISTS));
    EXPECT_EQ(m_root->CreateStorage(L"T", VQSTG_OPEN_EXISTING, none), VQ_E_STG_ELEMENT_NOT_FOUND);
    // The name exists but as the other kind. That is E_FAIL rather than "not found", and
    // CREATE_ALWAYS does not replace a storage with a file.
    EXPECT_EQ(m_root->CreateStorage(L"F", VQSTG_OPEN_ALWAYS, none), E_FAIL);
    std::shared_ptr<CVQFileI> f;
    EXPECT_EQ(m_root->CreateFile(L"S", 0, VQSTG_CREATE_ALWAYS, f), E_FAIL);
    // Names that cannot be one path component are refused, and nothing is added.
    for (const wchar_t* bad : {L"", L".", L"..", L"a\\b"}) {
        EXPECT_EQ(m_root->CreateStorage(bad, VQSTG_OPEN_ALWAYS, none), E_INVALIDARG) << bad;
        EXPECT_EQ(m_root->CreateFile(bad, 0, VQSTG_OPEN_ALWAYS, f), E_INVALIDARG) << bad;
    }
    EXPECT_FALSE(none);
    EXPECT_FALSE(f);
    // S, its inner file and F; the refused calls added no row.
    EXPECT_EQ(RowCount(), 3);
}

TEST_F(TableStorageTest, RenameReplacesKeepsAndNeverLosesOnFailure)
{
    std::shared_ptr<CVQStorageI> target;
    ASSERT_EQ(m_root->CreateStorage(L"Target", VQSTG_CREATE_NEW, target), S_OK);
    ASSERT_EQ(Put(*target, L"below", "gone with its parent"), S_OK);
    ASSERT_EQ(Put(*m_root, L"Source", "source bytes"), S_OK);
    ASSERT_EQ(Put(*m_root, L"Self", "self bytes"), S_OK);

    // Renaming to the same name must be told apart from replacing a target, or the element would
    // be deleted to make room for itself.
    EXPECT_EQ(m_root->RenameElement(L"Self", L"Self"), S_OK);
    // The missing source has to be noticed before the target is removed; "Self" is read back below
    // to prove it.
    EXPECT_EQ(m_root->RenameElement(L"Missing", L"Self"), HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND));
    // Equal names do not short-cut the check that the element exists.
    EXPECT_EQ(m_root->RenameElement(L"Missing", L"Missing"), HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND));
    EXPECT_EQ(m_root->RenameElement(L"Self", L"a\\b"), E_INVALIDARG);
    // A file may take the place of a storage. The target's row and the row below it go, and the
    // source keeps its bytes under the new name.
    EXPECT_EQ(m_root->RenameElement(L"Source", L"Target"), S_OK);

    Reopen();
    EXPECT_EQ(Names(*m_root), (std::vector<std::wstring>{L"Self", L"Target"}));
    EXPECT_EQ(Get(*m_root, L"Self"), "self bytes");
    EXPECT_EQ(Get(*m_root, L"Target"), "source bytes");
    EXPECT_EQ(RowCount(), 2); // the replaced sub-storage's child went with it
}

TEST_F(TableStorageTest, DeletedRowsNeverReceiveStaleWrites)
{
    std::shared_ptr<CVQStorageI> s, t;
    ASSERT_EQ(m_root->CreateStorage(L"S", VQSTG_CREATE_NEW, s), S_OK);
    ASSERT_EQ(s->CreateStorage(L"T", VQSTG_CREATE_NEW, t), S_OK);
    ASSERT_EQ(Put(*t, L"deep", "deep"), S_OK);
    std::shared_ptr<CVQFileI> inS, inT;
    ASSERT_EQ(s->CreateFile(L"inS", 0, VQSTG_CREATE_NEW, inS), S_OK); // opened through S
    ASSERT_EQ(t->CreateFile(L"inT", 0, VQSTG_CREATE_NEW, inT), S_OK); // through another object
    ASSERT_EQ(RowCount(), 5);
    // The interfaces do not show row ids, so the test casts to the concrete classes to learn which
    // ids are about to be freed.
    const LONGLONG rowT = std::dynamic_pointer_cast<RKDB::CStorageImpl>(t)->GetNodeRowID();
    const LONGLONG rowInT = std::dynamic_pointer_cast<RKDB::CFileImpl>(inT)->GetRowID();

    // Deleting S takes its whole subtree along, two levels down, so all five rows disappear.
    ASSERT_EQ(m_root->DeleteElement(L"S"), S_OK);
    EXPECT_EQ(RowCount(), 0);
    EXPECT_EQ(m_root->DeleteElement(L"S"), HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND));

    // SQLite hands the freed row ids out again.
    std::shared_ptr<CVQStorageI> n1, n2;
    // SQLite gives a new row the highest id plus one and starts at 1 in an empty table, so these
    // five rows take ids 1 to 5. By order of insertion, T's old id 2 now belongs to N2, inS's 4 to
    // N4 and inT's 5 to N5. A late write to an old id would therefore land in a live file.
    ASSERT_EQ(m_root->CreateStorage(L"N1", VQSTG_CREATE_NEW, n1), S_OK);
    ASSERT_EQ(Put(*m_root, L"N2", "n2"), S_OK);
    ASSERT_EQ(m_root->CreateStorage(L"N3", VQSTG_CREATE_NEW, n2), S_OK);
    ASSERT_EQ(Put(*m_root, L"N4", "n4"), S_OK);
    ASSERT_EQ(Put(*m_root, L"N5", "n5"), S_OK);
    EXPECT_EQ(Scalar(L"select max(rowid) from tblCMStorage"), 5);
    EXPECT_EQ(Scalar(L"select count(*) from tblCMStorage where rowid in (" + std::to_wstring(rowT) + L"," +
                     std::to_wstring(rowInT) + L")"),
              2);

    // The stale files are usable in memory, but their write-back goes nowhere.
    ASSERT_EQ(inS->Write("stale", 5), S_OK);
    ASSERT_EQ(inT->Write("stale", 5), S_OK);
    // Close reports success although there is no row left to write to.
    EXPECT_EQ(inS->Close(), S_OK);
    EXPECT_EQ(Content(*inT), "stale");
    // Destroying an open file triggers its write-back too, so this path has to respect the
    // deletion as well.
    inT.reset();
    // The stale sub-storage object adds nothing below a reused row id.
    std::shared_ptr<CVQFileI> f;
    EXPECT_EQ(t->CreateFile(L"x", 0, VQSTG_CREATE_ALWAYS, f), HRESULT_FROM_WIN32(ERROR_PATH_NOT_FOUND));
    std::shared_ptr<CVQStorageI> sub;
    // S had row id 1, which now belongs to N1, again a storage. Looking up the id and its kind
    // would not reveal the mix-up; the old object itself has to know that its row was deleted.
    EXPECT_EQ(s->CreateStorage(L"y", VQSTG_OPEN_ALWAYS, sub), HRESULT_FROM_WIN32(ERROR_PATH_NOT_FOUND));
    EXPECT_TRUE(Names(*t).empty());

    Reopen();
    EXPECT_EQ(Names(*m_root), (std::vector<std::wstring>{L"+N1", L"+N3", L"N2", L"N4", L"N5"}));
    // Had a stale file been written back, "stale" would stand here in place of the new content.
    EXPECT_EQ(Get(*m_root, L"N2"), "n2");
    EXPECT_EQ(Get(*m_root, L"N4"), "n4");
    EXPECT_EQ(Get(*m_root, L"N5"), "n5");
    EXPECT_EQ(RowCount(), 5);
}

TEST_F(TableStorageTest, TwoFilesOnOneRowLastFlushWins)
{
    ASSERT_EQ(Put(*m_root, L"f", "base"), S_OK);
    std::shared_ptr<CVQFileI> a, b;
    // Each open makes its own copy of "base", so a and b do not see each other's changes.
    ASSERT_EQ(m_root->CreateFile(L"f", 0, VQSTG_OPEN_EXISTING, a), S_OK);
    ASSERT_EQ(m_root->CreateFile(L"f", 0, VQSTG_OPEN_EXISTING, b), S_OK);
    // Appending turns a's copy into "base-a", while b overwrites the first byte and gets "Base".
    ASSERT_EQ(a->Seek(0, FILE_END), S_OK);
    ASSERT_EQ(a->Write("-a", 2), S_OK);
    ASSERT_EQ(b->Write("B", 1), S_OK);
    EXPECT_EQ(Content(*a), "base-a");
    EXPECT_EQ(Content(*b), "Base");
    ASSERT_EQ(b->Flush(), S_OK);
    EXPECT_EQ(Get(*m_root, L"f"), "Base");
    // The whole copy is written, not just the changed part, so b's capital letter is lost.
    a.reset(); // destroyed while open: written back
    // Nothing changed in b since its Flush, so it must not write again; if it did, the row would
    // go back to "Base".
    b.reset();
    EXPECT_EQ(Get(*m_root, L"f"), "base-a");

    // Seeks from the end go no further than the end; unknown origins are refused.
    std::shared_ptr<CVQFileI> c;
    ASSERT_EQ(m_root->CreateFile(L"f", 0, VQSTG_OPEN_EXISTING, c), S_OK);
    // The file has 6 bytes. Counted from the beginning, a position past the end is accepted.
    ASSERT_EQ(c->Seek(10, FILE_BEGIN), S_OK);
    EXPECT_EQ(c->Seek(1, FILE_END), E_FAIL);
    EXPECT_EQ(c->Seek(0, 3), E_FAIL);
    // An offset that would pass the largest position is refused, not wrapped around.
    EXPECT_EQ(c->Seek(std::numeric_limits<LONGLONG>::max(), FILE_CURRENT), E_INVALIDARG);
    LONGLONG position = 0;
    ASSERT_EQ(c->GetPosition(position), S_OK);
    // The three refused seeks left the position where it was.
    EXPECT_EQ(position, 10);
    ASSERT_EQ(c->Close(), S_OK);
    EXPECT_FALSE(c->IsOpen());
}

} // namespace
