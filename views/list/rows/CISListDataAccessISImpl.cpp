/*
 * Turns a folder's child ids into the rows' keys and remembers the folder for GetFolder.
 */
#include "views/list/rows/CISListDataAccessISImpl.h"

namespace QBUI {

void CISListDataAccessISImpl::SetFolder(const CVQISPtr& folder)
{
    // Checked first, so a null folder does not replace the current one.
    VQVerifyNotNull(folder);
    m_folder = folder;
    SISKeyArray keys;
    const auto& ids = folder->GetChildIDs();
    keys.reserve(ids.size());
    for (auto id : ids)
        keys.emplace_back(static_cast<LONGLONG>(id), 0);
    SetItems(keys);
}

bool CISListDataAccessISImpl::GetFolder(CVQISPtr& folder) const
{
    folder = m_folder;
    return folder != nullptr;
}

} // namespace QBUI
