#pragma once
// A UI context that needs no user interface: null breaker, status text and questioner and
// a progress indicator nobody watches, each replaceable. The window context derives from
// it and adds the wait cursor.

#include "core/uicontext/CVQUICntxExI.h"

class CVQUICntxBaseImpl : public CVQUICntxExI {
public:
    CVQUICntxBaseImpl();

    CVQProgressIndPtr GetProgressInd() override { return m_progress; }
    CVQStatusTextPtr GetStatusText() override { return m_statusText; }
    CVQBreakerPtr GetBreaker() override { return m_breaker; }
    CVQUIQuestionerPtr GetQuestioner() override { return m_questioner; }
    void BeginWait() override {}
    void EndWait() override {}

    void SetBreaker(const CVQBreakerPtr& breaker) override { m_breaker = breaker; }
    void SetStatusText(const CVQStatusTextPtr& statusText) override { m_statusText = statusText; }
    void SetProgressInd(const CVQProgressIndPtr& progress) override { m_progress = progress; }
    void SetQuestioner(const CVQUIQuestionerPtr& questioner) override { m_questioner = questioner; }

private:
    CVQBreakerPtr m_breaker;
    CVQStatusTextPtr m_statusText;
    CVQProgressIndPtr m_progress;
    CVQUIQuestionerPtr m_questioner;
};
