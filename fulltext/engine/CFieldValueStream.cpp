#include "fulltext/engine/internal/CFieldValueStream.h"

#include "core/errors/VQError.h"

#include <algorithm>

namespace RKIdx {

CFieldValueStream::CFieldValueStream(std::shared_ptr<IFieldValueReader> reader) : m_reader(std::move(reader)) {}

int32_t CFieldValueStream::read(const TCHAR*& start, int32_t min, int32_t max)
{
    if (m_end)
        return -1;
    const int32_t want = std::max<int32_t>({min, max < min ? kChunk : max, 1});
    m_buffer.resize(static_cast<std::size_t>(want));
    int32_t filled = 0;
    while (filled < std::max(min, 1)) {
        std::uint64_t got = 0;
        HRESULT hr = E_FAIL;
        try {
            hr = m_reader->Read(m_buffer.data() + filled, static_cast<std::uint64_t>(want - filled), got);
        } catch (...) {
            _CLTHROWA(CL_ERR_IO, "The field value could not be read");
        }
        if (hr == STRSAFE_E_END_OF_FILE || (SUCCEEDED(hr) && got == 0)) {
            m_end = true;
            break;
        }
        if (FAILED(hr) || got > static_cast<std::uint64_t>(want - filled))
            _CLTHROWA(CL_ERR_IO, "The field value could not be read");
        filled += static_cast<int32_t>(got);
    }
    if (filled == 0)
        return -1;
    start = m_buffer.data();
    m_position += filled;
    return filled;
}

int64_t CFieldValueStream::skip(int64_t count)
{
    int64_t skipped = 0;
    while (skipped < count) {
        const TCHAR* start = nullptr;
        const int32_t n = read(start, 1, static_cast<int32_t>(std::min<int64_t>(count - skipped, kChunk)));
        if (n <= 0)
            break;
        skipped += n;
    }
    return skipped;
}

} // namespace RKIdx
