/*
 * Answers an access request by giving RunPathAccessDialog a maker for the copy's dialog. The maker
 * holds the arguments by reference, which works because the call returns only after the dialog has
 * ended.
 */
#include "app/shell/items/CCmdISAccessCopyCmdImpl.h"

#include "app/shell/items/CVQDlgPathAccessCopyCmdImpl.h"

namespace QBUI {

bool CCmdISAccessCopyCmdImpl::RequestAccess(const CVQInfOriginPtr& origin, const std::wstring& path,
                                            const std::wstring& displayName, EMode mode, int& endCode,
                                            std::wstring& reachedPath)
{
    return RunPathAccessDialog(
        [&](QWidget* owner) {
            return std::make_unique<CVQDlgPathAccessCopyCmdImpl>(origin, path, displayName, mode, owner, m_mountTable);
        },
        endCode, reachedPath);
}

} // namespace QBUI
