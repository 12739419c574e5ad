#pragma once
// The alias row: the item's display name (its alias, else its name on the medium), edited in
// one line. Applying stores a text that is a valid name as the alias; an empty text or one
// that is no valid name ("a:b", a name with a separator) writes nothing and the row shows
// the stored name again.

#include "modules/itemprops/CPropItemISAttrImpl.h"

namespace QBUI::ItemPropsView {

class CPropItemISAliasImpl : public CPropItemISAttrImpl {
public:
    CPropItemISAliasImpl(UINT gridId, CVQISPtr item, UINT categoryId);

    CPropGridItemPtr CreateGridItem() override;
    void Refresh() override;
    void Apply() override;
};

} // namespace QBUI::ItemPropsView
