#pragma once
// A CDDB client with its server for audio-CD tests, keeping the client's contract: the
// defaults of SetDefaultSettings, a hello that fails as often as it is told, queries that
// list the matches in order (none is the server's "no match", 0x80850066), reads of the
// records it holds, and Query, Read and Disconnect only on a connected connection (a call
// out of turn fails the test). Put in place with ScopedCDDBClient.

#include "scan/cddb/CCDDBClientI.h"

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class CCDDBClientDouble : public VQCDDB::CClientI, public std::enable_shared_from_this<CCDDBClientDouble> {
public:
    static constexpr const wchar_t* kDefaultHost = L"cddb.example.org";
    static constexpr const wchar_t* kHelloHost = L"www.example.org";

    struct SQueryCall {
        DWORD discId = 0;
        std::vector<DWORD> offsets;
        DWORD trackCount = 0;
        DWORD seconds = 0;
    };

    // A disc record as the server's DTITLE, DGENRE, DYEAR, TTITLEn, EXTTn and EXTD lines
    // give it: "artist / title" splits at the first " / "; a title without it is the whole
    // text (the disc's also its artist; a track's artist is then the disc's).
    static VQCDDB::SDiscInfo MakeDisc(const std::wstring& dtitle, const std::wstring& genre, WORD year,
                                      const std::vector<std::wstring>& ttitles,
                                      const std::vector<std::wstring>& extt = {}, const std::wstring& extd = {});

    // A match of the next query, with the record a read of it gives.
    void AddMatch(const std::wstring& category, DWORD discId, VQCDDB::SDiscInfo disc);

    void SetDefaultSettings(VQCDDB::SSettings& settings) override;
    VQCDDB::CConnectionPtr CreateConnection() override;

    // What the server does.
    int connectFailures = 0;             // so many hellos fail before one succeeds; -1: all
    std::vector<HRESULT> queryFailures;  // one per query, in order, before queries succeed
    std::map<std::pair<std::wstring, DWORD>, HRESULT> readFailures;

    // What it was asked.
    std::vector<VQCDDB::SSettings> connects; // every attempt, failed ones too
    int disconnects = 0;
    std::vector<SQueryCall> queries;
    std::vector<std::pair<std::wstring, DWORD>> reads;
    int openConnections = 0; // connected and not yet disconnected

private:
    friend class CCDDBConnectionDouble;
    std::vector<VQCDDB::SQueryMatch> m_matches;
    std::map<std::pair<std::wstring, DWORD>, VQCDDB::SDiscInfo> m_records;
};

class ScopedCDDBClient {
public:
    explicit ScopedCDDBClient(VQCDDB::CClientPtr client);
    ~ScopedCDDBClient();
    ScopedCDDBClient(const ScopedCDDBClient&) = delete;
    ScopedCDDBClient& operator=(const ScopedCDDBClient&) = delete;

private:
    VQCDDB::CClientPtr m_previous;
};
