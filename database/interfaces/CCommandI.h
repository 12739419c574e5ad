#pragma once
// A statement of the database layer: prepared once, values bound by position.

#include "database/interfaces/CTableSchemaI.h"
#include "platform/win/Variant.h"

#include <memory>
#include <string>

namespace RKDB {

class CRecordSetI;

class CCommandI {
public:
    virtual ~CCommandI() = default;
    virtual void SetText(const std::wstring& text) = 0;
    virtual std::wstring GetText() const = 0;
    // Parameters are bound by position only: always E_FAIL.
    virtual HRESULT SetNamedParam(const std::wstring& name, const VARIANT& value) = 0;
    // Binds parameter index + 1 of the prepared statement. VT_NULL, integer types, VT_DATE,
    // VT_BSTR and VT_UNKNOWN holding an IMemBlob; E_FAIL for anything else or when unprepared.
    virtual HRESULT SetParam(int index, const VARIANT& value) = 0;
    virtual HRESULT Prepare() = 0;
    // Prepares when needed, then rewinds the statement; bindings stay.
    virtual HRESULT Reset() = 0;
    virtual HRESULT GetSchema(std::shared_ptr<CTableSchemaI>& schema) = 0;
    // Steps once: SQLITE_ROW and SQLITE_DONE give S_OK.
    virtual HRESULT Execute() = 0;
    // Steps nothing: hands out a forward-only record set over the statement.
    virtual HRESULT Execute(std::shared_ptr<CRecordSetI>& recordSet) = 0;
};

using CCommandPtr = std::shared_ptr<CCommandI>;

} // namespace RKDB
