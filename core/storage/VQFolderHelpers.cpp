#include "core/storage/VQFolderHelpers.h"

#include "platform/win/StrConv.h"
#include "platform/win/Win32Error.h"

#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// Removes the entry name of the folder parentFd; a folder is emptied first. Works on
// descriptors with O_NOFOLLOW so that an entry swapped for a link meanwhile is not entered.
bool RemoveEntryAt(int parentFd, const char* name);

bool EmptyFolder(int fd)
{
    DIR* dir = ::fdopendir(fd);
    if (!dir) {
        ::close(fd);
        return false;
    }
    // Names are read in one pass and removed afterwards (removing while reading may make
    // readdir skip entries); passes repeat until the folder reads empty.
    bool ok = true;
    std::vector<std::string> names;
    while (ok) {
        names.clear();
        ::rewinddir(dir);
        for (;;) {
            errno = 0;
            const dirent* entry = ::readdir(dir);
            if (!entry) {
                ok = errno == 0;
                break;
            }
            if (std::strcmp(entry->d_name, ".") && std::strcmp(entry->d_name, ".."))
                names.emplace_back(entry->d_name);
        }
        if (names.empty())
            break;
        for (const std::string& name : names) {
            if (!RemoveEntryAt(::dirfd(dir), name.c_str())) {
                ok = false;
                break;
            }
        }
    }
    ::closedir(dir);
    return ok;
}

int OpenFolderAt(int parentFd, const char* name)
{
    const int flags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;
    int fd = ::openat(parentFd, name, flags);
    if (fd < 0 && errno == EACCES) {
        // The counterpart of clearing a read-only attribute: the owner may enter it again.
        if (::fchmodat(parentFd, name, S_IRWXU, 0) == 0)
            fd = ::openat(parentFd, name, flags);
    }
    if (fd >= 0) {
        struct stat st {};
        if (::fstat(fd, &st) == 0 && (st.st_mode & S_IRWXU) != S_IRWXU)
            ::fchmod(fd, st.st_mode | S_IRWXU);
    }
    return fd;
}

bool RemoveEntryAt(int parentFd, const char* name)
{
    struct stat st {};
    if (::fstatat(parentFd, name, &st, AT_SYMLINK_NOFOLLOW) != 0)
        return errno == ENOENT;
    if (!S_ISDIR(st.st_mode))
        return ::unlinkat(parentFd, name, 0) == 0 || errno == ENOENT;
    const int fd = OpenFolderAt(parentFd, name);
    if (fd < 0 || !EmptyFolder(fd))
        return false;
    return ::unlinkat(parentFd, name, AT_REMOVEDIR) == 0;
}

} // namespace

bool DeleteFolderTree(const std::wstring& folder)
{
    std::string native = qbwin::WideToUtf8(folder);
    while (native.size() > 1 && native.back() == '/')
        native.pop_back();
    if (native.empty() || native.find('\0') != std::string::npos || native == "/")
        return false;
    struct stat st {};
    if (::lstat(native.c_str(), &st) != 0) {
        qbwin::SetLastErrorFromErrno(errno);
        return false;
    }
    const bool ok = RemoveEntryAt(AT_FDCWD, native.c_str());
    if (!ok)
        qbwin::SetLastErrorFromErrno(errno ? errno : EIO);
    return ok;
}
