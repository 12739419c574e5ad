/*
 * Exposes a tree walker as a cursor. m_current is the item last drawn from the walker, and its
 * being null is the EOF state, so both moves clear it when they fail.
 */
#include "model/cursors/CVQISCursorWlkImpl.h"

#include "core/errors/VQError.h"

#include <utility>

CVQISCursorWlkImpl::CVQISCursorWlkImpl(CVQISPtr start, bool skipStart)
    : m_start(std::move(start)), m_skipStart(skipStart)
{
    const HRESULT hr = MoveFirst();
    // kISCursorEnd is itself a failure code, so without this exception an empty walk would throw.
    if (FAILED(hr) && hr != kISCursorEnd)
        ThrowIfFailed(hr);
}

HRESULT CVQISCursorWlkImpl::MoveFirst()
{
    try {
        m_current.reset();
        // Starting the walker again from the kept m_start is what lets MoveFirst rewind.
        m_walker.Start(m_start, m_skipStart);
        m_current = m_walker.GetNext();
        return m_current ? S_OK : kISCursorEnd;
    } catch (const CVQError& error) {
        m_current.reset();
        return error.GetCode();
    }
}

HRESULT CVQISCursorWlkImpl::MoveNext()
{
    try {
        m_current = m_walker.GetNext();
        return m_current ? S_OK : kISCursorEnd;
    } catch (const CVQError& error) {
        m_current.reset();
        return error.GetCode();
    }
}

HRESULT CVQISCursorWlkImpl::GetCurrent(CVQISPtr& item)
{
    if (!m_current)
        return E_UNEXPECTED;
    item = m_current;
    return S_OK;
}
