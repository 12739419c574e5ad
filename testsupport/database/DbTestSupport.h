#pragma once
// Fixtures for the database layer's tests: temporary folders, open connections and a
// recorder of the statements that SQLite runs.

#include "testsupport/ScopedTempDir.h"
#include "database/interfaces/CConnectionI.h"

#include <filesystem>
#include <mutex>
#include <string>
#include <vector>

struct sqlite3;

namespace dbtest {

// A fresh folder under the system's temporary folder, removed with its content.
class TempDir : public ScopedTempDir {
public:
    std::wstring File(const std::string& name) const { return WPath(name); }
};

// A connection of a new engine, not opened.
std::shared_ptr<RKDB::CConnectionI> NewConnection();
// A connection on a private in-memory database.
std::shared_ptr<RKDB::CConnectionI> OpenMemory();
sqlite3* Handle(RKDB::CConnectionI& connection);

// Runs a statement or fails the test.
void Exec(RKDB::CConnectionI& connection, const std::wstring& sql);
// Runs SQL on a database file outside any connection of the code under test (close what
// holds it first), or fails the test.
void ExecOnFile(const std::wstring& path, const std::string& sql);
// Zeroes the root page of the table or index of that name in a database file (close what
// holds it first), or fails the test.
void ZeroRootPageOnFile(const std::wstring& path, const std::string& name);

// Column 0 of the first row as text, read straight through SQLite (expressions too);
// "<no row>" when there is none, "<error>" when the statement fails.
std::wstring QueryText(RKDB::CConnectionI& connection, const std::wstring& sql);

// Records the text of every statement run on the connection (each run counts once).
class StatementLog {
public:
    explicit StatementLog(RKDB::CConnectionI& connection);
    ~StatementLog();
    std::vector<std::string> Take();
    std::size_t CountOf(const std::string& text);

private:
    static int Callback(unsigned type, void* ctx, void* p, void* x);
    sqlite3* m_db;
    std::mutex m_mutex;
    std::vector<std::string> m_texts;
};

VARIANT Bstr(const std::wstring& text);
VARIANT I8(long long value);

} // namespace dbtest
