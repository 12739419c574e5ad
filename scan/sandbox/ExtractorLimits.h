#pragma once
// The limits of an extractor process, which both the extractor (setting them) and the pool
// (replacing an extractor before its lifetime CPU time runs out, stopping a request at its
// wall time) know.

#include <cstdint>

namespace VQScan::Extractor {

// Address space an extractor may map for its decoding.
inline constexpr std::uint64_t kAddressSpaceBytes = 1ull << 30;
// CPU seconds one request may use, and the process in its whole life.
inline constexpr unsigned kRequestCpuSeconds = 30;
inline constexpr unsigned kLifetimeCpuSeconds = 600;
// How often, in CPU seconds of the process, the extractor looks at which request is running
// (ExtractorCpuWatch.h): a request stops after at least kRequestCpuSeconds and less than
// kRequestCpuSeconds + kCpuCheckSeconds.
inline constexpr unsigned kCpuCheckSeconds = 10;
static_assert(kRequestCpuSeconds % kCpuCheckSeconds == 0);
// Files an extractor may hold open at once.
inline constexpr unsigned kOpenFiles = 64;
// The wall time of one request in seconds (the setting "ExtractorSeconds"): its default, and
// the range a setting may choose from.
inline constexpr int kDefaultWallSeconds = 30;
inline constexpr int kMinWallSeconds = 1;
inline constexpr int kMaxWallSeconds = 3600;

} // namespace VQScan::Extractor
