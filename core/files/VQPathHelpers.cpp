/*
 * Wraps Linux file calls behind wide-string paths and Windows-style results. Paths are turned into
 * UTF-8 before a system call, and names that come back are widened again. Failures of folder
 * creation, temporary paths and file information come back as HRESULTs made from errno, while the
 * lookups of existence and folders answer with false or an empty string. The module folder falls
 * back on the executable's path, and temporary paths fall back on the temporary folder.
 */
#include "core/files/VQPathHelpers.h"

#include "core/errors/VQError.h"
#include "platform/drives/MountTable.h"
#include "platform/win/StrConv.h"
#include "platform/win/Win32Error.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <fcntl.h>
#include <link.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

// An empty path is not refused here, so callers test for it themselves. On false, native is left
// as it was.
bool ToNativePath(std::wstring_view path, std::string& native)
{
    if (path.find(L'\0') != std::wstring_view::npos)
        return false;
    native = qbwin::WideToUtf8(path);
    return true;
}

bool PathStripToRootStr(std::wstring& path) { return PathStripToRootStr(path, qbdrv::ReadMountTable()); }

// stat follows symbolic links, so a link to nothing does not exist here. Any other stat failure,
// such as a denied parent folder, also gives false, and isFile is then not written.
bool PathExistsEx(const std::wstring& path, bool* isFile)
{
    struct stat st {};
    std::string native;
    if (path.empty() || !ToNativePath(path, native) || ::stat(native.c_str(), &st) != 0)
        return false;
    if (isFile)
        *isFile = !S_ISDIR(st.st_mode);
    return true;
}

namespace {

// err is 0 for a folder, ENOTDIR for anything else that exists, and otherwise stat's errno. stat
// itself reports ENOTDIR when a parent is a file, so both cases look alike to the caller.
bool IsFolder(const std::string& path, int& err)
{
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
        err = errno;
        return false;
    }
    err = S_ISDIR(st.st_mode) ? 0 : ENOTDIR;
    return err == 0;
}

} // namespace

HRESULT CreateFolderTree(const std::wstring& path)
{
    std::string native;
    if (!ToNativePath(WithoutTrailingSeparator(path, kNativeSeparator), native) || native.empty())
        return HRESULT_FROM_WIN32(ERROR_INVALID_NAME);
    int err = 0;
    if (IsFolder(native, err))
        return HRESULT_FROM_WIN32(ERROR_ALREADY_EXISTS);
    if (err == ENOTDIR)
        return HRESULT_FROM_WIN32(ERROR_FILE_EXISTS);

    // Make each missing component from the top; a concurrent maker is not a failure.
    for (std::size_t pos = native.find('/', 1);; pos = native.find('/', pos + 1)) {
        // For "/a/b/c" the parts are "/a", "/a/b" and "/a/b/c". In "a//b" the part "a/" ends in a
        // slash and is skipped.
        const std::string part = native.substr(0, pos);
        if (!part.empty() && part.back() != '/' && ::mkdir(part.c_str(), 0777) != 0 && errno != EEXIST)
            return qbwin::HResultFromErrno(errno);
        if (pos == std::string::npos)
            break;
    }
    // mkdir also reports EEXIST for a plain file, which the loop lets pass, so only this check
    // proves that a folder stands there.
    if (!IsFolder(native, err))
        return err == ENOTDIR ? HRESULT_FROM_WIN32(ERROR_FILE_EXISTS) : qbwin::HResultFromErrno(err);
    return S_OK;
}

std::wstring GetExecutablePath()
{
    std::vector<char> buf(4096);
    for (;;) {
        const ssize_t n = ::readlink("/proc/self/exe", buf.data(), buf.size());
        if (n < 0)
            return std::wstring();
        // readlink cuts a long path without an error and adds no terminator. A completely full
        // buffer may thus hold a cut path, and the call is repeated with twice the room.
        if (static_cast<std::size_t>(n) < buf.size())
            return qbwin::Utf8ToWide(std::string_view(buf.data(), static_cast<std::size_t>(n)));
        buf.resize(buf.size() * 2);
    }
}

std::wstring GetModuleFolder(void* module, std::wstring_view relative)
{
    std::wstring file;
    if (module) {
        link_map* map = nullptr;
        // The loader gives the main program an empty name, which leads to the executable's path
        // below, as does a failed lookup.
        if (::dlinfo(module, RTLD_DI_LINKMAP, &map) == 0 && map && map->l_name && *map->l_name)
            file = qbwin::Utf8ToWide(map->l_name);
    }
    if (file.empty())
        file = GetExecutablePath();
    if (file.empty())
        return file;
    std::wstring folder = PathGetParent(file);
    if (!relative.empty())
        PathAppendStr(folder, relative);
    return folder;
}

std::wstring GetTempFolder()
{
    const char* env = std::getenv("TMPDIR");
    std::wstring folder = (env && *env) ? qbwin::Utf8ToWide(env) : std::wstring(L"/tmp");
    EnsureTrailingSeparator(folder, L"/", 1);
    // An empty string would no longer name a folder, so the root stands in for it.
    return folder.empty() ? std::wstring(L"/") : folder;
}

HRESULT MakeTempPath(const std::wstring& folder, const std::wstring& nameTemplate, const std::wstring& extension,
                     std::wstring& path, ETempPathKind kind)
{
    if (nameTemplate.find_first_of(L"/\\") != std::wstring::npos || extension.find(L'/') != std::wstring::npos ||
        (kind == ETempPathKind::Folder && !extension.empty()) || nameTemplate == L"..")
        return E_INVALIDARG;
    std::wstring base = folder.empty() ? GetTempFolder() : folder;
    EnsureTrailingSeparator(base, L"/", 0);
    std::string pattern = qbwin::WideToUtf8(base + nameTemplate) + "XXXXXX";
    if (kind == ETempPathKind::Folder) {
        if (!::mkdtemp(pattern.data()))
            return qbwin::HResultFromErrno(errno);
    } else {
        // The suffix length counts UTF-8 bytes, not characters. Template "scan" with ".txt" gives
        // "scanXXXXXX.txt" and length 4, which tells mkostemps where the six X's end.
        const std::string suffix = qbwin::WideToUtf8(extension);
        pattern += suffix;
        const int fd = ::mkostemps(pattern.data(), static_cast<int>(suffix.size()), O_CLOEXEC);
        if (fd < 0)
            return qbwin::HResultFromErrno(errno);
        ::close(fd);
    }
    path = qbwin::Utf8ToWide(pattern);
    return S_OK;
}

namespace {

// The date stays 0 when the conversion to local time fails.
DATE LocalDate(const struct statx_timestamp& ts)
{
    std::timespec spec{};
    spec.tv_sec = static_cast<std::time_t>(ts.tv_sec);
    spec.tv_nsec = static_cast<long>(ts.tv_nsec);
    FILETIME local{};
    DATE date = 0;
    if (qbwin::FileTimeToLocalFileTime(qbwin::TimespecToFileTime(spec), local))
        qbwin::FileTimeToVariantTime(local, date);
    return date;
}

} // namespace

HRESULT GetFileInfoEx(const std::wstring& path, SFileInfoEx& info)
{
    struct statx sx {};
    const std::string native = qbwin::WideToUtf8(path);
    if (::statx(AT_FDCWD, native.c_str(), 0, STATX_BASIC_STATS | STATX_BTIME, &sx) != 0)
        return HRESULT_FROM_WIN32(qbwin::SetLastErrorFromErrno(errno));
    info = SFileInfoEx{};
    info.directory = S_ISDIR(sx.stx_mode);
    info.archive = S_ISREG(sx.stx_mode);
    // Only the owner's write bit counts, whoever runs the program.
    info.readOnly = (sx.stx_mode & S_IWUSR) == 0;
    // The separator goes first, so that "/home/.cache/" is judged by ".cache".
    const std::wstring name = PathGetFileName(WithoutTrailingSeparator(path, kNativeSeparator));
    info.hidden = !name.empty() && name[0] == L'.' && name != L"." && name != L"..";
    info.compressed = (sx.stx_attributes & STATX_ATTR_COMPRESSED) != 0;
    info.encrypted = (sx.stx_attributes & STATX_ATTR_ENCRYPTED) != 0;
    info.size = info.directory ? 0 : sx.stx_size;
    // Not every file system records a birth time. The mask tells whether it was filled in, and the
    // modification time replaces it if not.
    info.creationTime = LocalDate((sx.stx_mask & STATX_BTIME) ? sx.stx_btime : sx.stx_mtime);
    info.lastAccessTime = LocalDate(sx.stx_atime);
    info.lastWriteTime = LocalDate(sx.stx_mtime);
    return S_OK;
}

int DuplicateHandleSameAccess(int fd)
{
    // Both descriptors share one file offset, and each must be closed on its own.
    const int dup = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
    VQVerify(dup >= 0);
    return dup;
}
