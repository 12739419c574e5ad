// Command sets of a selection and the context menu made from them.

#include "testsupport/uifw/CTestCommandBars.h"
#include "testsupport/uifw/ScopedStringTable.h"
#include "uifw/commands/CAppCommandSetBuilderBaseImpl.h"
#include "uifw/commands/CAppCommandsInfoCompImpl.h"
#include "uifw/commands/CAppCommandsInfoImpl.h"
#include "uifw/commands/CContextCmdFilterSimpleImpl.h"
#include "uifw/commands/VQCommandMenu.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

using namespace RKUIMFC;

namespace {

// Closes both tables below. The tables are passed without a length, so each one needs this last
// row to mark where reading stops.
constexpr DWORD kEnd = kAppCommandTableEnd;

// Group 10 comes first (order 1), then group 20 (order 2); group 30 has no row.
const SAppCommandGroupInfo kGroups[] = {{20, 2}, {10, 1}, {kEnd, 0}};
// {command, submenu title, group, order}
const SAppCommandInfo kCommands[] = {
    {101, 0, 20, 2},    // A
    {102, 0, 10, 5},    // B
    {103, 0, 20, 1},    // C
    {104, 7001, 20, 3}, // D, in the submenu 7001
    {105, 7001, 20, 4}, // E, same submenu
    {106, 0, 10, 3},    // F
    {kEnd, 0, 0, 0},
};

// A selection whose items each offer a set of command ids.
class Builder : public CAppCommandSetBuilderBaseImpl {
public:
    // The filter is borrowed and may be null, which lets every command through; a filter that is
    // passed in has to outlive the builder.
    explicit Builder(std::vector<std::set<DWORD>> items, CContextCmdFilterI* filter = nullptr) : m_items(std::move(items))
    {
        SetFilter(filter);
    }
    std::size_t GetItemCount() override { return m_items.size(); }
    // Each question is counted before it is answered, so a test can prove that nothing was asked.
    // An item index outside the selection throws from at() rather than passing as "not
    // applicable".
    bool IsCommandApplicable(std::size_t item, const SAppCommandGroupInfo&, const SAppCommandInfo& command) override
    {
        ++calls;
        return m_items.at(item).count(command.commandId) != 0;
    }
    int calls = 0;

private:
    std::vector<std::set<DWORD>> m_items;
};

// Keeps the order of the set, so comparing the ids also checks the sorting.
std::vector<DWORD> Ids(const CAppCommandSet& set)
{
    std::vector<DWORD> ids;
    for (const SAppCommandInfo& c : set)
        ids.push_back(c.commandId);
    return ids;
}

} // namespace

TEST(CommandSet, TheSetHoldsWhatEverySelectedItemOffersInMenuOrder)
{
    CAppCommandsInfoImpl info(kGroups, kCommands);
    // The closing row isn't counted: seven rows give 6 commands, and three rows give 2 groups.
    EXPECT_EQ(info.GetCommandCount(), 6u);
    EXPECT_EQ(info.GetGroupCount(), 2u);
    struct Row {
        const char* what;
        std::vector<std::set<DWORD>> items;
        std::vector<DWORD> expected;
    };
    // In the second row the group order decides first: group 10 gives 106 (order 3) and 102 (order
    // 5), then group 20 gives 103 (order 1) and 101 (order 2). The third row starts from 101, 103
    // and 104, and the last item takes 101 away.
    const Row rows[] = {
        {"{A,B} and {B,C}", {{101, 102}, {102, 103}}, {102}},
        {"one item: its own commands sorted by group order, order", {{101, 102, 103, 106}}, {106, 102, 103, 101}},
        {"three items narrowing down", {{101, 103, 104}, {101, 103, 104}, {103, 104, 106}}, {103, 104}},
        {"nothing in common", {{101}, {102}}, {}},
    };
    for (const Row& row : rows) {
        Builder builder(row.items);
        // The set starts with a foreign command, so a failed build that clears or changes it would
        // be noticed.
        CAppCommandSet set{{999, 0, 0, 0}};
        const bool built = builder.BuildCommandSet(info, set);
        // A selection with nothing in common is a failure, so the answer is true exactly when some
        // ids are expected.
        EXPECT_EQ(built, !row.expected.empty()) << row.what;
        const std::vector<DWORD> untouched{999};
        EXPECT_EQ(Ids(set), built ? row.expected : untouched) << row.what;
    }
}

TEST(CommandSet, AnEmptySelectionAnswersFalseAndLeavesTheSet)
{
    CAppCommandsInfoImpl info(kGroups, kCommands);
    Builder builder({});
    CAppCommandSet set{{999, 0, 0, 0}};
    EXPECT_FALSE(builder.BuildCommandSet(info, set));
    EXPECT_EQ(set.size(), 1u);
    // Without items there is nothing to ask. A loop that started from "every command applies"
    // would wrongly offer the whole table for an empty selection.
    EXPECT_EQ(builder.calls, 0);
    EXPECT_FALSE(builder.HasCommand(info, 101));
}

TEST(CommandSet, TheFilterKeepsCommandsOutAndHasCommandAsksTheSet)
{
    CAppCommandsInfoImpl info(kGroups, kCommands);
    const DWORD allowed[] = {101, 103, kEnd};
    CContextCmdFilterSimpleImpl filter(allowed);
    // The closing value stands in the array but only marks its end, so it must not count as an
    // allowed command.
    EXPECT_FALSE(filter.IsAllowed(kEnd));
    Builder builder({{101, 102, 103}}, &filter);
    CAppCommandSet set;
    ASSERT_TRUE(builder.BuildCommandSet(info, set));
    // The item offers 102 as well, but the filter drops it. The other two follow the table order,
    // 103 before 101, not the order of the filter list.
    EXPECT_EQ(Ids(set), (std::vector<DWORD>{103, 101}));
    EXPECT_TRUE(builder.HasCommand(info, 103));
    EXPECT_FALSE(builder.HasCommand(info, 102));
}

TEST(CommandSet, TheCompositeConcatenatesCommandsAndTakesTheFirstProvidersGroups)
{
    // Group 10 gets another order here than in the first provider, so the check below can tell
    // which one was used.
    const SAppCommandGroupInfo moreGroups[] = {{10, 9}, {kEnd, 0}};
    const SAppCommandInfo more[] = {{201, 0, 10, 1}, {202, 0, 10, 2}, {kEnd, 0, 0, 0}};
    CAppCommandsInfoImpl first(kGroups, kCommands);
    CAppCommandsInfoImpl second(moreGroups, more);
    CAppCommandsInfoCompImpl comp(&first);
    comp.AddProvider(&second);
    EXPECT_EQ(comp.GetCommandCount(), 8u);
    SAppCommandInfo command;
    // The providers share one running index. The first covers 0 to 5, so 5 is its last row, and 7
    // becomes row 7 - 6 = 1 of the second, which is 202. Index 8 lies past the end.
    ASSERT_TRUE(comp.GetCommand(5, command));
    EXPECT_EQ(command.commandId, 106u);
    ASSERT_TRUE(comp.GetCommand(7, command));
    EXPECT_EQ(command.commandId, 202u);
    EXPECT_FALSE(comp.GetCommand(8, command));
    SAppCommandGroupInfo group;
    ASSERT_TRUE(comp.FindGroup(10, group));
    // The value is 1 from the first provider, not 9 from the second.
    EXPECT_EQ(group.order, 1u);
    EXPECT_EQ(comp.GetGroupCount(), 2u);
}

class CommandMenu : public testing::Test {
protected:
    CommandMenu()
    {
        for (DWORD id : {101, 102, 103, 104, 105, 106})
            bars.AddControl(id, L"Command " + std::to_wstring(id));
    }
    // The provider and the builder live only inside this call, so the result is returned by value.
    // If nothing is in common, the caller gets an empty set.
    CAppCommandSet Set(std::vector<std::set<DWORD>> items)
    {
        CAppCommandsInfoImpl info(kGroups, kCommands);
        Builder builder(std::move(items));
        CAppCommandSet set;
        builder.BuildCommandSet(info, set);
        return set;
    }
    // Holds the title of submenu 7001. As a member it stays in place for the whole test, while the
    // menu is being filled.
    ScopedStringTable strings{{{7001, "Send to"}}};
    CTestCommandBars bars;
};

TEST_F(CommandMenu, GroupsAreSeparatedOnceAndSubmenusMadeOncePerTitle)
{
    CMenuDesc menu;
    ASSERT_TRUE(FillCommandMenu(bars, Set({{101, 102, 103, 104, 105, 106}}), menu));
    // Set order: F(10) B(10) | C(20) A(20) D(20, 7001) E(20, 7001)
    const auto& items = menu.Items();
    // Two commands, a separator, two commands and one popup make six. D and E share the title
    // 7001, so they sit inside that popup and don't count here.
    ASSERT_EQ(items.size(), 6u);
    EXPECT_EQ(items[0].id, 106u);
    EXPECT_EQ(items[0].text, L"Command 106");
    EXPECT_EQ(items[1].id, 102u);
    EXPECT_EQ(items[2].kind, SMenuItem::Kind::Separator);
    EXPECT_EQ(items[3].id, 103u);
    EXPECT_EQ(items[4].id, 101u);
    EXPECT_EQ(items[5].kind, SMenuItem::Kind::Popup);
    EXPECT_EQ(items[5].text, L"Send to");
    ASSERT_EQ(items[5].items.size(), 2u);
    EXPECT_EQ(items[5].items[0].id, 104u);
    EXPECT_EQ(items[5].items[1].id, 105u);
    // The default is the command whose own order is 1, not the first entry of the menu, which is
    // 106.
    EXPECT_EQ(menu.GetDefaultCommand(), 103u);  // order 1
}

TEST_F(CommandMenu, ACommandWithoutAControlLeavesNoGap)
{
    CTestCommandBars sparse;
    sparse.AddControl(103, L"C");
    sparse.AddControl(101, L"A");
    CMenuDesc menu;
    // 102 has neither a control nor a string, so it is left out together with its whole group,
    // which would have come first.
    ASSERT_TRUE(FillCommandMenu(sparse, Set({{101, 102, 103}}), menu));
    const auto& items = menu.Items();
    // B's group had only B: no separator is left standing for it.
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].text, L"C");
    EXPECT_EQ(items[1].text, L"A");

    CTestCommandBars onlyFirstGroup;
    onlyFirstGroup.AddControl(102, L"B");
    CMenuDesc second;
    ASSERT_TRUE(FillCommandMenu(onlyFirstGroup, Set({{101, 102, 103}}), second));
    // Now the later group is the one that falls away, so a separator placed after the first group
    // would show up as a second entry.
    ASSERT_EQ(second.Items().size(), 1u);
    EXPECT_EQ(second.Items()[0].text, L"B");
}

TEST_F(CommandMenu, ACommandWithoutAControlTakesTheTextOfItsString)
{
    // 101 has a control and a string: the control's caption wins. 102 has only a string (its
    // tooltip after the line break), 103 neither.
    ScopedStringTable texts{{{7001, "Send to"}, {101, "Not this"}, {102, "New Folder&#10;Make a folder"}}};
    CTestCommandBars sparse;
    sparse.AddControl(101, L"A");
    CMenuDesc menu;
    ASSERT_TRUE(FillCommandMenu(sparse, Set({{101, 102, 103}}), menu));
    const auto& items = menu.Items();
    // 103 has nothing to take a text from and is dropped. 102 stays thanks to its string, so both
    // groups have an entry and the separator is back.
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0].id, 102u);
    // Only the part before the line break becomes the menu text.
    EXPECT_EQ(items[0].text, L"New Folder");
    EXPECT_EQ(items[1].kind, SMenuItem::Kind::Separator);
    EXPECT_EQ(items[2].text, L"A");
}

TEST_F(CommandMenu, AnUnknownSubmenuTitleLeavesItsCommandsInTheMenu)
{
    // 101 asks for the submenu 7999, which has no string in the fixture's table.
    const SAppCommandInfo commands[] = {{101, 7999, 20, 2}, {103, 0, 20, 1}, {kEnd, 0, 0, 0}};
    CAppCommandsInfoImpl info(kGroups, commands);
    Builder builder({{101, 103}});
    CAppCommandSet set;
    ASSERT_TRUE(builder.BuildCommandSet(info, set));
    CMenuDesc menu;
    ASSERT_TRUE(FillCommandMenu(bars, set, menu));
    ASSERT_EQ(menu.Items().size(), 2u);
    // 101 stands directly in the menu, second after 103 by its order, and not inside a popup.
    EXPECT_EQ(menu.Items()[1].id, 101u);
}

TEST_F(CommandMenu, AnEmptySetMakesNoMenu)
{
    CMenuDesc menu;
    EXPECT_FALSE(FillCommandMenu(bars, {}, menu));
    EXPECT_TRUE(menu.IsEmpty());
    // Zero stands for no default command.
    EXPECT_EQ(menu.GetDefaultCommand(), 0u);
}
