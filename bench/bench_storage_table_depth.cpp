// The storage tree of a catalogue as a chain of nested sub-storages: walking it and deleting
// it must cost time linear in the number of rows (per level: a look-up and a listing), not in
// the square of the depth.
#include "bench/support/BenchSupport.h"
#include "database/interfaces/CCommandI.h"
#include "database/sqlite/CDBEngineSQLiteImpl.h"
#include "database/streams/CStgAFSTreeNode.h"
#include "database/streams/CStgEnum.h"
#include "database/streams/CStgTreeWalker.h"
#include "database/tablestorage/CStorageImpl.h"

#include <benchmark/benchmark.h>

#include <stdexcept>
#include <string>

namespace {

// Builds an in-memory SQLite table holding one long chain of nested storages, then times two ways
// of walking it and one way of deleting it. The connection and the root storage travel together,
// because an in-memory database is gone once its connection closes. The two walks leave the chain
// as it is and so build it once before the timed loop; the deletion uses its chain up and builds a
// new one each round. All three report rows per second, so linear cost shows as a rate that stays
// level while the depth grows.
struct SChain {
    std::shared_ptr<RKDB::CConnectionI> connection;
    std::shared_ptr<CVQStorageI> root;
};

// depth nested sub-storages "d" below the root, made in one statement.
SChain MakeChain(long depth)
{
    SChain chain;
    chain.connection = RKDB::CDBEngineSQLiteImpl().CreateConnection();
    // An in-memory database starts empty, so the storage has to be opened before the insert below
    // can find tblCMStorage.
    if (chain.connection->Open(L":memory:") != S_OK ||
        RKDB::OpenTableStorage(chain.connection, L"tblCMStorage", false, chain.root) != S_OK)
        throw std::runtime_error("cannot open the storage table");
    auto command = chain.connection->CreateCommand();
    // Each row's parent is the row before it: depth 3 gives (1,0), (2,1), (3,2), with parent 0
    // putting row 1 directly below the root. The first row comes from the plain "select 1", so
    // even a depth of 0 would insert one row.
    command->SetText(L"with recursive c(i) as (select 1 union all select i+1 from c where i<" + std::to_wstring(depth) +
                     L") insert into tblCMStorage(rowid,ID_Parent,STR_Title,NUM_Attrs) select i, i-1, 'd', 1 from c");
    if (command->Execute() != S_OK)
        throw std::runtime_error("cannot fill the storage table");
    return chain;
}

void BM_WalkChain(benchmark::State& state)
{
    const long depth = static_cast<long>(qbbench::Scaled(static_cast<std::size_t>(state.range(0))));
    SChain chain = MakeChain(depth);
    for (auto _ : state) {
        StgEnumHlpr::CStgAFSTreeNodeValue value;
        value.isStorage = 1;
        value.storage = chain.root;
        StgEnumHlpr::CStgAFSTreeNode root(value, nullptr, 0);
        StgEnumHlpr::CStgTreeWalker walker(root);
        long steps = 0;
        for (; !walker.IsDone(); walker.Advance())
            ++steps;
        benchmark::DoNotOptimize(steps);
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * depth);
}
BENCHMARK(BM_WalkChain)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// The walk as its callers see it: every element with the folder path that leads to it.
void BM_EnumChain(benchmark::State& state)
{
    const long depth = static_cast<long>(qbbench::Scaled(static_cast<std::size_t>(state.range(0))));
    SChain chain = MakeChain(depth);
    for (auto _ : state) {
        StgEnumHlpr::CStgEnum walk(chain.root);
        std::wstring name;
        std::wstring folderPath;
        LONG kind = 0;
        std::shared_ptr<CVQStorageI> containing;
        long steps = 0;
        // Any result other than S_OK ends the loop, a failure as well as the normal end; comparing
        // the count with depth afterwards tells the two apart.
        while (walk.Next(name, folderPath, kind, containing) == S_OK)
            ++steps;
        if (steps != depth)
            state.SkipWithError("the walk missed elements");
        benchmark::DoNotOptimize(steps);
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * depth);
}
BENCHMARK(BM_EnumChain)->Arg(5000)->Arg(10000)->Arg(20000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_DeleteChain(benchmark::State& state)
{
    const long depth = static_cast<long>(qbbench::Scaled(static_cast<std::size_t>(state.range(0))));
    for (auto _ : state) {
        state.PauseTiming();
        SChain chain = MakeChain(depth);
        state.ResumeTiming();
        // Every row is titled "d", but just the topmost one is a direct child of the root, so this
        // one call has to take the whole chain with it.
        if (chain.root->DeleteElement(L"d") != S_OK)
            state.SkipWithError("delete failed");
        state.PauseTiming();
        // Released and closed by hand while the clock is stopped; left to the destructor of chain,
        // this would run after ResumeTiming and count as deletion time.
        chain.root.reset();
        chain.connection->Close();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * depth);
}
BENCHMARK(BM_DeleteChain)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
