// Inserting a catalogue-like table through the database layer, against the same inserts
// through raw prepared SQLite statements. Both run in one transaction on a file database.

#include "bench/support/BenchSupport.h"
#include "database/interfaces/CConnectionI.h"
#include "database/sqlite/CDBEngineSQLiteImpl.h"
#include "database/interfaces/CMemBLOBPtr.h"
#include "database/sqlite/CSQLiteResourceManagerI.h"
#include "database/interfaces/SqlHelpers.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <cstring>
#include <cwchar>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <unistd.h>

namespace {

// Times the insertion of the same generated rows into a new tblItems, once through the layer's
// record-add object and once through a prepared sqlite3 statement. Both sides share the table
// definition, the value formulas and the blob filler, so a change to one side's row data must be
// made on the other too. Creating and removing the database file is untimed; the time runs from
// the start of the transaction through its commit, including the preparation of the insert.
const int kRows = static_cast<int>(qbbench::Scaled(1000000));
constexpr int kBlobSize = 24;

const char* const kCreate =
    "CREATE TABLE tblItems ( ID_Item BIGINT , ID_Parent BIGINT , STR_Name VARCHAR , NUM_Size BIGINT , "
    "DAT_Created TIMESTAMP , DAT_Modified TIMESTAMP , NUM_Flags BIGINT , BIN_Attr BINARY )";

// The tag keeps the two benchmarks' files apart, and the process id those of parallel runs.
std::string TempDbPath(const char* tag)
{
    return (std::filesystem::temp_directory_path() /
            ("qb_bench_" + std::string(tag) + "_" + std::to_string(getpid()) + ".db"))
        .string();
}

// The cast keeps the low eight bits: row 9 starts with 279, stored as 23, and the following bytes
// count up from there.
void FillBlob(BYTE* blob, int row)
{
    for (int i = 0; i < kBlobSize; ++i)
        blob[i] = static_cast<BYTE>(row * 31 + i);
}

// The exception carries the name of the failed step and ends the benchmark, so a failed insert
// can't pass as a fast one.
void Check(bool ok, const char* what)
{
    if (!ok)
        throw std::runtime_error(what);
}

void BM_LayerInsert(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        const std::string path = TempDbPath("layer");
        // A leftover file would already hold the table and make CREATE TABLE fail. Removing a file
        // that doesn't exist is no error.
        std::filesystem::remove(path);
        RKDB::CDBEngineSQLiteImpl engine;
        auto connection = engine.CreateConnection();
        Check(connection->Create(std::wstring(path.begin(), path.end())) == S_OK, "create");
        // The statement is plain ASCII, so widening it character by character is enough.
        Check(RKDB::ExecuteSQL(*connection, std::wstring(kCreate, kCreate + std::strlen(kCreate))) == S_OK, "table");
        state.ResumeTiming();

        // One transaction spans all rows; otherwise SQLite would commit every insert by itself and
        // the disk would dominate the figures.
        Check(connection->BeginTransaction(RKDB::kTransExclusive, L"") == S_OK, "begin");
        std::shared_ptr<RKDB::CRecordAddI> add;
        Check(connection->CreateRecordAdd(L"tblItems", add) == S_OK, "record");
        // The variant is built once over this buffer and the loop rewrites the bytes in place. The
        // vector must keep its size, since a reallocation would move the bytes away from the
        // pointer given here.
        auto blobBytes = std::make_shared<std::vector<BYTE>>(kBlobSize);
        VARIANT blob = RKDB::MakeBlobVariant(RKDB::BlobBuffer(blobBytes, blobBytes->data()), kBlobSize);
        VARIANT id = qbwin::MakeVariantI8(0), parent = qbwin::MakeVariantI8(0), size = qbwin::MakeVariantI8(0);
        VARIANT flags = qbwin::MakeVariantI8(0), name = qbwin::MakeVariantBstr(L"");
        VARIANT created = qbwin::MakeVariantDate(0), modified = qbwin::MakeVariantDate(0);
        char nameBuf[64];
        // Row 100 gives parent 2, name document_0000100.txt, size 409617 and flags 36.
        for (int row = 1; row <= kRows; ++row) {
            id.llVal = row;
            parent.llVal = row / 50;
            // Formatted as the raw side does; wide printf would bill the harness to the layer.
            const int n = std::snprintf(nameBuf, sizeof nameBuf, "document_%07d.txt", row);
            name.bstrVal.assign(nameBuf, nameBuf + n);
            // Widened before multiplying, because row * 4096 no longer fits a 32-bit int from row
            // 524288 on.
            size.llVal = static_cast<long long>(row) * 4096 + 17;
            // Dates count in days, so each row is one second later: row 86400 is created at
            // 40001.0 and modified at 40002.5.
            created.date = 40000.0 + row / 86400.0;
            modified.date = created.date + 1.5;
            flags.llVal = row & 0x3F;
            FillBlob(blobBytes->data(), row);
            // Each row is one round of PrepareNew, eight values and Update, all on the same record
            // object.
            add->PrepareNew();
            add->SetValue(L"ID_Item", id);
            add->SetValue(L"ID_Parent", parent);
            add->SetValue(L"STR_Name", name);
            add->SetValue(L"NUM_Size", size);
            add->SetValue(L"DAT_Created", created);
            add->SetValue(L"DAT_Modified", modified);
            add->SetValue(L"NUM_Flags", flags);
            add->SetValue(L"BIN_Attr", blob);
            Check(add->Update() == S_OK, "insert");
        }
        Check(connection->Commit(L"") == S_OK, "commit");

        state.PauseTiming();
        // The record object is released before its connection closes, and the file is removed only
        // after that.
        add.reset();
        connection->Close();
        std::filesystem::remove(path);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}

void BM_RawInsert(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        const std::string path = TempDbPath("raw");
        std::filesystem::remove(path);
        sqlite3* db = nullptr;
        Check(sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) == SQLITE_OK,
              "open");
        Check(sqlite3_exec(db, kCreate, nullptr, nullptr, nullptr) == SQLITE_OK, "table");
        state.ResumeTiming();

        Check(sqlite3_exec(db, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr) == SQLITE_OK, "begin");
        sqlite3_stmt* stmt = nullptr;
        // The placeholders are numbered from 1 in the order of this column list, and the bind
        // calls below must follow it.
        Check(sqlite3_prepare_v2(db,
                                 "INSERT INTO tblItems ( ID_Item , ID_Parent , STR_Name , NUM_Size , DAT_Created , "
                                 "DAT_Modified , NUM_Flags , BIN_Attr ) VALUES ( ?,?,?,?,?,?,?,?)",
                                 -1, &stmt, nullptr) == SQLITE_OK,
              "prepare");
        BYTE blob[kBlobSize];
        char nameBuf[64];
        for (int row = 1; row <= kRows; ++row) {
            const int n = std::snprintf(nameBuf, sizeof nameBuf, "document_%07d.txt", row);
            const double created = 40000.0 + row / 86400.0;
            FillBlob(blob, row);
            // A statement that has been stepped must be reset before it takes new values. On the
            // first row this does nothing.
            sqlite3_reset(stmt);
            sqlite3_bind_int64(stmt, 1, row);
            sqlite3_bind_int64(stmt, 2, row / 50);
            // SQLITE_TRANSIENT makes SQLite take its own copy, since the name and blob buffers are
            // overwritten for the next row.
            sqlite3_bind_text(stmt, 3, nameBuf, n, SQLITE_TRANSIENT);
            sqlite3_bind_int64(stmt, 4, static_cast<long long>(row) * 4096 + 17);
            sqlite3_bind_double(stmt, 5, created);
            sqlite3_bind_double(stmt, 6, created + 1.5);
            sqlite3_bind_int64(stmt, 7, row & 0x3F);
            sqlite3_bind_blob(stmt, 8, blob, kBlobSize, SQLITE_TRANSIENT);
            // An INSERT returns no rows, so success is SQLITE_DONE and not SQLITE_ROW.
            Check(sqlite3_step(stmt) == SQLITE_DONE, "insert");
        }
        // Finalised before the close: sqlite3_close_v2 would otherwise keep the connection alive
        // until its last statement is gone.
        sqlite3_finalize(stmt);
        Check(sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK, "commit");

        state.PauseTiming();
        sqlite3_close_v2(db);
        std::filesystem::remove(path);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}

} // namespace

// A fixed count of three replaces the library's own search for a number of iterations, as each one
// inserts the whole table.
BENCHMARK(BM_RawInsert)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_LayerInsert)->Unit(benchmark::kMillisecond)->Iterations(3);

BENCHMARK_MAIN();
