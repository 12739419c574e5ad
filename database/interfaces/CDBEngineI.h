#pragma once

#include "database/interfaces/CConnectionI.h"

namespace RKDB {

class CDBEngineI {
public:
    virtual ~CDBEngineI() = default;
    // A new, closed connection.
    virtual std::shared_ptr<CConnectionI> CreateConnection() = 0;
};

} // namespace RKDB
