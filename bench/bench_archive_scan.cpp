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
            // Appended, not "f" + std::to_string(...): GCC 12 at -O3 takes the latter for an
            // overlapping copy (a false -Wrestrict).
            std::string folder = "f";
            folder += std::to_string(i % folders);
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

// Scans of an archive's folder and of the same tree unpacked, a warm scan of each first, then
// alternating: counters members, <kind>_s, disk_s and ratio (the archive's time over the disk's).
void ScanArchiveAgainstTree(benchmark::State& state, const fs::path& dir, const std::string& kind,
                            const fs::path& archived, const fs::path& unpacked, std::size_t members,
                            std::initializer_list<GUID> modules)
{
    qbbench::StartScanning(dir);
    const fs::path archiveCatalog = dir / (kind + ".vqdb");
    const fs::path diskCatalog = dir / (kind + "-disk.vqdb");
    const auto secondsOf = [&](const fs::path& catalogPath, const fs::path& scanned) {
        const auto start = std::chrono::steady_clock::now();
        qbbench::ScanIntoNewCatalog(catalogPath, scanned, modules);
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    };
    secondsOf(archiveCatalog, archived); // warm
    secondsOf(diskCatalog, unpacked);
    double archiveSeconds = 0, diskSeconds = 0;
    for (auto _ : state) {
        archiveSeconds += secondsOf(archiveCatalog, archived);
        diskSeconds += secondsOf(diskCatalog, unpacked);
    }
    state.counters["members"] = static_cast<double>(members);
    state.counters[kind + "_s"] = benchmark::Counter(archiveSeconds, benchmark::Counter::kAvgIterations);
    state.counters["disk_s"] = benchmark::Counter(diskSeconds, benchmark::Counter::kAvgIterations);
    state.counters["ratio"] = diskSeconds > 0 ? archiveSeconds / diskSeconds : 0;
}

void BM_ZipAgainstUnpackedTree(benchmark::State& state)
{
    static const SFixture fixture;
    ScanArchiveAgainstTree(state, fixture.dir, "zip", fixture.zipped, fixture.unpacked, fixture.members, {});
}

// A compressed tar as `tar` writes one (each folder's files, then its sub-folders, depth
// first): 680 text members of 4 KiB in 85 folders on 4 levels, read whole by the full-text
// index and the previews, against the same tree unpacked, in one run ("ratio": the tar's time
// over the disk's). The scan visits the members level by level and the tar is read forward
// within a level, so it is read from its start again once per level. One folder under
// QB_BENCH_SMOKE.
struct STarFixture {
    fs::path dir, packed, unpacked;
    std::size_t members = 0;

    STarFixture()
    {
        // The drive of the zip's benchmark too: the scans' drive is set once per process.
        dir = fs::temp_directory_path() / ("qb_bench_archive_" + std::to_string(::getpid()));
        packed = dir / "tar";
        unpacked = dir / "untarred";
        std::vector<qbtest::SArchiveMember> list;
        constexpr std::size_t kFilesPerFolder = 8;
        const int levels = qbbench::Scaled(1000) >= 1000 ? 4 : 1;
        std::string words;
        for (int w = 0; w < 400; ++w)
            words += "word" + std::to_string(w * 7919 % 100003) + (w % 12 == 11 ? "\n" : " ");
        const auto add = [&](const auto& self, const std::string& folder, int depth) -> void {
            list.push_back({folder, std::string(), true});
            fs::create_directories(unpacked / folder);
            for (std::size_t f = 0; f < kFilesPerFolder; ++f) {
                const std::string path = folder + "/t" + std::to_string(list.size()) + ".txt";
                const std::string content = path + "\n" + words;
                list.push_back({path, content});
                std::ofstream(unpacked / path, std::ios::binary) << content;
            }
            if (depth < levels)
                for (int sub = 0; sub < 4; ++sub)
                    self(self, folder + "/d" + std::to_string(sub), depth + 1);
        };
        add(add, "src", 1);
        members = list.size();
        fs::create_directories(packed);
        std::ofstream(packed / "src.tar.gz", std::ios::binary) << qbtest::BuildArchive(qbtest::EArchiveFormat::TarGz, list);
    }
    ~STarFixture()
    {
        std::error_code ignored;
        fs::remove_all(dir, ignored);
    }
};

void BM_CompressedTarReadAgainstUnpackedTree(benchmark::State& state)
{
    static const STarFixture fixture;
    ScanArchiveAgainstTree(state, fixture.dir, "tar", fixture.packed, fixture.unpacked, fixture.members,
                           {GUID_CM_ISFTIndex, GUID_CM_ISPreview});
}

} // namespace

BENCHMARK(BM_ZipAgainstUnpackedTree)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_CompressedTarReadAgainstUnpackedTree)->Unit(benchmark::kMillisecond)->Iterations(1);

BENCHMARK_MAIN();
