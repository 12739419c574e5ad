#pragma once
// A URL split into its parts and built again: scheme, user, password, host, port, path
// and the extra part (query and fragment). Web links keep the rebuilt text, so a URL is
// stored in one form whatever way it was typed.

#include <optional>
#include <string>

class CVQUrl {
public:
    // The scheme a text without one gets.
    explicit CVQUrl(std::wstring defaultScheme = L"http") : m_scheme(std::move(defaultScheme)) {}

    // False (the parts untouched) for an empty text, a text holding a control character,
    // or a port that is not a number from 0 to 65535. A scheme is taken from the text only
    // when "//" follows its colon, or when it is "mailto" or "news".
    bool Crack(const std::wstring& text);
    // scheme ":" ("//" except for mail URLs) [user [":" password] "@"] host [":" port]
    // path extra. The port is written only when it is not the scheme's default; a slash
    // goes before a path that lacks one.
    std::wstring Build() const;

    const std::wstring& GetScheme() const { return m_scheme; }
    const std::wstring& GetUserName() const { return m_user; }
    const std::wstring& GetPassword() const { return m_password; }
    const std::wstring& GetHostName() const { return m_host; }
    // 0 when the text named none.
    unsigned GetPort() const { return m_port; }
    const std::wstring& GetUrlPath() const { return m_path; }
    const std::wstring& GetExtraInfo() const { return m_extra; }
    void SetPassword(std::wstring password) { m_password = std::move(password); }

    // The default port of a scheme (http 80, https 443, ftp 21, gopher 70, news 119,
    // telnet 23), compared without case; 0 for any other.
    static unsigned DefaultPort(const std::wstring& scheme);

private:
    std::wstring m_scheme;
    std::wstring m_user;
    std::wstring m_password;
    std::wstring m_host;
    unsigned m_port = 0;
    std::wstring m_path;
    std::wstring m_extra;
};

// The text with the password of its user part (between "user:" and "@") replaced by
// "***", for every text shown to the user; the text as it is when it holds none.
std::wstring MaskUrlPassword(const std::wstring& text);
