/*
 * Checks how a data workspace registers data sources, keeps their rows in tblDSInfo and compares
 * stored versions with the version a module registers. It also checks where the storages of data
 * sources lie, inside the catalogue file or in an external folder. The tests build a real file
 * through a file manager, put a workspace over it, and read the tables back by SQL on the
 * manager's own connection. Rows reach a later opening only after the workspace's Save() followed
 * by the manager's Commit().
 */
#include "catalog/workspace/CVQDataWorkspaceImpl.h"

#include "catalog/module/CatalogCodes.h"
#include "catalog/module/CatalogGuids.h"
#include "catalog/files/CCatFileMgr20Impl.h"
#include "catalog/workspace/CDSDataConvertersPool.h"
#include "catalog/workspace/CSSLayout12Impl.h"
#include "catalog/workspace/CSSLayoutFSExt20Impl.h"
#include "catalog/workspace/CVQDataSourceInfoImpl.h"
#include "core/resources/VQResources.h"
#include "database/interfaces/SqlHelpers.h"
#include "database/tablestorage/CStorageImpl.h"
#include "testsupport/database/DbTestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace fs = std::filesystem;

namespace {

const GUID kDS = qbwin::MakeGuid(0x11112222, 0x3333, 0x4444, {0x55, 0x55, 0x66, 0x66, 0x77, 0x77, 0x88, 0x88});

// Counts conversions without changing any data, so a test can tell whether the workspace called
// the converter and how often.
class CConverterCounter : public CDSDataConverterI {
public:
    HRESULT Convert(const std::shared_ptr<CDWSFilesLayoutI>& layout) override
    {
        ++calls;
        EXPECT_NE(layout, nullptr);
        return S_OK;
    }
    int calls = 0;
};

// Sets the name and description but no vendor; the test that reads the whole row expects a vendor
// text all the same.
std::shared_ptr<CVQDataSourceInfoImpl> Info(WORD version)
{
    auto info = MakeDataSourceInfo(kDS, version);
    info->SetUFN(L"Test source");
    info->SetDescription(L"kept for the test");
    return info;
}

class DataWorkspace : public ::testing::Test {
protected:
    // Resource strings come from this folder; the test of a refused version compares the error's
    // description with one of them.
    void SetUp() override { SetRCDllFolder(qbwin::Utf8ToWide(QB_DATA_DIR "/rcdll")); }

    // A committed file whose registry holds kDS at the version.
    void MakeFileWithStoredVersion(WORD version)
    {
        // The conversion test calls this once per case on the same path, so the file of the
        // previous case has to go before a new one is created. Removing a file that does not exist
        // is no error here.
        fs::remove(dir.Path() / "cat.vqdb");
        auto mgr = std::make_shared<CCatFileMgr20Impl>(path, qbwin::CreateGuid(), true);
        mgr->FinishCreate();
        CVQDataWorkspaceImpl ws(mgr, true, pool);
        ASSERT_EQ(ws.RegisterDataSource(kDS, kDSKindDatabase, Info(version)), S_OK);
        // Save() writes the registry through the manager and Commit() then makes it permanent, so
        // the order matters. Both objects are local and are gone before the caller opens the file
        // again.
        ASSERT_EQ(ws.Save(), S_OK);
        ASSERT_EQ(mgr->Commit(), S_OK);
    }

    // Reads through the manager's own connection, so it also sees rows that have not been
    // committed yet.
    std::wstring Query(CCatFileMgrI& mgr, const std::wstring& sql)
    {
        std::shared_ptr<CDWSFilesLayoutI> layout;
        mgr.GetLayout(layout);
        return dbtest::QueryText(*layout->GetConnection(), sql);
    }

    dbtest::TempDir dir;
    std::wstring path = dir.File("cat.vqdb");
    CDSDataConvertersPool pool;
};

TEST_F(DataWorkspace, SaveWritesTheRowOfEveryRegisteredSource)
{
    MakeFileWithStoredVersion(0x0203);
    auto mgr = std::make_shared<CCatFileMgr20Impl>(path, qbwin::CreateGuid(), false);
    // The version is stored as a decimal number: 0x0203 is 2 * 256 + 3 = 515.
    EXPECT_EQ(Query(*mgr, L"select STR_GUID || '|' || STR_UFN || '|' || STR_Description || '|' || STR_Vendor || '|' "
                          L"|| NUM_Version from tblDSInfo"),
              qbwin::GuidToString(kDS) + L"|Test source|kept for the test|Morvanta|515");
}

TEST_F(DataWorkspace, StoredVersionDecidesTheConversion)
{
    struct Case {
        WORD stored;
        HRESULT result;
        int converted;
    };
    const Case cases[] = {
        {0x0100, S_OK, 1}, // older: the converter from exactly that version runs once
        {0x0101, S_OK, 0}, // equal: nothing to convert
        {0x0102, E_FAIL, 0}, // newer than the module: refused
        {0x00FF, S_OK, 0}, // older, but no converter from that version
    };
    auto converter = std::make_shared<CConverterCounter>();
    auto wrongFrom = std::make_shared<CConverterCounter>();
    ASSERT_TRUE(pool.Register(kDS, 0x0100, converter));
    // A decoy just below the stored version 0x00FF of the last case: a converter must match the
    // stored version exactly, so neither this one nor the one from 0x0100 may run.
    ASSERT_TRUE(pool.Register(kDS, 0x00FE, wrongFrom));
    // A second converter for the same source and version is refused.
    ASSERT_FALSE(pool.Register(kDS, 0x0100, converter));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        // One converter serves all the cases, so its count starts again from zero for each.
        converter->calls = 0;
        MakeFileWithStoredVersion(c.stored);
        auto mgr = std::make_shared<CCatFileMgr20Impl>(path, qbwin::CreateGuid(), false);
        CVQDataWorkspaceImpl ws(mgr, false, pool);
        EXPECT_EQ(ws.RegisterDataSource(kDS, kDSKindDatabase, Info(0x0101)), c.result);
        EXPECT_EQ(converter->calls, c.converted);
        std::shared_ptr<CVQDataWorkspaceInfoI> info;
        ws.GetInfo(info);
        // A refused source is missing from the workspace's list even though the file holds a row
        // for it.
        EXPECT_EQ(info->FindByGUID(kDS, nullptr, nullptr), SUCCEEDED(c.result));
        if (FAILED(c.result)) {
            EXPECT_EQ(CVQErrorGlobal::Snapshot().GetDescription(), LoadResStringOrThrow(IDS_CAT_DS_VERSION_NEWER));
        }
    }
    EXPECT_EQ(wrongFrom->calls, 0);
}

TEST_F(DataWorkspace, FileWithoutRegistryGetsTheThreeOlderRows)
{
    {
        // No workspace is put over this file before it is committed, so nothing has been
        // registered in it.
        CCatFileMgr20Impl mgr(path, qbwin::CreateGuid(), true);
        mgr.FinishCreate();
        ASSERT_EQ(mgr.Commit(), S_OK);
    }
    auto mgr = std::make_shared<CCatFileMgr20Impl>(path, qbwin::CreateGuid(), false);
    CVQDataWorkspaceImpl ws(mgr, false, pool);
    // The rows are there without any Save() by the test. The versions are decimal, 512 being
    // 0x0200 and 256 being 0x0100, and the names and vendors are empty. Sorting the subquery by
    // rowid makes the text follow the order of insertion.
    EXPECT_EQ(Query(*mgr, L"select group_concat(STR_GUID || ':' || NUM_Version || ':' || STR_UFN || STR_Vendor, ' ') "
                          L"from (select * from tblDSInfo order by rowid)"),
              qbwin::GuidToString(GUID_DS_ISBase) + L":512: " + qbwin::GuidToString(GUID_DS_ISNotes) + L":256: " +
                  qbwin::GuidToString(GUID_DS_ISPreview) + L":256:");
}

TEST_F(DataWorkspace, AdaptersOnlyForTheRegisteredKind)
{
    auto mgr = std::make_shared<CCatFileMgr20Impl>(path, qbwin::CreateGuid(), true);
    CVQDataWorkspaceImpl ws(mgr, true, pool);
    const GUID db = qbwin::CreateGuid(), stg = qbwin::CreateGuid();
    ASSERT_EQ(ws.RegisterDataSource(db, kDSKindDatabase, MakeDataSourceInfo(db, 1)), S_OK);
    ASSERT_EQ(ws.RegisterDataSource(stg, kDSKindStorage, MakeDataSourceInfo(stg, 1)), S_OK);
    std::shared_ptr<CDSTypeRKDBI> rkdb;
    std::shared_ptr<CDSTypeSSI> ss;
    std::shared_ptr<CDSTypeFSExtI> ext;
    // Asking for the database adapter of a storage source fails with a different code from the two
    // opposite mistakes below, so callers cannot test for one code alone.
    EXPECT_EQ(ws.CreateDSTypeRKDB(stg, rkdb), VQ_E_CAT_NO_FACTORY);
    EXPECT_EQ(ws.CreateDSTypeSS(db, ss), VQ_E_CAT_WRONG_DS_KIND);
    EXPECT_EQ(ws.CreateDSTypeFSExt(stg, ext), VQ_E_CAT_WRONG_DS_KIND);
    EXPECT_EQ(ws.CreateDSTypeRKDB(db, rkdb), S_OK);
    ASSERT_EQ(ws.CreateDSTypeSS(stg, ss), S_OK);
    EXPECT_EQ(ss->GetGUID(), stg);
}

TEST_F(DataWorkspace, StorageOfADataSourceIsItsCMSElement)
{
    auto mgr = std::make_shared<CCatFileMgr20Impl>(path, qbwin::CreateGuid(), true);
    std::shared_ptr<CDWSFilesLayoutI> layout;
    mgr->GetLayout(layout);
    auto ssLayout = layout->GetSSLayout();
    std::shared_ptr<CVQStorageI> first, again;
    // The catalogue is new, so opening the storage also has to create it.
    ASSERT_EQ(ssLayout->OpenStorage(kDS, first), S_OK);
    std::shared_ptr<CVQFileI> file;
    ASSERT_EQ(first->CreateFile(L"a", VQSTG_ACCESS_WRITE, VQSTG_CREATE_NEW, file), S_OK);
    // Opening by the same GUID again must lead to the same element; the file made through the
    // first pointer shows that it does.
    ASSERT_EQ(ssLayout->OpenStorage(kDS, again), S_OK);
    EXPECT_TRUE(again->GetElementInfo(L"a", 0, nullptr));

    const std::wstring name = L"CMS" + qbwin::GuidToString(kDS);
    // Three letters of prefix and 38 characters of GUID text, braces included.
    EXPECT_EQ(name.size(), 41u);
    EXPECT_EQ(Query(*mgr, L"select count(*) || '' from tblCMStorage where ID_Parent = 0 and STR_Title = '" + name +
                              L"'"),
              L"1");
    // Elements that only look like data-source storages are no data-source storages.
    std::shared_ptr<CVQStorageI> root, other;
    ASSERT_EQ(RKDB::OpenTableStorage(layout->GetConnection(), L"tblCMStorage", true, root), S_OK);
    // Each name breaks one rule: the prefix in lower case, one character too many, and the right
    // length of 41 with text that is no GUID.
    for (const std::wstring& bad : {L"cms" + qbwin::GuidToString(kDS), L"CMS" + qbwin::GuidToString(kDS) + L"x",
                                   std::wstring(L"CMS{not-a-guid-at-all-but-38-chars-long!}")})
        ASSERT_EQ(root->CreateStorage(bad, VQSTG_CREATE_NEW, other), S_OK);
    std::vector<GUID> guids;
    ssLayout->ListStorages(guids);
    EXPECT_EQ(guids, std::vector<GUID>{kDS});
}

TEST_F(DataWorkspace, ExternalFolderLiesUnderTheSharedDataFolder)
{
    const char* old = std::getenv("XDG_DATA_DIRS");
    // Copied at once, because the setenv below may invalidate the pointer getenv returned.
    const std::string saved = old ? old : "";
    // A destructor puts the variable back even when an ASSERT leaves the test early. It unsets a
    // variable that was not set before, which is not the same as setting it to empty.
    struct Restore {
        bool had;
        std::string value;
        ~Restore() { had ? setenv("XDG_DATA_DIRS", value.c_str(), 1) : unsetenv("XDG_DATA_DIRS"); }
    } restore{old != nullptr, saved};
    setenv("XDG_DATA_DIRS", dir.Path().string().c_str(), 1);

    const GUID cat = qbwin::CreateGuid();
    CSSLayoutFSExt20Impl layout(cat);
    std::shared_ptr<CVQStorageI> storage;
    ASSERT_EQ(layout.OpenStorage(kDS, storage), S_OK);
    // The catalogue's GUID comes above the data source's, so two catalogues with the same source
    // get separate folders.
    EXPECT_TRUE(fs::is_directory(dir.Path() / "Quillbrook" / "catalog_data" /
                                 qbwin::WideToUtf8(qbwin::GuidToString(cat)) /
                                 qbwin::WideToUtf8(qbwin::GuidToString(kDS))));
}

} // namespace
