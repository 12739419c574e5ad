// Deleting what catalogue modules keep per item when many items are deleted at once (a disc
// of 100,000 files): the bookmark links and reading-session entries of the items go in
// statements over id lists within the length limit, against one statement per item.
// Each run deletes from a table of twice as many rows, half of them the deleted items'.

#include "bench/support/BenchSupport.h"
#include "catalog/items/IdListStatements.h"
#include "database/interfaces/SqlHelpers.h"
#include "database/sqlite/CDBEngineSQLiteImpl.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <unistd.h>

namespace {

void Check(HRESULT hr, const char* what)
{
    if (FAILED(hr))
        throw std::runtime_error(what);
}

struct SFixture {
    RKDB::CDBEngineSQLiteImpl engine;
    std::shared_ptr<RKDB::CConnectionI> connection;
    std::vector<ULONGLONG> deleted;
};

// A table of links: rows 1..2n, each item linked once; the odd ids are deleted.
void Fill(SFixture& f, std::size_t items)
{
    const auto path = std::filesystem::temp_directory_path() / ("qb_bench_deletes_" + std::to_string(getpid()) + ".db");
    std::filesystem::remove(path);
    f.connection = f.engine.CreateConnection();
    Check(f.connection->Create(path.wstring()), "create");
    Check(RKDB::ExecuteSQL(*f.connection, L"CREATE TABLE links (ID_ISBkmFolder BIGINT, ID_IS INTEGER)"), "table");
    Check(RKDB::ExecuteSQL(*f.connection, L"CREATE INDEX IDX_IS ON links (ID_IS)"), "index");
    Check(f.connection->BeginTransaction(RKDB::kTransExclusive, L""), "begin");
    Check(RKDB::ExecuteSQL(*f.connection, L"WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " +
                                              std::to_wstring(2 * items) +
                                              L") INSERT INTO links SELECT 7, i FROM n"),
          "rows");
    f.deleted.clear();
    for (std::size_t i = 1; i <= 2 * items; i += 2)
        f.deleted.push_back(i);
    std::filesystem::remove(path); // the open connection keeps the file
}

void BM_DeleteInIdLists(benchmark::State& state)
{
    const std::size_t items = qbbench::Scaled(static_cast<std::size_t>(state.range(0)));
    SFixture f;
    Fill(f, items);
    for (auto _ : state) {
        Check(f.connection->BeginTransaction(RKDB::kTransExclusive, L"run"), "savepoint");
        Check(ExecuteForIdBatches(*f.connection, L"delete from links where ID_IS in (", L")", f.deleted), "delete");
        state.PauseTiming();
        Check(f.connection->Rollback(L"run"), "rollback");
        state.ResumeTiming();
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * items));
}

void BM_DeleteOneStatementPerItem(benchmark::State& state)
{
    const std::size_t items = qbbench::Scaled(static_cast<std::size_t>(state.range(0)));
    SFixture f;
    Fill(f, items);
    for (auto _ : state) {
        Check(f.connection->BeginTransaction(RKDB::kTransExclusive, L"run"), "savepoint");
        for (ULONGLONG id : f.deleted)
            Check(RKDB::ExecuteSQL(*f.connection, L"delete from links where ID_IS=" + std::to_wstring(id)), "delete");
        state.PauseTiming();
        Check(f.connection->Rollback(L"run"), "rollback");
        state.ResumeTiming();
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * items));
}

BENCHMARK(BM_DeleteInIdLists)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DeleteOneStatementPerItem)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
