#pragma once
// The controller of the inventory view (see CCmdCtrlLendingBase).

#include "modules/common/CCmdCtrlLendingBase.h"

#include <memory>

namespace QBUI::Inventory {

class CCmdCtrlInventory : public CCmdCtrlLendingBase {
public:
    RKMVC::CControllerPtr Clone() override { return std::make_shared<CCmdCtrlInventory>(); }
};

} // namespace QBUI::Inventory
