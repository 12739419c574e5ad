/*
 * Looks a question up in the table, then among the remembered answers, and only then hands it to
 * the executor.
 */
#include "core/uicontext/CVQUIQuestionerImpl.h"

#include "core/errors/VQError.h"

CVQUIQuestionerImpl::CVQUIQuestionerImpl(const SUIQuestionDef* table, CVQUIQuestionExecPtr executor)
    : m_table(table), m_executor(std::move(executor))
{
    // The members are checked because the executor parameter is already empty after the move.
    VQVerifyNotNull(m_table);
    VQVerifyNotNull(m_executor);
}

void CVQUIQuestionerImpl::Ask(const SUIQuestion& question, SUIAnswer& answer)
{
    UINT kind = 0;
    if (!GetQuestionKind(question.id, m_table, kind))
        return;

    if (auto it = m_remembered.find(question.id); it != m_remembered.end()) {
        answer = it->second;
        return;
    }

    SUIQuestionVerification verification;
    const bool hasVerification =
        GetQuestionVerification(question.id, m_table, verification.textId, verification.mayRemember);

    m_executor->Ask(kind, hasVerification ? &verification : nullptr, question, answer);

    // Question 1 has check box text 9704 and flag 1, so a ticked Ignore is stored; a ticked Retry
    // is not.
    if (hasVerification && verification.mayRemember && answer.verified && IsRememberableAnswer(answer.answer))
        m_remembered[question.id] = answer;
}
