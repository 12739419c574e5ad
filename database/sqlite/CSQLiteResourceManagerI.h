#pragma once
// The connection's side seen by the objects that own SQLite statements.

#include <mutex>

struct sqlite3;

namespace RKDB {

class CSQLiteResourceHolder;

class CSQLiteResourceManagerI {
public:
    virtual ~CSQLiteResourceManagerI() = default;
    virtual void Unregister(CSQLiteResourceHolder* holder) = 0;
    virtual void Register(CSQLiteResourceHolder* holder) = 0;
    // Null while the connection is closed.
    virtual sqlite3* GetDBHandle() const = 0;
    // The lock that guards the holders set. A holder used from several threads takes it
    // around its statement work, so that a commit or close walking the holders on another
    // thread never drops a statement under it.
    virtual std::unique_lock<std::recursive_mutex> LockHolders() = 0;
};

} // namespace RKDB
