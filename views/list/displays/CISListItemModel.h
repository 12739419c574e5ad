#pragma once
// The rows of a row source as a table for the list displays: one row per row, one column per
// column of the fixed column table (column i shows table index i). Nothing is stored: each
// cell, icon and overlay is asked from the row source when a view draws it, so only the rows
// on screen are ever asked. Without a row source the model keeps its row count and gives
// empty rows. The name column can be edited; an edit goes to the owner, never into the model.

#include "views/list/images/CISImageListPixmaps.h"
#include "views/list/rows/CISListDataAccessI.h"

#include <QAbstractTableModel>

#include <functional>

namespace QBUI {

class CISListItemModel : public QAbstractTableModel {
public:
    using RenameFn = std::function<void(int row, const std::wstring& text)>;

    explicit CISListItemModel(QObject* parent = nullptr);

    // Null detaches; the row count stays until Reset.
    void SetRows(CISListDataAccessPtr rows);
    const CISListDataAccessPtr& GetRows() const { return m_rows; }
    // Drops every row and takes the new count.
    void Reset(unsigned rowCount);
    // 1 small (16 pixels) or 2 large (32 pixels) icons.
    void SetIconSize(int size);
    void SetRenameHandler(RenameFn rename) { m_rename = std::move(rename); }
    // The row drawn as the target of a drop; -1 for none.
    void SetDropRow(int row);
    int GetDropRow() const { return m_dropRow; }
    // Every cell shown again from the row source (a sort, changed items).
    void RefreshAll();

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;

private:
    CISListDataAccessPtr m_rows;
    int m_rowCount = 0;
    int m_iconSize = 1;
    int m_dropRow = -1;
    RenameFn m_rename;
    mutable CISImageListPixmaps m_small;
    mutable CISImageListPixmaps m_large;
};

} // namespace QBUI
