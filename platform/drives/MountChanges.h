#pragma once
// What changed between two readings of the mount table: the mounts that came and those that
// went. A mount is its mount point, source, file system type and mounted part; one remounted
// elsewhere or from another device went and came.

#include "platform/drives/MountTable.h"

#include <vector>

namespace qbdrv {

struct SMountChanges {
    std::vector<SMountEntry> arrived; // in the order of the newer table
    std::vector<SMountEntry> removed; // in the order of the older table
    bool Empty() const { return arrived.empty() && removed.empty(); }
};

SMountChanges CompareMountTables(const std::vector<SMountEntry>& before, const std::vector<SMountEntry>& after);

} // namespace qbdrv
