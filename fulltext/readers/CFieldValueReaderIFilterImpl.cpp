/*
 * Joins the text pieces of a chunk source into one run of characters that can be asked for in
 * portions of any size. Read copies from the current piece and calls FetchChunk once it is used
 * up, while the rest of a piece waits for the next request.
 */
#include "fulltext/readers/CFieldValueReaderIFilterImpl.h"

#include <algorithm>

namespace VQISFTIndex {

CFieldValueReaderIFilterImpl::CFieldValueReaderIFilterImpl(std::shared_ptr<CTextChunkSourceI> source)
    : m_source(std::move(source))
{
    VQVerifyNotNull(m_source);
}

bool CFieldValueReaderIFilterImpl::QueryInterface(const GUID& iid, std::shared_ptr<void>& out)
{
    out.reset();
    if (iid != RKIdx::IID_IFieldValueReader)
        return false;
    out = std::shared_ptr<RKIdx::IFieldValueReader>(shared_from_this(), this);
    return true;
}

HRESULT CFieldValueReaderIFilterImpl::FetchChunk()
{
    std::wstring text;
    const HRESULT hr = m_source->NextChunk(text);
    if (FAILED(hr))
        return hr;
    // Two pieces are two words apart, as a chunk break of a filter is; empty pieces add nothing.
    if (text.empty()) {
        // The blank before later pieces depends on m_first, which an empty piece leaves as it is,
        // so text that starts with empty pieces gets no leading blank. Read finds nothing to copy
        // and fetches again.
        m_chunk.clear();
    } else {
        m_chunk = m_first ? std::move(text) : L" " + text;
        m_first = false;
    }
    m_position = 0;
    return S_OK;
}

HRESULT CFieldValueReaderIFilterImpl::Read(wchar_t* buffer, std::uint64_t maxCount, std::uint64_t& countRead)
{
    countRead = 0;
    if (buffer == nullptr || maxCount == 0)
        return E_INVALIDARG;
    HRESULT result = E_FAIL;
    try {
        std::uint64_t copied = 0;
        for (;;) {
            if (m_position < m_chunk.size()) {
                // With 5 characters left and room for 3, n is 3 and the last 2 open the next
                // request.
                const auto n = static_cast<std::size_t>(std::min<std::uint64_t>(m_chunk.size() - m_position, maxCount - copied));
                std::copy_n(m_chunk.data() + m_position, n, buffer + copied);
                m_position += n;
                copied += n;
                result = S_OK;
            }
            if (copied == maxCount)
                break;
            const HRESULT fetched = FetchChunk();
            if (FAILED(fetched)) {
                // The end of the text ends this request with what it has; the next answers the end.
                if (copied == 0)
                    result = fetched;
                break;
            }
        }
        countRead = copied;
        return result;
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    }
}

} // namespace VQISFTIndex
