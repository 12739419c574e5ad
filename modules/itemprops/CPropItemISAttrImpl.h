#pragma once
// The rows of the item-properties view: one attribute of the shown item. This base shows the
// attribute's display text read-only; the alias, description and categories rows derive
// from it. The grid item's caption and description are the attribute's registered texts.

#include "model/item/CVQISI.h"
#include "uifw/propgrid/CPropItemI.h"

#include <string>

namespace QBUI::ItemPropsView {

class CPropItemISAttrImpl : public CPropItemI {
public:
    CPropItemISAttrImpl(UINT gridId, CVQISPtr item, std::wstring attrName, UINT categoryId);

    UINT GetID() const override { return m_gridId; }
    UINT GetCategoryID() const override { return m_categoryId; }
    // A read-only item with the attribute's text (empty for null); CVQError when the item
    // cannot give the attribute.
    CPropGridItemPtr CreateGridItem() override;
    void Refresh() override;
    void Apply() override {}

    const std::wstring& GetAttrName() const { return m_attrName; }

protected:
    // The item's attribute; CVQError E_FAIL when it has none of that name.
    CVQISAttributePtr ReadAttribute() const;
    // The grid item made (null before CreateGridItem).
    const CPropGridItemPtr& GridItem() const { return m_gridItem; }
    // Keeps a new grid item as the row's, with the row's id and the attribute's texts.
    const CPropGridItemPtr& Adopt(CPropGridItemPtr item);
    const CVQISPtr& Item() const { return m_item; }

private:
    std::wstring m_attrName;
    UINT m_categoryId;
    CVQISPtr m_item;
    UINT m_gridId;
    CPropGridItemPtr m_gridItem;
};

// The attribute's registered display name and description as the grid item's caption and
// description; an unregistered name leaves both as they are.
void SetGridItemTexts(const std::wstring& attrName, CPropGridItem& item);

// The generic row of an attribute: none for an unregistered name, a BLOB attribute, or a
// registry that fails.
std::shared_ptr<CPropItemI> CreateAttrRow(UINT gridId, const CVQISPtr& item, const std::wstring& attrName,
                                          UINT categoryId);

} // namespace QBUI::ItemPropsView
