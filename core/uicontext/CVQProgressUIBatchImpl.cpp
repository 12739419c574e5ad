/*
 * Thins out position changes before they reach the target listener. Each forwarded call first
 * records the indicator and its bucket, and OnPosChanged drops a later call from the same
 * indicator that falls in the same bucket. Starts and flushes are forwarded regardless.
 */
#include "core/uicontext/CVQProgressUIBatchImpl.h"

#include "core/errors/VQError.h"
#include "core/uicontext/CVQProgressIndI.h"

CVQProgressUIBatchImpl::CVQProgressUIBatchImpl(CVQProgressUIPtr target) : m_target(std::move(target))
{
    VQVerifyNotNull(m_target);
}

LONGLONG CVQProgressUIBatchImpl::Bucket(LONG lower, LONG upper, LONG pos)
{
    if (pos < lower)
        return -1;
    // Tested before the division, so an empty range never divides by zero: with lower equal to
    // upper, one of the two returns applies.
    if (pos >= upper)
        return kSteps + 1; // the end, or past it
    const LONGLONG span = static_cast<LONGLONG>(upper) - lower;
    // Multiplied in 64 bits. In a range of 0 to 5000, positions 10 to 14 give 2 and 15 gives 3.
    return (static_cast<LONGLONG>(pos) - lower) * kSteps / span;
}

void CVQProgressUIBatchImpl::Remember(const std::shared_ptr<CVQProgressIndI>& indicator)
{
    LONG lower = 0, upper = 0;
    indicator->GetRange(lower, upper);
    m_last = indicator.get();
    m_bucket = Bucket(lower, upper, indicator->GetPos());
}

void CVQProgressUIBatchImpl::OnStart(const std::shared_ptr<CVQProgressIndI>& indicator)
{
    VQVerifyNotNull(indicator);
    Remember(indicator);
    m_target->OnStart(indicator);
}

void CVQProgressUIBatchImpl::OnPosChanged(const std::shared_ptr<CVQProgressIndI>& indicator)
{
    VQVerifyNotNull(indicator);
    if (indicator.get() == m_last) {
        LONG lower = 0, upper = 0;
        indicator->GetRange(lower, upper);
        const LONGLONG bucket = Bucket(lower, upper, indicator->GetPos());
        if (bucket == m_bucket)
            return;
    }
    Remember(indicator);
    m_target->OnPosChanged(indicator);
}

void CVQProgressUIBatchImpl::Flush(const std::shared_ptr<CVQProgressIndI>& indicator)
{
    VQVerifyNotNull(indicator);
    Remember(indicator);
    m_target->OnPosChanged(indicator);
}
