#pragma once
// What every benchmark shares. The test gate runs each benchmark once with QB_BENCH_SMOKE
// set, to prove it still builds and runs: sizes then shrink a thousandfold and the figures
// mean nothing. Real figures come from a Release build without it.

#include <algorithm>
#include <cstddef>
#include <cstdlib>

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

} // namespace qbbench
