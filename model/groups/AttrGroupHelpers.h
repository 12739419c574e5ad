#pragma once
// Attribute groups as stored: the creators of the group kinds, recreating one group from
// its buffer form, the "BIN_AttrData" value of an item (a count, then a length and a
// buffer record per group), and the description list a provider builds from its table.

#include "model/groups/CVQAttrGroupI.h"
#include "model/attrinfo/CVQAttrInfoProviderI.h"

#include <cstddef>
#include <cstdint>
#include <vector>

// Creators for the start-up registration of the group kinds.
// Kind 1: a null group.
CVQAttrGroupPtr CreateAttrGroupNull();
// Kind 2: an empty block group owned by the placeholder provider, to be loaded.
CVQAttrGroupPtr CreateAttrGroupBlockForLoad();
// Kind 3: no group (a stored group of kind 3 cannot be loaded).
CVQAttrGroupPtr CreateAttrGroupNone();

// Recreates the group whose buffer form (kind, length, data) starts at buffer; available
// is the number of bytes that belong to it. An unregistered kind, no group, a short
// buffer or a refused load raise the internal error.
CVQAttrGroupPtr CreateAttrGroupFromBuf(const BYTE* buffer, std::size_t available);

// The "BIN_AttrData" value of the groups, in their order.
void SaveAttrGroupsToBuf(const std::vector<CVQAttrGroupPtr>& groups, std::vector<BYTE>& value);
// Recreates the groups of a "BIN_AttrData" value, replacing the contents of groups. A value
// that is damaged raises the internal error and leaves groups empty.
void LoadAttrGroupsFromBuf(const BYTE* value, std::size_t size, std::vector<CVQAttrGroupPtr>& groups);
// Whether a "BIN_AttrData" value loads (LoadAttrGroupsFromBuf without keeping the groups).
bool AttrGroupsLoad(const BYTE* value, std::size_t size);
// What a damaged "BIN_AttrData" value still holds: the groups that load, each on its own; a
// group that does not is left out, and so is everything after a record whose length cannot
// be trusted.
std::vector<CVQAttrGroupPtr> LoadReadableAttrGroups(const BYTE* value, std::size_t size);

// One entry of a provider's static attribute table.
struct SProvAttrTableEntry {
    const wchar_t* name;
    std::uint32_t flags;
};
// Builds the provider's descriptions from its table and the attribute registry, in table
// order; a key the registry does not know raises the internal error.
void BuildProvAttrInfo(const SProvAttrTableEntry* table, std::size_t count, ProvAttrInfoList& list,
                       ProvAttrInfoMap& map);
