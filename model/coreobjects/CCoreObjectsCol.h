#pragma once
// The drivers and then the scan services, filtered by their object properties, in the
// order the option pages and the profile editor show them.

#include "model/pluggable/CVQCoreObjectI.h"

#include <cstddef>
#include <vector>

class CCoreObjectsCol {
public:
    enum EKind : LONG { kDriver = 0, kScanSvc = 1 };
    // Flag bits: take objects whose 60002 (switchable) is true / whose 60001
    // (configurable) is true. 0 takes every object.
    static constexpr DWORD kSwitchable = 1;
    static constexpr DWORD kConfigurable = 2;

    // Reads the pools (drivers, then scan services, each in GetAt order). A property
    // stored with another kind than boolean throws CVQError.
    explicit CCoreObjectsCol(DWORD flags);

    std::size_t GetCount() const { return m_entries.size(); }
    // An index at or above the count throws CVQError E_INVALIDARG.
    void GetAt(std::size_t index, CVQCoreObjectPtr& object, LONG& kind) const;

private:
    struct SEntry {
        LONG kind;
        CVQCoreObjectPtr object;
    };
    void AddIfWanted(LONG kind, const CVQCoreObjectPtr& object, DWORD flags);

    std::vector<SEntry> m_entries;
};
