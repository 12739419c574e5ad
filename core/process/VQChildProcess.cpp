#include "core/process/VQChildProcess.h"

#include <cerrno>
#include <csignal>
#include <fstream>
#include <thread>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

// Set by a sanitizer runtime when one is linked in (weak: absent otherwise).
extern "C" void __sanitizer_set_death_callback(void (*callback)()) __attribute__((weak));

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kAddressSanitizer = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kAddressSanitizer = true;
#else
constexpr bool kAddressSanitizer = false;
#endif
#else
constexpr bool kAddressSanitizer = false;
#endif

// The address space the process holds now, in bytes (0 when unknown).
std::size_t CurrentAddressSpace()
{
    std::ifstream statm("/proc/self/statm");
    std::size_t pages = 0;
    if (!(statm >> pages))
        return 0;
    return pages * static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
}

[[noreturn]] void RunChild(const std::function<int()>& work, std::size_t addressLimit)
{
    rlimit none{0, 0};
    setrlimit(RLIMIT_CORE, &none); // a crash here is expected, not worth a core file
    // What the parent asked to run when it dies (a fuzzer saves its input as a finding) is not
    // the child's: the child's end reaches the parent through its exit status only.
    if (__sanitizer_set_death_callback)
        __sanitizer_set_death_callback(nullptr);
    if (addressLimit != 0) {
        rlimit limit{addressLimit, addressLimit};
        setrlimit(RLIMIT_AS, &limit);
    }
    int answer = 125;
    try {
        answer = work() & 0xFF;
    } catch (...) {
        answer = 125;
    }
    _exit(answer);
}

} // namespace

SChildResult RunInChildProcess(const std::function<int()>& work, const SChildLimits& limits)
{
    SChildResult result;
    std::size_t addressLimit = 0;
    if (limits.extraAddressSpace != 0 && !kAddressSanitizer) {
        const std::size_t now = CurrentAddressSpace();
        if (now != 0)
            addressLimit = now + limits.extraAddressSpace;
    }
    const pid_t child = fork();
    if (child < 0) {
        result.status = errno;
        return result;
    }
    if (child == 0)
        RunChild(work, addressLimit);

    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + limits.timeout;
    auto pause = std::chrono::microseconds(200);
    for (;;) {
        int status = 0;
        const pid_t done = waitpid(child, &status, WNOHANG);
        if (done == child) {
            if (WIFEXITED(status)) {
                result.end = EChildEnd::Exited;
                result.status = WEXITSTATUS(status);
            } else {
                result.end = EChildEnd::Signalled;
                result.status = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
            }
            return result;
        }
        if (done < 0 && errno != EINTR) {
            result.end = EChildEnd::Signalled;
            result.status = 0;
            return result;
        }
        if (Clock::now() >= deadline) {
            kill(child, SIGKILL);
            while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
            }
            result.end = EChildEnd::TimedOut;
            return result;
        }
        std::this_thread::sleep_for(pause);
        pause = std::min(pause * 2, std::chrono::microseconds(20000));
    }
}
