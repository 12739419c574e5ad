/*
 * Declares the engine behind CDBEngineI whose connections come from SQLite.
 */
#pragma once

#include "database/CDBEngineI.h"

namespace RKDB {

class CDBEngineSQLiteImpl : public CDBEngineI {
public:
    std::shared_ptr<CConnectionI> CreateConnection() override;
};

} // namespace RKDB
