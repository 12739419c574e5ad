#pragma once

#include "core/errors/VQError.h"
#include "database/interfaces/CConnectionI.h"
#include "database/sqlite/CSQLiteResourceManagerI.h"

#include <atomic>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace RKDB {

class CCatalogSQLiteImpl;
class CSQLiteResourceHolder;

class CConnectionSQLiteImpl : public CConnectionI,
                              public CSQLiteResourceManagerI,
                              public std::enable_shared_from_this<CConnectionSQLiteImpl> {
public:
    CConnectionSQLiteImpl() = default;
    ~CConnectionSQLiteImpl() override;

    HRESULT Open(const std::wstring& path) override;
    // The file read-only as it is on disk (see OpenDatabaseFileAsOnDisk).
    HRESULT OpenAsOnDisk(const std::wstring& path, const std::atomic<bool>* stop = nullptr);
    HRESULT Create(const std::wstring& path) override;
    void Close() override;
    HRESULT Compact() override;
    std::shared_ptr<CCommandI> CreateCommand() override;
    std::shared_ptr<CCatalogI> GetCatalog() override;
    HRESULT OpenTable(const std::wstring& table, std::shared_ptr<CRecordSetI>& recordSet) override;
    HRESULT CreateRecordAdd(const std::wstring& table, std::shared_ptr<CRecordAddI>& record) override;
    HRESULT CreateRecFinder(const std::wstring& table, const std::wstring& keyColumn,
                            std::shared_ptr<CRecFinder>& finder) override;
    HRESULT BeginTransaction(int mode, const std::wstring& savepoint) override;
    HRESULT Commit(const std::wstring& savepoint) override;
    HRESULT Rollback(const std::wstring& savepoint) override;
    int GetMaxSQLLength() override;
    bool HasChanges() override;
    void ForgetChanges() override;
    bool IsTransactionLost(CVQError* why) override;
    HRESULT CheckFileWritable() override;
    HRESULT ReserveCommitSpace() override;

    void Unregister(CSQLiteResourceHolder* holder) override;
    void Register(CSQLiteResourceHolder* holder) override;
    sqlite3* GetDBHandle() const override;
    std::unique_lock<std::recursive_mutex> LockHolders() override { return std::unique_lock(m_lock); }
    HRESULT BeforeWrite() override;
    void AfterStep(int rc, bool changed) override;

private:
    HRESULT OpenWithFlags(const std::wstring& path, int flags);
    // Keeps the handle an open answered with rc (SQLITE_OK); the lock is held.
    HRESULT TakeHandle(int rc, sqlite3* db);
    HRESULT EndTransaction(const std::wstring& savepoint, const char* outerText, const char* savepointVerb);
    void WalkHolders(bool release);
    // Runs one statement; a failure throws CVQError with SQLite's message.
    void Exec(const std::wstring& text);
    // With the lock held: when the engine ended the outer transaction by itself, the
    // transaction's state goes and the loss is kept with the last failure's error.
    void CheckTransactionKept();
    // With the lock held: the transaction's state after its statement ran.
    void OuterBegun();
    void OuterEnded();

    // The lock guards the handle, the catalogue and the holders. Record finders use the
    // connection from other threads, so every use of the handle holds it: no thread sees
    // a handle that another is opening or closing. Recursive: a holder dropping its
    // statement during a walk can destroy other holders, which unregister on the same
    // thread, and a statement run here asks for the handle again.
    mutable std::recursive_mutex m_lock;
    sqlite3* m_db = nullptr;
    std::shared_ptr<CCatalogSQLiteImpl> m_catalog;
    std::vector<CSQLiteResourceHolder*> m_holders; // sorted, no duplicates
    std::uint64_t m_unregistered = 0;              // lets a walk notice holders that died

    // The outer transaction begun here, and whether it holds changes; each savepoint inside
    // it keeps its name and whether the transaction held changes when it began.
    struct SSavepoint {
        std::wstring name;
        bool changed = false;
    };
    bool m_inTransaction = false;
    bool m_changed = false;
    std::vector<SSavepoint> m_savepoints;
    // The error of the last statement that failed, and the transaction the engine ended.
    std::optional<CVQError> m_lastFailure;
    std::optional<CVQError> m_loss;
};

} // namespace RKDB
