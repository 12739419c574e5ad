/*
 * Keeps columns and indexes in two vectors in order of addition, so a position stays valid once
 * given out. Reads outside the range return false or a neutral value instead of throwing, and
 * additions refuse duplicates.
 */
#include "database/interfaces/CTableSchemaImpl.h"

#include <algorithm>

namespace RKDB {

int CTableSchemaImpl::GetColumnCount() const { return static_cast<int>(m_columns.size()); }

bool CTableSchemaImpl::GetColumn(int index, SColumnDef& column) const
{
    if (!IsColumnIndex(index))
        return false;
    column = m_columns[static_cast<std::size_t>(index)];
    return true;
}

std::wstring CTableSchemaImpl::GetColumnName(int index) const
{
    return IsColumnIndex(index) ? m_columns[static_cast<std::size_t>(index)].name : std::wstring();
}

int CTableSchemaImpl::GetColumnType(int index) const
{
    return IsColumnIndex(index) ? m_columns[static_cast<std::size_t>(index)].type : adTypeEnd;
}

bool CTableSchemaImpl::AddColumn(const SColumnDef& column)
{
    // Columns are told apart by id, not by name. Two descriptor columns that both still carry the
    // zero id would collide and the second would be refused, so a fresh id must be set before the
    // call.
    if (std::any_of(m_columns.begin(), m_columns.end(), [&](const SColumnDef& c) { return c.id == column.id; }))
        return false;
    m_columns.push_back(column);
    return true;
}

int CTableSchemaImpl::GetIndexCount() const { return static_cast<int>(m_indexes.size()); }

bool CTableSchemaImpl::GetIndex(int index, SIndexDef& indexDef) const
{
    if (index < 0 || static_cast<std::size_t>(index) >= m_indexes.size())
        return false;
    indexDef = m_indexes[static_cast<std::size_t>(index)];
    return true;
}

bool CTableSchemaImpl::AddIndex(const SIndexDef& indexDef)
{
    if (std::any_of(m_indexes.begin(), m_indexes.end(), [&](const SIndexDef& i) { return i.name == indexDef.name; }))
        return false;
    // Copies the name and flag, but the column list stays the caller's array and must outlive this
    // schema.
    m_indexes.push_back(indexDef);
    return true;
}

} // namespace RKDB
