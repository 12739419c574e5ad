/*
 * Database engine whose connections are SQLite ones, returned as CConnectionI.
 */
#pragma once

#include "database/interfaces/CDBEngineI.h"

namespace RKDB {

class CDBEngineSQLiteImpl : public CDBEngineI {
public:
    std::shared_ptr<CConnectionI> CreateConnection() override;
};

} // namespace RKDB
