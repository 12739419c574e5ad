#pragma once
// What the CDDB client reads from a server besides the records the scan takes (those are
// in scan/cddb/CDDBTypes.h): the decoded status line of a reply, what the hello learns,
// the server's status and its list of mirror sites.

#include "scan/cddb/CDDBTypes.h"

#include <string>

namespace VQCDDB {

// The server has no site information (a 4xx answer to "sites").
inline constexpr HRESULT VQ_E_CDDB_NO_SITES = static_cast<HRESULT>(0x80850068u);

// The status line of a reply: its three-digit code and the message after it.
struct SReplyStatus {
    bool accepted = false;   // first digit 1 to 4
    bool successful = false; // first digit 1 to 3
    bool valid = false;      // the code could be read
    LONG kind = 0;           // second digit: 0 ready, 1 more output follows, 2 more input expected, 3 closing
    std::wstring message;    // the rest of the status line, trimmed
    LONG detail = 0;         // third digit
};

// What the hello learns about the server.
struct SServerInfo {
    std::wstring serverName;
    std::wstring serverVersion;
    LONG protocolLevel = 0;
    std::wstring rest; // the rest of the version line
};

// Access kinds of the site lists (and of SSettings::accessKind).
inline constexpr LONG kAccessHttp = 0;
inline constexpr LONG kAccessCddbp = 1;

struct SSiteInfo {
    std::wstring host;
    LONG accessKind = kAccessHttp;
    std::wstring cgiPath; // only for "http" sites
    LONG port = 0;
    std::wstring latitude;
    std::wstring longitude;
    std::wstring description;
};

// The answer to "stat".
struct SServerStat {
    LONG currentProto = 0;
    LONG maxProto = 0;
    bool gets = false;
    bool updates = false;
    bool posting = false;
    bool quotes = false;
    LONG currentUsers = 0;
    LONG maxUsers = 0;
    LONG databaseEntries = 0;
};

} // namespace VQCDDB
