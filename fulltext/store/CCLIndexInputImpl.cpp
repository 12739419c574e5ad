/*
 * Reads one index file for CLucene's buffered input. Clones share the open file but each has its
 * own m_position, so a read first moves the file to the place of the input that asks. For the same
 * reason two clones must not read at the same time.
 */
#include "fulltext/store/internal/CCLIndexInputImpl.h"

namespace RKIdx {

CCLIndexInputImpl::CCLIndexInputImpl(std::shared_ptr<CVQFileI> file, int64_t length)
    : lucene::store::BufferedIndexInput(kBufferSize), m_file(std::move(file)), m_length(length)
{
}

CCLIndexInputImpl::CCLIndexInputImpl(const CCLIndexInputImpl& other)
    : lucene::store::BufferedIndexInput(other), m_file(other.m_file), m_position(other.m_position),
      m_length(other.m_length)
{
}

lucene::store::IndexInput* CCLIndexInputImpl::clone() const
{
    return _CLNEW CCLIndexInputImpl(*this);
}

void CCLIndexInputImpl::close()
{
    // Only the base is closed; clones may still be reading m_file, which goes with its last owner.
    lucene::store::BufferedIndexInput::close();
}

void CCLIndexInputImpl::readInternal(uint8_t* buffer, const int32_t length)
{
    LONGLONG current = 0;
    if (FAILED(m_file->GetPosition(current)))
        _CLTHROWA(CL_ERR_IO, "File IO Seek error");
    if (current != m_position && FAILED(m_file->Seek(m_position, FILE_BEGIN)))
        _CLTHROWA(CL_ERR_IO, "File IO Seek error");
    int32_t done = 0;
    // A read may return less than asked: of 1024 bytes wanted and 600 received, the next round
    // asks for 424 at buffer + 600.
    while (done < length) {
        DWORD read = 0;
        const HRESULT hr = m_file->Read(buffer + done, static_cast<DWORD>(length - done), &read);
        if (hr == STRSAFE_E_END_OF_FILE || (SUCCEEDED(hr) && read == 0))
            _CLTHROWA(CL_ERR_IO, "read past EOF");
        if (FAILED(hr))
            _CLTHROWA(CL_ERR_IO, "read error");
        done += static_cast<int32_t>(read);
        m_position += read;
    }
}

} // namespace RKIdx
