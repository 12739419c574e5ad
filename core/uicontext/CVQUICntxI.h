#pragma once
// What a long operation (scan, update, search, maintenance, copy, report) gets instead of
// windows: progress, a status line, a breaker, a questioner and a wait state.

#include "core/uicontext/CVQBreakerI.h"
#include "core/uicontext/CVQProgressIndI.h"
#include "core/uicontext/CVQStatusTextI.h"
#include "core/uicontext/CVQUIQuestionerI.h"

#include <memory>

class CVQUICntxI {
public:
    virtual ~CVQUICntxI() = default;
    virtual CVQProgressIndPtr GetProgressInd() = 0;
    virtual CVQStatusTextPtr GetStatusText() = 0;
    virtual CVQBreakerPtr GetBreaker() = 0;
    virtual CVQUIQuestionerPtr GetQuestioner() = 0;
    virtual void BeginWait() = 0;
    virtual void EndWait() = 0;
};

using CVQUICntxPtr = std::shared_ptr<CVQUICntxI>;
