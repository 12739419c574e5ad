// The default item groups: their ids in order, the look-up of the first with an id, and
// which items their filters take.

#include "services/groups/CVQISGroupsManager.h"

#include "testsupport/services/ReportTestItems.h"

#include <gtest/gtest.h>

namespace {

// Collects the ids by index, so the result shows the order of the list and any id that occurs
// twice.
std::vector<std::uint32_t> Ids(const CVQISGroupsManager& groups)
{
    std::vector<std::uint32_t> ids;
    for (std::size_t i = 0; i < groups.GetCount(); ++i) {
        CVQISGroupPtr group;
        groups.GetAt(i, group);
        ids.push_back(group->GetID());
    }
    return ids;
}

TEST(ISGroupsManager, AnEmptyListFindsNothing)
{
    CVQISGroupsManager groups;
    CVQISGroupPtr group;
    // A miss is reported by the return value and leaves the pointer null, so callers have to check
    // before they use the group.
    EXPECT_FALSE(groups.FindById(kISGroupAudio, group));
    EXPECT_FALSE(group);
}

TEST(ISGroupsManager, TheDefaultGroupsAreFoundByTheirIdsOnly)
{
    CVQISGroupsManager groups;
    groups.FillDefault();
    // This is the order of the list, which is not sorted by id; code that goes by index depends on
    // it.
    EXPECT_EQ(Ids(groups), (std::vector<std::uint32_t>{3, 2, 4}));
    // The ids just below and above those in use, with zero added, must not match a group.
    for (const std::uint32_t id : {0u, 1u, 5u}) {
        CVQISGroupPtr group;
        EXPECT_FALSE(groups.FindById(id, group)) << id;
    }
    for (const std::uint32_t id : {2u, 3u, 4u}) {
        CVQISGroupPtr group;
        ASSERT_TRUE(groups.FindById(id, group)) << id;
        EXPECT_EQ(group->GetID(), id);
        CVQISFilterPtr filter;
        EXPECT_TRUE(group->GetFilter(filter)) << id;
    }
}

TEST(ISGroupsManager, FillingTwiceAppendsAgainAndTheFirstOfEachIsFound)
{
    CVQISGroupsManager groups;
    groups.FillDefault();
    groups.FillDefault();
    EXPECT_EQ(Ids(groups), (std::vector<std::uint32_t>{3, 2, 4, 3, 2, 4}));
    for (std::size_t i = 0; i < 3; ++i) {
        CVQISGroupPtr first, found;
        groups.GetAt(i, first);
        ASSERT_TRUE(groups.FindById(first->GetID(), found));
        // The pointers are compared because the ids would match for either entry. With the list 3,
        // 2, 4, 3, 2, 4 a search for 2 has to give the group at index 1 and not the one at 4.
        EXPECT_EQ(found, first);
    }
}

TEST(ISGroupsManager, AnIndexOutsideTheListIsRefused)
{
    CVQISGroupsManager groups;
    groups.FillDefault();
    CVQISGroupPtr group;
    try {
        // Three groups have the indexes 0 to 2, so 3 is the first one outside. GetAt throws
        // instead of returning a result, and the pointer passed in stays null.
        groups.GetAt(3, group);
        ADD_FAILURE() << "no error";
    } catch (const CVQError& error) {
        EXPECT_EQ(error.GetCode(), E_INVALIDARG);
    }
    EXPECT_FALSE(group);
}

class ISGroupFilters : public ReportCatalogTest {};

TEST_F(ISGroupFilters, EachGroupTakesItsKindOfItem)
{
    Create();
    const CVQISPtr song = MakeReportTestItem(*this, Root(), L"song.mp3", L"DrvMp3");
    const CVQISPtr link = MakeReportTestItem(*this, Root(), L"home", L"DrvWLnk");
    const CVQISPtr virtualFolder = MakeFolder(Root(), L"Box");
    CVQISGroupsManager groups;
    groups.FillDefault();
    struct Case {
        std::uint32_t group;
        std::vector<bool> accepts; // song, link, virtual folder
    };
    // The flags stand in the order song, link, virtual folder. The song is taken by the audio
    // group for its kind, yet refused as an actual file.
    const Case cases[] = {
        {kISGroupAudio, {true, false, false}},
        {kISGroupWebLinks, {false, true, false}},
        {kISGroupActualFiles, {false, false, false}}, // none of them sits on a medium
    };
    for (const Case& c : cases) {
        CVQISGroupPtr group;
        ASSERT_TRUE(groups.FindById(c.group, group));
        CVQISFilterPtr filter;
        group->GetFilter(filter);
        // Stops here when a group has no filter, as the calls below would go through a null
        // pointer.
        ASSERT_TRUE(filter);
        EXPECT_EQ((std::vector<bool>{filter->Accept(song), filter->Accept(link), filter->Accept(virtualFolder)}),
                  c.accepts)
            << c.group;
    }
}

} // namespace
