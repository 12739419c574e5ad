/*
 * Checks direct access to the item table: deleting many records by ID, counting them, walking them
 * with a cursor and finding those without a parent. Each test gets a new SQLite file with only
 * this table and fills it by plain SQL, so the access object is tested against rows it did not
 * write. Deletion is split into several statements, none longer than a given budget of characters.
 */
#include "catalog/items/CISDSRKDBImpl.h"
#include "catalog/items/CVQISDSLLRecordsCursorRKDBImpl.h"
#include "catalog/items/CVQISDSLowLevelAccessRKDBImpl.h"
#include "catalog/schema/CatalogTableDescs.h"
#include "database/interfaces/SqlHelpers.h"
#include "database/sqlite/CDBEngineSQLiteImpl.h"
#include "platform/win/Win32Error.h"
#include "testsupport/ScopedTempDir.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class LowLevelAccess : public ::testing::Test {
protected:
    void SetUp() override
    {
        connection = engine.CreateConnection();
        ASSERT_EQ(connection->Create(dir.WPath("items.db")), S_OK);
        CreateCatalogTable(*connection->GetCatalog(), kTblISData);
        access = std::make_shared<CVQISDSLowLevelAccessRKDBImpl>(connection, kTblISData);
    }
    // The parent is put into the SQL as text, so it is either NULL or a number. The ID is written
    // as signed, as SQLite's integers are: 18446744073709000000 becomes -551616. The blob is an
    // empty child list, code 4 and length 0.
    void Insert(ULONGLONG id, const std::wstring& parent)
    {
        ASSERT_EQ(RKDB::ExecuteSQL(*connection, L"insert into tblISData (ID_IS, ID_Parent, BIN_Children) values (" +
                                                    std::to_wstring(static_cast<long long>(id)) + L", " + parent +
                                                    L", x'0400000000000000')"),
                  S_OK);
    }
    DWORD Count()
    {
        DWORD count = 0;
        EXPECT_EQ(access->GetRecordCount(count), S_OK);
        return count;
    }

    // Declaration order matters: the access object and the connection are destroyed before the
    // engine and the folder holding the file.
    ScopedTempDir dir;
    RKDB::CDBEngineSQLiteImpl engine;
    std::shared_ptr<RKDB::CConnectionI> connection;
    std::shared_ptr<CVQISDSLowLevelAccessRKDBImpl> access;
};

} // namespace

TEST_F(LowLevelAccess, TwentyDigitIdsAreDeletedInStatementsWithinTheBudget)
{
    // One transaction around everything spares SQLite a commit for each of the 25001 inserts.
    ASSERT_EQ(connection->BeginTransaction(RKDB::kTransExclusive, L""), S_OK);
    // 20-digit ids: stored as the signed 64-bit values they are bound as.
    std::vector<ULONGLONG> ids;
    const ULONGLONG base = 18446744073709000000ull;
    for (ULONGLONG i = 0; i < 25000; ++i) {
        ids.push_back(base + i);
        Insert(base + i, L"NULL");
    }
    // The only row not in the delete list; it must be the one left at the end.
    Insert(7, L"NULL");
    ASSERT_EQ(Count(), 25001u);

    const int budget = 4000;
    ASSERT_EQ(access->DeleteRecords(ids, budget), S_OK);
    EXPECT_LE(access->GetLastLongestStatement(), static_cast<std::size_t>(budget));
    const std::size_t perStatement = CVQISDSLowLevelAccessRKDBImpl::IdsPerStatement(
        std::wstring(L"delete from tblISData where ID_IS in (").size(), budget);
    // Rounds up for a last, partly filled statement: if 180 IDs fitted, 25000 would take 139
    // statements.
    EXPECT_EQ(access->GetLastStatementCount(), (25000 + perStatement - 1) / perStatement);
    EXPECT_EQ(Count(), 1u);
    ASSERT_EQ(connection->Commit(L""), S_OK);
}

TEST_F(LowLevelAccess, EmptyListAndImpossibleBudgetAreRefused)
{
    EXPECT_EQ(access->DeleteRecords({}), E_INVALIDARG);
    EXPECT_EQ(access->GetLastStatementCount(), 0u);
    Insert(1, L"NULL");
    // The fixed start of the statement alone is 38 characters, so not even one ID fits into 30,
    // and nothing may be deleted.
    EXPECT_EQ(access->DeleteRecords({1}, 30), E_FAIL);
    EXPECT_EQ(Count(), 1u);
}

TEST_F(LowLevelAccess, CursorWalksEveryRowThenReportsTheEnd)
{
    Insert(1, L"NULL");
    Insert(2, L"1");
    Insert(3, L"1");
    std::shared_ptr<CVQISDSLLRecordsCursorRKDBImpl> cursor;
    ASSERT_EQ(access->OpenRecordsCursor(cursor), S_OK);
    ULONGLONG id = 0;
    // A cursor stands on no row until MoveFirst() succeeds.
    EXPECT_EQ(cursor->GetID(id), E_UNEXPECTED);
    std::vector<std::pair<ULONGLONG, ULONGLONG>> rows;
    for (HRESULT hr = cursor->MoveFirst(); hr == S_OK; hr = cursor->MoveNext()) {
        ULONGLONG parent = 99;
        // Filled beforehand, like parent, to show that the getters overwrite old values: a NULL
        // parent must read as 0 and an empty blob as no children.
        std::vector<ULONGLONG> children = {5};
        ASSERT_EQ(cursor->GetID(id), S_OK);
        ASSERT_EQ(cursor->GetParentID(parent), S_OK);
        ASSERT_EQ(cursor->GetChildIDs(children), S_OK);
        EXPECT_TRUE(children.empty());
        rows.push_back({id, parent});
    }
    EXPECT_EQ(rows, (std::vector<std::pair<ULONGLONG, ULONGLONG>>{{1, 0}, {2, 1}, {3, 1}}));
    // The loop has already met the end; moving again must report it again.
    EXPECT_EQ(cursor->MoveNext(), HRESULT_FROM_WIN32(ERROR_HANDLE_EOF));
    std::vector<ULONGLONG> parentless;
    ASSERT_EQ(access->GetParentlessIDs(parentless), S_OK);
    EXPECT_EQ(parentless, (std::vector<ULONGLONG>{1}));
}
