#include "services/exchange/xml/CImportIDMap.h"

#include "core/errors/VQError.h"

#include <algorithm>
#include <bit>
#include <random>
#include <utility>

CImportIDMap::CImportIDMap()
{
    std::random_device random;
    m_multiplier = ((static_cast<ULONGLONG>(random()) << 32) ^ random() ^ 0x9E3779B97F4A7C15ull) | 1;
}

std::size_t CImportIDMap::SlotOf(ULONGLONG fileId) const
{
    // Four neighbouring ids share one cache line of slots (a file numbers its items
    // densely, and near ids are met together); the groups of four are spread over the table
    // by multiplying with an odd number drawn per map and keeping the top bits, so that a
    // file cannot choose ids that pile up in one place. The slot is then the first one from
    // there that holds the id or is free.
    const std::size_t mask = m_slots.size() - 1;
    const auto group = static_cast<std::size_t>(((fileId >> 2) * m_multiplier) >> m_shift);
    std::size_t slot = (group << 2) | static_cast<std::size_t>(fileId & 3);
    while (m_slots[slot].fileId != kFree && m_slots[slot].fileId != fileId)
        slot = (slot + 1) & mask;
    return slot;
}

void CImportIDMap::Grow(std::size_t atLeast)
{
    std::size_t size = m_slots.empty() ? 1024 : 2 * m_slots.size();
    while (size < atLeast)
        size *= 2;
    m_shift = 64 + 2 - static_cast<unsigned>(std::countr_zero(size));
    std::vector<SSlot> old = std::exchange(m_slots, std::vector<SSlot>(size, SSlot{kFree, 0}));
    for (const SSlot& entry : old)
        if (entry.fileId != kFree)
            m_slots[SlotOf(entry.fileId)] = entry;
}

bool CImportIDMap::Add(ULONGLONG fileId, ULONGLONG catalogId)
{
    VQVerify(fileId != kFree);
    // At most four fifths full, so that a search meets a free slot soon.
    if (5 * (m_count + 1) > 4 * m_slots.size())
        Grow();
    SSlot& slot = m_slots[SlotOf(fileId)];
    if (slot.fileId == fileId)
        return false;
    slot = SSlot{fileId, catalogId};
    ++m_count;
    return true;
}

void CImportIDMap::Reserve(std::size_t count)
{
    // A hint: beyond this the table grows as ids come.
    count = std::min<std::size_t>(count, std::size_t{1} << 22);
    // The same four fifths as Add keeps.
    if (count <= m_count || 5 * count <= 4 * m_slots.size())
        return;
    Grow(5 * count / 4 + 1);
}

bool CImportIDMap::Find(ULONGLONG fileId, ULONGLONG& catalogId) const
{
    if (m_slots.empty() || fileId == kFree)
        return false;
    const SSlot& slot = m_slots[SlotOf(fileId)];
    if (slot.fileId != fileId)
        return false;
    catalogId = slot.catalogId;
    return true;
}

bool CImportIDMap::Contains(ULONGLONG fileId) const
{
    ULONGLONG ignored = 0;
    return Find(fileId, ignored);
}
