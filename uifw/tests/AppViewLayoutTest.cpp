// The view manager's layout block: its bytes, restoring from it, and damaged blocks.

#include "testsupport/uifw/CTestByteArchive.h"
#include "testsupport/uifw/ViewManagerFixture.h"
#include "uifw/layout/VQAppViewLayout.h"

#include <algorithm>
#include <initializer_list>

namespace {

using Bytes = std::vector<BYTE>;

// Writes the low byte first whatever the machine's byte order: 0x01020304 becomes 04 03 02 01.
Bytes LE32(DWORD v)
{
    return {BYTE(v), BYTE(v >> 8), BYTE(v >> 16), BYTE(v >> 24)};
}

Bytes Cat(std::initializer_list<Bytes> parts)
{
    Bytes all;
    for (const Bytes& p : parts)
        all.insert(all.end(), p.begin(), p.end());
    return all;
}

// Four tag bytes followed by two version bytes; the damaged blocks below change one part or the
// other.
const Bytes kHead = {0x52, 0x47, 0x4D, 0x56, 0x00, 0x01};

// Twelve bytes: the kind, the view id and the state that picks the container, which is 3 for the
// tabbed and 0 for the docked views in these tests.
Bytes ViewEntry(DWORD kind, DWORD id, DWORD state)
{
    return Cat({LE32(kind), LE32(id), LE32(state)});
}

// A container entry as the test containers write it.
Bytes ContainerEntry(DWORD id)
{
    return Cat({LE32(id), LE32(CTestViewContainer::kLayoutMarker), LE32(id)});
}

// The entry count comes first, then container 2 before container 1, the order in which the manager
// writes them.
const Bytes kContainers = Cat({LE32(2), ContainerEntry(2), ContainerEntry(1)});

} // namespace

class AppViewLayout : public ViewManagerFixture {
protected:
    Bytes Save()
    {
        CTestByteArchive archive;
        EXPECT_EQ(manager->SaveLayout(archive.Out()), S_OK);
        return archive.Bytes();
    }
    HRESULT Load(const Bytes& bytes)
    {
        CTestByteArchive archive(bytes);
        return manager->LoadLayout(archive.In());
    }
    // Asks the containers as well as the manager, because a failed load could drop a view from the
    // manager's list and still leave it in a container.
    bool NoViewsAnywhere()
    {
        std::vector<int> dockIds;
        std::vector<int> tabIds;
        dock->GetViewIds(dockIds);
        tab->GetViewIds(tabIds);
        return manager->GetViewCount() == 0 && dockIds.empty() && tabIds.empty();
    }
};

// Pins the stored format itself. A change that only keeps saving and loading consistent with each
// other would pass the round-trip test but fail here.
TEST_F(AppViewLayout, TheBlockHasItsFixedBytes)
{
    Open(kKindList);
    ASSERT_TRUE(manager->CreateDockedView(kKindTree, kDocked, 0, SRect{}, 0, 0));
    // Oldest first, so that restoring (each view goes in front) gives the same order.
    const Bytes expected = Cat({kHead, LE32(2), ViewEntry(kKindList, 1, 3), ViewEntry(kKindTree, 2, 0), kContainers});
    EXPECT_EQ(Save(), expected);
}

TEST_F(AppViewLayout, ABlockWithoutViewsAppliesTheContainerLayouts)
{
    EXPECT_EQ(Load(Cat({kHead, LE32(0), kContainers})), S_OK);
    EXPECT_EQ(manager->GetViewCount(), 0u);
    // Exactly one load for each container: the layouts are applied even though there is no view to
    // place.
    EXPECT_EQ(dock->GetLayoutLoads(), 1);
    EXPECT_EQ(tab->GetLayoutLoads(), 1);
}

TEST_F(AppViewLayout, RestoredViewsKeepTheirOrderAndARestoredBlockSavesTheSameBytes)
{
    // Four different bytes, so that a lost or swapped byte shows when view 1 loads the value back.
    lists->SetStateValue(0xA1B2C3D4);
    Open(kKindList);
    Open(kKindTree, kDocked);
    Open(kKindList);
    ASSERT_EQ(Order(), (std::vector<int>{3, 2, 1}));
    const Bytes saved = Save();
    manager->CloseAll();

    ASSERT_EQ(Load(saved), S_OK);
    // The block lists 1, 2, 3 and each restored view goes in front, so the order grows from 1 to
    // 2, 1 and then to 3, 2, 1.
    EXPECT_EQ(Order(), (std::vector<int>{3, 2, 1}));
    EXPECT_EQ(lists->View(1)->GetLoadedStateValue(), 0xA1B2C3D4u);
    EXPECT_TRUE(dock->HoldsView(2));
    EXPECT_TRUE(tab->HoldsView(3));
    // Restoring puts view 3 into the tab container without making its window visible.
    EXPECT_FALSE(static_cast<CTestWnd*>(View(3)->GetWnd())->IsVisible());
    // Captions refreshed after the layouts.
    const auto& log = tab->Log();
    EXPECT_NE(std::find(log.begin(), log.end(), L"Update 3"), log.end());
    EXPECT_NE(std::find(log.begin(), log.end(), L"Update 1"), log.end());

    // Round after round the same bytes and the same order.
    for (int round = 0; round < 2; ++round) {
        EXPECT_EQ(Save(), saved) << round;
        manager->CloseAll();
        ASSERT_EQ(Load(saved), S_OK);
        EXPECT_EQ(Order(), (std::vector<int>{3, 2, 1})) << round;
    }
}

TEST_F(AppViewLayout, RestoredIdsAreSkippedWhenIdsAreDrawnLater)
{
    ASSERT_EQ(Load(Cat({kHead, LE32(2), ViewEntry(kKindList, 1, 3), ViewEntry(kKindList, 3, 3), kContainers})), S_OK);
    // Ids 1 and 3 came from the block, so the first draw fills the gap with 2 and the second has
    // to pass over 3 and give 4.
    EXPECT_EQ(Open(kKindList), 2);
    EXPECT_EQ(Open(kKindList), 4);
}

TEST_F(AppViewLayout, AnEntryWithIdZeroGetsAnIdNotInUse)
{
    ASSERT_EQ(Load(Cat({kHead, LE32(3), ViewEntry(kKindList, 1, 3), ViewEntry(kKindTree, 0, 0), ViewEntry(kKindList, 3, 3),
                        kContainers})),
              S_OK);
    // The entry with id zero is restored second and draws 2, since 1 is taken. The entry after it
    // keeps its own 3.
    EXPECT_EQ(Order(), (std::vector<int>{3, 2, 1}));
    // The argument is a position from the front, not an id: position 1 in the order 3, 2, 1 is
    // view 2, the tree.
    EXPECT_EQ(manager->GetViewKindAt(1), kKindTree);
    EXPECT_EQ(Open(kKindList), 4);
}

TEST_F(AppViewLayout, ADamagedBlockFailsAsAWholeAndLeavesNoViews)
{
    const Bytes twoViews = Cat({kHead, LE32(2), ViewEntry(kKindList, 1, 3), ViewEntry(kKindTree, 2, 0)});
    struct Row {
        const char* what;
        Bytes block;
    };
    // Each block has one defect, and several have good entries before it, so a load that gives up
    // halfway must take back what it has restored. The value 0xFFFFFFFB is -5 when read as a
    // signed id.
    const Row rows[] = {
        {"empty", {}},
        {"tag bytes reversed", Cat({Bytes{0x56, 0x4D, 0x47, 0x52, 0x00, 0x01}, LE32(0), kContainers})},
        {"version 0x0101", Cat({Bytes{0x52, 0x47, 0x4D, 0x56, 0x01, 0x01}, LE32(0), kContainers})},
        {"cut in the container entries", Cat({twoViews, LE32(2), ContainerEntry(2), LE32(1)})},
        {"cut in a view entry", Cat({kHead, LE32(2), ViewEntry(kKindList, 1, 3), LE32(kKindTree)})},
        {"unknown view kind after a good entry", Cat({kHead, LE32(2), ViewEntry(kKindList, 1, 3), ViewEntry(77, 2, 3), kContainers})},
        {"no container for the state", Cat({kHead, LE32(1), ViewEntry(kKindList, 1, 8), kContainers})},
        {"the same id twice", Cat({kHead, LE32(2), ViewEntry(kKindList, 4, 3), ViewEntry(kKindTree, 4, 0), kContainers})},
        {"a negative id", Cat({kHead, LE32(1), ViewEntry(kKindList, 0xFFFFFFFB, 3), kContainers})},
        {"a huge view count", Cat({kHead, LE32(0xFFFFFFFF), ViewEntry(kKindList, 1, 3)})},
        {"more container entries than containers", Cat({twoViews, LE32(3), ContainerEntry(2), ContainerEntry(1), ContainerEntry(1)})},
        {"an unknown container", Cat({twoViews, LE32(1), ContainerEntry(5)})},
    };
    for (const Row& row : rows) {
        // Starts each row without views, so that a leftover of one row is not blamed on the next.
        manager->CloseAll();
        const int created = lists->GetCreatedCount() + trees->GetCreatedCount();
        EXPECT_EQ(Load(row.block), E_FAIL) << row.what;
        EXPECT_TRUE(NoViewsAnywhere()) << row.what;
        // At twelve bytes an entry this count would need over 51 billion bytes, while the block
        // holds a single entry. Only this row demands that no view is created at all; the others
        // just have to end with none.
        if (std::string(row.what) == "a huge view count") {
            EXPECT_EQ(lists->GetCreatedCount() + trees->GetCreatedCount(), created) << "refused before restoring";
        }
    }
    // The manager works normally afterwards.
    EXPECT_EQ(Load(Cat({twoViews, kContainers})), S_OK);
    EXPECT_EQ(manager->GetViewCount(), 2u);
}

TEST_F(AppViewLayout, AWriteFailureIsReportedAndKeepsWhatWasWritten)
{
    Open(kKindList);
    struct FailingAfter : CVQCADataWriteI {
        bool Write(const void*, DWORD count) override
        {
            // Refused bytes are counted too, so once the total passes 10 every later write fails
            // as well. The six head bytes and the four of the view count just fit, and the failure
            // comes with the first view entry.
            written += count;
            return written <= 10;
        }
        DWORD written = 0;
    } out;
    EXPECT_EQ(manager->SaveLayout(out), E_FAIL);
    // A failed save must not cost the user the open view.
    EXPECT_EQ(manager->GetViewCount(), 1u);
}
