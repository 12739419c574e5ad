/*
 * Runs a real catalogue file in a temporary folder for item tests, and builds items in it. The
 * constructor makes the process-wide registrations and puts the module factories in place; Create
 * or Open must then succeed before the item helpers are used. Items are made through the
 * catalogue's own items module. The savepoint helpers check that work taken back leaves no trace
 * in memory or on file, and the SQL helpers look at the file directly, past the catalogue.
 */
#include "testsupport/catalog/ItemCatalogFixture.h"

#include "catalog/catalog/CVQCatalogTransactionContext.h"
#include "catalog/module/CatalogGuids.h"
#include "model/coreobjects/CoreObjectPools.h"
#include "model/groups/AttrGroupHelpers.h"
#include "model/groups/CAttrGroupFactory.h"
#include "model/groups/CRKGenPool.h"
#include "model/helpers/ISAttrHelpers.h"
#include "platform/win/StrConv.h"
#include "testsupport/database/DbTestSupport.h"
#include "testsupport/model/AttrGroupTestProviders.h"
#include "testsupport/model/CISPDTestDouble.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <map>
#include <mutex>

namespace {

std::map<std::wstring, CVQISPDPtr>& Drivers()
{
    static std::map<std::wstring, CVQISPDPtr> drivers;
    return drivers;
}

} // namespace

void RegisterItemTestObjects()
{
    static std::once_flag once;
    // The pools and events are shared by the process, so a second fixture must not register again;
    // call_once also makes other threads wait until the first is through.
    std::call_once(once, [] {
        GetAttrGroupSerializerPool().Configure(10, CRKGenPool::kHoldForever, 20);
        GetAttrGroupFactory();
        CVQEvent<CRegisterAttrGroupModelEvt>::Fire({1, &CreateAttrGroupNull});
        CVQEvent<CRegisterAttrGroupModelEvt>::Fire({3, &CreateAttrGroupNone});
        CVQEvent<CRegisterAttrGroupModelEvt>::Fire({2, &CreateAttrGroupBlockForLoad});
        // Lives to the end of the process, as the program's provider does.
        static attrtest::CTestProvider scanData(L"SDAProvider", attrtest::kScanDataCode, attrtest::ScanDataAttrs());
        for (const wchar_t* name : {L"DrvVD", L"DrvWLnk", L"DrvFSGenericFile"}) {
            // These drivers describe no attributes and answer S_FALSE, the result MakeChild
            // expects when it attaches one. Of the three, DrvVD alone is a container, which is why
            // MakeFolder uses it.
            auto driver = std::make_shared<CISPDTestDouble>(name, std::vector<std::pair<std::wstring, std::uint32_t>>{},
                                                            S_FALSE);
            driver->container = std::wstring(name) == L"DrvVD";
            GetISPDPool().Register(driver);
            Drivers()[name] = driver;
        }
    });
}

CVQISPDPtr GetItemTestDriver(const std::wstring& name)
{
    auto it = Drivers().find(name);
    return it == Drivers().end() ? nullptr : it->second;
}

ItemCatalogFixture::ItemCatalogFixture() : ItemCatalogFixture({GUID_CM_ISAttrSrch}) {}

ItemCatalogFixture::ItemCatalogFixture(const std::vector<GUID>& doubled) : m_factories(doubled)
{
    RegisterItemTestObjects();
}

// Closing here, before the members go, means the catalogue has let go of its file when m_dir
// removes the folder and m_factories ends.
ItemCatalogFixture::~ItemCatalogFixture() { Close(); }

// A failed ASSERT leaves only this function, not the test, which goes on unless it checks for the
// failure itself.
void ItemCatalogFixture::Create() { ASSERT_EQ(CVQCatalog::CreateNew(Path(), m_catalog), S_OK); }

void ItemCatalogFixture::Open() { ASSERT_EQ(CVQCatalog::Open(Path(), m_catalog), S_OK); }

void ItemCatalogFixture::Save()
{
    ASSERT_EQ(m_catalog->Save(), S_OK) << qbwin::WideToUtf8(CVQErrorGlobal::Snapshot().GetDescription());
}

void ItemCatalogFixture::Close()
{
    // Does nothing without a catalogue, so the destructor may follow a test's own Close or Forget.
    if (m_catalog)
        m_catalog->Close();
    m_catalog.reset();
}

std::shared_ptr<CVQCatModuleISImpl> ItemCatalogFixture::Module() const
{
    // Null when no catalogue is open or its items module is of another class. Root and MakeChild
    // use the result unchecked, so they need an open catalogue.
    return m_catalog ? std::dynamic_pointer_cast<CVQCatModuleISImpl>(m_catalog->GetISModule()) : nullptr;
}

CVQISPtr ItemCatalogFixture::Root() const
{
    CVQISPtr root;
    EXPECT_EQ(Module()->GetRootIS(CVQCatalog::kRootKindDiscs, root), S_OK);
    return root;
}

CVQISPtr ItemCatalogFixture::MakeChild(const CVQISPtr& parent, const std::wstring& name, const wchar_t* driver)
{
    CVQISPtr item;
    EXPECT_EQ(Module()->CreateIS(item), S_OK);
    CVQISImplExPtr impl;
    EXPECT_TRUE(AsISImplEx(item, impl));
    // Driver and names are set before AttachIS, so the item is complete when it joins its parent.
    EXPECT_EQ(AttachISPD(*impl, GetItemTestDriver(driver)), S_FALSE);
    PutISStringAttr(*impl, L"SDAAls", name);
    PutISStringAttr(*impl, L"SDARPart", name);
    EXPECT_EQ(Module()->AttachIS(parent, item), S_OK);
    return item;
}

CVQISPtr ItemCatalogFixture::MakeFolder(const CVQISPtr& parent, const std::wstring& name)
{
    return MakeChild(parent, name, L"DrvVD");
}

void ItemCatalogFixture::TakeBack(const std::function<void()>& work)
{
    std::shared_ptr<CVQCatalogTransactionContext> savepoint;
    ASSERT_EQ(m_catalog->BeginTransaction(L"CNTX_TestWork", savepoint), S_OK);
    // A failed assertion inside the work returns from the work alone, so the rollback below still
    // runs. If the savepoint cannot be begun, the work does not run at all.
    work();
    EXPECT_EQ(savepoint->Rollback(), S_OK);
}

// The check runs three times and must look its items up afresh, because the last run is on a newly
// opened catalogue. The modified flag is tested before Save, which could otherwise hide a change
// left by the rollback. The traces name the stage in a failure message.
void ItemCatalogFixture::CheckTakenBackSavedAndReopened(const std::function<void()>& check)
{
    {
        SCOPED_TRACE("taken back");
        check();
        EXPECT_FALSE(m_catalog->IsModified());
    }
    Save();
    {
        SCOPED_TRACE("saved");
        check();
    }
    Close();
    Open();
    SCOPED_TRACE("reopened");
    check();
}

void ItemCatalogFixture::ExecuteOnFile(const std::string& sql) const { dbtest::ExecOnFile(Path(), sql); }

std::int64_t ItemCatalogFixture::QueryFileScalar(const std::string& sql) const
{
    sqlite3* db = nullptr;
    EXPECT_EQ(sqlite3_open(qbwin::WideToUtf8(Path()).c_str(), &db), SQLITE_OK);
    sqlite3_stmt* statement = nullptr;
    EXPECT_EQ(sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr), SQLITE_OK) << sql;
    // A query without rows gives -1, and MAX over an empty table, which is one row holding NULL,
    // gives -2. A stored -1 or -2 looks the same, so queries should not expect those values. A
    // statement that failed to prepare stays null, which sqlite3_finalize accepts.
    std::int64_t value = kNoRow;
    if (statement && sqlite3_step(statement) == SQLITE_ROW)
        value = sqlite3_column_type(statement, 0) == SQLITE_NULL ? kNullValue : sqlite3_column_int64(statement, 0);
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return value;
}

CVQCatModulePtr ItemCatalogFixture::LoadedModuleOf(const GUID& guid) const
{
    CVQCatModulePtr module;
    if (!m_catalog)
        return nullptr;
    // Loading is tried only when the catalogue does not have the module yet; asking again
    // afterwards proves that the load made it available.
    if (!m_catalog->GetModule(guid, &module)) {
        EXPECT_EQ(m_catalog->LoadModule(guid), S_OK) << qbwin::WideToUtf8(CVQErrorGlobal::Snapshot().GetDescription());
        EXPECT_TRUE(m_catalog->GetModule(guid, &module));
    }
    return module;
}
