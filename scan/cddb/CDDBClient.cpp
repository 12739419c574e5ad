/*
 * Holds the one client that callers share. The holder is a function-local static, so it is
 * constructed on first use, whatever the order of static initialisation elsewhere.
 */
#include "scan/cddb/CDDBClient.h"

#include "scan/cddb/CCDDBClientImpl.h"

#include "core/errors/CVQInstalledObject.h"

namespace VQCDDB {

namespace {

CVQInstalledObject<CClientI>& Installed()
{
    static CVQInstalledObject<CClientI> client;
    return client;
}

} // namespace

CClientPtr GetCDDBClient()
{
    return Installed().GetOrInstall([] { return std::make_shared<CCDDBClientImpl>(); });
}

CClientPtr SetCDDBClient(CClientPtr client) { return Installed().Set(std::move(client)); }

} // namespace VQCDDB
