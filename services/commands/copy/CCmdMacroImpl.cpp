/*
 * Runs the added commands in order on the caller's thread, under the one context passed in.
 */
#include "services/commands/copy/CCmdMacroImpl.h"

#include "services/commands/copy/CopyHelpers.h"

bool CCmdMacroImpl::QueryInterface(const GUID& iid, std::shared_ptr<void>& out)
{
    return VQCopy::QueryCommandOnly(*this, iid, out);
}

bool CCmdMacroImpl::Execute(const CVQUICntxPtr& uiContext)
{
    // An empty list succeeds even with a null context, since the check comes after it.
    if (m_commands.empty())
        return true;
    VQVerifyNotNull(uiContext);
    for (const CVQCommandPtr& command : m_commands) {
        // Asked anew before each command, so a break during one keeps the next from starting.
        const CVQBreakerPtr breaker = uiContext->GetBreaker();
        if (breaker && breaker->IsBroken())
            return true;
        if (!command->Execute(uiContext))
            return false;
    }
    return true;
}
