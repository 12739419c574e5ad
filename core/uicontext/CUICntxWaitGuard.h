#pragma once
// Keeps a context in its wait state for the life of a scope.

#include "core/uicontext/CVQUICntxI.h"

class CUICntxWaitGuard {
public:
    explicit CUICntxWaitGuard(CVQUICntxPtr cntx);
    ~CUICntxWaitGuard();
    CUICntxWaitGuard(const CUICntxWaitGuard&) = delete;
    CUICntxWaitGuard& operator=(const CUICntxWaitGuard&) = delete;

private:
    CVQUICntxPtr m_cntx;
};
