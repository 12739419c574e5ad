// The sort indicator: the sorted column follows clicks, moves, inserts and deletes, and the
// arrow shown is always the state GetSort reports.

#include "uifw/lists/CListCtrlSortIndicatorBase.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

// Keeps the arrow the way a header would: one column with a direction, or none.
class CArrowRecorder : public CListCtrlSortIndicatorBase {
public:
    // Copies the state at the time of the call. If the base changed its column or direction
    // without calling Show again, the recorded arrow would stay behind and differ from GetSort.
    void Show() override { arrow = std::make_pair(m_sortColumn, m_ascending); ++shows; }
    void Hide() override { arrow.reset(); }

    std::optional<std::pair<int, bool>> arrow;
    int shows = 0;
};

enum class Op { Click, Set, Move, Insert, Delete, Reset };

// The meaning of a and b depends on op: Set takes a column and a non-zero b for ascending, Move
// takes the old and the new index, Click, Insert and Delete use only a, and Reset uses neither.
struct Step {
    Op op;
    int a = 0;
    int b = 0;
};

// The expected result after the steps. With active false, column and ascending are not compared.
struct Case {
    std::string name;
    std::vector<Step> steps;
    bool active;
    int column;
    bool ascending;
};

void Apply(CArrowRecorder& indicator, const Step& s)
{
    switch (s.op) {
    case Op::Click: indicator.OnColumnClick(s.a); break;
    case Op::Set: indicator.SetSort(s.a, s.b != 0); break;
    case Op::Move: indicator.OnColumnMoved(s.a, s.b); break;
    case Op::Insert: indicator.OnColumnInserted(s.a); break;
    case Op::Delete: indicator.OnColumnDeleted(s.a); break;
    case Op::Reset: indicator.Reset(); break;
    }
}

// Expected columns are indexes after the last step. Moving 4 to 1 pushes columns 1 to 3 one place
// right, so the sorted 2 becomes 3. Moving 0 to 2 closes the gap at 0 and takes place 2 for
// itself, so the sorted 2 becomes 1: a move that ends exactly on the sorted index shifts it too.
const Case kCases[] = {
    {"first click sorts ascending", {{Op::Click, 1}}, true, 1, true},
    {"second click on it sorts descending", {{Op::Click, 1}, {Op::Click, 1}}, true, 1, false},
    {"third click ascending again", {{Op::Click, 1}, {Op::Click, 1}, {Op::Click, 1}}, true, 1, true},
    {"click on another column sorts it ascending", {{Op::Click, 1}, {Op::Click, 1}, {Op::Click, 3}}, true, 3, true},
    {"moving the sorted column 2 to 5 keeps it", {{Op::Set, 2, 0}, {Op::Move, 2, 5}}, true, 5, false},
    {"moving 4 to 1 shifts the sorted 2 to 3", {{Op::Set, 2, 1}, {Op::Move, 4, 1}}, true, 3, true},
    {"moving 1 to 4 shifts the sorted 2 to 1", {{Op::Set, 2, 1}, {Op::Move, 1, 4}}, true, 1, true},
    {"moving 0 to 2 shifts the sorted 2 to 1", {{Op::Set, 2, 1}, {Op::Move, 0, 2}}, true, 1, true},
    {"moving 2's neighbours 3 to 4 leaves it", {{Op::Set, 2, 1}, {Op::Move, 3, 4}}, true, 2, true},
    {"inserting at the sorted index shifts it right", {{Op::Set, 2, 1}, {Op::Insert, 2}}, true, 3, true},
    {"inserting after it leaves it", {{Op::Set, 2, 1}, {Op::Insert, 3}}, true, 2, true},
    {"inserting before it shifts it right", {{Op::Set, 2, 1}, {Op::Insert, 0}}, true, 3, true},
    {"deleting the sorted column removes the arrow", {{Op::Set, 2, 1}, {Op::Delete, 2}}, false, 0, true},
    {"deleting a column before it shifts it left", {{Op::Set, 2, 0}, {Op::Delete, 0}}, true, 1, false},
    {"deleting a column after it leaves it", {{Op::Set, 2, 0}, {Op::Delete, 4}}, true, 2, false},
    {"a click after the sorted column was deleted sorts anew", {{Op::Set, 2, 0}, {Op::Delete, 2}, {Op::Click, 2}}, true, 2, true},
    {"reset sorts the first column ascending", {{Op::Set, 3, 0}, {Op::Reset}}, true, 0, true},
    {"nothing sorted at first", {}, false, 0, true},
};

TEST(CListCtrlSortIndicatorTest, FollowsColumnsAndShowsTheArrowOfItsState)
{
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        // A new indicator for each case, so that no sort is carried over from the one before.
        CArrowRecorder indicator;
        for (const Step& s : c.steps)
            Apply(indicator, s);
        // Both start with values that differ from the expected ones, so GetSort has to write them
        // to pass.
        int column = -1;
        bool ascending = !c.ascending;
        // Stops at a mismatch, since the comparisons below depend on whether a column is sorted.
        ASSERT_EQ(indicator.GetSort(column, ascending), c.active);
        if (c.active) {
            EXPECT_EQ(column, c.column);
            EXPECT_EQ(ascending, c.ascending);
            // Has to hold before the arrow is dereferenced in the next check.
            ASSERT_TRUE(indicator.arrow.has_value());
            EXPECT_EQ(*indicator.arrow, std::make_pair(c.column, c.ascending));
        } else {
            EXPECT_FALSE(indicator.arrow.has_value());
        }
    }
}

TEST(CListCtrlSortIndicatorTest, WhileNothingIsSortedMovesAndInsertsShowNoArrow)
{
    CArrowRecorder indicator;
    indicator.OnColumnMoved(0, 3);
    indicator.OnColumnInserted(0);
    indicator.OnColumnDeleted(5);
    // Counts calls, so an arrow that was shown and hidden again would be noticed although none is
    // left at the end.
    EXPECT_EQ(indicator.shows, 0);
    EXPECT_FALSE(indicator.arrow.has_value());
    int column = 0;
    bool ascending = true;
    EXPECT_FALSE(indicator.GetSort(column, ascending));
}

} // namespace
