#pragma once
// A scan profile: for every core object a scan can switch or configure, whether it takes
// part and with which options; a default list and optional per-space lists (a space's list
// replaces the default list for scans of that space).
//
// The profile owns its option sets: AddServiceEntry, CopyDefaultToSpace and CopyFrom store
// copies, so a duplicated profile never edits its source and an entry made from a core
// object's defaults never edits the object. FindServiceEntry hands out the profile's own
// set (an edit through it changes this profile).
//
// The selected space belongs to the running program; it is never stored.

#include "platform/win/Guid.h"
#include "scan/profiles/SServiceEntry.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace VQScan {

class CProfile {
public:
    CProfile() = default;
    CProfile(const CProfile&) = delete;
    CProfile& operator=(const CProfile&) = delete;

    const std::wstring& GetName() const { return m_name; }
    void SetName(std::wstring name);
    const std::wstring& GetDescription() const { return m_description; }
    void SetDescription(std::wstring description);
    const GUID& GetGUID() const { return m_guid; }
    void SetGUID(const GUID& guid);

    bool IsModified() const { return m_modified; }
    void SetModified() { m_modified = true; }
    void ClearModified() { m_modified = false; }

    // An empty name selects the default list; a name without a block selects it too.
    void SelectSpace(std::wstring_view space);
    const std::wstring& GetSelectedSpace() const { return m_selectedSpace; }

    // The selected list.
    std::size_t GetServiceCount() const;
    // std::out_of_range at or past the count.
    const SServiceEntry& GetServiceAt(std::size_t index) const;
    // Binary search of the selected list; entry receives the profile's entry (its option
    // set is the profile's own).
    bool FindServiceEntry(std::wstring_view service, SServiceEntry& entry) const;

    // Into the space's list (empty: the default list; a new block is appended for an
    // unknown space), replacing an entry of the same name; the options are copied (none
    // gives an empty set). Sets the modified flag.
    void AddServiceEntry(std::wstring_view space, const SServiceEntry& entry);
    // Leaves the modified flag alone; an unknown space changes nothing.
    void RemoveServiceEntry(std::wstring_view space, std::wstring_view service);
    bool HasSpace(std::wstring_view space) const;
    // The space's list becomes a copy of the default list (option sets copied too).
    void CopyDefaultToSpace(std::wstring_view space);

    const SSpaceBlock& GetDefaultBlock() const { return m_default; }
    std::size_t GetSpaceCount() const { return m_spaces.size(); }
    // std::out_of_range at or past the count.
    const SSpaceBlock& GetSpaceAt(std::size_t index) const;

    // Changes with every change of a list or of the selected list (not with the name,
    // description, GUID or modified flag): what was read of the lists still holds while
    // it stays the same.
    std::uint64_t GetGeneration() const { return m_generation; }

    // Empties every list and removes the space blocks; sets the modified flag.
    void Clear();
    // The other profile's lists, with copies of its option sets; name, description and
    // GUID stay; the default list is selected.
    void CopyFrom(const CProfile& other);

private:
    SSpaceBlock& BlockFor(std::wstring_view space);
    const SSpaceBlock* FindBlock(std::wstring_view space) const;
    const SSpaceBlock& SelectedBlock() const;

    std::wstring m_name;
    std::wstring m_description;
    GUID m_guid{};
    SSpaceBlock m_default;
    std::vector<SSpaceBlock> m_spaces;
    std::wstring m_selectedSpace;
    bool m_modified = false;
    std::uint64_t m_generation = 0;
};

// Ordinal comparison of the UTF-16 code units of two texts (the order of service lists).
int CompareUtf16Ordinal(std::wstring_view a, std::wstring_view b);
// A new set holding every value of source (an empty set for none).
CVQPropSetPtr CopyOptionSet(const CVQPropSetPtr& source);

} // namespace VQScan
