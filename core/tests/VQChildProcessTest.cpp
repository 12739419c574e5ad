/*
 * Runs work in a child process, either a function or an external program, and checks how its end
 * is reported. Each table row pairs an ending with the status expected for it, covering normal
 * exit, death by signal and running out of time, plus a program that cannot be started. The helper
 * program tests also check the text collected from the child and the input passed to it through a
 * file descriptor.
 */
#include "core/process/VQChildProcess.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <stdexcept>
#include <thread>

#include <unistd.h>

namespace {

TEST(ChildProcess, AnswersHowTheChildEnded)
{
    struct Case {
        const char* name;
        std::function<int()> work;
        EChildEnd end;
        // Its meaning depends on end: the exit code after a normal exit, the signal number after a
        // signal, and 0 after a timeout. An exception leaving the work is reported as exit code
        // 125.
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
            // The reference leads to the child's own copy of the variable. The exit status of 2
            // proves the assignment ran, while the parent still sees 1.
            value = 2;
            return value;
        },
        SChildLimits{});
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(value, 1);
}

} // namespace

namespace {

// A helper program is started from its argument vector, gets the given input, and is
// answered by how it ended and what it wrote; one that outlasts its time is killed.
TEST(HelperProgram, AnswersHowItEndedAndWhatItWrote)
{
    const int input = MakeMemoryFile("helper-input");
    ASSERT_GE(input, 0);
    ASSERT_EQ(::write(input, "handed over", 11), 11);
    // Writing left the file offset at 11; without going back to the start, cat would find the end
    // of the file and print nothing.
    ASSERT_EQ(::lseek(input, 0, SEEK_SET), 0);
    struct SCase {
        const char* what;
        std::string program;
        std::vector<std::string> arguments;
        // With -1 the program gets no input, and a reader such as cat sees the end at once instead
        // of waiting.
        int input;
        EChildEnd end;
        // For a program that could not be started this is the errno value, here ENOENT.
        int status;
        // Holds error output as well as normal output, and at most the first 4096 bytes; the
        // program that writes 100000 still has to finish with 0.
        std::string output;
    };
    const SCase cases[] = {
        {"answers zero", "/bin/sh", {"-c", "echo fine"}, -1, EChildEnd::Exited, 0, "fine\n"},
        {"answers a number, with its errors", "/bin/sh", {"-c", "echo broken >&2; exit 3"}, -1, EChildEnd::Exited, 3,
         "broken\n"},
        {"reads its input", "/bin/sh", {"-c", "cat"}, input, EChildEnd::Exited, 0, "handed over"},
        {"reads nothing without input", "/bin/sh", {"-c", "cat"}, -1, EChildEnd::Exited, 0, ""},
        {"is killed by a signal", "/bin/sh", {"-c", "kill -9 $$"}, -1, EChildEnd::Signalled, SIGKILL, ""},
        {"never ends", "/bin/sh", {"-c", "sleep 30"}, -1, EChildEnd::TimedOut, 0, ""},
        {"writes more than is kept", "/bin/sh", {"-c", "head -c 100000 /dev/zero | tr '\\0' x"}, -1,
         EChildEnd::Exited, 0, std::string(4096, 'x')},
        {"is not there", "/nonexistent/helper", {}, -1, EChildEnd::NotStarted, ENOENT, ""},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.what);
        SHelperRun run;
        run.program = c.program;
        run.arguments = c.arguments;
        run.input = c.input;
        // Long enough for the short commands, and well below the 30 seconds of the sleeping one,
        // which must be stopped by the limit.
        run.timeout = std::chrono::milliseconds(1500);
        std::string output;
        const SChildResult result = RunHelperProgram(run, &output);
        EXPECT_EQ(result.end, c.end);
        EXPECT_EQ(result.status, c.status);
        EXPECT_EQ(output, c.output);
    }
    ::close(input);
}

} // namespace
