/*
 * Tests breakers that are tied to a context id and turn broken when FireCntxOpBroken is called
 * with that id. A breaker starts unbroken, hears only events fired during its own life and stays
 * broken afterwards. The last test fires from one thread while another creates and destroys
 * breakers.
 */
#include "services/commands/breakers/CVQWndBreaker.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

TEST(CVQWndBreaker, BreaksOnlyTheBreakersOfTheFiredContextAndStaysBroken)
{
    CVQWndBreaker whole(0);
    CVQWndBreaker medium(11);
    CVQWndBreaker file(12);
    CVQWndBreaker otherFile(12);

    FireCntxOpBroken(12);
    EXPECT_FALSE(whole.IsBroken());
    EXPECT_FALSE(medium.IsBroken());
    EXPECT_TRUE(file.IsBroken());
    EXPECT_TRUE(otherFile.IsBroken()) << "every breaker of the id hears the event";

    FireCntxOpBroken(0);
    EXPECT_TRUE(whole.IsBroken());
    EXPECT_FALSE(medium.IsBroken()) << "the whole operation's id does not reach the medium by itself";

    FireCntxOpBroken(11);
    EXPECT_TRUE(medium.IsBroken());
    EXPECT_TRUE(file.IsBroken());
}

TEST(CVQWndBreaker, ABreakerMadeAfterTheEventIsNotBroken)
{
    FireCntxOpBroken(12);
    CVQWndBreaker file(12);
    EXPECT_FALSE(file.IsBroken());
}

TEST(CVQWndBreaker, AnotherThreadBreaksWhileBreakersComeAndGo)
{
    CVQWndBreaker polled(0);
    std::atomic<bool> stop{false};
    // Breakers of other ids join and leave while the event fires on the other thread.
    std::jthread churn([&](std::stop_token token) {
        while (!token.stop_requested() && !stop.load()) {
            CVQWndBreaker passing(11);
            (void)passing.IsBroken();
        }
    });
    std::jthread canceller([] {
        for (int i = 0; i < 100; ++i)
            FireCntxOpBroken(12);
        FireCntxOpBroken(0);
    });
    // Waiting here ensures that all 101 events have been fired before the check; the last one
    // carries id 0, the only one meant for polled.
    canceller.join();
    EXPECT_TRUE(polled.IsBroken());
    stop = true;
}
