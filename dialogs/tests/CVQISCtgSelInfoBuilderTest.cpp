// Which categories a set of items carries, with and without the items below them, and the
// assignment of the user's changes back to the items, over a real catalogue.

#include "dialogs/categories/CVQISCtgSelInfoBuilder.h"

#include "model/categories/CISCtgIconHelper.h"
#include "testsupport/catalog/ItemCatalogFixture.h"
#include "testsupport/catalog/ItemCategories.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <map>

namespace {

class SelInfoBuilder : public ::testing::Test, public ItemCatalogFixture {
protected:
    void SetUp() override
    {
        Create();
        module = Catalog()->GetCategoriesModule();
        a = module->AddCategory(L"A", module->GetRoot());
        b = module->AddCategory(L"B", module->GetRoot());
        c = module->AddCategory(L"C", module->GetRoot());
    }
    static void Give(const CVQISPtr& item, std::initializer_list<CVQISCategoryPtr> categories)
    {
        qbtest::GiveCategories(item, categories);
    }
    static bool Has(const CVQISPtr& item, const CVQISCategoryPtr& category) { return qbtest::HasCategory(item, category); }
    // Does not filter repeats: the same item given twice is added twice, which one of the cases
    // below relies on.
    static std::shared_ptr<CVQISCol> Items(std::initializer_list<CVQISPtr> items)
    {
        auto col = std::make_shared<CVQISCol>();
        for (const auto& item : items)
            col->Add(item);
        return col;
    }
    // The built map by category name.
    std::map<std::wstring, ESelectionValue> Named(const CtgSelectionMap& map) const
    {
        // Keys by name so that expected values can be written as literals and do not depend on
        // pointer order. Two categories of one name would fall together here, so the names in a
        // test must differ.
        std::map<std::wstring, ESelectionValue> named;
        for (const auto& [category, value] : map)
            named[category.lock()->GetText()] = value;
        return named;
    }

    CVQCatModuleISCtgPtr module;
    CVQISCategoryPtr a, b, c;
};

TEST_F(SelInfoBuilder, CategoriesOfEveryItemAreSelectedOfSomePartial)
{
    const CVQISPtr one = MakeChild(Root(), L"one");
    const CVQISPtr two = MakeChild(Root(), L"two");
    const CVQISPtr bare = MakeChild(Root(), L"bare");
    Give(one, {a, b});
    Give(two, {b});
    using Values = std::map<std::wstring, ESelectionValue>;
    // Item one carries A and B, item two only B. For the pair, A is found on 1 of 2 and is
    // partial, B on 2 of 2 and is selected. Swapping the items must not change that, even though A
    // is then first met on the second item. Categories nobody carries are left out of the map, so
    // no items give an empty one.
    struct Case {
        std::shared_ptr<CVQISCol> items;
        Values expected;
    } const cases[] = {
        {Items({one, two}), Values{{L"A", svPartial}, {L"B", svSelected}}},
        {Items({two, one}), Values{{L"A", svPartial}, {L"B", svSelected}}},
        {Items({one}), Values{{L"A", svSelected}, {L"B", svSelected}}},
        {Items({bare, two}), Values{{L"B", svPartial}}},
        {Items({one, one}), Values{{L"A", svSelected}, {L"B", svSelected}}},
        {Items({}), Values{}},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        // A new builder for each case, so no counts are carried over from the one before.
        CVQISCtgSelInfoBuilder builder(cases[i].items);
        EXPECT_EQ(Named(*builder.Build()), cases[i].expected) << "case " << i;
    }
}

TEST_F(SelInfoBuilder, NestedItemsCountOnceEvenWhenSelectedThemselves)
{
    const CVQISPtr folder = MakeFolder(Root(), L"folder");
    const CVQISPtr inner = MakeFolder(folder, L"inner");
    const CVQISPtr deep = MakeChild(inner, L"deep");
    Give(folder, {a});
    Give(inner, {a});
    Give(deep, {a, c});

    CVQISCtgSelInfoBuilder flat(Items({folder}));
    EXPECT_EQ(Named(*flat.Build()), (std::map<std::wstring, ESelectionValue>{{L"A", svSelected}}));
    // Without the option only the folder itself is read, so C, which sits two levels down, does
    // not appear.
    EXPECT_EQ(flat.GetProcessedCount(), 1u);

    // The folder and an item below it both chosen: the second meeting is skipped, no error.
    CVQISCtgSelInfoBuilder nested(Items({folder, deep}));
    // Has to be set before Build, which does the walk.
    nested.SetProcessNested(true);
    EXPECT_EQ(Named(*nested.Build()), (std::map<std::wstring, ESelectionValue>{{L"A", svSelected}, {L"C", svPartial}}));
    // The walk meets folder, inner and deep, and deep again from the list, but counts it once. A
    // is on 3 of 3 and selected; C is on 1 of 3 and partial.
    EXPECT_EQ(nested.GetProcessedCount(), 3u);
}

TEST_F(SelInfoBuilder, AssigningAddsAndRemovesOnlyWhereNeeded)
{
    const CVQISPtr folder = MakeFolder(Root(), L"folder");
    const CVQISPtr inner = MakeChild(folder, L"inner");
    const CVQISPtr other = MakeChild(Root(), L"other");
    Give(folder, {a, b});
    Give(inner, {b});
    Give(other, {c});

    CVQISCtgColWeak added, removed;
    added.Add(c);
    removed.Add(a);
    CVQISCtgSelInfoBuilder builder(Items({folder, other}));
    // The result counts changed items, not single changes: the folder gains C and loses A but adds
    // just 1.
    EXPECT_EQ(builder.AssignChanges(added, removed), 1u) << "other has C and lacks A already";
    EXPECT_FALSE(Has(folder, a));
    EXPECT_TRUE(Has(folder, b)) << "a category in neither collection stays";
    EXPECT_TRUE(Has(folder, c));
    EXPECT_FALSE(Has(inner, c)) << "nested items only with the option";

    builder.SetProcessNested(true);
    // The folder and the other item already match from the first run, so inner, which gains C, is
    // the only item changed now.
    EXPECT_EQ(builder.AssignChanges(added, removed), 1u);
    EXPECT_TRUE(Has(inner, c));
    EXPECT_TRUE(Has(inner, b));

    // The changes were stored: a fresh read of the items sees them.
    Save();
    Close();
    // Reopening makes the read below come from the stored catalogue. The old inner object serves
    // only to supply its id.
    Open();
    CVQISPtr stored;
    ASSERT_EQ(Module()->GetIS(inner->GetID(), stored), S_OK);
    ASSERT_TRUE(stored);
    const auto categories = CISCtgIconHelper(stored).GetCategories();
    // These are B, which it had from the start, and C from the second run.
    EXPECT_EQ(categories->GetCount(), 2u);
}

} // namespace
