// Scanning a folder tree into a new catalogue with the default profile and saving it,
// against `find <root> -printf '%s %T@ %p\n'` over the same tree in the same run. Both are
// warm: each runs once untimed before it is measured. Two trees (a thousandth of their
// sizes under QB_BENCH_SMOKE):
// - the plain tree: 100,000 small text files in 10,000 folders. Goal: at most 1.5 times
//   find's time.
// - the manual-shaped tree, as a system's share folder holds it: 20,000 compressed manual
//   pages (".1.gz" ... ".8.gz") in 20 section folders, and 2,000 package documentation
//   folders each with a copyright and a README (plain) and a change log and news
//   (compressed): 30,023 items, two thirds of them ".gz" files. Goal: at most 3 times.
// - the text tree, scanned with the file-content index and the previews: 1,000 documentation
//   folders each with a README and notes (".txt") and a page (".html") of words, and a
//   manual of 3 MB (".html", longer than the text of a document that is read ahead):
//   4,003 items, about 14 MB of text.
//
// Counters: items per second of the scan, the processor time of the scan's own thread and
// of the whole process per scan, and the peak resident memory of the process per scanned
// item (after the scan; the tree's making holds little).
#include "support/BenchScan.h"
#include "support/BenchSupport.h"

#include "scan/errors/ScanErrors.h"
#include "scan/sandbox/CExtractorPool.h"
#include "scan/sandbox/ExtractorRequests.h"

#include "catalog/module/CatalogGuids.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstdint>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>

extern char** environ;

namespace {

namespace fs = std::filesystem;

struct STree {
    fs::path dir;
    fs::path root;
    std::size_t items = 0; // folders and files below the scanned folder, and itself
};

// 100 x 100 folders (fewer under smoke) with 10 small files each.
const STree& Tree()
{
    static const STree tree = [] {
        STree t;
        t.dir = fs::temp_directory_path() / ("qb_bench_scan_" + std::to_string(::getpid()));
        t.root = t.dir / "tree";
        const std::size_t folders = qbbench::Scaled(10000);
        const std::size_t top = std::max<std::size_t>(1, folders / 100);
        const std::size_t perTop = std::max<std::size_t>(1, folders / top);
        t.items = 1;
        for (std::size_t i = 0; i < top; ++i) {
            // Path concatenation, not "d" + std::to_string(i): GCC 12's -Wrestrict misreads
            // the latter once inlined into this lambda.
            const fs::path upper = (t.root / "d") += std::to_string(i);
            ++t.items;
            for (std::size_t j = 0; j < perTop; ++j) {
                const fs::path folder = (upper / "s") += std::to_string(j);
                fs::create_directories(folder);
                ++t.items;
                for (int k = 0; k < 10; ++k) {
                    std::ofstream(folder / ("file" + std::to_string(k) + ".txt")) << "content " << k;
                    ++t.items;
                }
            }
        }
        return t;
    }();
    return tree;
}

// A gzip stream of the bytes, stored without compression (which the scan never unpacks for
// these names anyway): header, stored deflate blocks, CRC-32 and size.
std::string Gzip(const std::string& bytes)
{
    static const auto table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t i = 0; i < 256; ++i) {
            std::uint32_t c = i;
            for (int k = 0; k < 8; ++k)
                c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[i] = c;
        }
        return t;
    }();
    std::uint32_t crc = 0xFFFFFFFFu;
    for (unsigned char b : bytes)
        crc = table[(crc ^ b) & 0xFF] ^ (crc >> 8);
    crc ^= 0xFFFFFFFFu;
    const auto le = [](std::string& out, std::uint32_t v, int n) {
        for (int i = 0; i < n; ++i)
            out += static_cast<char>((v >> (8 * i)) & 0xFF);
    };
    std::string out("\x1f\x8b\x08\x00\x00\x00\x00\x00\x00\x03", 10);
    std::size_t at = 0;
    do {
        const std::size_t n = std::min<std::size_t>(bytes.size() - at, 65535);
        out += static_cast<char>(at + n == bytes.size() ? 1 : 0);
        le(out, static_cast<std::uint32_t>(n), 2);
        le(out, static_cast<std::uint32_t>(~n & 0xFFFF), 2);
        out.append(bytes, at, n);
        at += n;
    } while (at < bytes.size());
    le(out, crc, 4);
    le(out, static_cast<std::uint32_t>(bytes.size()), 4);
    return out;
}

// The manual-shaped tree (see the top of the file).
const STree& ManTree()
{
    static const STree tree = [] {
        STree t;
        t.dir = fs::temp_directory_path() / ("qb_bench_scan_" + std::to_string(::getpid())); // one drive for both
        t.root = t.dir / "share";
        const std::size_t sections = 20;
        const std::size_t pages = std::max<std::size_t>(1, qbbench::Scaled(20000) / sections);
        const std::size_t packages = qbbench::Scaled(2000);
        t.items = 1;
        const auto write = [&t](const fs::path& file, const std::string& bytes) {
            std::ofstream(file, std::ios::binary) << bytes;
            ++t.items;
        };
        const fs::path man = t.root / "man";
        fs::create_directories(man);
        ++t.items;
        for (std::size_t s = 0; s < sections; ++s) {
            const std::string section = std::to_string(s % 8 + 1);
            const fs::path folder = man / (s < 8 ? "man" + section : "locale" + std::to_string(s) + "_man" + section);
            fs::create_directories(folder);
            ++t.items;
            for (std::size_t p = 0; p < pages; ++p) {
                const std::string name = "command" + std::to_string(p);
                write(folder / (name + "." + section + ".gz"),
                      Gzip(".TH " + name + " " + section + "\n.SH NAME\n" + name + " \\- does one thing\n" +
                           std::string(1500 + p % 700, 'x') + "\n"));
            }
        }
        const fs::path doc = t.root / "doc";
        fs::create_directories(doc);
        ++t.items;
        for (std::size_t p = 0; p < packages; ++p) {
            const fs::path folder = doc / ("package" + std::to_string(p));
            fs::create_directories(folder);
            ++t.items;
            write(folder / "copyright", "Copyright: someone\nLicense: some licence\n" + std::string(900 + p % 300, 'c'));
            write(folder / "README", "About package " + std::to_string(p) + "\n");
            write(folder / "changelog.Debian.gz", Gzip(std::string(2000 + p % 900, 'l')));
            write(folder / "NEWS.gz", Gzip(std::string(400 + p % 200, 'n')));
        }
        return t;
    }();
    return tree;
}

// Words of a made-up vocabulary of 20,000, as a text of `bytes` bytes (lines of about 70).
std::string Words(std::uint32_t seed, std::size_t bytes)
{
    std::string text;
    text.reserve(bytes + 16);
    std::uint32_t state = seed * 2654435761u + 1;
    std::size_t line = 0;
    while (text.size() < bytes) {
        state = state * 1664525u + 1013904223u;
        const std::string number = std::to_string((state >> 8) % 20000);
        text += 'w';
        text += number;
        line += number.size() + 2;
        text += line > 70 ? '\n' : ' ';
        if (line > 70)
            line = 0;
    }
    return text;
}

// The text tree (see the top of the file).
const STree& TextTree()
{
    static const STree tree = [] {
        STree t;
        t.dir = fs::temp_directory_path() / ("qb_bench_scan_" + std::to_string(::getpid())); // one drive for all
        t.root = t.dir / "text";
        const std::size_t packages = qbbench::Scaled(1000);
        t.items = 1;
        const auto write = [&t](const fs::path& file, const std::string& bytes) {
            std::ofstream(file, std::ios::binary) << bytes;
            ++t.items;
        };
        const auto page = [](std::uint32_t seed, std::size_t bytes) {
            return "<html><head><title>Page " + std::to_string(seed) + "</title></head><body><p>\n" + Words(seed, bytes) +
                   "\n</p></body></html>\n";
        };
        fs::create_directories(t.root);
        for (std::size_t p = 0; p < packages; ++p) {
            const fs::path folder = t.root / ("package" + std::to_string(p));
            fs::create_directories(folder);
            ++t.items;
            const auto seed = static_cast<std::uint32_t>(p * 4);
            write(folder / "README.txt", Words(seed, 1500 + p % 1000));
            write(folder / "notes.txt", Words(seed + 1, 500 + p % 300));
            write(folder / "index.html", page(seed + 2, 6000 + p % 4000));
        }
        const fs::path manuals = t.root / "manuals";
        fs::create_directories(manuals);
        ++t.items;
        write(manuals / "manual.html", page(1000000, qbbench::Scaled(3000000)));
        return t;
    }();
    return tree;
}

// Removes the tree at exit. It keeps its own copy of the path, so that it does not depend on
// the order in which the statics go (reading Tree() after it had gone left every tree behind).
struct SRemoveTree {
    fs::path dir;
    ~SRemoveTree()
    {
        std::error_code ignored;
        fs::remove_all(dir, ignored);
    }
};

void RunFind(const STree& tree)
{
    const std::string root = tree.root.string();
    const char* argv[] = {"find", root.c_str(), "-printf", "%s %T@ %p\\n", nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int rc = posix_spawnp(&pid, "find", &actions, nullptr, const_cast<char* const*>(argv), environ);
    posix_spawn_file_actions_destroy(&actions);
    VQVerify(rc == 0);
    int status = 0;
    ::waitpid(pid, &status, 0);
    VQVerify(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

double CpuMilliseconds(int who)
{
    rusage usage {};
    ::getrusage(who, &usage);
    return (static_cast<double>(usage.ru_utime.tv_sec) + static_cast<double>(usage.ru_stime.tv_sec)) * 1e3 +
           (static_cast<double>(usage.ru_utime.tv_usec) + static_cast<double>(usage.ru_stime.tv_usec)) / 1e3;
}

void ScanIntoNewCatalog(benchmark::State& state, const STree& tree, std::initializer_list<GUID> modules = {})
{
    qbbench::StartScanning(tree.dir);
    const fs::path catalogPath = tree.dir / "scan.vqdb";
    qbbench::ScanIntoNewCatalog(catalogPath, tree.root, modules); // warm
    const double threadStart = CpuMilliseconds(RUSAGE_THREAD);
    const double processStart = CpuMilliseconds(RUSAGE_SELF);
    for (auto _ : state)
        qbbench::ScanIntoNewCatalog(catalogPath, tree.root, modules);
    // The scan runs on this thread; the index workers and extractors beside it.
    state.counters["scan_thread_cpu_ms"] =
        benchmark::Counter(CpuMilliseconds(RUSAGE_THREAD) - threadStart, benchmark::Counter::kAvgIterations);
    state.counters["process_cpu_ms"] =
        benchmark::Counter(CpuMilliseconds(RUSAGE_SELF) - processStart, benchmark::Counter::kAvgIterations);
    rusage usage {};
    ::getrusage(RUSAGE_SELF, &usage);
    state.counters["items"] = static_cast<double>(tree.items);
    state.counters["items_per_s"] =
        benchmark::Counter(static_cast<double>(tree.items), benchmark::Counter::kIsIterationInvariantRate);
    state.counters["peak_rss_bytes_per_item"] =
        static_cast<double>(usage.ru_maxrss) * 1024.0 / static_cast<double>(tree.items);
}

void Find(benchmark::State& state, const STree& tree)
{
    RunFind(tree); // warm
    for (auto _ : state)
        RunFind(tree);
    state.counters["items_per_s"] =
        benchmark::Counter(static_cast<double>(tree.items), benchmark::Counter::kIsIterationInvariantRate);
}

void BM_FindOverTheSameTree(benchmark::State& state)
{
    static SRemoveTree cleanup{Tree().dir};
    Find(state, Tree());
}

void BM_ScanTreeIntoNewCatalog(benchmark::State& state)
{
    static SRemoveTree cleanup{Tree().dir};
    ScanIntoNewCatalog(state, Tree());
}

void BM_FindOverTheManShapedTree(benchmark::State& state)
{
    static SRemoveTree cleanup{ManTree().dir};
    Find(state, ManTree());
}

void BM_ScanManShapedTreeIntoNewCatalog(benchmark::State& state)
{
    static SRemoveTree cleanup{ManTree().dir};
    ScanIntoNewCatalog(state, ManTree());
}

void BM_FindOverTheTextTree(benchmark::State& state)
{
    static SRemoveTree cleanup{TextTree().dir};
    Find(state, TextTree());
}

void BM_ScanTextTreeWithContentsIntoNewCatalog(benchmark::State& state)
{
    static SRemoveTree cleanup{TextTree().dir};
    ScanIntoNewCatalog(state, TextTree(), {GUID_CM_ISFTIndex, GUID_CM_ISPreview});
}

// Answers every scan question "skip" and keeps the lines the scan log shows for them.
class CSkippingScanLog : public CVQCmdCallbackI {
public:
    void OnBreak() override {}
    LONG Notify(const SCmdCallbackInfo& info) override
    {
        if (info.kind != VQScan::kScanQuestionKind)
            return 0;
        VQScan::SScanErrorDisplay line;
        VQScan::FillScanErrorRecord(info, line);
        lines.push_back(L"File: " + line.itemPath + L", scan service: " + line.origin + L", error: " + line.message);
        return VQScan::kScanAnswerSkip;
    }
    std::vector<std::wstring> lines;
};

// The folder of QB_BENCH_SCAN_PATH (such as /usr) scanned as the program scans it, with the
// file-content index and the previews and the build tree's extractors (one per processor),
// against find over it. Run it alone (--benchmark_filter=Folder): its drive is the file
// system's root. Counters: the scan log's lines (the first ones go to standard error), the
// items catalogued and the processor time of the scan's own thread. QB_BENCH_KEEP_CATALOG
// names a file that receives the last scan's catalogue.
void BM_ScanOfAFolderAgainstFind(benchmark::State& state, const fs::path& folder)
{
    qbbench::StartScanning(fs::path());
    VQScan::Extractor::SetExtractorPool(std::make_shared<VQScan::Extractor::CExtractorPool>(VQScan::Extractor::SPoolOptions{
        .program = QB_EXTRACTOR_PROGRAM, .size = VQScan::Extractor::DefaultPoolSize()}));
    const fs::path catalogPath = fs::temp_directory_path() / ("qb_bench_scan_folder_" + std::to_string(::getpid()) + ".vqdb");
    const STree tree{fs::path(), folder, 0};
    const auto findSeconds = [&tree] {
        const auto start = std::chrono::steady_clock::now();
        RunFind(tree);
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    };
    std::size_t lines = 0;
    DWORD items = 0;
    double threadMs = 0;
    const auto scanSeconds = [&] {
        std::error_code ignored;
        fs::remove(catalogPath, ignored);
        const qbbench::SNewScanCatalog made = qbbench::NewScanCatalog(catalogPath, {GUID_CM_ISFTIndex, GUID_CM_ISPreview});
        auto log = std::make_shared<CSkippingScanLog>();
        VQScan::SScanParams params;
        params.status = std::make_shared<VQScan::CScanStat>();
        params.catalog = made.catalog;
        params.profile = made.profile;
        params.callback = log;
        const auto start = std::chrono::steady_clock::now();
        const double threadStart = CpuMilliseconds(RUSAGE_THREAD);
        std::uint64_t entry = 0;
        ThrowIfFailed(VQScan::CISScanner().ScanIS({qbwin::Utf8ToWide(folder.string())}, false, made.rootId, params, entry));
        ThrowIfFailed(made.catalog->Save());
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        threadMs = CpuMilliseconds(RUSAGE_THREAD) - threadStart;
        made.catalog->GetISModule()->GetISCount(items);
        ThrowIfFailed(made.catalog->Close());
        // QB_BENCH_KEEP_CATALOG: where the last scan's catalogue is kept, to compare builds.
        if (const char* keep = std::getenv("QB_BENCH_KEEP_CATALOG"); keep && *keep)
            fs::copy_file(catalogPath, keep, fs::copy_options::overwrite_existing, ignored);
        fs::remove(catalogPath, ignored);
        fs::remove(fs::path(catalogPath).concat("-journal"), ignored);
        if (lines == 0)
            for (std::size_t i = 0; i < std::min<std::size_t>(log->lines.size(), 40); ++i)
                std::fprintf(stderr, "%s\n", qbwin::WideToUtf8(log->lines[i]).c_str());
        lines = log->lines.size();
        return seconds;
    };
    findSeconds(); // warm
    scanSeconds();
    double find = 0;
    double scan = 0;
    double scanThread = 0;
    for (auto _ : state) {
        find += findSeconds();
        scan += scanSeconds();
        scanThread += threadMs;
    }
    state.counters["find_s"] = benchmark::Counter(find, benchmark::Counter::kAvgIterations);
    state.counters["scan_s"] = benchmark::Counter(scan, benchmark::Counter::kAvgIterations);
    // The scan's own thread, from the scan's start to the saved catalogue.
    state.counters["scan_thread_cpu_ms"] = benchmark::Counter(scanThread, benchmark::Counter::kAvgIterations);
    state.counters["ratio"] = find > 0 ? scan / find : 0;
    state.counters["log_lines"] = static_cast<double>(lines);
    state.counters["items"] = static_cast<double>(items);
    VQScan::Extractor::SetExtractorPool(nullptr);
}

[[maybe_unused]] const bool g_folderBenchmark = [] {
    if (const char* folder = std::getenv("QB_BENCH_SCAN_PATH"); folder && *folder)
        benchmark::RegisterBenchmark("BM_ScanOfAFolderAgainstFind", BM_ScanOfAFolderAgainstFind, fs::path(folder))
            ->Unit(benchmark::kMillisecond)
            ->Iterations(1)
            ->Repetitions(3);
    return true;
}();

} // namespace

BENCHMARK(BM_FindOverTheSameTree)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ScanTreeIntoNewCatalog)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FindOverTheManShapedTree)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ScanManShapedTreeIntoNewCatalog)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FindOverTheTextTree)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ScanTextTreeWithContentsIntoNewCatalog)->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK_MAIN();
