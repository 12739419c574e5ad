/*
 * Answers an access request through RunPathAccessDialog with a maker for the OK/Cancel dialog. The
 * end code is set whatever the answer, while reachedPath keeps its old value when false is
 * returned.
 */
#include "app/shell/items/CCmdISAccessWndOKCancelImpl.h"

#include "app/shell/items/CVQDlgPathAccessOkCancelImpl.h"

namespace QBUI {

bool CCmdISAccessWndOKCancelImpl::RequestAccess(const CVQInfOriginPtr& origin, const std::wstring& path,
                                                const std::wstring& displayName, EMode mode, int& endCode,
                                                std::wstring& reachedPath)
{
    return RunPathAccessDialog(
        [&](QWidget* owner) {
            return std::make_unique<CVQDlgPathAccessOkCancelImpl>(origin, path, displayName, mode, owner, m_mountTable);
        },
        endCode, reachedPath);
}

} // namespace QBUI
