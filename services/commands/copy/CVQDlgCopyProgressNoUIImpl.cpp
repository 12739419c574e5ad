/*
 * Runs a command on a worker thread while the caller waits in DoModal, which makes the modal
 * dialog's behaviour available without a window. The worker gets its own clone of the UI context
 * with a breaker for the context id; Cancel fires the break event with that same id, which is how
 * it reaches the running command.
 */
#include "services/commands/copy/CVQDlgCopyProgressNoUIImpl.h"

#include "services/commands/breakers/CVQWndBreaker.h"
#include "core/uicontext/CVQDoublePrgOperationI.h"

#include "core/errors/VQError.h"
#include "core/uicontext/CVQUICntxExI.h"
#include "core/uicontext/CVQUICntxFactoryHolder.h"

#include <exception>
#include <thread>

CVQDlgCopyProgressNoUIImpl::CVQDlgCopyProgressNoUIImpl(CVQCommandPtr command, CVQUICntxPtr uiContext, DWORD contextId,
                                                       CVQProgressUIPtr first, CVQProgressUIPtr second)
    : m_command(std::move(command)), m_uiContext(std::move(uiContext)), m_contextId(contextId),
      m_first(std::move(first)), m_second(std::move(second))
{
}

int CVQDlgCopyProgressNoUIImpl::DoModal()
{
    if (!m_command)
        return -1;
    // Done before the worker starts, so the command has its listeners when Execute begins; a
    // command without this interface simply runs without them.
    if (const auto twoBars = VQQueryInterface<CVQDoublePrgOperationI>(m_command, IID_CVQDoublePrgOperationI))
        twoBars->SetPrgListeners(m_first, m_second);
    std::exception_ptr escaped;
    std::thread worker([this, &escaped] {
        try {
            CVQUICntxPtr clone;
            VQVerify(CloneUICntx(m_uiContext, clone));
            const auto settable = std::dynamic_pointer_cast<CVQUICntxExI>(clone);
            VQVerifyNotNull(settable);
            // Set on the clone, so the caller's context object is not the one given this breaker.
            settable->SetBreaker(std::make_shared<CVQWndBreaker>(m_contextId));
            m_result.store(m_command->Execute(clone));
        } catch (const CVQError& error) {
            CVQErrorGlobal::Store(error);
            m_result.store(false);
        } catch (...) {
            // An exception leaving a thread's function would terminate the process, so it is
            // carried over instead.
            escaped = std::current_exception(); // rethrown on the caller's thread
        }
    });
    // The worker refers to the local escaped, so it must have ended before that is read or goes
    // out of scope.
    worker.join();
    if (escaped)
        std::rethrow_exception(escaped);
    return 0;
}

void CVQDlgCopyProgressNoUIImpl::Cancel()
{
    FireCntxOpBroken(m_contextId);
}

CVQDlgCopyProgressFactory CVQDlgCopyProgressNoUIImpl::Factory(CVQProgressUIPtr first, CVQProgressUIPtr second)
{
    return [first, second](const CVQCommandPtr& command, const CVQUICntxPtr& uiContext, DWORD contextId) {
        return std::make_shared<CVQDlgCopyProgressNoUIImpl>(command, uiContext, contextId, first, second);
    };
}
