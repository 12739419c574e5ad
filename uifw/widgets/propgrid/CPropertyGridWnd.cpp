/*
 * Shows a property model as a two-column tree above a description pane. Each content change of the
 * model runs Rebuild, which makes the cells and keeps their items alive in m_shown, since cells
 * hold bare references. Edits from the delegate and toggled check boxes meet in CommitValue, which
 * writes the item, updates its cell and notifies the owner. While m_rebuilding is set, the signal
 * handlers take changes as the grid's own and do not write them back.
 */
#include "uifw/widgets/propgrid/CPropertyGridWnd.h"

#include "platform/ui/events/WidgetMsg.h"
#include "uifw/propgrid/PropGridNotify.h"
#include "uifw/widgets/propgrid/CPropertyGridDelegate.h"
#include "uifw/widgets/routing/VQWidgetRouting.h"

#include <QContextMenuEvent>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QStandardItemModel>
#include <QTreeView>
#include <QVBoxLayout>

#include <algorithm>

namespace QBUI {

namespace {

using QBUI::CPropGridItem;
using QBUI::EPropGridItemKind;

// The item of a cell, as the tree keeps it (the grid keeps the item alive).
constexpr int kItemRole = Qt::UserRole + 1;

QString ValueText(const CPropGridItem& item) { return QString::fromStdWString(item.GetValueText()); }

// A cell of an item's row. What follows from the item (its pointer, the caption's tooltip,
// the flags) is answered from it when asked instead of being stored role by role: a rebuild
// makes two cells per item, and each stored role costs. Values are written in the normal text
// colour, read-only ones too: they are what the grid is read for.
class CPropGridCell : public QStandardItem {
public:
    // A check item's value cell has no text, as its box shows the value; a group's value stands in
    // the boxes of its children. The item is kept by reference and must outlive the cell.
    CPropGridCell(const CPropGridItem& item, bool value)
        : QStandardItem(value ? (item.GetKind() == EPropGridItemKind::Check || item.GetKind() == EPropGridItemKind::CheckGroup
                                     ? QString()
                                     : ValueText(item))
                              : QString::fromStdWString(item.GetCaption())),
          m_item(item), m_value(value)
    {
    }

    QVariant data(int role) const override
    {
        switch (role) {
        case kItemRole:
            // The pointer travels as an integer, which QVariant compares by value; the search in
            // ValueIndexOf relies on that.
            return QVariant::fromValue(reinterpret_cast<quintptr>(&m_item));
        case Qt::ToolTipRole:
            return m_value || m_item.GetDescription().empty() ? QVariant()
                                                              : QVariant(QString::fromStdWString(m_item.GetDescription()));
        // QStandardItem keeps its flags under this role and reads them back through data(), so
        // isCheckable() and the view see the computed flags.
        case Qt::UserRole - 1: // the flags
            return static_cast<int>(Flags());
        default:
            return QStandardItem::data(role);
        }
    }

private:
    Qt::ItemFlags Flags() const
    {
        constexpr Qt::ItemFlags kFixed = Qt::ItemIsSelectable | Qt::ItemIsEnabled;
        if (!m_value || m_item.IsReadOnly())
            return kFixed;
        // A check item is toggled in its cell and so is checkable but not editable. A group is
        // neither.
        switch (m_item.GetKind()) {
        case EPropGridItemKind::Check:
            return kFixed | Qt::ItemIsUserCheckable;
        case EPropGridItemKind::CheckGroup:
            return kFixed;
        default:
            return kFixed | Qt::ItemIsEditable;
        }
    }

    const CPropGridItem& m_item;
    bool m_value;
};

} // namespace

CPropertyGridWnd::CPropertyGridWnd(QWidget* parent) : QWidget(parent)
{
    m_items = new QStandardItemModel(0, 2, this);
    m_tree = new QTreeView(this);
    m_tree->setObjectName(QStringLiteral("propertyGridTree"));
    m_tree->setModel(m_items);
    m_tree->setItemDelegate(new CPropertyGridDelegate(*this));
    m_tree->setHeaderHidden(true);
    m_tree->header()->setStretchLastSection(true);
    // Multi-line items are taller than the rest, so rows cannot share one measured height.
    m_tree->setUniformRowHeights(false);
    m_tree->setAlternatingRowColors(false);
    m_tree->setRootIsDecorated(true);
    // Captions take the room of a deep indentation: a grid has two levels.
    m_tree->setIndentation(12);
    m_tree->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_tree->setEditTriggers(QAbstractItemView::SelectedClicked | QAbstractItemView::DoubleClicked |
                            QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
    // The viewport, not the tree, receives the resize and context menu events that eventFilter
    // handles.
    m_tree->viewport()->installEventFilter(this);

    m_descriptionPane = new QFrame(this);
    m_descriptionPane->setObjectName(QStringLiteral("propertyGridDescription"));
    static_cast<QFrame*>(m_descriptionPane)->setFrameShape(QFrame::StyledPanel);
    m_descriptionCaption = new QLabel(m_descriptionPane);
    QFont bold = m_descriptionCaption->font();
    bold.setBold(true);
    m_descriptionCaption->setFont(bold);
    m_descriptionText = new QLabel(m_descriptionPane);
    m_descriptionText->setWordWrap(true);
    m_descriptionText->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    auto* paneLayout = new QVBoxLayout(m_descriptionPane);
    paneLayout->setContentsMargins(4, 2, 4, 2);
    paneLayout->setSpacing(2);
    paneLayout->addWidget(m_descriptionCaption);
    paneLayout->addWidget(m_descriptionText, 1);
    // Fixed, so that a long description does not push the tree about as the current row changes. A
    // caption height of 16 gives 16 * 3 + 8 = 56 pixels.
    m_descriptionPane->setFixedHeight(m_descriptionCaption->sizeHint().height() * 3 + 8);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addWidget(m_tree, 1);
    layout->addWidget(m_descriptionPane);

    connect(m_tree, &QTreeView::expanded, this, [this](const QModelIndex& index) {
        // Only category rows, which have no parent, keep their expansion in the model, under the
        // id stored in the role after kItemRole. Without the flag test, Rebuild's own expanding
        // would be written back as the user's.
        if (!m_rebuilding && !index.parent().isValid())
            m_model.SetExpanded(index.data(kItemRole + 1).toUInt(), true);
    });
    connect(m_tree, &QTreeView::collapsed, this, [this](const QModelIndex& index) {
        if (!m_rebuilding && !index.parent().isValid())
            m_model.SetExpanded(index.data(kItemRole + 1).toUInt(), false);
    });
    // This selection model came with setModel; another setModel would bring a new one without this
    // connection.
    connect(m_tree->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current) { OnCurrentChanged(current); });
    // itemChanged reports any change of a cell, texts included; OnCheckToggled picks out the check
    // boxes.
    connect(m_items, &QStandardItemModel::itemChanged, this, [this](QStandardItem* cell) { OnCheckToggled(cell); });
    m_model.SetContentListener([this] { Rebuild(); });
    ShowDescription(nullptr);
}

CPropertyGridWnd::~CPropertyGridWnd()
{
    // The listener captures this, so it is taken off before anything else is torn down.
    m_model.SetContentListener(nullptr);
    // The tree and its models outlive the members their handlers use: cut them off first.
    m_tree->viewport()->removeEventFilter(this);
    m_tree->selectionModel()->disconnect(this);
    m_tree->disconnect(this);
    m_items->disconnect(this);
}

void CPropertyGridWnd::SetDivider(double divider)
{
    // The divider is the caption column's share of the width. The limits leave both columns
    // visible: 0 becomes 0.05, which is 20 pixels of 400.
    m_divider = std::clamp(divider, 0.05, 0.95);
    ApplyDivider();
}

CPropGridItem* CPropertyGridWnd::ItemAt(const QModelIndex& index) const
{
    if (!index.isValid())
        return nullptr;
    // The pointer is read from the caption cell, whichever column was asked for. Category rows
    // hold nothing under the role, which converts to 0 and so to null.
    return reinterpret_cast<CPropGridItem*>(index.siblingAtColumn(0).data(kItemRole).value<quintptr>());
}

QModelIndex CPropertyGridWnd::ValueIndexOf(const CPropGridItem* item) const
{
    if (!item)
        return {};
    // The search runs down column 0, children included, and stops at the first hit. It walks the
    // rows one by one, so its cost grows with the size of the grid.
    const QModelIndexList found =
        m_items->match(m_items->index(0, 0), kItemRole, QVariant::fromValue(reinterpret_cast<quintptr>(item)), 1,
                       Qt::MatchExactly | Qt::MatchRecursive);
    return found.isEmpty() ? QModelIndex() : found.front().siblingAtColumn(1);
}

void CPropertyGridWnd::CommitValue(CPropGridItem& item, const QBUI::PropGridValue& value)
{
    // An editor closed without a change ends here, and the owner hears nothing.
    if (item.GetValue() == value)
        return;
    // The item comes first, because the cell's new text is read from it below.
    item.SetValue(value);
    if (QStandardItem* cell = m_items->itemFromIndex(ValueIndexOf(&item))) {
        // Saved and put back rather than cleared, so that a call made while the flag is already
        // set does not end the outer protection.
        const bool was = m_rebuilding;
        m_rebuilding = true; // the cell follows the item; no toggle to handle
        if (item.GetKind() == EPropGridItemKind::Check)
            cell->setCheckState(item.GetCheck() ? Qt::Checked : Qt::Unchecked);
        else
            cell->setText(ValueText(item));
        m_rebuilding = was;
    }
    // Last on purpose: the owner's handler may change the model and so replace the cells, and
    // nothing here uses the item or the cell afterwards.
    Notify(QBUI::kPropGridValueChanged, &item);
}

void CPropertyGridWnd::RefreshValues()
{
    // Copies the items' present values into their cells. The flag keeps the check boxes set here
    // from being committed, so the owner gets no notice.
    const bool was = m_rebuilding;
    m_rebuilding = true;
    for (const QBUI::CPropGridItemPtr& item : m_shown) {
        if (QStandardItem* cell = m_items->itemFromIndex(ValueIndexOf(item.get()))) {
            if (item->GetKind() == EPropGridItemKind::Check)
                cell->setCheckState(item->GetCheck() ? Qt::Checked : Qt::Unchecked);
            else
                cell->setText(ValueText(*item));
        }
    }
    m_rebuilding = was;
}

bool CPropertyGridWnd::eventFilter(QObject* watched, QEvent* event)
{
    // Not consumed: the event goes on to the tree, which has to lay itself out too.
    if (watched == m_tree->viewport() && event->type() == QEvent::Resize)
        ApplyDivider();
    if (watched == m_tree->viewport() && event->type() == QEvent::ContextMenu) {
        const auto* menu = static_cast<QContextMenuEvent*>(event);
        const QModelIndex index = m_tree->indexAt(menu->pos());
        if (CPropGridItem* item = ItemAt(index)) {
            // The row becomes current before the notice, so the description and the model's
            // selection already match the item the owner is told about.
            m_tree->setCurrentIndex(index.siblingAtColumn(0));
            Notify(QBUI::kPropGridRightClick, item);
        }
        // Consumed even over a category row or empty space, where no notice is sent.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void CPropertyGridWnd::Rebuild()
{
    // The tree lays itself out once, when it is next shown, as long as nothing here asks it
    // where a row is: expanding a shown row or spanning a new category row would lay out
    // (and measure) every row at once. So the category rows that stand as before are kept
    // with their span and expansion, and only their items are replaced.
    m_rebuilding = true;
    m_tree->setUpdatesEnabled(false);
    const std::vector<QBUI::CPropGridModel::SCategory>& categories = m_model.GetCategories();
    // Counts the leading category rows whose ids still match. With rows 1, 2, 3 and categories 1,
    // 2, 5, 3 two rows are kept; row 3 is removed, and 5 and 3 are appended.
    int kept = 0;
    while (kept < m_items->rowCount() && kept < static_cast<int>(categories.size()) &&
           m_items->item(kept)->data(kItemRole + 1).toUInt() == categories[static_cast<std::size_t>(kept)].id)
        ++kept;
    m_items->removeRows(kept, m_items->rowCount() - kept);

    // Collected apart from m_shown, which has to keep the old items alive until the last cell
    // referring to them is gone.
    std::vector<QBUI::CPropGridItemPtr> shown;
    std::vector<QStandardItem*> added;
    for (std::size_t index = 0; index < categories.size(); ++index) {
        const QBUI::CPropGridModel::SCategory& category = categories[index];
        const QString caption = QString::fromStdWString(category.caption);
        QStandardItem* head = nullptr;
        if (static_cast<int>(index) < kept) {
            head = m_items->item(static_cast<int>(index));
            head->removeRows(0, head->rowCount());
            if (head->text() != caption)
                head->setText(caption);
        } else {
            head = new QStandardItem(caption);
            head->setEditable(false);
            // The expansion handlers and the next Rebuild's comparison read the category's id from
            // here.
            head->setData(category.id, kItemRole + 1);
            QFont bold = m_tree->font();
            bold.setBold(true);
            head->setFont(bold);
            auto* headValue = new QStandardItem();
            headValue->setEditable(false);
            m_items->appendRow({head, headValue});
            added.push_back(head);
        }
        QList<QList<QStandardItem*>> rows;
        for (const QBUI::CPropGridItemPtr& item : category.items) {
            QList<QStandardItem*> row = MakeRow(item);
            shown.push_back(item);
            for (const QBUI::CPropGridItemPtr& child : item->GetChildren()) {
                // A group's check boxes hang below its caption cell, on a third level. The row is
                // not in the model yet, so adding them sends no model signals.
                row.front()->appendRow(MakeRow(child));
                shown.push_back(child);
            }
            rows.push_back(std::move(row));
        }
        for (QList<QStandardItem*>& row : rows)
            head->appendRow(row);
        m_tree->setExpanded(head->index(), m_model.IsExpanded(category.id));
        // Check boxes of a group stay in sight (leaves need no expanding).
        for (int row = 0; row < head->rowCount(); ++row) {
            if (head->child(row)->hasChildren())
                m_tree->setExpanded(head->child(row)->index(), true);
        }
    }
    // Last: a span lays the tree out at once.
    for (QStandardItem* head : added)
        m_tree->setFirstColumnSpanned(head->row(), QModelIndex(), true);
    // The old cells are gone by now, so their items may be released.
    m_shown = std::move(shown);
    // The selection comes from the model, not from the tree, whose current row may have been
    // removed. With none selected, or one that is no longer shown, the current row is cleared.
    const QBUI::CPropGridItemPtr selected = m_model.GetSelected();
    const QModelIndex selectedIndex = ValueIndexOf(selected.get());
    if (selectedIndex.isValid())
        m_tree->setCurrentIndex(selectedIndex.siblingAtColumn(0));
    else if (m_tree->currentIndex().isValid())
        m_tree->setCurrentIndex(QModelIndex());
    // Needed besides OnCurrentChanged, which does not run when the current row stays the same.
    ShowDescription(selected.get());
    m_tree->setUpdatesEnabled(true);
    // Cleared only after the current row is set: otherwise OnCurrentChanged would write the
    // selection back to the model.
    m_rebuilding = false;
    ApplyDivider();
}

QList<QStandardItem*> CPropertyGridWnd::MakeRow(const QBUI::CPropGridItemPtr& item)
{
    auto* caption = new CPropGridCell(*item, false);
    auto* value = new CPropGridCell(*item, true);
    // Set while the cell belongs to no model, so itemChanged is not sent. The model takes
    // ownership of both cells once the row is appended.
    if (item->GetKind() == EPropGridItemKind::Check)
        value->setCheckState(item->GetCheck() ? Qt::Checked : Qt::Unchecked);
    return {caption, value};
}

void CPropertyGridWnd::Notify(UINT code, CPropGridItem* item)
{
    // Without an owner the notice goes to the parent widget. The item travels as a bare pointer,
    // so the receiver must not keep it beyond the item's life.
    QWidget* owner = m_owner ? m_owner.data() : parentWidget();
    SendWidgetMsg(owner, {QBUI::kMsgPropGridNotify, code, reinterpret_cast<std::intptr_t>(item)});
}

void CPropertyGridWnd::OnCurrentChanged(const QModelIndex& current)
{
    CPropGridItem* item = ItemAt(current);
    ShowDescription(item);
    if (m_rebuilding)
        return;
    // Only items directly under a category are remembered (a group's check boxes are not).
    QBUI::CPropGridItemPtr shared;
    // The test is for depth: a category has no parent, an item has a category, a group's check box
    // has an item below a category. For categories and check boxes the pointer stays null, which
    // clears the remembered selection.
    if (item && current.parent().isValid() && !current.parent().parent().isValid()) {
        // The cell yields a bare pointer; the shared one for the model is looked up in m_shown.
        for (const QBUI::CPropGridItemPtr& candidate : m_shown) {
            if (candidate.get() == item)
                shared = candidate;
        }
    }
    m_model.SetSelected(shared);
}

void CPropertyGridWnd::OnCheckToggled(QStandardItem* cell)
{
    // isCheckable answers from the cell's computed flags, so captions and read-only items drop out
    // here.
    if (m_rebuilding || !cell || !cell->isCheckable())
        return;
    CPropGridItem* item = ItemAt(cell->index());
    // The cell already shows the new state; CommitValue brings the item into line and notifies.
    if (item && item->GetKind() == EPropGridItemKind::Check)
        CommitValue(*item, cell->checkState() == Qt::Checked);
}

void CPropertyGridWnd::ShowDescription(const CPropGridItem* item)
{
    m_descriptionCaption->setText(item ? QString::fromStdWString(item->GetCaption()) : QString());
    m_descriptionText->setText(item ? QString::fromStdWString(item->GetDescription()) : QString());
}

void CPropertyGridWnd::ApplyDivider()
{
    const int width = m_tree->viewport()->width();
    // Before the first layout the width can be 0, which would collapse the caption column. The
    // value column stretches over the rest: at 300 pixels and a divider of 0.4 the captions get
    // 120 and the values 180.
    if (width > 0)
        m_tree->header()->resizeSection(0, static_cast<int>(width * m_divider));
}

} // namespace QBUI
