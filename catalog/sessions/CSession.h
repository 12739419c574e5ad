#pragma once
// The entries of one session: the items whose reading failed or whose checksum differed,
// and for an update what it changed.

#include "model/pluggable/CVQCoreObjectI.h"

#include <cstdint>
#include <vector>

namespace VQReadISMedia {

// The result of an entry whose file's CRC-32 differs from the stored checksum.
inline constexpr HRESULT kResultCRCMismatch = static_cast<HRESULT>(0x808D0065);

// The results of the entries an update records about what it changed: an item added, an
// item read again because its file changed, an item that lost items gone from the medium
// (one entry per item gone), an item gone from the medium kept for the user's notes or
// categories.
inline constexpr HRESULT kResultUpdateAdded = static_cast<HRESULT>(0x00860091);
inline constexpr HRESULT kResultUpdateChanged = static_cast<HRESULT>(0x00860092);
inline constexpr HRESULT kResultUpdateRemovedBelow = static_cast<HRESULT>(0x00860093);
inline constexpr HRESULT kResultUpdateKept = static_cast<HRESULT>(0x00860094);

struct SSessionEntry {
    std::uint64_t itemId = 0;
    // The driver or scan service whose work failed; written, never read back.
    CVQCoreObjectPtr coreObject;
    HRESULT result = S_OK;
    std::uint32_t crc = 0;
};

class CSession {
public:
    void Add(SSessionEntry entry) { m_entries.push_back(std::move(entry)); }
    std::size_t GetCount() const { return m_entries.size(); }
    // False when the index is not below the count.
    bool GetEntry(std::size_t index, SSessionEntry& entry) const
    {
        if (index >= m_entries.size())
            return false;
        entry = m_entries[index];
        return true;
    }

private:
    std::vector<SSessionEntry> m_entries;
};

} // namespace VQReadISMedia
