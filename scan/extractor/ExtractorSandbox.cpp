#include "scan/extractor/ExtractorSandbox.h"

#include <seccomp.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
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

std::uint64_t CpuSecondsUsed()
{
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    return static_cast<std::uint64_t>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec);
}

} // namespace

bool ApplyLimits()
{
    const std::uint64_t space = kAddressSpaceBytes + (kSanitized ? MappedBytes() : 0);
    return SetLimit(RLIMIT_AS, space, space) && SetLimit(RLIMIT_CORE, 0, 0) &&
           SetLimit(RLIMIT_NOFILE, kOpenFiles, kOpenFiles) &&
           SetLimit(RLIMIT_CPU, kRequestCpuSeconds, kLifetimeCpuSeconds);
}

void AllowRequestCpu()
{
    // The hard limit stays: a request that raises its own soft limit still ends at it.
    const rlim_t soft = std::min<rlim_t>(CpuSecondsUsed() + kRequestCpuSeconds, kLifetimeCpuSeconds);
    SetLimit(RLIMIT_CPU, soft, kLifetimeCpuSeconds);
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
                     SCMP_SYS(memfd_create), SCMP_SYS(name_to_handle_at), SCMP_SYS(open_by_handle_at)})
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
