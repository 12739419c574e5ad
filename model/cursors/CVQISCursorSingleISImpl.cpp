/*
 * Moves through three states, before, on and past the item; MoveNext from the first acts as
 * MoveFirst, and MoveFirst also rewinds from the end.
 */
#include "model/cursors/CVQISCursorSingleISImpl.h"

HRESULT CVQISCursorSingleISImpl::MoveFirst()
{
    if (IsEmpty())
        return E_UNEXPECTED;
    m_bof = false;
    m_eof = false;
    return S_OK;
}

HRESULT CVQISCursorSingleISImpl::MoveNext()
{
    if (m_bof)
        return m_eof ? E_UNEXPECTED : MoveFirst();
    m_eof = true;
    return kISCursorEnd;
}

HRESULT CVQISCursorSingleISImpl::GetCurrent(CVQISPtr& item)
{
    if (m_eof || m_bof)
        return E_UNEXPECTED;
    item = m_item;
    return S_OK;
}
