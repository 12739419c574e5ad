/*
 * Carries plugging and cloning through to the children, walking a copy of the child list so that a
 * child may alter the chain meanwhile.
 */
#include "uifw/mvc/CChainControllerImpl.h"

namespace RKMVC {

void CChainControllerImpl::PlugIn(CHostWndI* host)
{
    for (const CControllerPtr& child : GetChildren())
        child->PlugIn(host);
}

CControllerPtr CChainControllerImpl::Clone()
{
    auto chain = std::make_shared<CChainControllerImpl>();
    for (const CControllerPtr& child : GetChildren())
        chain->AddController(child->Clone());
    return chain;
}

} // namespace RKMVC
