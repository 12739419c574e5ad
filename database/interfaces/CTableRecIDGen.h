#pragma once
// Record ids that continue a table's largest id.

#include "core/files/CVQRecIDGeneratorI.h"
#include "database/interfaces/CConnectionI.h"

#include <memory>
#include <string>

namespace RKDB {

class CTableRecIDGen : public CVQRecIDGeneratorI {
public:
    explicit CTableRecIDGen(ULONGLONG current) : m_counter(current) {}
    ULONGLONG NextID() override { return ++m_counter; }

    // A generator whose first NextID is the column's largest value plus one (1 for an
    // empty table). Throws CVQError when the table cannot be read.
    static std::shared_ptr<CTableRecIDGen> GetNextID(CConnectionI& connection, const std::wstring& table,
                                                     const std::wstring& column);

private:
    ULONGLONG m_counter;
};

} // namespace RKDB
