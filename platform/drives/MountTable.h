#pragma once
// The mount table of this process (/proc/self/mountinfo): every mount point with its file
// system type and source. Drives of the program are mount points.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace qbdrv {

struct SMountEntry {
    std::string mountPoint; // absolute, no trailing '/' except for "/"
    std::string fsType;     // "ext4", "vfat", "iso9660", "nfs4", "fuse.sshfs", ...
    std::string source;     // "/dev/sr0", "server:/export", "//host/share", "tmpfs", ...
    std::string root;       // the part of the file system mounted there ("/" for the whole)
};

// Parses mountinfo text. Lines that do not have the fields of a mountinfo line are skipped;
// octal escapes (\040 for a blank, ...) are decoded. At most maxEntries entries are kept,
// so a hostile or runaway table cannot exhaust memory.
std::vector<SMountEntry> ParseMountInfo(std::string_view text, std::size_t maxEntries = 100000);

// The table read from a mountinfo file (the process's own when path is empty); empty when
// it cannot be read.
std::vector<SMountEntry> ReadMountTable(const std::string& path = std::string());

// The entry whose mount point holds path (the longest matching mount point; the last one
// mounted there when several are stacked). Null when none does.
const SMountEntry* FindMountFor(const std::vector<SMountEntry>& table, const std::string& path);

} // namespace qbdrv
