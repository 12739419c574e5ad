#pragma once
// Reads one table of a Jet database file (.mdb) through mdbtools' libmdb, read-only.
// The value column must be a Jet BINARY column, whose bytes lie in the row itself.

#include "database/jet/CJetTableReaderI.h"

#include <memory>
#include <string>
#include <vector>

namespace RKDB {

class CJetTableReaderMdbImpl : public CJetTableReaderI {
public:
    // HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND) for a missing file, ERROR_BAD_FORMAT for a
    // file that is not a Jet database, ERROR_NOT_FOUND for a missing table or column,
    // ERROR_INVALID_DATATYPE for a value column that is not BINARY.
    static HRESULT Open(const std::wstring& path, const std::wstring& table, const std::wstring& keyColumn,
                        const std::wstring& valueColumn, std::shared_ptr<CJetTableReaderI>& out);

    ~CJetTableReaderMdbImpl() override;
    HRESULT ScanRows(const RowVisitor& visit) override;

    CJetTableReaderMdbImpl(const CJetTableReaderMdbImpl&) = delete;
    CJetTableReaderMdbImpl& operator=(const CJetTableReaderMdbImpl&) = delete;

private:
    CJetTableReaderMdbImpl() = default;

    struct SState;
    std::unique_ptr<SState> m_state;
};

} // namespace RKDB
