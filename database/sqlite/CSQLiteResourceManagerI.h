#pragma once
// The connection's side seen by the objects that own SQLite statements.

#include "platform/win/WinTypes.h"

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
    // Asked before a statement that may write runs: S_OK, or the refusal of a connection
    // whose transaction the engine ended (CConnectionI::IsTransactionLost), stored.
    virtual HRESULT BeforeWrite() = 0;
    // Told after a statement that may write ran, and after any other statement failed (even a
    // read can make the engine write: it spills changed pages to the file when its cache is
    // full): rc the step's result, changed whether it changed rows or the schema.
    virtual void AfterStep(int rc, bool changed) = 0;
};

} // namespace RKDB
