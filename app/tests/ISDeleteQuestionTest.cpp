// What the question before a delete says of the items it names: each by its display name,
// with how many items go with it, counted through the child lists with a bound on the loads.

#include "app/commands/ISDeleteQuestion.h"

#include "core/resources/VQResources.h"
#include "platform/win/StrConv.h"
#include "testsupport/model/CISTreeTestBuilder.h"

#include <gtest/gtest.h>

namespace {

class ISDeleteQuestionTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        SetRCDllFolder(QB_DATA_DIR L"/rcdll");
        LoadResourceModules();
    }
    static void TearDownTestSuite() { SetRCDllFolder(L""); }

    void SetUp() override
    {
        docs = tree.Add(0, L"Docs");
        for (int i = 1; i <= 6; ++i)
            tree.Add(docs->GetID(), L"page" + std::to_wstring(i) + L".txt");
        old = tree.Add(docs->GetID(), L"Old");
        tree.Add(old->GetID(), L"old.txt");
        one = tree.Add(0, L"One");
        tree.Add(one->GetID(), L"only.txt");
        notes = tree.Add(0, L"notes.txt");
    }

    CISTreeTestBuilder tree;
    CVQISImplExPtr docs, old, one, notes;
};

// Docs holds six pages and a folder with one file: eight items, each loaded once to learn
// what lies below it. Fewer loads give what was found as a lower bound; an item that cannot
// be read counts, what lies below it does not.
TEST_F(ISDeleteQuestionTest, ItemsBelowAreCountedUpToTheLimit)
{
    const struct {
        const char* what;
        std::size_t limit;
        bool oldUnreadable;
        std::size_t count;
        bool exact;
    } cases[] = {
        {"all loaded", 100, false, 8, true},
        {"just enough loads", 8, false, 8, true}, // each item below is loaded once
        {"one load short", 7, false, 8, false},   // old.txt may hold items: not known
        {"too few loads", 3, false, 7, false},
        {"no loads", 0, false, 7, false},
        {"a folder that cannot be read", 100, true, 7, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        tree.module->failingIds.clear();
        if (c.oldUnreadable)
            tree.module->failingIds.insert(old->GetID());
        bool exact = !c.exact;
        EXPECT_EQ(CountISBelow(docs, c.limit, exact), c.count);
        EXPECT_EQ(exact, c.exact);
    }
    bool exact = false;
    EXPECT_EQ(CountISBelow(notes, 100, exact), 0u);
    EXPECT_TRUE(exact);
}

TEST_F(ISDeleteQuestionTest, EachItemIsNamedWithWhatGoesWithIt)
{
    CVQISCol items;
    for (const CVQISPtr& item : {CVQISPtr(docs), CVQISPtr(one), CVQISPtr(notes)})
        items.Add(item);
    EXPECT_EQ(DescribeISForDelete(items), L"'Docs' and the 8 items in it\n'One' and the item in it\n'notes.txt'");
    EXPECT_EQ(DescribeISForDelete(items, 10, 3), L"'Docs' and at least 7 items in it\n'One' and the item in it\n'notes.txt'");

    // Many items: the first ones by name, then how many more.
    CVQISCol many;
    for (int i = 0; i < 12; ++i)
        many.Add(tree.Add(0, L"file" + std::to_wstring(i)));
    const std::wstring text = DescribeISForDelete(many, 10);
    EXPECT_NE(text.find(L"'file9'"), std::wstring::npos);
    EXPECT_EQ(text.find(L"'file10'"), std::wstring::npos);
    EXPECT_EQ(text.substr(text.rfind(L'\n') + 1), L"and 2 more selected items") << qbwin::WideToUtf8(text);
}

} // namespace
