#include "platform/ui/cursor/CCursorStack.h"

#include <gtest/gtest.h>

namespace {

TEST(CursorStack, PopPutsBackTheCursorShownBefore)
{
    ASSERT_EQ(QBUI::CCursorStack::CurrentShape(), Qt::ArrowCursor);
    QBUI::CCursorStack outer;
    outer.Push(Qt::CrossCursor);
    {
        QBUI::CCursorStack inner;
        inner.Push(Qt::WaitCursor);
        inner.Push(Qt::IBeamCursor);
        EXPECT_EQ(QBUI::CCursorStack::CurrentShape(), Qt::IBeamCursor);
        EXPECT_TRUE(inner.Pop());
        EXPECT_EQ(QBUI::CCursorStack::CurrentShape(), Qt::WaitCursor);
        // Destroyed with one cursor still pushed: it pops it.
    }
    EXPECT_EQ(QBUI::CCursorStack::CurrentShape(), Qt::CrossCursor);
    EXPECT_TRUE(outer.Pop());
    // Popping more than was pushed changes nothing.
    EXPECT_FALSE(outer.Pop());
    EXPECT_EQ(QBUI::CCursorStack::CurrentShape(), Qt::ArrowCursor);
}

} // namespace
