/*
 * Turns a list of ids into consecutive 8-byte groups and back; the buffer given to SaveToBuf must
 * hold the length that GetBufInfo reports.
 */
#include "model/categories/CVQCtgIDBufSerializer.h"

#include "core/errors/VQError.h"

#include <cstdint>

void CVQCtgIDBufSerializer::GetBufInfo(SBufInfo& info) const
{
    info.code = kFormatCode;
    info.length = static_cast<DWORD>(m_ids.size() * 8);
}

void CVQCtgIDBufSerializer::SaveToBuf(BYTE* data) const
{
    for (LONGLONG id : m_ids) {
        // Lowest byte first: id 258 becomes 02 01 followed by six zero bytes.
        auto value = static_cast<std::uint64_t>(id);
        for (int i = 0; i < 8; ++i, value >>= 8)
            *data++ = static_cast<BYTE>(value & 0xFF);
    }
}

bool CVQCtgIDBufSerializer::LoadFromBuf(const SBufInfo* info, const BYTE* data)
{
    m_ids.clear();
    if (!info || info->code != kFormatCode)
        return false;
    const std::size_t count = info->length / 8;
    // Returns before the null check, so an empty list may come without data.
    if (count == 0)
        return true;
    VQVerifyNotNull(data);
    m_ids.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        std::uint64_t value = 0;
        for (int b = 7; b >= 0; --b)
            value = value << 8 | data[i * 8 + b];
        m_ids.push_back(static_cast<LONGLONG>(value));
    }
    return true;
}
