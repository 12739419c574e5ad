#pragma once
// The categories row: the names of the item's categories in name order, "; " between them,
// read-only.

#include "modules/itemprops/CPropItemISAttrImpl.h"

namespace QBUI::ItemPropsView {

class CPropItemISCtgImpl : public CPropItemISAttrImpl {
public:
    CPropItemISCtgImpl(UINT gridId, CVQISPtr item, UINT categoryId);

    CPropGridItemPtr CreateGridItem() override;
    void Refresh() override;

private:
    std::wstring ReadText() const;
};

} // namespace QBUI::ItemPropsView
