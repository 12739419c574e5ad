/*
 * Provides the in-place editing of the grid's value column. createEditor chooses a widget by the
 * item's kind, setEditorData fills it from the item, and setModelData hands the result to the
 * grid's CommitValue instead of writing to the model. The last two recognise the editor by its
 * widget type, so a new editor type has to be added to all three.
 */
#include "uifw/widgets/propgrid/CPropertyGridDelegate.h"

#include "uifw/widgets/propgrid/CPropertyGridWnd.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSpinBox>

#include <algorithm>
#include <climits>

namespace QBUI {

namespace {

using QBUI::EPropGridItemKind;

QSpinBox* MakeSpin(QWidget* parent)
{
    auto* spin = new QSpinBox(parent);
    // QSpinBox runs from 0 to 99 by default: a stored 500 would be shown as 99 and committed as
    // such.
    spin->setRange(INT_MIN, INT_MAX);
    spin->setFrame(false);
    return spin;
}

// Width and height side by side.
class CSizeEditor : public QWidget {
public:
    // The two members hide QWidget's width() and height() within this class.
    explicit CSizeEditor(QWidget* parent) : QWidget(parent), width(MakeSpin(this)), height(MakeSpin(this))
    {
        auto* layout = new QHBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(2);
        layout->addWidget(width);
        layout->addWidget(height);
        // Focus given to the editor as a whole goes to the width box, so typing can start there.
        setFocusProxy(width);
        // Without its own background the cell's text would show through between the boxes.
        setAutoFillBackground(true);
    }
    QSpinBox* width;
    QSpinBox* height;
};

} // namespace

// The grid is the parent because a view does not take ownership of its delegate.
CPropertyGridDelegate::CPropertyGridDelegate(CPropertyGridWnd& grid) : QStyledItemDelegate(&grid), m_grid(grid) {}

QWidget* CPropertyGridDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& index) const
{
    const QBUI::CPropGridItem* item = m_grid.ItemAt(index);
    // ItemAt gives the same item for both columns, so the caption column has to be excluded here.
    // Category rows have no item.
    if (!item || item->IsReadOnly() || index.column() != 1)
        return nullptr;
    switch (item->GetKind()) {
    case EPropGridItemKind::Text: {
        auto* edit = new QLineEdit(parent);
        edit->setFrame(false);
        return edit;
    }
    case EPropGridItemKind::MultiLine: {
        auto* edit = new QPlainTextEdit(parent);
        edit->setFrameShape(QFrame::NoFrame);
        // Tab leaves the field instead of being typed into the text.
        edit->setTabChangesFocus(true);
        return edit;
    }
    case EPropGridItemKind::Number:
        return MakeSpin(parent);
    case EPropGridItemKind::Size:
        return new CSizeEditor(parent);
    default:
        return nullptr;
    }
}

void CPropertyGridDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    const QBUI::CPropGridItem* item = m_grid.ItemAt(index);
    if (!item)
        return;
    if (auto* line = qobject_cast<QLineEdit*>(editor))
        line->setText(QString::fromStdWString(item->GetText()));
    else if (auto* text = qobject_cast<QPlainTextEdit*>(editor))
        text->setPlainText(QString::fromStdWString(item->GetText()));
    else if (auto* spin = qobject_cast<QSpinBox*>(editor))
        spin->setValue(item->GetNumber());
    else if (auto* size = dynamic_cast<CSizeEditor*>(editor)) {
        // CSizeEditor has no Q_OBJECT, hence the dynamic_cast in place of qobject_cast.
        size->width->setValue(item->GetSize().cx);
        size->height->setValue(item->GetSize().cy);
    }
}

void CPropertyGridDelegate::setModelData(QWidget* editor, QAbstractItemModel*, const QModelIndex& index) const
{
    QBUI::CPropGridItem* item = m_grid.ItemAt(index);
    if (!item)
        return;
    // The value's type has to suit the item's kind: text, LONG or a size. CommitValue also updates
    // the cell, so the model argument is not needed.
    if (auto* line = qobject_cast<QLineEdit*>(editor))
        m_grid.CommitValue(*item, line->text().toStdWString());
    else if (auto* text = qobject_cast<QPlainTextEdit*>(editor))
        m_grid.CommitValue(*item, text->toPlainText().toStdWString());
    else if (auto* spin = qobject_cast<QSpinBox*>(editor))
        m_grid.CommitValue(*item, LONG{spin->value()});
    else if (auto* size = dynamic_cast<CSizeEditor*>(editor))
        m_grid.CommitValue(*item, QBUI::SPropGridSize{size->width->value(), size->height->value()});
}

QSize CPropertyGridDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    if (const QBUI::CPropGridItem* item = m_grid.ItemAt(index)) {
        if (item->GetKind() == EPropGridItemKind::MultiLine) {
            const int lines = option.fontMetrics.lineSpacing() * item->GetLineCount() + 4;
            // The tallest of three wins. With a line spacing of 15, three lines need 49 pixels;
            // against a default of 20 and an item height of 40 the row gets 49.
            size.setHeight(std::max({size.height(), item->GetHeight(), lines}));
        }
    }
    return size;
}

} // namespace QBUI
