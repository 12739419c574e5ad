/*
 * Chains one sub-cursor per collection entry into a single sequence. m_position names the current
 * sub-cursor; when that one ends, MoveNext starts the following ones until one has an item. A null
 * collection behaves like an empty one.
 */
#include "model/cursors/CVQISCursorColImpl.h"

#include "model/cursors/CVQISCursorSingleISImpl.h"
#include "model/cursors/CVQISCursorWlkImpl.h"

CVQISCursorColImpl::CVQISCursorColImpl(const std::shared_ptr<const CVQISCol>& collection, bool walk)
{
    if (!collection)
        return;
    m_cursors.reserve(collection->GetCount());
    for (const CVQISPtr& item : *collection) {
        if (walk)
            m_cursors.push_back(std::make_shared<CVQISCursorWlkImpl>(item, false));
        else
            m_cursors.push_back(std::make_shared<CVQISCursorSingleISImpl>(item));
    }
}

bool CVQISCursorColImpl::IsEOF() const
{
    // The current sub-cursor may be at its end while a later one still has items, so one check is
    // not enough.
    for (std::size_t i = m_position; i < m_cursors.size(); ++i)
        if (!m_cursors[i]->IsEOF())
            return false;
    return true;
}

HRESULT CVQISCursorColImpl::MoveFirst()
{
    if (m_cursors.empty())
        return E_FAIL;
    HRESULT hr = E_FAIL;
    for (std::size_t i = 0; i < m_cursors.size(); ++i) {
        m_position = i;
        hr = m_cursors[i]->MoveFirst();
        if (SUCCEEDED(hr))
            return hr;
    }
    return hr;
}

HRESULT CVQISCursorColImpl::MoveNext()
{
    if (IsEOF())
        return kISCursorEnd;
    HRESULT hr = m_cursors[m_position]->MoveNext();
    // Sub-cursors that give nothing are passed over here; any other failure ends the loop and is
    // returned with m_position on the sub-cursor that failed.
    while (hr == kISCursorEnd) {
        if (++m_position >= m_cursors.size())
            return kISCursorEnd;
        hr = m_cursors[m_position]->MoveFirst();
    }
    return hr;
}

HRESULT CVQISCursorColImpl::GetCurrent(CVQISPtr& item)
{
    if (IsEOF())
        return E_UNEXPECTED;
    return m_cursors[m_position]->GetCurrent(item);
}
