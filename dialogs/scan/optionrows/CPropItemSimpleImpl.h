#pragma once
// An option row of one option: a number, a check box or a line of text, by the kind of value
// the option set holds (whatever the table expected).

#include "dialogs/scan/optionrows/CPropItemBaseImpl.h"

namespace QBUI::COProps {

class CPropItemSimpleImpl : public CPropItemBaseImpl {
public:
    CPropItemSimpleImpl(const SRowBuildContext& context, UINT captionId, UINT descriptionId, UINT categoryId,
                        PropID option);

    // CVQError E_FAIL when the option set lacks the option (no item is kept).
    CPropGridItemPtr CreateGridItem() override;
    // Writes the option when the grid item's value changed, and marks the profile modified.
    void Apply() override;

private:
    PropID m_option;
    CPropGridItemPtr m_item;
};

} // namespace QBUI::COProps
