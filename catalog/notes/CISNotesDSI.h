#pragma once
// The notes table as the notes module uses it. Every operation answers false on any
// failure, a detached data source included; none throws.

#include "platform/win/WinTypes.h"

#include <cstdint>
#include <vector>

class CISNotesDSI {
public:
    virtual ~CISNotesDSI() = default;
    virtual bool AddNote(std::uint64_t itemId, const BYTE* data, std::size_t size, std::uint64_t& rowId) = 0;
    // False when no row has that id.
    virtual bool UpdateNote(std::uint64_t rowId, std::uint64_t itemId, const BYTE* data, std::size_t size) = 0;
    // The row ids of the item's notes, in result order.
    virtual bool GetNoteIDs(std::uint64_t itemId, std::vector<std::uint64_t>& rowIds) = 0;
    virtual bool HasNotes(std::uint64_t itemId) = 0;
    virtual bool ReadNote(std::uint64_t rowId, std::vector<BYTE>& data) = 0;
    virtual bool DeleteNote(std::uint64_t rowId) = 0;
    // Every note as (row id, item id), position by position.
    virtual bool ListNotes(std::vector<std::uint64_t>& rowIds, std::vector<std::uint64_t>& itemIds) = 0;
    virtual bool GetNoteCount(std::uint64_t& count) = 0;
};
