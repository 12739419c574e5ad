#include "core/settings/VQInstallationKey.h"

#include "core/errors/VQError.h"
#include "core/log/CRKLog.h"
#include "core/settings/CVQSettingsStore.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <map>
#include <mutex>
#include <string>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr const char kKeyFileName[] = "checksum-key";

std::mutex g_keyLock;
// By key file: the settings folder may change with the environment (tests).
std::map<std::filesystem::path, InstallationKey> g_keys;

void FillRandom(InstallationKey& key)
{
    std::size_t done = 0;
    while (done < key.size()) {
        const ssize_t got = ::getrandom(key.data() + done, key.size() - done, 0);
        if (got < 0) {
            if (errno == EINTR)
                continue;
            throw CVQError(E_FAIL, L"No random bytes could be had for the installation's key.");
        }
        done += static_cast<std::size_t>(got);
    }
}

enum class EKeyFile { Read, Missing, Untrusted };

// Reads the key file when it is one to trust: a regular file of this user, of the key's
// size, that nobody else may read or write.
EKeyFile ReadKeyFile(const std::filesystem::path& path, InstallationKey& key)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return errno == ENOENT ? EKeyFile::Missing : EKeyFile::Untrusted;
    struct stat info {};
    EKeyFile answer = EKeyFile::Untrusted;
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_uid == ::geteuid() && (info.st_mode & 077) == 0 &&
        info.st_size == static_cast<off_t>(key.size())) {
        std::size_t done = 0;
        while (done < key.size()) {
            const ssize_t got = ::read(fd, key.data() + done, key.size() - done);
            if (got < 0 && errno == EINTR)
                continue;
            if (got <= 0)
                break;
            done += static_cast<std::size_t>(got);
        }
        if (done == key.size())
            answer = EKeyFile::Read;
    }
    ::close(fd);
    return answer;
}

// Writes a new key into a private file beside the key file and puts it in place: beside a
// missing key file only where none appeared meanwhile (another process's key wins), over an
// untrusted one always.
enum class EKeyWrite { Written, Raced, Failed };
EKeyWrite WriteKeyFile(const std::filesystem::path& path, const InstallationKey& key, bool replace)
{
    std::error_code ignored;
    const std::filesystem::path folder = path.parent_path();
    if (!std::filesystem::exists(folder, ignored)) {
        std::filesystem::create_directories(folder.parent_path(), ignored);
        ::mkdir(folder.c_str(), 0700);
    }
    std::string temporary = (folder / (std::string(kKeyFileName) + ".XXXXXX")).string();
    const int fd = ::mkstemp(temporary.data()); // made readable by its owner only
    if (fd < 0)
        return EKeyWrite::Failed;
    bool written = ::fchmod(fd, 0600) == 0 && ::write(fd, key.data(), key.size()) == static_cast<ssize_t>(key.size()) &&
                   ::fsync(fd) == 0;
    ::close(fd);
    EKeyWrite answer = EKeyWrite::Failed;
    if (written && replace)
        answer = ::rename(temporary.c_str(), path.c_str()) == 0 ? EKeyWrite::Written : EKeyWrite::Failed;
    else if (written)
        answer = ::link(temporary.c_str(), path.c_str()) == 0 ? EKeyWrite::Written
                 : errno == EEXIST                              ? EKeyWrite::Raced
                                                                : EKeyWrite::Failed;
    ::unlink(temporary.c_str());
    return answer;
}

InstallationKey LoadOrMakeKey(const std::filesystem::path& path)
{
    InstallationKey key{};
    for (int attempt = 0; attempt < 3; ++attempt) {
        const EKeyFile found = ReadKeyFile(path, key);
        if (found == EKeyFile::Read)
            return key;
        FillRandom(key);
        const EKeyWrite written = WriteKeyFile(path, key, found == EKeyFile::Untrusted);
        if (written == EKeyWrite::Written)
            return key;
        if (written == EKeyWrite::Failed)
            break;
        // Another process made its key meanwhile: that one is read next.
    }
    CRKLog::Instance().LogPair(RKLOG_LEVEL_WARNING,
                               L"The installation's key cannot be kept; checksums made now are trusted only until the "
                               L"program ends",
                               path.wstring());
    FillRandom(key);
    return key;
}

} // namespace

std::filesystem::path GetInstallationKeyPath()
{
    return CVQSettingsStore::UserStorePath().parent_path() / kKeyFileName;
}

InstallationKey GetInstallationKey()
{
    const std::filesystem::path path = GetInstallationKeyPath();
    const std::lock_guard guard(g_keyLock);
    const auto found = g_keys.find(path);
    if (found != g_keys.end())
        return found->second;
    const InstallationKey key = LoadOrMakeKey(path);
    g_keys.emplace(path, key);
    return key;
}
