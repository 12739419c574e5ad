// The journal of category edits over a real catalogue's categories module: nothing
// reaches the module before Commit, the replay follows the edit order, and a failing
// entry is skipped, counted and the others still apply.

#include "dialogs/categories/CVQVirtualISCtgMngr.h"

#include "model/categories/CVQISCategoriesColROEx.h"
#include "testsupport/catalog/ItemCatalogFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace {

using Paths = std::vector<std::wstring>;

class CategoryJournal : public ::testing::Test, public ItemCatalogFixture {
protected:
    void SetUp() override
    {
        Create();
        module = Catalog()->GetCategoriesModule();
        // A fatal failure in SetUp keeps the test body from running, so the tests can use the
        // module without checking it again.
        ASSERT_TRUE(module);
        music = module->AddCategory(L"Music", module->GetRoot());
        films = module->AddCategory(L"Films", module->GetRoot());
        ASSERT_TRUE(music && films);
    }

    // The module's categories as "parent/child" paths, sorted.
    Paths ModulePaths()
    {
        Paths paths;
        // A std::function because the walk calls itself, which a plain auto lambda cannot do by
        // name. Only children are recorded, so the root has no path in the result.
        std::function<void(const CVQISCategoryPtr&)> walk = [&](const CVQISCategoryPtr& parent) {
            for (const auto& child : parent->GetChildren()->GetEntries()) {
                paths.push_back(child->GetPath());
                walk(child);
            }
        };
        walk(module->GetRoot());
        // Sorted so the expected lists do not depend on the order in which the module keeps its
        // children.
        std::sort(paths.begin(), paths.end());
        return paths;
    }

    // The manager filled as the control fills it: root node 1, Music 2, Films 3.
    std::unique_ptr<CVQVirtualISCtgMngr> Filled()
    {
        // Ids are counted up as records are added, and a parent has to be recorded before its
        // children. EXPECT is used because the fatal ASSERT macros cannot stand in a function that
        // returns a value.
        auto manager = std::make_unique<CVQVirtualISCtgMngr>(module);
        EXPECT_EQ(manager->AddRecord(kRoot, 0, module->GetRoot()), 1u);
        EXPECT_EQ(manager->AddRecord(kMusic, kRoot, music), 2u);
        EXPECT_EQ(manager->AddRecord(kFilms, kRoot, films), 3u);
        return manager;
    }

    // Handles are kept far from the ids 1, 2, 3 so that mixing up the two shows as a failure. kNew
    // and kNew2 stand for nodes that a test adds itself.
    static constexpr HCTGNODE kRoot = 100, kMusic = 101, kFilms = 102, kNew = 200, kNew2 = 201;
    CVQCatModuleISCtgPtr module;
    CVQISCategoryPtr music, films;
};

TEST_F(CategoryJournal, ReplayFollowsTheOrderOfTheEdits)
{
    struct Case {
        const char* name;
        // Gets a freshly filled manager each time and only makes edits; the loop below does the
        // committing and comparing.
        std::function<void(CVQVirtualISCtgMngr&)> edits;
        Paths expected;
    } const cases[] = {
        {"create then rename: one category of the last name",
         [](auto& m) {
             m.AddCategory(kNew, kRoot, L"New category");
             m.RenameCategory(kNew, L"Jazz");
         },
         {L"Films", L"Jazz", L"Music"}},
        {"create then delete: none",
         [](auto& m) {
             m.AddCategory(kNew, kMusic, L"New category");
             // The second argument lists the nodes below the deleted one, and the new category has
             // none.
             m.DeleteCategory(kNew, {});
         },
         {L"Films", L"Music"}},
        {"a child of a new category is made after it",
         [](auto& m) {
             m.AddCategory(kNew, kRoot, L"Books");
             // The parent has no stored category yet when this is recorded. It exists by the time
             // the entry is replayed, because the entry that makes it comes first.
             m.AddCategory(kNew2, kNew, L"Poetry");
         },
         {L"Books", L"Books/Poetry", L"Films", L"Music"}},
        {"two moves: the category ends under the second parent",
         [](auto& m) {
             m.AddCategory(kNew, kRoot, L"Live");
             m.MoveCategory(kNew, kMusic);
             m.MoveCategory(kNew, kFilms);
         },
         {L"Films", L"Films/Live", L"Music"}},
        {"a stored category renamed and deleted with its subtree",
         [](auto& m) {
             m.RenameCategory(kFilms, L"Movies");
             m.AddCategory(kNew, kMusic, L"Rock");
             // Rock is named as part of the subtree of Music. Replay creates it and then deletes
             // it along with its parent, leaving only the renamed Films.
             m.DeleteCategory(kMusic, {kNew});
         },
         {L"Movies"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh module state per case: undo what the previous case made.
        const std::vector<CVQISCategoryPtr> previous = module->GetRoot()->GetChildren()->GetEntries();
        // The loop runs over a copy of the children, since deleting changes the collection they
        // came from.
        for (const auto& child : previous)
            module->DeleteCategory(child);
        // Both members must be set again before Filled is called, because it records whatever they
        // point to and the old categories have just been deleted.
        music = module->AddCategory(L"Music", module->GetRoot());
        films = module->AddCategory(L"Films", module->GetRoot());

        auto manager = Filled();
        EXPECT_FALSE(manager->IsModified());
        c.edits(*manager);
        EXPECT_TRUE(manager->IsModified());
        EXPECT_EQ(ModulePaths(), (Paths{L"Films", L"Music"})) << "nothing before Commit";
        EXPECT_EQ(manager->Commit(), 0u);
        EXPECT_EQ(ModulePaths(), c.expected);
    }
}

TEST_F(CategoryJournal, CancellingLeavesTheModuleAlone)
{
    {
        // The inner braces destroy the manager with its four edits still uncommitted, which is
        // what cancelling amounts to. The check after them would fail if the destructor applied
        // anything.
        auto manager = Filled();
        manager->AddCategory(kNew, kRoot, L"Books");
        manager->RenameCategory(kMusic, L"Songs");
        manager->MoveCategory(kFilms, kNew);
        manager->DeleteCategory(kMusic, {});
    }
    EXPECT_EQ(ModulePaths(), (Paths{L"Films", L"Music"}));
}

TEST_F(CategoryJournal, RecordsAndLookUps)
{
    auto manager = Filled();
    CVQVirtualISCtgMngr::SRecord record;
    ASSERT_TRUE(manager->FindByHandle(kRoot, &record));
    EXPECT_EQ(record.id, 1u);
    // A parent id of 0 marks the record without a parent.
    EXPECT_EQ(record.parentId, 0u);
    ASSERT_TRUE(manager->FindByHandle(kFilms, &record));
    EXPECT_EQ(record.parentId, 1u);
    EXPECT_EQ(manager->GetHandleByCategory(films), kFilms);
    EXPECT_EQ(manager->GetCategoryById(2).lock(), music);

    EXPECT_THROW(manager->AddCategory(kNew, 999, L"Orphan"), CVQError) << "a parent of no record";
    EXPECT_TRUE(manager->GetJournal().empty());
    const ULONGLONG id = manager->AddCategory(kNew, kFilms, L"Drama");
    // The refused call above used up no id: with 1 to 3 taken by the filling, the next one is
    // still 4.
    EXPECT_EQ(id, 4u);
    EXPECT_TRUE(manager->GetCategoryByHandle(kNew).expired()) << "made only by Commit";

    // Swaps only the node of the record. The id 3 and the category stay, so both look-ups below
    // lead to 300.
    manager->ReplaceHandle(kFilms, 300);
    EXPECT_EQ(manager->GetHandleByCategory(films), 300u);
    HCTGNODE node = 0;
    ASSERT_TRUE(manager->GetHandleById(3, node));
    EXPECT_EQ(node, 300u);

    manager->DeleteCategory(300, {kNew});
    EXPECT_EQ(manager->GetHandleByCategory(films), 0u);
    EXPECT_FALSE(manager->FindByHandle(kNew)) << "the subtree's nodes are gone too";
    // A deleted record can still be found by its id, but its node is set to 0, while the look-up
    // by the old handle fails.
    ASSERT_TRUE(manager->FindById(4, &node));
    EXPECT_EQ(node, 0u);

    // Edits of nodes no record has are dropped.
    const std::size_t entries = manager->GetJournal().size();
    // No record has node 777, so none of these three calls may throw or add an entry; the
    // journal's size is compared to prove it.
    manager->RenameCategory(777, L"X");
    manager->MoveCategory(777, kRoot);
    manager->DeleteCategory(777, {});
    EXPECT_EQ(manager->GetJournal().size(), entries);
}

TEST_F(CategoryJournal, FailingEntriesAreSkippedCountedAndTheRestApplies)
{
    auto manager = Filled();
    manager->AddCategory(kNew, kRoot, L"Music");      // the name is taken: not made
    manager->RenameCategory(kNew, L"Other");          // its record has no category
    manager->RenameCategory(kFilms, L"bad:name");     // refused by the module
    manager->AddCategory(kNew2, kFilms, L"Drama");    // still applies
    // The taken name, the rename that depends on it and the bad name make three failures. The
    // fourth entry still runs, and as Films kept its name the new path is Films/Drama.
    EXPECT_EQ(manager->Commit(), 3u);
    EXPECT_EQ(ModulePaths(), (Paths{L"Films", L"Films/Drama", L"Music"}));
    // Commit ties the new category to its record, so the look-up now works both from node to
    // category and back.
    EXPECT_EQ(manager->GetHandleByCategory(manager->GetCategoryByHandle(kNew2)), kNew2);
}

} // namespace
