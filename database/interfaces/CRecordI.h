#pragma once
// One row: values as VARIANTs, read lazily, changed values written back by rowid.

#include "platform/win/Variant.h"

#include <memory>
#include <string>
#include <string_view>

namespace RKDB {

class CRecordI {
public:
    virtual ~CRecordI() = default;
    // By name: the first column of exactly that name (case-sensitive); E_INVALIDARG for none.
    // Names are views so that a literal name costs no allocation per call.
    virtual HRESULT GetValue(std::wstring_view column, VARIANT& value) = 0;
    virtual HRESULT GetValue(int column, VARIANT& value) = 0;
    virtual HRESULT SetValue(std::wstring_view column, const VARIANT& value) = 0;
    virtual HRESULT SetValue(int column, const VARIANT& value) = 0;
    virtual HRESULT GetValueSize(std::wstring_view column, ULONGLONG& size) = 0;
    virtual HRESULT GetValueSize(int column, ULONGLONG& size) = 0;
    // Writes the changed columns: UPDATE by rowid for a row, INSERT (or REPLACE) for a new one.
    virtual HRESULT Update() = 0;
    virtual HRESULT GetRowID(LONGLONG& rowId) = 0;
};

// A record that inserts row after row into one table.
class CRecordAddI : public CRecordI {
public:
    // Called before the next row is filled; the previous values and marks stay.
    virtual HRESULT PrepareNew() = 0;
};

using CRecordPtr = std::shared_ptr<CRecordI>;
using CRecordAddPtr = std::shared_ptr<CRecordAddI>;

} // namespace RKDB
