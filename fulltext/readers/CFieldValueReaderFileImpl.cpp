#include "fulltext/readers/CFieldValueReaderFileImpl.h"

#include <algorithm>
#include <vector>

namespace VQISFTIndex {

namespace {
// The most bytes read from the file for one request.
constexpr DWORD kMaxReadBytes = 1u << 16;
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
            const DWORD want = static_cast<DWORD>(std::min<std::uint64_t>(maxCount, kMaxReadBytes));
            std::vector<BYTE> bytes(want);
            DWORD got = 0;
            const HRESULT hr = m_file->Read(bytes.data(), want, &got);
            if (hr == STRSAFE_E_END_OF_FILE || (SUCCEEDED(hr) && got == 0)) {
                m_decoder.Finish(m_pending);
                m_ended = true;
            } else if (FAILED(hr)) {
                return hr;
            } else {
                m_decoder.Feed(bytes.data(), got, m_pending);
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
