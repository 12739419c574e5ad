#include "platform/drives/MountChanges.h"

#include <map>
#include <string>
#include <tuple>

namespace qbdrv {

namespace {

using MountKey = std::tuple<std::string, std::string, std::string, std::string>;

MountKey KeyOf(const SMountEntry& entry)
{
    return {entry.mountPoint, entry.source, entry.fsType, entry.root};
}

// The entries of from that other does not hold, counting each mount once (the same mount
// may be stacked more than once).
std::vector<SMountEntry> Missing(const std::vector<SMountEntry>& from, const std::vector<SMountEntry>& other)
{
    std::map<MountKey, int> counts;
    for (const SMountEntry& entry : other)
        ++counts[KeyOf(entry)];
    std::vector<SMountEntry> missing;
    for (const SMountEntry& entry : from) {
        auto it = counts.find(KeyOf(entry));
        if (it != counts.end() && it->second > 0)
            --it->second;
        else
            missing.push_back(entry);
    }
    return missing;
}

} // namespace

SMountChanges CompareMountTables(const std::vector<SMountEntry>& before, const std::vector<SMountEntry>& after)
{
    SMountChanges changes;
    changes.arrived = Missing(after, before);
    changes.removed = Missing(before, after);
    return changes;
}

} // namespace qbdrv
