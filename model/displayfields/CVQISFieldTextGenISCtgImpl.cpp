/*
 * Joins the names of the item's categories; a null item or a null category result gives an empty
 * text.
 */
#include "model/displayfields/CVQISFieldTextGenISCtgImpl.h"

#include "model/categories/CISCtgIconHelper.h"
#include "model/categories/ISCategoryTexts.h"

std::wstring CVQISFieldTextGenISCtgImpl::GetText(const CVQISPtr& item)
{
    if (!item)
        return {};
    const auto categories = CISCtgIconHelper(item).GetCategories();
    return categories ? GetCtgNamesText(*categories) : std::wstring();
}
