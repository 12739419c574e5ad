#pragma once
// An option row of a size: width and height kept as two integer options.

#include "dialogs/scan/optionrows/CPropItemBaseImpl.h"

namespace QBUI::COProps {

class CPropItemSizeImpl : public CPropItemBaseImpl {
public:
    CPropItemSizeImpl(const SRowBuildContext& context, UINT captionId, UINT descriptionId, UINT categoryId,
                      PropID widthOption, PropID heightOption);

    // CVQError E_FAIL when either option is missing or no integer.
    CPropGridItemPtr CreateGridItem() override;
    // Writes both options when the size changed, and marks the profile modified.
    void Apply() override;

private:
    PropID m_widthOption;
    PropID m_heightOption;
    CPropGridItemPtr m_item;
};

} // namespace QBUI::COProps
