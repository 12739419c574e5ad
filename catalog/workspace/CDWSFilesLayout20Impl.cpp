/*
 * Builds the storage layouts inside and outside the catalogue file together with the connection
 * they go with.
 */
#include "catalog/workspace/CDWSFilesLayout20Impl.h"

#include "catalog/workspace/CSSLayout12Impl.h"
#include "catalog/workspace/CSSLayoutFSExt20Impl.h"

// Members are initialised in declaration order, so m_connection must stay declared before
// m_ssLayout, which is built from it.
CDWSFilesLayout20Impl::CDWSFilesLayout20Impl(std::shared_ptr<RKDB::CConnectionI> connection, const GUID& catalogGuid)
    : m_connection(std::move(connection)),
      m_ssLayout(std::make_shared<CSSLayout12Impl>(m_connection)),
      m_fsExtLayout(std::make_shared<CSSLayoutFSExt20Impl>(catalogGuid))
{
}
