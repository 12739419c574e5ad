/*
 * Hands out a new SQLite connection object on each call, behind the general interface.
 */
#include "database/sqlite/CDBEngineSQLiteImpl.h"

#include "database/sqlite/internal/CConnectionSQLiteImpl.h"

namespace RKDB {

std::shared_ptr<CConnectionI> CDBEngineSQLiteImpl::CreateConnection()
{
    return std::make_shared<CConnectionSQLiteImpl>();
}

} // namespace RKDB
