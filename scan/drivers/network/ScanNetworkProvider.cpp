/*
 * Holds the single provider of the process in a function-local static, built on first use, which
 * the getter and the setter share, and stores the error for working without one.
 */
#include "scan/drivers/network/ScanNetworkProvider.h"

#include "core/errors/CVQInstalledObject.h"
#include "core/errors/VQError.h"

namespace VQScan {

namespace {

CVQInstalledObject<CNetworkResourcesI>& Installed()
{
    static CVQInstalledObject<CNetworkResourcesI> provider;
    return provider;
}

} // namespace

CNetworkResourcesPtr GetScanNetworkProvider() { return Installed().Get(); }

CNetworkResourcesPtr SetScanNetworkProvider(CNetworkResourcesPtr provider) { return Installed().Set(std::move(provider)); }

HRESULT NetworkNotSupported()
{
    return CVQErrorGlobal::Store(CVQError(HRESULT_FROM_WIN32(ERROR_NOT_SUPPORTED),
                                          L"Browsing the network neighbourhood is not supported here."));
}

} // namespace VQScan
