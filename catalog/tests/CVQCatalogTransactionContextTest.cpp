#include "catalog/catalog/CVQCatalogTransactionContext.h"

#include "catalog/catalog/CVQCatalog.h"
#include "catalog/module/CatalogGuids.h"
#include "testsupport/database/DbTestSupport.h"
#include "testsupport/catalog/AppStorageFiles.h"
#include "testsupport/catalog/ScopedModuleFactories.h"

#include <gtest/gtest.h>

namespace {

using cattest::ReadFile;
using cattest::WriteFile;

class CatalogTransaction : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(CVQCatalog::CreateNew(path, catalog), S_OK);
        ASSERT_TRUE(WriteFile(*catalog, L"before", "b"));
    }

    std::shared_ptr<CVQCatalogTransactionContext> Begin()
    {
        std::shared_ptr<CVQCatalogTransactionContext> context;
        EXPECT_EQ(catalog->BeginTransaction(L"CNTX_ScanIS", context), S_OK);
        return context;
    }

    void Reopen()
    {
        ASSERT_EQ(catalog->Close(), S_OK);
        catalog.reset();
        ASSERT_EQ(CVQCatalog::Open(path, catalog), S_OK);
    }

    ScopedModuleFactories factories;
    dbtest::TempDir dir;
    std::wstring path = dir.File("cat.vqdb");
    std::shared_ptr<CVQCatalog> catalog;
};

TEST_F(CatalogTransaction, CommitKeepsTheWorkForTheNextSave)
{
    auto context = Begin();
    ASSERT_TRUE(WriteFile(*catalog, L"scanned", "s"));
    EXPECT_EQ(context->Commit(), S_OK);
    EXPECT_EQ(context->Commit(), E_UNEXPECTED);
    EXPECT_EQ(context->Rollback(), E_UNEXPECTED);
    ASSERT_EQ(catalog->Save(), S_OK);
    context.reset();
    Reopen();
    EXPECT_EQ(ReadFile(*catalog, L"scanned"), "s");
    EXPECT_EQ(ReadFile(*catalog, L"before"), "b");
}

TEST_F(CatalogTransaction, RollbackUndoesOnlyItsOwnWork)
{
    auto context = Begin();
    ASSERT_TRUE(WriteFile(*catalog, L"scanned", "s"));
    ASSERT_TRUE(WriteFile(*catalog, L"before", "changed"));
    EXPECT_EQ(context->Rollback(), S_OK);
    EXPECT_EQ(ReadFile(*catalog, L"scanned"), "<none>");
    EXPECT_EQ(ReadFile(*catalog, L"before"), "b");
    ASSERT_EQ(catalog->Save(), S_OK);
    Reopen();
    EXPECT_EQ(ReadFile(*catalog, L"before"), "b");
    EXPECT_EQ(ReadFile(*catalog, L"scanned"), "<none>");
}

TEST_F(CatalogTransaction, ContextDestroyedWithoutCommitRollsBack)
{
    {
        auto context = Begin();
        ASSERT_TRUE(WriteFile(*catalog, L"scanned", "s"));
    }
    EXPECT_EQ(ReadFile(*catalog, L"scanned"), "<none>");
    EXPECT_EQ(ReadFile(*catalog, L"before"), "b");
}

TEST_F(CatalogTransaction, ModulesAreFlushedAtTheBeginAndTheEnd)
{
    auto items = factories.Last(GUID_CM_ISBase);
    const int before = items->flushes;
    auto context = Begin();
    EXPECT_EQ(items->flushes, before + 1);
    EXPECT_EQ(context->Commit(), S_OK);
    EXPECT_EQ(items->flushes, before + 2);
}

} // namespace
