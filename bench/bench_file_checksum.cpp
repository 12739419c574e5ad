// Checksum and memory-file throughput: the scan's CRC service reads every file once,
// and archive members are extracted into memory files.
#include "core/files/CVQFileMemImpl.h"
#include "core/files/VQFileHelpers.h"

#include <benchmark/benchmark.h>

#include <vector>

// Both benchmarks take their byte count from the registered argument and report throughput from
// it. The checksum one fills its buffer before timing, with a pattern that repeats every 256
// bytes: 0, 131, 6 and so on.
static void BM_Crc32(benchmark::State& state)
{
    std::vector<BYTE> data(static_cast<std::size_t>(state.range(0)));
    for (std::size_t i = 0; i < data.size(); ++i)
        data[i] = static_cast<BYTE>(i * 131);
    for (auto _ : state)
        benchmark::DoNotOptimize(Crc32(data.data(), data.size()));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
}
BENCHMARK(BM_Crc32)->Arg(256 * 1024)->Arg(16 * 1024 * 1024);

static void BM_MemFileFill(benchmark::State& state)
{
    const std::vector<BYTE> chunk(4096, 7);
    const int64_t total = state.range(0);
    for (auto _ : state) {
        // A new file each iteration makes its growth part of the measured time.
        CVQFileMemImpl file(1024);
        // 64 MiB takes 16,384 writes; a total that is not a multiple of 4096 would write more than
        // is reported.
        for (int64_t done = 0; done < total; done += 4096)
            file.Write(chunk.data(), 4096);
        benchmark::DoNotOptimize(file.GetData());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * total);
}
BENCHMARK(BM_MemFileFill)->Arg(64 * 1024 * 1024);

BENCHMARK_MAIN();
