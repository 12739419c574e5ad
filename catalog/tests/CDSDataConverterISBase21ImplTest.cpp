/*
 * Checks that converting a version 2.0 file adds the overview row for the discs exactly once, and
 * that start-up registers the converter under that version. OverviewRows flattens the overview
 * table into one string, so a missing, changed or doubled row shows up in a single comparison.
 */
#include "catalog/items/CDSDataConverterISBase21Impl.h"

#include "catalog/module/CatalogGuids.h"
#include "catalog/registry/CCatalogRegistry.h"
#include "catalog/startup/CatalogStartup.h"
#include "catalog/schema/CatalogTableDescs.h"
#include "database/interfaces/RecordValueConv.h"
#include "database/sqlite/CDBEngineSQLiteImpl.h"
#include "testsupport/ScopedTempDir.h"
#include "testsupport/catalog/CFilesLayoutTestDouble.h"

#include <gtest/gtest.h>

namespace {


// Every overview row as "kind:name:description:root", joined by "|".
std::wstring OverviewRows(RKDB::CConnectionI& connection)
{
    std::shared_ptr<RKDB::CRecordSetI> rs;
    EXPECT_EQ(connection.OpenTable(kTblISOverview, rs), S_OK);
    std::wstring rows;
    std::shared_ptr<RKDB::CRecordI> row;
    for (rs->MoveFirst(); !rs->IsEOF(); rs->MoveNext()) {
        rs->GetRecord(row);
        // Declared inside the loop, so a field that cannot be read shows as 0 or as empty and not
        // as the value of the row before.
        std::int64_t kind = 0, root = 0;
        std::wstring name, description;
        RKDB::GetRecordInt64(*row, L"ID_ISModuleType", kind);
        RKDB::GetRecordString(*row, L"STR_Name", name);
        RKDB::GetRecordString(*row, L"STR_Description", description);
        RKDB::GetRecordInt64(*row, L"ID_RootIS", root);
        rows += (rows.empty() ? L"" : L"|") + std::to_wstring(kind) + L":" + name + L":" + description + L":" +
                std::to_wstring(root);
    }
    return rows;
}

} // namespace

TEST(ISBaseConverter, AVersion20FileGainsTheDiscsRowOnceAndIsRegistered)
{
    ScopedTempDir dir;
    RKDB::CDBEngineSQLiteImpl engine;
    auto connection = engine.CreateConnection();
    ASSERT_EQ(connection->Create(dir.WPath("old.vqdb")), S_OK);
    // The test itself makes only the items table, not the overview table that it reads back later.
    CreateCatalogTable(*connection->GetCatalog(), kTblISData);
    auto layout = std::make_shared<CFilesLayoutTestDouble>(connection);

    CDSDataConverterISBase21Impl converter;
    ASSERT_EQ(converter.Convert(layout), S_OK);
    // One row of kind 1 with root item 1. A second row would follow after a "|" and break the
    // match.
    const std::wstring expected = L"1:Discs collection:Contains info about discs and files:1";
    EXPECT_EQ(OverviewRows(*connection), expected);
    // Converting again must succeed and change nothing, so a file that already has the row can go
    // through the converter once more.
    ASSERT_EQ(converter.Convert(layout), S_OK);
    EXPECT_EQ(OverviewRows(*connection), expected);

    RegisterCatalogObjects();
    std::vector<CDSDataConverterPtr> found;
    CCatalogRegistry::Instance().GetConvertersPool().FindConverters(GUID_DS_ISBase, 0x0200, found);
    // The registry is shared by the whole process, so another test may have registered the
    // converters already; there must still be only one for this version.
    ASSERT_EQ(found.size(), 1u);
    EXPECT_TRUE(std::dynamic_pointer_cast<CDSDataConverterISBase21Impl>(found[0]));
}
