/*
 * Builds the access prompt from the base's controls alone: the constructor passes on its template
 * id and arguments and adds no button or end code.
 */
#include "app/shell/items/CVQDlgPathAccessOkCancelImpl.h"

namespace QBUI {

CVQDlgPathAccessOkCancelImpl::CVQDlgPathAccessOkCancelImpl(CVQInfOriginPtr origin, std::wstring path,
                                                           std::wstring ownerName, CCmdISAccessI::EMode mode,
                                                           QWidget* parent, const std::string& mountTable)
    : CVQDlgPathAccessBase(kTemplateId, std::move(origin), std::move(path), std::move(ownerName), mode, parent,
                           mountTable)
{
}

} // namespace QBUI
