/*
 * Runs SQL on the item table through one connection, with the table name given at construction.
 * Counting and the parentless query read results directly, the cursor opens the table for a
 * row-by-row walk, and deletion goes through the shared id batch helper. The last deletion leaves
 * its statement figures in two members for the getters.
 */
#include "catalog/items/CVQISDSLowLevelAccessRKDBImpl.h"

#include "catalog/items/CVQISDSLLRecordsCursorRKDBImpl.h"
#include "catalog/items/IdListStatements.h"
#include "core/errors/VQError.h"
#include "database/interfaces/RecordValueConv.h"
#include "database/interfaces/SqlHelpers.h"

#include <algorithm>
#include <string>

CVQISDSLowLevelAccessRKDBImpl::CVQISDSLowLevelAccessRKDBImpl(std::shared_ptr<RKDB::CConnectionI> connection,
                                                             std::wstring table)
    : m_connection(std::move(connection)), m_table(std::move(table))
{
    VQVerifyNotNull(m_connection);
}

HRESULT CVQISDSLowLevelAccessRKDBImpl::GetRecordCount(DWORD& count)
{
    try {
        VARIANT v;
        ThrowIfFailed(RKDB::ExecuteScalar(*m_connection, L"select count() from " + m_table, v));
        // The count is accepted as a 64-bit or a 32-bit integer; another type gives E_FAIL with
        // count untouched. The cast drops the high bits, so 4294967297 rows would read as 1.
        if (v.vt == VT_I8 || v.vt == VT_UI8)
            count = static_cast<DWORD>(v.ullVal);
        else if (v.vt == VT_I4 || v.vt == VT_UI4)
            count = static_cast<DWORD>(v.lVal);
        else
            return E_FAIL;
        return S_OK;
    } catch (const CVQError& e) {
        return CVQErrorGlobal::Store(e);
    }
}

HRESULT CVQISDSLowLevelAccessRKDBImpl::OpenRecordsCursor(std::shared_ptr<CVQISDSLLRecordsCursorRKDBImpl>& cursor)
{
    try {
        std::shared_ptr<RKDB::CRecordSetI> rs;
        const HRESULT hr = m_connection->OpenTable(m_table, rs);
        if (FAILED(hr))
            return hr;
        // The new cursor stands on no row yet; the caller starts with MoveFirst.
        cursor = std::make_shared<CVQISDSLLRecordsCursorRKDBImpl>(rs);
        return S_OK;
    } catch (const CVQError& e) {
        return CVQErrorGlobal::Store(e);
    }
}

std::size_t CVQISDSLowLevelAccessRKDBImpl::IdsPerStatement(std::size_t prefixLength, std::size_t maxSqlLength)
{
    // The closing parenthesis takes the place of the last comma.
    if (maxSqlLength <= prefixLength + 1)
        return 0;
    // Rounded down, so the text stays within the budget: a prefix of 40 and a limit of 1000 leave
    // 959, which gives 45 ids. Those take at most 945 characters, 985 with the prefix.
    return (maxSqlLength - prefixLength - 1) / kIdTextBudget;
}

HRESULT CVQISDSLowLevelAccessRKDBImpl::DeleteRecords(const std::vector<ULONGLONG>& ids, int maxSqlLength)
{
    // Reset before the empty-list test, so a refused call or one that throws reports 0 and not the
    // figures of an earlier deletion.
    m_lastStatements = 0;
    m_lastLongest = 0;
    if (ids.empty())
        return E_INVALIDARG;
    try {
        SIdListRun run;
        const HRESULT hr =
            ExecuteForIdBatches(*m_connection, L"delete from " + m_table + L" where ID_IS in (", L")", ids, maxSqlLength, &run);
        // Copied whatever hr says, because batches that ran before or after a failed one count as
        // well.
        m_lastStatements = run.statements;
        m_lastLongest = run.longest;
        return hr;
    } catch (const CVQError& e) {
        return CVQErrorGlobal::Store(e);
    }
}

HRESULT CVQISDSLowLevelAccessRKDBImpl::GetParentlessIDs(std::vector<ULONGLONG>& ids)
{
    return ReadIdColumn(*m_connection, L"select ID_IS from " + m_table + L" where ID_Parent is NULL", ids);
}
