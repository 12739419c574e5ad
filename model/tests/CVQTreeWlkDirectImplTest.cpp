/*
 * Checks the depth-first walk over a category tree and the look-ups that hand each category's id
 * and name to a callback. A walker gives its start category first, then goes down into children
 * before moving on to siblings, and keeps answering null once it is through. The callback look-ups
 * leave out the root and end as soon as the callback returns false.
 */
#include "model/categories/CVQTreeWlkDirectImpl.h"
#include "model/categories/ISCategoryWalk.h"
#include "testsupport/model/CCategoriesTestDouble.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

// Music(1) { Jazz(2) { Bebop(3) }, Rock(4) }, Films(5) { Drama(6) }
class CategoryWalkTest : public ::testing::Test {
protected:
    // Parents are made before the children that name them. Without a parent id a category goes
    // directly below the root, which has id 0.
    void SetUp() override
    {
        module.MakeInTree(1, L"Music");
        module.MakeInTree(2, L"Jazz", 1);
        module.MakeInTree(3, L"Bebop", 2);
        module.MakeInTree(4, L"Rock", 1);
        module.MakeInTree(5, L"Films");
        module.MakeInTree(6, L"Drama", 5);
    }

    // Collects from the walker's present position, so a walker already advanced gives only the
    // rest.
    static std::vector<LONGLONG> Walk(CVQTreeWlkDirectImpl& walker)
    {
        std::vector<LONGLONG> ids;
        while (CVQISCategoryPtr category = walker.Next())
            ids.push_back(category->GetID());
        return ids;
    }

    qbtest::CCategoriesDouble module;
};

TEST_F(CategoryWalkTest, StartFirstThenChildrenBeforeSiblings)
{
    CVQTreeWlkDirectImpl all(module.GetRoot());
    EXPECT_EQ(Walk(all), (std::vector<LONGLONG>{0, 1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(all.Next(), nullptr); // stays at the end

    // A subtree walk never leaves the subtree.
    CVQTreeWlkDirectImpl music(module.byId.at(1));
    EXPECT_EQ(Walk(music), (std::vector<LONGLONG>{1, 2, 3, 4}));
    CVQTreeWlkDirectImpl leaf(module.byId.at(3));
    EXPECT_EQ(Walk(leaf), (std::vector<LONGLONG>{3}));
}

TEST_F(CategoryWalkTest, FirstRestartsAndGivesTheStart)
{
    CVQTreeWlkDirectImpl walker(module.byId.at(5));
    ASSERT_EQ(walker.Next(), module.byId.at(5));
    ASSERT_EQ(walker.Next(), module.byId.at(6));
    EXPECT_EQ(walker.Next(), nullptr);
    // First also uses up the start, so the walk after it begins with category 6.
    EXPECT_EQ(walker.First(), module.byId.at(5));
    EXPECT_EQ(Walk(walker), (std::vector<LONGLONG>{6}));

    CVQTreeWlkDirectImpl empty(nullptr);
    EXPECT_EQ(empty.First(), nullptr);
    EXPECT_EQ(empty.Next(), nullptr);
}

TEST_F(CategoryWalkTest, NameLookupWalksTheCategoriesBelowTheRootUntilTold)
{
    std::vector<std::pair<std::uint64_t, std::wstring>> seen;
    // False at Rock ends the look-up, so Films and Drama are not reported.
    VisitCategories(module, [&](std::uint64_t id, const std::wstring& name) {
        seen.emplace_back(id, name);
        return name != L"Rock";
    });
    const std::vector<std::pair<std::uint64_t, std::wstring>> expected{
        {1, L"Music"}, {2, L"Jazz"}, {3, L"Bebop"}, {4, L"Rock"}};
    EXPECT_EQ(seen, expected);

    int visits = 0;
    // With no module there is nothing to visit, and the callback is not called.
    MakeCategoryWalk(nullptr)([&](std::uint64_t, const std::wstring&) { return ++visits > 0; });
    EXPECT_EQ(visits, 0);
    auto shared = std::make_shared<qbtest::CCategoriesDouble>();
    shared->MakeInTree(9, L"Only");
    MakeCategoryWalk(shared)([&](std::uint64_t id, const std::wstring&) { return ++visits, id == 9; });
    EXPECT_EQ(visits, 1);
}

} // namespace
