#pragma once
// A listener that hands another one an indicator's changes in batches: a start always, a
// position only when it reached another thousandth of the range, the range's end or a place
// outside the range, or when it comes from another indicator than the last one. An
// operation that advances once per item (a million rows) so costs its window a thousand
// updates, not a million. Flush passes the current state on at once (a new text).
//
// Called from the one thread that drives the indicators: no lock.

#include "core/uicontext/CVQProgressUII.h"
#include "platform/win/WinTypes.h"

class CVQProgressUIBatchImpl : public CVQProgressUII {
public:
    static constexpr LONGLONG kSteps = 1000;

    // target: required.
    explicit CVQProgressUIBatchImpl(CVQProgressUIPtr target);

    void OnStart(const std::shared_ptr<CVQProgressIndI>& indicator) override;
    void OnPosChanged(const std::shared_ptr<CVQProgressIndI>& indicator) override;
    void Flush(const std::shared_ptr<CVQProgressIndI>& indicator);

private:
    // The thousandth of the range pos lies in; -1 before the range, kSteps + 1 past it.
    static LONGLONG Bucket(LONG lower, LONG upper, LONG pos);
    void Remember(const std::shared_ptr<CVQProgressIndI>& indicator);

    CVQProgressUIPtr m_target;
    const CVQProgressIndI* m_last = nullptr; // only compared, never used
    LONGLONG m_bucket = -2;
};
