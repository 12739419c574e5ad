/*
 * Runs work apart from the caller, in a forked copy of the process or in a separately spawned
 * program, and turns the way it ended into an SChildResult. Both entry points set a deadline and
 * hand the child to WaitForChild, which polls, reaps the child and kills it when time runs out.
 * Only the spawned program has a pipe, emptied while it runs so that it does not stall on a full
 * one. Until a child exists the result keeps its NotStarted default, with the error number in
 * status.
 */
#include "core/process/VQChildProcess.h"

#include "core/files/VQPathHelpers.h"
#include "platform/win/StrConv.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

// Set by a sanitizer runtime when one is linked in (weak: absent otherwise).
extern "C" void __sanitizer_set_death_callback(void (*callback)()) __attribute__((weak));

namespace {

[[noreturn]] void RunChild(const std::function<int()>& work, std::size_t addressLimit)
{
    rlimit none{0, 0};
    setrlimit(RLIMIT_CORE, &none); // a crash here is expected, not worth a core file
    // What the parent asked to run when it dies (a fuzzer saves its input as a finding) is not
    // the child's: the child's end reaches the parent through its exit status only.
    if (__sanitizer_set_death_callback)
        __sanitizer_set_death_callback(nullptr);
    // Soft and hard limit are set alike, so without privilege the work cannot raise the limit
    // again.
    if (addressLimit != 0) {
        rlimit limit{addressLimit, addressLimit};
        setrlimit(RLIMIT_AS, &limit);
    }
    int answer = 125;
    // An exception must stop here: unwinding further would run the caller's own frames a second
    // time in the copy.
    try {
        // An exit status carries eight bits: 300 arrives as 44, -1 as 255.
        answer = work() & 0xFF;
    } catch (...) {
        answer = 125;
    }
    // Buffered stdio output inherited at the fork is dropped, not written twice; work must flush
    // its own.
    _exit(answer);
}

constexpr std::size_t kHelperOutputCap = 4096;

// Waits for the child within the deadline, collecting what it writes to output when fromChild
// is its pipe (-1: none).
SChildResult WaitForChild(pid_t child, int fromChild, std::chrono::steady_clock::time_point deadline,
                          std::string* output)
{
    using Clock = std::chrono::steady_clock;
    SChildResult result;
    bool reading = fromChild >= 0;
    const auto collect = [&](bool drain) {
        char block[1024];
        while (reading) {
            const ssize_t got = ::read(fromChild, block, sizeof block);
            if (got < 0 && errno == EINTR)
                continue;
            if (got < 0 && errno == EAGAIN)
                return;
            // End of file or a read error. With reading left on, poll would answer at once each
            // round and the loop would spin.
            if (got <= 0) {
                reading = false;
                return;
            }
            // Bytes past the cap are still read, then dropped, so the helper can go on writing.
            // With 4000 bytes held and 1024 read, 96 are kept.
            if (output && output->size() < kHelperOutputCap)
                output->append(block, std::min<std::size_t>(static_cast<std::size_t>(got),
                                                            kHelperOutputCap - output->size()));
            // One block a round, so that steady output cannot hold off the deadline check.
            if (!drain)
                return;
        }
    };
    auto pause = std::chrono::microseconds(200);
    for (;;) {
        if (reading) {
            pollfd watch{fromChild, POLLIN, 0};
            // Waits 20 ms at most, because the child can exit while a process it started still
            // holds the pipe open.
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
            if (::poll(&watch, 1, static_cast<int>(std::clamp<long long>(left.count(), 0, 20))) > 0)
                collect(false);
        } else {
            // Without a pipe the pause doubles from 200 microseconds through 12800 to the 20 ms
            // cap: short work is answered quickly, long work costs few wakeups.
            std::this_thread::sleep_for(pause);
            pause = std::min(pause * 2, std::chrono::microseconds(20000));
        }
        int status = 0;
        const pid_t done = ::waitpid(child, &status, WNOHANG);
        if (done == child) {
            collect(true); // the child is gone: what it wrote is all there
            if (WIFEXITED(status)) {
                result.end = EChildEnd::Exited;
                result.status = WEXITSTATUS(status);
            } else {
                result.end = EChildEnd::Signalled;
                result.status = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
            }
            return result;
        }
        // The child cannot be waited for, so how it ended is unknown; status stays 0, and
        // Succeeded is false all the same.
        if (done < 0 && errno != EINTR) {
            result.end = EChildEnd::Signalled;
            return result;
        }
        // Checked after waitpid, so a child already found finished counts as ended even past the
        // deadline. The blocking wait after the kill leaves no zombie.
        if (Clock::now() >= deadline) {
            ::kill(child, SIGKILL);
            while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
            }
            result.end = EChildEnd::TimedOut;
            return result;
        }
    }
}

} // namespace

SChildResult RunInChildProcess(const std::function<int()>& work, const SChildLimits& limits)
{
    SChildResult result;
    const std::size_t addressLimit = AddressSpaceLimitBeyondNow(limits.extraAddressSpace);
    const pid_t child = fork();
    if (child < 0) {
        result.status = errno;
        return result;
    }
    if (child == 0)
        RunChild(work, addressLimit);

    return WaitForChild(child, -1, std::chrono::steady_clock::now() + limits.timeout, nullptr);
}

SChildResult RunHelperProgram(const SHelperRun& run, std::string* output)
{
    SChildResult result;
    if (output)
        output->clear();
    if (run.program.empty()) {
        result.status = ENOENT;
        return result;
    }
    int ends[2] = {-1, -1};
    if (::pipe2(ends, O_CLOEXEC) != 0) {
        result.status = errno;
        return result;
    }
    // The child performs these actions in the order added: the copies onto 0, 1 and 2 must come
    // before the close of everything above 2, which takes the originals.
    posix_spawn_file_actions_t actions;
    ::posix_spawn_file_actions_init(&actions);
    if (run.input >= 0)
        ::posix_spawn_file_actions_adddup2(&actions, run.input, STDIN_FILENO);
    else
        ::posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    ::posix_spawn_file_actions_adddup2(&actions, ends[1], STDOUT_FILENO);
    ::posix_spawn_file_actions_adddup2(&actions, ends[1], STDERR_FILENO);
    // Nothing else the program holds open reaches the helper.
    ::posix_spawn_file_actions_addclosefrom_np(&actions, STDERR_FILENO + 1);
    posix_spawnattr_t attributes;
    ::posix_spawnattr_init(&attributes);
    // Blocked and ignored signals would otherwise pass through exec to the helper.
    sigset_t none;
    sigemptyset(&none);
    sigset_t all;
    sigfillset(&all);
    ::posix_spawnattr_setsigmask(&attributes, &none);
    ::posix_spawnattr_setsigdefault(&attributes, &all);
    ::posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    // argv points into these strings, so they must stay unchanged until the spawn is done.
    std::vector<std::string> strings{run.program};
    strings.insert(strings.end(), run.arguments.begin(), run.arguments.end());
    std::vector<char*> argv;
    for (std::string& text : strings)
        argv.push_back(text.data());
    argv.push_back(nullptr);
    const auto deadline = std::chrono::steady_clock::now() + run.timeout;
    pid_t child = -1;
    const int spawned = ::posix_spawn(&child, run.program.c_str(), &actions, &attributes, argv.data(), environ);
    ::posix_spawnattr_destroy(&attributes);
    ::posix_spawn_file_actions_destroy(&actions);
    ::close(ends[1]);
    // posix_spawn returns its error instead of setting errno. The parent's write end is closed by
    // now; held open, it would keep the pipe from ever reaching end of file.
    if (spawned != 0) {
        ::close(ends[0]);
        result.status = spawned;
        return result;
    }
    ::fcntl(ends[0], F_SETFL, ::fcntl(ends[0], F_GETFL) | O_NONBLOCK);
    // The read end is non-blocking by now, so the final drain stops at an empty pipe even if
    // another process still holds the write end.
    result = WaitForChild(child, ends[0], deadline, output);
    ::close(ends[0]);
    return result;
}

std::string FindHelperProgram(const std::string& name)
{
    std::vector<std::filesystem::path> candidates;
    if (const char* folder = std::getenv("QB_HELPER_PROGRAMS"); folder && *folder)
        candidates.push_back(std::filesystem::path(folder) / name);
    const std::filesystem::path self(qbwin::WideToUtf8(GetExecutablePath()));
    if (!self.empty()) {
        // For /opt/app/bin/tool the two parent steps give /opt/app.
        candidates.push_back(self.parent_path().parent_path() / "lib" / "quillbrook" / name);
        candidates.push_back(self.parent_path() / name);
    }
    for (const std::filesystem::path& candidate : candidates) {
        // The error code overload makes a missing or unreadable candidate a plain miss, not an
        // exception.
        std::error_code error;
        if (std::filesystem::is_regular_file(candidate, error) && ::access(candidate.c_str(), X_OK) == 0)
            return candidate.string();
    }
    return {};
}

// The descriptor closes on exec; a helper gets it only as standard input, through dup2. That copy
// shares the file offset, so the caller must rewind after writing.
int MakeMemoryFile(const char* name)
{
    return ::memfd_create(name, MFD_CLOEXEC);
}
