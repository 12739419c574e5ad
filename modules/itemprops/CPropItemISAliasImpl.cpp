/*
 * Gives the alias attribute a row that can be edited. The grid item is made once from the display
 * name, Refresh puts the present display name into it again, and Apply checks the edited text
 * before it is stored. Refresh and Apply do nothing until the grid item exists.
 */
#include "modules/itemprops/CPropItemISAliasImpl.h"

#include "core/text/VQPathText.h"
#include "model/helpers/ISAttrHelpers.h"
#include "model/helpers/ISNameHelpers.h"

namespace QBUI::ItemPropsView {

CPropItemISAliasImpl::CPropItemISAliasImpl(UINT gridId, CVQISPtr item, UINT categoryId)
    : CPropItemISAttrImpl(gridId, std::move(item), L"SDAAls", categoryId)
{
}

CPropGridItemPtr CPropItemISAliasImpl::CreateGridItem()
{
    if (!GridItem())
        Adopt(CPropGridItem::MakeText(GetISDisplayName(Item())));
    return GridItem();
}

void CPropItemISAliasImpl::Refresh()
{
    if (GridItem())
        GridItem()->SetValue(GetISDisplayName(Item()));
}

void CPropItemISAliasImpl::Apply()
{
    if (!GridItem())
        return;
    const std::wstring text = GridItem()->GetText();
    if (text.empty())
        return;
    if (!IsValidObjectName(text)) {
        // Refused as renaming elsewhere refuses it: the stored name comes back.
        Refresh();
        return;
    }
    // Reached only with a text that is not empty and passed the name check.
    SetISAlias(Item(), text);
}

} // namespace QBUI::ItemPropsView
