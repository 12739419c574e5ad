/*
 * Checks how captions are cut at "::" into names and how a list of them becomes a navigator tree.
 * In the tree a leaf carries its caption's index in the list, and a node that only groups others
 * carries -1.
 */
#include "uifw/widgets/dialogs/VQPageNavigator.h"

#include <gtest/gtest.h>

using XTPExt::BuildNavigatorTree;
using XTPExt::CutFirstName;
using XTPExt::SNavigatorNode;

TEST(VQPageNavigatorTest, CutFirstNameHonoursEscapes)
{
    struct Case {
        std::wstring caption, name, rest;
    };
    const Case cases[] = {
        {L"Scan::Services::Checksum", L"Scan", L"Services::Checksum"},
        {L"General", L"General", L""},
        {L"A\\::B::C", L"A::B", L"C"},          // one backslash: the first "::" is part of the name
        {L"A\\\\::B", L"A\\", L"B"},            // two: an escaped backslash, then a separator
        {L"A\\\\\\::B", L"A\\\\\\::B", L""},    // three: escaped again; no separator, taken as it is
        {L"::Top::Sub", L"::Top", L"Sub"},      // a "::" at the start is no separator
        {L"::Top", L"::Top", L""},
        {L"A::", L"A", L""},
        {L"A:::B", L"A", L":B"},
        {L"", L"", L""},
    };
    for (const Case& c : cases) {
        // No case expects these start values, so an output left unwritten fails, even for the
        // empty caption.
        std::wstring name = L"x";
        std::wstring rest = L"y";
        CutFirstName(c.caption, name, rest);
        EXPECT_EQ(name, c.name) << std::string(c.caption.begin(), c.caption.end());
        EXPECT_EQ(rest, c.rest) << std::string(c.caption.begin(), c.caption.end());
    }
}

TEST(VQPageNavigatorTest, PagesSharingAFirstNameShareItsItem)
{
    const auto tree = BuildNavigatorTree({L"Scan::Checksum", L"General", L"Scan::Previews", L"Time\\::Date::Format",
                                          L"scan::Lower"});
    // Items stand in order of first appearance. Previews has page 2, its place in the input,
    // although it is the second child of Scan.
    const std::vector<SNavigatorNode> expected = {
        {L"Scan", -1, {{L"Checksum", 0, {}}, {L"Previews", 2, {}}}},
        {L"General", 1, {}},
        {L"Time::Date", -1, {{L"Format", 3, {}}}},
        {L"scan", -1, {{L"Lower", 4, {}}}}, // names compare case-sensitively
    };
    EXPECT_EQ(tree, expected);
}

TEST(VQPageNavigatorTest, AVeryDeepCaptionIsInsertedWithoutRecursion)
{
    std::wstring caption = L"leaf";
    // 2000 prefixes and the leaf make 2001 levels. The walk below counts the top node as 1 and
    // uses a loop, so it needs no deep stack itself.
    for (int i = 0; i < 2000; ++i)
        caption = L"n::" + caption;
    const auto tree = BuildNavigatorTree({caption});
    const SNavigatorNode* node = &tree.at(0);
    int depth = 1;
    while (!node->children.empty()) {
        node = &node->children.front();
        ++depth;
    }
    EXPECT_EQ(depth, 2001);
    EXPECT_EQ(node->page, 0);
}
