/*
 * Hands out a new CConnectionSQLiteImpl on each call, seen as CConnectionI.
 */
#include "database/CDBEngineSQLiteImpl.h"

#include "database/CConnectionSQLiteImpl.h"

namespace RKDB {

std::shared_ptr<CConnectionI> CDBEngineSQLiteImpl::CreateConnection()
{
    return std::make_shared<CConnectionSQLiteImpl>();
}

} // namespace RKDB
