/*
 * Follows a catalogue object through creation, saving, closing, opening, loading of modules and
 * compacting, with the failures of these steps. Test factories supply the modules and can be told
 * to fail when making a module, making the root entry, attaching or flushing, so an error comes at
 * a chosen point. Small named files written into the catalogue show, after reopening, which work
 * was kept and which was lost.
 */
#include "catalog/catalog/CVQCatalog.h"

#include "catalog/module/CatalogCodes.h"
#include "catalog/module/CatalogGuids.h"
#include "catalog/files/CDWSReader20Impl.h"
#include "catalog/registry/CCatalogRegistry.h"
#include "core/resources/VQResources.h"
#include "testsupport/database/DbTestSupport.h"
#include "testsupport/catalog/AppStorageFiles.h"
#include "testsupport/catalog/ScopedModuleFactories.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace fs = std::filesystem;

namespace {

using cattest::ReadFile;

void WriteCatalogFile(CVQCatalog& catalog, const std::wstring& name, const std::string& text)
{
    ASSERT_TRUE(cattest::WriteFile(catalog, name, text));
}

class Catalog : public ::testing::Test {
protected:
    void SetUp() override { SetRCDllFolder(qbwin::Utf8ToWide(QB_DATA_DIR "/rcdll")); }

    std::shared_ptr<CVQCatalog> Create()
    {
        std::shared_ptr<CVQCatalog> catalog;
        EXPECT_EQ(CVQCatalog::CreateNew(path, catalog), S_OK);
        return catalog;
    }
    std::shared_ptr<CVQCatalog> Open()
    {
        std::shared_ptr<CVQCatalog> catalog;
        EXPECT_EQ(CVQCatalog::Open(path, catalog), S_OK);
        return catalog;
    }

    ScopedModuleFactories factories;
    dbtest::TempDir dir;
    // Built from dir, so it must stay declared after it: members are initialised in the order of
    // their declaration.
    std::wstring path = dir.File("cat.vqdb");
};

TEST_F(Catalog, NewCatalogueLoadsTheBaseModulesAndMakesTheDiscsRoot)
{
    auto catalog = Create();
    ASSERT_NE(catalog, nullptr);
    EXPECT_EQ(catalog->GetModuleCount(), 3u);
    auto items = factories.Last(GUID_CM_ISBase);
    // The cast to the interface comes first because the factory hands out the concrete test
    // module, and the two pointers must be compared as the same type.
    EXPECT_EQ(catalog->GetISModule().get(), static_cast<CVQCatModuleISI*>(items.get()));
    ASSERT_EQ(items->rootCalls.size(), 1u);
    const auto& call = items->rootCalls[0];
    EXPECT_EQ(call.kind, 1u);
    EXPECT_EQ(call.texts.first, L"Discs collection");
    EXPECT_EQ(call.texts.second, L"Contains info about discs and files");
    EXPECT_EQ(call.name, L"My Catalog");
    EXPECT_EQ(call.icon, 103);
    EXPECT_EQ(catalog->GetModuleByIndex(7), catalog->GetModuleByIndex(2)); // past the end: the last
}

TEST_F(Catalog, SaveCloseOpenKeepsTheWorkAndCloseWithoutSaveDiscardsIt)
{
    auto catalog = Create();
    WriteCatalogFile(*catalog, L"saved", "kept");
    EXPECT_TRUE(catalog->IsModified());
    ASSERT_EQ(catalog->Save(), S_OK);
    EXPECT_FALSE(catalog->IsModified());
    // Written after the save, so the close below has unsaved work to discard.
    WriteCatalogFile(*catalog, L"unsaved", "lost");
    const GUID guid = *catalog->GetCatalogGUID();
    ASSERT_EQ(catalog->Close(), S_OK);
    // Lets go of the closed object before the same file is opened again.
    catalog.reset();

    catalog = Open();
    ASSERT_NE(catalog, nullptr);
    EXPECT_EQ(*catalog->GetCatalogGUID(), guid);
    EXPECT_EQ(ReadFile(*catalog, L"saved"), "kept");
    EXPECT_EQ(ReadFile(*catalog, L"unsaved"), "<none>");
    std::shared_ptr<CVQDataWorkspaceInfoI> info;
    catalog->GetDataWorkspaceInfo(info);
    EXPECT_TRUE(info->FindByGUID(GUID_DS_AppStg, nullptr, nullptr));
}

TEST_F(Catalog, UnsavedNewCatalogueLeavesNoFile)
{
    auto catalog = Create();
    WriteCatalogFile(*catalog, L"x", "y");
    ASSERT_EQ(catalog->Close(), S_OK);
    catalog.reset();
    EXPECT_FALSE(fs::exists(dir.Path() / "cat.vqdb"));
}

TEST_F(Catalog, FailedCreationLeavesTheOldFileAndItsIndexFolder)
{
    dir.Write("cat.vqdb", "old catalogue");
    dir.Write("cat.vqidx/index", "old index");
    struct Case {
        const char* what;
        GUID module;
        HRESULT factory;
        HRESULT root;
    };
    const Case cases[] = {
        {"a module cannot be made", GUID_CM_ISAttrSrch, E_OUTOFMEMORY, S_OK},
        {"the root entry cannot be made", GUID_CM_ISBase, S_OK, E_OUTOFMEMORY},
    };
    // The first case fails while a module is being made, the second only once the modules exist
    // and the root entry is due. Both must leave the old file and its index folder as they were.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        factories[c.module].result = c.factory;
        factories[c.module].rootResult = c.root;
        std::shared_ptr<CVQCatalog> catalog;
        EXPECT_EQ(CVQCatalog::CreateNew(path, catalog), E_OUTOFMEMORY);
        EXPECT_EQ(catalog, nullptr);
        EXPECT_EQ(ScopedTempDir::Read(dir.Path() / "cat.vqdb"), "old catalogue");
        EXPECT_TRUE(fs::exists(dir.Path() / "cat.vqidx" / "index"));
        // Put back so that the failure of one case does not leak into the next or into the
        // creation that must succeed at the end.
        factories[c.module].result = S_OK;
        factories[c.module].rootResult = S_OK;
    }
    auto catalog = Create();
    ASSERT_NE(catalog, nullptr);
    // Checked before any save: a successful creation is enough to remove the old index folder and
    // the old content.
    EXPECT_FALSE(fs::exists(dir.Path() / "cat.vqidx"));
    EXPECT_NE(ScopedTempDir::Read(dir.Path() / "cat.vqdb"), "old catalogue");
}

TEST_F(Catalog, LinkInsideTheOldIndexFolderIsNotFollowed)
{
    dir.Write("outside/precious", "keep me");
    fs::create_directories(dir.Path() / "cat.vqidx");
    fs::create_directory_symlink(dir.Path() / "outside", dir.Path() / "cat.vqidx" / "link");
    auto catalog = Create();
    ASSERT_NE(catalog, nullptr);
    // symlink_status does not follow links, so even a dangling link left under the folder's name
    // would be noticed.
    EXPECT_FALSE(fs::exists(fs::symlink_status(dir.Path() / "cat.vqidx")));
    EXPECT_EQ(ScopedTempDir::Read(dir.Path() / "outside" / "precious"), "keep me");
}

TEST_F(Catalog, ModulesLoadOnceAndOnlyWithAFactory)
{
    auto catalog = Create();
    EXPECT_EQ(catalog->LoadModule(GUID_CM_ISCtg), VQ_E_CAT_MODULE_LOADED);
    EXPECT_EQ(catalog->LoadModule(qbwin::CreateGuid()), VQ_E_CAT_NO_FACTORY);
    EXPECT_EQ(catalog->GetModuleCount(), 3u);
}

TEST_F(Catalog, ModuleThatCannotAttachIsNotKeptNorHandedOut)
{
    std::shared_ptr<CVQCatalog> catalog;
    // Creates the file without loading modules, so the count starts at zero and the failing load
    // is the first one.
    ASSERT_EQ(CVQCatalog::CreateCatalogFile(path, catalog), S_OK);
    // Counts attach calls from one: 1 makes the first and all later ones fail, 0 turns the failure
    // off.
    factories[GUID_CM_ISBase].failAttachFrom = 1;
    EXPECT_EQ(catalog->LoadModule(GUID_CM_ISBase), E_FAIL);
    EXPECT_EQ(catalog->GetModuleCount(), 0u);
    EXPECT_EQ(catalog->GetISModule(), nullptr);
    // With no modules there is no last one to fall back on, so the answer is null.
    EXPECT_EQ(catalog->GetModuleByIndex(0), nullptr);
    factories[GUID_CM_ISBase].failAttachFrom = 0;
    EXPECT_EQ(catalog->LoadModule(GUID_CM_ISBase), S_OK);
    EXPECT_NE(catalog->GetISModule(), nullptr);
    EXPECT_EQ(catalog->Close(), S_OK);
}

TEST_F(Catalog, CompactRefusesAnUnsavedCatalogue)
{
    auto catalog = Create();
    // A single modified module is enough to make the catalogue count as unsaved.
    factories.Last(GUID_CM_ISCtg)->modified = true;
    EXPECT_EQ(catalog->Compact(), E_UNEXPECTED);
    ASSERT_EQ(catalog->Save(), S_OK);
    EXPECT_EQ(catalog->Compact(), S_OK);
    // Compacting must leave the modules attached, or the catalogue could not be used afterwards.
    EXPECT_TRUE(factories.Last(GUID_CM_ISCtg)->attached);
}

TEST_F(Catalog, FlushThatThrowsLeavesTheCatalogueModifiedAndUsable)
{
    auto catalog = Create();
    WriteCatalogFile(*catalog, L"a", "1");
    auto ctg = factories.Last(GUID_CM_ISCtg);
    ctg->modified = true;
    ctg->throwOnFlush = true;
    // The exception must not escape from Save; it becomes E_FAIL, and the modified marks stay so
    // that a later save tries again.
    EXPECT_EQ(catalog->Save(), E_FAIL);
    EXPECT_TRUE(catalog->IsModified());
    EXPECT_TRUE(ctg->modified);
    EXPECT_TRUE(catalog->IsValid());
    ctg->throwOnFlush = false;
    WriteCatalogFile(*catalog, L"b", "2");
    ASSERT_EQ(catalog->Save(), S_OK);
    EXPECT_FALSE(catalog->IsModified());
    catalog->Close();
    catalog = Open();
    // Written before the failed save and stored by the next one, so the failure lost no work.
    EXPECT_EQ(ReadFile(*catalog, L"a"), "1");
    EXPECT_EQ(ReadFile(*catalog, L"b"), "2");
}

TEST_F(Catalog, ModuleThatCannotReattachAfterSaveLeavesTheCatalogueInvalid)
{
    auto catalog = Create();
    auto items = factories.Last(GUID_CM_ISBase);
    items->modified = true;
    // Attached once at load; every later attach fails.
    items->failAttachFrom = 2;
    // Saving attaches the modules again. For this one that is the second attach, the first that is
    // set to fail.
    EXPECT_EQ(catalog->Save(), E_FAIL);
    EXPECT_FALSE(catalog->IsValid());
    EXPECT_TRUE(catalog->IsModified());
    std::shared_ptr<CVQCatalogTransactionContext> context;
    // An invalid catalogue refuses each of these calls with the same code. Close must still
    // succeed, as the end of the test shows.
    for (HRESULT hr : {catalog->Save(), catalog->Compact(), catalog->LoadModule(GUID_CM_AppStg),
                       catalog->BeginTransaction(L"CNTX_ScanIS", context)}) {
        EXPECT_EQ(hr, E_UNEXPECTED);
        EXPECT_EQ(CVQErrorGlobal::Snapshot().GetDescription(), LoadResStringOrThrow(IDS_CAT_NO_LONGER_VALID));
    }
    EXPECT_EQ(catalog->Close(), S_OK);
}

TEST_F(Catalog, OpenOfAMissingPathOrAnUnknownFile)
{
    std::shared_ptr<CVQCatalog> catalog;
    EXPECT_EQ(CVQCatalog::Open(path, catalog), HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND));
    dir.Write("cat.vqdb", "not a catalogue");
    EXPECT_EQ(CVQCatalog::Open(path, catalog), VQ_E_CAT_UNKNOWN_ENGINE);
    // Neither failure may hand out a catalogue, although the two report different codes.
    EXPECT_EQ(catalog, nullptr);
}

TEST_F(Catalog, FileWithoutCatalogueGuidGetsOneOnOpen)
{
    {
        // The inner block releases the catalogue before the next one opens the same file through a
        // plain connection.
        auto catalog = Create();
        ASSERT_EQ(catalog->Save(), S_OK);
    }
    {
        auto connection = dbtest::NewConnection();
        ASSERT_EQ(connection->Open(path), S_OK);
        dbtest::Exec(*connection, L"delete from tblSettings where STR_Name = 'CatalogGUID'");
    }
    auto catalog = Open();
    const GUID given = *catalog->GetCatalogGUID();
    EXPECT_NE(given, GUID_NULL);
    // The new GUID is made while opening and has to be saved. The last check shows that the next
    // open reads it back instead of making another.
    ASSERT_EQ(catalog->Save(), S_OK);
    catalog->Close();
    catalog = Open();
    EXPECT_EQ(*catalog->GetCatalogGUID(), given);
}

} // namespace
