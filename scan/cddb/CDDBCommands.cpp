/*
 * Builds the command texts and the form string that carries one of them. A command is first put
 * together in plain form; BuildRequest then passes it and the hello fields through FormField and
 * joins the results.
 */
#include "scan/cddb/CDDBCommands.h"

#include "core/net/VQHttpHelpers.h"
#include "core/text/VQTextConv.h"

#include <cstdint>
#include <cwchar>

namespace VQCDDB {

namespace {

// The order matters: escaping works on characters, the conversion turns them into bytes, and
// percent-encoding comes last so that it also covers what the escaping added.
std::string FormField(const std::wstring& text, CCommandEncoderI& encoder)
{
    std::string ansi;
    WideToAnsi(encoder.EncodeCommand(text), ansi, CP_ACP);
    return VQNet::UrlEncodeFormValue(ansi);
}

} // namespace

void SetDefaultSettings(SSettings& settings)
{
    settings.serverHost = kDefaultServerHost;
    settings.cgiPath = kDefaultCgiPath;
    settings.helloHost = kDefaultHelloHost;
    settings.userName = kDefaultUserName;
    settings.accessKind = 0;
    settings.postFlag = 1;
    settings.port = 80;
}

std::wstring FormatDiscID(DWORD discId)
{
    wchar_t buf[16];
    std::swprintf(buf, std::size(buf), L"%08x", static_cast<unsigned>(discId));
    return buf;
}

// "1F" gives 31 and "12xy" gives 18, since the first other character ends the number. The test
// after each digit keeps value within 32 bits before the next multiplication, so the 64-bit value
// cannot wrap.
DWORD ParseDiscID(const std::wstring& text)
{
    std::uint64_t value = 0;
    for (const wchar_t c : text) {
        int digit;
        if (c >= L'0' && c <= L'9')
            digit = c - L'0';
        else if (c >= L'a' && c <= L'f')
            digit = c - L'a' + 10;
        else if (c >= L'A' && c <= L'F')
            digit = c - L'A' + 10;
        else
            break;
        value = value * 16 + static_cast<unsigned>(digit);
        if (value > 0xFFFFFFFFu)
            return 0xFFFFFFFFu;
    }
    return static_cast<DWORD>(value);
}

// Id 0x1234 with offsets 150 and 9000, a count of 2 and 300 seconds gives "cddb query 00001234 2
// 150 9000 300".
std::wstring MakeQueryCommand(DWORD discId, const std::vector<DWORD>& trackOffsets, DWORD trackCount, DWORD seconds)
{
    std::wstring text = L"cddb query " + FormatDiscID(discId) + L" " + std::to_wstring(trackCount) + L" ";
    for (DWORD i = 0; i < trackCount && i < trackOffsets.size(); ++i)
        text += std::to_wstring(trackOffsets[i]) + L" ";
    return text + std::to_wstring(seconds);
}

std::wstring MakeReadCommand(const std::wstring& category, DWORD discId)
{
    return L"cddb read " + category + L" " + FormatDiscID(discId);
}

std::string BuildRequest(const std::wstring& command, const SSettings& settings, int protocolLevel,
                         CCommandEncoderI& encoder)
{
    // The "+" between the hello fields is a form-encoded blank, so the four decode as one
    // blank-separated value.
    return "cmd=" + FormField(command, encoder) + "&hello=" + FormField(settings.userName, encoder) + "+" +
           FormField(settings.helloHost, encoder) + "+" + FormField(kClientName, encoder) + "+" +
           FormField(kClientVersion, encoder) + "&proto=" + std::to_string(protocolLevel);
}

} // namespace VQCDDB
