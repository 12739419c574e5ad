#pragma once
// The questioner of a scan without a user: a failing item (question 1) and the audio-CD
// service's CDDB failures (questions 9 and 10) are answered Ignore, so the scan skips what
// it cannot read and goes on; any other question goes to the questioner it wraps (none:
// Cancel).

#include "core/uicontext/CVQUICntxBaseImpl.h"
#include "core/uicontext/CVQUIQuestionerI.h"

class CVQUIQuestionerScanHeadlessImpl : public CVQUIQuestionerI {
public:
    explicit CVQUIQuestionerScanHeadlessImpl(CVQUIQuestionerPtr inner = nullptr) : m_inner(std::move(inner)) {}
    void Ask(const SUIQuestion& question, SUIAnswer& answer) override;

private:
    CVQUIQuestionerPtr m_inner;
};

// A UI context over the caller's: its progress, status text and breaker, with the headless
// scan questioner in front of its questioner.
class CVQUICntxScanHeadlessImpl : public CVQUICntxBaseImpl {
public:
    explicit CVQUICntxScanHeadlessImpl(const CVQUICntxPtr& inner);
};
