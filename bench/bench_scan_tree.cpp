// Scanning a folder tree into a new catalogue with the default profile and saving it,
// against `find <root> -printf '%s %T@ %p\n'` over the same tree in the same run. Both are
// warm: each runs once untimed before it is measured. The goal is at most twice find's
// time. Sizes: 100,000 files in 10,000 folders (a thousandth under QB_BENCH_SMOKE).
//
// Counters: items per second of the scan, and the peak resident memory of the process per
// scanned item (after the scan; the tree's making holds little).
#include "support/BenchScan.h"
#include "support/BenchSupport.h"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <spawn.h>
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
            const fs::path upper = t.root / ("d" + std::to_string(i));
            ++t.items;
            for (std::size_t j = 0; j < perTop; ++j) {
                const fs::path folder = upper / ("s" + std::to_string(j));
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

void RunFind()
{
    const std::string root = Tree().root.string();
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

void BM_ScanTreeIntoNewCatalog(benchmark::State& state)
{
    static SRemoveTree cleanup{Tree().dir};
    qbbench::StartScanning(Tree().dir);
    const STree& tree = Tree();
    const fs::path catalogPath = tree.dir / "scan.vqdb";
    qbbench::ScanIntoNewCatalog(catalogPath, tree.root); // warm
    for (auto _ : state)
        qbbench::ScanIntoNewCatalog(catalogPath, tree.root);
    rusage usage {};
    ::getrusage(RUSAGE_SELF, &usage);
    state.counters["items"] = static_cast<double>(tree.items);
    state.counters["items_per_s"] =
        benchmark::Counter(static_cast<double>(tree.items), benchmark::Counter::kIsIterationInvariantRate);
    state.counters["peak_rss_bytes_per_item"] =
        static_cast<double>(usage.ru_maxrss) * 1024.0 / static_cast<double>(tree.items);
}

void BM_FindOverTheSameTree(benchmark::State& state)
{
    static SRemoveTree cleanup{Tree().dir};
    const STree& tree = Tree();
    RunFind(); // warm
    for (auto _ : state)
        RunFind();
    state.counters["items_per_s"] =
        benchmark::Counter(static_cast<double>(tree.items), benchmark::Counter::kIsIterationInvariantRate);
}

} // namespace

BENCHMARK(BM_FindOverTheSameTree)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ScanTreeIntoNewCatalog)->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK_MAIN();
