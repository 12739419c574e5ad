#pragma once
// The network neighbourhood through libsmbclient: workgroups, their servers and the
// servers' shares, as the SMB browse service lists them. Logs on as a guest; no password
// is stored.

#include "core/net/CNetworkResourcesI.h"

#include <string>
#include <vector>

struct _SMBCCTX;

class CNetworkResourcesSmbImpl : public CNetworkResourcesI {
public:
    CNetworkResourcesSmbImpl();
    ~CNetworkResourcesSmbImpl() override;
    CNetworkResourcesSmbImpl(const CNetworkResourcesSmbImpl&) = delete;
    CNetworkResourcesSmbImpl& operator=(const CNetworkResourcesSmbImpl&) = delete;

    HRESULT GetResourceInformation(const std::wstring& remoteName, CNetworkResourceInformation& info) override;
    bool Open(const CNetworkResourceInformation& parent) override;
    bool Next(CNetworkResourceInformation& child) override;

    // "\\server\share\dir" -> "smb://server/share/dir"; a bare workgroup name -> "smb://NAME";
    // empty -> "smb://" (the whole network). Empty when the name holds what a URL cannot
    // carry as a name (a '/', '@', ':' or a control character).
    static std::string UncToUrl(const std::wstring& remoteName);

private:
    _SMBCCTX* m_ctx = nullptr;
    std::vector<CNetworkResourceInformation> m_pending;
    std::size_t m_next = 0;
};
