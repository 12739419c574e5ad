#pragma once
// The editors of the property grid's value cells, by the item's kind: a line edit, a
// multi-line edit (Return makes a new line), a spin box, or two spin boxes for a size.
// Check boxes are toggled in the cell itself and read-only items get no editor.

#include <QStyledItemDelegate>

namespace QBUI {

class CPropertyGridWnd;

class CPropertyGridDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit CPropertyGridDelegate(CPropertyGridWnd& grid);

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    CPropertyGridWnd& m_grid;
};

} // namespace QBUI
