#pragma once
// The processors of protocol level 5, all sending through the one access object.

#include "scan/cddb/CCommandsFactoryI.h"

namespace VQCDDB {

class CCommandsFactoryLevel5Impl : public CCommandsFactoryI {
public:
    explicit CCommandsFactoryLevel5Impl(CAccessPtr access) : m_access(std::move(access)) {}
    std::shared_ptr<CCmdProcListGenresI> CreateListGenres() override;
    std::shared_ptr<CCmdProcQueryI> CreateQuery() override;
    std::shared_ptr<CCmdProcReadI> CreateRead() override;
    std::shared_ptr<CCmdProcSitesI> CreateSites() override;
    std::shared_ptr<CCmdProcDisconnectI> CreateDisconnect() override;

private:
    CAccessPtr m_access;
};

} // namespace VQCDDB
