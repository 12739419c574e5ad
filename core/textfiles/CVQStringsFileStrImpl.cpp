/*
 * Reads lines from a string and appends text to its end. Reading moves m_position, which writing
 * neither uses nor changes; -1 means that no line is left until Reset.
 */
#include "core/textfiles/CVQStringsFileStrImpl.h"

CVQStringsFileStrImpl::CVQStringsFileStrImpl(std::wstring& text, int lineEndMode) : m_text(text), m_mode(lineEndMode)
{
}

HRESULT CVQStringsFileStrImpl::ReadLine(std::wstring& line)
{
    if (m_text.empty() || m_position < 0 || static_cast<std::size_t>(m_position) > m_text.size())
        return STRSAFE_E_END_OF_FILE;
    const std::wstring_view end = LineEnd();
    const std::size_t start = static_cast<std::size_t>(m_position);
    const std::size_t found = m_text.find(end, start);
    if (found == std::wstring::npos) {
        line = m_text.substr(start);
        m_position = -1;
        return S_OK;
    }
    line = m_text.substr(start, found - start);
    const std::size_t next = found + end.size();
    // A line end that closes the text yields no further empty line: with "\n" as the end, "A\nB\n"
    // gives A and B, then the end.
    m_position = next >= m_text.size() ? -1 : static_cast<LONG>(next);
    return S_OK;
}

HRESULT CVQStringsFileStrImpl::Reset()
{
    m_position = 0;
    return S_OK;
}

HRESULT CVQStringsFileStrImpl::Write(const std::wstring& text)
{
    std::wstring normal;
    normal.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Dropping this CR first keeps mode 1 from doubling it: "a\r\nb" and "a\nb" both become
        // "a\r\nb". A lone CR stays.
        if (text[i] == L'\r' && i + 1 < text.size() && text[i + 1] == L'\n')
            continue; // "\r\n" -> "\n"
        if (text[i] == L'\n' && m_mode == 1)
            normal += L"\r\n";
        else
            normal += text[i];
    }
    m_text += normal;
    return S_OK;
}

HRESULT CVQStringsFileStrImpl::WriteLine(const std::wstring& text)
{
    // Write has S_OK as its one result, so nothing is lost by not testing it.
    Write(text);
    return WriteEndOfLine();
}

HRESULT CVQStringsFileStrImpl::WriteEndOfLine()
{
    m_text += LineEnd();
    return S_OK;
}

HRESULT CVQStringsFileStrImpl::Close()
{
    return E_NOTIMPL;
}
