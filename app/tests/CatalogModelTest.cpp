// The catalogue model on real catalogue files, and the reads by key through it.

#include "app/events/CEngineEvtCatalogHandlerBase.h"
#include "app/models/CVQAppModelCatalogImpl.h"
#include "app/models/VQAppModels.h"
#include "app/models/VQISLoadHelpers.h"
#include "catalog/catalog/CVQCatalog.h"
#include "catalog/catalog/CatalogGuids.h"
#include "database/archives/CRKGetPasswordNoUIImpl.h"
#include "model/item/CVQCatModuleISI.h"
#include "services/settings/CVQAppSettings.h"
#include "services/startup/ServicesStartup.h"
#include "testsupport/ScopedTempDir.h"

#include <gtest/gtest.h>

namespace {

using namespace VQAppCore;

class CCountingHandler : public CEngineEvtCatalogHandlerBase {
public:
    bool OnCatalogOpened(const CEvtCatOpenCatalog& event, CVQCmdCallbackI*) override
    {
        ++opened;
        openedCatalog = event.catalog;
        return true;
    }
    bool OnCatalogClosed(const CEvtCatCloseCatalog& event, CVQCmdCallbackI*) override
    {
        ++closed;
        stillOpen = event.catalog && event.catalog->IsValid();
        return true;
    }
    int opened = 0;
    int closed = 0;
    bool stillOpen = false;
    std::shared_ptr<CVQCatalog> openedCatalog;
};

class CatalogModelTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ASSERT_TRUE(InitServiceObjects(std::make_shared<CRKGetPasswordNoUIImpl>())); }

    void SetUp() override
    {
        settings->m_strLastCatalogPath = L"previous";
        SetAppModels({model});
    }
    void TearDown() override
    {
        model->OnAppExit();
        ClearAppModels();
    }

    // A catalogue file made and closed outside the model.
    std::wstring MakeCatalogFile(const char* name)
    {
        const std::wstring path = dir.WPath(name);
        std::shared_ptr<CVQCatalog> catalog;
        EXPECT_EQ(CVQCatalog::CreateNew(path, catalog), S_OK);
        EXPECT_EQ(catalog->Save(), S_OK);
        EXPECT_EQ(catalog->Close(), S_OK);
        return path;
    }

    ScopedTempDir dir;
    std::shared_ptr<CVQAppSettings> settings = std::make_shared<CVQAppSettings>();
    std::shared_ptr<CVQAppModelCatalogImpl> model = std::make_shared<CVQAppModelCatalogImpl>(settings);
    CCountingHandler handler;
};

TEST_F(CatalogModelTest, OpenFiresOnceAndRemembersThePath)
{
    const std::wstring path = MakeCatalogFile("a.vqdb");
    ASSERT_EQ(model->OpenCatalog(path), S_OK);
    EXPECT_EQ(handler.opened, 1);
    EXPECT_EQ(handler.openedCatalog, model->GetCatalog());
    EXPECT_EQ(settings->m_strLastCatalogPath, path);
    EXPECT_EQ(GetOpenCatalog(), model->GetCatalog());
    EXPECT_TRUE(model->GetCatalog()->GetModule(GUID_CM_ISNotes));

    EXPECT_EQ(model->CloseCatalog(), S_OK);
    EXPECT_EQ(handler.closed, 1);
    EXPECT_TRUE(handler.stillOpen);
    EXPECT_EQ(model->GetCatalog(), nullptr);
}

TEST_F(CatalogModelTest, AFailedOpenLeavesNothingOpenAndThePathAlone)
{
    EXPECT_TRUE(FAILED(model->OpenCatalog(dir.WPath("missing.vqdb"))));
    EXPECT_EQ(model->GetCatalog(), nullptr);
    EXPECT_EQ(handler.opened, 0);
    EXPECT_EQ(settings->m_strLastCatalogPath, L"previous");
}

TEST_F(CatalogModelTest, CloseWithNoneOpenAndExitFireNothing)
{
    EXPECT_EQ(model->CloseCatalog(), S_OK);
    ASSERT_EQ(model->CreateCatalog(dir.WPath("new.vqdb")), S_OK);
    EXPECT_EQ(handler.opened, 1);
    model->OnAppExit();
    EXPECT_EQ(handler.closed, 0);
    EXPECT_EQ(model->GetCatalog(), nullptr);
}

TEST_F(CatalogModelTest, TheItemModuleOnlyForAKeyWithoutExtraWordWhileOpen)
{
    std::shared_ptr<CVQCatModuleISI> module;
    EXPECT_FALSE(model->GetISModule({1, 0}, module));
    ASSERT_EQ(model->CreateCatalog(dir.WPath("new.vqdb")), S_OK);
    EXPECT_FALSE(model->GetISModule({1, 7}, module));
    EXPECT_TRUE(model->GetISModule({1, 0}, module));
    EXPECT_EQ(module, model->GetCatalog()->GetISModule());
}

TEST_F(CatalogModelTest, ReadsByKey)
{
    CVQISColExPtr items;
    CVQISPtr item;
    EXPECT_EQ(LoadISByRef({1, 0}, item), E_UNEXPECTED);
    ASSERT_EQ(model->CreateCatalog(dir.WPath("new.vqdb")), S_OK);
    CVQISPtr root;
    ASSERT_EQ(model->GetCatalog()->GetISModule()->GetRootIS(1, root), S_OK);
    const SISKey rootKey(static_cast<LONGLONG>(root->GetID()), 0);

    // No keys: E_FAIL, the out collection untouched.
    auto before = std::make_shared<CVQISColEx>();
    items = before;
    EXPECT_EQ(CreateISColFromRefs({}, items), E_FAIL);
    EXPECT_EQ(items, before);

    // A missing second key: its read's code, nothing handed out; the throwing form throws.
    const SISKeyArray withMissing{rootKey, {999999, 0}, rootKey};
    const HRESULT missing = CreateISColFromRefs(withMissing, items);
    EXPECT_TRUE(FAILED(missing));
    EXPECT_EQ(items, before);
    try {
        KeysToISColEx(withMissing);
        ADD_FAILURE() << "no throw";
    } catch (const CVQError& error) {
        EXPECT_EQ(error.GetCode(), missing);
    }

    ASSERT_EQ(CreateISColFromRefs({rootKey, rootKey}, items), S_OK);
    ASSERT_EQ(items->GetCount(), 2u);
    EXPECT_EQ(items->GetAt(1)->GetID(), root->GetID());
}

} // namespace
