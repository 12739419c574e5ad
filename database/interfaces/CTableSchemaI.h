/*
 * An abstract list of columns and indexes addressed by position, which can be read and extended
 * but not shortened. Readers take a count and then ask for positions from 0 up; the bool results
 * tell whether a position or an addition was accepted.
 */
#pragma once
// The columns and indexes of one table or of one statement's result.

#include "database/interfaces/ColumnDefs.h"

#include <memory>

namespace RKDB {

constexpr int kSchemaKindTable = 2001;

class CTableSchemaI {
public:
    virtual ~CTableSchemaI() = default;
    virtual int GetColumnCount() const = 0;
    virtual bool GetColumn(int index, SColumnDef& column) const = 0;
    virtual std::wstring GetColumnName(int index) const = 0;
    virtual int GetColumnType(int index) const = 0;
    virtual bool AddColumn(const SColumnDef& column) = 0;
    virtual int GetIndexCount() const = 0;
    virtual bool GetIndex(int index, SIndexDef& indexDef) const = 0;
    virtual bool AddIndex(const SIndexDef& indexDef) = 0;
    virtual int GetSchemaKind() const = 0;
};

using CTableSchemaPtr = std::shared_ptr<CTableSchemaI>;

} // namespace RKDB
