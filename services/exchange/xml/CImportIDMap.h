#pragma once
// The ids an import met in its file, each with the catalogue id it got: one flat table of
// id pairs (open addressing), about 20 bytes an id, so that a file of millions of items
// keeps its map small and a look-up costs no allocation.

#include "platform/win/WinTypes.h"

#include <cstddef>
#include <vector>

class CImportIDMap {
public:
    CImportIDMap();

    // False (and nothing changed) when the file id is there already. File ids go up to
    // 2^63 - 1.
    bool Add(ULONGLONG fileId, ULONGLONG catalogId);
    // The catalogue id of the file id; false when it was not added.
    bool Find(ULONGLONG fileId, ULONGLONG& catalogId) const;
    bool Contains(ULONGLONG fileId) const;
    std::size_t Size() const { return m_count; }
    // Makes room for count ids at once, so that a large file does not move its table again
    // and again while it is read; more ids still fit.
    void Reserve(std::size_t count);

private:
    struct SSlot {
        ULONGLONG fileId;
        ULONGLONG catalogId;
    };
    // No file id is this (ids stop at 2^63 - 1): it marks a free slot.
    static constexpr ULONGLONG kFree = ~0ull;

    std::size_t SlotOf(ULONGLONG fileId) const;
    // Doubles the table (or makes its first), at least to size slots.
    void Grow(std::size_t size = 0);

    std::vector<SSlot> m_slots; // a power of two long (at least 1,024), or empty
    std::size_t m_count = 0;
    ULONGLONG m_multiplier; // odd
    unsigned m_shift = 64; // 64 - log2 of the number of groups of four slots
};
