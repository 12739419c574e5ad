// Dynamic menu entries and the indexed image list.

#include "uifw/images/CIndexedImageList.h"
#include "uifw/menus/CDynamicMenuItemsCtrl.h"

#include <gtest/gtest.h>

namespace {

// Supplies two fixed entries through the hook that OnPopupOpening uses to get the current items.
class RecentItems : public XTPExt::CDynamicMenuItemsCtrl {
protected:
    void FillItems(std::vector<SMenuItem>& menu) override
    {
        CMenuDesc::AppendCommand(menu, 9001, L"1 first.vqdb");
        CMenuDesc::AppendCommand(menu, 9002, L"2 second.vqdb");
    }
};

// The control's placeholder sits at index 1, the position the tests pass to OnPopupOpening. The
// entry after it has the same id, 9001, as the first fresh item, so only its text tells stale from
// new.
std::vector<SMenuItem> BarWithPlaceholder()
{
    std::vector<SMenuItem> bar;
    CMenuDesc::AppendCommand(bar, 101, L"Open");
    CMenuDesc::AppendCommand(bar, 9000, L"Recent");
    CMenuDesc::AppendCommand(bar, 9001, L"stale entry of the last opening");
    return bar;
}

} // namespace

TEST(DynamicMenuItems, OpeningReplacesWhatFollowsTheControlWithItsItems)
{
    RecentItems recent;
    auto bar = BarWithPlaceholder();
    recent.OnPopupOpening(bar, 1, true, false);
    // Open and the placeholder stay, the stale entry goes and two items are added: 2 + 2 = 4.
    // Appending without removing would give 5.
    ASSERT_EQ(bar.size(), 4u);
    EXPECT_TRUE(bar[1].hidden);
    EXPECT_EQ(bar[2].text, L"1 first.vqdb");
    EXPECT_EQ(bar[3].id, 9002u);
}

TEST(DynamicMenuItems, CustomiseModeKeepsAVisiblePlaceholderAndOtherBarsAreLeftAlone)
{
    RecentItems recent;
    auto bar = BarWithPlaceholder();
    // Hidden beforehand, as an earlier normal opening would leave it, so the check below proves
    // that customise mode shows it again.
    bar[1].hidden = true;
    recent.OnPopupOpening(bar, 1, true, true);
    ASSERT_EQ(bar.size(), 2u);
    EXPECT_FALSE(bar[1].hidden);

    auto toolbar = BarWithPlaceholder();
    recent.OnPopupOpening(toolbar, 1, false, false);
    // A false third argument must leave the whole vector as it was, stale entry included.
    EXPECT_EQ(toolbar, BarWithPlaceholder());
    EXPECT_TRUE(XTPExt::CDynamicMenuItemsCtrl::AcceptsDrop(true));
    EXPECT_FALSE(XTPExt::CDynamicMenuItemsCtrl::AcceptsDrop(false));
}

TEST(IndexedImageList, TheSameImageAlwaysGivesTheSameIndex)
{
    // Indices are handed out from 0 in order of first request. A repeated pointer gets its old
    // index and null gives -1 without adding an entry, so these five calls leave three images.
    CIndexedImageList list;
    list.CreateList(16, 16, 0);
    auto folder = std::make_shared<const SResImage>();
    auto file = std::make_shared<const SResImage>();
    auto sameContent = std::make_shared<const SResImage>();
    EXPECT_EQ(list.GetIconIndex(folder), 0);
    EXPECT_EQ(list.GetIconIndex(file), 1);
    EXPECT_EQ(list.GetIconIndex(folder), 0);
    EXPECT_EQ(list.GetIconIndex(sameContent), 2);  // identity, not content
    EXPECT_EQ(list.GetIconIndex(nullptr), -1);
    EXPECT_EQ(list.GetImages().size(), 3u);
}
