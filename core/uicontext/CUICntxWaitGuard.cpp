/*
 * Begins a context's wait on construction and ends it on destruction, pairing the calls.
 */
#include "core/uicontext/CUICntxWaitGuard.h"

#include "core/errors/VQError.h"

CUICntxWaitGuard::CUICntxWaitGuard(CVQUICntxPtr cntx) : m_cntx(std::move(cntx))
{
    VQVerifyNotNull(m_cntx);
    m_cntx->BeginWait();
}

CUICntxWaitGuard::~CUICntxWaitGuard()
{
    m_cntx->EndWait();
}
