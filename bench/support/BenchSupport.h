#pragma once
// What every benchmark shares. The test gate runs each benchmark once with QB_BENCH_SMOKE
// set, to prove it still builds and runs: sizes then shrink a thousandfold and the figures
// mean nothing. Real figures come from a Release build without it.

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <fstream>
#include <string>

namespace qbbench {

inline bool Smoke()
{
    const char* v = std::getenv("QB_BENCH_SMOKE");
    return v && *v && *v != '0';
}

// The working size: n, or n / 1000 (at least 1) in a smoke run.
inline std::size_t Scaled(std::size_t n)
{
    return Smoke() ? std::max<std::size_t>(1, n / 1000) : n;
}

// What /proc/self/status says of the process's memory, in MB: "VmRSS" now, "VmHWM" the peak.
inline double StatusMB(const std::string& field)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(field + ":", 0) == 0)
            return std::stod(line.substr(field.size() + 1)) / 1024.0;
    return 0;
}

} // namespace qbbench
