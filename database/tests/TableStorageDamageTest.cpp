// The storage table of a damaged or foreign catalogue file: rows that no element may stand
// on, loops through the root, deep chains, columns declared with other type names, a table
// with the wrong columns and a listing that fails part-way.

#include "database/tablestorage/CStorageImpl.h"

#include "core/log/CRKLog.h"
#include "database/interfaces/ColumnDefs.h"
#include "database/interfaces/SqlHelpers.h"
#include "database/streams/CStgEnum.h"
#include "platform/win/StrConv.h"
#include "testsupport/database/DbTestSupport.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

namespace {

const wchar_t kDamagedTable[] = L"tblCMStorage";
// The single code with which the storage reports damage in its table; the tests compare against it
// to tell damage from ordinary failures.
const HRESULT kDamaged = HRESULT_FROM_WIN32(ERROR_INVALID_DATA);

// Gives a test an empty storage table in memory and its root storage. Damage is then added with
// SQL on the same connection, behind the storage's back. In the table a row names its parent by
// row id, with 0 standing for the root.
class TableStorageDamage : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_conn = dbtest::OpenMemory();
        // The new database has no table yet, so this call also creates it. Later tests pass true
        // for a table that they made themselves.
        ASSERT_EQ(RKDB::OpenTableStorage(m_conn, kDamagedTable, false, m_root), S_OK);
    }
    void TearDown() override
    {
        // The root works on the connection, so it is released before the connection is closed.
        m_root.reset();
        m_conn->Close();
    }
    // Counts the rows directly in SQL, so elements that the storage refuses to open are counted as
    // well.
    LONGLONG RowCount()
    {
        VARIANT v;
        EXPECT_EQ(RKDB::ExecuteScalar(*m_conn, L"select count(*) from tblCMStorage", v), S_OK);
        return v.llVal;
    }
    // Writes a file and closes it, with the result of Close checked too. An empty text makes an
    // element without any write.
    void Put(CVQStorageI& stg, const std::wstring& name, const std::string& text)
    {
        std::shared_ptr<CVQFileI> f;
        ASSERT_EQ(stg.CreateFile(name, VQSTG_ACCESS_WRITE, VQSTG_CREATE_ALWAYS, f), S_OK);
        if (!text.empty()) {
            ASSERT_EQ(f->Write(text.data(), static_cast<DWORD>(text.size())), S_OK);
        }
        ASSERT_EQ(f->Close(), S_OK);
    }
    // Returns the whole content, or a marker text that no test stores when the file cannot be
    // opened. That way a lost file and an empty one look different in a failed comparison.
    static std::string Get(CVQStorageI& stg, const std::wstring& name)
    {
        std::shared_ptr<CVQFileI> f;
        if (FAILED(stg.CreateFile(name, VQSTG_ACCESS_READ, VQSTG_OPEN_EXISTING, f)))
            return "<missing>";
        LONGLONG size = 0;
        f->GetSize(size);
        std::string s(static_cast<std::size_t>(size), '\0');
        if (size > 0)
            f->Read(s.data(), static_cast<DWORD>(size));
        return s;
    }
    // Reads the description of the last recorded error, so it has to be called before another
    // operation can replace it.
    static std::wstring LastErrorText() { return CVQErrorGlobal::Snapshot().GetDescription(); }

    // Every element the walk hands out, as folder\name; the walk's last answer in last.
    static std::vector<std::wstring> Walk(const std::shared_ptr<CVQStorageI>& root, HRESULT& last)
    {
        std::vector<std::wstring> out;
        try {
            // Constructing the walk already looks for the first element and may throw; the handler
            // turns that into the same kind of result as a failing Next.
            StgEnumHlpr::CStgEnum walk(root);
            std::wstring name, folder;
            LONG kind = 0;
            std::shared_ptr<CVQStorageI> containing;
            // The limit of 1000 ends the test even if a loop in the table kept the walk going for
            // ever.
            while ((last = walk.Next(name, folder, kind, containing)) == S_OK && out.size() < 1000)
                out.push_back(folder.empty() ? name : folder + L"\\" + name);
        } catch (const CVQError& e) {
            last = e.GetCode(); // the first element already fails
        }
        return out;
    }

    std::shared_ptr<RKDB::CConnectionI> m_conn;
    std::shared_ptr<CVQStorageI> m_root;
};

TEST_F(TableStorageDamage, RowsThatNoElementMayStandOnAreRefusedAndNothingIsLost)
{
    // "dir" is row 1, "inside" row 2, "keep" row 3.
    std::shared_ptr<CVQStorageI> dir;
    // The order of these three calls fixes the row ids: the second case below relies on dir being
    // row 1.
    ASSERT_EQ(m_root->CreateStorage(L"dir", VQSTG_CREATE_NEW, dir), S_OK);
    Put(*dir, L"inside", "in");
    Put(*m_root, L"keep", "precious");
    // One kind of damage: the statement that plants it, the storage in which the bad element shows
    // up (empty for the root), and how to open it.
    struct SCase {
        const wchar_t* rows; // the damage added to the table
        const wchar_t* storage; // where the damaged element is listed
        const wchar_t* name;
        bool isStorage;
    };
    const SCase cases[] = {
        // Row 0 is the root's own node: as a child of the root it is its own child.
        {L"insert into tblCMStorage(rowid,ID_Parent,STR_Title,NUM_Attrs) values(0,0,'zero',1)", L"", L"zero", true},
        // A loop through the root: dir -> loop (row 0) -> the root's elements -> dir ...
        {L"insert into tblCMStorage(rowid,ID_Parent,STR_Title,NUM_Attrs) values(0,1,'loop',1)", L"dir", L"loop", true},
        {L"insert into tblCMStorage(rowid,ID_Parent,STR_Title,NUM_Attrs) values(-3,0,'neg',0)", L"", L"neg", false},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(qbwin::WideToUtf8(c.rows));
        dbtest::Exec(*m_conn, c.rows);
        // Counted after the damage is planted, so that the later comparison shows that the refused
        // deletions removed nothing, not even the bad row.
        const LONGLONG rows = RowCount();
        // The bad element is opened from the storage that lists it: the root itself, or dir for
        // the loop.
        std::shared_ptr<CVQStorageI> holder = m_root;
        if (*c.storage) {
            ASSERT_EQ(m_root->CreateStorage(c.storage, VQSTG_OPEN_EXISTING, holder), S_OK);
        }

        std::shared_ptr<CVQStorageI> sub;
        std::shared_ptr<CVQFileI> file;
        const HRESULT open = c.isStorage ? holder->CreateStorage(c.name, VQSTG_OPEN_EXISTING, sub)
                                         : holder->CreateFile(c.name, VQSTG_ACCESS_READ, VQSTG_OPEN_EXISTING, file);
        EXPECT_EQ(open, kDamaged);
        // The message has to name the table, so that a user can tell where the damage sits.
        EXPECT_NE(LastErrorText().find(L"tblCMStorage"), std::wstring::npos) << qbwin::WideToUtf8(LastErrorText());
        EXPECT_EQ(holder->DeleteElement(c.name), kDamaged);
        // Deleting the element that holds the damage is refused as well, before anything goes.
        if (*c.storage) {
            // The check has to cover the whole subtree before the first row goes. Deleting dir row
            // by row would otherwise lose "inside" before meeting the loop.
            EXPECT_EQ(m_root->DeleteElement(c.storage), kDamaged);
        }
        EXPECT_EQ(RowCount(), rows);
        // The healthy neighbours stay readable, so one bad row does not block the rest of the
        // table.
        EXPECT_EQ(Get(*m_root, L"keep"), "precious");
        EXPECT_EQ(Get(*dir, L"inside"), "in");

        // The walk hands the damaged element out, then ends with the error.
        HRESULT last = S_OK;
        const std::vector<std::wstring> walked = Walk(m_root, last);
        // There are three healthy elements and one bad one; a walk that followed the loop would
        // list more.
        EXPECT_LE(walked.size(), 5u);
        // A damaged storage fails when the walk tries to enter it. A damaged file is only listed,
        // never opened, so that walk reaches its normal end.
        EXPECT_EQ(last, c.isStorage ? kDamaged : STRSAFE_E_END_OF_FILE);

        // Removes just the planted row, as the healthy ones start at 1, and leaves the table ready
        // for the next case.
        dbtest::Exec(*m_conn, L"delete from tblCMStorage where rowid <= 0");
    }
}

TEST_F(TableStorageDamage, NewElementsNeverGetRowIdsBelowOne)
{
    // SQLite numbers a new row one above the largest id: here that is 0, the root's node.
    dbtest::Exec(*m_conn, L"insert into tblCMStorage(rowid,ID_Parent,STR_Title,NUM_Attrs) values(-1,0,'old',0)");
    // The largest id is -1, so the new row would get 0 and become its own parent under the root.
    // Creating it has to fail.
    std::shared_ptr<CVQFileI> file;
    EXPECT_EQ(m_root->CreateFile(L"new", VQSTG_ACCESS_WRITE, VQSTG_CREATE_NEW, file), kDamaged);
    std::shared_ptr<CVQStorageI> sub;
    EXPECT_EQ(m_root->CreateStorage(L"new", VQSTG_CREATE_NEW, sub), kDamaged);
    // Only the planted row is left: the refused elements were not kept in the table.
    EXPECT_EQ(RowCount(), 1);
}

TEST_F(TableStorageDamage, DeepChainsAreWalkedAndDeletedLevelByLevel)
{
    // Nested sub-storages "d" on rows 1 to depth, and a file at the bottom. (The speed over
    // depth is shown by bench_storage_table_depth.)
    const int depth = 3000;
    // Builds the chain in one statement: row i has parent i - 1, so row 1 hangs on the root (0)
    // and row 3000 is the deepest.
    dbtest::Exec(*m_conn, L"with recursive c(i) as (select 1 union all select i+1 from c where i<" +
                              std::to_wstring(depth) +
                              L") insert into tblCMStorage(rowid,ID_Parent,STR_Title,NUM_Attrs) "
                              L"select i, i-1, 'd', 1 from c");
    // No row id is given, so the file gets the next one, 3001. Its content x'4142' is the text AB.
    dbtest::Exec(*m_conn, L"insert into tblCMStorage(ID_Parent,STR_Title,NUM_Attrs,BIN_Content) values(" +
                              std::to_wstring(depth) + L",'bottom',0,x'4142')");
    HRESULT last = S_OK;
    StgEnumHlpr::CStgEnum walk(m_root);
    std::wstring name, folder;
    LONG kind = 0;
    std::shared_ptr<CVQStorageI> containing;
    std::size_t count = 0;
    while ((last = walk.Next(name, folder, kind, containing)) == S_OK) {
        // Every level once, with its whole folder path: "d\d\...".
        ASSERT_EQ(folder.size(), count == 0 ? 0 : 2 * count - 1) << count;
        ++count;
    }
    EXPECT_EQ(last, STRSAFE_E_END_OF_FILE);
    // The 3000 storages and the one file at the bottom.
    EXPECT_EQ(count, static_cast<std::size_t>(depth) + 1);
    // The call that reports the end leaves the outputs alone, so they still describe the last
    // element found.
    EXPECT_EQ(name, L"bottom");
    EXPECT_EQ(Get(*containing, L"bottom"), "AB");

    EXPECT_EQ(m_root->DeleteElement(L"d"), S_OK);
    // Deleting the top storage removes the whole chain with the file, and no row is left without a
    // parent.
    EXPECT_EQ(RowCount(), 0);
}

TEST(StorageTreeWalk, DeepNodeChainsAreFreedWithoutRecursion)
{
    // Deeper than any stack would take one frame per level.
    StgEnumHlpr::CStgAFSTreeNodeValue value;
    value.isStorage = 1;
    // Only the root is held by a smart pointer; node is a plain pointer into the tree and is
    // invalid once the root is reset.
    auto root = std::make_unique<StgEnumHlpr::CStgAFSTreeNode>(value, nullptr, 0);
    StgEnumHlpr::CStgAFSTreeNode* node = root.get();
    for (int i = 0; i < 300000; ++i)
        node = node->AddChild(value);
    EXPECT_EQ(node->GetParent()->FirstChild(), node);
    // Freeing a node from within its parent's destructor would nest 300000 calls here and overflow
    // the stack, so the tree has to take its nodes apart in a loop.
    root.reset();
}

TEST_F(TableStorageDamage, ContentOfColumnsDeclaredWithOtherTypeNamesIsRead)
{
    // SQLite accepts any type name and derives only a preference for storing values from it. The
    // content column must therefore be read by what a value is, not by how the column was
    // declared.
    const char* const types[] = {"BLOB", "", "TEXT", "NUMERIC", "VARBINARY(255)", "CLOB", "REAL"};
    for (const char* type : types) {
        SCOPED_TRACE(type);
        auto conn = dbtest::OpenMemory();
        dbtest::Exec(*conn, L"create table tblCMStorage (ID_Parent BIGINT, STR_Title VARCHAR, NUM_Attrs BIGINT, "
                            L"BIN_Content " + qbwin::Utf8ToWide(type) + L")");
        // One value goes in as text and the next as a blob, because SQLite keeps the two apart
        // even within the same column. Neither can be turned into a number, so the numeric types
        // leave them as they are.
        dbtest::Exec(*conn, L"insert into tblCMStorage values(0,'text',0,'precious data')");
        dbtest::Exec(*conn, L"insert into tblCMStorage values(0,'blob',0,x'00FF7F80')");
        std::shared_ptr<CVQStorageI> root;
        ASSERT_EQ(RKDB::OpenTableStorage(conn, kDamagedTable, true, root), S_OK) << qbwin::WideToUtf8(LastErrorText());
        EXPECT_EQ(Get(*root, L"text"), "precious data");
        // The length is given explicitly, since the content starts with a NUL byte.
        EXPECT_EQ(Get(*root, L"blob"), std::string("\x00\xFF\x7F\x80", 4));
        // Appending keeps what was there.
        std::shared_ptr<CVQFileI> f;
        ASSERT_EQ(root->CreateFile(L"text", VQSTG_ACCESS_WRITE, VQSTG_OPEN_EXISTING, f), S_OK);
        ASSERT_EQ(f->Seek(0, FILE_END), S_OK);
        ASSERT_EQ(f->Write(" more", 5), S_OK);
        ASSERT_EQ(f->Close(), S_OK);
        // Get opens the file again after Close, so this compares what was written to the table and
        // not what the first file object held.
        EXPECT_EQ(Get(*root, L"text"), "precious data more");
        root.reset();
        conn->Close();
    }
}

TEST(ColumnTypes, DeclaredTypesMapBySQLiteAffinity)
{
    // Known names such as TIMESTAMP and BINARY have codes of their own, where SQLite's rules alone
    // would make both numeric. For the others the order of SQLite's rules counts: INT is looked
    // for before CHAR, so CHARINT is an integer. An empty type counts as binary, and a name that
    // fits no rule, such as BOOLEAN or DATETIME, as numeric.
    const std::pair<const char*, int> cases[] = {
        {"VARCHAR", RKDB::adWChar},     {"BIGINT", RKDB::adBigInt},   {"TIMESTAMP", RKDB::adDBTimeStamp},
        {"BINARY", RKDB::adBinary},     {"text", RKDB::adWChar},      {"int", RKDB::adBigInt},
        {"UNSIGNED BIG INT", RKDB::adBigInt}, {"NVARCHAR(40)", RKDB::adWChar}, {"clob", RKDB::adWChar},
        {"BLOB", RKDB::adBinary},       {"", RKDB::adBinary},         {"DOUBLE PRECISION", RKDB::adDouble},
        {"float", RKDB::adDouble},      {"REAL", RKDB::adDouble},     {"DECIMAL(10,5)", RKDB::adNumeric},
        {"BOOLEAN", RKDB::adNumeric},   {"DATETIME", RKDB::adNumeric}, {"CHARINT", RKDB::adBigInt},
    };
    for (const auto& [declared, code] : cases)
        EXPECT_EQ(RKDB::AdoTypeFromDeclaredType(declared), code) << declared;
}

TEST(TableStorageColumns, TableWithTheWrongColumnsIsRefusedByName)
{
    auto conn = dbtest::OpenMemory();
    // Has the right name and three of the four columns; only NUM_Attrs is left out.
    dbtest::Exec(*conn, L"create table tblCMStorage (ID_Parent BIGINT, STR_Title VARCHAR, BIN_Content BINARY)");
    std::shared_ptr<CVQStorageI> root;
    EXPECT_EQ(RKDB::OpenTableStorage(conn, kDamagedTable, true, root), kDamaged);
    // The refusal happens on opening, so no storage is handed out that would fail later on.
    EXPECT_FALSE(root);
    const std::wstring text = CVQErrorGlobal::Snapshot().GetDescription();
    EXPECT_NE(text.find(L"tblCMStorage"), std::wstring::npos) << qbwin::WideToUtf8(text);
    // Both the table and the missing column have to appear in the message.
    EXPECT_NE(text.find(L"NUM_Attrs"), std::wstring::npos) << qbwin::WideToUtf8(text);
    conn->Close();
}

// Progress handler for SQLite: counts down the number it is given and returns nonzero once it
// falls below zero, which interrupts the running statement. Starting from 300, the first 300 calls
// let the work go on and the 301st stops it. Later calls would stop other statements as well, so
// the handler has to be removed afterwards.
int StopAfter(void* steps)
{
    return --*static_cast<int*>(steps) < 0 ? 1 : 0;
}

TEST_F(TableStorageDamage, ListingThatFailsPartWayIsLoggedWithTheStorageName)
{
    dbtest::TempDir dir;
    // The log is opened before the failure, since its text is what the test examines at the end.
    OpenApplicationLog(L"quillbrook.log", dir.WPath());
    std::shared_ptr<CVQStorageI> dir1;
    ASSERT_EQ(m_root->CreateStorage(L"Profiles", VQSTG_CREATE_NEW, dir1), S_OK);
    // Enough files that 300 steps cannot list them all, yet the first ones are reached.
    for (int i = 0; i < 200; ++i)
        Put(*dir1, L"p" + std::to_wstring(i), "x");
    // A step that fails part-way, as on a damaged page: the listing keeps what it read.
    int steps = 300;
    // With an interval of 1 the handler runs after each instruction of SQLite's virtual machine.
    // It keeps a pointer to steps, which must stay alive until the handler is taken off again.
    sqlite3_progress_handler(dbtest::Handle(*m_conn), 1, &StopAfter, &steps);
    SElementInfoExList list;
    dir1->GetElementsInfo(0, list);
    // Removed right after the listing, because TearDown and later statements on this connection
    // would be interrupted too.
    sqlite3_progress_handler(dbtest::Handle(*m_conn), 0, nullptr, nullptr);
    EXPECT_GT(list.size(), 0u);
    // GetElementsInfo returns no code, so a shortened list is the caller's only direct sign of the
    // failure; the log entry tells the rest.
    EXPECT_LT(list.size(), 200u);
    // Closed before the file is read back, so that the entry has been written out and the log does
    // not stay open for later tests.
    CRKLog::Instance().Close();
    const std::string log = dbtest::TempDir::Read(dir.Path() / "quillbrook.log");
    // The entry names the storage in quotes as well as the table, since the table name alone would
    // not tell which listing is incomplete.
    EXPECT_NE(log.find("\"Profiles\""), std::string::npos) << log;
    EXPECT_NE(log.find("tblCMStorage"), std::string::npos) << log;
}

} // namespace
