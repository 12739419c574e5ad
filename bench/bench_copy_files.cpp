// Copying catalogued files back to disk: 2,000 files of 500 MB in all (20 folders of 100),
// scanned into a catalogue once, then copied with the item-file copy (the folder item
// selected, so the files go below its name), against `cp -r` of the same folder in the
// same run. Both write into a fresh target folder each time (removed outside the timing)
// and both read a warm tree. The goal: the copy within 1.3 times cp's time.
//
// QB_BENCH_COPY_MB sets the total size in MB (default 500) for a shorter run; the files
// stay 2,000. Under QB_BENCH_SMOKE the tree shrinks a thousandfold.
#include "support/BenchScan.h"
#include "support/BenchSupport.h"

#include "services/commands/copy/CCmdCopyISFileImpl.h"
#include "services/commands/copy/CopyFileCodes.h"

#include "testsupport/services/CopyTestDoubles.h"

#include "core/uicontext/CVQUICntxBaseImpl.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

namespace {

namespace fs = std::filesystem;

// Removed with everything in it when the process ends (after the catalogue, made later).
struct STree {
    STree() = default;
    STree(const STree&) = delete;
    STree& operator=(const STree&) = delete;
    ~STree()
    {
        std::error_code ignored;
        fs::remove_all(dir, ignored);
    }
    fs::path dir;    // the drive
    fs::path root;   // the catalogued folder
    std::size_t files = 0;
    std::uint64_t bytes = 0;
};

std::uint64_t TotalBytes()
{
    const char* mb = std::getenv("QB_BENCH_COPY_MB");
    const std::size_t total = mb && *mb ? static_cast<std::size_t>(std::strtoull(mb, nullptr, 10)) : 500;
    return static_cast<std::uint64_t>(qbbench::Scaled(std::max<std::size_t>(1, total) << 20));
}

const STree& Tree()
{
    static STree tree;
    static const bool made = [] {
        STree& t = tree;
        t.dir = fs::temp_directory_path() / ("qb_bench_copy_" + std::to_string(::getpid()));
        t.root = t.dir / "tree";
        t.files = qbbench::Scaled(2000);
        const std::size_t perFile = static_cast<std::size_t>(TotalBytes() / t.files);
        std::string content(perFile, '\0');
        for (std::size_t i = 0; i < content.size(); ++i)
            content[i] = static_cast<char>('a' + (i * 7) % 26);
        for (std::size_t i = 0; i < t.files; ++i) {
            const fs::path folder = t.root / ("d" + std::to_string(i % 20));
            fs::create_directories(folder);
            std::ofstream(folder / ("file" + std::to_string(i) + ".bin"), std::ios::binary) << content;
            t.bytes += perFile;
        }
        return true;
    }();
    (void)made;
    return tree;
}

fs::path FreshTarget()
{
    const fs::path target = Tree().dir / "out";
    fs::remove_all(target);
    fs::create_directories(target);
    return target;
}

// The same inside the timing loop, where making it is not timed.
fs::path FreshTarget(benchmark::State& state)
{
    state.PauseTiming();
    const fs::path target = FreshTarget();
    state.ResumeTiming();
    return target;
}

// The catalogue of the tree, open for the run, and the catalogued folder's item.
struct SCatalogued {
    ~SCatalogued()
    {
        if (catalog)
            catalog->Close();
    }
    std::shared_ptr<CVQCatalog> catalog;
    CVQISPtr folder;
};

const SCatalogued& Catalogued()
{
    static const SCatalogued catalogued = [] {
        qbbench::StartScanning(Tree().dir);
        const fs::path path = Tree().dir / "copy.vqdb";
        qbbench::ScanIntoNewCatalog(path, Tree().root);
        SCatalogued c;
        ThrowIfFailed(CVQCatalog::Open(qbwin::Utf8ToWide(path.string()), c.catalog));
        ULONGLONG rootId = 0;
        ThrowIfFailed(c.catalog->GetISModule()->GetRootEntry(CVQCatalog::kRootKindDiscs, nullptr, &rootId));
        CVQISPtr root;
        ThrowIfFailed(c.catalog->GetISModule()->GetIS(rootId, root));
        VQVerify(root->GetChildIDs().size() == 1);
        ThrowIfFailed(c.catalog->GetISModule()->GetIS(root->GetChildIDs().front(), c.folder));
        return c;
    }();
    return catalogued;
}

void CopyCatalogued(const fs::path& target)
{
    CVQISCol items;
    items.Add(Catalogued().folder);
    copytest::CErrorSinkDouble sink; // a fresh target: any question is a fault
    const auto copy =
        std::make_shared<CCmdCopyISFileImpl>(items, qbwin::Utf8ToWide(target.string()), nullptr, &sink, 0);
    VQVerify(copy->Execute(std::make_shared<CVQUICntxBaseImpl>()));
    VQVerify(sink.asked.empty());
}

void RunCp(const fs::path& target)
{
    const std::string source = Tree().root.string();
    const std::string to = target.string();
    const char* argv[] = {"cp", "-r", source.c_str(), to.c_str(), nullptr};
    pid_t pid = 0;
    VQVerify(posix_spawnp(&pid, "cp", nullptr, nullptr, const_cast<char* const*>(argv), environ) == 0);
    int status = 0;
    ::waitpid(pid, &status, 0);
    VQVerify(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

void SetCounters(benchmark::State& state)
{
    state.counters["files"] = static_cast<double>(Tree().files);
    state.counters["bytes_per_s"] = benchmark::Counter(static_cast<double>(Tree().bytes),
                                                       benchmark::Counter::kIsIterationInvariantRate);
}

void BM_CpOfTheTree(benchmark::State& state)
{
    RunCp(FreshTarget()); // warm
    for (auto _ : state)
        RunCp(FreshTarget(state));
    SetCounters(state);
}

void BM_ItemFileCopyOfTheTree(benchmark::State& state)
{
    static copytest::CScopedNoUIFactory factory;
    Catalogued();
    CopyCatalogued(FreshTarget()); // warm
    for (auto _ : state)
        CopyCatalogued(FreshTarget(state));
    SetCounters(state);
}

} // namespace

BENCHMARK(BM_CpOfTheTree)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_ItemFileCopyOfTheTree)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

BENCHMARK_MAIN();
