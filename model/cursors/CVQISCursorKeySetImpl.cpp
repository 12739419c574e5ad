/*
 * Adds backward movement to a forward-only source by collecting ids. The source stands on the last
 * collected id, so it is advanced only when m_position is there too; earlier positions are served
 * from m_ids, and GetCurrent loads through the module.
 */
#include "model/cursors/CVQISCursorKeySetImpl.h"

#include "model/item/CVQCatModuleISI.h"

#include "core/errors/VQError.h"

#include <utility>

CVQISCursorKeySetImpl::CVQISCursorKeySetImpl(CVQISCursorPtr source, CVQCatModuleISPtr module)
    : m_source(std::move(source)), m_module(std::move(module))
{
    VQVerifyNotNull(m_source);
}

ULONGLONG CVQISCursorKeySetImpl::SourceCurrentID()
{
    CVQISPtr item;
    ThrowIfFailed(m_source->GetCurrent(item));
    VQVerifyNotNull(item);
    return item->GetID();
}

HRESULT CVQISCursorKeySetImpl::MoveFirst()
{
    try {
        HRESULT hr = S_OK;
        // The source is started only while nothing is collected; restarting it later would append
        // the first ids again.
        if (m_ids.empty()) {
            hr = m_source->MoveFirst();
            if (SUCCEEDED(hr))
                m_ids.push_back(SourceCurrentID());
        }
        m_position = 0;
        m_bof = m_eof = FAILED(hr);
        return hr;
    } catch (const CVQError& error) {
        return error.GetCode();
    }
}

HRESULT CVQISCursorKeySetImpl::MoveNext()
{
    // Both flags are set from construction on, so unlike the id-array cursor this one cannot be
    // started by MoveNext.
    if (m_bof && m_eof)
        return E_UNEXPECTED;
    if (m_eof)
        return kISCursorEnd;
    if (m_bof)
        return MoveFirst();
    // With three ids collected and position 1, the move to 2 needs no source call; from 2 the
    // source must advance.
    if (m_position + 1 < m_ids.size()) {
        ++m_position;
        return S_OK;
    }
    try {
        const HRESULT hr = m_source->MoveNext();
        if (SUCCEEDED(hr)) {
            m_ids.push_back(SourceCurrentID());
            ++m_position;
        } else if (hr == kISCursorEnd) {
            m_eof = true;
        }
        return hr;
    } catch (const CVQError& error) {
        return error.GetCode();
    }
}

HRESULT CVQISCursorKeySetImpl::MovePrev()
{
    if (m_bof || m_ids.empty())
        return E_UNEXPECTED;
    if (m_position > 0) {
        --m_position;
        return S_OK;
    }
    // m_position stays 0, and unless EOF is set too, the next MoveNext returns to that first id
    // through MoveFirst.
    m_bof = true;
    return kISCursorEnd;
}

HRESULT CVQISCursorKeySetImpl::GetCurrent(CVQISPtr& item)
{
    if (m_eof || m_bof || !m_module)
        return E_UNEXPECTED;
    return m_module->GetIS(m_ids[m_position], item);
}
