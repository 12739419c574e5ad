#pragma once
// Base of every object that owns SQLite statements. It keeps its connection alive and is
// told when the connection closes (release for good) or a transaction ends (drop what
// can be made again).

#include "database/sqlite/CSQLiteResourceManagerI.h"

#include <atomic>
#include <memory>

struct sqlite3_stmt;

namespace RKDB {

// Statements are shared by a command, its record set and that record set's records, and
// finalized when the last of them lets go.
using StmtPtr = std::shared_ptr<sqlite3_stmt>;

class CSQLiteResourceHolder {
public:
    explicit CSQLiteResourceHolder(std::shared_ptr<CSQLiteResourceManagerI> manager);
    virtual ~CSQLiteResourceHolder();
    CSQLiteResourceHolder(const CSQLiteResourceHolder&) = delete;
    CSQLiteResourceHolder& operator=(const CSQLiteResourceHolder&) = delete;

    // The connection is closing.
    virtual void ReleaseResources() = 0;
    // A commit or rollback is about to run.
    virtual void ResetResources() = 0;
    // Diagnostics only.
    virtual const char* DescribeState() const { return "free"; }

    bool IsReleased() const { return m_released.load(std::memory_order_acquire); }

protected:
    // Concrete holders call this first in their destructors, so that a connection walking
    // its holders on another thread never calls into a half-destroyed object.
    void UnregisterHolder();
    void MarkReleased() { m_released.store(true, std::memory_order_release); }
    sqlite3* GetDBHandle() const { return m_manager ? m_manager->GetDBHandle() : nullptr; }
    const std::shared_ptr<CSQLiteResourceManagerI>& GetManager() const { return m_manager; }

private:
    std::atomic<bool> m_released{false};
    std::atomic<bool> m_registered{false};
    std::shared_ptr<CSQLiteResourceManagerI> m_manager;
};

// Wraps a prepared statement so that sqlite3_finalize runs with the last reference.
StmtPtr MakeStmtPtr(sqlite3_stmt* stmt);

} // namespace RKDB
