#pragma once
// What the audio-CD scan service exchanges with the CDDB client: the client's settings,
// the matches of a query and the disc record a read gives. The client itself belongs to
// the exchange services above this library; the service reaches it through CClientI.

#include "platform/win/WinTypes.h"

#include <string>
#include <vector>

namespace VQCDDB {

// Failures in the server's answers.
inline constexpr HRESULT VQ_E_CDDB_ENTRY_CORRUPT = static_cast<HRESULT>(0x80850065u);
inline constexpr HRESULT VQ_E_CDDB_NO_MATCH = static_cast<HRESULT>(0x80850066u);
inline constexpr HRESULT VQ_E_CDDB_SERVER_ERROR = static_cast<HRESULT>(0x80850067u);

struct SSettings {
    std::wstring serverHost;
    std::wstring cgiPath;
    std::wstring helloHost;
    std::wstring userName; // the client name sent in the hello
    LONG accessKind = 0;   // the first integer setting
    LONG postFlag = 1;     // the second integer setting
    LONG port = 80;
};

struct SQueryMatch {
    std::wstring category;
    std::wstring title;
    std::wstring artist;
    DWORD discId = 0;
};

struct STrackInfo {
    std::wstring title;
    std::wstring artist; // the disc's artist when the track's title names none
    std::wstring extData;
};

struct SDiscInfo {
    std::wstring title;
    std::wstring artist;
    std::wstring genre;
    WORD year = 0;
    std::vector<STrackInfo> tracks;
    std::wstring extData;
};

} // namespace VQCDDB
