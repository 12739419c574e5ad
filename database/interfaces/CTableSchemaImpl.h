/*
 * The vector-backed schema, which starts empty and is filled through the Add methods. The lookups
 * by column position share one range check.
 */
#pragma once

#include "database/interfaces/CTableSchemaI.h"

#include <vector>

namespace RKDB {

class CTableSchemaImpl : public CTableSchemaI {
public:
    CTableSchemaImpl() = default;

    int GetColumnCount() const override;
    bool GetColumn(int index, SColumnDef& column) const override;
    std::wstring GetColumnName(int index) const override;
    int GetColumnType(int index) const override;
    bool AddColumn(const SColumnDef& column) override;
    int GetIndexCount() const override;
    bool GetIndex(int index, SIndexDef& indexDef) const override;
    bool AddIndex(const SIndexDef& indexDef) override;
    int GetSchemaKind() const override { return kSchemaKindTable; }

protected:
    // With three columns 0 to 2 pass; with none, nothing does. Negative values are turned away
    // before the cast to unsigned.
    bool IsColumnIndex(int index) const { return index >= 0 && static_cast<std::size_t>(index) < m_columns.size(); }

    // A derived class that writes here directly bypasses the duplicate check in AddColumn.
    std::vector<SColumnDef> m_columns;
    std::vector<SIndexDef> m_indexes;
};

} // namespace RKDB
