#include "database/sqlite/internal/CConnectionSQLiteImpl.h"

#include "core/log/CRKLog.h"
#include "core/errors/VQError.h"
#include "database/sqlite/internal/CCatalogSQLiteImpl.h"
#include "database/sqlite/internal/CCommandSQLiteImpl.h"
#include "database/sqlite/CRecFinder.h"
#include "database/sqlite/SQLiteFileCheck.h"
#include "database/sqlite/internal/CRecordAddSQLiteImpl.h"
#include "database/sqlite/internal/CSQLiteResourceHolder.h"
#include "database/interfaces/RecordColumns.h"
#include "database/interfaces/TableHelpers.h"
#include "platform/win/StrConv.h"

#include <sqlite3.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <cctype>

namespace RKDB {

namespace {

// Catalogue files come from outside: no schema content (views, triggers, defaults) may
// call functions with side effects, and the schema cannot be damaged by ordinary SQL.
int HardenHandle(sqlite3* db)
{
    int rc = sqlite3_db_config(db, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    if (rc == SQLITE_OK)
        rc = sqlite3_db_config(db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
    // Extensions are never loaded, whatever the library's build default.
    if (rc == SQLITE_OK)
        rc = sqlite3_db_config(db, SQLITE_DBCONFIG_ENABLE_LOAD_EXTENSION, 0, nullptr);
    return rc;
}

// The file at the path as it is on disk, without taking or honouring locks (the program's
// own connection holds the file locked): a URI with every byte of the path outside the
// unreserved set escaped, so that nothing in the path can add a query of its own. Empty for
// a path that cannot be one.
std::string AsOnDiskUri(const std::wstring& path)
{
    const std::string utf8 = qbwin::WideToUtf8(path);
    if (utf8.empty() || utf8.find('\0') != std::string::npos)
        return std::string();
    std::string uri = "file:";
    for (unsigned char c : utf8) {
        if (std::isalnum(c) || c == '/' || c == '-' || c == '.' || c == '_' || c == '~') {
            uri += static_cast<char>(c);
        } else {
            static const char kHex[] = "0123456789ABCDEF";
            uri += '%';
            uri += kHex[c >> 4];
            uri += kHex[c & 0xF];
        }
    }
    return uri + "?immutable=1";
}

// Opens the name (a path, or a URI with SQLITE_OPEN_URI) with the flags, hardened, and reads
// its header: a file that is not a database, or is damaged there, fails here and no handle
// is left.
int OpenHardenedName(const std::string& name, int flags, sqlite3*& handle)
{
    handle = nullptr;
    sqlite3* db = nullptr;
    // Record finders run look-ups from several threads on this one handle: it must be
    // serialized whatever the library's default threading mode.
    int rc = sqlite3_open_v2(name.c_str(), &db, flags | SQLITE_OPEN_FULLMUTEX, nullptr);
    if (rc == SQLITE_OK)
        rc = HardenHandle(db);
    // SQLite reads the file only when a first statement runs: this is where a file that
    // is not a database, or is damaged, fails.
    if (rc == SQLITE_OK)
        rc = sqlite3_exec(db, "PRAGMA cache_size", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
        if (db)
            sqlite3_close_v2(db);
        return rc;
    }
    handle = db;
    return SQLITE_OK;
}

// OpenHardenedName of a path.
int OpenHardenedHandle(const std::wstring& path, int flags, sqlite3*& handle)
{
    handle = nullptr;
    std::string utf8 = qbwin::WideToUtf8(path);
    // A NUL would cut the path short and open another file.
    if (utf8.find('\0') != std::string::npos)
        return SQLITE_CANTOPEN;
    // The library reads a name starting with "file:" as a URI whose query can change how
    // the file is opened (mode, cache, vfs); a catalogue path is always just a path.
    if (utf8.rfind("file:", 0) == 0)
        utf8.insert(0, "./");
    return OpenHardenedName(utf8, flags, handle);
}

// A statement on the handle stops (SQLITE_INTERRUPT) once *stop is set; none: never.
void StopWhenAsked(sqlite3* db, const std::atomic<bool>* stop)
{
    if (!stop)
        return;
    // Every few thousand virtual-machine steps: a fraction of a millisecond.
    sqlite3_progress_handler(
        db, 4096,
        [](void* flag) -> int { return static_cast<const std::atomic<bool>*>(flag)->load(std::memory_order_relaxed); },
        const_cast<std::atomic<bool>*>(stop));
}

void LogCloseFailure(int rc)
{
    try {
        CRKLog::Instance().LogVQError(L"RKDB::CConnectionSQLiteImpl::Close",
                                      CVQError(SQLiteResultToHResult(rc), qbwin::Utf8ToWide(sqlite3_errstr(rc))));
    } catch (...) {
        // The log is gone at process exit; closing goes on regardless.
    }
}

} // namespace

CConnectionSQLiteImpl::~CConnectionSQLiteImpl() { Close(); }

HRESULT CConnectionSQLiteImpl::Open(const std::wstring& path)
{
    return OpenWithFlags(path, SQLITE_OPEN_READWRITE);
}

HRESULT CConnectionSQLiteImpl::Create(const std::wstring& path)
{
    return OpenWithFlags(path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
}

sqlite3* CConnectionSQLiteImpl::GetDBHandle() const
{
    std::lock_guard lock(m_lock);
    return m_db;
}

HRESULT CConnectionSQLiteImpl::OpenAsOnDisk(const std::wstring& path, const std::atomic<bool>* stop)
{
    const std::string uri = AsOnDiskUri(path);
    if (uri.empty())
        return SQLiteResultToHResult(SQLITE_CANTOPEN);
    std::lock_guard lock(m_lock);
    if (m_db)
        return RKDB_E_ALREADY_OPEN;
    sqlite3* db = nullptr;
    const int rc = OpenHardenedName(uri, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, db);
    if (rc == SQLITE_OK)
        StopWhenAsked(db, stop);
    return TakeHandle(rc, db);
}

HRESULT CConnectionSQLiteImpl::OpenWithFlags(const std::wstring& path, int flags)
{
    std::lock_guard lock(m_lock);
    if (m_db)
        return RKDB_E_ALREADY_OPEN;
    sqlite3* db = nullptr;
    const int rc = OpenHardenedHandle(path, flags, db);
    return TakeHandle(rc, db);
}

HRESULT CConnectionSQLiteImpl::TakeHandle(int rc, sqlite3* db)
{
    if (rc != SQLITE_OK)
        return SQLiteResultToHResult(rc);
    m_catalog = std::make_shared<CCatalogSQLiteImpl>(std::weak_ptr<CConnectionI>(shared_from_this()));
    m_db = db;
    return S_OK;
}

void CConnectionSQLiteImpl::Close()
{
    std::lock_guard lock(m_lock);
    if (m_db) {
        WalkHolders(true);
        // close_v2 never leaves the handle half-closed: statements still held somewhere
        // are finalized later and the file is closed with the last of them.
        const int rc = sqlite3_close_v2(m_db);
        if (rc != SQLITE_OK)
            LogCloseFailure(rc);
        m_db = nullptr;
    }
    m_catalog.reset();
}

void CConnectionSQLiteImpl::Register(CSQLiteResourceHolder* holder)
{
    std::lock_guard lock(m_lock);
    auto it = std::lower_bound(m_holders.begin(), m_holders.end(), holder);
    if (it == m_holders.end() || *it != holder)
        m_holders.insert(it, holder);
}

void CConnectionSQLiteImpl::Unregister(CSQLiteResourceHolder* holder)
{
    std::lock_guard lock(m_lock);
    auto it = std::lower_bound(m_holders.begin(), m_holders.end(), holder);
    if (it != m_holders.end() && *it == holder) {
        m_holders.erase(it);
        ++m_unregistered;
    }
}

void CConnectionSQLiteImpl::WalkHolders(bool release)
{
    std::lock_guard lock(m_lock);
    std::vector<CSQLiteResourceHolder*> work = m_holders;
    std::size_t next = 0;
    while (next < work.size()) {
        CSQLiteResourceHolder* holder = work[next++];
        const std::uint64_t before = m_unregistered;
        if (release)
            holder->ReleaseResources();
        else
            holder->ResetResources();
        // The call may have destroyed other holders (a command dropping its statement can
        // let a schema die); never call one of them after that.
        if (m_unregistered != before) {
            auto dead = [this](CSQLiteResourceHolder* h) {
                return !std::binary_search(m_holders.begin(), m_holders.end(), h);
            };
            work.erase(std::remove_if(work.begin() + static_cast<std::ptrdiff_t>(next), work.end(), dead), work.end());
        }
    }
}

std::shared_ptr<CCommandI> CConnectionSQLiteImpl::CreateCommand()
{
    auto self = shared_from_this();
    return std::make_shared<CCommandSQLiteImpl>(self, self);
}

std::shared_ptr<CCatalogI> CConnectionSQLiteImpl::GetCatalog()
{
    std::lock_guard lock(m_lock);
    return m_catalog;
}

HRESULT CConnectionSQLiteImpl::OpenTable(const std::wstring& table, std::shared_ptr<CRecordSetI>& recordSet)
{
    if (!IsSqlIdentifier(table))
        return E_INVALIDARG;
    auto command = CreateCommand();
    command->SetText(L"SELECT * FROM " + table);
    return command->Execute(recordSet);
}

HRESULT CConnectionSQLiteImpl::CreateRecordAdd(const std::wstring& table, std::shared_ptr<CRecordAddI>& record)
{
    try {
        std::shared_ptr<CTableSchemaI> schema;
        const std::shared_ptr<CCatalogI> catalog = GetCatalog();
        if (!catalog || !FindTable(*catalog, table, &schema))
            return E_FAIL;
        auto self = shared_from_this();
        auto inner = std::make_shared<CRecordSQLiteImpl>(self, self, MakeRecordColumns(*schema), table);
        record = std::make_shared<CRecordAddSQLiteImpl>(std::move(inner));
        return S_OK;
    } catch (const CVQError& e) {
        return e.GetCode();
    }
}

HRESULT CConnectionSQLiteImpl::CreateRecFinder(const std::wstring& table, const std::wstring& keyColumn,
                                               std::shared_ptr<CRecFinder>& finder)
{
    const std::wstring key = keyColumn.empty() ? std::wstring(L"rowid") : keyColumn;
    if (!IsSqlIdentifier(table) || !IsSqlIdentifier(key))
        return E_INVALIDARG;
    auto self = shared_from_this();
    finder = std::make_shared<CRecFinder>(self, self, table, key);
    return S_OK;
}

void CConnectionSQLiteImpl::Exec(const std::wstring& text)
{
    auto command = CreateCommand();
    command->SetText(text);
    std::lock_guard lock(m_lock); // the error message belongs to this statement
    const HRESULT hr = command->Execute();
    if (FAILED(hr))
        throw CVQError(hr, qbwin::Utf8ToWide(m_db ? sqlite3_errmsg(m_db) : ""));
}

HRESULT CConnectionSQLiteImpl::BeginTransaction(int mode, const std::wstring& savepoint)
{
    std::lock_guard lock(m_lock);
    if (!m_db)
        return E_UNEXPECTED;
    std::wstring text;
    if (sqlite3_get_autocommit(m_db)) {
        if (mode == kTransDeferred)
            text = L"BEGIN DEFERRED";
        else if (mode == kTransExclusive)
            text = L"BEGIN EXCLUSIVE";
    } else {
        // An empty name is left to SQLite to refuse, like any other malformed statement.
        if (!savepoint.empty() && !IsSqlIdentifier(savepoint))
            return E_INVALIDARG;
        text = L"SAVEPOINT " + savepoint;
    }
    try {
        Exec(text);
        return S_OK;
    } catch (const CVQError& e) {
        return CVQErrorGlobal::Store(e);
    }
}

HRESULT CConnectionSQLiteImpl::EndTransaction(const std::wstring& savepoint, const char* outerText,
                                              const char* savepointVerb)
{
    std::lock_guard lock(m_lock);
    if (!m_db || sqlite3_get_autocommit(m_db))
        return E_UNEXPECTED;
    if (!savepoint.empty() && !IsSqlIdentifier(savepoint))
        return E_INVALIDARG;
    WalkHolders(false);
    const std::wstring text =
        savepoint.empty() ? qbwin::Utf8ToWide(outerText) : qbwin::Utf8ToWide(savepointVerb) + savepoint;
    try {
        Exec(text);
        return S_OK;
    } catch (const CVQError& e) {
        return CVQErrorGlobal::Store(e);
    }
}

HRESULT CConnectionSQLiteImpl::Commit(const std::wstring& savepoint)
{
    return EndTransaction(savepoint, "COMMIT", "RELEASE ");
}

HRESULT CConnectionSQLiteImpl::Rollback(const std::wstring& savepoint)
{
    return EndTransaction(savepoint, "ROLLBACK", "ROLLBACK TO SAVEPOINT ");
}

HRESULT CConnectionSQLiteImpl::Compact()
{
    std::lock_guard lock(m_lock);
    if (!m_db)
        return E_UNEXPECTED;
    try {
        Exec(L"VACUUM");
        return S_OK;
    } catch (const CVQError& e) {
        return CVQErrorGlobal::Store(e);
    }
}

int CConnectionSQLiteImpl::GetMaxSQLLength()
{
    std::lock_guard lock(m_lock);
    return m_db ? sqlite3_limit(m_db, SQLITE_LIMIT_SQL_LENGTH, -1) : 0;
}

HRESULT OpenDatabaseFileAsOnDisk(const std::wstring& path, std::shared_ptr<CConnectionI>& connection,
                                 const std::atomic<bool>* stop)
{
    connection.reset();
    auto made = std::make_shared<CConnectionSQLiteImpl>();
    const HRESULT hr = made->OpenAsOnDisk(path, stop);
    if (SUCCEEDED(hr))
        connection = std::move(made);
    return hr;
}

HRESULT QuickCheckDatabaseFile(const std::wstring& path, std::wstring& said, const std::atomic<bool>* stop)
{
    said.clear();
    const std::string uri = AsOnDiskUri(path);
    if (uri.empty())
        return SQLiteResultToHResult(SQLITE_CANTOPEN);
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(uri.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_FULLMUTEX, nullptr);
    if (rc == SQLITE_OK)
        rc = HardenHandle(db);
    if (rc == SQLITE_OK)
        StopWhenAsked(db, stop);
    // The first findings are enough to tell the user what is wrong.
    sqlite3_stmt* statement = nullptr;
    if (rc == SQLITE_OK)
        rc = sqlite3_prepare_v2(db, "pragma quick_check(10)", -1, &statement, nullptr);
    bool sound = false;
    while (rc == SQLITE_OK && (rc = sqlite3_step(statement)) == SQLITE_ROW) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
        const std::string line = text ? text : "";
        if (line == "ok") {
            sound = true;
            break;
        }
        said += (said.empty() ? L"" : L"; ") + qbwin::Utf8ToWide(line);
        rc = SQLITE_OK;
    }
    if (rc == SQLITE_DONE || rc == SQLITE_ROW)
        rc = SQLITE_OK;
    if (rc != SQLITE_OK)
        said = qbwin::Utf8ToWide(db ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
    sqlite3_finalize(statement);
    if (db)
        sqlite3_close_v2(db);
    if (rc != SQLITE_OK)
        return SQLiteResultToHResult(rc);
    return sound ? S_OK : S_FALSE;
}

namespace {

std::string QuotedName(const std::string& name)
{
    std::string quoted = "\"";
    for (char c : name) {
        if (c == '"')
            quoted += '"';
        quoted += c;
    }
    return quoted + "\"";
}

struct SSchemaEntry {
    std::string type;
    std::string name;
    std::string sql;
};

// Copies the rows of one table, in order, until the end or the first damage; false at damage.
bool CopyRows(sqlite3* from, sqlite3* to, const std::string& table)
{
    sqlite3_stmt* read = nullptr;
    sqlite3_stmt* write = nullptr;
    bool whole = sqlite3_prepare_v2(from, ("select * from " + QuotedName(table)).c_str(), -1, &read, nullptr) == SQLITE_OK;
    if (whole) {
        const int columns = sqlite3_column_count(read);
        std::string sql = "insert into " + QuotedName(table) + " values (";
        for (int i = 0; i < columns; ++i)
            sql += i ? ",?" : "?";
        whole = sqlite3_prepare_v2(to, (sql + ")").c_str(), -1, &write, nullptr) == SQLITE_OK;
        int rc = SQLITE_ROW;
        while (whole && (rc = sqlite3_step(read)) == SQLITE_ROW) {
            for (int i = 0; i < columns; ++i)
                sqlite3_bind_value(write, i + 1, sqlite3_column_value(read, i));
            // A row the new file refuses (a constraint the damage broke) is left out.
            if (sqlite3_step(write) != SQLITE_DONE)
                whole = false;
            sqlite3_reset(write);
        }
        if (rc != SQLITE_DONE)
            whole = false;
    }
    sqlite3_finalize(write);
    sqlite3_finalize(read);
    return whole;
}

} // namespace

HRESULT SalvageDatabaseFile(const std::wstring& from, const std::wstring& to, std::vector<std::wstring>& damaged)
{
    damaged.clear();
    std::error_code error;
    if (std::filesystem::exists(std::filesystem::path(qbwin::WideToUtf8(to)), error) || error)
        return SQLiteResultToHResult(SQLITE_CANTOPEN);
    sqlite3* source = nullptr;
    int rc = OpenHardenedHandle(from, SQLITE_OPEN_READONLY, source);
    if (rc != SQLITE_OK)
        return SQLiteResultToHResult(rc);
    std::vector<SSchemaEntry> schema;
    sqlite3_stmt* read = nullptr;
    // Tables first, then what is built on them (indexes, views, triggers), each as made.
    rc = sqlite3_prepare_v2(source,
                            "select type, name, sql from sqlite_master where sql is not null and "
                            "name not like 'sqlite\\_%' escape '\\' order by type <> 'table', rowid",
                            -1, &read, nullptr);
    while (rc == SQLITE_OK && (rc = sqlite3_step(read)) == SQLITE_ROW) {
        const auto text = [read](int column) {
            const auto* value = reinterpret_cast<const char*>(sqlite3_column_text(read, column));
            return std::string(value ? value : "");
        };
        schema.push_back({text(0), text(1), text(2)});
        rc = SQLITE_OK;
    }
    sqlite3_finalize(read);
    std::int64_t userVersion = 0;
    if (rc == SQLITE_DONE) {
        rc = sqlite3_prepare_v2(source, "pragma user_version", -1, &read, nullptr);
        if (rc == SQLITE_OK && sqlite3_step(read) == SQLITE_ROW)
            userVersion = sqlite3_column_int64(read, 0);
        sqlite3_finalize(read);
    }
    if (rc != SQLITE_OK) {
        sqlite3_close_v2(source);
        return SQLiteResultToHResult(rc);
    }
    sqlite3* target = nullptr;
    rc = OpenHardenedHandle(to, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, target);
    if (rc == SQLITE_OK)
        rc = sqlite3_exec(target, ("pragma user_version=" + std::to_string(userVersion) + "; begin").c_str(), nullptr,
                          nullptr, nullptr);
    for (const SSchemaEntry& entry : schema) {
        if (rc != SQLITE_OK)
            break;
        const bool table = entry.type == "table";
        // An index the copied rows break (a unique one over rows that the damage doubled)
        // is left out and named.
        const int made = sqlite3_exec(target, entry.sql.c_str(), nullptr, nullptr, nullptr);
        if (made != SQLITE_OK) {
            if (table)
                rc = made;
            else
                damaged.push_back(qbwin::Utf8ToWide(entry.name));
            continue;
        }
        if (table && !CopyRows(source, target, entry.name))
            damaged.push_back(qbwin::Utf8ToWide(entry.name));
    }
    if (rc == SQLITE_OK)
        rc = sqlite3_exec(target, "commit", nullptr, nullptr, nullptr);
    if (target)
        sqlite3_close_v2(target);
    sqlite3_close_v2(source);
    if (rc != SQLITE_OK) {
        std::filesystem::remove(std::filesystem::path(qbwin::WideToUtf8(to)), error);
        damaged.clear();
        return SQLiteResultToHResult(rc);
    }
    return S_OK;
}

} // namespace RKDB
