/*
 * Lets a scan run unattended: the context borrows the parts of the caller's context and puts a
 * questioner in front that settles some questions itself and forwards the rest.
 */
#include "testsupport/services/CVQUIQuestionerScanHeadlessImpl.h"

namespace {

constexpr UINT kQuestionScanItemError = 1;
constexpr UINT kQuestionCDDBConnect = 9;
constexpr UINT kQuestionCDDBQuery = 10;

} // namespace

void CVQUIQuestionerScanHeadlessImpl::Ask(const SUIQuestion& question, SUIAnswer& answer)
{
    switch (question.id) {
    case kQuestionScanItemError:
    case kQuestionCDDBConnect:
    case kQuestionCDDBQuery:
        answer.answer = UIANSWER_IGNORE;
        return;
    default:
        if (m_inner)
            m_inner->Ask(question, answer);
        else
            answer.answer = UIANSWER_CANCEL;
    }
}

CVQUICntxScanHeadlessImpl::CVQUICntxScanHeadlessImpl(const CVQUICntxPtr& inner)
{
    // A part the caller lacks is not set, so the base class keeps what it has.
    if (inner) {
        if (auto progress = inner->GetProgressInd())
            SetProgressInd(progress);
        if (auto status = inner->GetStatusText())
            SetStatusText(status);
        if (auto breaker = inner->GetBreaker())
            SetBreaker(breaker);
    }
    // Without an inner questioner, forwarded questions end as Cancel.
    SetQuestioner(std::make_shared<CVQUIQuestionerScanHeadlessImpl>(inner ? inner->GetQuestioner() : nullptr));
}
