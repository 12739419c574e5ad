#pragma once
// File status through statx, for the folder storage and the folder enumeration:
// sizes, kinds and times as the storages report them.

#include "platform/win/WinTypes.h"

#include <fcntl.h>
#include <string>
#include <sys/types.h>

struct SVQFSStat {
    mode_t mode = 0;           // type and permission bits
    LONGLONG size = 0;
    LONGLONG creationTime = 0; // seconds since 1970; the last-write time where the file
                               // system keeps no birth time
    LONGLONG lastAccessTime = 0;
    LONGLONG lastWriteTime = 0;
    dev_t device = 0;
    ino_t inode = 0;
};

// follow: true to describe what a symbolic link leads to, false for the link itself.
// False with errno set when the entry cannot be described.
bool VQStatAt(int dirFd, const char* path, bool follow, SVQFSStat& out);
inline bool VQStat(const std::string& path, bool follow, SVQFSStat& out)
{
    return VQStatAt(AT_FDCWD, path.c_str(), follow, out);
}
