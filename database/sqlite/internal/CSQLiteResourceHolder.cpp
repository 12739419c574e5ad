/*
 * Ties a holder to the resource manager's list for as long as it lives, and gives statements their
 * finalizing deleter.
 */
#include "database/sqlite/internal/CSQLiteResourceHolder.h"

#include <sqlite3.h>

namespace RKDB {

CSQLiteResourceHolder::CSQLiteResourceHolder(std::shared_ptr<CSQLiteResourceManagerI> manager)
    : m_manager(std::move(manager))
{
    if (m_manager) {
        m_manager->Register(this);
        m_registered = true;
    }
}

CSQLiteResourceHolder::~CSQLiteResourceHolder() { UnregisterHolder(); }

void CSQLiteResourceHolder::UnregisterHolder()
{
    // The exchange lets only the first call through, so the derived and base destructors together
    // unregister once.
    if (m_registered.exchange(false) && m_manager)
        m_manager->Unregister(this);
}

StmtPtr MakeStmtPtr(sqlite3_stmt* stmt)
{
    return StmtPtr(stmt, [](sqlite3_stmt* s) { sqlite3_finalize(s); });
}

} // namespace RKDB
