/*
 * Walks an array of ids by index and loads an item only in GetCurrent. Both flags set mean an
 * empty array, m_bof alone means not started, and m_eof alone means past the end.
 */
#include "model/cursors/CVQISCursorIDArrayImpl.h"

#include "model/item/CVQCatModuleISI.h"

#include <utility>

// A null array becomes an empty one, so m_ids can be dereferenced everywhere. m_eof reads m_ids
// and must stay declared after it.
CVQISCursorIDArrayImpl::CVQISCursorIDArrayImpl(std::shared_ptr<const ISIDArray> ids, CVQCatModuleISPtr module)
    : m_ids(ids ? std::move(ids) : std::make_shared<const ISIDArray>()), m_module(std::move(module)),
      m_eof(m_ids->empty())
{
}

CVQISCursorIDArrayImpl::CVQISCursorIDArrayImpl(ISIDArray ids, CVQCatModuleISPtr module)
    : CVQISCursorIDArrayImpl(std::make_shared<const ISIDArray>(std::move(ids)), std::move(module))
{
}

HRESULT CVQISCursorIDArrayImpl::MoveFirst()
{
    if (IsEmpty())
        return E_UNEXPECTED;
    m_bof = false;
    m_eof = false;
    m_position = 0;
    return S_OK;
}

HRESULT CVQISCursorIDArrayImpl::MoveNext()
{
    if (m_bof)
        return m_eof ? E_UNEXPECTED : MoveFirst();
    if (m_eof)
        return kISCursorEnd;
    // With two ids, position 1 gives S_OK and position 2 sets m_eof.
    if (++m_position < m_ids->size())
        return S_OK;
    m_eof = true;
    return kISCursorEnd;
}

HRESULT CVQISCursorIDArrayImpl::GetCurrent(CVQISPtr& item)
{
    if (m_eof || m_bof || !m_module)
        return E_UNEXPECTED;
    return m_module->GetIS((*m_ids)[m_position], item);
}
