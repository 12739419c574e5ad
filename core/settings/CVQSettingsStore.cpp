#include "core/settings/CVQSettingsStore.h"

#include "core/errors/VQError.h"
#include "core/log/CRKLog.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <map>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace VQSettingsStore;

namespace {

const char kStoreFolder[] = "quillbrook";
const char kStoreFile[] = "settings.conf";

bool ReadWholeFile(const fs::path& file, std::string& out)
{
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    out.clear();
    char buf[16384];
    bool ok = true;
    for (;;) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            ok = false;
            break;
        }
        if (n == 0)
            break;
        out.append(buf, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return ok;
}

bool WriteAll(int fd, const std::string& text)
{
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

void SyncFolder(const fs::path& folder)
{
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

// An advisory lock held across the read-change-write of one change.
class CFileLock {
public:
    explicit CFileLock(const fs::path& lockFile)
    {
        m_fd = ::open(lockFile.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (m_fd >= 0)
            while (::flock(m_fd, LOCK_EX) != 0 && errno == EINTR) {
            }
    }
    ~CFileLock()
    {
        if (m_fd >= 0)
            ::close(m_fd); // releases the lock
    }
    CFileLock(const CFileLock&) = delete;
    CFileLock& operator=(const CFileLock&) = delete;

private:
    int m_fd = -1;
};

// A save writes "settings.conf.saving-XXXXXX" and renames it over the file.
std::string TempFilePrefix(const fs::path& file) { return file.filename().string() + ".saving-"; }

// Temporary files of saves that were killed part-way. Saves run under the store's file
// lock, so while one is saving no other save's file exists.
void RemoveStaleTempFiles(const fs::path& file)
{
    const std::string prefix = TempFilePrefix(file);
    std::error_code ec;
    for (fs::directory_iterator it(file.parent_path(), ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.size() != prefix.size() + 6 || name.compare(0, prefix.size(), prefix) != 0)
            continue;
        bool random = true;
        for (std::size_t i = prefix.size(); i < name.size(); ++i)
            random = random && std::isalnum(static_cast<unsigned char>(name[i]));
        std::error_code typeError;
        if (random && it->is_regular_file(typeError) && !it->is_symlink(typeError))
            ::unlink(it->path().c_str());
    }
}

fs::path EnvFolder(const char* var)
{
    const char* v = std::getenv(var);
    if (v && *v == '/')
        return fs::path(v);
    return {};
}

} // namespace

fs::path CVQSettingsStore::UserStorePath()
{
    fs::path base = EnvFolder("XDG_CONFIG_HOME");
    if (base.empty()) {
        const fs::path home = EnvFolder("HOME");
        base = home.empty() ? fs::path("/tmp") : home / ".config";
    }
    return base / kStoreFolder / kStoreFile;
}

fs::path CVQSettingsStore::MachineStorePath()
{
    const char* dirs = std::getenv("XDG_CONFIG_DIRS");
    std::string list = (dirs && *dirs) ? dirs : "/etc/xdg";
    fs::path first;
    std::size_t start = 0;
    while (start <= list.size()) {
        std::size_t end = list.find(':', start);
        if (end == std::string::npos)
            end = list.size();
        const std::string dir = list.substr(start, end - start);
        start = end + 1;
        if (dir.empty() || dir.front() != '/')
            continue;
        const fs::path candidate = fs::path(dir) / kStoreFolder / kStoreFile;
        if (first.empty())
            first = candidate;
        std::error_code ec;
        if (fs::exists(candidate, ec))
            return candidate;
    }
    return first.empty() ? fs::path("/etc/xdg") / kStoreFolder / kStoreFile : first;
}

std::shared_ptr<CVQSettingsStore> CVQSettingsStore::ForRoot(HKEY root)
{
    if (root == HKEY_CURRENT_USER)
        return ForFile(UserStorePath(), false);
    if (root == HKEY_LOCAL_MACHINE)
        return ForFile(MachineStorePath(), true);
    return nullptr;
}

std::shared_ptr<CVQSettingsStore> CVQSettingsStore::ForFile(const fs::path& file, bool readOnly)
{
    // Never destroyed: settings objects may live until the very end of the process.
    static auto* mutex = new std::mutex;
    static auto* stores = new std::map<std::pair<fs::path, bool>, std::weak_ptr<CVQSettingsStore>>;
    std::lock_guard lock(*mutex);
    auto& slot = (*stores)[{file, readOnly}];
    auto store = slot.lock();
    if (!store) {
        store = std::make_shared<CVQSettingsStore>(file, readOnly);
        slot = store;
    }
    return store;
}

CVQSettingsStore::CVQSettingsStore(fs::path file, bool readOnly)
    : m_file(std::move(file)), m_readOnly(readOnly), m_root(std::make_unique<SKeyNode>())
{
}

CVQSettingsStore::~CVQSettingsStore()
{
    {
        std::lock_guard lock(m_mutex);
        m_stop = true;
    }
    m_wake.notify_all();
    if (m_timer.joinable())
        m_timer.join();
    std::lock_guard lock(m_mutex);
    try {
        FlushLocked();
    } catch (...) {
        // A destructor reports nothing; Flush() is the way to learn of a failure.
    }
}

void CVQSettingsStore::SetFlushDelay(std::chrono::milliseconds delay)
{
    std::lock_guard lock(m_mutex);
    m_flushDelay = delay;
}

void CVQSettingsStore::TimerLoop()
{
    std::unique_lock lock(m_mutex);
    while (!m_stop) {
        if (!m_armed) {
            m_wake.wait(lock);
        } else if (Clock::now() < m_due) {
            m_wake.wait_until(lock, m_due);
        } else {
            m_armed = false;
            // A failure keeps the changes; the next change or Flush() tries again.
            try {
                FlushLocked();
            } catch (...) {
                // Out of memory while saving: the changes stay for the next attempt.
            }
        }
    }
}

CVQSettingsStore::SFileStamp CVQSettingsStore::StampOf() const
{
    SFileStamp s;
    struct stat st {};
    if (::stat(m_file.c_str(), &st) != 0)
        return s;
    s.exists = true;
    s.dev = st.st_dev;
    s.ino = st.st_ino;
    s.size = static_cast<std::uint64_t>(st.st_size);
    s.mtimeNs = static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    return s;
}

void CVQSettingsStore::RefreshLocked()
{
    const SFileStamp stamp = StampOf();
    if (m_loaded && stamp == m_stamp)
        return;
    std::string text;
    m_damaged = false;
    if (stamp.exists && ReadWholeFile(m_file, text)) {
        try {
            m_root = ParseStore(text);
        } catch (const CVQError& e) {
            // Refused whole: reads see what was read before, and nothing is saved over the
            // file until it is mended by hand.
            m_damaged = true;
            CRKLog::Instance().LogEntry(RKLOG_LEVEL_ERROR, m_file.wstring() + L": " + e.GetDescription());
        }
    } else if (!stamp.exists) {
        m_root = std::make_unique<SKeyNode>();
    }
    // An unreadable file keeps what was read before; a later save would fail anyway.
    // Applying the unsaved changes again to that tree changes nothing: each one sets a
    // final state (a value so, a value gone, a key there).
    for (const SChange& change : m_pending)
        ApplyChange(*m_root, change);
    m_stamp = stamp;
    m_loaded = true;
}

bool CVQSettingsStore::SaveLocked()
{
    const std::string text = FormatStore(*m_root);
    const fs::path folder = m_file.parent_path();
    std::error_code ec;
    fs::create_directories(folder, ec);

    std::string tmpl = (folder / (TempFilePrefix(m_file) + "XXXXXX")).string();
    const int fd = ::mkstemp(tmpl.data());
    if (fd < 0)
        return false;
    bool ok = WriteAll(fd, text) && ::fchmod(fd, 0600) == 0 && ::fsync(fd) == 0;
    ok = (::close(fd) == 0) && ok;
    if (ok)
        ok = ::rename(tmpl.c_str(), m_file.c_str()) == 0;
    if (!ok) {
        ::unlink(tmpl.c_str());
        return false;
    }
    SyncFolder(folder);
    m_stamp = StampOf();
    RemoveStaleTempFiles(m_file);
    return true;
}

bool CVQSettingsStore::ApplyChange(SKeyNode& root, const SChange& change)
{
    SKeyNode* node = &root;
    if (change.kind == SChange::EKind::DeleteValue) {
        for (const std::wstring& part : SplitKeyPath(change.keyPath)) {
            node = node->FindChild(part);
            if (!node)
                return false;
        }
        for (auto it = node->values.begin(); it != node->values.end(); ++it) {
            if (it->known && NamesEqual(it->name, change.name)) {
                node->values.erase(it);
                return true;
            }
        }
        return false;
    }
    bool added = false;
    for (const std::wstring& part : SplitKeyPath(change.keyPath)) {
        SKeyNode* child = node->FindChild(part);
        if (!child) {
            child = node->FindOrAddChild(part);
            added = true;
        }
        node = child;
    }
    if (change.kind == SChange::EKind::CreateKey)
        return added;
    SValueEntry entry;
    entry.name = change.name;
    entry.type = change.type;
    entry.data = change.data;
    if (SValueEntry* existing = node->FindEntry(change.name)) {
        if (existing->known && existing->type == entry.type && existing->data == entry.data)
            return added; // the value is already so
        entry.name = existing->name; // keeps the case it was created in
        *existing = std::move(entry);
    } else {
        node->values.push_back(std::move(entry));
    }
    return true;
}

bool CVQSettingsStore::ChangeLocked(SChange change)
{
    RefreshLocked();
    if (m_damaged)
        return false; // the file is never saved over until it is mended
    if (!ApplyChange(*m_root, change))
        return false;
    const Clock::time_point now = Clock::now();
    if (m_pending.empty())
        m_firstPending = now;
    m_pending.push_back(std::move(change));
    // About a delay after the last change, but a stream of changes is saved at least
    // every two delays.
    m_due = std::min(now + m_flushDelay, m_firstPending + 2 * m_flushDelay);
    m_armed = true;
    if (!m_timer.joinable())
        m_timer = std::thread([this] { TimerLoop(); });
    m_wake.notify_all();
    return true;
}

bool CVQSettingsStore::FlushLocked()
{
    m_armed = false;
    if (m_pending.empty())
        return true;
    std::error_code ec;
    fs::create_directories(m_file.parent_path(), ec);
    CFileLock fileLock(fs::path(m_file.string() + ".lock"));
    // Time stamps are too coarse to tell two quick saves apart, so a save always starts
    // from the file as it is now: no other writer's value is lost.
    m_loaded = false;
    RefreshLocked();
    if (m_damaged || !SaveLocked())
        return false;
    m_pending.clear();
    return true;
}

bool CVQSettingsStore::Flush()
{
    std::lock_guard lock(m_mutex);
    return FlushLocked();
}

CVQSettingsStore::SKeyNode* CVQSettingsStore::FindKey(const std::wstring& keyPath)
{
    SKeyNode* node = m_root.get();
    for (const std::wstring& part : SplitKeyPath(keyPath)) {
        node = node->FindChild(part);
        if (!node)
            return nullptr;
    }
    return node;
}

bool CVQSettingsStore::KeyExists(const std::wstring& keyPath)
{
    std::lock_guard lock(m_mutex);
    RefreshLocked();
    return FindKey(keyPath) != nullptr;
}

bool CVQSettingsStore::CreateKey(const std::wstring& keyPath)
{
    if (SplitKeyPath(keyPath).size() > kMaxKeyDepth)
        return false; // the file could not be read back
    std::lock_guard lock(m_mutex);
    RefreshLocked();
    if (FindKey(keyPath))
        return true;
    if (m_readOnly)
        return false;
    ChangeLocked(SChange{SChange::EKind::CreateKey, keyPath, {}, 0, {}});
    return FindKey(keyPath) != nullptr;
}

bool CVQSettingsStore::QueryValue(const std::wstring& keyPath, const std::wstring& name, SValueEntry& out)
{
    std::lock_guard lock(m_mutex);
    RefreshLocked();
    const SKeyNode* key = FindKey(keyPath);
    const SValueEntry* v = key ? key->FindValue(name) : nullptr;
    if (!v)
        return false;
    out = *v;
    return true;
}

bool CVQSettingsStore::SetValue(const std::wstring& keyPath, const std::wstring& name, DWORD type,
                                std::vector<BYTE> data)
{
    if (SplitKeyPath(keyPath).size() > kMaxKeyDepth)
        return false; // the file could not be read back
    std::lock_guard lock(m_mutex);
    if (m_readOnly)
        return false;
    // ChangeLocked answers false also when the value is already so: that is no failure.
    ChangeLocked(SChange{SChange::EKind::SetValue, keyPath, name, type, std::move(data)});
    return !m_damaged;
}

bool CVQSettingsStore::DeleteValue(const std::wstring& keyPath, const std::wstring& name)
{
    std::lock_guard lock(m_mutex);
    if (m_readOnly)
        return false;
    return ChangeLocked(SChange{SChange::EKind::DeleteValue, keyPath, name, 0, {}});
}

bool CVQSettingsStore::EnumValue(const std::wstring& keyPath, DWORD index, SValueEntry& out)
{
    std::lock_guard lock(m_mutex);
    RefreshLocked();
    const SKeyNode* key = FindKey(keyPath);
    if (!key)
        return false;
    DWORD seen = 0;
    for (const SValueEntry& v : key->values) {
        if (!v.known)
            continue;
        if (seen++ == index) {
            out = v;
            return true;
        }
    }
    return false;
}

bool CVQSettingsStore::EnumSubKey(const std::wstring& keyPath, DWORD index, std::wstring& name)
{
    std::lock_guard lock(m_mutex);
    RefreshLocked();
    const SKeyNode* key = FindKey(keyPath);
    if (!key || index >= key->children.size())
        return false;
    name = key->children[index]->name;
    return true;
}
