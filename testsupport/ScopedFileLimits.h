#pragma once
// Limits on what the test's own process may write, each for a scope, put back at its end
// (also when a failed assertion leaves the test early):
// - ScopedFileSizeLimit: no file of the process grows past a size (RLIMIT_FSIZE), as when
//   the disk is full: a write that would cross it is cut short or fails with EFBIG, which
//   the program takes as a full disk. The signal the kernel sends for it is ignored meanwhile.
// - ScopedNoPermissionOverride: the calling thread (and the threads it starts) honour the
//   files' permissions even when it runs as root, which may otherwise write into a read-only
//   file or folder. A process without that power loses nothing.

#include <linux/capability.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <csignal>
#include <cstdint>

class ScopedFileSizeLimit {
public:
    explicit ScopedFileSizeLimit(std::uint64_t bytes)
    {
        m_hadLimit = ::getrlimit(RLIMIT_FSIZE, &m_saved) == 0;
        m_savedSignal = std::signal(SIGXFSZ, SIG_IGN);
        Set(bytes);
    }
    ~ScopedFileSizeLimit()
    {
        if (m_hadLimit)
            ::setrlimit(RLIMIT_FSIZE, &m_saved);
        std::signal(SIGXFSZ, m_savedSignal);
    }
    ScopedFileSizeLimit(const ScopedFileSizeLimit&) = delete;
    ScopedFileSizeLimit& operator=(const ScopedFileSizeLimit&) = delete;

    // Moves the limit within the scope (never past the hard limit the scope began with).
    void Set(std::uint64_t bytes)
    {
        struct rlimit limit = m_saved;
        limit.rlim_cur = m_saved.rlim_max == RLIM_INFINITY || bytes < m_saved.rlim_max ? bytes : m_saved.rlim_max;
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    // No limit but the one the scope began with.
    void Lift() { ::setrlimit(RLIMIT_FSIZE, &m_saved); }

private:
    struct rlimit m_saved {};
    bool m_hadLimit = false;
    void (*m_savedSignal)(int) = SIG_DFL;
};

class ScopedNoPermissionOverride {
public:
    ScopedNoPermissionOverride()
    {
        m_header.version = _LINUX_CAPABILITY_VERSION_3;
        m_header.pid = 0;
        if (::syscall(SYS_capget, &m_header, m_saved) != 0)
            return;
        __user_cap_data_struct reduced[2] = {m_saved[0], m_saved[1]};
        reduced[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH) | (1u << CAP_FOWNER));
        m_changed = ::syscall(SYS_capset, &m_header, reduced) == 0;
    }
    ~ScopedNoPermissionOverride()
    {
        if (m_changed)
            ::syscall(SYS_capset, &m_header, m_saved);
    }
    ScopedNoPermissionOverride(const ScopedNoPermissionOverride&) = delete;
    ScopedNoPermissionOverride& operator=(const ScopedNoPermissionOverride&) = delete;

private:
    __user_cap_header_struct m_header {};
    __user_cap_data_struct m_saved[2] {};
    bool m_changed = false;
};
