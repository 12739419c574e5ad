#pragma once
// One connection to a CDDB server, as the audio-CD scan and the options page use it.
// Connect says hello at protocol level 1 and keeps the processors of level 5 when the
// server supports that level; Query, Read, GetSites and Disconnect need a connected holder
// (E_UNEXPECTED otherwise). Every call blocks on the network on the caller's thread.

#include "scan/cddb/CCommandsFactoryI.h"

#include "scan/cddb/CCDDBConnectionI.h"

namespace VQCDDB {

class CConnection : public CConnectionI {
public:
    // httpPort: see CAccessHTTPImpl (0 in the program).
    explicit CConnection(WORD httpPort = 0) : m_httpPort(httpPort) {}

    // A failure leaves its reason in the last-error object.
    HRESULT Connect(const SSettings& settings) override;
    HRESULT Disconnect() override;
    HRESULT Query(DWORD discId, const std::vector<DWORD>& trackOffsets, DWORD trackCount, DWORD seconds,
                  std::vector<SQueryMatch>& matches) override;
    HRESULT Read(DWORD discId, const std::wstring& category, SDiscInfo& disc) override;
    HRESULT GetSites(std::vector<SSiteInfo>& sites);

    bool IsConnected() const { return m_connected; }
    // What the last successful hello learnt.
    const SServerInfo& GetServerInfo() const { return m_serverInfo; }

private:
    WORD m_httpPort;
    bool m_connected = false;
    CCommandsFactoryPtr m_factory;
    SServerInfo m_serverInfo;
};

} // namespace VQCDDB
