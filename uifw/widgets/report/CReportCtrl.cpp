/*
 * Shows a flat list of rows in a tree view and lets the owner supply the records, decide on edits
 * and react to input. Populate turns record numbers into rows by sorting, grouping and leaving out
 * collapsed groups, then resets the model; in virtual mode a row number is the record number and
 * Populate does nothing. The model, delegate and tree keep no rows themselves but read the
 * control's row tables and the records interface while painting. User actions travel the other
 * way, as an SReportNotify that Notify sends to the owner, which may set cancel in it. Rows must
 * be set again when the number of records changes.
 */
#include "uifw/widgets/report/CReportCtrl.h"

#include "platform/ui/events/WidgetMsg.h"
#include "platform/ui/widgets/WidgetIds.h"
#include "uifw/routing/VQUITypes.h"
#include "uifw/widgets/lists/CListColumnsMgrXTPReportImpl.h"
#include "uifw/widgets/routing/VQWidgetRouting.h"

#include <QAbstractItemModel>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMap>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QTreeView>
#include <QVBoxLayout>

#include <algorithm>
#include <numeric>
#include <unordered_map>

namespace QBUI {

namespace {

// Pixels around the two preview lines. PreviewHeight adds the top and bottom margins to the row
// height and drawRow takes the left and right ones from the text width, so both must use the same
// constants.
constexpr int kPreviewIndentTop = 1;
constexpr int kPreviewIndentBottom = 3;
constexpr int kPreviewIndentLeft = 12;
constexpr int kPreviewIndentRight = 4;
// The collapse sign of a group row: its left edge and its size.
constexpr int kGroupSignLeft = 6;
// An odd size gives the sign a true middle pixel: 9 / 2 = 4 leaves four pixels on either side of
// the strokes.
constexpr int kGroupSignSize = 9;

// Lets Populate key its group map by caption through Qt's own hash, so that records with equal
// text in the group column find the same group.
struct SQStringHash {
    std::size_t operator()(const QString& text) const { return qHash(text); }
};

} // namespace

// The rows as the tree shows them, one flat list: virtual rows, or the control's rows of real
// records with their group rows among them.
class CReportModel : public QAbstractItemModel {
public:
    explicit CReportModel(CReportCtrl* ctrl) : QAbstractItemModel(ctrl), m_ctrl(ctrl) {}

    // The control's rows changed: everything is shown again.
    void Reset()
    {
        // The reset makes the view read the row count again and drops the selection and the
        // current row, so a caller that wants either kept has to set it again afterwards.
        beginResetModel();
        endResetModel();
    }

    // -1 for a group row.
    int RecordOf(const QModelIndex& index) const { return index.isValid() ? m_ctrl->GetRecordOfRow(index.row()) : -1; }

    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override
    {
        // The list is flat, so a valid parent has no children. Row numbers count group rows too,
        // because rowCount asks the control for its shown rows.
        if (parent.isValid() || row < 0 || column < 0 || column >= columnCount() || row >= rowCount())
            return {};
        return createIndex(row, column);
    }
    QModelIndex parent(const QModelIndex&) const override { return {}; }
    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : m_ctrl->GetRowCount(); }
    int columnCount(const QModelIndex& = {}) const override { return static_cast<int>(m_headers.size()); }

    QVariant data(const QModelIndex& index, int role) const override
    {
        if (!index.isValid())
            return {};
        // A negative record means a group row or a row out of range; IsGroupRow below tells the
        // two apart before m_rows and m_groups are indexed.
        const int record = RecordOf(index);
        if (record < 0) {
            if (role == Qt::DisplayRole && index.column() == 0 && m_ctrl->IsGroupRow(index.row())) {
                const auto& group = m_ctrl->m_groups[static_cast<std::size_t>(
                    m_ctrl->m_rows[static_cast<std::size_t>(index.row())].group)];
                // With the header text "Status", the caption "Open" and 3 records this reads
                // "Status: Open (3)". The number is the group's full size, so it stays the same
                // while the group is collapsed.
                return QStringLiteral("%1: %2 (%3)")
                    .arg(headerData(m_ctrl->m_groupColumn, Qt::Horizontal, Qt::DisplayRole).toString(), group.first)
                    .arg(group.second);
            }
            return {};
        }
        CReportRecordsI* records = m_ctrl->m_records;
        if (!records)
            return {};
        switch (role) {
        // The editor starts from the same text the cell shows.
        case Qt::DisplayRole:
        case Qt::EditRole:
            return records->GetCellText(record, index.column());
        case Qt::DecorationRole: {
            const QPixmap icon = records->GetCellIcon(record, index.column());
            return icon.isNull() ? QVariant() : QVariant(icon);
        }
        default:
            return {};
        }
    }

    Qt::ItemFlags flags(const QModelIndex& index) const override
    {
        if (!index.isValid())
            return Qt::NoItemFlags;
        // Group rows can be selected like others but never get the editable flag, without which Qt
        // opens no editor.
        Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
        if (RecordOf(index) >= 0 && m_ctrl->m_allowEdit)
            flags |= Qt::ItemIsEditable;
        return flags;
    }

    // Receives the text when an editor commits and passes it on as kReportNmEndEdit; the model
    // itself stores nothing. The owner gets both the row and the record, since the two differ once
    // rows are sorted or grouped.
    bool setData(const QModelIndex& index, const QVariant& value, int role) override
    {
        const int record = RecordOf(index);
        if (role != Qt::EditRole || record < 0)
            return false;
        SReportNotify notify;
        notify.code = kReportNmEndEdit;
        notify.row = index.row();
        notify.record = record;
        notify.column = index.column();
        notify.text = value.toString();
        m_ctrl->Notify(notify);
        // The owner changes its record and the row is drawn from it again.
        return false;
    }

    // Columns exist only as entries of m_headers, so the column count changes exactly between the
    // begin and end calls, as Qt requires. Qt takes an inclusive range: 2 columns inserted at 3
    // are announced as 3 to 4. A column equal to the count appends.
    bool insertColumns(int column, int count, const QModelIndex& parent = {}) override
    {
        if (parent.isValid() || column < 0 || column > columnCount() || count <= 0)
            return false;
        beginInsertColumns({}, column, column + count - 1);
        m_headers.insert(m_headers.begin() + column, static_cast<std::size_t>(count), {});
        endInsertColumns();
        return true;
    }
    bool removeColumns(int column, int count, const QModelIndex& parent = {}) override
    {
        if (parent.isValid() || column < 0 || count <= 0 || column + count > columnCount())
            return false;
        beginRemoveColumns({}, column, column + count - 1);
        m_headers.erase(m_headers.begin() + column, m_headers.begin() + column + count);
        endRemoveColumns();
        return true;
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation != Qt::Horizontal || section < 0 || section >= columnCount())
            return {};
        // A role that was never set gives an invalid value, which the tree's edit reads as "not
        // forbidden".
        return m_headers[static_cast<std::size_t>(section)].value(role);
    }
    bool setHeaderData(int section, Qt::Orientation orientation, const QVariant& value, int role) override
    {
        if (orientation != Qt::Horizontal || section < 0 || section >= columnCount())
            return false;
        // Any role is accepted, so column attributes such as kColumnEditableRole live here beside
        // the header's text.
        m_headers[static_cast<std::size_t>(section)][role] = value;
        emit headerDataChanged(orientation, section, section);
        return true;
    }

private:
    CReportCtrl* m_ctrl;
    std::vector<QMap<int, QVariant>> m_headers;
};

// Rows one text line high plus the preview lines.
class CReportDelegate : public QStyledItemDelegate {
public:
    CReportDelegate(CReportCtrl* ctrl) : QStyledItemDelegate(ctrl), m_ctrl(ctrl) {}
    // Every row gets the preview height, group rows included, because the tree is told that its
    // rows are uniform. With a font 16 pixels high and a style hint no taller than 20, a row is 20
    // pixels, or 20 + 36 = 56 with the preview on.
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        size.setHeight(std::max(size.height(), option.fontMetrics.height() + 4) + m_ctrl->PreviewHeight());
        return size;
    }

private:
    CReportCtrl* m_ctrl;
};

// The view of the rows: it paints group rows, preview lines and the grid itself, and turns mouse,
// key, tooltip and edit events into notifications before or after the base class handles them.
class CReportTree : public QTreeView {
public:
    CReportTree(CReportCtrl* ctrl) : QTreeView(ctrl), m_ctrl(ctrl) {}

    // Goes through the edit override below, so a programmatic edit also asks the owner first. The
    // state is checked as well, because a true result from edit alone does not prove that an
    // editor is open.
    bool StartEdit(const QModelIndex& index)
    {
        return index.isValid() && edit(index, AllEditTriggers, nullptr) && state() == EditingState;
    }
    bool IsEditing() const { return state() == EditingState; }

protected:
    void drawRow(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const int previewHeight = m_ctrl->PreviewHeight();
        const int record = m_ctrl->m_model->RecordOf(index);
        // Bands across the row start at minus the scroll offset and cover the wider of viewport
        // and columns. With 600 pixels of columns, a viewport of 400 and an offset of 100 the band
        // runs from -100 to 499, so it reaches the right edge at every scroll position.
        const int width = std::max(viewport()->width(), header()->length());
        const QPalette::ColorGroup group = hasFocus() ? QPalette::Active : QPalette::Inactive;
        if (m_ctrl->IsGroupRow(index.row())) {
            // A group row: its caption across the row, a line under it.
            const QRect row(-horizontalOffset(), option.rect.top(), width, option.rect.height());
            const bool selected = selectionModel()->isSelected(index);
            painter->save();
            painter->fillRect(row, selected ? palette().brush(group, QPalette::Highlight) : palette().brush(group, QPalette::Base));
            painter->setPen(QColor(227, 239, 255).darker(150));
            painter->drawLine(row.left(), row.bottom(), row.right(), row.bottom());
            const QColor ink = palette().color(group, selected ? QPalette::HighlightedText : QPalette::Text);
            // The sign: minus while the group shows its records, plus while collapsed.
            const QRect sign = SignRect(option.rect);
            painter->setPen(ink);
            // A one-pixel pen draws a rectangle one pixel beyond its width and height, so it is
            // shrunk by one to stay inside the sign.
            painter->drawRect(sign.adjusted(0, 0, -1, -1));
            const int middle = sign.top() + sign.height() / 2;
            painter->drawLine(sign.left() + 2, middle, sign.right() - 2, middle);
            // The vertical stroke turns the minus into a plus.
            if (m_ctrl->IsGroupCollapsed(index.row())) {
                const int centre = sign.left() + sign.width() / 2;
                painter->drawLine(centre, sign.top() + 2, centre, sign.bottom() - 2);
            }
            QFont bold = font();
            bold.setBold(true);
            painter->setFont(bold);
            painter->setPen(ink);
            const QRect text = row.adjusted(kGroupSignLeft + kGroupSignSize + 6, 0, -4, 0);
            painter->drawText(text, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                              QFontMetrics(bold).elidedText(index.data().toString(), Qt::ElideRight, text.width()));
            painter->restore();
            return;
        }
        if (previewHeight == 0 || record < 0 || !m_ctrl->m_records) {
            QTreeView::drawRow(painter, option, index);
            DrawGrid(painter, option.rect, option.rect.height());
            return;
        }
        // The base class paints the cells into the upper part only. In a row of 56 pixels with a
        // preview of 36 the cells get 20, and the preview starts at the next pixel, since QRect's
        // bottom is the last row inside the rectangle.
        QStyleOptionViewItem cells = option;
        cells.rect.setHeight(option.rect.height() - previewHeight);
        QTreeView::drawRow(painter, cells, index);
        DrawGrid(painter, option.rect, cells.rect.height());

        const QRect preview(-horizontalOffset(), cells.rect.bottom() + 1, width, previewHeight);
        const bool selected = selectionModel()->isSelected(index);
        // The base class has filled just the cells' part, so the highlight has to be carried on
        // through the preview.
        if (selected)
            painter->fillRect(preview, palette().brush(group, QPalette::Highlight));
        painter->save();
        painter->setPen(selected ? palette().color(group, QPalette::HighlightedText) : QColor(0, 0, 160));
        const QFontMetrics metrics = fontMetrics();
        const int left = preview.left() + kPreviewIndentLeft;
        // Never negative, so a very narrow view elides the text instead of getting an inverted
        // rectangle.
        const int textWidth = std::max(0, preview.right() - kPreviewIndentRight - left);
        int top = preview.top() + kPreviewIndentTop;
        // PreviewHeight reserves room for exactly two lines of this font; another line here needs
        // the same change there.
        for (int line = 0; line < 2; ++line) {
            const QString text = metrics.elidedText(m_ctrl->m_records->GetPreviewLine(record, line), Qt::ElideRight, textWidth);
            painter->drawText(QRect(left, top, textWidth, metrics.height()), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text);
            top += metrics.height();
        }
        painter->restore();
    }

    // The grid: a line under the row across the columns, and one at the right of every
    // column down the cells (not through the preview).
    void DrawGrid(QPainter* painter, const QRect& row, int cellsHeight) const
    {
        // An invalid colour means no grid.
        const QColor& color = m_ctrl->GetGridColor();
        if (!color.isValid())
            return;
        painter->save();
        painter->setPen(color);
        const int right = header()->length() - horizontalOffset() - 1;
        painter->drawLine(-horizontalOffset(), row.bottom(), right, row.bottom());
        // Walks the columns as displayed, since the user can move them, and maps each to its
        // logical number for its size and position. A column at 100 that is 80 wide gets its line
        // at 179, its own last pixel.
        for (int visual = 0; visual < header()->count(); ++visual) {
            const int logical = header()->logicalIndex(visual);
            if (header()->isSectionHidden(logical))
                continue;
            const int x = header()->sectionViewportPosition(logical) + header()->sectionSize(logical) - 1;
            painter->drawLine(x, row.top(), x, row.top() + cellsHeight - 1);
        }
        painter->restore();
    }

    // The sign of a group row of the rectangle.
    QRect SignRect(const QRect& row) const
    {
        // Used for both painting and hit testing, so the two cannot drift apart. Only the row's
        // top and height matter; the left edge follows the scroll offset. In a row 20 pixels high
        // the sign starts (20 - 9) / 2 = 5 pixels down.
        return QRect(kGroupSignLeft - horizontalOffset(), row.top() + (row.height() - kGroupSignSize) / 2, kGroupSignSize,
                     kGroupSignSize);
    }

    bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override
    {
        // A trigger that is not enabled opens no editor, so it goes straight to the base class and
        // the owner is not asked about an edit that will not happen. AllEditTriggers is how
        // StartEdit forces an edit.
        if (trigger != AllEditTriggers && !(editTriggers() & trigger))
            return QTreeView::edit(index, trigger, event);
        const int record = m_ctrl->m_model->RecordOf(index);
        if (record < 0 || !m_ctrl->m_allowEdit)
            return false;
        // A column forbids editing only by an explicit false; a column without the attribute can
        // be edited.
        const QVariant editable = model()->headerData(index.column(), Qt::Horizontal, RKUIMFC::kColumnEditableRole);
        if (editable.isValid() && !editable.toBool())
            return false;
        SReportNotify notify;
        notify.code = kReportNmRequestEdit;
        notify.row = m_ctrl->RowOfIndex(index);
        notify.record = record;
        notify.column = index.column();
        // The owner answers during this call by setting cancel, before any editor exists.
        m_ctrl->Notify(notify);
        if (notify.cancel)
            return false;
        return QTreeView::edit(index, trigger, event);
    }

    void keyPressEvent(QKeyEvent* event) override
    {
        // While an editor is open, keys belong to it and are not announced. Otherwise the owner
        // sees the key before the tree does, and cancel keeps the tree from moving the focus,
        // changing the selection or starting an edit.
        if (state() != EditingState) {
            SReportNotify notify;
            notify.code = kReportNmPreviewKeyDown;
            notify.key = event->key();
            notify.modifiers = event->modifiers();
            m_ctrl->Notify(notify);
            if (notify.cancel)
                return;
        }
        QTreeView::keyPressEvent(event);
    }

    void mousePressEvent(QMouseEvent* event) override
    {
        const QPoint at = event->position().toPoint();
        const int row = m_ctrl->RowAt(at);
        // The target is two pixels larger than the sign on each side, 13 by 13. A hit ends here:
        // neither OnRowsMousePress nor the tree's own selection sees the press. Where there is no
        // row, RowAt gives -1 and IsGroupRow is false.
        if (event->button() == Qt::LeftButton && m_ctrl->IsGroupRow(row)
            && SignRect(visualRect(m_ctrl->IndexOfRow(row))).adjusted(-2, -2, 2, 2).contains(at)) {
            m_ctrl->SetGroupCollapsed(row, !m_ctrl->IsGroupCollapsed(row));
            return;
        }
        m_ctrl->OnRowsMousePress(event);
        QTreeView::mousePressEvent(event);
    }

    void mouseDoubleClickEvent(QMouseEvent* event) override
    {
        // The row is taken before the base class runs, so the notification names the row that was
        // under the mouse at the double click.
        const int row = m_ctrl->RowAt(event->position().toPoint());
        if (m_ctrl->IsGroupRow(row)) {
            m_ctrl->SetGroupCollapsed(row, !m_ctrl->IsGroupCollapsed(row));
            return;
        }
        QTreeView::mouseDoubleClickEvent(event);
        if (row < 0)
            return;
        SReportNotify notify;
        notify.code = kReportNmDblClick;
        notify.row = row;
        notify.record = m_ctrl->GetRecordOfRow(row);
        notify.screenPoint = event->globalPosition().toPoint();
        m_ctrl->Notify(notify);
    }

    void contextMenuEvent(QContextMenuEvent* event) override
    {
        SReportNotify notify;
        notify.code = kReportNmRClick;
        // A menu opened from the keyboard has no meaningful mouse position, so it is for the
        // focused row. The row may be -1, over empty space or with no focus; the owner is told all
        // the same, with record -1.
        notify.row = event->reason() == QContextMenuEvent::Keyboard ? m_ctrl->GetFocusedRow() : m_ctrl->RowAt(event->pos());
        notify.record = m_ctrl->GetRecordOfRow(notify.row);
        notify.screenPoint = event->globalPos();
        m_ctrl->Notify(notify);
    }

    bool viewportEvent(QEvent* event) override
    {
        if (event->type() == QEvent::ToolTip) {
            auto* help = static_cast<QHelpEvent*>(event);
            SReportNotify notify;
            notify.code = kReportNmTooltip;
            notify.row = m_ctrl->RowAt(help->pos());
            notify.record = m_ctrl->GetRecordOfRow(notify.row);
            notify.screenPoint = help->globalPos();
            m_ctrl->Notify(notify);
            // Handled here even when no row is hit, so Qt does not go on to look for a tooltip in
            // the model.
            return true;
        }
        return QTreeView::viewportEvent(event);
    }

private:
    CReportCtrl* m_ctrl;
};

// Builds the group box above the tree and wires the header. The parts have Qt parents, which
// delete them.
CReportCtrl::CReportCtrl(QWidget* parent) : QWidget(parent)
{
    m_model = new CReportModel(this);
    m_groupBox = new QFrame(this);
    static_cast<QFrame*>(m_groupBox)->setFrameShape(QFrame::StyledPanel);
    m_groupBox->setObjectName(QStringLiteral("groupByBox"));
    m_groupBox->setMinimumHeight(30);
    m_groupLabel = new QLabel(m_groupBox);
    m_groupLabel->setFrameShape(QFrame::Panel);
    m_groupLabel->setFrameShadow(QFrame::Raised);
    m_groupLabel->setContentsMargins(6, 2, 6, 2);
    m_groupHint = new QLabel(GroupByBoxHint(), m_groupBox);
    m_groupHint->setObjectName(QStringLiteral("groupByHint"));
    m_groupHint->setForegroundRole(QPalette::PlaceholderText);
    auto* boxLayout = new QHBoxLayout(m_groupBox);
    boxLayout->setContentsMargins(6, 4, 6, 4);
    boxLayout->addWidget(m_groupHint);
    boxLayout->addWidget(m_groupLabel);
    boxLayout->addStretch();
    m_groupLabel->hide();
    m_groupBox->hide();

    m_tree = new CReportTree(this);
    m_tree->setModel(m_model);
    m_tree->setItemDelegate(new CReportDelegate(this));
    // Qt measures one row and uses its height for the rest, which keeps long virtual lists quick.
    // The delegate must therefore give every row the same height.
    m_tree->setUniformRowHeights(true);
    m_tree->setRootIsDecorated(false);
    m_tree->setItemsExpandable(false);
    m_tree->setIndentation(0);
    m_tree->setAllColumnsShowFocus(true);
    // The view must not sort by itself: Populate does it, and a header click reaches it through
    // OnSectionClicked.
    m_tree->setSortingEnabled(false);
    m_tree->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_tree->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_tree->setEditTriggers(QAbstractItemView::EditKeyPressed);
    m_tree->setTextElideMode(Qt::ElideRight);

    QHeaderView* header = m_tree->header();
    header->setSectionsClickable(true);
    header->setSectionsMovable(true);
    header->setStretchLastSection(false);
    header->setSortIndicator(-1, Qt::AscendingOrder);
    header->setContextMenuPolicy(Qt::CustomContextMenu);
    // Mouse events of a scroll area arrive at its viewport, so the filter that catches a drag into
    // the group box sits there and not on the header.
    header->viewport()->installEventFilter(this);
    connect(header, &QHeaderView::sectionPressed, this, [this](int logical) { OnSectionPressed(logical); });
    connect(header, &QHeaderView::sectionClicked, this, [this](int logical) { OnSectionClicked(logical); });
    // Follows indicator changes the header makes by itself, for example on a click or in
    // restoreState. It only copies the state; rows keep their order until Populate runs.
    connect(header, &QHeaderView::sortIndicatorChanged, this, [this, header](int section, Qt::SortOrder order) {
        m_sortColumn = section >= 0 && section < header->count() ? section : -1;
        m_ascending = order == Qt::AscendingOrder;
    });
    connect(header, &QHeaderView::customContextMenuRequested, this, [this, header](const QPoint& point) {
        SReportNotify notify;
        notify.code = kReportNmHeaderRClick;
        notify.column = header->logicalIndexAt(point);
        notify.screenPoint = header->mapToGlobal(point);
        Notify(notify);
    });
    // Has to follow setModel, which gives the tree this selection model.
    connect(m_tree->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        SReportNotify notify;
        notify.code = kReportNmSelChanged;
        Notify(notify);
    });

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_groupBox);
    layout->addWidget(m_tree);
    setFocusProxy(m_tree);
}

// The header is deleted by the base destructor, after this class's part is gone. Taking the filter
// off first keeps late events from reaching eventFilter, which uses m_tree.
CReportCtrl::~CReportCtrl()
{
    if (m_tree->header()->viewport())
        m_tree->header()->viewport()->removeEventFilter(this);
}

QTreeView* CReportCtrl::Tree() const { return m_tree; }
QHeaderView* CReportCtrl::Header() const { return m_tree->header(); }
QAbstractItemModel* CReportCtrl::Model() const { return m_model; }

// Keeps the pointer without taking ownership and only repaints. The number of rows does not change
// here; SetRecordRows or SetVirtualRows sets it.
void CReportCtrl::SetRecords(CReportRecordsI* records)
{
    m_records = records;
    RedrawAll();
}

void CReportCtrl::SetControlId(int id)
{
    m_controlId = id;
    SetWidgetId(m_tree, id);
}

// The message carries the address of the caller's struct, usually a local one, so the owner must
// read it and write cancel before the call returns and must not keep the pointer.
bool CReportCtrl::Notify(SReportNotify& notify)
{
    QWidget* owner = m_owner ? m_owner.data() : parentWidget();
    return SendWidgetMsg(owner, SWidgetMsg{WM_NOTIFY, static_cast<std::uintptr_t>(m_controlId),
                                           reinterpret_cast<std::intptr_t>(&notify)});
}

// Switches to rows that are their own records: row 7 is record 7. The tables of real rows are
// emptied together with m_groupedRows, since IsGroupRow indexes m_rows whenever that flag is set.
// A negative count becomes 0.
void CReportCtrl::SetVirtualRows(int count)
{
    m_virtual = true;
    m_virtualCount = std::max(0, count);
    m_groupedRows = false;
    m_rows.clear();
    m_rowOfRecord.clear();
    m_rowOfGroup.clear();
    m_placeOfGroup.clear();
    m_groups.clear();
    m_model->Reset();
}

// The size of m_rowOfRecord is also the record count that later Populate calls work from, so it is
// set before the first one.
void CReportCtrl::SetRecordRows(int count)
{
    m_virtual = false;
    m_virtualCount = 0;
    m_rowOfRecord.assign(static_cast<std::size_t>(std::max(0, count)), -1);
    Populate();
}

// Rebuilds the row tables from the record count, sort, group column and collapsed captions. It
// runs after a change to any of these and ends in a model reset, which loses selection and focus.
void CReportCtrl::Populate()
{
    if (m_virtual)
        return;
    std::vector<int> order(m_rowOfRecord.size());
    std::iota(order.begin(), order.end(), 0);
    if (m_records && m_sortColumn >= 0) {
        const int column = m_sortColumn;
        const bool ascending = m_ascending;
        // Equal records must give false in both directions, as std::sort demands a strict order;
        // negating the ascending test for descending would break that. Records that compare equal
        // have no guaranteed order.
        std::sort(order.begin(), order.end(), [this, column, ascending](int a, int b) {
            const int result = m_records->CompareRecords(a, b, column);
            return ascending ? result < 0 : result > 0;
        });
    }
    struct SGroup {
        QString caption;
        std::vector<int> records;
    };
    std::vector<SGroup> groups;
    m_groupedRows = m_records && m_groupColumn >= 0;
    if (m_groupedRows) {
        std::unordered_map<QString, std::size_t, SQStringHash> groupOf;
        // Records are dealt out in sorted order, so each group keeps the chosen sort inside it. A
        // new group is made at the first record with its caption, so no group is ever empty and
        // front() below is valid.
        for (int record : order) {
            const QString caption = m_records->GetCellText(record, m_groupColumn);
            auto [it, added] = groupOf.try_emplace(caption, groups.size());
            if (added)
                groups.push_back({caption, {}});
            groups[it->second].records.push_back(record);
        }
        const int column = m_groupColumn;
        // Groups are ordered by one record each, compared on the group column, and always
        // ascending; the sort direction affects only the records within them.
        std::sort(groups.begin(), groups.end(), [this, column](const SGroup& a, const SGroup& b) {
            return m_records->CompareRecords(a.records.front(), b.records.front(), column) < 0;
        });
    }

    m_rows.clear();
    m_rowOfGroup.clear();
    m_placeOfGroup.clear();
    m_groups.clear();
    // Records that get no row below, those of collapsed groups, keep -1, which is what
    // FindRowOfRecord then returns.
    std::fill(m_rowOfRecord.begin(), m_rowOfRecord.end(), -1);
    if (m_groupedRows) {
        m_rows.reserve(order.size() + groups.size());
        int places = 0;
        // A place counts shown records without group rows. Take A with 3 records, B collapsed with
        // 2 and C with 2: the rows are A at 0, its records at 1 to 3, B at 4, C at 5 and its
        // records at 6 and 7. So m_rowOfGroup is 0, 4, 5 and m_placeOfGroup is 0, 3, 3.
        for (std::size_t g = 0; g < groups.size(); ++g) {
            m_rowOfGroup.push_back(static_cast<int>(m_rows.size()));
            m_placeOfGroup.push_back(places);
            m_groups.emplace_back(groups[g].caption, static_cast<int>(groups[g].records.size()));
            m_rows.push_back({static_cast<int>(g), -1});
            // A collapsed group's records have no rows.
            if (m_collapsed.contains(groups[g].caption))
                continue;
            places += static_cast<int>(groups[g].records.size());
            for (int record : groups[g].records) {
                m_rowOfRecord[static_cast<std::size_t>(record)] = static_cast<int>(m_rows.size());
                m_rows.push_back({static_cast<int>(g), record});
            }
        }
    } else {
        m_rows.reserve(order.size());
        for (std::size_t i = 0; i < order.size(); ++i) {
            m_rowOfRecord[static_cast<std::size_t>(order[i])] = static_cast<int>(i);
            m_rows.push_back({-1, order[i]});
        }
    }
    m_model->Reset();
}

void CReportCtrl::RedrawAll()
{
    m_tree->viewport()->update();
}

// Sets the header's arrow and sorts the rows; a column out of range means unsorted.
void CReportCtrl::SetSortColumn(int column, bool ascending)
{
    QHeaderView* header = m_tree->header();
    if (column >= 0 && column < header->count()) {
        header->setSortIndicatorShown(true);
        header->setSortIndicator(column, ascending ? Qt::AscendingOrder : Qt::DescendingOrder);
    } else {
        header->setSortIndicator(-1, Qt::AscendingOrder);
    }
    // Set again here although the indicator's signal copies them: the signal does not come when
    // the arrow is unchanged, and for no column it would report ascending whatever was asked.
    m_sortColumn = column >= 0 && column < header->count() ? column : -1;
    m_ascending = ascending;
    Populate();
}

// Remembers the sort as it was before the click. The header may flip its arrow before it reports
// the click, and the signal handler then overwrites m_sortColumn and m_ascending.
void CReportCtrl::OnSectionPressed(int)
{
    m_pressedSortColumn = m_sortColumn;
    m_pressedAscending = m_ascending;
}

void CReportCtrl::OnSectionClicked(int logical)
{
    // A click on the sorted column turns its direction; another column sorts ascending.
    const bool ascending = m_pressedSortColumn == logical ? !m_pressedAscending : true;
    SetSortColumn(logical, ascending);
    // A further click that comes without its own press then compares with the sort now in force.
    m_pressedSortColumn = m_sortColumn;
    m_pressedAscending = m_ascending;
    SReportNotify notify;
    notify.code = kReportNmSortChanged;
    notify.column = m_sortColumn;
    notify.ascending = m_ascending;
    Notify(notify);
}

void CReportCtrl::ShowGroupByBox(bool show)
{
    m_groupBox->setVisible(show);
    UpdateGroupBox();
}

// Asks whether the box was hidden, not whether it is on screen, so the answer holds before the
// control itself is shown.
bool CReportCtrl::IsGroupByBoxVisible() const { return !m_groupBox->isHidden(); }

// Collapsed groups are known by caption, which means nothing in another column, so a change of
// column forgets them. Setting the same column again keeps them. A column out of range ends
// grouping.
void CReportCtrl::SetGroupColumn(int column)
{
    column = column >= 0 && column < m_model->columnCount() ? column : -1;
    if (column != m_groupColumn)
        m_collapsed.clear();
    m_groupColumn = column;
    UpdateGroupBox();
    Populate();
}

// The box shows either the hint or the name of the group column, never both.
void CReportCtrl::UpdateGroupBox()
{
    m_groupHint->setVisible(m_groupColumn < 0);
    if (m_groupColumn < 0) {
        m_groupLabel->hide();
        return;
    }
    m_groupLabel->setText(m_model->headerData(m_groupColumn, Qt::Horizontal, Qt::DisplayRole).toString());
    m_groupLabel->show();
}

QString CReportCtrl::GroupByBoxHint() { return QStringLiteral("Drag a column header here to group by that column."); }

// False only when the row is no group row; a group already in the wanted state gives true without
// rebuilding. The state is stored by caption, so it survives sorting and new row counts.
bool CReportCtrl::SetGroupCollapsed(int row, bool collapsed)
{
    if (!IsGroupRow(row))
        return false;
    const int group = m_rows[static_cast<std::size_t>(row)].group;
    const QString caption = m_groups[static_cast<std::size_t>(group)].first;
    if (collapsed == m_collapsed.contains(caption))
        return true;
    if (collapsed)
        m_collapsed.insert(caption);
    else
        m_collapsed.erase(caption);
    // The records of the group leave or join the rows; the group row stays focused.
    Populate();
    // Collapsing by itself does not reorder groups, so the number taken before Populate still
    // finds this group, while its row number is read anew. The focus must be set because the model
    // reset cleared it.
    SetFocusedRow(m_rowOfGroup[static_cast<std::size_t>(group)]);
    return true;
}

bool CReportCtrl::IsGroupCollapsed(int row) const
{
    return IsGroupRow(row)
           && m_collapsed.contains(m_groups[static_cast<std::size_t>(m_rows[static_cast<std::size_t>(row)].group)].first);
}

void CReportCtrl::SetGridColor(const QColor& color)
{
    m_gridColor = color;
    RedrawAll();
}

void CReportCtrl::SetPreviewMode(bool on)
{
    if (on == m_preview)
        return;
    m_preview = on;
    // The rows take their new height.
    m_tree->doItemsLayout();
    RedrawAll();
}

// Height added to each row: with a font 16 pixels high, 1 + 2 * 16 + 3 = 36, or 0 with the preview
// off.
int CReportCtrl::PreviewHeight() const
{
    return m_preview ? kPreviewIndentTop + 2 * m_tree->fontMetrics().height() + kPreviewIndentBottom : 0;
}

bool CReportCtrl::IsEditing() const { return m_tree->IsEditing(); }

// Gives -1 both for a group row and for a row out of range; IsGroupRow separates them.
int CReportCtrl::GetRecordOfRow(int row) const
{
    if (row < 0 || row >= GetRowCount())
        return -1;
    return m_virtual ? row : m_rows[static_cast<std::size_t>(row)].record;
}

// The flag is tested first because m_rows is empty in virtual mode, where the row count comes from
// elsewhere.
bool CReportCtrl::IsGroupRow(int row) const
{
    return m_groupedRows && row >= 0 && row < GetRowCount() && m_rows[static_cast<std::size_t>(row)].record < 0;
}

int CReportCtrl::GetItemPlaceOfRow(int row) const
{
    if (row < 0 || row >= GetRowCount())
        return -1;
    if (!m_groupedRows)
        return row;
    const SRow& entry = m_rows[static_cast<std::size_t>(row)];
    if (entry.record < 0)
        return -1;
    const auto group = static_cast<std::size_t>(entry.group);
    // Rows since the group's own row, less that row, added to the group's first place. In the
    // example in Populate, row 6 lies in C: 3 + 6 - 5 - 1 = 3, the fourth record shown.
    return m_placeOfGroup[group] + row - m_rowOfGroup[group] - 1;
}

int CReportCtrl::GetRowOfItemPlace(int place) const
{
    if (place < 0)
        return -1;
    if (!m_groupedRows)
        return place < GetRowCount() ? place : -1;
    // The last group whose first shown record comes at or before the place; a collapsed
    // group shares its place with the group after it, which is the one found.
    const auto after = std::upper_bound(m_placeOfGroup.begin(), m_placeOfGroup.end(), place);
    // In the example in Populate, place 3 passes both B and C, which start at 3, and takes the
    // later one, C: row 5 + 1 + 3 - 3 = 6. Place 2 stops at A and gives row 3.
    const auto group = static_cast<int>(after - m_placeOfGroup.begin()) - 1;
    if (group < 0)
        return -1;
    const auto g = static_cast<std::size_t>(group);
    const int row = m_rowOfGroup[g] + 1 + place - m_placeOfGroup[g];
    // A place past the last shown record, or one that falls to a collapsed last group, computes a
    // row outside the group and gives -1. Place 5 in the example would be row 8 of 8.
    return row < GetRowCount() && m_rows[static_cast<std::size_t>(row)].group == group
                   && m_rows[static_cast<std::size_t>(row)].record >= 0
               ? row
               : -1;
}

int CReportCtrl::FindRowOfRecord(int record) const
{
    if (m_virtual)
        return record >= 0 && record < m_virtualCount ? record : -1;
    return record >= 0 && record < static_cast<int>(m_rowOfRecord.size()) ? m_rowOfRecord[static_cast<std::size_t>(record)] : -1;
}

QModelIndex CReportCtrl::IndexOfRow(int row, int column) const { return m_model->index(row, column); }

int CReportCtrl::RowOfIndex(const QModelIndex& index) const { return index.isValid() ? index.row() : -1; }

int CReportCtrl::RowAt(const QPoint& point) const { return RowOfIndex(m_tree->indexAt(point)); }

// Qt promises no order for the selected rows, so they are sorted. Group rows can be among them.
std::vector<int> CReportCtrl::GetSelectedRows() const
{
    std::vector<int> rows;
    for (const QModelIndex& index : m_tree->selectionModel()->selectedRows())
        rows.push_back(RowOfIndex(index));
    std::sort(rows.begin(), rows.end());
    return rows;
}

int CReportCtrl::GetFocusedRow() const { return RowOfIndex(m_tree->selectionModel()->currentIndex()); }

void CReportCtrl::SetRowSelected(int row, bool selected)
{
    const QModelIndex index = IndexOfRow(row);
    if (index.isValid())
        m_tree->selectionModel()->select(index, (selected ? QItemSelectionModel::Select : QItemSelectionModel::Deselect)
                                                    | QItemSelectionModel::Rows);
}

// Moves the focus without touching the selection. A row out of range gives an invalid index, which
// leaves no row focused.
void CReportCtrl::SetFocusedRow(int row)
{
    m_tree->selectionModel()->setCurrentIndex(IndexOfRow(row), QItemSelectionModel::NoUpdate);
}

// Adds to the selection and clamps the range: -2 to 99 over 8 rows selects 0 to 7, and an empty
// list selects nothing. Selecting it as one range tells the owner once instead of once per row.
void CReportCtrl::SelectRows(int first, int last)
{
    first = std::max(first, 0);
    last = std::min(last, GetRowCount() - 1);
    if (first > last)
        return;
    m_tree->selectionModel()->select(QItemSelection(IndexOfRow(first), IndexOfRow(last)),
                                     QItemSelectionModel::Select | QItemSelectionModel::Rows);
}

void CReportCtrl::ClearSelection() { m_tree->selectionModel()->clearSelection(); }

// Focuses the cell first, then asks for the edit; false when the cell does not exist, the owner
// cancels or the cell cannot be edited.
bool CReportCtrl::EditCell(int row, int column)
{
    const QModelIndex index = IndexOfRow(row, column);
    if (!index.isValid())
        return false;
    m_tree->selectionModel()->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
    return m_tree->StartEdit(index);
}

// Groups by a column whose header is dragged into the group box. The press notes the column, and
// the release decides whether it ended in the box; other events go on to the header untouched.
bool CReportCtrl::eventFilter(QObject* watched, QEvent* event)
{
    QHeaderView* header = m_tree->header();
    if (watched != header->viewport() || m_forwarding)
        return QWidget::eventFilter(watched, event);
    if (event->type() == QEvent::MouseButtonPress) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        m_dragSection = -1;
        if (mouse->button() == Qt::LeftButton && IsGroupByBoxVisible()) {
            m_dragSection = header->logicalIndexAt(mouse->position().toPoint());
            // Saved before the header can start moving the section, so the column order can be put
            // back after the drop.
            m_headerState = header->saveState();
        }
    } else if (event->type() == QEvent::MouseButtonRelease && m_dragSection >= 0) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        const int section = m_dragSection;
        // Cleared on each release, so a drag that ends outside the box stays an ordinary move of
        // the column.
        m_dragSection = -1;
        const QPoint inBox = m_groupBox->mapFromGlobal(mouse->globalPosition().toPoint());
        if (m_groupBox->rect().contains(inBox)) {
            // The header ends its own drag first, then gets its columns back as they were.
            m_forwarding = true;
            // The nested event passes through this same filter, and m_forwarding lets it by.
            // Restoring before the header has finished its drag would let the drag move the column
            // afterwards.
            QCoreApplication::sendEvent(watched, event);
            m_forwarding = false;
            header->restoreState(m_headerState);
            SetGroupColumn(section);
            // The header has already had this release through sendEvent and must not get it twice.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace QBUI
