#include "services/commands/copy/CCmdMacroImpl.h"

bool CCmdMacroImpl::QueryInterface(const GUID& iid, std::shared_ptr<void>& out)
{
    out.reset();
    if (iid != IID_CVQCommandI)
        return false;
    out = std::static_pointer_cast<CVQCommandI>(shared_from_this());
    return true;
}

bool CCmdMacroImpl::Execute(const CVQUICntxPtr& uiContext)
{
    if (m_commands.empty())
        return true;
    VQVerifyNotNull(uiContext);
    for (const CVQCommandPtr& command : m_commands) {
        const CVQBreakerPtr breaker = uiContext->GetBreaker();
        if (breaker && breaker->IsBroken())
            return true;
        if (!command->Execute(uiContext))
            return false;
    }
    return true;
}
