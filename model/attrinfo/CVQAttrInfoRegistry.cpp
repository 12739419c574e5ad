/*
 * Fills and answers a hash table that leads from an attribute key to its type code and two texts.
 * Register loads the texts, Store puts them in, and GetAttrInfo hands out pointers into the stored
 * strings, so a result depends on its entry staying unchanged.
 */
#include "model/attrinfo/CVQAttrInfoRegistry.h"

#include "core/errors/VQError.h"
#include "core/errors/VQSingleton.h"
#include "core/resources/VQResources.h"

#include <new>

void CVQAttrInfoRegistry::Register(const std::wstring& key, std::uint32_t type, UINT displayNameId,
                                   UINT descriptionId)
{
    // Both loads come before Store, so a missing string throws while the table is still as it was.
    std::wstring displayName = LoadResStringOrThrow(displayNameId);
    std::wstring description = LoadResStringOrThrow(descriptionId);
    Store(key, type, std::move(displayName), std::move(description));
}

void CVQAttrInfoRegistry::Store(const std::wstring& key, std::uint32_t type, std::wstring displayName,
                                std::wstring description)
{
    try {
        SEntry& entry = m_entries[key];
        entry.key = key;
        entry.type = type;
        entry.displayName = std::move(displayName);
        entry.description = std::move(description);
    } catch (const std::bad_alloc&) {
        throw CVQError(E_OUTOFMEMORY, L"Out of memory.");
    }
}

bool CVQAttrInfoRegistry::GetAttrInfo(const std::wstring& key, SAttrInfo* info) const
{
    auto it = m_entries.find(key);
    if (it == m_entries.end())
        return false;
    if (info) {
        const SEntry& e = it->second;
        // Nothing is copied: a rehash leaves unordered_map elements in place, but registering the
        // same key again overwrites the strings behind these pointers.
        info->pszKey = e.key.c_str();
        info->dwType = e.type;
        info->pszDisplayName = e.displayName.c_str();
        info->pszDescription = e.description.c_str();
        info->dwFlags = 0;
    }
    return true;
}

CVQAttrInfoRegistry& GetAttrInfoRegistry()
{
    return CVQSingletonHolder<CVQAttrInfoRegistry>::Instance();
}
