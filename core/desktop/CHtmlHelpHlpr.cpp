/*
 * Builds a file URI for the stored help file and hands it to the viewer if one is set, otherwise
 * to the launcher with xdg-open.
 */
#include "core/desktop/CHtmlHelpHlpr.h"

#include "platform/win/StrConv.h"

#include <filesystem>
#include <utility>

CHtmlHelpHlpr::CHtmlHelpHlpr(VQLauncher launcher) : m_launcher(std::move(launcher)) {}

void CHtmlHelpHlpr::Initialize(const std::wstring& helpFile, void* /*ownerWindow*/)
{
    m_helpFile = helpFile;
}

bool CHtmlHelpHlpr::DisplayContents()
{
    return Show(nullptr);
}

bool CHtmlHelpHlpr::DisplayContext(DWORD contextId)
{
    return Show(&contextId);
}

// A null contextId means the contents page. Passing a pointer keeps topic 0 distinct from no
// topic.
bool CHtmlHelpHlpr::Show(const DWORD* contextId)
{
    if (m_helpFile.empty())
        return false;
    const std::string uri = MakeHelpUri(m_helpFile, contextId);
    if (m_viewer)
        return m_viewer(uri);
    // A URI always starts with "file:", so the opener never takes it for an option.
    return m_launcher && m_launcher({"xdg-open", uri});
}

std::string CHtmlHelpHlpr::MakeHelpUri(const std::wstring& helpFile, const DWORD* contextId)
{
    static const char* const kHex = "0123456789ABCDEF";
    std::string uri = "file://";
    std::string path = qbwin::WideToUtf8(helpFile);
    if (path.empty() || path[0] != '/') {
        std::error_code ec;
        const auto absolute = std::filesystem::absolute(std::filesystem::path(path), ec);
        if (!ec)
            path = absolute.string();
    }
    // The bytes must be unsigned, since a negative char would index outside kHex. A space (0x20)
    // becomes %20, and the UTF-8 bytes C3 A9 become %C3%A9.
    for (const unsigned char c : path) {
        const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                           c == '-' || c == '.' || c == '_' || c == '~' || c == '/';
        if (plain) {
            uri += static_cast<char>(c);
        } else {
            uri += '%';
            uri += kHex[c >> 4];
            uri += kHex[c & 0xF];
        }
    }
    if (contextId) {
        uri += '#';
        uri += std::to_string(*contextId);
    }
    return uri;
}
