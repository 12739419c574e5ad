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
#include "platform/win/Win32Error.h"

#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <limits>
#include <mutex>
#include <optional>
#include <thread>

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

// While it lives, a statement on the handle is interrupted once *stop is set (none: never),
// from a thread of its own that looks at the flag every few milliseconds. The progress
// handler is not called while SQLite checks the pages of a file (the quick check of a large
// file runs seconds without one call): only an interrupt stops that.
class CInterruptWhenStopped {
public:
    CInterruptWhenStopped(sqlite3* db, const std::atomic<bool>* stop)
    {
        if (!db || !stop)
            return;
        m_watcher = std::thread([this, db, stop] {
            std::unique_lock<std::mutex> lock(m_mutex);
            while (!m_done) {
                if (stop->load(std::memory_order_relaxed)) {
                    sqlite3_interrupt(db);
                    return;
                }
                m_wake.wait_for(lock, std::chrono::milliseconds(5));
            }
        });
    }
    ~CInterruptWhenStopped()
    {
        if (!m_watcher.joinable())
            return;
        {
            const std::lock_guard<std::mutex> lock(m_mutex);
            m_done = true;
        }
        m_wake.notify_one();
        m_watcher.join();
    }
    CInterruptWhenStopped(const CInterruptWhenStopped&) = delete;
    CInterruptWhenStopped& operator=(const CInterruptWhenStopped&) = delete;

private:
    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_done = false;
    std::thread m_watcher;
};

// The system's text of a Win32 code without the line break the table keeps.
std::wstring SystemText(DWORD code)
{
    std::wstring text = qbwin::SystemMessageText(code);
    while (!text.empty() && (text.back() == L'\n' || text.back() == L'\r'))
        text.pop_back();
    return text;
}

CVQError SystemError(DWORD code, const std::wstring& otherwise = std::wstring())
{
    const std::wstring text = SystemText(code);
    return CVQError(HRESULT_FROM_WIN32(static_cast<long>(code)), text.empty() ? otherwise : text);
}

// The error of a statement that failed with rc on the handle: where the file itself failed
// (a full disk, an I/O error, a file that cannot be opened or written) the system's error
// and its text, else SQLite's code and message.
CVQError SQLiteFailure(sqlite3* db, int rc)
{
    const std::wstring said = qbwin::Utf8ToWide(db ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
    const int primary = rc & 0xFF;
    DWORD code = 0;
    if (primary == SQLITE_FULL) {
        code = ERROR_DISK_FULL;
    } else if (rc == SQLITE_READONLY_DBMOVED) {
        code = ERROR_FILE_NOT_FOUND; // the file was deleted or moved while open
    } else if (primary == SQLITE_IOERR || primary == SQLITE_CANTOPEN || primary == SQLITE_READONLY) {
        const int err = db ? sqlite3_system_errno(db) : 0;
        if (err != 0)
            code = qbwin::Win32FromErrno(err);
        else if (primary == SQLITE_READONLY)
            code = ERROR_ACCESS_DENIED;
    }
    if (code == 0)
        return CVQError(SQLiteResultToHResult(rc), said);
    return SystemError(code, said);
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
    OuterEnded();
    m_loss.reset();
    m_lastFailure.reset();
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
    OuterEnded();
    m_loss.reset();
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
    if (FAILED(hr)) {
        // A statement refused before it ran left its reason; one that ran failed in SQLite.
        if (m_loss && hr == m_loss->GetCode())
            throw *m_loss;
        throw m_db ? SQLiteFailure(m_db, sqlite3_extended_errcode(m_db)) : CVQError(hr, std::wstring());
    }
}

void CConnectionSQLiteImpl::OuterBegun()
{
    m_inTransaction = true;
    m_changed = false;
    m_savepoints.clear();
    m_loss.reset();
}

void CConnectionSQLiteImpl::OuterEnded()
{
    m_inTransaction = false;
    m_changed = false;
    m_savepoints.clear();
}

void CConnectionSQLiteImpl::CheckTransactionKept()
{
    // Every transaction begins here, so one begun here that is gone without being ended
    // here was ended by the engine.
    if (!m_inTransaction || !m_db || !sqlite3_get_autocommit(m_db))
        return;
    OuterEnded();
    CVQError why = m_lastFailure ? *m_lastFailure
                                 : CVQError(SQLiteResultToHResult(SQLITE_IOERR), L"The transaction was rolled back.");
    m_loss = std::move(why);
}

HRESULT CConnectionSQLiteImpl::BeforeWrite()
{
    std::lock_guard lock(m_lock);
    CheckTransactionKept();
    return m_loss ? CVQErrorGlobal::Store(*m_loss) : S_OK;
}

void CConnectionSQLiteImpl::AfterStep(int rc, bool changed)
{
    std::lock_guard lock(m_lock);
    if (rc == SQLITE_ROW || rc == SQLITE_DONE) {
        if (changed && m_inTransaction)
            m_changed = true;
        return;
    }
    if (m_db)
        m_lastFailure = SQLiteFailure(m_db, sqlite3_extended_errcode(m_db));
    CheckTransactionKept();
}

bool CConnectionSQLiteImpl::HasChanges()
{
    std::lock_guard lock(m_lock);
    CheckTransactionKept();
    return m_inTransaction && m_changed;
}

void CConnectionSQLiteImpl::ForgetChanges()
{
    std::lock_guard lock(m_lock);
    m_changed = false;
    for (SSavepoint& savepoint : m_savepoints)
        savepoint.changed = false;
}

bool CConnectionSQLiteImpl::IsTransactionLost(CVQError* why)
{
    std::lock_guard lock(m_lock);
    CheckTransactionKept();
    if (m_loss && why)
        *why = *m_loss;
    return m_loss.has_value();
}

HRESULT CConnectionSQLiteImpl::BeginTransaction(int mode, const std::wstring& savepoint)
{
    std::lock_guard lock(m_lock);
    if (!m_db)
        return E_UNEXPECTED;
    CheckTransactionKept();
    std::wstring text;
    const bool outer = sqlite3_get_autocommit(m_db) != 0;
    if (outer) {
        // A savepoint of the transaction the engine ended would begin a new one of its own,
        // which nobody holds or commits.
        if (!savepoint.empty() && m_loss)
            return CVQErrorGlobal::Store(*m_loss);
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
        // A mode of neither kind begins nothing.
        if (outer && !sqlite3_get_autocommit(m_db))
            OuterBegun();
        else if (!outer)
            m_savepoints.push_back({savepoint, m_changed});
        return S_OK;
    } catch (const CVQError& e) {
        return CVQErrorGlobal::Store(e);
    }
}

HRESULT CConnectionSQLiteImpl::EndTransaction(const std::wstring& savepoint, const char* outerText,
                                              const char* savepointVerb)
{
    std::lock_guard lock(m_lock);
    CheckTransactionKept();
    if (!m_db || sqlite3_get_autocommit(m_db))
        return m_loss ? CVQErrorGlobal::Store(*m_loss) : E_UNEXPECTED;
    if (!savepoint.empty() && !IsSqlIdentifier(savepoint))
        return E_INVALIDARG;
    WalkHolders(false);
    const std::wstring text =
        savepoint.empty() ? qbwin::Utf8ToWide(outerText) : qbwin::Utf8ToWide(savepointVerb) + savepoint;
    try {
        Exec(text);
    } catch (const CVQError& e) {
        // A commit that fails can take the transaction with it.
        m_lastFailure = e;
        CheckTransactionKept();
        return CVQErrorGlobal::Store(e);
    }
    if (savepoint.empty()) {
        OuterEnded();
        return S_OK;
    }
    // SQLite matches savepoint names without case: the latest of that name is meant.
    const auto named = std::find_if(m_savepoints.rbegin(), m_savepoints.rend(), [&](const SSavepoint& entry) {
        return sqlite3_stricmp(qbwin::WideToUtf8(entry.name).c_str(), qbwin::WideToUtf8(savepoint).c_str()) == 0;
    });
    if (named == m_savepoints.rend())
        return S_OK;
    const auto at = std::prev(named.base());
    if (std::string_view(savepointVerb).rfind("ROLLBACK", 0) == 0) {
        // Rolled back to where the savepoint began, which stays open.
        m_changed = at->changed;
        m_savepoints.erase(std::next(at), m_savepoints.end());
    } else {
        m_savepoints.erase(at, m_savepoints.end());
    }
    return S_OK;
}

HRESULT CConnectionSQLiteImpl::CheckFileWritable()
{
    std::lock_guard lock(m_lock);
    if (!m_db)
        return E_UNEXPECTED;
    const char* file = sqlite3_db_filename(m_db, "main");
    if (!file || !*file)
        return S_OK; // a database in memory
    const std::filesystem::path path(file);
    std::filesystem::path folder = path.parent_path();
    if (folder.empty())
        folder = ".";
    struct stat info {};
    if (::stat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode))
        return CVQErrorGlobal::Store(SystemError(ERROR_PATH_NOT_FOUND));
    int moved = 0;
    if (sqlite3_file_control(m_db, "main", SQLITE_FCNTL_HAS_MOVED, &moved) == SQLITE_OK && moved)
        return CVQErrorGlobal::Store(SystemError(ERROR_FILE_NOT_FOUND));
    // The journal is made and deleted in the folder; the file is written in place.
    for (const std::filesystem::path& written : {folder, path})
        if (::faccessat(AT_FDCWD, written.c_str(), W_OK, AT_EACCESS) != 0)
            return CVQErrorGlobal::Store(SystemError(qbwin::Win32FromErrno(errno)));
    return S_OK;
}

HRESULT CConnectionSQLiteImpl::ReserveCommitSpace()
{
    std::lock_guard lock(m_lock);
    if (!m_db)
        return E_UNEXPECTED;
    if (sqlite3_get_autocommit(m_db))
        return S_OK;
    sqlite3_int64 pages = 0;
    sqlite3_int64 pageSize = 0;
    for (auto [pragma, value] : {std::pair{"pragma main.page_count", &pages}, std::pair{"pragma main.page_size", &pageSize}}) {
        sqlite3_stmt* read = nullptr;
        if (sqlite3_prepare_v2(m_db, pragma, -1, &read, nullptr) == SQLITE_OK && sqlite3_step(read) == SQLITE_ROW)
            *value = sqlite3_column_int64(read, 0);
        sqlite3_finalize(read);
    }
    if (pages <= 0 || pageSize <= 0)
        return S_OK;
    // SQLite grows a file to a size it is told of only in steps of its chunk size: one page,
    // for this request alone (every later write would grow the file in steps otherwise).
    int chunk = static_cast<int>(pageSize);
    sqlite3_int64 size = pages * pageSize;
    sqlite3_file_control(m_db, "main", SQLITE_FCNTL_CHUNK_SIZE, &chunk);
    errno = 0;
    const int rc = sqlite3_file_control(m_db, "main", SQLITE_FCNTL_SIZE_HINT, &size);
    const int err = errno;
    chunk = 0;
    sqlite3_file_control(m_db, "main", SQLITE_FCNTL_CHUNK_SIZE, &chunk);
    if (rc == SQLITE_OK)
        return S_OK;
    // The engine does not keep the reason; where it is not left in errno, the free space
    // of the file system tells whether it was room.
    DWORD code = err != 0 ? qbwin::Win32FromErrno(err) : ERROR_WRITE_FAULT;
    const char* file = sqlite3_db_filename(m_db, "main");
    struct stat now {};
    struct statvfs space {};
    if (err == 0 && file && ::stat(file, &now) == 0 && ::statvfs(file, &space) == 0 &&
        static_cast<sqlite3_int64>(space.f_bavail * space.f_frsize) < size - now.st_size)
        code = ERROR_DISK_FULL;
    return CVQErrorGlobal::Store(SystemError(code, qbwin::Utf8ToWide(sqlite3_errstr(rc))));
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

namespace {

HRESULT CheckDatabaseFile(const std::wstring& path, const char* pragma, std::wstring& said,
                          const std::atomic<bool>* stop)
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
        rc = sqlite3_prepare_v2(db, pragma, -1, &statement, nullptr);
    bool sound = false;
    // Gone (joined) before the handle is closed.
    std::optional<CInterruptWhenStopped> interrupt;
    if (rc == SQLITE_OK)
        interrupt.emplace(db, stop);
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
    // The integrity check goes on from damaged pages to the indexes over them and can fail
    // there: what it found before holds (a stop asked for does not).
    if (rc != SQLITE_OK && rc != SQLITE_INTERRUPT && !said.empty())
        rc = SQLITE_OK;
    interrupt.reset();
    if (rc != SQLITE_OK)
        said = qbwin::Utf8ToWide(db ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
    sqlite3_finalize(statement);
    if (db)
        sqlite3_close_v2(db);
    if (rc != SQLITE_OK)
        return SQLiteResultToHResult(rc);
    return sound ? S_OK : S_FALSE;
}

} // namespace

HRESULT QuickCheckDatabaseFile(const std::wstring& path, std::wstring& said, const std::atomic<bool>* stop)
{
    return CheckDatabaseFile(path, "pragma quick_check(10)", said, stop);
}

HRESULT IntegrityCheckDatabaseFile(const std::wstring& path, std::wstring& said, const std::atomic<bool>* stop)
{
    return CheckDatabaseFile(path, "pragma integrity_check(10)", said, stop);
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

// Reads the rows of a table in rowid order from a given rowid on (the rowid is column 0);
// a table without rowids only from its start.
class CRowReader {
public:
    CRowReader(sqlite3* db, const std::string& table, bool withRowid)
    {
        const std::string from = " from " + QuotedName(table);
        if (withRowid) {
            sqlite3_prepare_v2(db, ("select rowid, *" + from + " where rowid >= ?1 order by rowid").c_str(), -1, &m_rows,
                               nullptr);
            sqlite3_prepare_v2(db, ("select rowid" + from + " where rowid >= ?1 order by rowid limit 1").c_str(), -1,
                               &m_seek, nullptr);
        } else {
            sqlite3_prepare_v2(db, ("select *" + from).c_str(), -1, &m_rows, nullptr);
        }
    }
    ~CRowReader()
    {
        sqlite3_finalize(m_rows);
        sqlite3_finalize(m_seek);
    }
    CRowReader(const CRowReader&) = delete;
    CRowReader& operator=(const CRowReader&) = delete;

    sqlite3_stmt* Rows() const { return m_rows; }
    void StartAt(sqlite3_int64 rowid)
    {
        sqlite3_reset(m_rows);
        if (m_seek)
            sqlite3_bind_int64(m_rows, 1, rowid);
    }
    // Damage was met after the rowid: the first row behind the damage that a seek reaches
    // (a seek into a damaged page fails), found at growing distances, then halving back.
    // False when no row can be reached any more.
    bool FindRowAfter(sqlite3_int64 damagedAfter, sqlite3_int64& next)
    {
        if (!m_seek || damagedAfter == kLast)
            return false;
        sqlite3_int64 failed = damagedAfter;
        sqlite3_int64 reached = kLast;
        sqlite3_int64 row = 0;
        bool any = false;
        for (sqlite3_uint64 step = 1;; step <<= 1) {
            const sqlite3_int64 at = step ? Add(damagedAfter, step) : kLast;
            if (Seek(at, row, any)) {
                reached = at;
                break;
            }
            if (at == kLast)
                return false; // the largest rowid is behind the damage
            failed = at;
        }
        // Between the last seek that failed and the first that did not: rows may be
        // between the two.
        while (static_cast<sqlite3_uint64>(reached) - static_cast<sqlite3_uint64>(failed) > 1) {
            const sqlite3_int64 middle =
                Add(failed, (static_cast<sqlite3_uint64>(reached) - static_cast<sqlite3_uint64>(failed)) / 2);
            if (Seek(middle, row, any))
                reached = middle;
            else
                failed = middle;
        }
        if (!Seek(reached, row, any) || !any)
            return false;
        next = row;
        return true;
    }

    static constexpr sqlite3_int64 kFirst = std::numeric_limits<sqlite3_int64>::min();
    static constexpr sqlite3_int64 kLast = std::numeric_limits<sqlite3_int64>::max();

private:
    // Whether the rows from the rowid on can be reached; any: one is, its rowid in row.
    bool Seek(sqlite3_int64 rowid, sqlite3_int64& row, bool& any)
    {
        sqlite3_reset(m_seek);
        sqlite3_bind_int64(m_seek, 1, rowid);
        const int rc = sqlite3_step(m_seek);
        any = rc == SQLITE_ROW;
        if (any)
            row = sqlite3_column_int64(m_seek, 0);
        return rc == SQLITE_ROW || rc == SQLITE_DONE;
    }
    // base + step, at most kLast (in unsigned arithmetic, which wraps to the exact sum).
    static sqlite3_int64 Add(sqlite3_int64 base, sqlite3_uint64 step)
    {
        const sqlite3_uint64 room = static_cast<sqlite3_uint64>(kLast) - static_cast<sqlite3_uint64>(base);
        if (step > room)
            return kLast;
        return static_cast<sqlite3_int64>(static_cast<sqlite3_uint64>(base) + step);
    }

    sqlite3_stmt* m_rows = nullptr;
    sqlite3_stmt* m_seek = nullptr;
};

// Copies every row of one table that can still be read, each with its rowid (other rows,
// and the files' own records, name rows by it). Damage in the table's pages is stepped
// over: the rows behind it are reached again by seeking past it. False when any row could
// not be read or written; writeFailure gets the new file's own failure (a full disk, an I/O
// error), after which nothing more is written (the engine undoes its transaction then).
bool CopyRows(sqlite3* from, sqlite3* to, const std::string& table, int& writeFailure)
{
    // A table without rowids cannot be sought past damage: it is read up to it.
    sqlite3_stmt* probe = nullptr;
    const bool withRowid =
        sqlite3_prepare_v2(from, ("select rowid from " + QuotedName(table)).c_str(), -1, &probe, nullptr) == SQLITE_OK;
    sqlite3_finalize(probe);
    CRowReader reader(from, table, withRowid);
    sqlite3_stmt* read = reader.Rows();
    if (!read)
        return false;
    const int skip = withRowid ? 1 : 0;
    const int columns = sqlite3_column_count(read) - skip;
    // The rowid goes in under a name that no column of the table takes.
    std::string sql = "insert into " + QuotedName(table) + " (";
    if (withRowid) {
        std::string rowidName;
        for (const char* name : {"rowid", "_rowid_", "oid"}) {
            bool taken = false;
            for (int i = 0; i < columns; ++i)
                taken = taken || sqlite3_stricmp(sqlite3_column_name(read, i + skip), name) == 0;
            if (!taken) {
                rowidName = name;
                break;
            }
        }
        if (rowidName.empty())
            return false;
        sql += rowidName;
    }
    for (int i = 0; i < columns; ++i)
        sql += (i || withRowid ? "," : "") + QuotedName(sqlite3_column_name(read, i + skip));
    sql += ") values (";
    for (int i = 0; i < columns + skip; ++i)
        sql += i ? ",?" : "?";
    sqlite3_stmt* write = nullptr;
    if (sqlite3_prepare_v2(to, (sql + ")").c_str(), -1, &write, nullptr) != SQLITE_OK) {
        sqlite3_finalize(write);
        return false;
    }
    bool whole = true;
    // The last row read, and where reading started last.
    sqlite3_int64 last = CRowReader::kFirst;
    sqlite3_int64 start = CRowReader::kFirst;
    bool readSinceStart = false;
    reader.StartAt(start);
    for (;;) {
        const int rc = sqlite3_step(read);
        if (rc == SQLITE_ROW) {
            for (int i = 0; i < columns + skip; ++i)
                sqlite3_bind_value(write, i + 1, sqlite3_column_value(read, i));
            if (withRowid)
                last = sqlite3_column_int64(read, 0);
            readSinceStart = true;
            // A row the new file refuses (a constraint the damage broke) is left out.
            const int written = sqlite3_step(write);
            if (written != SQLITE_DONE)
                whole = false;
            sqlite3_reset(write);
            if (written != SQLITE_DONE && (written & 0xFF) != SQLITE_CONSTRAINT) {
                writeFailure = written;
                break;
            }
            continue;
        }
        if (rc == SQLITE_DONE)
            break;
        whole = false;
        // The row where reading started again cannot be read itself (its overflow pages):
        // it is stepped over.
        const sqlite3_int64 damagedAfter = readSinceStart || start == CRowReader::kFirst ? last : start;
        if (!reader.FindRowAfter(damagedAfter, start))
            break;
        readSinceStart = false;
        reader.StartAt(start);
    }
    sqlite3_finalize(write);
    return whole;
}

// Whether the rows read from the table are those its indexes list (by their indexed columns
// and rowids): a table that reads another table's pages (a damaged schema entry) does not
// match. An index that cannot be read, or compared, says nothing.
bool RowsMatchIndexes(sqlite3* db, const std::string& table)
{
    std::vector<std::pair<std::string, std::string>> indexes; // name, its columns
    sqlite3_stmt* list = nullptr;
    if (sqlite3_prepare_v2(db, "select name from pragma_index_list(?1) where not partial", -1, &list,
                           nullptr) != SQLITE_OK) {
        sqlite3_finalize(list);
        return true;
    }
    sqlite3_bind_text(list, 1, table.c_str(), -1, SQLITE_TRANSIENT);
    while (sqlite3_step(list) == SQLITE_ROW) {
        const auto* name = reinterpret_cast<const char*>(sqlite3_column_text(list, 0));
        if (name)
            indexes.emplace_back(name, std::string());
    }
    sqlite3_finalize(list);
    bool match = true;
    for (auto& [index, columns] : indexes) {
        sqlite3_stmt* info = nullptr;
        bool plain = sqlite3_prepare_v2(db, "select name from pragma_index_info(?1) order by seqno", -1, &info,
                                        nullptr) == SQLITE_OK;
        if (plain)
            sqlite3_bind_text(info, 1, index.c_str(), -1, SQLITE_TRANSIENT);
        while (plain && sqlite3_step(info) == SQLITE_ROW) {
            const auto* name = reinterpret_cast<const char*>(sqlite3_column_text(info, 0));
            plain = name != nullptr; // an expression is not compared
            if (plain)
                columns += QuotedName(name) + ",";
        }
        sqlite3_finalize(info);
        if (!plain || columns.empty())
            continue;
        const std::string t = QuotedName(table);
        const std::string fromIndex = "select " + columns + "rowid from " + t + " indexed by " + QuotedName(index);
        const std::string fromTable = "select " + columns + "rowid from " + t + " not indexed";
        const std::string sql = "select exists (" + fromIndex + " except " + fromTable + ") or exists (" + fromTable +
                                " except " + fromIndex + ")";
        sqlite3_stmt* compare = nullptr;
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &compare, nullptr) == SQLITE_OK &&
            sqlite3_step(compare) == SQLITE_ROW && sqlite3_column_int(compare, 0) != 0)
            match = false;
        sqlite3_finalize(compare);
    }
    return match;
}

// The first plain index of the table (not partial, no expressions); empty when it has none.
std::string FirstPlainIndex(sqlite3* db, const std::string& table)
{
    std::vector<std::string> indexes;
    sqlite3_stmt* list = nullptr;
    if (sqlite3_prepare_v2(db, "select name from pragma_index_list(?1) where not partial", -1, &list, nullptr) ==
        SQLITE_OK) {
        sqlite3_bind_text(list, 1, table.c_str(), -1, SQLITE_TRANSIENT);
        while (sqlite3_step(list) == SQLITE_ROW)
            if (const auto* name = reinterpret_cast<const char*>(sqlite3_column_text(list, 0)))
                indexes.emplace_back(name);
    }
    sqlite3_finalize(list);
    for (const std::string& index : indexes) {
        sqlite3_stmt* info = nullptr;
        bool plain = sqlite3_prepare_v2(db, "select name from pragma_index_info(?1)", -1, &info, nullptr) == SQLITE_OK;
        if (plain)
            sqlite3_bind_text(info, 1, index.c_str(), -1, SQLITE_TRANSIENT);
        bool any = false;
        while (plain && sqlite3_step(info) == SQLITE_ROW) {
            any = true;
            plain = sqlite3_column_text(info, 0) != nullptr;
        }
        sqlite3_finalize(info);
        if (plain && any)
            return index;
    }
    return {};
}

// Whether the query answers a nonzero number (false when it cannot run).
bool Holds(sqlite3* db, const std::string& sql)
{
    sqlite3_stmt* statement = nullptr;
    const bool holds = sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr) == SQLITE_OK &&
                       sqlite3_step(statement) == SQLITE_ROW && sqlite3_column_int(statement, 0) != 0;
    sqlite3_finalize(statement);
    return holds;
}

// Writes the schema and every readable row of the database open on source into a new file
// at to (see SalvageDatabaseFile), each table read through its schema entry as it is.
HRESULT SalvageRowsFrom(sqlite3* source, const std::wstring& to, std::vector<std::wstring>& damaged,
                        bool compareIndexes = true)
{
    damaged.clear();
    std::error_code error;
    if (std::filesystem::exists(std::filesystem::path(qbwin::WideToUtf8(to)), error) || error)
        return SQLiteResultToHResult(SQLITE_CANTOPEN);
    std::vector<SSchemaEntry> schema;
    sqlite3_stmt* read = nullptr;
    // Tables first, then what is built on them (indexes, views, triggers), each as made.
    int rc = sqlite3_prepare_v2(source,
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
    // The file's own settings, before anything is made in the new one (its pages may be
    // copied over the old file: they must read the same).
    std::string settings;
    if (rc == SQLITE_DONE) {
        rc = SQLITE_OK;
        for (const char* pragma : {"page_size", "auto_vacuum", "encoding", "user_version", "application_id"}) {
            if (rc != SQLITE_OK)
                break;
            rc = sqlite3_prepare_v2(source, (std::string("pragma ") + pragma).c_str(), -1, &read, nullptr);
            if (rc == SQLITE_OK && sqlite3_step(read) == SQLITE_ROW) {
                const auto* value = reinterpret_cast<const char*>(sqlite3_column_text(read, 0));
                // Values are numbers or an encoding's name; quoted as a string all the same.
                settings += std::string("pragma ") + pragma + "='" + (value ? value : "") + "';";
            }
            sqlite3_finalize(read);
        }
    }
    if (rc != SQLITE_OK)
        return SQLiteResultToHResult(rc);
    sqlite3* target = nullptr;
    rc = OpenHardenedHandle(to, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, target);
    if (rc == SQLITE_OK)
        rc = sqlite3_exec(target, (settings + "begin").c_str(), nullptr, nullptr, nullptr);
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
        int writeFailure = SQLITE_OK;
        if (table && (!CopyRows(source, target, entry.name, writeFailure) ||
                      (compareIndexes && !RowsMatchIndexes(source, entry.name))))
            damaged.push_back(qbwin::Utf8ToWide(entry.name));
        rc = writeFailure;
    }
    if (rc == SQLITE_OK)
        rc = sqlite3_exec(target, "commit", nullptr, nullptr, nullptr);
    // Why the new file failed, while its handle can tell.
    const CVQError failure = rc == SQLITE_OK ? CVQError() : SQLiteFailure(target, rc);
    if (target)
        sqlite3_close_v2(target);
    if (rc != SQLITE_OK) {
        std::filesystem::remove(std::filesystem::path(qbwin::WideToUtf8(to)), error);
        damaged.clear();
        return CVQErrorGlobal::Store(failure);
    }
    return S_OK;
}

// The names of the tables of the schema (not SQLite's own), in the order they were made.
std::vector<std::string> TableNames(sqlite3* db, int& rc)
{
    std::vector<std::string> names;
    sqlite3_stmt* read = nullptr;
    rc = sqlite3_prepare_v2(db,
                            "select name from sqlite_master where type='table' and sql is not null and "
                            "name not like 'sqlite\\_%' escape '\\' order by rowid",
                            -1, &read, nullptr);
    while (rc == SQLITE_OK && (rc = sqlite3_step(read)) == SQLITE_ROW) {
        const auto* name = reinterpret_cast<const char*>(sqlite3_column_text(read, 0));
        names.emplace_back(name ? name : "");
        rc = SQLITE_OK;
    }
    sqlite3_finalize(read);
    if (rc == SQLITE_DONE)
        rc = SQLITE_OK;
    return names;
}

// A table whose indexes list the rows that other tables read: the tables whose root page
// may be its own.
struct SMisplacedTable {
    std::string table;
    std::vector<std::string> readBy;
};

// The tables of the database whose rows differ from their indexes while another table reads
// exactly the rowids one of their indexes lists (see FindTablesReadingOtherTables).
std::vector<SMisplacedTable> FindMisplacedTables(sqlite3* db, int& rc)
{
    std::vector<SMisplacedTable> misplaced;
    const std::vector<std::string> names = TableNames(db, rc);
    if (rc != SQLITE_OK)
        return misplaced;
    // Whether each table's rows are those its indexes list (false without an index): each
    // comparison reads a whole table and its indexes, once.
    std::map<std::string, bool> matching;
    for (const std::string& table : names)
        matching[table] = !FirstPlainIndex(db, table).empty() && RowsMatchIndexes(db, table);
    // Only the tables whose rows differ from their indexes are compared with the others: the
    // rowids one of its indexes lists against the rowids each other table reads.
    for (const std::string& table : names) {
        const std::string index = FirstPlainIndex(db, table);
        if (index.empty() || matching[table])
            continue;
        const std::string listed = "select rowid from " + QuotedName(table) + " indexed by " + QuotedName(index);
        if (!Holds(db, "select exists (" + listed + ")"))
            continue;
        SMisplacedTable found{table, {}};
        for (const std::string& other : names) {
            // The other table reads the first one's rows then, which its own indexes do not
            // list either.
            if (other == table || matching[other])
                continue;
            const std::string rows = "select rowid from " + QuotedName(other) + " not indexed";
            if (Holds(db, "select not exists (" + listed + " except " + rows + ") and not exists (" + rows +
                              " except " + listed + ")"))
                found.readBy.push_back(other);
        }
        if (!found.readBy.empty())
            misplaced.push_back(std::move(found));
    }
    return misplaced;
}

// The root page of each table and index of the schema, by name.
std::map<std::string, sqlite3_int64> RootPages(sqlite3* db)
{
    std::map<std::string, sqlite3_int64> roots;
    sqlite3_stmt* read = nullptr;
    if (sqlite3_prepare_v2(db, "select name, rootpage from sqlite_master where rootpage > 0", -1, &read, nullptr) ==
        SQLITE_OK)
        while (sqlite3_step(read) == SQLITE_ROW)
            if (const auto* name = reinterpret_cast<const char*>(sqlite3_column_text(read, 0)))
                roots[name] = sqlite3_column_int64(read, 1);
    sqlite3_finalize(read);
    return roots;
}

// Gives the tables of the file at the path the root pages named (its schema written
// directly, on a copy that is only ours), then reads the file anew: whether every table
// given a root page now reads the rows its indexes list.
bool TryRootPages(const std::wstring& path, const std::map<std::string, sqlite3_int64>& given)
{
    sqlite3* db = nullptr;
    int rc = OpenHardenedHandle(path, SQLITE_OPEN_READWRITE, db);
    // The schema is written directly here (nothing of the file runs meanwhile).
    if (rc == SQLITE_OK)
        rc = sqlite3_db_config(db, SQLITE_DBCONFIG_DEFENSIVE, 0, nullptr);
    if (rc == SQLITE_OK)
        rc = sqlite3_exec(db, "pragma writable_schema=on; begin", nullptr, nullptr, nullptr);
    sqlite3_stmt* write = nullptr;
    if (rc == SQLITE_OK)
        rc = sqlite3_prepare_v2(db, "update sqlite_master set rootpage=?1 where type='table' and name=?2", -1, &write,
                                nullptr);
    for (const auto& [table, root] : given) {
        if (rc != SQLITE_OK)
            break;
        sqlite3_bind_int64(write, 1, root);
        sqlite3_bind_text(write, 2, table.c_str(), -1, SQLITE_TRANSIENT);
        rc = sqlite3_step(write) == SQLITE_DONE && sqlite3_changes(db) == 1 ? SQLITE_OK : SQLITE_ERROR;
        sqlite3_reset(write);
    }
    sqlite3_finalize(write);
    if (rc == SQLITE_OK)
        rc = sqlite3_exec(db, "commit", nullptr, nullptr, nullptr);
    if (db)
        sqlite3_close_v2(db);
    if (rc != SQLITE_OK)
        return false;
    // A new handle reads the schema as now written.
    sqlite3* check = nullptr;
    if (OpenHardenedHandle(path, SQLITE_OPEN_READONLY, check) != SQLITE_OK)
        return false;
    bool right = true;
    for (const auto& [table, root] : given)
        right = right && !FirstPlainIndex(check, table).empty() && RowsMatchIndexes(check, table);
    sqlite3_close_v2(check);
    return right;
}

// A copy of the file of the database open on source, as it is on disk, at the path, its
// tables that read other tables' pages given back their own root pages. Each such table's
// root page is one of the tables' reading its rows; every choice of them that gives each
// page to one table only is tried, and the first after which every table given a page reads
// the rows its indexes list is kept. A table without indexes cannot be told right this way:
// a choice that would have to move one is not made. False (nothing left at the path) when
// no choice holds.
bool CopyWithRootPagesSetRight(sqlite3* source, const std::vector<SMisplacedTable>& misplaced, const std::wstring& path)
{
    std::error_code error;
    // The file's pages are read past the lock that source may hold (the backup of a
    // connection inside a write transaction is refused).
    const char* file = sqlite3_db_filename(source, "main");
    const std::string uri = file && *file ? AsOnDiskUri(qbwin::Utf8ToWide(file)) : std::string();
    if (uri.empty())
        return false;
    sqlite3* disk = nullptr;
    int rc = OpenHardenedName(uri, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, disk);
    sqlite3* copy = nullptr;
    if (rc == SQLITE_OK)
        rc = OpenHardenedHandle(path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, copy);
    if (rc == SQLITE_OK) {
        // Every page as it is, the damaged schema with them.
        sqlite3_backup* backup = sqlite3_backup_init(copy, "main", disk, "main");
        rc = backup ? sqlite3_backup_step(backup, -1) : sqlite3_errcode(copy);
        const int finished = backup ? sqlite3_backup_finish(backup) : rc;
        rc = rc == SQLITE_DONE ? finished : rc;
    }
    if (copy)
        sqlite3_close_v2(copy);
    const std::map<std::string, sqlite3_int64> roots = disk ? RootPages(disk) : std::map<std::string, sqlite3_int64>();
    if (disk)
        sqlite3_close_v2(disk);
    bool right = false;
    if (rc == SQLITE_OK) {
        // Choices made one table after another, the pages taken so far kept aside.
        std::map<std::string, sqlite3_int64> given;
        std::set<sqlite3_int64> taken;
        int tries = 0;
        constexpr int kMostTries = 64;
        const std::function<bool(std::size_t)> choose = [&](std::size_t at) {
            if (at == misplaced.size()) {
                // Each page read by one table only: every table whose page was given away
                // must have been given another.
                for (const auto& [table, root] : roots)
                    if (!given.count(table) && taken.count(root))
                        return false;
                return ++tries <= kMostTries && TryRootPages(path, given);
            }
            for (const std::string& reader : misplaced[at].readBy) {
                const auto root = roots.find(reader);
                if (root == roots.end() || taken.count(root->second))
                    continue;
                given[misplaced[at].table] = root->second;
                taken.insert(root->second);
                if (choose(at + 1))
                    return true;
                given.erase(misplaced[at].table);
                taken.erase(root->second);
            }
            return false;
        };
        right = choose(0);
    }
    if (!right)
        std::filesystem::remove(std::filesystem::path(qbwin::WideToUtf8(path)), error);
    return right;
}

// SalvageRowsFrom, after the tables that read other tables' pages were given their own in a
// copy beside to (gone at the end): refused when that cannot be told.
HRESULT SalvageFrom(sqlite3* source, const std::wstring& to, std::vector<std::wstring>& damaged)
{
    damaged.clear();
    int rc = SQLITE_OK;
    const std::vector<SMisplacedTable> misplaced = FindMisplacedTables(source, rc);
    if (rc != SQLITE_OK)
        return SQLiteResultToHResult(rc);
    if (misplaced.empty())
        return SalvageRowsFrom(source, to, damaged);
    std::error_code error;
    const std::wstring copy = to + L".roots";
    if (std::filesystem::exists(std::filesystem::path(qbwin::WideToUtf8(copy)), error) || error)
        return SQLiteResultToHResult(SQLITE_CANTOPEN);
    if (!CopyWithRootPagesSetRight(source, misplaced, copy)) {
        std::wstring names;
        for (const SMisplacedTable& table : misplaced)
            names += (names.empty() ? L"" : L", ") + qbwin::Utf8ToWide(table.table);
        return CVQErrorGlobal::Store(CVQError(SQLiteResultToHResult(SQLITE_CORRUPT),
                                              L"The tables " + names + L" read other tables' pages, and which "
                                                                       L"pages are whose cannot be told."));
    }
    sqlite3* fixed = nullptr;
    rc = OpenHardenedHandle(copy, SQLITE_OPEN_READONLY, fixed);
    HRESULT hr = SQLiteResultToHResult(rc);
    if (rc == SQLITE_OK)
        hr = SalvageRowsFrom(fixed, to, damaged);
    if (fixed)
        sqlite3_close_v2(fixed);
    std::filesystem::remove(std::filesystem::path(qbwin::WideToUtf8(copy)), error);
    return hr;
}

} // namespace

HRESULT SalvageDatabaseFile(const std::wstring& from, const std::wstring& to, std::vector<std::wstring>& damaged)
{
    damaged.clear();
    sqlite3* source = nullptr;
    const int rc = OpenHardenedHandle(from, SQLITE_OPEN_READONLY, source);
    if (rc != SQLITE_OK)
        return SQLiteResultToHResult(rc);
    const HRESULT hr = SalvageFrom(source, to, damaged);
    sqlite3_close_v2(source);
    return hr;
}

HRESULT SalvageDatabase(CConnectionI& from, const std::wstring& to, std::vector<std::wstring>& damaged)
{
    damaged.clear();
    auto* manager = dynamic_cast<CSQLiteResourceManagerI*>(&from);
    if (!manager)
        return E_INVALIDARG;
    // The connection's statements stay off the handle meanwhile.
    const auto lock = manager->LockHolders();
    sqlite3* source = manager->GetDBHandle();
    if (!source)
        return E_UNEXPECTED;
    return SalvageFrom(source, to, damaged);
}

HRESULT CopyDatabase(CConnectionI& from, const std::wstring& to)
{
    auto* manager = dynamic_cast<CSQLiteResourceManagerI*>(&from);
    if (!manager)
        return E_INVALIDARG;
    // The new file's folder first: SQLite says no more than that it cannot open the file.
    std::filesystem::path folder = std::filesystem::path(qbwin::WideToUtf8(to)).parent_path();
    if (folder.empty())
        folder = ".";
    struct stat info {};
    if (::stat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode))
        return CVQErrorGlobal::Store(SystemError(ERROR_PATH_NOT_FOUND));
    if (::faccessat(AT_FDCWD, folder.c_str(), W_OK, AT_EACCESS) != 0)
        return CVQErrorGlobal::Store(SystemError(qbwin::Win32FromErrno(errno)));
    std::error_code error;
    if (std::filesystem::exists(std::filesystem::path(qbwin::WideToUtf8(to)), error))
        return CVQErrorGlobal::Store(SystemError(ERROR_FILE_EXISTS));
    // The connection's statements stay off the handle meanwhile.
    const auto lock = manager->LockHolders();
    sqlite3* source = manager->GetDBHandle();
    if (!source)
        return E_UNEXPECTED;
    std::vector<std::wstring> damaged;
    const HRESULT hr = SalvageRowsFrom(source, to, damaged, false);
    if (FAILED(hr))
        return hr;
    if (damaged.empty())
        return S_OK;
    // A copy keeps every row or is not made.
    std::filesystem::remove(std::filesystem::path(qbwin::WideToUtf8(to)), error);
    std::wstring names;
    for (const std::wstring& name : damaged)
        names += (names.empty() ? L"" : L", ") + name;
    return CVQErrorGlobal::Store(
        CVQError(SQLiteResultToHResult(SQLITE_CORRUPT), L"These parts of the catalogue could not be read whole: " + names));
}

HRESULT FindTablesReadingOtherTables(CConnectionI& connection, std::vector<std::wstring>& tables)
{
    tables.clear();
    auto* manager = dynamic_cast<CSQLiteResourceManagerI*>(&connection);
    if (!manager)
        return E_INVALIDARG;
    const auto lock = manager->LockHolders();
    sqlite3* db = manager->GetDBHandle();
    if (!db)
        return E_UNEXPECTED;
    int rc = SQLITE_OK;
    const std::vector<SMisplacedTable> misplaced = FindMisplacedTables(db, rc);
    if (rc != SQLITE_OK)
        return CVQErrorGlobal::Store(CVQError(SQLiteResultToHResult(rc), qbwin::Utf8ToWide(sqlite3_errmsg(db))));
    for (const SMisplacedTable& table : misplaced)
        tables.push_back(qbwin::Utf8ToWide(table.table));
    return S_OK;
}

HRESULT CopyDatabaseFileOver(CConnectionI& to, const std::wstring& from)
{
    auto* manager = dynamic_cast<CSQLiteResourceManagerI*>(&to);
    if (!manager)
        return E_INVALIDARG;
    const auto lock = manager->LockHolders();
    sqlite3* target = manager->GetDBHandle();
    if (!target)
        return E_UNEXPECTED;
    if (!sqlite3_get_autocommit(target))
        return CVQErrorGlobal::Store(CVQError(E_UNEXPECTED, L"The database is copied over only outside a transaction."));
    sqlite3* source = nullptr;
    int rc = OpenHardenedHandle(from, SQLITE_OPEN_READONLY, source);
    std::wstring said;
    if (rc == SQLITE_OK) {
        sqlite3_backup* backup = sqlite3_backup_init(target, "main", source, "main");
        if (!backup) {
            rc = sqlite3_errcode(target);
            said = qbwin::Utf8ToWide(sqlite3_errmsg(target));
        } else {
            // All pages in one step: the file is never left half copied.
            rc = sqlite3_backup_step(backup, -1);
            const int finished = sqlite3_backup_finish(backup);
            rc = rc == SQLITE_DONE ? finished : rc;
            if (rc != SQLITE_OK)
                said = qbwin::Utf8ToWide(sqlite3_errstr(rc));
        }
    } else {
        said = qbwin::Utf8ToWide(sqlite3_errstr(rc));
    }
    if (source)
        sqlite3_close_v2(source);
    if (rc != SQLITE_OK)
        return CVQErrorGlobal::Store(CVQError(SQLiteResultToHResult(rc), said));
    return S_OK;
}

} // namespace RKDB
