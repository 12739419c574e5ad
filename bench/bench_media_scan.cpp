// The cost of decoding outside the program. Both benchmarks scan a folder into a new
// catalogue with the default profile, saved, once with a pool of extractor processes (the
// build tree's extractor, one per processor up to four, kept from scan to scan as the program
// keeps it) and once with the decoders in this process, alternately (in-process, pool, pool,
// in-process per iteration) after one untimed scan of each, so that the machine's drift
// falls on both. The counter "ratio" is the pool's time over the in-process time.
// Wall times on a loaded machine swing more than the difference measured, so each iteration
// also scans once more each way for the CPU time spent: "cpu_ratio" is the program's and a
// fresh pool's extractors' CPU time (start-up included) over the program's alone.
//
// - BM_MediaFilesThroughThePool/<n>: 2,000 small media files (JPEG and PNG pictures, tagged
//   MP3 songs, a few short videos), the preview module loaded, so that the pictures get their
//   thumbnails and the videos their frame sheets, through a pool of n extractors (1, 2, 4):
//   with more than one, the scan reads the files ahead and n extractors decode at once
//   ("most_at_once"). Goal: a ratio of at most 1.2 with one extractor, falling with more.
// - BM_PlainFilesThroughThePool: 20,000 text files in 200 folders, which no decoder reads: the
//   pool must cost nothing there (it starts no extractor). Goal: a ratio of at most 1.02.
//
// Sizes a thousandth under QB_BENCH_SMOKE.
#include "support/BenchScan.h"
#include "support/BenchSupport.h"
#include "testsupport/scan/TestMediaWriter.h"
#include "testsupport/scan/TestMp3Writer.h"

#include "scan/sandbox/ExtractorRequests.h"

#include <benchmark/benchmark.h>

#include <FreeImage.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <sys/resource.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using namespace VQScan::Extractor;

void Require(bool ok, const char* what)
{
    if (!ok)
        throw std::runtime_error(what);
}

// A picture of a gradient with some noise, so that its encoding and scaling do real work.
void WritePicture(const fs::path& file, FREE_IMAGE_FORMAT format, int width, int height, unsigned seed)
{
    FIBITMAP* dib = FreeImage_Allocate(width, height, 24);
    Require(dib != nullptr, "a picture could not be made");
    for (int y = 0; y < height; ++y) {
        BYTE* row = FreeImage_GetScanLine(dib, y);
        for (int x = 0; x < width; ++x) {
            seed = seed * 1103515245u + 12345u;
            row[x * 3 + 0] = static_cast<BYTE>(x + (seed >> 28));
            row[x * 3 + 1] = static_cast<BYTE>(y);
            row[x * 3 + 2] = static_cast<BYTE>((x + y) >> 2);
        }
    }
    const bool saved = FreeImage_Save(format, dib, file.c_str(), 0);
    FreeImage_Unload(dib);
    Require(saved, "a picture could not be saved");
}

struct SFixture {
    fs::path dir;   // the drive
    fs::path media; // the media files
    fs::path plain; // files no decoder reads
    std::size_t mediaFiles = 0;
    std::size_t plainFiles = 0;

    SFixture()
    {
        dir = fs::temp_directory_path() / ("qb_bench_media_" + std::to_string(::getpid()));
        media = dir / "media";
        plain = dir / "plain";
        fs::create_directories(media);
        mediaFiles = qbbench::Scaled(2000);
        const std::size_t videos = std::max<std::size_t>(1, mediaFiles / 200);
        for (std::size_t i = 0; i < videos; ++i)
            qbtest::WriteTestMedia(media / ("clip" + std::to_string(i) + ".avi"),
                                   {.width = 64 + 16 * static_cast<int>(i % 4), .height = 48 + 8 * static_cast<int>(i % 3),
                                    .seconds = 3 + static_cast<int>(i % 3), .fps = 2, .audio = i % 2 == 0});
        for (std::size_t i = videos; i < mediaFiles; ++i) {
            const std::string name = std::to_string(i);
            const int n = static_cast<int>(i);
            switch (i % 3) {
            case 0:
                WritePicture(media / ("photo" + name + ".jpg"), FIF_JPEG, 320 + n % 7 * 48, 240 + n % 5 * 36, i);
                break;
            case 1:
                WritePicture(media / ("drawing" + name + ".png"), FIF_PNG, 160 + n % 7 * 24, 120 + n % 5 * 18, i);
                break;
            default:
                qbtest::WriteTestMp3(media / ("song" + name + ".mp3"),
                                     {.frames = 40 + n % 60, .tag = qbtest::SMp3Spec::ETag::Id3v2Utf8,
                                      .title = L"Song " + std::to_wstring(i), .artist = L"Someone",
                                      .track = static_cast<unsigned>(n % 20 + 1), .year = 1990u + n % 30});
            }
        }
        std::size_t written = 0;
        for (const auto& entry : fs::directory_iterator(media))
            written += entry.file_size() > 0;
        Require(written == mediaFiles, "a media file could not be written");

        plainFiles = qbbench::Scaled(20000);
        const std::size_t folders = std::max<std::size_t>(1, plainFiles / 100);
        for (std::size_t i = 0; i < plainFiles; ++i) {
            const fs::path folder = plain / fs::path("d").concat(std::to_string(i % folders));
            if (i < folders)
                fs::create_directories(folder);
            std::ofstream(folder / ("note" + std::to_string(i) + ".txt")) << "note " << i;
        }
    }
    ~SFixture()
    {
        std::error_code ignored;
        fs::remove_all(dir, ignored);
    }
};

const SFixture& Fixture()
{
    static const SFixture fixture;
    return fixture;
}

// A pool of the build tree's extractor, as the program makes it (one per processor), or of
// so many extractors.
std::shared_ptr<CExtractorPool> ExtractorPool(unsigned size = DefaultPoolSize())
{
    return std::make_shared<CExtractorPool>(SPoolOptions{.program = QB_EXTRACTOR_PROGRAM, .size = size});
}

struct SScanPair {
    double inProcess = 0;
    double pool = 0;
};

double CpuSeconds(int who)
{
    rusage usage{};
    ::getrusage(who, &usage);
    const auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

double ScanSeconds(const std::shared_ptr<CExtractorPool>& pool, const fs::path& catalogPath, const fs::path& scanned,
                   std::initializer_list<GUID> modules)
{
    SetExtractorPool(pool);
    const auto start = std::chrono::steady_clock::now();
    qbbench::ScanIntoNewCatalog(catalogPath, scanned, modules);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    SetExtractorPool(nullptr);
    return seconds;
}

// The CPU time of one scan in this process, and of one through a new pool of extractors,
// ended and reaped after it so that their time is counted as this process's children's.
SScanPair ScanCpuSeconds(const std::shared_ptr<CExtractorPool>& inProcess, unsigned poolSize,
                         const fs::path& catalogPath, const fs::path& scanned, std::initializer_list<GUID> modules)
{
    SScanPair cpu;
    double self = CpuSeconds(RUSAGE_SELF);
    ScanSeconds(inProcess, catalogPath, scanned, modules);
    cpu.inProcess = CpuSeconds(RUSAGE_SELF) - self;
    self = CpuSeconds(RUSAGE_SELF);
    const double children = CpuSeconds(RUSAGE_CHILDREN);
    std::weak_ptr<CExtractorPool> gone;
    {
        const auto pool = ExtractorPool(poolSize);
        gone = pool;
        ScanSeconds(pool, catalogPath, scanned, modules);
    }
    Require(gone.expired(), "the pool outlived its scan");
    cpu.pool = CpuSeconds(RUSAGE_SELF) - self + CpuSeconds(RUSAGE_CHILDREN) - children;
    return cpu;
}

// Scans the folder with decoding in the process and through pool, alternately, and sets the counters.
void RunPair(benchmark::State& state, const std::shared_ptr<CExtractorPool>& pool, const fs::path& scanned,
             std::size_t files, std::initializer_list<GUID> modules)
{
    const SFixture& fixture = Fixture();
    qbbench::StartScanning(fixture.dir);
    const auto inProcess = std::make_shared<CExtractorPool>(SPoolOptions{});
    const fs::path catalogPath = fixture.dir / "scan.vqdb";
    ScanSeconds(inProcess, catalogPath, scanned, modules); // warm
    ScanSeconds(pool, catalogPath, scanned, modules);
    SScanPair total, totalCpu;
    for (auto _ : state) {
        total.inProcess += ScanSeconds(inProcess, catalogPath, scanned, modules);
        total.pool += ScanSeconds(pool, catalogPath, scanned, modules);
        total.pool += ScanSeconds(pool, catalogPath, scanned, modules);
        total.inProcess += ScanSeconds(inProcess, catalogPath, scanned, modules);
        const SScanPair cpu = ScanCpuSeconds(inProcess, pool->GetOptions().size, catalogPath, scanned, modules);
        totalCpu.inProcess += cpu.inProcess;
        totalCpu.pool += cpu.pool;
    }
    const auto perScan = [&](double seconds) { return seconds / 2; };
    state.counters["files"] = static_cast<double>(files);
    state.counters["in_process_s"] = benchmark::Counter(perScan(total.inProcess), benchmark::Counter::kAvgIterations);
    state.counters["pool_s"] = benchmark::Counter(perScan(total.pool), benchmark::Counter::kAvgIterations);
    state.counters["ratio"] = total.inProcess > 0 ? total.pool / total.inProcess : 0;
    state.counters["in_process_cpu_s"] = benchmark::Counter(totalCpu.inProcess, benchmark::Counter::kAvgIterations);
    state.counters["pool_cpu_s"] = benchmark::Counter(totalCpu.pool, benchmark::Counter::kAvgIterations);
    state.counters["cpu_ratio"] = totalCpu.inProcess > 0 ? totalCpu.pool / totalCpu.inProcess : 0;
    state.counters["extractors_started"] = static_cast<double>(pool->GetStartedCount());
    state.counters["most_at_once"] = static_cast<double>(pool->GetMostAtOnce());
}

void BM_MediaFilesThroughThePool(benchmark::State& state)
{
    const SFixture& fixture = Fixture();
    const auto pool = ExtractorPool(static_cast<unsigned>(state.range(0)));
    RunPair(state, pool, fixture.media, fixture.mediaFiles, {GUID_CM_ISPreview});
    if (pool->GetStartedCount() == 0) // else the ratio measures nothing
        state.SkipWithError("the scan started no extractor");
}

void BM_PlainFilesThroughThePool(benchmark::State& state)
{
    const SFixture& fixture = Fixture();
    RunPair(state, ExtractorPool(), fixture.plain, fixture.plainFiles, {GUID_CM_ISPreview});
}

} // namespace

BENCHMARK(BM_MediaFilesThroughThePool)->Arg(1)->Arg(2)->Arg(4)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
BENCHMARK(BM_PlainFilesThroughThePool)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

BENCHMARK_MAIN();
