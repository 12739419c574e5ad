#pragma once
// What the CDDB client sends: the command texts, the disc-id text, the client's default
// settings and the request string that carries one command to the server's CGI script.

#include "scan/cddb/CCommandEncoderI.h"

#include "scan/cddb/CDDBTypes.h"

#include <string>
#include <vector>

namespace VQCDDB {

inline constexpr const wchar_t* kDefaultServerHost = L"gnudb.gnudb.org";
inline constexpr const wchar_t* kDefaultCgiPath = L"~cddb/cddb.cgi";
// The hello names a neutral host, never the user's login or machine.
inline constexpr const wchar_t* kDefaultHelloHost = L"localhost";
inline constexpr const wchar_t* kDefaultUserName = L"Quillbrook";
inline constexpr const wchar_t* kClientName = L"Quillbrook";
inline constexpr const wchar_t* kClientVersion = L"1.5";

// The hello goes out at level 1; every other command at level 5.
inline constexpr int kHelloProtocolLevel = 1;
inline constexpr int kCommandProtocolLevel = 5;

inline constexpr const wchar_t* kCmdStat = L"stat";
inline constexpr const wchar_t* kCmdVersion = L"ver";
inline constexpr const wchar_t* kCmdListGenres = L"cddb lscat";
inline constexpr const wchar_t* kCmdSites = L"sites";

// Fills every field with its default: port 80 (kept, though requests always go to the
// server's HTTP port), POST, access kind "http".
void SetDefaultSettings(SSettings& settings);

// Eight lower-case hexadecimal digits.
std::wstring FormatDiscID(DWORD discId);
// The leading hexadecimal digits (none: 0; beyond 32 bits: 0xFFFFFFFF).
DWORD ParseDiscID(const std::wstring& text);

// "cddb query <id> <count> <offset> ... <seconds>"; the first trackCount offsets are sent
// (the vector must hold them).
std::wstring MakeQueryCommand(DWORD discId, const std::vector<DWORD>& trackOffsets, DWORD trackCount, DWORD seconds);
// "cddb read <category> <id>".
std::wstring MakeReadCommand(const std::wstring& category, DWORD discId);

// "cmd=<command>&hello=<user>+<host>+<client>+<version>&proto=<level>". Every field passes
// through the encoder, is converted to the ANSI code page and is percent-encoded (a blank
// becomes "+"), so that no field can add a parameter.
std::string BuildRequest(const std::wstring& command, const SSettings& settings, int protocolLevel,
                         CCommandEncoderI& encoder);

} // namespace VQCDDB
