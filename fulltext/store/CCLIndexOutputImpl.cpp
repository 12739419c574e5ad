#include "fulltext/store/internal/CCLIndexOutputImpl.h"

namespace RKIdx {

CCLIndexOutputImpl::CCLIndexOutputImpl(std::shared_ptr<CVQFileI> file) : m_file(std::move(file)) {}

CCLIndexOutputImpl::~CCLIndexOutputImpl()
{
    if (!m_closed) {
        try {
            close();
        } catch (CLuceneError&) {
            // A destructor cannot report; the writer that still held the output failed already.
        }
    }
}

void CCLIndexOutputImpl::flushBuffer(const uint8_t* buffer, const int32_t length)
{
    if (length <= 0)
        return;
    DWORD written = 0;
    const HRESULT hr = m_file->Write(buffer, static_cast<DWORD>(length), &written);
    if (FAILED(hr) || written != static_cast<DWORD>(length))
        _CLTHROWA(CL_ERR_IO, "File write error");
}

void CCLIndexOutputImpl::seek(const int64_t position)
{
    lucene::store::BufferedIndexOutput::seek(position);
    if (FAILED(m_file->Seek(position, FILE_BEGIN)))
        _CLTHROWA(CL_ERR_IO, "File seek error");
}

int64_t CCLIndexOutputImpl::length() const
{
    LONGLONG size = 0;
    if (FAILED(m_file->GetSize(size)))
        _CLTHROWA(CL_ERR_IO, "File operation error");
    return size;
}

void CCLIndexOutputImpl::close()
{
    m_closed = true;
    lucene::store::BufferedIndexOutput::close();
    if (FAILED(m_file->Close()))
        _CLTHROWA(CL_ERR_IO, "File write error");
}

} // namespace RKIdx
