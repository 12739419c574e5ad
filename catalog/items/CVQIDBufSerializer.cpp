/*
 * Converts a list of 64-bit ids to and from bytes. GetBufInfo states the size, SaveToBuf fills a
 * buffer of that size, and LoadFromBuf reverses both. Reads go through GetIDs, which picks the
 * caller's list while one is referred to and the own list otherwise.
 */
#include "catalog/items/CVQIDBufSerializer.h"

#include "core/archive/VQArchive.h"
#include "core/archive/VQByteOrder.h"
#include "core/errors/VQError.h"

#include <limits>

namespace {

void PutLE64(BYTE* p, std::uint64_t v)
{
    // Low half first: 0x0000000100000002 becomes 02 00 00 00 01 00 00 00.
    PutLE32(p, static_cast<DWORD>(v));
    PutLE32(p + 4, static_cast<DWORD>(v >> 32));
}

// The high half is widened before the shift, because shifting a 32-bit value by 32 is undefined.
std::uint64_t GetLE64(const BYTE* p) { return GetLE32(p) | static_cast<std::uint64_t>(GetLE32(p + 4)) << 32; }

} // namespace

void CVQIDBufSerializer::GetBufInfo(SBufInfo& info) const
{
    const std::size_t count = GetIDs().size();
    // The stored length is 32 bits: a list that cannot be stored is refused, not cut.
    VQVerify(count <= std::numeric_limits<DWORD>::max() / 8);
    info.code = kCode;
    // The largest count let through is 536870911, which gives 4294967288 and still fits a DWORD.
    info.length = static_cast<DWORD>(count * 8);
}

void CVQIDBufSerializer::SaveToBuf(BYTE* data) const
{
    for (std::uint64_t id : GetIDs()) {
        PutLE64(data, id);
        data += 8;
    }
}

bool CVQIDBufSerializer::LoadFromBuf(const SBufInfo* info, const BYTE* data)
{
    if (!info || info->code != kCode || info->length % 8 != 0)
        return false;
    if (info->length != 0 && !data)
        return false;
    std::vector<std::uint64_t> ids(info->length / 8);
    for (std::size_t i = 0; i < ids.size(); ++i)
        ids[i] = GetLE64(data + i * 8);
    // The list changes only after every id is decoded; dropping the reference makes GetIDs return
    // the loaded ids.
    m_ids = std::move(ids);
    m_external = nullptr;
    return true;
}

void CVQIDBufSerializer::Append(std::uint64_t id)
{
    // The caller's list is const and not ours to extend, so it is copied first and the new id goes
    // to the copy.
    if (m_external) {
        m_ids = *m_external;
        m_external = nullptr;
    }
    m_ids.push_back(id);
}

std::vector<std::uint64_t> CVQIDBufSerializer::TakeIDs()
{
    // A referred list is copied and stays referred to; an own list is moved out, so the ids should
    // be taken once.
    if (m_external) {
        std::vector<std::uint64_t> copy = *m_external;
        return copy;
    }
    return std::move(m_ids);
}

void CVQIDBufSerializer::SaveTo(std::vector<BYTE>& out) const
{
    std::size_t size = 0;
    SaveBufSerializable(*this, out, size);
    out.resize(size);
}

bool CVQIDBufSerializer::LoadFrom(const BYTE* buffer, std::size_t size)
{
    return LoadBufSerializable(*this, buffer, size);
}

bool CVQIDBufSerializer::LoadStored(const BYTE* buffer, std::size_t size)
{
    // Handled here because LoadFrom refuses a buffer shorter than its header, and zero bytes would
    // count as one.
    if (size == 0) {
        m_ids.clear();
        m_external = nullptr;
        return true;
    }
    return LoadFrom(buffer, size);
}
