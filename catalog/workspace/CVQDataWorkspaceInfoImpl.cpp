/*
 * Holds pairs of description and kind in registration order and finds them by a linear scan over
 * the GUIDs that the descriptions report.
 */
#include "catalog/workspace/CVQDataWorkspaceInfoImpl.h"

#include "core/errors/VQError.h"

bool CVQDataWorkspaceInfoImpl::GetAt(unsigned index, CVQDataSourceInfoPtr* info, int* kind) const
{
    if (index >= m_entries.size())
        return false;
    if (info)
        *info = m_entries[index].first;
    if (kind)
        *kind = m_entries[index].second;
    return true;
}

bool CVQDataWorkspaceInfoImpl::FindByGUID(const GUID& guid, CVQDataSourceInfoPtr* info, int* kind) const
{
    for (unsigned i = 0; i < m_entries.size(); ++i)
        if (m_entries[i].first->GetGUID() == guid)
            return GetAt(i, info, kind);
    return false;
}

bool CVQDataWorkspaceInfoImpl::Add(const CVQDataSourceInfoPtr& info, int kind)
{
    VQVerifyNotNull(info);
    // The first registration wins: a later one with the same GUID changes neither the description
    // nor the kind.
    if (FindByGUID(info->GetGUID(), nullptr, nullptr))
        return false;
    m_entries.emplace_back(info, kind);
    return true;
}
