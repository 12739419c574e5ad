#pragma once
// The file behind the registry roots that the program opens: the user's settings in
// $XDG_CONFIG_HOME/quillbrook/settings.conf (HKEY_CURRENT_USER) and the machine-wide ones,
// read-only, in quillbrook/settings.conf of the first folder of $XDG_CONFIG_DIRS that has
// it (HKEY_LOCAL_MACHINE). The text form is described in VQSettingsStoreFormat.h.
//
// Every settings object of one file shares one store, so that a value set through one key
// object is seen through every other, as with the registry. Changes are collected in memory
// and saved together: on Flush(), when the store is destroyed (its last settings object
// closed), or by the store's timer thread about a second after the last change (at most
// two seconds after the first unsaved one). A crash loses at most those last seconds of
// changes. A save is atomic (a temporary file beside it, fsync, rename, fsync of the
// folder), so a crash while saving leaves the previous file whole. A save that fails keeps
// the changes in memory, where this process still sees them, and Flush() reports it; the
// next save tries again. Before each access the store rereads the file when another
// process replaced it, and applies its own unsaved changes over it; a save holds an
// advisory lock on "settings.conf.lock" from reading the file to replacing it, so the
// changes of several processes never overwrite each other's values.

#include "core/settings/VQSettingsStoreFormat.h"
#include "platform/win/WinTypes.h"

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// The predefined root keys.
enum class HKEY : std::uint32_t {};
inline constexpr HKEY HKEY_CLASSES_ROOT = static_cast<HKEY>(0x80000000u);
inline constexpr HKEY HKEY_CURRENT_USER = static_cast<HKEY>(0x80000001u);
inline constexpr HKEY HKEY_LOCAL_MACHINE = static_cast<HKEY>(0x80000002u);

class CVQSettingsStore {
public:
    using SValueEntry = VQSettingsStore::SValueEntry;

    // The shared store of a root: the user's file, or the machine file (read-only); null
    // for a root that has no store here. The file's place is taken from the environment
    // at each call, so a changed XDG_CONFIG_HOME gives the store of the new place.
    static std::shared_ptr<CVQSettingsStore> ForRoot(HKEY root);
    // The shared store of one file.
    static std::shared_ptr<CVQSettingsStore> ForFile(const std::filesystem::path& file, bool readOnly);

    static std::filesystem::path UserStorePath();
    static std::filesystem::path MachineStorePath();

    CVQSettingsStore(std::filesystem::path file, bool readOnly);
    // Saves what is still unsaved (a failure is lost with the store).
    ~CVQSettingsStore();
    CVQSettingsStore(const CVQSettingsStore&) = delete;
    CVQSettingsStore& operator=(const CVQSettingsStore&) = delete;

    // The wait of the timer after the last change (default kFlushDelay).
    static constexpr std::chrono::milliseconds kFlushDelay{1000};
    void SetFlushDelay(std::chrono::milliseconds delay);

    const std::filesystem::path& GetPath() const { return m_file; }
    bool IsReadOnly() const { return m_readOnly; }

    // Key paths are "\"-separated, relative to the root of the store.
    bool KeyExists(const std::wstring& keyPath);
    // Creates the missing keys of the path; true when the key exists afterwards.
    bool CreateKey(const std::wstring& keyPath);

    bool QueryValue(const std::wstring& keyPath, const std::wstring& name, SValueEntry& out);
    bool SetValue(const std::wstring& keyPath, const std::wstring& name, DWORD type, std::vector<BYTE> data);
    bool DeleteValue(const std::wstring& keyPath, const std::wstring& name);
    bool EnumValue(const std::wstring& keyPath, DWORD index, SValueEntry& out);
    bool EnumSubKey(const std::wstring& keyPath, DWORD index, std::wstring& name);

    // Saves the unsaved changes now; true when there were none or the save succeeded.
    bool Flush();

private:
    using SKeyNode = VQSettingsStore::SKeyNode;

    // One change as it is applied to the tree, again after every reread of the file.
    struct SChange {
        enum class EKind { CreateKey, SetValue, DeleteValue };
        EKind kind = EKind::CreateKey;
        std::wstring keyPath;
        std::wstring name;
        DWORD type = 0;
        std::vector<BYTE> data;
    };
    // False when the change changes nothing (the value is already so; nothing to delete).
    static bool ApplyChange(SKeyNode& root, const SChange& change);

    SKeyNode* FindKey(const std::wstring& keyPath);
    // Rereads the file when it changed on disk since it was read or written here, and
    // applies the unsaved changes over it.
    void RefreshLocked();
    // Applies the change and keeps it for the next save; false when it changes nothing.
    bool ChangeLocked(SChange change);
    // Under the file lock: rereads the file, applies the unsaved changes, saves.
    bool FlushLocked();
    bool SaveLocked();
    void TimerLoop();

    struct SFileStamp {
        bool exists = false;
        std::uint64_t dev = 0, ino = 0, size = 0;
        std::int64_t mtimeNs = 0;
        bool operator==(const SFileStamp&) const = default;
    };
    SFileStamp StampOf() const;

    std::filesystem::path m_file;
    bool m_readOnly;
    std::mutex m_mutex;
    std::unique_ptr<SKeyNode> m_root;
    SFileStamp m_stamp;
    bool m_loaded = false;

    std::vector<SChange> m_pending; // applied to m_root, not yet saved
    using Clock = std::chrono::steady_clock;
    std::chrono::milliseconds m_flushDelay = kFlushDelay;
    Clock::time_point m_firstPending{};
    Clock::time_point m_due{};
    bool m_armed = false; // the timer saves at m_due
    bool m_stop = false;
    std::condition_variable m_wake;
    std::thread m_timer; // started with the first change, joined by the destructor
    bool m_damaged = false; // the file on disk does not parse: never saved over
};
