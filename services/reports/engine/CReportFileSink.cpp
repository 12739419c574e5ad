/*
 * Collects small pieces in memory and writes them to the file in larger blocks. Open must come
 * first, and Close must be called to get the last block out and learn whether it was written.
 */
#include "services/reports/engine/CReportFileSink.h"

#include "core/files/VQFileHelpers.h"

namespace ISReport {

namespace {

constexpr std::size_t kBufferBytes = 64 * 1024;

} // namespace

HRESULT CReportFileSink::Open(const std::wstring& path)
{
    m_buffer.clear();
    m_buffer.reserve(kBufferBytes);
    return OpenFileForWrite(path, m_file);
}

HRESULT CReportFileSink::Write(std::string_view utf8)
{
    if (!m_file)
        return E_UNEXPECTED;
    // With 60000 bytes held, a piece of 10000 would pass 65536, so the 60000 are written first and
    // the piece starts a new block.
    if (m_buffer.size() + utf8.size() > kBufferBytes) {
        const HRESULT hr = Flush();
        if (FAILED(hr))
            return hr;
    }
    if (utf8.size() >= kBufferBytes)
        return m_file->Write(utf8.data(), static_cast<DWORD>(utf8.size()));
    m_buffer.append(utf8);
    return S_OK;
}

HRESULT CReportFileSink::Flush()
{
    if (m_buffer.empty())
        return S_OK;
    const HRESULT hr = m_file->Write(m_buffer.data(), static_cast<DWORD>(m_buffer.size()));
    m_buffer.clear();
    return hr;
}

HRESULT CReportFileSink::Close()
{
    if (!m_file)
        return S_OK;
    const HRESULT hr = Flush();
    m_file.reset();
    return hr;
}

} // namespace ISReport
