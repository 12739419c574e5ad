// The mount table text (/proc/self/mountinfo, or a copy of it): what parses is written back
// as mountinfo lines with the kernel's octal escapes and must parse to the same table, and
// each mount point must be found as its own mount.

#include "fuzz/support/FuzzSupport.h"
#include "platform/drives/MountTable.h"

#include <string>

namespace {

// Both parses use the same limit, so a table that fitted the first time loses no entry to it when
// reread.
constexpr std::size_t kMaxEntries = 64;

// Covers the four fields that Format takes from an entry. It is local to this file, where the ==
// of std::vector would not find it, so the tables are compared entry by entry.
bool operator==(const qbdrv::SMountEntry& a, const qbdrv::SMountEntry& b)
{
    return a.mountPoint == b.mountPoint && a.fsType == b.fsType && a.source == b.source && a.root == b.root;
}

// A field as the kernel writes it: blank, tab, newline and backslash as \ooo.
std::string Escape(const std::string& field)
{
    static const char digits[] = "01234567";
    std::string out;
    for (const char c : field) {
        if (c == ' ' || c == '\t' || c == '\n' || c == '\\') {
            // Unsigned, so that the shifts give three octal digits from 0 to 7: a blank (32)
            // becomes \040, a backslash (92) \134. Without escaping the backslash, a name holding
            // the characters \040 would read back as a blank.
            const auto u = static_cast<unsigned char>(c);
            out += '\\';
            out += digits[(u >> 6) & 7];
            out += digits[(u >> 3) & 7];
            out += digits[u & 7];
        } else {
            out += c;
        }
    }
    return out;
}

std::string Format(const std::vector<qbdrv::SMountEntry>& table)
{
    std::string text;
    // The ids and the other constant fields are only there to make a complete line; the lone
    // hyphen ends the optional fields, and the type and source follow it.
    int id = 20;
    for (const auto& e : table) {
        text += std::to_string(id) + " 1 8:1 " + Escape(e.root) + " " + Escape(e.mountPoint) +
                " rw,relatime shared:1 - " + Escape(e.fsType) + " " + Escape(e.source) + " rw\n";
        ++id;
    }
    return text;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto table = qbdrv::ParseMountInfo(text, kMaxEntries);
    QB_FUZZ_CHECK(table.size() <= kMaxEntries);
    for (const auto& e : table) {
        QB_FUZZ_CHECK(!e.mountPoint.empty() && e.mountPoint.front() == '/');
        QB_FUZZ_CHECK(e.mountPoint == "/" || e.mountPoint.back() != '/');
        QB_FUZZ_CHECK(!e.fsType.empty());
        // Several entries may share one mount point, so the paths are compared and not the entry's
        // address.
        const qbdrv::SMountEntry* found = qbdrv::FindMountFor(table, e.mountPoint);
        QB_FUZZ_CHECK(found != nullptr && found->mountPoint == e.mountPoint);
    }
    const auto again = qbdrv::ParseMountInfo(Format(table), kMaxEntries);
    // Checked before the loop, which indexes both tables by the same i.
    QB_FUZZ_CHECK(again.size() == table.size());
    for (std::size_t i = 0; i < table.size(); ++i)
        QB_FUZZ_CHECK(again[i] == table[i]);
    return 0;
}

void QbFuzzWriteSeeds(qbfuzz::CSeedSink& sink)
{
    // The blanks, the backslash and the tab make Format write \040, \134 and \011.
    std::vector<qbdrv::SMountEntry> table = {
        {"/", "ext4", "/dev/sda1", "/"},
        {"/media/user/MY DISC", "iso9660", "/dev/sr0", "/"},
        {"/mnt/share", "cifs", "//host/share with blank", "/"},
        {"/srv/data\\old", "nfs4", "server:/export", "/sub\tdir"},
        {"/run/user/1000/gvfs", "fuse.gvfsd-fuse", "gvfsd-fuse", "/"},
    };
    sink.Add("written-with-escapes", Format(table));
    // These lines also cover an entry without optional fields and a line with too few fields.
    sink.Add("kernel-lines", std::string("22 1 8:1 / / rw,relatime shared:1 - ext4 /dev/sda1 rw\n"
                                         "35 22 0:33 / /proc rw,nosuid - proc proc rw\n"
                                         "40 22 11:0 / /media/u/CD\\040ONE ro - iso9660 /dev/sr0 ro\n"
                                         "short line\n"));
}
