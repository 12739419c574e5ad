/*
 * Shows the item's categories as one read-only text. Creation and refresh both take it from
 * ReadText, which fetches the collection afresh on each call. Apply remains the empty one of the
 * base, so this row writes nothing.
 */
#include "modules/itemprops/CPropItemISCtgImpl.h"

#include "model/categories/CISCtgIconHelper.h"
#include "model/categories/ISCategoryTexts.h"

namespace QBUI::ItemPropsView {

CPropItemISCtgImpl::CPropItemISCtgImpl(UINT gridId, CVQISPtr item, UINT categoryId)
    : CPropItemISAttrImpl(gridId, std::move(item), L"SDACtg", categoryId)
{
}

CPropGridItemPtr CPropItemISCtgImpl::CreateGridItem()
{
    if (GridItem())
        return GridItem();
    CPropGridItemPtr gridItem = CPropGridItem::MakeText(ReadText());
    gridItem->SetReadOnly(true);
    return Adopt(std::move(gridItem));
}

void CPropItemISCtgImpl::Refresh()
{
    if (!GridItem())
        return;
    const std::wstring text = ReadText();
    // Default and value get the same text, so the two never differ after a refresh.
    GridItem()->SetDefaultValue(text);
    GridItem()->SetValue(text);
}

std::wstring CPropItemISCtgImpl::ReadText() const
{
    const std::shared_ptr<CVQISCtgColWeak> categories = CISCtgIconHelper(Item()).GetCategories();
    return categories ? GetCtgNamesText(*categories) : std::wstring();
}

} // namespace QBUI::ItemPropsView
