/*
 * Supplies default settings and a new connection per call, each on the client's port.
 */
#include "scan/cddb/CCDDBClientImpl.h"

#include "scan/cddb/CConnection.h"
#include "scan/cddb/CDDBCommands.h"

namespace VQCDDB {

// The qualifier is needed: without it the method would call itself endlessly.
void CCDDBClientImpl::SetDefaultSettings(SSettings& settings) { VQCDDB::SetDefaultSettings(settings); }

CConnectionPtr CCDDBClientImpl::CreateConnection() { return std::make_unique<CConnection>(m_httpPort); }

} // namespace VQCDDB
