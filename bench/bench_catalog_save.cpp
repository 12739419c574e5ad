// Opening a catalogue, changing one value, saving and closing it, against the same cycle in
// raw SQLite (open, BEGIN EXCLUSIVE, one write, COMMIT, close), on files holding 10,000 and
// 1,000,000 item rows. The catalogue's cycle must not grow with the file. And the price of the
// component check's look at the file's pages (SQLite's integrity check): an open with it against
// an open without it.

#include "bench/support/BenchCatalogModules.h"
#include "bench/support/BenchSupport.h"
#include "catalog/appstorage/CVQCatModuleAppStgI.h"
#include "catalog/module/CCMFactoryI.h"
#include "catalog/module/CVQCatModuleFileCheckI.h"
#include "catalog/catalog/CVQCatalog.h"
#include "catalog/module/CatalogGuids.h"
#include "catalog/catalog/CatFileLayer.h"
#include "catalog/items/CCMFactoryISBaseImpl.h"
#include "catalog/registry/CCatalogRegistry.h"
#include "catalog/startup/CatalogStartup.h"
#include "catalog/repair/CatalogRepair.h"
#include "catalog/schema/CatalogTableDescs.h"
#include "core/errors/VQError.h"
#include "core/resources/VQResources.h"
#include "database/sqlite/SQLiteFileCheck.h"
#include "platform/win/StrConv.h"
#include "scan/startup/CoreObjectsStartup.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <map>
#include <stdexcept>
#include <string>
#include <unistd.h>

namespace {

void Check(bool ok, const char* what)
{
    if (!ok)
        throw std::runtime_error(what);
}

// The base modules hold nothing here: the cycle measured is the catalogue's own.
using qbbench::CIdleFactory;

void RegisterFactories()
{
    RegisterCatalogObjects();
    // The registered attribute-search module keeps a real index: an idle one takes its place
    // (its check is measured on a real index in bench_fulltext).
    CCatalogRegistry::Instance().UnregisterModuleFactory(GUID_CM_ISAttrSrch);
    for (const GUID& g : {GUID_CM_ISBase, GUID_CM_ISCtg, GUID_CM_ISAttrSrch})
        CCatalogRegistry::Instance().RegisterModuleFactory(g, std::make_shared<CIdleFactory>());
}

std::string FilePath(std::size_t rows)
{
    return (std::filesystem::temp_directory_path() /
            ("qb_bench_catalog_" + std::to_string(rows) + "_" + std::to_string(getpid()) + ".vqdb"))
        .string();
}

// A catalogue file with the item table filled by raw SQL, made once per size.
const std::string& CatalogueFile(std::size_t rows)
{
    static std::map<std::size_t, std::string> made;
    auto it = made.find(rows);
    if (it != made.end())
        return it->second;
    const std::string path = FilePath(rows);
    std::filesystem::remove(path);
    {
        SCatFileInfo info;
        CatFileOpenOrCreate(std::wstring(path.begin(), path.end()), info, true);
        info.fileMgr->FinishCreate();
        Check(SUCCEEDED(info.workspace->Save()) && SUCCEEDED(info.fileMgr->Commit()), "create");
    }
    sqlite3* db = nullptr;
    Check(sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK, "open");
    Check(sqlite3_exec(db,
                       "CREATE TABLE tblISData ( ID_IS BIGINT PRIMARY KEY , ID_Parent BIGINT , BIN_ISPD BINARY , "
                       "STR_AccCode VARCHAR , BIN_AttrData BINARY , BIN_Children BINARY ); BEGIN",
                       nullptr, nullptr, nullptr) == SQLITE_OK,
          "table");
    sqlite3_stmt* insert = nullptr;
    Check(sqlite3_prepare_v2(db, "INSERT INTO tblISData VALUES (?, ?, ?, 'AccFS', ?, NULL)", -1, &insert, nullptr) ==
              SQLITE_OK,
          "prepare");
    unsigned char ispd[16] = {}, attrs[96] = {};
    for (std::size_t row = 1; row <= rows; ++row) {
        attrs[row % sizeof attrs] = static_cast<unsigned char>(row);
        sqlite3_reset(insert);
        sqlite3_bind_int64(insert, 1, static_cast<sqlite3_int64>(row));
        sqlite3_bind_int64(insert, 2, static_cast<sqlite3_int64>(row / 20));
        sqlite3_bind_blob(insert, 3, ispd, sizeof ispd, SQLITE_STATIC);
        sqlite3_bind_blob(insert, 4, attrs, sizeof attrs, SQLITE_STATIC);
        Check(sqlite3_step(insert) == SQLITE_DONE, "insert");
    }
    sqlite3_finalize(insert);
    Check(sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK, "commit");
    sqlite3_close_v2(db);
    return made[rows] = path;
}

void BM_CatalogueOpenChangeSaveClose(benchmark::State& state)
{
    RegisterFactories();
    const std::string& file = CatalogueFile(qbbench::Scaled(static_cast<std::size_t>(state.range(0))));
    const std::wstring path(file.begin(), file.end());
    int n = 0;
    for (auto _ : state) {
        std::shared_ptr<CVQCatalog> catalog;
        Check(CVQCatalog::Open(path, catalog) == S_OK, "open");
        Check(catalog->LoadModule(GUID_CM_AppStg) == S_OK, "module");
        CVQCatModulePtr module;
        catalog->GetModule(GUID_CM_AppStg, &module);
        auto appStg = VQQueryInterface<CVQCatModuleAppStgI>(module, IID_CVQCatModuleAppStgI);
        std::shared_ptr<CVQStorageI> storage;
        std::shared_ptr<CVQFileI> value;
        Check(SUCCEEDED(appStg->OpenStorage(L"bench", storage)) &&
                  SUCCEEDED(storage->CreateFile(L"value", VQSTG_ACCESS_WRITE, VQSTG_CREATE_ALWAYS, value)) &&
                  SUCCEEDED(value->Write(&++n, sizeof n, nullptr)),
              "change");
        value.reset();
        storage.reset();
        Check(catalog->Save() == S_OK, "save");
        Check(catalog->Close() == S_OK, "close");
    }
}

// arg 1: the open followed by the component check (the file's pages, the items' tree).
// arg 2: the same with the pages read on a worker, as the program opens a catalogue (in the
// large file the items' tree is checked there too): the time until the catalogue is usable
// (the close, which waits for the worker, is not counted).
void BM_CatalogueOpenClose(benchmark::State& state)
{
    RegisterFactories();
    const std::string& file = CatalogueFile(qbbench::Scaled(static_cast<std::size_t>(state.range(0))));
    const std::wstring path(file.begin(), file.end());
    const bool check = state.range(1) != 0;
    const bool pagesOnWorker = state.range(1) == 2;
    for (auto _ : state) {
        std::shared_ptr<CVQCatalog> catalog;
        Check(CVQCatalog::Open(path, catalog) == S_OK, "open");
        if (pagesOnWorker)
            Check(catalog->StartFileCheck() == S_OK, "start the file check");
        if (check) {
            std::vector<SRepairProblem> problems;
            // The rows here have no child lists: the items check reports them, after the
            // same work as on a sound tree.
            if (FAILED(CheckCatalogForRepair(*catalog, problems))) {
                state.SkipWithError("the check failed");
                break;
            }
        }
        if (pagesOnWorker)
            state.PauseTiming();
        Check(catalog->Close() == S_OK, "close");
        if (pagesOnWorker)
            state.ResumeTiming();
    }
}

// The open as the program runs it: the modules it adds to every catalogue (notes, media
// readers, previews, document contents, bookmarks) loaded; arg 1: then the file check
// started on a worker and the component check (every module's own, the notes', previews'
// and document contents' indexes among them, on the worker in a large file; here they are
// empty). The worker reads the whole file, which leaves the processor's caches cold for
// the next open: the open without the checks reads the file the same way between its
// rounds (untimed), so that the two differ only by the checks. Counters: the microseconds
// of each step of a round.
void BM_CatalogueOpenAsTheProgram(benchmark::State& state)
{
    // The objects the program registers at its start (the modules' index fields among them).
    static const bool started = (SetRCDllFolder(QB_DATA_DIR L"/rcdll"), InitCoreObjects(nullptr));
    Check(started, "start-up");
    RegisterFactories();
    const std::string& file = CatalogueFile(qbbench::Scaled(static_cast<std::size_t>(state.range(0))));
    const std::wstring path(file.begin(), file.end());
    const bool check = state.range(1) != 0;
    using Clock = std::chrono::steady_clock;
    const auto micros = [](Clock::time_point from, Clock::time_point to) {
        return std::chrono::duration<double, std::micro>(to - from).count();
    };
    double open = 0, modules = 0, start = 0, components = 0;
    for (auto _ : state) {
        std::shared_ptr<CVQCatalog> catalog;
        const auto t0 = Clock::now();
        const HRESULT opened = CVQCatalog::Open(path, catalog);
        if (opened != S_OK) {
            state.SkipWithError(qbwin::WideToUtf8(L"open: " + CVQErrorGlobal::Snapshot().GetDescription()).c_str());
            break;
        }
        const auto t1 = Clock::now();
        for (const GUID* module : {&GUID_CM_AppStg, &GUID_CM_ISNotes, &GUID_CM_ISMediaReader, &GUID_CM_ISPreview,
                                   &GUID_CM_ISFTIndex, &GUID_CM_ISBkmFolders})
            if (catalog->LoadModule(*module) != S_OK)
                throw std::runtime_error(qbwin::WideToUtf8(L"optional module: " + CVQErrorGlobal::Snapshot().GetDescription()));
        const auto t2 = Clock::now();
        open += micros(t0, t1);
        modules += micros(t1, t2);
        if (check) {
            Check(catalog->StartFileCheck() == S_OK, "start the file check");
            const auto t3 = Clock::now();
            std::vector<SRepairProblem> problems;
            if (FAILED(CheckCatalogForRepair(*catalog, problems))) {
                state.SkipWithError("the check failed");
                break;
            }
            start += micros(t2, t3);
            components += micros(t3, Clock::now());
        }
        state.PauseTiming();
        if (!check) {
            std::wstring said;
            RKDB::IntegrityCheckDatabaseFile(path, said);
        }
        Check(catalog->Close() == S_OK, "close");
        state.ResumeTiming();
    }
    const double rounds = std::max<double>(1, static_cast<double>(state.iterations()));
    state.counters["us_open"] = open / rounds;
    state.counters["us_modules"] = modules / rounds;
    state.counters["us_start_check"] = start / rounds;
    state.counters["us_component_check"] = components / rounds;
}

// The item tree's check as the file check's worker runs it on a large file: every row's
// parent and child list read over a read-only connection of its own, then the tree walked.
// The rows here have no child lists: the check reports them, after the same work as on a
// sound tree.
void BM_ItemTreeFileCheck(benchmark::State& state)
{
    RegisterFactories();
    // The real items module, for its check; the others stay idle.
    auto& registry = CCatalogRegistry::Instance();
    registry.UnregisterModuleFactory(GUID_CM_ISBase);
    registry.RegisterModuleFactory(GUID_CM_ISBase, std::make_shared<CCMFactoryISBaseImpl>());
    const std::string& file = CatalogueFile(qbbench::Scaled(static_cast<std::size_t>(state.range(0))));
    const std::wstring path(file.begin(), file.end());
    std::shared_ptr<CVQCatalog> catalog;
    const HRESULT opened = CVQCatalog::Open(path, catalog);
    registry.UnregisterModuleFactory(GUID_CM_ISBase);
    registry.RegisterModuleFactory(GUID_CM_ISBase, std::make_shared<CIdleFactory>());
    if (opened != S_OK) {
        state.SkipWithError(qbwin::WideToUtf8(L"open: " + CVQErrorGlobal::Snapshot().GetDescription()).c_str());
        return;
    }
    // The module's own tables (the root entries) written once into the file.
    catalog->Save();
    CVQCatModulePtr items;
    catalog->GetModule(GUID_CM_ISBase, &items);
    auto alone = VQQueryInterface<CVQCatModuleFileCheckI>(items, IID_CVQCatModuleFileCheckI);
    const auto check = alone ? alone->PrepareFileCheck() : nullptr;
    catalog->Close();
    if (!check) {
        state.SkipWithError("no check for the worker");
        return;
    }
    const std::atomic<bool> goOn{false};
    for (auto _ : state) {
        RKDB::CConnectionPtr connection;
        Check(SUCCEEDED(RKDB::OpenDatabaseFileAsOnDisk(path, connection)), "connection");
        SRepairProblem problem;
        if (FAILED(check(connection, goOn, problem))) {
            state.SkipWithError(qbwin::WideToUtf8(L"check: " + CVQErrorGlobal::Snapshot().GetDescription()).c_str());
            return;
        }
    }
}

// SQLite's own checks of the whole file over a read-only handle, as the file check's worker
// runs them: arg 1 = 0, the quick check (pages and rows); 1, the integrity check (the same,
// and every index compared with its table).
void BM_FilePragmaCheck(benchmark::State& state)
{
    const std::string& path = CatalogueFile(qbbench::Scaled(static_cast<std::size_t>(state.range(0))));
    const char* const sql = state.range(1) ? "pragma integrity_check(10)" : "pragma quick_check(10)";
    for (auto _ : state) {
        sqlite3* db = nullptr;
        Check(sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK, "open");
        sqlite3_stmt* check = nullptr;
        Check(sqlite3_prepare_v2(db, sql, -1, &check, nullptr) == SQLITE_OK, "prepare");
        Check(sqlite3_step(check) == SQLITE_ROW &&
                  std::string(reinterpret_cast<const char*>(sqlite3_column_text(check, 0))) == "ok",
              "check");
        sqlite3_finalize(check);
        sqlite3_close_v2(db);
    }
}

void BM_RawOpenWriteCommitClose(benchmark::State& state)
{
    const std::string& path = CatalogueFile(qbbench::Scaled(static_cast<std::size_t>(state.range(0))));
    int n = 0;
    for (auto _ : state) {
        sqlite3* db = nullptr;
        Check(sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK, "open");
        Check(sqlite3_exec(db, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr) == SQLITE_OK, "begin");
        sqlite3_stmt* write = nullptr;
        Check(sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO tblSettings (rowid, STR_Name, BIN_Value) VALUES (1000, "
                                     "'BenchValue', ?)",
                                 -1, &write, nullptr) == SQLITE_OK,
              "prepare");
        ++n;
        sqlite3_bind_blob(write, 1, &n, sizeof n, SQLITE_STATIC);
        Check(sqlite3_step(write) == SQLITE_DONE, "write");
        sqlite3_finalize(write);
        Check(sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK, "commit");
        sqlite3_close_v2(db);
    }
}

void RemoveFiles()
{
    for (std::size_t rows : {qbbench::Scaled(10000), qbbench::Scaled(1000000)})
        std::filesystem::remove(FilePath(rows));
}

} // namespace

BENCHMARK(BM_RawOpenWriteCommitClose)->Arg(10000)->Arg(1000000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CatalogueOpenChangeSaveClose)->Arg(10000)->Arg(1000000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CatalogueOpenAsTheProgram)
    ->Args({10000, 0})
    ->Args({10000, 1})
    ->Args({1000000, 0})
    ->Args({1000000, 1})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FilePragmaCheck)->Args({1000000, 0})->Args({1000000, 1})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ItemTreeFileCheck)->Arg(1000000)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CatalogueOpenClose)
    ->Args({10000, 0})
    ->Args({10000, 1})
    ->Args({10000, 2})
    ->Args({1000000, 0})
    ->Args({1000000, 1})
    ->Args({1000000, 2})
    ->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    RemoveFiles();
    return 0;
}
