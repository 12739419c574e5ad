/*
 * Keeps the rows in a vector and counts each Clear and AddRow as a change. Either call can
 * invalidate pointers handed out by GetRow; GetRowCopy gives a row that outlasts them.
 */
#include "core/query/CResultImpl.h"

namespace RKGenSearch {

bool CResultImpl::GetRow(std::size_t index, const Row*& row) const
{
    if (index >= m_rows.size())
        return false;
    row = &m_rows[index];
    return true;
}

bool CResultImpl::GetRowCopy(std::size_t index, Row& row) const
{
    if (index >= m_rows.size())
        return false;
    if (&row != &m_rows[index])
        row = m_rows[index];
    return true;
}

void CResultImpl::Clear()
{
    m_rows.clear();
    ++m_changeCount;
}

std::size_t CResultImpl::AddRow(const Row& row)
{
    m_rows.push_back(row);
    ++m_changeCount;
    return m_rows.size() - 1;
}

} // namespace RKGenSearch
