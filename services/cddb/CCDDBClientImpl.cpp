/*
 * Makes each new CDDB connection with the client's HTTP port and forwards default settings to the
 * namespace's function.
 */
#include "services/cddb/CCDDBClientImpl.h"

#include "services/cddb/CConnection.h"
#include "services/cddb/CDDBCommands.h"

namespace VQCDDB {

// Without the qualifier the method would call itself.
void CCDDBClientImpl::SetDefaultSettings(SSettings& settings) { VQCDDB::SetDefaultSettings(settings); }

CConnectionPtr CCDDBClientImpl::CreateConnection() { return std::make_unique<CConnection>(m_httpPort); }

} // namespace VQCDDB
