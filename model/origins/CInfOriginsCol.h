#pragma once
// A list of distinct origins: every origin handed to FindOrAdd is matched to the first
// entry that compares equal under the list's flags, so that all files of one volume share
// one origin object whatever folder each scan started from.

#include "model/origins/CVQInfOriginI.h"

#include <vector>

class CInfOriginsCol {
public:
    explicit CInfOriginsCol(DWORD flags) : m_flags(flags) {}

    // False and the matching entry when there is one (the origin itself or one comparing
    // equal); otherwise true and a new entry: a copy cut to its drive root (an origin
    // without such a copy throws CVQError).
    bool FindOrAdd(const CVQInfOriginPtr& origin, CVQInfOriginPtr* entry = nullptr);
    std::size_t GetCount() const { return m_origins.size(); }
    const CVQInfOriginPtr& GetAt(std::size_t index) const;

private:
    DWORD m_flags;
    std::vector<CVQInfOriginPtr> m_origins;
};
