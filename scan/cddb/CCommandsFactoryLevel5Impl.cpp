/*
 * Binds the abstract processors to the concrete ones used at level 5. Each call makes a new
 * processor that holds its own reference to the shared m_access, so a processor stays usable after
 * the factory has been released.
 */
#include "scan/cddb/CCommandsFactoryLevel5Impl.h"

#include "scan/cddb/CCmdProcDisconnectHTTPImpl.h"
#include "scan/cddb/CCmdProcListGenresImpl.h"
#include "scan/cddb/CCmdProcQueryLevel4Impl.h"
#include "scan/cddb/CCmdProcReadLevel5Impl.h"
#include "scan/cddb/CCmdProcSitesLevel3Impl.h"

namespace VQCDDB {

std::shared_ptr<CCmdProcListGenresI> CCommandsFactoryLevel5Impl::CreateListGenres()
{
    return std::make_shared<CCmdProcListGenresImpl>(m_access);
}

std::shared_ptr<CCmdProcQueryI> CCommandsFactoryLevel5Impl::CreateQuery()
{
    return std::make_shared<CCmdProcQueryLevel4Impl>(m_access);
}

std::shared_ptr<CCmdProcReadI> CCommandsFactoryLevel5Impl::CreateRead()
{
    return std::make_shared<CCmdProcReadLevel5Impl>(m_access);
}

std::shared_ptr<CCmdProcSitesI> CCommandsFactoryLevel5Impl::CreateSites()
{
    return std::make_shared<CCmdProcSitesLevel3Impl>(m_access);
}

// The access object is passed only because the inherited constructor takes one; this processor
// sends nothing through it.
std::shared_ptr<CCmdProcDisconnectI> CCommandsFactoryLevel5Impl::CreateDisconnect()
{
    return std::make_shared<CCmdProcDisconnectHTTPImpl>(m_access);
}

} // namespace VQCDDB
