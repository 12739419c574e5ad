#pragma once
// The item groups the program offers (audio items, web links, files on their media), in
// the order they were added; the report dialog picks one by id to filter a report's items.

#include "scan/groups/CVQISGroupI.h"

#include <cstddef>
#include <cstdint>
#include <vector>

// The ids of the default groups.
inline constexpr std::uint32_t kISGroupWebLinks = 2;
inline constexpr std::uint32_t kISGroupAudio = 3;
inline constexpr std::uint32_t kISGroupActualFiles = 4;

class CVQISGroupsManager {
public:
    // Appends the audio (3), web-link (2) and actual-files (4) groups, in that order;
    // CVQError E_OUTOFMEMORY when the list cannot grow.
    void FillDefault();
    // Appends one group; CVQError E_OUTOFMEMORY when the list cannot grow.
    void Add(const CVQISGroupPtr& group);
    // The first group with the id; false (group untouched) when none has it.
    bool FindById(std::uint32_t id, CVQISGroupPtr& group) const;
    // CVQError E_INVALIDARG for an index outside the list.
    void GetAt(std::size_t index, CVQISGroupPtr& group) const;
    std::size_t GetCount() const { return m_groups.size(); }

private:
    std::vector<CVQISGroupPtr> m_groups;
};
