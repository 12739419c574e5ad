#include "testsupport/scan/CCDDBClientDouble.h"

#include "scan/cddb/CDDBClient.h"

#include "core/errors/VQError.h"

#include <gtest/gtest.h>

namespace {

// "artist / title": the halves around the first " / "; false without one.
bool SplitTitle(const std::wstring& text, std::wstring& artist, std::wstring& title)
{
    const auto at = text.find(L" / ");
    if (at == std::wstring::npos)
        return false;
    artist = text.substr(0, at);
    title = text.substr(at + 3);
    return true;
}

} // namespace

class CCDDBConnectionDouble : public VQCDDB::CConnectionI {
public:
    explicit CCDDBConnectionDouble(std::shared_ptr<CCDDBClientDouble> server) : m_server(std::move(server)) {}
    ~CCDDBConnectionDouble() override
    {
        if (m_connected)
            --m_server->openConnections;
    }

    HRESULT Connect(const VQCDDB::SSettings& settings) override
    {
        EXPECT_FALSE(m_connected) << "Connect on a connected connection";
        m_server->connects.push_back(settings);
        if (m_server->connectFailures != 0) {
            if (m_server->connectFailures > 0)
                --m_server->connectFailures;
            return CVQErrorGlobal::Store(CVQError(E_FAIL, L"The CDDB server cannot be reached."));
        }
        m_connected = true;
        ++m_server->openConnections;
        return S_OK;
    }

    HRESULT Disconnect() override
    {
        EXPECT_TRUE(m_connected) << "Disconnect without a connection";
        if (m_connected) {
            m_connected = false;
            --m_server->openConnections;
        }
        ++m_server->disconnects;
        return S_OK;
    }

    HRESULT Query(DWORD discId, const std::vector<DWORD>& trackOffsets, DWORD trackCount, DWORD seconds,
                  std::vector<VQCDDB::SQueryMatch>& matches) override
    {
        EXPECT_TRUE(m_connected) << "Query without a connection";
        m_server->queries.push_back({discId, trackOffsets, trackCount, seconds});
        auto& failures = m_server->queryFailures;
        if (!failures.empty()) {
            const HRESULT hr = failures.front();
            failures.erase(failures.begin());
            return hr;
        }
        if (m_server->m_matches.empty())
            return VQCDDB::VQ_E_CDDB_NO_MATCH;
        matches = m_server->m_matches;
        return S_OK;
    }

    HRESULT Read(DWORD discId, const std::wstring& category, VQCDDB::SDiscInfo& disc) override
    {
        EXPECT_TRUE(m_connected) << "Read without a connection";
        const auto key = std::make_pair(category, discId);
        m_server->reads.push_back(key);
        if (const auto failure = m_server->readFailures.find(key); failure != m_server->readFailures.end())
            return failure->second;
        const auto it = m_server->m_records.find(key);
        if (it == m_server->m_records.end())
            return VQCDDB::VQ_E_CDDB_NO_MATCH;
        disc = it->second;
        return S_OK;
    }

private:
    std::shared_ptr<CCDDBClientDouble> m_server;
    bool m_connected = false;
};

VQCDDB::SDiscInfo CCDDBClientDouble::MakeDisc(const std::wstring& dtitle, const std::wstring& genre, WORD year,
                                              const std::vector<std::wstring>& ttitles,
                                              const std::vector<std::wstring>& extt, const std::wstring& extd)
{
    VQCDDB::SDiscInfo disc;
    if (!SplitTitle(dtitle, disc.artist, disc.title))
        disc.artist = disc.title = dtitle;
    disc.genre = genre;
    disc.year = year;
    disc.extData = extd;
    for (std::size_t i = 0; i < ttitles.size(); ++i) {
        VQCDDB::STrackInfo track;
        if (!SplitTitle(ttitles[i], track.artist, track.title)) {
            track.title = ttitles[i];
            track.artist = disc.artist;
        }
        if (i < extt.size())
            track.extData = extt[i];
        disc.tracks.push_back(std::move(track));
    }
    return disc;
}

void CCDDBClientDouble::AddMatch(const std::wstring& category, DWORD discId, VQCDDB::SDiscInfo disc)
{
    m_matches.push_back(VQCDDB::SQueryMatch{category, disc.title, disc.artist, discId});
    m_records[{category, discId}] = std::move(disc);
}

void CCDDBClientDouble::SetDefaultSettings(VQCDDB::SSettings& settings)
{
    settings.serverHost = kDefaultHost;
    settings.cgiPath = L"~cddb/cddb.cgi";
    settings.helloHost = kHelloHost;
    settings.userName = L"Quillbrook";
    settings.accessKind = 0;
    settings.postFlag = 1;
    settings.port = 80;
}

VQCDDB::CConnectionPtr CCDDBClientDouble::CreateConnection()
{
    return std::make_unique<CCDDBConnectionDouble>(shared_from_this());
}

ScopedCDDBClient::ScopedCDDBClient(VQCDDB::CClientPtr client) : m_previous(VQCDDB::SetCDDBClient(std::move(client))) {}

ScopedCDDBClient::~ScopedCDDBClient() { VQCDDB::SetCDDBClient(m_previous); }
