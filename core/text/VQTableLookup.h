#pragma once
// Look-ups in the program's small static tables.

#include <cstdint>

// A key table ends with the row {-1, -1}.
struct SKeyTableEntry {
    std::int32_t key;
    std::int32_t value;
};
// A name table ends with a row whose name is null.
struct SNameTableEntry {
    std::int32_t id;
    const wchar_t* name;
};

// Walks to the row with the key or to the end row; false when that row's value is -1
// (so a real row holding -1 reads as absent too). value is set only on true.
bool LookupValueByKey(std::int32_t key, const SKeyTableEntry* table, std::int32_t& value);
// False when the id is not in the table.
bool LookupNameById(std::int32_t id, const SNameTableEntry* table, const wchar_t*& name);
