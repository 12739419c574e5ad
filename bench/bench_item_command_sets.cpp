// The item commands of a context menu for a large selection of files of one scanned disc,
// on a real catalogue: the time per selected item should not grow with the selection (the
// update is judged once for the whole selection, each item's own commands once per item).

#include "bench/support/BenchScan.h"
#include "bench/support/BenchSupport.h"

#include "app/commands/CVQCmdSetBuilderISImpl.h"
#include "app/commands/VQItemCommandTables.h"
#include "model/helpers/ISTreeHelpers.h"

#include <benchmark/benchmark.h>

#include <fstream>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

const std::size_t kFiles = qbbench::Scaled(20000);

struct SDisc {
    fs::path dir;
    std::shared_ptr<CVQCatalog> catalog;
    std::vector<CVQISPtr> files;

    SDisc()
    {
        dir = fs::temp_directory_path() / ("qb_bench_itemcmds_" + std::to_string(::getpid()));
        const fs::path folder = dir / "disc" / "files";
        fs::create_directories(folder);
        for (std::size_t i = 0; i < kFiles; ++i)
            std::ofstream(folder / ("f" + std::to_string(i) + ".txt")) << i;
        qbbench::StartScanning(dir);
        const fs::path path = dir / "cmds.vqdb";
        qbbench::ScanIntoNewCatalog(path, dir / "disc");
        ThrowIfFailed(CVQCatalog::Open(qbwin::Utf8ToWide(path.string()), catalog));

        // The scan's entry is the drive; the files lie below its "disc" and "files".
        ULONGLONG rootId = 0;
        ThrowIfFailed(catalog->GetISModule()->GetRootEntry(CVQCatalog::kRootKindDiscs, nullptr, &rootId));
        CVQISPtr item;
        ThrowIfFailed(catalog->GetISModule()->GetIS(rootId, item));
        VQVerify(item->GetChildIDs().size() == 1);
        ThrowIfFailed(catalog->GetISModule()->GetIS(item->GetChildIDs().front(), item));
        for (const wchar_t* name : {L"disc", L"files"})
            VQVerify(FindISChildByName(item, name, &item));
        for (ULONGLONG id : item->GetChildIDs()) {
            CVQISPtr file;
            ThrowIfFailed(catalog->GetISModule()->GetIS(id, file));
            files.push_back(file);
        }
        VQVerify(files.size() == kFiles);
    }
    ~SDisc()
    {
        catalog->Close();
        std::error_code ignored;
        fs::remove_all(dir, ignored);
    }
};

SDisc& Disc()
{
    static SDisc disc;
    return disc;
}

void BM_ItemCommandSetOfFiles(benchmark::State& state)
{
    SDisc& disc = Disc();
    const auto count = static_cast<std::size_t>(state.range(0));
    auto selection = std::make_shared<CVQISCol>();
    for (std::size_t i = 0; i < count; ++i)
        selection->Add(disc.files[i]);
    const auto info = CreateItemCommandsInfo();
    for (auto _ : state) {
        CVQCmdSetBuilderISImpl builder(selection);
        RKUIMFC::CAppCommandSet set;
        VQVerify(builder.BuildCommandSet(*info, set));
        benchmark::DoNotOptimize(set.data());
    }
    state.SetComplexityN(state.range(0));
    state.counters["items_per_s"] =
        benchmark::Counter(static_cast<double>(count), benchmark::Counter::kIsIterationInvariantRate);
}

} // namespace

BENCHMARK(BM_ItemCommandSetOfFiles)
    ->Arg(static_cast<std::int64_t>(std::max<std::size_t>(1, kFiles / 20)))
    ->Arg(static_cast<std::int64_t>(std::max<std::size_t>(1, kFiles / 4)))
    ->Arg(static_cast<std::int64_t>(kFiles))
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

BENCHMARK_MAIN();
