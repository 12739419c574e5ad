/*
 * Checks how the catalogue turns table and index descriptors into SQL, and what it reports about
 * tables afterwards. Most tests run on a fresh in-memory database: a descriptor goes through
 * CreateTableFromDescriptor, and the result is seen in the logged statements, in the schema read
 * back or in the rows. The text builders are also called directly, without a database. The
 * descriptors at the top are shared and read-only, so the tests don't depend on each other.
 */
#include "database/sqlite/internal/CCatalogSQLiteImpl.h"
#include "database/interfaces/CTableSchemaImpl.h"
#include "database/interfaces/TableHelpers.h"
#include "core/errors/VQError.h"
#include "testsupport/database/DbTestSupport.h"

#include <gtest/gtest.h>

using namespace RKDB;
using dbtest::Exec;

namespace {

// Each column list ends with a null pointer, which is how its length is known. kMissingCols names
// a column that the storage table doesn't have, so an index on it must fail.
const wchar_t* const kParentCols[] = {L"ID_Parent", nullptr};
const wchar_t* const kTitleCols[] = {L"STR_Title", nullptr};
const wchar_t* const kPairCols[] = {L"ID_Parent", L"STR_Title", nullptr};
const wchar_t* const kMissingCols[] = {L"NoSuchColumn", nullptr};

// The row of type adTypeEnd ends the list, and in the index list below an entry with an empty name
// does the same. Both must stay last, since no count is passed along.
const SColumnDef kStorageColumns[] = {
    {GUID_NULL, L"ID_Parent", L"", adBigInt, 0, 0, 0, 0},
    {GUID_NULL, L"STR_Title", L"", adWChar, 0, 0, 0, 0},
    {GUID_NULL, L"NUM_Attrs", L"", adBigInt, 0, 0, 0, 0},
    {GUID_NULL, L"BIN_Content", L"", adBinary, 0, 0, 0, 0},
    {GUID_NULL, L"", L"", adTypeEnd, 0, 0, 0, 0},
};
const SIndexDef kStorageIndexes[] = {
    {L"IDX_ID_Parent", false, kParentCols},
    {L"IDX_STR_Title", false, kTitleCols},
    {L"", false, nullptr},
};

// Drops the lookups and keeps the statements that change something. rfind with position 0 matches
// only at the very start, so a statement with "select" further in is kept; the comparison is
// case-sensitive.
std::vector<std::string> NonSelect(dbtest::StatementLog& log)
{
    std::vector<std::string> out;
    for (auto& t : log.Take())
        if (t.rfind("select", 0) != 0)
            out.push_back(t);
    return out;
}

} // namespace

TEST(CCatalogSQLiteImpl, StorageDescriptorGivesItsExactStatements)
{
    auto c = dbtest::OpenMemory();
    dbtest::StatementLog log(*c);
    EXPECT_EQ(CreateTableFromDescriptor(*c->GetCatalog(), L"tblCMStorage", kStorageColumns, kStorageIndexes), S_OK);
    const std::vector<std::string> expected = {
        "CREATE TABLE tblCMStorage ( ID_Parent BIGINT , STR_Title VARCHAR , NUM_Attrs BIGINT , BIN_Content BINARY )",
        "CREATE INDEX IDX_ID_Parent ON tblCMStorage (ID_Parent)",
        "CREATE INDEX IDX_STR_Title ON tblCMStorage (STR_Title)"};
    EXPECT_EQ(NonSelect(log), expected);

    std::shared_ptr<CTableSchemaI> schema;
    ASSERT_TRUE(FindTable(*c->GetCatalog(), L"tblCMStorage", &schema));
    // Four declared columns plus rowid, which is added after them: BIN_Content is at index 3 and
    // rowid at 4. Code that goes through the columns by count meets rowid as well.
    ASSERT_EQ(schema->GetColumnCount(), 5);
    EXPECT_EQ(schema->GetColumnType(3), adBinary);
    EXPECT_EQ(schema->GetColumnName(4), L"rowid");
    EXPECT_EQ(schema->GetColumnType(4), adInteger);
    EXPECT_FALSE(FindTable(*c->GetCatalog(), L"tblcmstorage"));
}

// The flags combine bit by bit: 6 gives the primary key clause, 8 gives UNIQUE, and 14, being 6 +
// 8, gives both in that order.
TEST(CCatalogSQLiteImpl, ColumnFlagsAndUniqueIndexes)
{
    const struct {
        DWORD flags;
        std::wstring definition;
    } cases[] = {{0, L"a VARCHAR"},
                 {6, L"a VARCHAR PRIMARY KEY ON CONFLICT REPLACE"},
                 {8, L"a VARCHAR UNIQUE"},
                 {14, L"a VARCHAR PRIMARY KEY ON CONFLICT REPLACE UNIQUE"}};
    for (const auto& tc : cases) {
        CTableSchemaImpl s;
        SColumnDef col;
        col.name = L"a";
        col.type = adWChar;
        col.flags = tc.flags;
        ASSERT_TRUE(s.AddColumn(col));
        std::wstring text;
        ASSERT_EQ(CCatalogSQLiteImpl::BuildCreateTableText(L"t", s, text), S_OK);
        EXPECT_EQ(text, L"CREATE TABLE t ( " + tc.definition + L" )");
    }
    std::wstring text;
    ASSERT_EQ(CCatalogSQLiteImpl::BuildCreateIndexText(L"t", {L"IDX_Pair", true, kPairCols}, text), S_OK);
    EXPECT_EQ(text, L"CREATE UNIQUE INDEX IDX_Pair ON t (ID_Parent,STR_Title)");
    // Names become statement text: anything but an identifier is refused.
    EXPECT_EQ(CCatalogSQLiteImpl::BuildCreateIndexText(L"t; DROP TABLE x", {L"IDX_Pair", true, kPairCols}, text),
              E_INVALIDARG);
}

// Creating a table with its indexes is all or nothing: when the index fails, the table made just
// before it has to go again. That clean-up must not touch a table that was there already, which
// the second half checks with a row.
TEST(CCatalogSQLiteImpl, FailedIndexLeavesNoTableAndExistingTableIsNeverDropped)
{
    auto c = dbtest::OpenMemory();
    auto catalog = c->GetCatalog();
    const SIndexDef badIndexes[] = {{L"IDX_Missing", false, kMissingCols}, {L"", false, nullptr}};
    EXPECT_THROW(CreateTableFromDescriptor(*catalog, L"tblBad", kStorageColumns, badIndexes), CVQError);
    EXPECT_FALSE(FindTable(*catalog, L"tblBad"));

    ASSERT_EQ(CreateTableFromDescriptor(*catalog, L"tblCMStorage", kStorageColumns, nullptr), S_OK);
    Exec(*c, L"INSERT INTO tblCMStorage ( STR_Title ) VALUES ( 'kept' )");
    try {
        CreateTableFromDescriptor(*catalog, L"tblCMStorage", kStorageColumns, kStorageIndexes);
        // Reached only when nothing was thrown; without it the test would pass silently in that
        // case.
        ADD_FAILURE() << "creating an existing table must fail";
    } catch (const CVQError& e) {
        EXPECT_EQ(e.GetCode(), E_FAIL);
    }
    auto cmd = c->CreateCommand();
    cmd->SetText(L"select STR_Title from tblCMStorage");
    std::shared_ptr<CRecordSetI> rs;
    ASSERT_EQ(cmd->Execute(rs), S_OK);
    ASSERT_EQ(rs->MoveFirst(), S_OK);
    // The row put in before the failed attempt is still there, so the table was neither dropped
    // nor made anew.
    EXPECT_FALSE(rs->IsEOF());
}

TEST(CCatalogSQLiteImpl, TableListIsCachedUntilTheCatalogueCreatesATable)
{
    auto c = dbtest::OpenMemory();
    auto catalog = c->GetCatalog();
    int count = -1;
    ASSERT_EQ(catalog->GetTableCount(count), S_OK);
    EXPECT_EQ(count, 0);
    ASSERT_EQ(CreateTableFromDescriptor(*catalog, L"tblA", kStorageColumns), S_OK);
    ASSERT_EQ(catalog->GetTableCount(count), S_OK);
    EXPECT_EQ(count, 1);
    std::wstring name;
    // Indexes start at 0, so with one table 1 is already out of range.
    EXPECT_EQ(catalog->GetTable(1, &name, nullptr), E_INVALIDARG);
    ASSERT_EQ(catalog->GetTable(0, &name, nullptr), S_OK);
    EXPECT_EQ(name, L"tblA");

    // A table whose name is odd SQL is read as a name, never as statement text.
    Exec(*c, L"CREATE TABLE \"x where 0 union select 1\" ( a BIGINT )");
    // The odd table was made by a direct statement, past the catalogue. Creating tblB through the
    // catalogue renews the list, which then holds all three: tblA, the odd one and tblB.
    ASSERT_EQ(CreateTableFromDescriptor(*catalog, L"tblB", kStorageColumns), S_OK);
    ASSERT_EQ(catalog->GetTableCount(count), S_OK);
    EXPECT_EQ(count, 3);
    std::shared_ptr<CTableSchemaI> schema;
    ASSERT_TRUE(FindTable(*catalog, L"x where 0 union select 1", &schema));
    EXPECT_EQ(schema->GetColumnName(0), L"a");
}

TEST(CCatalogSQLiteImpl, CatalogueOutlivingItsConnectionRefuses)
{
    auto c = dbtest::OpenMemory();
    auto catalog = c->GetCatalog();
    // Releases the connection while the catalogue is still held. The catalogue must notice this
    // and return an error instead of using a connection that is gone.
    c.reset();
    int count = 0;
    EXPECT_EQ(catalog->GetTableCount(count), E_UNEXPECTED);
}
