/*
 * Describes one directory entry through a single statx call and turns its timestamps into whole
 * seconds since 1970. The times pass through the FILETIME form on the way.
 */
#include "core/files/VQFSStat.h"

#include "platform/win/TimeConv.h"

#include <sys/stat.h>
#include <sys/sysmacros.h>

namespace {

LONGLONG ToTimeValue(const struct statx_timestamp& ts)
{
    std::timespec t{};
    t.tv_sec = static_cast<std::time_t>(ts.tv_sec);
    t.tv_nsec = static_cast<long>(ts.tv_nsec);
    return static_cast<LONGLONG>(qbwin::FileTimeToTimeT(qbwin::TimespecToFileTime(t)));
}

} // namespace

bool VQStatAt(int dirFd, const char* path, bool follow, SVQFSStat& out)
{
    struct statx sx {};
    const int flags = follow ? 0 : AT_SYMLINK_NOFOLLOW;
    const unsigned mask = STATX_BASIC_STATS | STATX_BTIME;
    // On failure out keeps its old values and errno is the one statx set.
    if (::statx(dirFd, path, flags, mask, &sx) != 0)
        return false;
    out.mode = sx.stx_mode;
    out.size = static_cast<LONGLONG>(sx.stx_size);
    out.lastAccessTime = ToTimeValue(sx.stx_atime);
    out.lastWriteTime = ToTimeValue(sx.stx_mtime);
    // The kernel sets this mask bit only when it really filled in a birth time.
    out.creationTime = (sx.stx_mask & STATX_BTIME) ? ToTimeValue(sx.stx_btime) : out.lastWriteTime;
    out.device = makedev(sx.stx_dev_major, sx.stx_dev_minor);
    out.inode = static_cast<ino_t>(sx.stx_ino);
    return true;
}
