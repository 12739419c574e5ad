#pragma once
// The process-wide table of every attribute key the program knows: its type code,
// display name and description. Filled once at start-up (RegisterISAttributes) on the
// GUI thread and only read afterwards, from any thread, without a lock.
// Keys compare case-sensitively.

#include "model/attrinfo/SAttrInfo.h"

#include "platform/win/WinTypes.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>

class CVQAttrInfoRegistry {
public:
    CVQAttrInfoRegistry() = default;
    CVQAttrInfoRegistry(const CVQAttrInfoRegistry&) = delete;
    CVQAttrInfoRegistry& operator=(const CVQAttrInfoRegistry&) = delete;

    // Loads both texts in the current UI language (a missing string throws CVQRCError)
    // and stores the entry; an existing key has its entry replaced.
    void Register(const std::wstring& key, std::uint32_t type, UINT displayNameId, UINT descriptionId);
    // True when the key is registered; info (when given) then points into the entry.
    // An unknown key leaves info untouched.
    bool GetAttrInfo(const std::wstring& key, SAttrInfo* info = nullptr) const;

    std::size_t GetCount() const { return m_entries.size(); }

private:
    void Store(const std::wstring& key, std::uint32_t type, std::wstring displayName, std::wstring description);

    struct SEntry {
        std::wstring key;
        std::uint32_t type = 0;
        std::wstring displayName;
        std::wstring description;
    };
    std::unordered_map<std::wstring, SEntry> m_entries;
};

// The registry, created on first use; "Dead Reference Detected" after its destruction at exit.
CVQAttrInfoRegistry& GetAttrInfoRegistry();
