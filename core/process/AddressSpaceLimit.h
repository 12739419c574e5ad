#pragma once
// The address-space limit a child process sets on itself. Header only: the index-check
// helper links no library of the program's.

#include <cstddef>
#include <fstream>

#include <unistd.h>

namespace qbprocess_detail {
#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool kAddressSanitizer = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
inline constexpr bool kAddressSanitizer = true;
#else
inline constexpr bool kAddressSanitizer = false;
#endif
#else
inline constexpr bool kAddressSanitizer = false;
#endif
} // namespace qbprocess_detail

// The address-space limit (RLIMIT_AS) that leaves a process extra bytes beyond what it holds
// now; 0 (set none) when extra is 0, when the size held is unknown, or under the address
// sanitizer, whose shadow memory needs the whole address space (its allocator refuses absurd
// sizes itself).
inline std::size_t AddressSpaceLimitBeyondNow(std::size_t extra)
{
    if (extra == 0 || qbprocess_detail::kAddressSanitizer)
        return 0;
    std::ifstream statm("/proc/self/statm");
    std::size_t pages = 0;
    if (!(statm >> pages))
        return 0;
    return pages * static_cast<std::size_t>(sysconf(_SC_PAGESIZE)) + extra;
}
