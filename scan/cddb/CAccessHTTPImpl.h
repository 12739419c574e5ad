#pragma once
// The CDDB server's CGI script over HTTP: one request per command, at a fixed protocol
// level, through an encoder. Commands travel as the body of a POST, or after "?" in the
// address of a GET when the settings' POST flag is 0. Only a reply with HTTP status 200 is
// read; replies are capped at kMaxReplyBytes.

#include "scan/cddb/CAccessI.h"
#include "scan/cddb/CCommandEncoderI.h"

#include "core/net/CHttpConnection.h"
#include "core/net/CInternetSession.h"

namespace VQCDDB {

inline constexpr std::size_t kMaxReplyBytes = 1u << 20;

class CAccessHTTPImpl : public CAccessI {
public:
    // httpPort 0 is the server's HTTP port (80), which is what the program uses: the port of
    // the settings is kept but not used. Throws CVQError when the connection cannot be set up
    // (a server host that is no host name).
    CAccessHTTPImpl(const SSettings& settings, int protocolLevel, CCommandEncoderPtr encoder, WORD httpPort = 0);

    HRESULT Execute(const std::wstring& command, std::wstring& replyText, SReplyStatus& status) override;

private:
    SSettings m_settings;
    int m_protocolLevel;
    CCommandEncoderPtr m_encoder;
    VQNet::CInternetSession m_session;
    std::shared_ptr<VQNet::CHttpConnection> m_connection;
};

} // namespace VQCDDB
