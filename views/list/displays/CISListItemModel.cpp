/*
 * Presents a row source to Qt views as a table, fetching text, icons and overlays only when a view
 * asks. The row count is held apart from the source: SetRows swaps the source and repaints, and
 * Reset then gives views the new count. Between the two calls the counts may differ, which data()
 * allows for. Edits of the name pass through setData to the rename handler.
 */
#include "views/list/displays/CISListItemModel.h"

#include "core/resources/VQResources.h"
#include "views/list/columns/ISListColumnTable.h"

#include <QPalette>

namespace QBUI {

CISListItemModel::CISListItemModel(QObject* parent) : QAbstractTableModel(parent) {}

void CISListItemModel::SetRows(CISListDataAccessPtr rows)
{
    m_rows = std::move(rows);
    // The pixmaps were made from the former source's image lists, so they are dropped before the
    // repaint.
    m_small.Clear();
    m_large.Clear();
    RefreshAll();
}

// The count may change only between the begin and end calls; views then drop their selection and
// current index.
void CISListItemModel::Reset(unsigned rowCount)
{
    beginResetModel();
    m_rowCount = static_cast<int>(rowCount);
    endResetModel();
}

void CISListItemModel::SetIconSize(int size)
{
    if (size == m_iconSize)
        return;
    m_iconSize = size;
    RefreshAll();
}

void CISListItemModel::SetDropRow(int row)
{
    const int former = m_dropRow;
    m_dropRow = row;
    // Moving the target from row 3 to row 7 repaints both. The bounds check skips -1 and a former
    // row that a Reset has cut off.
    for (int changed : {former, row}) {
        if (changed >= 0 && changed < m_rowCount)
            emit dataChanged(index(changed, 0), index(changed, columnCount() - 1));
    }
}

void CISListItemModel::RefreshAll()
{
    // An empty model has no valid corner indexes to report. Unlike a reset, this signal leaves the
    // selection in place.
    if (m_rowCount > 0)
        emit dataChanged(index(0, 0), index(m_rowCount - 1, columnCount() - 1));
}

int CISListItemModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : m_rowCount; }

int CISListItemModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(kISListColumnCount);
}

QVariant CISListItemModel::data(const QModelIndex& index, int role) const
{
    // Checked against the source's own count, since m_rowCount can still be that of a former,
    // longer source.
    if (!m_rows || !index.isValid() || index.row() >= static_cast<int>(m_rows->GetRowCount()))
        return {};
    const auto row = static_cast<unsigned>(index.row());
    const int columnId = GetISListColumns()[static_cast<std::size_t>(index.column())].id;
    switch (role) {
    case Qt::BackgroundRole:
        return index.row() == m_dropRow ? QVariant(QPalette().brush(QPalette::Highlight).color().lighter(160)) : QVariant();
    case Qt::DisplayRole:
    case Qt::EditRole:
        return QString::fromStdWString(m_rows->GetCellText(row, columnId));
    case Qt::DecorationRole: {
        if (index.column() != 0)
            return {};
        // Any size other than 2 is drawn as small.
        const int size = m_iconSize == 2 ? 2 : 1;
        const int image = m_rows->GetImageIndex(row, size);
        const int overlay = m_rows->GetOverlayIndex(row);
        auto& pixmaps = size == 2 ? m_large : m_small;
        QPixmap pixmap = pixmaps.GetPixmap(m_rows->GetImageList(size), image, m_rows->GetOverlayManager(size), overlay);
        return pixmap.isNull() ? QVariant() : QVariant(pixmap);
    }
    default:
        return {};
    }
}

// The range check keeps a section number from indexing past the table; the caption is loaded anew
// at each request.
QVariant CISListItemModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0
        || section >= static_cast<int>(kISListColumnCount))
        return {};
    std::wstring title;
    LoadResString(GetISListColumns()[static_cast<std::size_t>(section)].titleId, title);
    return QString::fromStdWString(title);
}

Qt::ItemFlags CISListItemModel::flags(const QModelIndex& index) const
{
    Qt::ItemFlags flags = QAbstractTableModel::flags(index);
    if (index.isValid() && index.column() == 0)
        flags |= Qt::ItemIsEditable;
    return flags;
}

// Answers false even after the handler has run, so the result doesn't tell whether a rename took
// place. Empty text is dropped without calling the handler.
bool CISListItemModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (role != Qt::EditRole || !index.isValid() || index.column() != 0)
        return false;
    const std::wstring text = value.toString().toStdWString();
    if (!text.empty() && m_rename)
        m_rename(index.row(), text);
    // The view reloads the row; the model keeps nothing.
    return false;
}

} // namespace QBUI
