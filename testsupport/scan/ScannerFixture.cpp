/*
 * Prepares a new catalogue and the scan parameters for each test, runs the scanner into it and
 * finds the resulting items. SetUp puts the fixture's breaker and answers into the parameters, so
 * a test steers a scan by changing those two before it calls Scan. The lookups go from a parent's
 * child ids through the catalogue's item module.
 */
#include "testsupport/scan/ScannerFixture.h"

#include "testsupport/catalog/AppStorageFiles.h"

#include "scan/profiles/CActiveProfile.h"
#include "scan/scanner/CISScanner.h"
#include "scan/base/CScanStat.h"
#include "scan/startup/CoreObjectsStartup.h"

#include "catalog/appstorage/CVQCatModuleAppStgI.h"

#include "model/helpers/ISNameHelpers.h"

#include "core/uicontext/CVQUICntxBaseImpl.h"
#include "database/archives/CRKGetPasswordNoUIImpl.h"

using namespace VQScan;

void CScannerFixture::StartCoreObjects()
{
    static const bool started = [] {
        VQVerify(InitCoreObjects(std::make_shared<CRKGetPasswordNoUIImpl>()));
        return true;
    }();
    (void)started;
}

void CScannerFixture::SetUp()
{
    volumes.SetDrive({drive.WPath(), L"DISC", 0x1234ABCD});
    ASSERT_EQ(CVQCatalog::CreateNew(files.WPath("scan.vqdb"), catalog), S_OK);
    std::shared_ptr<CVQStorageI> stored;
    // The profiles come from the new catalogue's own storage, so it must exist first, and they
    // must be loaded before the default profile is taken below.
    ASSERT_EQ(cattest::AppStorage(*catalog)->OpenStorage(L"scanprofiles", stored), S_OK);
    ASSERT_EQ(profiles.Load(stored), S_OK);
    auto ui = std::make_shared<CVQUICntxBaseImpl>();
    ui->SetBreaker(breaker);
    params.uiContext = ui;
    params.status = std::make_shared<CScanStat>();
    params.callback = answers;
    params.catalog = catalog;
    params.profile = std::make_shared<CActiveProfile>(profiles.GetDefaultProfile());
    ASSERT_EQ(catalog->GetISModule()->GetRootEntry(CVQCatalog::kRootKindDiscs, nullptr, &rootId), S_OK);
}

void CScannerFixture::TearDown()
{
    // TearDown runs even when an assertion in SetUp failed, so there may be no catalogue yet.
    if (catalog)
        catalog->Close();
}

CVQISPtr CScannerFixture::Item(std::uint64_t id)
{
    CVQISPtr item;
    // A failure is recorded with the id but doesn't end the test, so callers may still have to
    // deal with a null item.
    EXPECT_EQ(catalog->GetISModule()->GetIS(id, item), S_OK) << id;
    return item;
}

CVQISPtr CScannerFixture::Child(const CVQISPtr& parent, const std::wstring& name)
{
    for (ULONGLONG id : parent->GetChildIDs()) {
        CVQISPtr child = Item(id);
        if (child && GetISPathPart(child) == name)
            return child;
    }
    return nullptr;
}

CVQISPtr CScannerFixture::Walk(CVQISPtr item, const std::vector<std::wstring>& names)
{
    // Once a part is missing the item stays null for the remaining names, and Child is not called
    // with a null parent. An empty list gives the starting item itself.
    for (const std::wstring& name : names)
        item = item ? Child(item, name) : nullptr;
    return item;
}

std::vector<std::wstring> CScannerFixture::ChildNames(const CVQISPtr& parent)
{
    std::vector<std::wstring> names;
    for (ULONGLONG id : parent->GetChildIDs())
        names.push_back(GetISPathPart(Item(id)));
    return names;
}

DWORD CScannerFixture::ItemCount()
{
    DWORD count = 0;
    EXPECT_EQ(catalog->GetISModule()->GetISCount(count), S_OK);
    return count;
}

HRESULT CScannerFixture::Scan(const std::vector<std::wstring>& paths, std::uint64_t& entry, bool entryOnly)
{
    return CISScanner().ScanIS(paths, entryOnly, rootId, params, entry);
}
