#include "uifw/widgets/lists/CListCtrlSortIndicatorXTPHdrImpl.h"

#include <QHeaderView>

CListCtrlSortIndicatorXTPHdrImpl::CListCtrlSortIndicatorXTPHdrImpl(QHeaderView* header)
    : m_header(header)
{
}

void CListCtrlSortIndicatorXTPHdrImpl::Show()
{
    m_header->setSortIndicatorShown(true);
    // The indicator counts columns in the order shown; the header marks a model column.
    m_header->setSortIndicator(m_header->logicalIndex(m_sortColumn),
                               m_ascending ? Qt::AscendingOrder : Qt::DescendingOrder);
}

void CListCtrlSortIndicatorXTPHdrImpl::Hide()
{
    m_header->setSortIndicator(-1, Qt::AscendingOrder);
}
