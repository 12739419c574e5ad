/*
 * Lets the item's description be edited as text of several lines. ReadText supplies the text for
 * creation and refresh, and Apply writes the grid's text back under the same attribute name.
 */
#include "modules/itemprops/CPropItemISDescriptionImpl.h"

#include "core/errors/VQError.h"
#include "model/helpers/ISAttrHelpers.h"

namespace QBUI::ItemPropsView {

CPropItemISDescriptionImpl::CPropItemISDescriptionImpl(UINT gridId, CVQISPtr item, UINT categoryId)
    : CPropItemISAttrImpl(gridId, std::move(item), L"SDADesc", categoryId)
{
}

CPropGridItemPtr CPropItemISDescriptionImpl::CreateGridItem()
{
    if (!GridItem())
        Adopt(CPropGridItem::MakeMultiLine(ReadText(), kLineCount, kHeight));
    return GridItem();
}

void CPropItemISDescriptionImpl::Refresh()
{
    if (GridItem())
        GridItem()->SetValue(ReadText());
}

void CPropItemISDescriptionImpl::Apply()
{
    if (GridItem())
        SetISStringAttr(Item(), GetAttrName(), GridItem()->GetText());
}

std::wstring CPropItemISDescriptionImpl::ReadText() const
{
    const CVQISAttributePtr attr = ReadAttribute();
    // ReadAttribute has already thrown for a missing attribute; this stops one of another type
    // from being read as a string.
    VQVerify(attr->GetType() == ISATTR_STRING);
    return GetISStringAttr(Item(), GetAttrName());
}

} // namespace QBUI::ItemPropsView
