// Walking a catalogue-sized item tree: a breadth-first walk over 1,000 folders of 1,000
// files (the file-copy and export commands walk subtrees this way) and the same walk
// through a collection cursor and a key-set cursor over a filtering cursor (the report's
// data set). Items come from an items module that hands them out by id, as its cache does.

#include "bench/support/BenchItemsModule.h"
#include "bench/support/BenchSupport.h"
#include "model/cursors/CVQISCursorColImpl.h"
#include "model/cursors/CVQISCursorFltWrapImpl.h"
#include "model/cursors/CVQISCursorKeySetImpl.h"
#include "model/filters/CVQISFilterNullImpl.h"
#include "model/item/CVQISImplEx.h"
#include "model/walkers/CVQHorISTreeWalkerImpl.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

const std::size_t kFolders = qbbench::Scaled(1000);
const std::size_t kFilesPerFolder = qbbench::Scaled(1000);

struct STree {
    std::shared_ptr<qbbench::CItemsModule> module = std::make_shared<qbbench::CItemsModule>();
    CVQISPtr root;

    STree()
    {
        module->items.reserve(1 + kFolders * (1 + kFilesPerFolder));
        auto make = [&](ULONGLONG parent) {
            auto item = std::make_shared<CVQISImplEx>();
            item->SetID(module->items.size() + 1);
            item->SetModule(module);
            item->SetParentID(parent);
            module->items.push_back(item);
            return item;
        };
        auto top = make(0);
        ISIDArray folderIds;
        for (std::size_t f = 0; f < kFolders; ++f) {
            auto folder = make(top->GetID());
            folderIds.push_back(folder->GetID());
            ISIDArray fileIds;
            for (std::size_t i = 0; i < kFilesPerFolder; ++i)
                fileIds.push_back(make(folder->GetID())->GetID());
            folder->SetChildIDs(fileIds);
        }
        top->SetChildIDs(folderIds);
        root = top;
    }
};

STree& Tree()
{
    static STree tree;
    return tree;
}

void BM_WalkSubtree(benchmark::State& state)
{
    STree& tree = Tree();
    CVQHorISTreeWalkerImpl walker;
    for (auto _ : state) {
        std::size_t count = 0;
        walker.Start(tree.root, true);
        while (walker.GetNext())
            ++count;
        benchmark::DoNotOptimize(count);
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * (tree.module->items.size() - 1)));
}
BENCHMARK(BM_WalkSubtree)->Unit(benchmark::kMillisecond);

void BM_KeySetOverFilteredWalk(benchmark::State& state)
{
    STree& tree = Tree();
    auto col = std::make_shared<CVQISCol>();
    col->Add(tree.root);
    for (auto _ : state) {
        auto walk = std::make_shared<CVQISCursorColImpl>(col, true);
        auto filtered = std::make_shared<CVQISCursorFltWrapImpl>(walk, std::make_shared<CVQISFilterNullImpl>());
        CVQISCursorKeySetImpl keys(filtered, tree.module);
        std::size_t count = 0;
        for (HRESULT hr = keys.MoveFirst(); SUCCEEDED(hr); hr = keys.MoveNext())
            ++count;
        // And back over what it collected, without the source.
        while (SUCCEEDED(keys.MovePrev()))
            ++count;
        benchmark::DoNotOptimize(count);
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * tree.module->items.size()));
}
BENCHMARK(BM_KeySetOverFilteredWalk)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
