// The property grid's content without a window: categories by string id, updates told to
// the window once, expansion and selection kept across a reset, changed values.

#include "uifw/propgrid/CPropGridModel.h"

#include "core/errors/VQError.h"
#include "testsupport/uifw/ScopedStringTable.h"

#include <gtest/gtest.h>

using namespace QBUI;

namespace {

// The value is the same for all items; the tests tell them apart by id and caption.
CPropGridItemPtr Text(UINT id, const std::wstring& caption)
{
    CPropGridItemPtr item = CPropGridItem::MakeText(L"value");
    item->SetID(id);
    item->SetCaption(caption);
    return item;
}

// Reduces the model to category ids with their item ids, in the model's order, so one comparison
// covers grouping and order together.
std::vector<std::pair<UINT, std::vector<UINT>>> Layout(const CPropGridModel& model)
{
    std::vector<std::pair<UINT, std::vector<UINT>>> layout;
    for (const auto& category : model.GetCategories()) {
        layout.push_back({category.id, {}});
        for (const auto& item : category.items)
            layout.back().second.push_back(item->GetID());
    }
    return layout;
}

} // namespace

TEST(PropGridModel, ItemsOfOneCategoryIdShareItThoughAnotherStandsBetween)
{
    // Only 5551 has a string here, so 5552 must fall back to its number as caption.
    ScopedStringTable strings({{5551, "General"}});
    CPropGridModel model;
    model.AddItem(5551, Text(1, L"Alias"));
    model.AddItem(5552, Text(2, L"Size"));
    model.AddItem(5551, Text(3, L"Description"));
    model.AddItem(5553, Text(4, L"Artist"));

    using L = std::vector<std::pair<UINT, std::vector<UINT>>>;
    // Categories stand in the order of their first item, and item 3 joins item 1 although category
    // 5552 was added in between. The extra parentheses keep the commas of the braced list from
    // splitting the macro's arguments.
    EXPECT_EQ(Layout(model), (L{{5551, {1, 3}}, {5552, {2}}, {5553, {4}}}));
    EXPECT_EQ(model.GetCategories()[0].caption, L"General");
    EXPECT_EQ(model.GetCategories()[1].caption, L"5552"); // no string: its number
    EXPECT_EQ(model.FindItem(3)->GetCaption(), L"Description");
    EXPECT_EQ(model.FindItem(9), nullptr);
}

TEST(PropGridModel, AnUpdateTellsTheWindowOnceAtItsEnd)
{
    ScopedStringTable strings({});
    CPropGridModel model;
    int told = 0;
    model.SetContentListener([&] { ++told; });
    model.AddItem(1, Text(1, L"a"));
    EXPECT_EQ(told, 1); // outside an update: at once
    {
        // Starting the guarded update empties the model at once, as the next check shows. The
        // inner guard nests: its end must not tell the listener, since the outer update is still
        // open, so the count stays at 1 until the outer block closes and then goes to 2.
        CPropertyGridUpdateGuard outer(model);
        EXPECT_TRUE(model.GetCategories().empty());
        {
            CPropertyGridUpdateGuard inner(model);
            model.AddItem(1, Text(2, L"b"));
        }
        model.AddItem(2, Text(3, L"c"));
        EXPECT_EQ(told, 1);
    }
    EXPECT_EQ(told, 2);
    EXPECT_FALSE(model.IsUpdating());

    // An update that changes nothing tells nothing.
    model.BeginUpdate(false);
    model.EndUpdate();
    EXPECT_EQ(told, 2);
}

TEST(PropGridModel, AResetKeepsExpansionAndSelection)
{
    ScopedStringTable strings({});
    CPropGridModel model;
    model.AddItem(5551, Text(1, L"Alias"));
    model.AddItem(5552, Text(2, L"Size"));
    // Set away from the expanded state that category 5551 still has at the end, so a reset that
    // lost the setting would show.
    model.SetExpanded(5552, false);
    model.SetSelected(model.FindItem(2));

    {
        // The rows of another item: new ids, the same captions.
        CPropertyGridUpdateGuard guard(model);
        // The old items are gone during the update, so nothing is selected until new ones take
        // their place.
        EXPECT_EQ(model.GetSelected(), nullptr);
        model.AddItem(5551, Text(11, L"Alias"));
        model.AddItem(5552, Text(12, L"Size"));
    }
    EXPECT_TRUE(model.IsExpanded(5551));
    EXPECT_FALSE(model.IsExpanded(5552));
    ASSERT_NE(model.GetSelected(), nullptr);
    // Item 2 no longer exists. The selection moved to item 12, which has the same category and
    // caption, while the collapsed state followed the category id.
    EXPECT_EQ(model.GetSelected()->GetID(), 12u);

    // An item that is not shown cannot be selected.
    EXPECT_THROW(model.SetSelected(Text(20, L"Elsewhere")), CVQError);
    model.SetSelected(nullptr);
    EXPECT_EQ(model.GetSelected(), nullptr);
}

TEST(PropGridItem, ChangedMeansTheValueDiffersFromTheDefault)
{
    struct Case {
        CPropGridItemPtr item;
        PropGridValue edited;
        std::wstring shown;
    };
    // One row for each kind of item. The check item has no value text, so its expected text is
    // empty even after the edit.
    const std::vector<Case> cases = {
        {CPropGridItem::MakeText(L"a"), std::wstring(L"b"), L"b"},
        {CPropGridItem::MakeMultiLine(L"one", 3, 42), std::wstring(L"one\ntwo"), L"one\ntwo"},
        {CPropGridItem::MakeNumber(6000), LONG{6001}, L"6001"},
        {CPropGridItem::MakeCheck(true), false, L""},
        {CPropGridItem::MakeSize({128, 96}), SPropGridSize{128, 97}, L"128 x 97"},
    };
    // Each item is edited, then given its old value back: changed is a comparison with the
    // default, not a flag that an edit sets for good. The last step offers a value of the wrong
    // kind, a number for most rows and a string for the row whose edited value already is a
    // number.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        EXPECT_FALSE(c.item->IsValueChanged());
        const PropGridValue before = c.item->GetValue();
        c.item->SetValue(c.edited);
        EXPECT_TRUE(c.item->IsValueChanged());
        EXPECT_EQ(c.item->GetValueText(), c.shown);
        c.item->SetValue(before);
        EXPECT_FALSE(c.item->IsValueChanged());
        // A value of another kind is refused.
        EXPECT_THROW(c.item->SetValue(c.edited.index() == 1 ? PropGridValue(std::wstring()) : PropGridValue(LONG{1})),
                     CVQError);
    }
    // A text item does not take children; adding one throws.
    EXPECT_THROW(CPropGridItem::MakeText(L"")->AddChild(CPropGridItem::MakeCheck(false)), CVQError);
}
