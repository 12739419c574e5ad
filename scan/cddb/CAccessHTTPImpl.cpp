/*
 * Sends CDDB commands to a server script and parses the answers. The constructor sets up one
 * connection, which each Execute call reuses: the command is encoded into a request, sent as a
 * POST body or a GET query, and the decoded reply goes to ParseReply. Callers must check both the
 * HRESULT and the status, since an answer other than 200 returns a success code with the outputs
 * untouched.
 */
#include "scan/cddb/CAccessHTTPImpl.h"

#include "scan/cddb/CDDBCommands.h"
#include "scan/cddb/CDDBReplies.h"

#include "core/errors/VQError.h"
#include "core/net/VQHttpHelpers.h"

namespace VQCDDB {

CAccessHTTPImpl::CAccessHTTPImpl(const SSettings& settings, int protocolLevel, CCommandEncoderPtr encoder,
                                 WORD httpPort)
    : m_settings(settings), m_protocolLevel(protocolLevel), m_encoder(std::move(encoder)),
      m_session(VQNet::INTERNET_OPEN_TYPE_PRECONFIG, std::wstring(), std::wstring(), 0)
{
    VQVerifyNotNull(m_encoder);
    // The current limits are read first so that only the reply size changes and the others keep
    // their values.
    VQNet::SHttpLimits limits = m_session.GetLimits();
    limits.maxReplyBytes = kMaxReplyBytes;
    m_session.SetLimits(limits);
    const HRESULT hr = m_session.Connect(m_settings.serverHost, httpPort, m_connection);
    if (FAILED(hr)) {
        CVQError err(hr, L"The CDDB server name \"" + m_settings.serverHost + L"\" is not a host name.");
        // Stored as well as thrown, so the reason is also in the last-error object for a caller
        // that keeps only the code.
        CVQErrorGlobal::Store(err);
        throw err;
    }
}

HRESULT CAccessHTTPImpl::Execute(const std::wstring& command, std::wstring& replyText, SReplyStatus& status)
{
    const std::string request = BuildRequest(command, m_settings, m_protocolLevel, *m_encoder);
    const bool post = m_settings.postFlag != 0;
    std::wstring object = m_settings.cgiPath;
    if (!post)
        object += L"?" + std::wstring(request.begin(), request.end()); // percent-encoded: plain ASCII
    std::shared_ptr<VQNet::CHttpFileI> file;
    HRESULT hr = m_connection->OpenRequest(post ? VQNet::HTTP_VERB_POST : VQNet::HTTP_VERB_GET, object, file);
    if (FAILED(hr))
        return hr;
    hr = post ? file->SendRequest(request.data(), static_cast<DWORD>(request.size())) : file->SendRequest(nullptr, 0);
    if (FAILED(hr))
        return hr;
    // Another status (a missing script, a server error) leaves the status not valid.
    if (file->GetStatusCode() != 200)
        return hr;
    std::vector<BYTE> body;
    // A body that cannot be read completely is dropped, so ParseReply does not see a partial
    // reply.
    if (FAILED(VQNet::ReadAllHttpData(*file, body)))
        return E_FAIL;
    ParseReply(m_encoder->DecodeReply(body.data(), body.size()), replyText, status);
    return S_OK;
}

} // namespace VQCDDB
