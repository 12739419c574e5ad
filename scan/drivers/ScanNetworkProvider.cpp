/*
 * Keeps one current network provider for the whole process behind a lock, with a setter that gives
 * back the one it replaces, and supplies the error for unsupported browsing.
 */
#include "scan/drivers/ScanNetworkProvider.h"

#include "core/errors/VQError.h"

#include <mutex>

namespace VQScan {

namespace {

std::mutex& ProviderLock()
{
    // A static inside a function is made on first use, so calls from other static initialisers
    // find it ready.
    static std::mutex lock;
    return lock;
}

CNetworkResourcesPtr& CurrentProvider()
{
    static CNetworkResourcesPtr provider;
    return provider;
}

} // namespace

CNetworkResourcesPtr GetScanNetworkProvider()
{
    const std::lock_guard<std::mutex> guard(ProviderLock());
    return CurrentProvider();
}

CNetworkResourcesPtr SetScanNetworkProvider(CNetworkResourcesPtr provider)
{
    const std::lock_guard<std::mutex> guard(ProviderLock());
    CNetworkResourcesPtr previous = std::move(CurrentProvider());
    CurrentProvider() = std::move(provider);
    return previous;
}

HRESULT NetworkNotSupported()
{
    return CVQErrorGlobal::Store(CVQError(HRESULT_FROM_WIN32(ERROR_NOT_SUPPORTED),
                                          L"Browsing the network neighbourhood is not supported here."));
}

} // namespace VQScan
