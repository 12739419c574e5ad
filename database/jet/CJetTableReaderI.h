#pragma once
// Read access to the rows of one table of an old catalogue file kept in a Jet database:
// the name column and the value column of a settings table, row by row in table order.
// The libmdb reader implements it; tests feed rows through their own implementation.

#include "platform/win/WinTypes.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <string>

namespace RKDB {

class CJetTableReaderI {
public:
    // name: the key column's text; value, size: the value column's bytes (size 0 for NULL).
    // The bytes are valid only during the call. Returning false stops the scan.
    using RowVisitor = std::function<bool(const std::wstring& name, const BYTE* value, std::size_t size)>;

    virtual ~CJetTableReaderI() = default;
    // S_OK when the scan ran to its end or was stopped by the visitor; a failing code when
    // the table could not be read.
    virtual HRESULT ScanRows(const RowVisitor& visit) = 0;
};

using CJetTableReaderPtr = std::shared_ptr<CJetTableReaderI>;

} // namespace RKDB
