#pragma once
// The controller of the persons view (see CCmdCtrlLendingBase).

#include "modules/common/CCmdCtrlLendingBase.h"

#include <memory>

namespace QBUI::Persons {

class CCmdCtrlPersons : public CCmdCtrlLendingBase {
public:
    RKMVC::CControllerPtr Clone() override { return std::make_shared<CCmdCtrlPersons>(); }
};

} // namespace QBUI::Persons
