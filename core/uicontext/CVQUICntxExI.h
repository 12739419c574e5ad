#pragma once
// A UI context whose parts can be replaced; replacing drops the context's hold on the old
// part.

#include "core/uicontext/CVQUICntxI.h"

class CVQUICntxExI : public CVQUICntxI {
public:
    virtual void SetBreaker(const CVQBreakerPtr& breaker) = 0;
    virtual void SetStatusText(const CVQStatusTextPtr& statusText) = 0;
    virtual void SetProgressInd(const CVQProgressIndPtr& progress) = 0;
    virtual void SetQuestioner(const CVQUIQuestionerPtr& questioner) = 0;
};

using CVQUICntxExPtr = std::shared_ptr<CVQUICntxExI>;
