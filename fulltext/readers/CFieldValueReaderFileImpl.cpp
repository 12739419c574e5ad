#include "fulltext/readers/CFieldValueReaderFileImpl.h"

#include <algorithm>
#include <memory>

namespace VQISFTIndex {

namespace {
// The bytes read from the file at a time, whatever the caller asks for (the index library
// asks for one character at a time: a system call each would cost more than the indexing).
constexpr DWORD kReadBytes = 1u << 16;
} // namespace

CFieldValueReaderFileImpl::CFieldValueReaderFileImpl(CVQFilePtr file) : m_file(std::move(file))
{
    VQVerifyNotNull(m_file);
}

bool CFieldValueReaderFileImpl::QueryInterface(const GUID& iid, std::shared_ptr<void>& out)
{
    out.reset();
    if (iid != RKIdx::IID_IFieldValueReader)
        return false;
    out = std::shared_ptr<RKIdx::IFieldValueReader>(shared_from_this(), this);
    return true;
}

HRESULT CFieldValueReaderFileImpl::Read(wchar_t* buffer, std::uint64_t maxCount, std::uint64_t& countRead)
{
    countRead = 0;
    if (buffer == nullptr || maxCount == 0)
        return E_INVALIDARG;
    try {
        // Decode until there is something to deliver or the file has ended.
        while (m_pendingPos >= m_pending.size() && !m_ended) {
            m_pending.clear();
            m_pendingPos = 0;
            if (!m_bytes)
                m_bytes = std::make_unique_for_overwrite<BYTE[]>(kReadBytes);
            DWORD got = 0;
            const HRESULT hr = m_file->Read(m_bytes.get(), kReadBytes, &got);
            if (hr == STRSAFE_E_END_OF_FILE || (SUCCEEDED(hr) && got == 0)) {
                m_decoder.Finish(m_pending);
                m_ended = true;
            } else if (FAILED(hr)) {
                return hr;
            } else {
                m_decoder.Feed(m_bytes.get(), got, m_pending);
            }
        }
        if (m_pendingPos >= m_pending.size())
            return STRSAFE_E_END_OF_FILE;
        const std::size_t n = std::min<std::size_t>(static_cast<std::size_t>(std::min<std::uint64_t>(maxCount, SIZE_MAX)),
                                                    m_pending.size() - m_pendingPos);
        std::copy_n(m_pending.data() + m_pendingPos, n, buffer);
        m_pendingPos += n;
        countRead = n;
        return S_OK;
    } catch (const CVQError& e) {
        return e.GetCode();
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    }
}

} // namespace VQISFTIndex
