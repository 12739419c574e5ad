#pragma once
// The document filters the program offers, as the full-text pages list them: one entry per
// file type (its key such as ".doc", a description, the filter's handler id) and one filter
// per handler. A scan walks the extractor registry (the program's own document filters).

#include "fulltext/extract/CDocTextExtractorRegistry.h"

#include <map>
#include <string>
#include <vector>

struct SIFilterInfo {
    std::wstring key;
    std::wstring description;
    std::wstring filterName;
    GUID handler{};
};

class CIFilterRegistry {
public:
    explicit CIFilterRegistry(const CDocTextExtractorRegistry& extractors = CDocTextExtractorRegistry::Instance())
        : m_extractors(extractors)
    {
    }

    void Scan();
    std::size_t GetEntryCount() const { return m_entries.size(); }
    // False for an index out of range.
    bool GetEntry(std::size_t index, SIFilterInfo& info) const;
    // One {handler, filter name} per distinct handler, in the order first met.
    void GetFilters(std::vector<std::pair<GUID, std::wstring>>& filters) const;
    void GetKeysOfHandler(const GUID& handler, std::vector<std::wstring>& keys) const;

private:
    struct SEntry {
        std::wstring key;
        std::wstring description;
        GUID handler{};
    };
    const CDocTextExtractorRegistry& m_extractors;
    std::vector<SEntry> m_entries;
    std::vector<std::pair<GUID, std::wstring>> m_filters;
};
