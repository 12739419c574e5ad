#pragma once
// The network neighbourhood through libsmbclient: workgroups, their servers and the
// servers' shares, as the SMB browse service lists them. Logs on as a guest; no password
// is stored. libsmbclient is loaded when the network is first browsed, not at start (it
// brings most of a file server's libraries along); without it, browsing fails with the
// words of CLoadedLibrary and the rest of the program works.

#include "core/errors/VQError.h"
#include "core/net/CNetworkResourcesI.h"

#include <memory>
#include <mutex>
#include <string>
#include <vector>

class CNetworkResourcesSmbImpl : public CNetworkResourcesI {
public:
    // The soname of the library the headers came with.
    static const char* const kLibrary;

    // library: the soname to load on first use (a test names one that does not exist).
    explicit CNetworkResourcesSmbImpl(std::string library = kLibrary);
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
    struct SClient;
    // Loads the library and makes the browsing context, once; its failure is stored as the
    // thread's last error and answered each time.
    HRESULT Start();

    const std::string m_library;
    std::once_flag m_started;
    std::unique_ptr<SClient> m_client;
    CVQError m_startError;
    std::vector<CNetworkResourceInformation> m_pending;
    std::size_t m_next = 0;
};
