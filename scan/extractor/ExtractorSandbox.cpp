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
#include <signal.h>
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
    scmp_filter_ctx ctx = ::seccomp_init(SCMP_ACT_ALLOW);
    if (ctx == nullptr)
        return false;
    const std::uint32_t refuse = SCMP_ACT_ERRNO(EACCES);
    bool ok = true;
    auto add = [&](int call, std::uint32_t action = 0) {
        ok = ok && ::seccomp_rule_add(ctx, action ? action : refuse, call, 0) == 0;
    };
    for (int call : {SCMP_SYS(socket), SCMP_SYS(socketpair), SCMP_SYS(connect), SCMP_SYS(bind), SCMP_SYS(listen),
                     SCMP_SYS(accept), SCMP_SYS(accept4), SCMP_SYS(creat), SCMP_SYS(mkdir), SCMP_SYS(mkdirat),
                     SCMP_SYS(rmdir), SCMP_SYS(unlink), SCMP_SYS(unlinkat), SCMP_SYS(rename), SCMP_SYS(renameat),
                     SCMP_SYS(renameat2), SCMP_SYS(link), SCMP_SYS(linkat), SCMP_SYS(symlink), SCMP_SYS(symlinkat),
                     SCMP_SYS(mknod), SCMP_SYS(mknodat), SCMP_SYS(truncate), SCMP_SYS(ftruncate), SCMP_SYS(chmod),
                     SCMP_SYS(fchmod), SCMP_SYS(fchmodat), SCMP_SYS(chown), SCMP_SYS(fchown), SCMP_SYS(lchown),
                     SCMP_SYS(fchownat), SCMP_SYS(utime), SCMP_SYS(utimes), SCMP_SYS(utimensat),
                     SCMP_SYS(futimesat), SCMP_SYS(setxattr), SCMP_SYS(lsetxattr), SCMP_SYS(fsetxattr),
                     SCMP_SYS(removexattr), SCMP_SYS(lremovexattr), SCMP_SYS(fremovexattr), SCMP_SYS(execve),
                     SCMP_SYS(execveat), SCMP_SYS(fork), SCMP_SYS(vfork), SCMP_SYS(ptrace),
                     SCMP_SYS(process_vm_readv), SCMP_SYS(process_vm_writev), SCMP_SYS(mount),
                     SCMP_SYS(memfd_create), SCMP_SYS(name_to_handle_at), SCMP_SYS(open_by_handle_at),
                     // Work handed to the kernel through a ring is never seen by this filter
                     // (it would open, write and connect unchecked).
                     SCMP_SYS(io_uring_setup), SCMP_SYS(io_uring_enter), SCMP_SYS(io_uring_register),
                     // Another process's descriptors, memory or kernel objects.
                     SCMP_SYS(pidfd_open), SCMP_SYS(pidfd_getfd), SCMP_SYS(process_madvise), SCMP_SYS(kcmp),
                     SCMP_SYS(bpf), SCMP_SYS(perf_event_open), SCMP_SYS(userfaultfd)})
        add(call);
    // Its flags cannot be read by a filter: glibc falls back to openat, which is checked.
    add(SCMP_SYS(openat2), SCMP_ACT_ERRNO(ENOSYS));
    // Opening is allowed for reading only.
    for (unsigned flag : {unsigned(O_WRONLY), unsigned(O_RDWR), unsigned(O_CREAT), unsigned(O_TRUNC),
                          unsigned(O_APPEND), unsigned(__O_TMPFILE)}) {
        ok = ok && ::seccomp_rule_add(ctx, refuse, SCMP_SYS(open), 1, SCMP_A1(SCMP_CMP_MASKED_EQ, flag, flag)) == 0;
        ok = ok && ::seccomp_rule_add(ctx, refuse, SCMP_SYS(openat), 1, SCMP_A2(SCMP_CMP_MASKED_EQ, flag, flag)) == 0;
    }
    ok = ok && ::seccomp_load(ctx) == 0;
    ::seccomp_release(ctx);
    return ok;
}

} // namespace VQExtractor
