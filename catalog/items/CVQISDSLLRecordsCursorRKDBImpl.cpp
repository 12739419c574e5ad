/*
 * Steps through a record set and keeps the row it stands on in m_current, from which the getters
 * read. MoveFirst has to succeed before a getter can work, since a new cursor has no row. Errors
 * thrown as CVQError while a column is read are stored and turned into result codes, so callers
 * check an HRESULT.
 */
#include "catalog/items/CVQISDSLLRecordsCursorRKDBImpl.h"

#include "catalog/items/CVQIDBufSerializer.h"
#include "core/errors/VQError.h"
#include "database/interfaces/BlobColumns.h"
#include "database/interfaces/RecordValueConv.h"
#include "model/groups/AttrGroupHelpers.h"
#include "platform/win/Win32Error.h"

CVQISDSLLRecordsCursorRKDBImpl::CVQISDSLLRecordsCursorRKDBImpl(std::shared_ptr<RKDB::CRecordSetI> recordSet)
    : m_recordSet(std::move(recordSet))
{
    VQVerifyNotNull(m_recordSet);
}

HRESULT CVQISDSLLRecordsCursorRKDBImpl::TakeCurrent()
{
    // Cleared before the end test, so that at the end the getters answer E_UNEXPECTED instead of
    // repeating the last row.
    m_current.reset();
    if (m_recordSet->IsEOF())
        return HRESULT_FROM_WIN32(ERROR_HANDLE_EOF);
    return m_recordSet->GetRecord(m_current);
}

HRESULT CVQISDSLLRecordsCursorRKDBImpl::MoveFirst()
{
    const HRESULT hr = m_recordSet->MoveFirst();
    return FAILED(hr) ? hr : TakeCurrent();
}

HRESULT CVQISDSLLRecordsCursorRKDBImpl::MoveNext()
{
    // Without a row there is nothing to step from: a call before MoveFirst or after the end
    // reports the end and leaves the record set where it is.
    if (!m_current)
        return HRESULT_FROM_WIN32(ERROR_HANDLE_EOF);
    const HRESULT hr = m_recordSet->MoveNext();
    return FAILED(hr) ? hr : TakeCurrent();
}

HRESULT CVQISDSLLRecordsCursorRKDBImpl::GetID(ULONGLONG& id)
{
    if (!m_current)
        return E_UNEXPECTED;
    try {
        std::int64_t value = 0;
        RKDB::GetRecordInt64(*m_current, L"ID_IS", value);
        // The column is signed and the id unsigned; the bits are kept, so a stored -1 reads as
        // 0xFFFFFFFFFFFFFFFF.
        id = static_cast<ULONGLONG>(value);
        return S_OK;
    } catch (const CVQError& e) {
        return CVQErrorGlobal::Store(e);
    }
}

HRESULT CVQISDSLLRecordsCursorRKDBImpl::GetParentID(ULONGLONG& id)
{
    if (!m_current)
        return E_UNEXPECTED;
    try {
        VARIANT v;
        ThrowIfFailed(m_current->GetValue(L"ID_Parent", v));
        std::int64_t value = 0;
        // NULL is tested before the conversion, so value keeps its 0 and a parentless row succeeds
        // with id 0.
        if (v.vt != VT_NULL && v.vt != VT_EMPTY)
            RKDB::VariantToInt64OrThrow(v, value);
        id = static_cast<ULONGLONG>(value);
        return S_OK;
    } catch (const CVQError& e) {
        return CVQErrorGlobal::Store(e);
    }
}

HRESULT CVQISDSLLRecordsCursorRKDBImpl::GetChildIDs(std::vector<ULONGLONG>& ids)
{
    if (!m_current)
        return E_UNEXPECTED;
    try {
        std::vector<BYTE> data;
        ULONGLONG size = 0;
        RKDB::ReadBlobColumn(*m_current, L"BIN_Children", data, size);
        CVQIDBufSerializer list;
        // LoadStored rather than LoadFrom, so a row with no child bytes yields an empty list and
        // not the damage error. ids is assigned after the load has succeeded, so a damaged row
        // leaves the caller's vector as it was.
        if (!list.LoadStored(data.data(), static_cast<std::size_t>(size)))
            throw CVQError(E_FAIL, L"The child list of an item is damaged.");
        ids = list.TakeIDs();
        return S_OK;
    } catch (const CVQError& e) {
        return CVQErrorGlobal::Store(e);
    }
}

HRESULT CVQISDSLLRecordsCursorRKDBImpl::CheckAttrData()
{
    if (!m_current)
        return E_UNEXPECTED;
    try {
        std::vector<BYTE> data;
        ULONGLONG size = 0;
        RKDB::ReadBlobColumn(*m_current, L"BIN_AttrData", data, size);
        // Only the outcome of the load counts here; no attribute is handed out. S_FALSE passes
        // SUCCEEDED, so callers must compare with S_OK to find the unreadable rows.
        return AttrGroupsLoad(data.data(), static_cast<std::size_t>(size)) ? S_OK : S_FALSE;
    } catch (const CVQError& e) {
        // A value that is no blob at all is as unreadable as a damaged one.
        CVQErrorGlobal::Store(e);
        return S_FALSE;
    }
}
