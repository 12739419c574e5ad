#pragma once
// The CDDB client as the scan sees it: its default settings and new connections
// (GetCDDBClient gives the one in use).

#include "scan/cddb/CCDDBConnectionI.h"

#include <memory>

namespace VQCDDB {

class CClientI {
public:
    virtual ~CClientI() = default;
    // Fills every field with the client's default.
    virtual void SetDefaultSettings(SSettings& settings) = 0;
    virtual CConnectionPtr CreateConnection() = 0;
};

using CClientPtr = std::shared_ptr<CClientI>;

} // namespace VQCDDB
