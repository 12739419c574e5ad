// The check of a catalogue file's pages (and, in a large file, of its item tree) on a
// worker: the catalogue is used meanwhile, the first save waits for the answer, and damage
// holds saves until the user chooses.
#include "catalog/catalog/CatalogCodes.h"
#include "catalog/items/CVQCatModuleISImpl.h"
#include "catalog/repair/CatalogRepair.h"
#include "database/sqlite/SQLiteFileCheck.h"
#include "testsupport/DbTestSupport.h"
#include "testsupport/catalog/ItemCatalogFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

namespace {

// Answers the save question as told and records what it was asked.
class CSaveDecisionDouble : public CCatalogSaveDecisionI {
public:
    explicit CSaveDecisionDouble(bool save) : m_choice(save ? EChoice::kSaveAnyway : EChoice::kDontSave) {}
    explicit CSaveDecisionDouble(EChoice choice) : m_choice(choice) {}
    EChoice SaveDamaged(const std::wstring& path, const std::wstring& damage) override
    {
        ++asked;
        askedPath = path;
        askedDamage = damage;
        return m_choice;
    }
    int asked = 0;
    std::wstring askedPath;
    std::wstring askedDamage;

private:
    EChoice m_choice;
};

// A catalogue with one item; with damage, a table of its own whose index has a zeroed root
// page (the catalogue never reads it, SQLite's check finds it).
class FileCheck : public ::testing::Test {
protected:
    void Make(bool damaged)
    {
        f.Create();
        f.MakeChild(f.Root(), L"file");
        f.Save();
        f.Close();
        f.ExecuteOnFile("create table tblExtra(a); create index IDX_Extra on tblExtra(a);"
                        "insert into tblExtra values (1), (2), (3)");
        if (damaged)
            dbtest::ZeroRootPageOnFile(f.Path(), "IDX_Extra");
        f.Open();
    }
    // A folder with a file below the root; cut: the folder cut off from the root in the file.
    void MakeTree(bool cut)
    {
        f.Create();
        const ULONGLONG folder = f.MakeFolder(f.Root(), L"folder")->GetID();
        f.MakeChild(f.MakeFolder(f.Root(), L"kept"), L"file");
        f.Save();
        f.Close();
        if (cut)
            f.ExecuteOnFile("update tblISData set ID_Parent = NULL where ID_IS = " + std::to_string(folder));
        f.Open();
    }
    ItemCatalogFixture f;
};

const std::wstring kTreeDamage = L"The item tree is damaged:";

} // namespace

TEST_F(FileCheck, TheItemTreesCheckReadsTheFileAsItIsOnDisk)
{
    for (const bool cut : {false, true}) {
        SCOPED_TRACE(cut ? "cut off" : "sound");
        MakeTree(cut);
        const auto check = f.Module()->PrepareFileCheck();
        // The catalogue holds the file as it does while in use.
        RKDB::CConnectionPtr connection;
        ASSERT_EQ(RKDB::OpenDatabaseFileAsOnDisk(f.Path(), connection), S_OK);
        SRepairProblem problem;
        EXPECT_EQ(check(connection, problem), cut ? S_OK : S_FALSE);
        EXPECT_EQ(problem.text.rfind(kTreeDamage, 0) == 0, cut) << qbwin::WideToUtf8(problem.text);
        // The same answer as the module's own check.
        SRepairProblem own;
        EXPECT_EQ(f.Module()->CheckModule(own), cut ? S_OK : S_FALSE);
        EXPECT_EQ(own.text, problem.text);
        // A file without the item table is a failure, not a sound tree.
        connection->Close();
        f.Close();
        f.ExecuteOnFile("drop table tblISData");
        ASSERT_EQ(RKDB::OpenDatabaseFileAsOnDisk(f.Path(), connection), S_OK);
        EXPECT_TRUE(FAILED(check(connection, problem)));
    }
}

TEST_F(FileCheck, InALargeFileTheItemTreeIsCheckedOnTheWorkerAndTheFirstSaveTakesTheAnswer)
{
    struct SCase {
        const char* what;
        bool cut;
        bool mendFirst; // the session mends the tree before the save, the file still shows it cut
        HRESULT save;
    };
    const SCase cases[] = {
        {"sound tree", false, false, S_OK},
        {"a folder cut off from the root", true, false, VQ_E_CAT_DAMAGED},
        {"mended before the save", true, true, S_OK},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.what);
        MakeTree(c.cut);
        auto decision = std::make_shared<CSaveDecisionDouble>(false);
        f.Catalog()->SetSaveDecision(decision);
        // Every file is large enough here.
        ASSERT_EQ(f.Catalog()->StartFileCheck(0), S_OK);
        EXPECT_TRUE(f.Catalog()->IsCheckedOnWorker(f.Module().get()));
        // The component check leaves the tree to the worker: nothing is found at once.
        std::vector<SRepairProblem> problems;
        EXPECT_EQ(CheckCatalogForRepair(*f.Catalog(), problems), S_FALSE);
        EXPECT_TRUE(problems.empty());
        EXPECT_FALSE(f.Catalog()->AreSavesHeld());
        if (c.mendFirst) {
            ASSERT_EQ(f.Module()->RepairOrphans(0), S_OK);
        }

        EXPECT_EQ(f.Catalog()->Save(), c.save);
        EXPECT_FALSE(f.Catalog()->IsCheckedOnWorker(f.Module().get()));
        EXPECT_EQ(decision->asked, c.save == S_OK ? 0 : 1);
        if (decision->asked) {
            EXPECT_NE(decision->askedDamage.find(kTreeDamage), std::wstring::npos)
                << qbwin::WideToUtf8(decision->askedDamage);
        }
        f.Close();
    }
}

TEST_F(FileCheck, InASmallFileTheComponentCheckFindsTheItemTreesDamageAtOnce)
{
    MakeTree(true);
    ASSERT_EQ(f.Catalog()->StartFileCheck(), S_OK);
    EXPECT_FALSE(f.Catalog()->IsCheckedOnWorker(f.Module().get()));
    std::vector<SRepairProblem> problems;
    EXPECT_TRUE(SUCCEEDED(CheckCatalogForRepair(*f.Catalog(), problems)));
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0].text.rfind(kTreeDamage, 0), 0u);
    EXPECT_TRUE(f.Catalog()->AreSavesHeld());
    EXPECT_EQ(f.Catalog()->Save(), VQ_E_CAT_DAMAGED);
}

TEST_F(FileCheck, TheFirstSaveTakesTheWorkersAnswer)
{
    struct SCase {
        const char* what;
        bool damaged;
        std::optional<bool> saveAnyway; // none: no one to ask
        HRESULT save;
        bool asked;
    };
    const SCase cases[] = {
        {"sound file", false, true, S_OK, false},
        {"damage, no one to ask", true, std::nullopt, VQ_E_CAT_DAMAGED, false},
        {"damage, the user declines", true, false, VQ_E_CAT_DAMAGED, true},
        {"damage, the user saves anyway", true, true, S_OK, true},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.what);
        Make(c.damaged);
        auto decision = std::make_shared<CSaveDecisionDouble>(c.saveAnyway.value_or(false));
        if (c.saveAnyway)
            f.Catalog()->SetSaveDecision(decision);
        ASSERT_EQ(f.Catalog()->StartFileCheck(), S_OK);
        EXPECT_EQ(f.Catalog()->StartFileCheck(), S_FALSE);
        // The catalogue is used while the worker checks.
        CVQISPtr made = f.MakeChild(f.Root(), L"while checking");
        EXPECT_EQ(f.Root()->GetChildIDs().size(), 2u);
        // The component check leaves the file to the worker.
        std::vector<SRepairProblem> problems;
        EXPECT_EQ(CheckCatalogForRepair(*f.Catalog(), problems), S_FALSE);
        EXPECT_TRUE(problems.empty());

        EXPECT_EQ(f.Catalog()->Save(), c.save);
        EXPECT_FALSE(f.Catalog()->IsFileCheckPending());
        EXPECT_EQ(decision->asked, c.asked ? 1 : 0);
        if (c.asked) {
            EXPECT_EQ(decision->askedPath, f.Path());
            EXPECT_NE(decision->askedDamage.find(L"The file is damaged: "), std::wstring::npos);
            EXPECT_GT(decision->askedDamage.size(), std::wstring(L"The file is damaged: ").size());
        }
        // A refused save stays refused; one the user allowed goes on being allowed.
        EXPECT_EQ(f.Catalog()->Save(), c.save);
        EXPECT_EQ(decision->asked, !c.asked ? 0 : c.save == S_OK ? 1 : 2);
        made.reset();
        f.Close();
    }
}

TEST_F(FileCheck, ARepairThatCannotMendTheFileKeepsSavesRefused)
{
    Make(true);
    ASSERT_EQ(f.Catalog()->StartFileCheck(), S_OK);
    // The repair checks the file itself: the worker's answer is moot, its own finding holds.
    EXPECT_EQ(RepairCatalogProblems(*f.Catalog(), 0), E_FAIL);
    EXPECT_FALSE(f.Catalog()->IsFileCheckPending());
    EXPECT_EQ(f.Catalog()->Save(), VQ_E_CAT_DAMAGED);
}

TEST_F(FileCheck, TheItemTreesDamageFoundOnTheWorkerIsRepairedWhenTheUserChoosesToRepairAtTheSave)
{
    MakeTree(true);
    auto decision = std::make_shared<CSaveDecisionDouble>(CCatalogSaveDecisionI::EChoice::kRepair);
    f.Catalog()->SetSaveDecision(decision);
    ASSERT_EQ(f.Catalog()->StartFileCheck(0), S_OK);
    std::vector<SRepairProblem> problems;
    EXPECT_EQ(CheckCatalogForRepair(*f.Catalog(), problems), S_FALSE);
    CVQISPtr made = f.MakeChild(f.Root(), L"made before the save");
    const ULONGLONG madeId = made->GetID();

    // The save asks, and leaves the repair to its caller: nothing is written yet.
    EXPECT_EQ(f.Catalog()->Save(), VQ_E_CAT_REPAIR_FIRST);
    EXPECT_EQ(decision->asked, 1);
    EXPECT_TRUE(f.Catalog()->AreSavesHeld());
    EXPECT_TRUE(f.Catalog()->IsModified());
    // The quick repair the open runs mends what the worker found, and the save goes on.
    EXPECT_EQ(RepairCatalogProblems(*f.Catalog(), 0), S_OK);
    EXPECT_FALSE(f.Catalog()->AreSavesHeld());
    EXPECT_EQ(f.Catalog()->Save(), S_OK);
    EXPECT_EQ(decision->asked, 1);
    made.reset();
    f.Close();

    // The file holds the mended tree and the new item.
    RKDB::CConnectionPtr connection;
    ASSERT_EQ(RKDB::OpenDatabaseFileAsOnDisk(f.Path(), connection), S_OK);
    f.Open();
    SRepairProblem problem;
    EXPECT_EQ(f.Module()->PrepareFileCheck()(connection, problem), S_FALSE) << qbwin::WideToUtf8(problem.text);
    const auto children = f.Root()->GetChildIDs();
    EXPECT_EQ(children.size(), 2u);
    EXPECT_NE(std::find(children.begin(), children.end(), madeId), children.end());
}
