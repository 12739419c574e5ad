#pragma once
// The file behind the registry roots that the program opens: the user's settings in
// $XDG_CONFIG_HOME/quillbrook/settings.conf (HKEY_CURRENT_USER) and the machine-wide ones,
// read-only, in quillbrook/settings.conf of the first folder of $XDG_CONFIG_DIRS that has
// it (HKEY_LOCAL_MACHINE). The text form is described in VQSettingsStoreFormat.h.
//
// Every settings object of one file shares one store, so that a value set through one key
// object is seen through every other, as with the registry. Each change is written to the
// file at once and atomically (a temporary file beside it, fsync, rename, fsync of the
// folder), so a crash while saving leaves the previous file whole. A change that cannot be
// saved is undone and reported as a failure. Before each access the store rereads the file
// when another process replaced it; changes of several processes are serialised by an
// advisory lock on "settings.conf.lock", so none overwrites the other's values.

#include "core/settings/VQSettingsStoreFormat.h"
#include "platform/win/WinTypes.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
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

private:
    using SKeyNode = VQSettingsStore::SKeyNode;

    SKeyNode* FindKey(const std::wstring& keyPath);
    // Rereads the file when it changed on disk since it was read or written here.
    void RefreshLocked();
    // Runs change on the tree under the file lock and saves; undoes it when saving fails.
    bool ModifyLocked(const std::function<bool(SKeyNode& root)>& change);
    bool SaveLocked();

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
};
