// The check of a catalogue file's pages on a worker: the catalogue is used meanwhile, the
// first save waits for the answer, and damage holds saves until the user chooses.
#include "catalog/catalog/CatalogCodes.h"
#include "catalog/repair/CatalogRepair.h"
#include "testsupport/DbTestSupport.h"
#include "testsupport/catalog/ItemCatalogFixture.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

// Answers the save question as told and records what it was asked.
class CSaveDecisionDouble : public CCatalogSaveDecisionI {
public:
    explicit CSaveDecisionDouble(bool save) : m_save(save) {}
    bool SaveDamaged(const std::wstring& path, const std::wstring& damage) override
    {
        ++asked;
        askedPath = path;
        askedDamage = damage;
        return m_save;
    }
    int asked = 0;
    std::wstring askedPath;
    std::wstring askedDamage;

private:
    bool m_save;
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
    ItemCatalogFixture f;
};

} // namespace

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
