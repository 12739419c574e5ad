#pragma once
// The program's CDDB client over HTTP, the one the scan uses unless a test installs another.

#include "scan/cddb/CCDDBClientI.h"

namespace VQCDDB {

class CCDDBClientImpl : public CClientI {
public:
    // httpPort: see CAccessHTTPImpl (0 in the program).
    explicit CCDDBClientImpl(WORD httpPort = 0) : m_httpPort(httpPort) {}
    void SetDefaultSettings(SSettings& settings) override;
    CConnectionPtr CreateConnection() override;

private:
    WORD m_httpPort;
};

} // namespace VQCDDB
