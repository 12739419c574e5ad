/*
 * Checks that a catalogue transaction ends once, by commit, rollback or destruction of its
 * context, and what each ending leaves behind. The fixture creates a catalogue holding one file; a
 * test then begins a transaction, writes through the catalogue itself and ends the context. Commit
 * keeps the work in the open catalogue, and Save() is what the tests call before reopening to see
 * what reached the file.
 */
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

    // Uses EXPECT because gtest's ASSERT macros return without a value, which a function returning
    // a pointer does not allow.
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

    // Declared first, so destroyed last: the catalogue pointer goes before the temporary folder
    // holding its file, and both before the factories.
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
    // The successful commit finishes the context, so a second ending of either kind is refused.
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
    // Overwrites a file from before the transaction: rollback must bring back its old content, not
    // just remove new files.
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
    // A baseline, so that flushes made before this test's transaction do not count.
    const int before = items->flushes;
    auto context = Begin();
    EXPECT_EQ(items->flushes, before + 1);
    EXPECT_EQ(context->Commit(), S_OK);
    EXPECT_EQ(items->flushes, before + 2);
}

TEST_F(CatalogTransaction, AWidenedPageCacheLastsAsLongAsTheSavepoint)
{
    const int usual = catalog->GetPageCacheKiB();
    ASSERT_GT(usual, 0);
    // With a usual size of 2000, each pass widens to 16000, gets S_FALSE for 2000, widens to 32000
    // and must end at 2000, not 16000.
    const int wide = usual * 8;
    enum class End { Commit, Rollback, Destroyed };
    for (const End end : {End::Commit, End::Rollback, End::Destroyed}) {
        SCOPED_TRACE(static_cast<int>(end));
        auto context = Begin();
        EXPECT_EQ(context->WidenPageCache(wide), S_OK);
        EXPECT_EQ(catalog->GetPageCacheKiB(), wide);
        // Never shrunk, and the size to restore is the first one.
        EXPECT_EQ(context->WidenPageCache(usual), S_FALSE);
        EXPECT_EQ(context->WidenPageCache(wide * 2), S_OK);
        // A name for each pass, since the file committed in the first pass is still there in the
        // later ones.
        const std::wstring written = L"scanned" + std::to_wstring(static_cast<int>(end));
        ASSERT_TRUE(WriteFile(*catalog, written, "s"));
        if (end == End::Commit)
            EXPECT_EQ(context->Commit(), S_OK);
        else if (end == End::Rollback)
            EXPECT_EQ(context->Rollback(), S_OK);
        else
            context.reset();
        EXPECT_EQ(catalog->GetPageCacheKiB(), usual);
        if (context) {
            EXPECT_EQ(context->WidenPageCache(wide), E_UNEXPECTED);
        }
        // Destroying a context that has already ended must neither change the cache size again nor
        // undo a committed file.
        context.reset();
        EXPECT_EQ(catalog->GetPageCacheKiB(), usual);
        EXPECT_EQ(ReadFile(*catalog, written), end == End::Commit ? "s" : "<none>");
    }
}

} // namespace
