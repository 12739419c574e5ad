/*
 * Puts a filter between the caller and an inner cursor. Both moves pass the inner answer to
 * SkipRejected, which advances the inner cursor until an item is accepted or a call fails, so
 * running out of items shows up as the inner cursor's own end code.
 */
#include "model/cursors/CVQISCursorFltWrapImpl.h"

#include "core/errors/VQError.h"

#include <utility>

CVQISCursorFltWrapImpl::CVQISCursorFltWrapImpl(CVQISCursorPtr inner, CVQISFilterPtr filter)
    : m_inner(std::move(inner)), m_filter(std::move(filter))
{
    VQVerifyNotNull(m_inner);
    VQVerifyNotNull(m_filter);
}

HRESULT CVQISCursorFltWrapImpl::MoveFirst()
{
    return SkipRejected(m_inner->MoveFirst());
}

HRESULT CVQISCursorFltWrapImpl::MoveNext()
{
    return SkipRejected(m_inner->MoveNext());
}

HRESULT CVQISCursorFltWrapImpl::SkipRejected(HRESULT hr)
{
    try {
        while (SUCCEEDED(hr)) {
            CVQISPtr item;
            const HRESULT current = m_inner->GetCurrent(item);
            if (FAILED(current))
                return current;
            if (m_filter->Accept(item))
                return hr;
            hr = m_inner->MoveNext();
        }
        return hr;
    } catch (const CVQError& error) {
        // Accept may throw, but callers of a cursor expect an HRESULT.
        return error.GetCode();
    }
}
