/*
 * Holds the database connection from before the listener's OnAttach until after its OnDetach, and
 * does so silently when no listener is set.
 */
#include "catalog/workspace/CDSTypeRKDBImpl.h"

void CDSTypeRKDBImpl::Attach(const std::shared_ptr<RKDB::CConnectionI>& connection)
{
    m_connection = connection;
    if (m_listener)
        m_listener->OnAttach(m_connection);
}

void CDSTypeRKDBImpl::Detach()
{
    if (m_listener)
        m_listener->OnDetach();
    m_connection.reset();
}
