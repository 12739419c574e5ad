#pragma once
// The network neighbourhood the scan browses (domains, servers, shares): the start-up
// installs the machine's provider; without one, network containers fail with "not
// supported".

#include "core/net/CNetworkResourcesI.h"

namespace VQScan {

CNetworkResourcesPtr GetScanNetworkProvider();
// Puts provider in place (null: none) and returns the one it replaces.
CNetworkResourcesPtr SetScanNetworkProvider(CNetworkResourcesPtr provider);

// The failure of a network step without a provider (0x80070032, with its text stored).
HRESULT NetworkNotSupported();

} // namespace VQScan
