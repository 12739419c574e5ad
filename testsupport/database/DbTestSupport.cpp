/*
 * Helpers for database tests that work at two levels: through the program's connection interface,
 * and through the SQLite handle beneath it or a separate SQLite connection to a file. The handle
 * serves to read single values and to log statements as they start. File helpers open and close a
 * connection of their own, and one then overwrites a page directly in the file.
 */
#include "testsupport/database/DbTestSupport.h"

#include "database/sqlite/CDBEngineSQLiteImpl.h"
#include "database/sqlite/CSQLiteResourceManagerI.h"
#include "platform/win/StrConv.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>

namespace dbtest {

std::shared_ptr<RKDB::CConnectionI> NewConnection()
{
    RKDB::CDBEngineSQLiteImpl engine;
    return engine.CreateConnection();
}

// Each opening of ":memory:" gives a new, empty database that lasts as long as its connection. A
// failed open is reported, but the connection is still returned.
std::shared_ptr<RKDB::CConnectionI> OpenMemory()
{
    auto connection = NewConnection();
    EXPECT_EQ(connection->Open(L":memory:"), S_OK);
    return connection;
}

sqlite3* Handle(RKDB::CConnectionI& connection)
{
    // A connection that does not offer the SQLite interface gives null.
    auto* manager = dynamic_cast<RKDB::CSQLiteResourceManagerI*>(&connection);
    return manager ? manager->GetDBHandle() : nullptr;
}

void Exec(RKDB::CConnectionI& connection, const std::wstring& sql)
{
    auto command = connection.CreateCommand();
    command->SetText(sql);
    ASSERT_EQ(command->Execute(), S_OK) << std::string(sql.begin(), sql.end());
}

// Returns the first column of the first row. The markers keep outcomes apart: "select null" gives
// <null>, a query without rows <no row>, and a failed prepare or step <error>.
std::wstring QueryText(RKDB::CConnectionI& connection, const std::wstring& sql)
{
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(Handle(connection), qbwin::WideToUtf8(sql).c_str(), -1, &stmt, nullptr) != SQLITE_OK)
        return L"<error>";
    std::wstring text = L"<no row>";
    const int rc = sqlite3_step(stmt);
    if (rc == SQLITE_ROW) {
        // SQLite owns this text and drops it with the statement, so it is converted before the
        // finalize below.
        const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
        text = p ? qbwin::Utf8ToWide(p) : L"<null>";
    } else if (rc != SQLITE_DONE) {
        text = L"<error>";
    }
    sqlite3_finalize(stmt);
    return text;
}

StatementLog::StatementLog(RKDB::CConnectionI& connection) : m_db(Handle(connection))
{
    // SQLite keeps the raw pointer to this log, so the log must stay at its address, and the
    // connection must outlive it because the destructor uses the handle again.
    sqlite3_trace_v2(m_db, SQLITE_TRACE_STMT, &StatementLog::Callback, this);
}

void ExecOnFile(const std::wstring& path, const std::string& sql)
{
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(qbwin::WideToUtf8(path).c_str(), &db), SQLITE_OK);
    char* message = nullptr;
    const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message);
    EXPECT_EQ(rc, SQLITE_OK) << (message ? message : "");
    // The message is allocated by SQLite and must go back through its own free, which accepts
    // null.
    sqlite3_free(message);
    sqlite3_close(db);
}

void ZeroRootPageOnFile(const std::wstring& path, const std::string& name)
{
    const std::string file = qbwin::WideToUtf8(path);
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    // Zero stands for not found: if the prepare fails or no schema entry has the name, the checks
    // below stop the function before the file is touched.
    std::int64_t page = 0;
    std::int64_t size = 0;
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, "select rootpage, (select page_size from pragma_page_size) from sqlite_master where name=?1",
                           -1, &statement, nullptr) == SQLITE_OK) {
        sqlite3_bind_text(statement, 1, name.c_str(), -1, SQLITE_TRANSIENT);
        if (sqlite3_step(statement) == SQLITE_ROW) {
            page = sqlite3_column_int64(statement, 0);
            size = sqlite3_column_int64(statement, 1);
        }
    }
    sqlite3_finalize(statement);
    // The connection is closed before the file is written behind SQLite's back.
    sqlite3_close(db);
    // Page 1 holds the schema: zeroing it is another kind of damage.
    ASSERT_GT(page, 1) << name;
    ASSERT_GT(size, 0);
    std::fstream bytes(file, std::ios::in | std::ios::out | std::ios::binary);
    // Pages count from 1: with pages of 4096 bytes, page 3 starts at byte 8192.
    bytes.seekp((page - 1) * size);
    const std::string zeros(static_cast<std::size_t>(size), '\0');
    bytes.write(zeros.data(), static_cast<std::streamsize>(zeros.size()));
    ASSERT_TRUE(bytes.good()) << file;
}

StatementLog::~StatementLog() { sqlite3_trace_v2(m_db, 0, nullptr, nullptr); }

int StatementLog::Callback(unsigned, void* ctx, void* p, void*)
{
    auto* self = static_cast<StatementLog*>(ctx);
    // This is the statement as prepared, with placeholders such as ?1 in place of the bound
    // values, so texts to compare must be written that way.
    const char* sql = sqlite3_sql(static_cast<sqlite3_stmt*>(p));
    std::lock_guard lock(self->m_mutex);
    self->m_texts.emplace_back(sql ? sql : "");
    return 0;
}

std::vector<std::string> StatementLog::Take()
{
    std::lock_guard lock(m_mutex);
    // Hands over the texts and leaves the log empty, so the next call returns only statements
    // started since.
    return std::exchange(m_texts, {});
}

std::size_t StatementLog::CountOf(const std::string& text)
{
    std::lock_guard lock(m_mutex);
    std::size_t n = 0;
    // Only a text equal as a whole counts, adding 1 for each match; the log itself is kept.
    for (const auto& t : m_texts)
        n += t == text;
    return n;
}

VARIANT Bstr(const std::wstring& text) { return qbwin::MakeVariantBstr(text); }
VARIANT I8(long long value) { return qbwin::MakeVariantI8(value); }

} // namespace dbtest
