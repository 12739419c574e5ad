#pragma once
// Makes the command processors of one protocol level; each call makes a new processor.

#include "scan/cddb/CCmdProcInterfaces.h"

#include <memory>

namespace VQCDDB {

class CCommandsFactoryI {
public:
    virtual ~CCommandsFactoryI() = default;
    virtual std::shared_ptr<CCmdProcListGenresI> CreateListGenres() = 0;
    virtual std::shared_ptr<CCmdProcQueryI> CreateQuery() = 0;
    virtual std::shared_ptr<CCmdProcReadI> CreateRead() = 0;
    virtual std::shared_ptr<CCmdProcSitesI> CreateSites() = 0;
    virtual std::shared_ptr<CCmdProcDisconnectI> CreateDisconnect() = 0;
};

using CCommandsFactoryPtr = std::shared_ptr<CCommandsFactoryI>;

} // namespace VQCDDB
