/*
 * Shows one attribute of an item as a read-only grid row and holds the parts that derived rows
 * share. CreateGridItem makes the grid item once and Adopt gives it its id and texts; Refresh
 * later reads the attribute again. An attribute that cannot be read is an error, while a failing
 * registry only costs the row its texts.
 */
#include "modules/itemprops/CPropItemISAttrImpl.h"

#include "core/errors/VQError.h"
#include "model/attrinfo/CVQAttrInfoRegistry.h"
#include "model/helpers/ISAttrHelpers.h"

#include <exception>

namespace QBUI::ItemPropsView {

CPropItemISAttrImpl::CPropItemISAttrImpl(UINT gridId, CVQISPtr item, std::wstring attrName, UINT categoryId)
    : m_attrName(std::move(attrName)), m_categoryId(categoryId), m_item(std::move(item)), m_gridId(gridId)
{
    VQVerifyNotNull(m_item.get());
}

CPropGridItemPtr CPropItemISAttrImpl::CreateGridItem()
{
    if (m_gridItem)
        return m_gridItem;
    // The result is dropped on purpose: a missing attribute throws here, before a grid item is
    // adopted, so m_gridItem stays null.
    ReadAttribute();
    CPropGridItemPtr gridItem = CPropGridItem::MakeText(std::wstring());
    gridItem->SetReadOnly(true);
    Adopt(std::move(gridItem));
    Refresh();
    return m_gridItem;
}

void CPropItemISAttrImpl::Refresh()
{
    if (!m_gridItem)
        return;
    const CVQISAttributePtr attr = ReadAttribute();
    m_gridItem->SetValue(attr->IsNull() ? std::wstring() : GetISAttrText(m_item, m_attrName));
}

CVQISAttributePtr CPropItemISAttrImpl::ReadAttribute() const
{
    CVQISAttributePtr attr;
    // A call that succeeds but hands back no attribute counts as a failure too.
    VQVerify(m_item->GetAttribute(m_attrName, attr) && attr);
    return attr;
}

const CPropGridItemPtr& CPropItemISAttrImpl::Adopt(CPropGridItemPtr item)
{
    // The controller finds the row of an edited grid item by comparing this id with GetID.
    item->SetID(m_gridId);
    SetGridItemTexts(m_attrName, *item);
    m_gridItem = std::move(item);
    return m_gridItem;
}

void SetGridItemTexts(const std::wstring& attrName, CPropGridItem& item)
{
    try {
        SAttrInfo info;
        if (!GetAttrInfoRegistry().GetAttrInfo(attrName, &info))
            return;
        item.SetCaption(info.pszDisplayName ? info.pszDisplayName : L"");
        item.SetDescription(info.pszDescription ? info.pszDescription : L"");
    } catch (const std::exception&) {
        // The row is shown without its texts.
    }
}

std::shared_ptr<CPropItemI> CreateAttrRow(UINT gridId, const CVQISPtr& item, const std::wstring& attrName,
                                          UINT categoryId)
{
    try {
        SAttrInfo info;
        // Only the registry is asked here; whether the item really has the attribute shows when
        // the grid item is created.
        if (!GetAttrInfoRegistry().GetAttrInfo(attrName, &info) || info.dwType == ISATTR_BLOB)
            return nullptr;
        return std::make_shared<CPropItemISAttrImpl>(gridId, item, attrName, categoryId);
    } catch (const std::bad_alloc&) {
        // std::bad_alloc is a std::exception, so it needs its own handler first, or running out of
        // memory would look like an attribute without a row.
        throw;
    } catch (const std::exception&) {
        return nullptr;
    }
}

} // namespace QBUI::ItemPropsView
