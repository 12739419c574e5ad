/*
 * Narrows a table record to the calls an inserting caller needs. Setting values, writing and
 * asking for the new rowid go straight to the shared inner record, while the read calls answer
 * E_UNEXPECTED.
 */
#pragma once

#include "database/sqlite/internal/CRecordSQLiteImpl.h"

namespace RKDB {

// Inserts row after row into one table; reading values is not what it is for.
class CRecordAddSQLiteImpl : public CRecordAddI {
public:
    explicit CRecordAddSQLiteImpl(std::shared_ptr<CRecordSQLiteImpl> inner) : m_inner(std::move(inner)) {}

    HRESULT GetValue(std::wstring_view, VARIANT&) override { return E_UNEXPECTED; }
    HRESULT GetValue(int, VARIANT&) override { return E_UNEXPECTED; }
    HRESULT SetValue(std::wstring_view column, const VARIANT& value) override { return m_inner->SetValue(column, value); }
    HRESULT SetValue(int column, const VARIANT& value) override { return m_inner->SetValue(column, value); }
    HRESULT GetValueSize(std::wstring_view, ULONGLONG&) override { return E_UNEXPECTED; }
    HRESULT GetValueSize(int, ULONGLONG&) override { return E_UNEXPECTED; }
    HRESULT Update() override { return m_inner->Update(); }
    HRESULT GetRowID(LONGLONG& rowId) override { return m_inner->GetRowID(rowId); }
    // Nothing is cleared here or after Update, so a column that is not set again goes into the
    // next row with its previous value.
    HRESULT PrepareNew() override { return S_OK; }

private:
    std::shared_ptr<CRecordSQLiteImpl> m_inner;
};

} // namespace RKDB
