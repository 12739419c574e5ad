/*
 * Flattens the extractor registry into two lists, one entry per file type and one name per handler
 * id, joined by that id. Both stay empty until Scan has run, and they are copies, so extractors
 * registered later show up only after another Scan.
 */
#include "fulltext/extract/CIFilterRegistry.h"

#include <algorithm>

void CIFilterRegistry::Scan()
{
    // Emptied first so that a repeated scan doesn't double the lists.
    m_entries.clear();
    m_filters.clear();
    for (const auto& extractor : m_extractors.GetExtractors()) {
        const GUID handler = extractor->GetHandlerGUID();
        // Extractors may share a handler id: the first one's name is kept, but the keys of all are
        // still listed.
        const bool known = std::any_of(m_filters.begin(), m_filters.end(),
                                       [&](const auto& f) { return f.first == handler; });
        if (!known)
            m_filters.emplace_back(handler, extractor->GetName());
        for (const SDocTypeKey& key : extractor->GetKeys())
            m_entries.push_back(SEntry{key.key, key.description, handler});
    }
}

bool CIFilterRegistry::GetEntry(std::size_t index, SIFilterInfo& info) const
{
    // Here info is left untouched.
    if (index >= m_entries.size())
        return false;
    const SEntry& e = m_entries[index];
    info.key = e.key;
    info.description = e.description;
    info.handler = e.handler;
    info.filterName.clear();
    for (const auto& [handler, name] : m_filters)
        if (handler == e.handler)
            info.filterName = name;
    return true;
}

void CIFilterRegistry::GetFilters(std::vector<std::pair<GUID, std::wstring>>& filters) const
{
    filters = m_filters;
}

void CIFilterRegistry::GetKeysOfHandler(const GUID& handler, std::vector<std::wstring>& keys) const
{
    keys.clear();
    for (const SEntry& e : m_entries)
        if (e.handler == handler)
            keys.push_back(e.key);
}
