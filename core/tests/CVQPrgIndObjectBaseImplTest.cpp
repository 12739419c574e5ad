/*
 * Tests progress indicators that form a tree. Split gives the parent a range and creates children,
 * each owning a share of it. When a child moves, its progress is scaled to the width of its share
 * and added to the parent's position, which may pass the change further up until a listener at the
 * top hears of it. The tests trace the integer rounding on the way, empty shares and ranges, and
 * the lifetime rules between parent and child.
 */
#include "core/uicontext/CVQNonGUIProgressIndImpl.h"
#include "core/errors/VQError.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct RecordingListener : CVQProgressUII {
    std::vector<LONG> positions;
    int starts = 0;
    // Kept for comparing identity only; it owns nothing and must not be used to reach the
    // indicator.
    CVQProgressIndI* lastIndicator = nullptr;
    void OnStart(const std::shared_ptr<CVQProgressIndI>& ind) override
    {
        ++starts;
        lastIndicator = ind.get();
    }
    void OnPosChanged(const std::shared_ptr<CVQProgressIndI>& ind) override
    {
        positions.push_back(ind->GetPos());
        lastIndicator = ind.get();
    }
};

// Hands out a shared_ptr because Split fails on an object that has no shared owner, as
// SplitNeedsSharedOwner shows.
std::shared_ptr<CVQPrgIndObjectBaseImpl> MakeIndicator()
{
    return std::make_shared<CVQNonGUIProgressIndImpl>();
}

// GetChild returns the plain indicator interface, so a child must be cast across to the container
// interface before it can be split itself. The returned reference owns nothing and is good only
// while the caller holds ind.
CVQSharedProgressContainerI& Container(const CVQProgressIndPtr& ind)
{
    auto c = std::dynamic_pointer_cast<CVQSharedProgressContainerI>(ind);
    if (!c)
        throw std::logic_error("not a container");
    return *c;
}

TEST(ProgressIndicator, StartSetsRangeAndPositionAndTellsListener)
{
    auto ind = MakeIndicator();
    auto listener = std::make_shared<RecordingListener>();
    ind->SetListener(listener);
    ind->Start(5, 50);
    LONG lo = 0, hi = 0;
    ind->GetRange(lo, hi);
    EXPECT_EQ(lo, 5);
    EXPECT_EQ(hi, 50);
    EXPECT_EQ(ind->GetPos(), 5);
    EXPECT_EQ(listener->starts, 1);
    EXPECT_EQ(listener->lastIndicator, ind.get());

    ind->SetPos(20);
    ind->Advance(7);
    // Start moved the position to 5 but was told through OnStart, so only the two later moves are
    // recorded.
    EXPECT_EQ(listener->positions, (std::vector<LONG>{20, 27}));
}

TEST(ProgressIndicator, EvenSplitOfHundredIntoThreeGivesSharesEndingAt33_66_99)
{
    auto top = MakeIndicator();
    auto listener = std::make_shared<RecordingListener>();
    top->SetListener(listener);
    top->Split(3, 0, 100);
    EXPECT_EQ(listener->starts, 1);
    EXPECT_EQ(top->GetPos(), 0);

    // Each share is 100 / 3 = 33 wide after truncation. The remaining unit belongs to no child, so
    // the parent ends at 99.
    const LONG expected[] = {33, 66, 99};
    for (std::size_t i = 0; i < 3; ++i) {
        CVQProgressIndPtr child = top->GetChild(i);
        ASSERT_TRUE(child);
        LONG lo = -1, hi = -1;
        child->GetRange(lo, hi);
        EXPECT_EQ(lo, 0);
        EXPECT_EQ(hi, 100);
        child->SetPos(100);
        EXPECT_EQ(top->GetPos(), expected[i]) << "child " << i;
    }
    EXPECT_FALSE(top->GetChild(3));
}

TEST(ProgressIndicator, ChildMovesParentInProportionTruncated)
{
    auto top = MakeIndicator();
    top->Split(3, 0, 100);
    CVQProgressIndPtr middle = top->GetChild(1); // share [33, 66]
    middle->Start(0, 10);
    // Half of a share 33 wide is 16.5. The parent stands at 16 and not at 33 + 16, because the
    // first child has not moved and adds nothing.
    middle->SetPos(5);
    EXPECT_EQ(top->GetPos(), 16); // 16.5 truncated
    middle->SetPos(10);
    EXPECT_EQ(top->GetPos(), 33); // the lost half unit is made up, not lost for good
    middle->SetPos(0);
    EXPECT_EQ(top->GetPos(), 0);
}

TEST(ProgressIndicator, ThreeLevelChainReachesTopListener)
{
    auto top = MakeIndicator();
    auto listener = std::make_shared<RecordingListener>();
    top->SetListener(listener);
    top->Split(2, 0, 1000);
    CVQProgressIndPtr step = top->GetChild(1); // share [500, 1000]
    Container(step).Split(4, 0, 100);
    CVQProgressIndPtr subStep = Container(step).GetChild(2); // share [50, 75] of the step
    subStep->Start(0, 4);

    // Two of four steps in a share 25 wide give 12.5, cut to 12. The top is worked out from that
    // cut value: 12 percent of 500 is 60, not 62. The next two steps bring the exact 25 and 125.
    subStep->Advance(2);
    EXPECT_EQ(step->GetPos(), 12);
    EXPECT_EQ(top->GetPos(), 60);
    subStep->Advance(2);
    EXPECT_EQ(step->GetPos(), 25);
    EXPECT_EQ(top->GetPos(), 125);
    EXPECT_EQ(listener->positions, (std::vector<LONG>{60, 125}));
    EXPECT_EQ(listener->lastIndicator, top.get());
}

TEST(ProgressIndicator, SplitOfRangeNotStartingAtZeroStartsFirstShareAtRangeStart)
{
    auto top = MakeIndicator();
    top->Split(2, 50, 100);
    EXPECT_EQ(top->GetPos(), 50);
    top->GetChild(0)->SetPos(100);
    EXPECT_EQ(top->GetPos(), 75);
    top->GetChild(1)->SetPos(100);
    EXPECT_EQ(top->GetPos(), 100);
}

TEST(ProgressIndicator, GivenBoundsDefineTheShares)
{
    auto top = MakeIndicator();
    // The bounds are the upper ends of the shares, so the widths are 10, 80 and 10. Half of the
    // second gives 40, and the whole third adds 10 to make 50.
    const LONG bounds[] = {10, 90, 100};
    top->Split(3, 0, 100, bounds);
    top->GetChild(1)->SetPos(50);
    EXPECT_EQ(top->GetPos(), 40);
    top->GetChild(2)->SetPos(100);
    EXPECT_EQ(top->GetPos(), 50);
}

TEST(ProgressIndicator, DegenerateSplitsAndRangesNeverDivideByZero)
{
    auto none = MakeIndicator();
    none->Split(0, 0, 100);
    EXPECT_FALSE(none->GetChild(0));
    EXPECT_EQ(none->GetPos(), 0);

    // An empty share moves nothing, whatever its child does.
    auto top = MakeIndicator();
    // The second bound repeats the first, which leaves the middle child a share of width zero.
    const LONG bounds[] = {40, 40, 100};
    top->Split(3, 0, 100, bounds);
    top->GetChild(1)->SetPos(70);
    EXPECT_EQ(top->GetPos(), 0);

    // A child with an empty range counts as done once it reaches its end.
    CVQProgressIndPtr first = top->GetChild(0);
    // With equal ends there is no proportion to compute. At 4 the child adds nothing, and at 5 it
    // adds its whole share of 40.
    first->Start(5, 5);
    first->SetPos(4);
    EXPECT_EQ(top->GetPos(), 0);
    first->SetPos(5);
    EXPECT_EQ(top->GetPos(), 40);
}

TEST(ProgressIndicator, LaterSplitAppendsChildren)
{
    auto top = MakeIndicator();
    top->Split(2, 0, 100);
    // The new child gets index 2 and the whole of the new range 0 to 10, so completing it puts the
    // parent at 10.
    top->Split(1, 0, 10);
    ASSERT_TRUE(top->GetChild(2));
    top->GetChild(2)->SetPos(100);
    EXPECT_EQ(top->GetPos(), 10);
}

TEST(ProgressIndicator, ChildOutlivingItsParentStopsReporting)
{
    // Declared outside the block so that the child is still held after the test has let go of the
    // parent. It must then keep its own count: 50 + 10 = 60.
    CVQProgressIndPtr orphan;
    {
        auto top = MakeIndicator();
        top->Split(2, 0, 100);
        orphan = top->GetChild(0);
    }
    orphan->SetPos(50);
    orphan->Advance(10);
    EXPECT_EQ(orphan->GetPos(), 60);
}

TEST(ProgressIndicator, SplitNeedsSharedOwner)
{
    CVQNonGUIProgressIndImpl onStack;
    EXPECT_THROW(onStack.Split(2, 0, 100), CVQError);
}

} // namespace
