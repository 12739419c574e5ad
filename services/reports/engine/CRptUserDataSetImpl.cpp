/*
 * Passes a report's row moves and field reads on to the one connected events object. With none
 * connected, moves and reads answer E_UNEXPECTED and Eof answers true, so a loop that tests Eof
 * ends at once.
 */
#include "services/reports/engine/CRptUserDataSetImpl.h"

#include "services/reports/engine/ReportEngineGuids.h"

namespace ISReport {

bool CRptUserDataSetImpl::QueryInterface(const GUID& iid, std::shared_ptr<void>& out)
{
    out.reset();
    // The cast comes before the type is lost: with two interface bases, the void pointer must hold
    // the address of the CRptDataSetI part.
    if (iid == IID_CRptDataSetI)
        out = std::static_pointer_cast<CRptDataSetI>(shared_from_this());
    return static_cast<bool>(out);
}

HRESULT CRptUserDataSetImpl::SetUserName(const std::wstring& name)
{
    m_name = name;
    return S_OK;
}

HRESULT CRptUserDataSetImpl::Advise(const CRptUserDataSetEventsPtr& events, DWORD& cookie)
{
    if (!events)
        return E_POINTER;
    if (m_events)
        return E_FAIL;
    m_events = events;
    // Unadvise leaves the counter alone, so an old cookie does not match a new connection: the
    // first gets 1, the next 2.
    m_cookie = ++m_lastCookie;
    cookie = m_cookie;
    return S_OK;
}

HRESULT CRptUserDataSetImpl::Unadvise(DWORD cookie)
{
    if (!m_events || cookie != m_cookie)
        return E_INVALIDARG;
    m_events.reset();
    m_cookie = 0;
    return S_OK;
}

HRESULT CRptUserDataSetImpl::First() { return m_events ? m_events->OnFirst() : E_UNEXPECTED; }

HRESULT CRptUserDataSetImpl::Next() { return m_events ? m_events->OnNext() : E_UNEXPECTED; }

HRESULT CRptUserDataSetImpl::Prior() { return m_events ? m_events->OnPrior() : E_UNEXPECTED; }

bool CRptUserDataSetImpl::Eof()
{
    // Starts as true, so a call that succeeds without writing an answer also ends the rows.
    VARIANT_BOOL eof = VARIANT_TRUE;
    if (!m_events || FAILED(m_events->OnCheckEOF(&eof)))
        return true;
    return eof != VARIANT_FALSE;
}

HRESULT CRptUserDataSetImpl::GetValue(const std::wstring& fieldName, VARIANT& value)
{
    // Emptied without VariantClear, which would free the text buffer the next value reuses.
    value.vt = VT_EMPTY;
    if (!m_events)
        return E_UNEXPECTED;
    m_fieldName.vt = VT_BSTR;
    m_fieldName.bstrVal.assign(fieldName);
    const HRESULT hr = m_events->OnGetValue(m_fieldName, &value);
    if (FAILED(hr))
        value.vt = VT_EMPTY;
    return hr;
}

} // namespace ISReport
