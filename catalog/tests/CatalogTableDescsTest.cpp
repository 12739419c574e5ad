/*
 * Creates the catalogue's tables in a database in memory and compares the schema text SQLite
 * stored for them with a fixed list. The same list is held against the table that the storage
 * layer makes for itself, so that both ways of creating it stay alike. Further tests use the
 * constraints instead of reading them, and look up names that are not in the descriptions. The
 * comparison is by exact text, so even a changed space in a generated statement fails.
 */
#include "catalog/schema/CatalogTableDescs.h"

#include "database/interfaces/SqlHelpers.h"
#include "database/tablestorage/CStorageImpl.h"
#include "testsupport/database/DbTestSupport.h"

#include <gtest/gtest.h>

#include <map>

namespace {

// The schema text of every table and index as stored in sqlite_master.
std::map<std::wstring, std::wstring> SchemaTexts(RKDB::CConnectionI& connection)
{
    std::map<std::wstring, std::wstring> texts;
    auto command = connection.CreateCommand();
    // SQLite makes its own indexes for PRIMARY KEY and UNIQUE columns and stores them with a NULL
    // sql. The condition leaves them out; otherwise they would add entries without a counterpart
    // in kGolden and a text that cannot be read.
    command->SetText(L"select name, sql from sqlite_master where sql is not null");
    std::shared_ptr<RKDB::CRecordSetI> rs;
    // EXPECT and not ASSERT, because ASSERT returns without a value and so does not compile in a
    // function that returns the map.
    EXPECT_EQ(command->Execute(rs), S_OK);
    EXPECT_EQ(rs->MoveFirst(), S_OK);
    while (!rs->IsEOF()) {
        std::shared_ptr<RKDB::CRecordI> record;
        EXPECT_EQ(rs->GetRecord(record), S_OK);
        VARIANT name, sql;
        record->GetValue(0, name);
        record->GetValue(1, sql);
        texts[name.bstrVal] = sql.bstrVal;
        EXPECT_EQ(rs->MoveNext(), S_OK);
    }
    return texts;
}

// Twelve tables and seven indexes, keyed by name. SQLite keeps a statement's spacing as it was
// written, so the blanks before the commas and inside the brackets are part of what is compared.
const std::map<std::wstring, std::wstring> kGolden = {
    {L"tblISData", L"CREATE TABLE tblISData ( ID_IS BIGINT PRIMARY KEY , ID_Parent BIGINT , BIN_ISPD BINARY , "
                   L"STR_AccCode VARCHAR , BIN_AttrData BINARY , BIN_Children BINARY )"},
    {L"tblISPD", L"CREATE TABLE tblISPD ( ID_ISPD BIGINT , STR_Code VARCHAR , NUM_Version SMALLINT )"},
    {L"tblISOverview", L"CREATE TABLE tblISOverview ( ID_ISModuleType BIGINT PRIMARY KEY , STR_Name VARCHAR , "
                       L"STR_Description VARCHAR , ID_RootIS BIGINT UNIQUE )"},
    {L"tblDSInfo", L"CREATE TABLE tblDSInfo ( STR_GUID VARCHAR PRIMARY KEY ON CONFLICT REPLACE , STR_UFN VARCHAR , "
                   L"STR_Description VARCHAR , STR_Vendor VARCHAR , NUM_Version SMALLINT )"},
    {L"tblSettings", L"CREATE TABLE tblSettings ( STR_Name VARCHAR , BIN_Value BINARY )"},
    {L"tblCategories", L"CREATE TABLE tblCategories ( ID_Category BIGINT , STR_Text VARCHAR , ID_Parent BIGINT )"},
    {L"tblCMStorage", L"CREATE TABLE tblCMStorage ( ID_Parent BIGINT , STR_Title VARCHAR , NUM_Attrs BIGINT , "
                      L"BIN_Content BINARY )"},
    {L"IDX_ID_Parent", L"CREATE INDEX IDX_ID_Parent ON tblCMStorage (ID_Parent)"},
    {L"IDX_STR_Title", L"CREATE INDEX IDX_STR_Title ON tblCMStorage (STR_Title)"},
    {L"tblCM_ISNotes_Data", L"CREATE TABLE tblCM_ISNotes_Data ( ID_IS BIGINT , BIN_Note BINARY )"},
    {L"IDX_ISNOTES_ID_IS", L"CREATE INDEX IDX_ISNOTES_ID_IS ON tblCM_ISNotes_Data (ID_IS)"},
    {L"tblCM_ISMediaReader_Sessions", L"CREATE TABLE tblCM_ISMediaReader_Sessions ( DAT_Start TIMESTAMP , "
                                      L"NUM_SessionType INTEGER , STR_ScanPath VARCHAR , NUM_FilesScanned INTEGER , "
                                      L"ID_RootIS BIGINT )"},
    {L"tblCM_ISMediaReader_Data", L"CREATE TABLE tblCM_ISMediaReader_Data ( ID_Session BIGINT , ID_IS BIGINT , "
                                  L"STR_COCode VARCHAR , NUM_COVersion SMALLINT , NUM_OperationResult INTEGER , "
                                  L"NUM_CRC INTEGER )"},
    {L"tblCM_ISPreview_Data", L"CREATE TABLE tblCM_ISPreview_Data ( ID_IS BIGINT , ID_PreviewType INTEGER , "
                              L"BIN_PreviewData BINARY )"},
    {L"IDX_ISPREVIEW_ID_IS", L"CREATE INDEX IDX_ISPREVIEW_ID_IS ON tblCM_ISPreview_Data (ID_IS)"},
    {L"tblCM_ISBkmFolders_Data", L"CREATE TABLE tblCM_ISBkmFolders_Data ( ID_ISBkmFolder BIGINT , ID_IS INTEGER )"},
    {L"IDX_ISBKM_ID_BKM", L"CREATE INDEX IDX_ISBKM_ID_BKM ON tblCM_ISBkmFolders_Data (ID_ISBkmFolder)"},
    {L"IDX_ISBKM_ID_IS", L"CREATE INDEX IDX_ISBKM_ID_IS ON tblCM_ISBkmFolders_Data (ID_IS)"},
    {L"IDX_ISBKM_ISBKMLINK",
     L"CREATE UNIQUE INDEX IDX_ISBKM_ISBKMLINK ON tblCM_ISBkmFolders_Data (ID_ISBkmFolder,ID_IS)"},
};

TEST(CatalogTableDescs, EveryTableAndIndexHasItsStoredText)
{
    auto connection = dbtest::OpenMemory();
    // A table added to the descriptions fails here first, as a reminder that its text belongs in
    // kGolden too.
    ASSERT_EQ(GetCatalogTableDescs().size(), 12u);
    // Just table names are passed, yet the index texts are expected as well: creating a table has
    // to create its indexes along with it.
    for (const SCatalogTableDesc& desc : GetCatalogTableDescs())
        CreateCatalogTable(*connection->GetCatalog(), desc.name);
    const auto texts = SchemaTexts(*connection);
    // Equal sizes together with the lookup of each golden name below mean that the database holds
    // nothing beyond the list.
    EXPECT_EQ(texts.size(), kGolden.size());
    for (const auto& [name, text] : kGolden) {
        auto it = texts.find(name);
        ASSERT_NE(it, texts.end()) << qbwin::WideToUtf8(name);
        EXPECT_EQ(it->second, text) << qbwin::WideToUtf8(name);
    }
}

TEST(CatalogTableDescs, StorageTableOfTheStorageLayerIsTheSame)
{
    auto connection = dbtest::OpenMemory();
    std::shared_ptr<CVQStorageI> root;
    ASSERT_EQ(RKDB::OpenTableStorage(connection, kTblCMStorage, false, root), S_OK);
    const auto texts = SchemaTexts(*connection);
    // The table and its two indexes are compared one by one. A missing name makes at() throw,
    // which fails the test.
    for (const wchar_t* name : {L"tblCMStorage", L"IDX_ID_Parent", L"IDX_STR_Title"})
        EXPECT_EQ(texts.at(name), kGolden.at(name));
}

TEST(CatalogTableDescs, ReplaceOnConflictAndUniqueLinksHold)
{
    auto connection = dbtest::OpenMemory();
    CreateCatalogTable(*connection->GetCatalog(), kTblDSInfo);
    CreateCatalogTable(*connection->GetCatalog(), kTblISBkmFoldersData);
    dbtest::Exec(*connection, L"insert into tblDSInfo (STR_GUID, NUM_Version) values ('{A}', 1)");
    dbtest::Exec(*connection, L"insert into tblDSInfo (STR_GUID, NUM_Version) values ('{A}', 2)");
    // The second insert has the same STR_GUID and replaces the first row instead of failing: one
    // row is left, with version 2, hence 1:2.
    EXPECT_EQ(dbtest::QueryText(*connection, L"select count(*) || ':' || max(NUM_Version) from tblDSInfo"), L"1:2");
    dbtest::Exec(*connection, L"insert into tblCM_ISBkmFolders_Data values (5, 7)");
    // The pair (5, 7) is already stored and the unique index refuses it. ExecuteSQL is used here
    // because its result code is what is checked.
    EXPECT_FALSE(SUCCEEDED(RKDB::ExecuteSQL(*connection, L"insert into tblCM_ISBkmFolders_Data values (5, 7)")));
    // The index covers both columns together, so the same folder 5 may be linked to another item
    // 8.
    EXPECT_EQ(RKDB::ExecuteSQL(*connection, L"insert into tblCM_ISBkmFolders_Data values (5, 8)"), S_OK);
}

TEST(CatalogTableDescs, UnknownTableIsAnInternalError)
{
    auto connection = dbtest::OpenMemory();
    // The lookup minds upper and lower case, although SQLite itself would take tblisdata for
    // tblISData. Finding answers an unknown name with a null pointer, while creating throws.
    EXPECT_EQ(FindCatalogTableDesc(L"tblisdata"), nullptr);
    EXPECT_THROW(CreateCatalogTable(*connection->GetCatalog(), L"tblNone"), CVQError);
}

} // namespace
