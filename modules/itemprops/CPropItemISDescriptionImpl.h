#pragma once
// The description row: the item's description edited in three lines (Return makes a new
// line). Applying stores the text as it stands, an empty one as an empty description.

#include "modules/itemprops/CPropItemISAttrImpl.h"

namespace QBUI::ItemPropsView {

class CPropItemISDescriptionImpl : public CPropItemISAttrImpl {
public:
    static constexpr int kLineCount = 3;
    static constexpr int kHeight = 42;

    CPropItemISDescriptionImpl(UINT gridId, CVQISPtr item, UINT categoryId);

    // CVQError when the item has no description or it is no text.
    CPropGridItemPtr CreateGridItem() override;
    void Refresh() override;
    void Apply() override;

private:
    std::wstring ReadText() const;
};

} // namespace QBUI::ItemPropsView
