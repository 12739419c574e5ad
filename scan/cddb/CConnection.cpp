/*
 * Opens a connection in two stages and then forwards calls to it. Connect says hello through a
 * temporary access object with the plain encoder; only if the server's level suffices does it
 * build a second one, with the escaping encoder, inside the factory it keeps. After that each call
 * makes a processor, runs it once and drops it. m_connected guards m_factory: Connect sets both
 * and Disconnect clears both.
 */
#include "scan/cddb/CConnection.h"

#include "scan/cddb/CAccessHTTPImpl.h"
#include "scan/cddb/CCmdHelloHTTPImpl.h"
#include "scan/cddb/CCommandEncoderLevel2Impl.h"
#include "scan/cddb/CCommandEncoderStubImpl.h"
#include "scan/cddb/CCommandsFactoryLevel5Impl.h"
#include "scan/cddb/CDDBCommands.h"

#include "core/errors/VQError.h"

namespace VQCDDB {

namespace {

CCmdHelloPtr CreateHelloCommand(const SSettings& settings, WORD httpPort)
{
    auto access = std::make_shared<CAccessHTTPImpl>(settings, kHelloProtocolLevel,
                                                    std::make_shared<CCommandEncoderStubImpl>(), httpPort);
    return std::make_shared<CCmdHelloHTTPImpl>(access);
}

CCommandsFactoryPtr CreateCommandsFactoryLevel5(const SSettings& settings, WORD httpPort)
{
    auto access = std::make_shared<CAccessHTTPImpl>(settings, kCommandProtocolLevel,
                                                    std::make_shared<CCommandEncoderLevel2Impl>(), httpPort);
    return std::make_shared<CCommandsFactoryLevel5Impl>(access);
}

// Records the reason as the last error and hands hr back, so a failing path in Connect is a single
// return.
HRESULT Fail(HRESULT hr, const std::wstring& description)
{
    CVQErrorGlobal::Store(CVQError(hr, description));
    return hr;
}

} // namespace

HRESULT CConnection::Connect(const SSettings& settings)
{
    try {
        SServerInfo info;
        SReplyStatus status;
        const HRESULT hr = CreateHelloCommand(settings, m_httpPort)->Execute(info, status);
        if (FAILED(hr))
            return Fail(hr, L"The CDDB server " + settings.serverHost + L" did not answer the hello.");
        // A server that refused "stat" ends here too: the hello reports success for it but has set
        // no level.
        if (info.protocolLevel < kCommandProtocolLevel)
            return Fail(E_FAIL, L"The CDDB server " + settings.serverHost + L" does not speak protocol level 5.");
        // Members change only after both checks, so a failed second Connect leaves an earlier
        // connection in use.
        m_factory = CreateCommandsFactoryLevel5(settings, m_httpPort);
        m_serverInfo = info;
        m_connected = true;
        return S_OK;
    } catch (const CVQError& err) {
        return CVQErrorGlobal::Store(err);
    }
}

HRESULT CConnection::Disconnect()
{
    if (!m_connected)
        return E_UNEXPECTED;
    const HRESULT hr = m_factory->CreateDisconnect()->Execute();
    if (SUCCEEDED(hr)) {
        // m_serverInfo is kept, so what the hello learnt can still be read after the connection
        // has ended.
        m_factory.reset();
        m_connected = false;
    }
    return hr;
}

HRESULT CConnection::Query(DWORD discId, const std::vector<DWORD>& trackOffsets, DWORD trackCount, DWORD seconds,
                           std::vector<SQueryMatch>& matches)
{
    if (!m_connected)
        return E_UNEXPECTED;
    return m_factory->CreateQuery()->Execute(discId, trackOffsets, trackCount, seconds, matches);
}

HRESULT CConnection::Read(DWORD discId, const std::wstring& category, SDiscInfo& disc)
{
    if (!m_connected)
        return E_UNEXPECTED;
    return m_factory->CreateRead()->Execute(discId, category, disc);
}

HRESULT CConnection::GetSites(std::vector<SSiteInfo>& sites)
{
    if (!m_connected)
        return E_UNEXPECTED;
    return m_factory->CreateSites()->Execute(sites);
}

} // namespace VQCDDB
