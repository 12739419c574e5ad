/*
 * Keeps the sorted column's index right while columns come, go and move, and has the derived class
 * redraw the arrow through Show and Hide. While m_active is false there is no sort to report,
 * whatever the index holds.
 */
#include "uifw/lists/CListCtrlSortIndicatorBase.h"

void CListCtrlSortIndicatorBase::OnColumnClick(int column)
{
    if (!m_active || column != m_sortColumn) {
        SetSort(column, true);
        return;
    }
    m_ascending = !m_ascending;
    Show();
}

void CListCtrlSortIndicatorBase::OnColumnMoved(int from, int to)
{
    if (!m_active || from == to)
        return;
    // Hidden before the index changes, while the derived class can still see the old column.
    Hide();
    // With column 2 sorted, moving 2 to 5 gives 5, moving 0 to 3 gives 1 and moving 4 to 1 gives
    // 3.
    if (m_sortColumn == from) {
        m_sortColumn = to;
    } else if (from < to) {
        // The columns after from up to to close the gap: one place towards from.
        if (m_sortColumn > from && m_sortColumn <= to)
            --m_sortColumn;
    } else if (m_sortColumn >= to && m_sortColumn < from) {
        // The columns from to up to before from make room: one place towards from.
        ++m_sortColumn;
    }
    Show();
}

void CListCtrlSortIndicatorBase::OnColumnDeleted(int column)
{
    if (column == m_sortColumn) {
        m_active = false;
        Hide();
        return;
    }
    if (column < m_sortColumn)
        --m_sortColumn;
    if (m_active)
        Show();
}

void CListCtrlSortIndicatorBase::OnColumnInserted(int column)
{
    // Equal counts too: a column inserted at 2 pushes the sorted column 2 to 3.
    if (m_sortColumn >= column)
        ++m_sortColumn;
    if (m_active)
        Show();
}

bool CListCtrlSortIndicatorBase::GetSort(int& column, bool& ascending) const
{
    if (!m_active)
        return false;
    column = m_sortColumn;
    ascending = m_ascending;
    return true;
}

void CListCtrlSortIndicatorBase::SetSort(int column, bool ascending)
{
    if (m_active)
        Hide();
    m_sortColumn = column;
    m_ascending = ascending;
    m_active = true;
    Show();
}

void CListCtrlSortIndicatorBase::Reset()
{
    SetSort(0, true);
}
