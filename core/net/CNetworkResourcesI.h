#pragma once
// The network provider behind the network-share storage: looking a resource up by its
// remote name, and enumerating the resources below one. Implementations: libsmbclient
// (CNetworkResourcesSmbImpl), and test doubles.

#include "core/net/CNetworkResourceInformation.h"

#include <memory>

class CNetworkResourcesI {
public:
    virtual ~CNetworkResourcesI() = default;
    // The resource named remoteName ("\\server\share", no trailing backslash).
    // HRESULT_FROM_WIN32 of the provider's error when there is none.
    virtual HRESULT GetResourceInformation(const std::wstring& remoteName, CNetworkResourceInformation& info) = 0;
    // Starts enumerating the children of parent; false when that cannot be done.
    virtual bool Open(const CNetworkResourceInformation& parent) = 0;
    // The next child; false when none is left.
    virtual bool Next(CNetworkResourceInformation& child) = 0;
};

using CNetworkResourcesPtr = std::shared_ptr<CNetworkResourcesI>;
