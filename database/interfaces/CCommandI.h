#pragma once
// A statement of the database layer: prepared once, values bound by position.

#include "database/interfaces/CTableSchemaI.h"
#include "platform/win/Variant.h"

#include <memory>
#include <cstddef>
#include <string>
#include <string_view>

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
    // Binds text as UTF-8, the command keeping its own copy; the value a VT_BSTR would bind.
    virtual HRESULT SetParamText(int index, std::wstring_view text) = 0;
    // Binds size bytes as a BLOB without copying them: the caller keeps them unchanged until
    // the statement has run (the next Execute), and binds the parameter again before a later
    // one. No bytes bind a zero-length BLOB, not NULL. E_FAIL when unprepared or too long.
    virtual HRESULT SetParamBlobRef(int index, const BYTE* data, std::size_t size) = 0;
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
