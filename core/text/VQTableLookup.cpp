/*
 * Searches caller-supplied tables row by row up to an end row; the first matching row wins.
 */
#include "core/text/VQTableLookup.h"

bool LookupValueByKey(std::int32_t key, const SKeyTableEntry* table, std::int32_t& value)
{
    if (!table)
        return false;
    const SKeyTableEntry* row = table;
    while (row->key != -1 && row->key != key)
        ++row;
    // The row with key -1 ends the table, and its value serves as the default for unlisted keys
    // unless it is -1.
    if (row->value == -1)
        return false;
    value = row->value;
    return true;
}

bool LookupNameById(std::int32_t id, const SNameTableEntry* table, const wchar_t*& name)
{
    if (!table)
        return false;
    for (const SNameTableEntry* row = table; row->name; ++row) {
        if (row->id == id) {
            name = row->name;
            return true;
        }
    }
    return false;
}
