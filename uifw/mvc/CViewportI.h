#pragma once
// A window, or part of one, that observes one model and routes its messages and commands
// through one controller before handling them itself.

#include "uifw/mvc/CController.h"
#include "uifw/mvc/CSubjectI.h"

namespace RKMVC {

class CViewportI {
public:
    virtual ~CViewportI() = default;
    virtual bool GetModel(CSubjectPtr& model) = 0;
    // Leaves the previous model; does not attach to the new one (binding does).
    virtual void SetModel(const CSubjectPtr& model) = 0;
    virtual void SetController(const CControllerPtr& controller) = 0;
    virtual bool GetController(CControllerPtr& controller) = 0;
};

} // namespace RKMVC
