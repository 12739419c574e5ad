#include "core/process/VQChildProcess.h"

#include <gtest/gtest.h>

#include <csignal>
#include <stdexcept>
#include <thread>

namespace {

TEST(ChildProcess, AnswersHowTheChildEnded)
{
    struct Case {
        const char* name;
        std::function<int()> work;
        EChildEnd end;
        int status;
    };
    const std::vector<Case> cases = {
        {"answers zero", [] { return 0; }, EChildEnd::Exited, 0},
        {"answers a number", [] { return 3; }, EChildEnd::Exited, 3},
        {"throws", []() -> int { throw std::runtime_error("bad input"); }, EChildEnd::Exited, 125},
        {"is killed by a signal", []() -> int { std::raise(SIGKILL); return 0; }, EChildEnd::Signalled, SIGKILL},
        {"never ends",
         []() -> int {
             for (;;)
                 std::this_thread::sleep_for(std::chrono::milliseconds(50));
         },
         EChildEnd::TimedOut, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const SChildResult result = RunInChildProcess(c.work, SChildLimits{std::chrono::milliseconds(500), 0});
        EXPECT_EQ(result.end, c.end);
        EXPECT_EQ(result.status, c.status);
        EXPECT_EQ(result.Succeeded(), c.end == EChildEnd::Exited && c.status == 0);
    }
}

TEST(ChildProcess, ChangesInTheChildStayThere)
{
    int value = 1;
    const SChildResult result = RunInChildProcess(
        [&value] {
            value = 2;
            return value;
        },
        SChildLimits{});
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(value, 1);
}

} // namespace
