/*
 * Cuts a file into lines byte by byte while reading it in blocks. Next pulls bytes from NextByte,
 * which refills the buffer when it runs dry and counts what it read against the total limit. Once
 * the end flag is set, the file is not read again.
 */
#include "scan/descriptions/CDescLineReader.h"

#include "core/errors/VQError.h"

namespace VQScan {

CDescLineReader::CDescLineReader(CVQFileI& file, std::size_t maxLineBytes, LONGLONG maxTotalBytes)
    : m_file(file), m_maxLine(maxLineBytes), m_maxTotal(maxTotalBytes)
{
}

bool CDescLineReader::NextByte(char& c)
{
    if (m_pos == m_count) {
        if (m_end)
            return false;
        if (m_total >= m_maxTotal) {
            // One byte more tells a file that ends exactly at the limit from a longer one.
            char probe = 0;
            DWORD read = 0;
            const HRESULT hr = m_file.Read(&probe, 1, &read);
            m_stoppedAtLimit = hr == S_OK && read > 0;
            m_end = true;
            return false;
        }
        const LONGLONG left = m_maxTotal - m_total;
        // Near the limit the block shrinks: with 100 bytes left, 100 are asked for instead of
        // 16384, so the total cannot pass the limit.
        const DWORD want = static_cast<DWORD>(left < static_cast<LONGLONG>(m_buffer.size()) ? left : m_buffer.size());
        DWORD read = 0;
        const HRESULT hr = m_file.Read(m_buffer.data(), want, &read);
        if (hr == STRSAFE_E_END_OF_FILE || (SUCCEEDED(hr) && read == 0)) {
            m_end = true;
            return false;
        }
        ThrowIfFailed(hr);
        m_pos = 0;
        m_count = read < want ? read : want;
        m_total += static_cast<LONGLONG>(m_count);
    }
    c = m_buffer[m_pos++];
    return true;
}

bool CDescLineReader::Next(std::string& line)
{
    line.clear();
    char c = 0;
    bool any = false;
    while (NextByte(c)) {
        if (m_afterCR) {
            m_afterCR = false;
            // An LF here completes the CR LF of the line before, so a file ending in CR LF yields
            // no extra empty line.
            if (c == '\n')
                continue;
        }
        any = true;
        if (c == '\r' || c == '\n') {
            m_afterCR = c == '\r';
            m_lastEnded = true;
            return true;
        }
        if (line.size() < m_maxLine)
            line.push_back(c);
    }
    if (any)
        m_lastEnded = false;
    return any;
}

} // namespace VQScan
