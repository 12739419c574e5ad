// A zip of 10,000 members in 500 folders scanned into a new catalogue, against the same
// tree unpacked on disk scanned the same way, in one run; both with the default profile,
// saved, and warm (each runs once untimed first). Every member reaches the archive opened
// once for the zip: an archive opened again per member would make the zip many times
// slower than the disk. The counter "ratio" is the zip's time over the disk's (at most 2
// expected). Sizes a thousandth under QB_BENCH_SMOKE.
#include "support/BenchScan.h"
#include "support/BenchSupport.h"
#include "testsupport/database/ArchiveTestFiles.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

struct SFixture {
    fs::path dir;      // the drive
    fs::path zipped;   // a folder with the zip alone
    fs::path unpacked; // the same members as files
    std::size_t members = 0;

    SFixture()
    {
        dir = fs::temp_directory_path() / ("qb_bench_archive_" + std::to_string(::getpid()));
        zipped = dir / "zipped";
        unpacked = dir / "unpacked";
        members = qbbench::Scaled(10000);
        const std::size_t folders = std::max<std::size_t>(1, members / 20);
        std::vector<qbtest::SArchiveMember> list;
        const std::string content(512, 'q');
        for (std::size_t i = 0; i < members; ++i) {
            const std::string folder = "f" + std::to_string(i % folders);
            const std::string path = folder + "/m" + std::to_string(i) + ".txt";
            list.push_back({path, content});
            fs::create_directories(unpacked / folder);
            std::ofstream(unpacked / path, std::ios::binary) << content;
        }
        fs::create_directories(zipped);
        std::ofstream(zipped / "a.zip", std::ios::binary) << qbtest::BuildArchive(qbtest::EArchiveFormat::Zip, list);
    }
    ~SFixture()
    {
        std::error_code ignored;
        fs::remove_all(dir, ignored);
    }
};

double SecondsOf(const fs::path& catalogPath, const fs::path& scanned)
{
    const auto start = std::chrono::steady_clock::now();
    qbbench::ScanIntoNewCatalog(catalogPath, scanned);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_ZipAgainstUnpackedTree(benchmark::State& state)
{
    static const SFixture fixture;
    qbbench::StartScanning(fixture.dir);
    const fs::path zipCatalog = fixture.dir / "zip.vqdb";
    const fs::path diskCatalog = fixture.dir / "disk.vqdb";
    SecondsOf(zipCatalog, fixture.zipped); // warm
    SecondsOf(diskCatalog, fixture.unpacked);
    double zipSeconds = 0, diskSeconds = 0;
    for (auto _ : state) {
        zipSeconds += SecondsOf(zipCatalog, fixture.zipped);
        diskSeconds += SecondsOf(diskCatalog, fixture.unpacked);
    }
    state.counters["members"] = static_cast<double>(fixture.members);
    state.counters["zip_s"] = benchmark::Counter(zipSeconds, benchmark::Counter::kAvgIterations);
    state.counters["disk_s"] = benchmark::Counter(diskSeconds, benchmark::Counter::kAvgIterations);
    state.counters["ratio"] = diskSeconds > 0 ? zipSeconds / diskSeconds : 0;
}

} // namespace

BENCHMARK(BM_ZipAgainstUnpackedTree)->Unit(benchmark::kMillisecond)->Iterations(1);

BENCHMARK_MAIN();
