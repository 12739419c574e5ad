/*
 * Declares the in-memory list behind the workspace: Add fills it, and the read methods look
 * entries up by index or GUID.
 */
#pragma once

#include "catalog/workspace/CVQDataWorkspaceInfoI.h"

#include <utility>
#include <vector>

class CVQDataWorkspaceInfoImpl : public CVQDataWorkspaceInfoI {
public:
    explicit CVQDataWorkspaceInfoImpl(WORD version) : m_version(version) {}

    unsigned GetCount() const override { return static_cast<unsigned>(m_entries.size()); }
    bool GetAt(unsigned index, CVQDataSourceInfoPtr* info, int* kind) const override;
    WORD GetVersion() const override { return m_version; }
    bool FindByGUID(const GUID& guid, CVQDataSourceInfoPtr* info, int* kind) const override;

    // Appends unless an entry of the same GUID exists (then false).
    bool Add(const CVQDataSourceInfoPtr& info, int kind);

private:
    WORD m_version;
    // Add keeps each GUID to one entry; nothing removes or reorders entries, so an index stays
    // valid.
    std::vector<std::pair<CVQDataSourceInfoPtr, int>> m_entries;
};
