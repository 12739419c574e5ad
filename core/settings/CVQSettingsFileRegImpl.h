#pragma once
// The user's settings: one key of the settings store behind a registry root
// (CVQSettingsStore), e.g. "software\Quillbrook" under HKEY_CURRENT_USER.
//
// Value types map onto the stored types: binary as binary, DWORD as dword, boolean as the
// dword 0 or 1, GUID as the string of its upper-case brace text, string as string.
// Key and value names compare without regard to case. Objects of the machine-wide root
// (HKEY_LOCAL_MACHINE), and those opened read-only, refuse every change.

#include "core/settings/CVQSettingsFileI.h"
#include "core/settings/CVQSettingsStore.h"

#include <memory>
#include <string>

class CVQSettingsFileRegImpl : public CVQSettingsFileI {
public:
    // Opens the key, creating it when missing. A key that cannot be opened (an unknown
    // root; a missing key of a read-only root) is an internal error (CVQError E_FAIL).
    CVQSettingsFileRegImpl(HKEY root, const std::wstring& subKeyPath);
    // Takes over a key that is already open in store.
    CVQSettingsFileRegImpl(std::shared_ptr<CVQSettingsStore> store, std::wstring keyPath, bool writable);
    ~CVQSettingsFileRegImpl() override = default;

    bool GetBinary(const std::wstring& name, void* buffer, DWORD& size) override;
    bool GetDWORD(const std::wstring& name, DWORD& value) override;
    bool GetBool(const std::wstring& name, bool& value) override;
    bool GetGUID(const std::wstring& name, GUID& value) override;
    bool GetString(const std::wstring& name, std::wstring& value) override;

    bool SetBinary(const std::wstring& name, const void* data, DWORD size) override;
    bool SetDWORD(const std::wstring& name, DWORD value) override;
    bool SetBool(const std::wstring& name, bool value) override;
    bool SetGUID(const std::wstring& name, const GUID& value) override;
    bool SetString(const std::wstring& name, const std::wstring& text) override;

    bool EnumValues(DWORD index, std::wstring* name, WORD* type, DWORD* size) override;
    bool DeleteValue(const std::wstring& name) override;
    // Saves the store's unsaved changes now (see CVQSettingsStore); false when that fails.
    bool Flush() override;

    bool OpenSubSettings(const std::wstring& name, bool readOnly, bool openOnly,
                         std::shared_ptr<CVQSettingsFileI>& out) override;
    bool OpenSubSettings(const std::wstring& name, std::shared_ptr<CVQSettingsFileI>& out) override;
    bool EnumSubSettings(DWORD index, std::wstring& name) override;

    const std::wstring& GetKeyPath() const { return m_keyPath; }

private:
    bool Set(const std::wstring& name, DWORD type, std::vector<BYTE> data);

    std::shared_ptr<CVQSettingsStore> m_store;
    std::wstring m_keyPath;
    bool m_writable;
};
