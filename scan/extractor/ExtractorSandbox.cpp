#include "scan/extractor/ExtractorSandbox.h"

#include "scan/sandbox/ExtractorCpuWatch.h"

#include <seccomp.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <ctime>
#include <fcntl.h>
#include <sched.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <unistd.h>

namespace VQExtractor {

namespace {

using namespace VQScan::Extractor;

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif

// The bytes this process has mapped so far (its total program size).
std::uint64_t MappedBytes()
{
    unsigned long long pages = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "re")) {
        if (std::fscanf(f, "%llu", &pages) != 1)
            pages = 0;
        std::fclose(f);
    }
    return pages * static_cast<std::uint64_t>(::sysconf(_SC_PAGESIZE));
}

bool SetLimit(int resource, rlim_t soft, rlim_t hard)
{
    const rlimit limit{soft, hard};
    return ::setrlimit(resource, &limit) == 0;
}

// The request at work (0 before the first), and the watch over its CPU time, which only the
// handler of SIGXCPU uses (the signal is blocked while it runs).
std::atomic<std::uint32_t> g_request{0};
static_assert(std::atomic<std::uint32_t>::is_always_lock_free);
CExtractorCpuWatch g_cpuWatch;

// The next check kCpuCheckSeconds from now (within the lifetime cap, which stays the hard
// limit: a request that raises its own soft limit still ends there).
bool ArmCpuCheck()
{
    timespec used{};
    if (::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &used) != 0)
        return false;
    const rlim_t soft = std::min<rlim_t>(static_cast<rlim_t>(used.tv_sec) + kCpuCheckSeconds, kLifetimeCpuSeconds);
    return SetLimit(RLIMIT_CPU, soft, kLifetimeCpuSeconds);
}

void OnCpuCheck(int)
{
    const int saved = errno;
    if (g_cpuWatch.IsOverAtCheck(g_request.load(std::memory_order_relaxed))) {
        // Ended as the kernel ends a process at its CPU limit: SIGXCPU's own action, taken as
        // soon as this handler returns.
        struct sigaction action{};
        action.sa_handler = SIG_DFL;
        ::sigaction(SIGXCPU, &action, nullptr);
        ::raise(SIGXCPU);
    } else {
        ArmCpuCheck();
    }
    errno = saved;
}

} // namespace

bool ApplyLimits()
{
    const std::uint64_t space = kAddressSpaceBytes + (kSanitized ? MappedBytes() : 0);
    struct sigaction action{};
    action.sa_handler = &OnCpuCheck;
    action.sa_flags = SA_RESTART;
    ::sigemptyset(&action.sa_mask);
    return SetLimit(RLIMIT_AS, space, space) && SetLimit(RLIMIT_CORE, 0, 0) &&
           SetLimit(RLIMIT_NOFILE, kOpenFiles, kOpenFiles) && ::sigaction(SIGXCPU, &action, nullptr) == 0 &&
           ArmCpuCheck();
}

void BeginRequest()
{
    std::uint32_t next = g_request.load(std::memory_order_relaxed) + 1;
    g_request.store(next == 0 ? 1 : next, std::memory_order_relaxed);
}

bool InstallFilter()
{
    // Whatever is not allowed below fails with EACCES: what decoding needs, and nothing that
    // reaches the network, writes or creates a file, runs a program or reaches another process.
    const std::uint32_t refuse = SCMP_ACT_ERRNO(EACCES);
    scmp_filter_ctx ctx = ::seccomp_init(refuse);
    if (ctx == nullptr)
        return false;
    bool ok = true;
    const auto rule = [&](std::uint32_t action, int call, unsigned count = 0, scmp_arg_cmp arg = {}) {
        ok = ok && (count == 0 ? ::seccomp_rule_add(ctx, action, call, 0) : ::seccomp_rule_add(ctx, action, call, 1, arg)) == 0;
    };
    for (int call :
         {// Reading the handed file and memory files; the channel; the standard streams.
          SCMP_SYS(read), SCMP_SYS(readv), SCMP_SYS(pread64), SCMP_SYS(preadv), SCMP_SYS(write), SCMP_SYS(writev),
          SCMP_SYS(lseek), SCMP_SYS(close), SCMP_SYS(close_range), SCMP_SYS(fstat), SCMP_SYS(newfstatat),
          SCMP_SYS(statx), SCMP_SYS(fcntl), SCMP_SYS(dup), SCMP_SYS(dup2), SCMP_SYS(dup3), SCMP_SYS(sendmsg),
          SCMP_SYS(recvmsg), SCMP_SYS(poll), SCMP_SYS(ppoll), SCMP_SYS(readlink), SCMP_SYS(readlinkat),
          SCMP_SYS(getcwd), SCMP_SYS(access), SCMP_SYS(faccessat), SCMP_SYS(faccessat2), SCMP_SYS(getdents64),
          // Memory, threads, time, signals to itself, limits.
          SCMP_SYS(mmap), SCMP_SYS(munmap), SCMP_SYS(mremap), SCMP_SYS(mprotect), SCMP_SYS(madvise), SCMP_SYS(brk),
          SCMP_SYS(futex), SCMP_SYS(set_robust_list), SCMP_SYS(rseq), SCMP_SYS(membarrier), SCMP_SYS(sched_yield),
          SCMP_SYS(sched_getaffinity), SCMP_SYS(getrandom), SCMP_SYS(rt_sigaction), SCMP_SYS(rt_sigprocmask),
          SCMP_SYS(rt_sigreturn), SCMP_SYS(sigaltstack), SCMP_SYS(restart_syscall), SCMP_SYS(getpid),
          SCMP_SYS(gettid), SCMP_SYS(getppid), SCMP_SYS(getuid), SCMP_SYS(geteuid), SCMP_SYS(getgid),
          SCMP_SYS(getegid), SCMP_SYS(uname), SCMP_SYS(sysinfo), SCMP_SYS(prctl), SCMP_SYS(clock_gettime),
          SCMP_SYS(clock_getres), SCMP_SYS(clock_nanosleep), SCMP_SYS(nanosleep), SCMP_SYS(gettimeofday),
          SCMP_SYS(getrlimit), SCMP_SYS(setrlimit), SCMP_SYS(prlimit64), SCMP_SYS(getrusage), SCMP_SYS(exit),
          SCMP_SYS(exit_group)})
        rule(SCMP_ACT_ALLOW, call);
    // The sanitizers' runtime checks memory through a pipe and asks which pages are mapped.
    if (kSanitized)
        for (int call : {SCMP_SYS(pipe2), SCMP_SYS(mincore)})
            rule(SCMP_ACT_ALLOW, call);
    // Opening for reading only.
    const unsigned writing = O_WRONLY | O_RDWR | O_CREAT | O_TRUNC | O_APPEND | __O_TMPFILE;
    rule(SCMP_ACT_ALLOW, SCMP_SYS(open), 1, SCMP_A1(SCMP_CMP_MASKED_EQ, writing, 0));
    rule(SCMP_ACT_ALLOW, SCMP_SYS(openat), 1, SCMP_A2(SCMP_CMP_MASKED_EQ, writing, 0));
    // Its flags cannot be read by a filter: glibc falls back to openat, which is checked.
    rule(SCMP_ACT_ERRNO(ENOSYS), SCMP_SYS(openat2));
    // A terminal's settings (the standard streams), nothing else of a device.
    rule(SCMP_ACT_ALLOW, SCMP_SYS(ioctl), 1, SCMP_A1(SCMP_CMP_EQ, TCGETS));
    // Threads, never processes; glibc makes them with clone when clone3 is not there.
    rule(SCMP_ACT_ALLOW, SCMP_SYS(clone), 1, SCMP_A0(SCMP_CMP_MASKED_EQ, CLONE_THREAD, CLONE_THREAD));
    rule(SCMP_ACT_ERRNO(ENOSYS), SCMP_SYS(clone3));
    // Signals to itself only (raise, abort).
    rule(SCMP_ACT_ALLOW, SCMP_SYS(tgkill), 1, SCMP_A0(SCMP_CMP_EQ, static_cast<scmp_datum_t>(::getpid())));
    ok = ok && ::seccomp_load(ctx) == 0;
    ::seccomp_release(ctx);
    return ok;
}

} // namespace VQExtractor
