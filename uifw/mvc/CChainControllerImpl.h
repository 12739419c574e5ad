#pragma once
// The chain the windows use: plugging it in plugs every child into the host; a clone holds
// the clones of the children (an empty clone is not kept).

#include "uifw/mvc/CChainControllerBase.h"

namespace RKMVC {

class CChainControllerImpl : public CChainControllerBase {
public:
    void PlugIn(CHostWndI* host) override;
    CControllerPtr Clone() override;
};

} // namespace RKMVC
