/*
 * Answers the view's questions about selection and focus from the selection model of the control
 * now shown, and passes that control's events on to the view. Rows become item keys through
 * GetItemKeyAt, since the view knows items by key, not by row. The selection walk rests on
 * NextSelectedRow, which reports no row while the rows are hidden.
 */
#include "views/list/displays/CVQISListCtrlWrapperItemView.h"

#include "views/list/displays/CISRowTooltipWnd.h"

#include <QItemSelectionModel>

#include <algorithm>

namespace QBUI {

namespace {

constexpr int kNameColumnId = 1;

} // namespace

bool CVQISListCtrlWrapperItemView::GetItemKeyAt(int row, SISKey& key)
{
    // The sign is tested before the cast, which would turn -1 into a huge row number.
    return m_attached && row >= 0 && m_rows->GetItemKey(static_cast<unsigned>(row), key);
}

bool CVQISListCtrlWrapperItemView::GetFocusedItem(SISKey& key)
{
    const QModelIndex current = Selection()->currentIndex();
    return !AreRowsHidden() && current.isValid() && GetItemKeyAt(current.row(), key);
}

int CVQISListCtrlWrapperItemView::NextSelectedRow(int after) const
{
    if (AreRowsHidden())
        return -1;
    int best = -1;
    // The ranges come in no fixed order, so all are looked at for the lowest row past the given
    // one. With ranges 7 to 9 and 2 to 4 and after = 3, the candidates are 7 and 4, and 4 wins.
    for (const QItemSelectionRange& range : Selection()->selection()) {
        const int candidate = std::max(range.top(), after + 1);
        if (candidate <= range.bottom() && (best < 0 || candidate < best))
            best = candidate;
    }
    return best;
}

// Adding 1 turns "none" (-1) into the cookie 0 and row 0 into the cookie 1.
int CVQISListCtrlWrapperItemView::GetFirstSelectedPosition() { return NextSelectedRow(-1) + 1; }

bool CVQISListCtrlWrapperItemView::GetNextSelectedItem(int& position, SISKey& key)
{
    if (position <= 0 || AreRowsHidden() || !GetItemKeyAt(position - 1, key))
        return false;
    // The cookie moves on only after the key was read, so a failed call leaves it as it was. With
    // rows 2 and 5 selected, the cookies run 3, 6, 0.
    position = NextSelectedRow(position - 1) + 1;
    return true;
}

unsigned CVQISListCtrlWrapperItemView::GetSelectedCount()
{
    if (AreRowsHidden())
        return 0;
    unsigned count = 0;
    // Adding up heights costs one step per range, not per row: rows 2 to 4 and row 7 give 3 + 1 =
    // 4.
    for (const QItemSelectionRange& range : Selection()->selection())
        count += static_cast<unsigned>(range.height());
    return count;
}

bool CVQISListCtrlWrapperItemView::GetFirstSelectedRow(int& row)
{
    row = NextSelectedRow(-1);
    return row >= 0;
}

// Clearing the selection model drops the current row as well as the selection.
void CVQISListCtrlWrapperItemView::ClearSelection() { Selection()->clear(); }

void CVQISListCtrlWrapperItemView::SelectAll()
{
    const QAbstractItemModel* model = ActiveControl()->model();
    // Two corners in column 0 are enough, as the Rows flag widens the selection to whole rows. An
    // empty model has no last row to point at.
    if (model && model->rowCount() > 0)
        Selection()->select(QItemSelection(model->index(0, 0), model->index(model->rowCount() - 1, 0)),
                            QItemSelectionModel::Select | QItemSelectionModel::Rows);
}

void CVQISListCtrlWrapperItemView::SetItemSelFocus(const SISKey& key, bool focus, bool select)
{
    const int row = m_attached && !AreRowsHidden() ? m_rows->FindRow(key) : -1;
    if (row < 0)
        return;
    QItemSelectionModel* selection = Selection();
    const QModelIndex index = ActiveControl()->model()->index(row, 0);
    // Only this row changes; the rest of the selection stays.
    selection->select(index, (select ? QItemSelectionModel::Select : QItemSelectionModel::Deselect) | QItemSelectionModel::Rows);
    // NoUpdate moves the current row without touching the selection. Without focus, the current
    // row is cleared only if it is this one.
    if (focus)
        selection->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
    else if (selection->currentIndex().row() == row)
        selection->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
}

void CVQISListCtrlWrapperItemView::EnsureVisible(const SISKey& key)
{
    const int row = m_attached ? m_rows->FindRow(key) : -1;
    if (row >= 0)
        ActiveControl()->scrollTo(ActiveControl()->model()->index(row, 0), QAbstractItemView::EnsureVisible);
}

bool CVQISListCtrlWrapperItemView::HitTest(const QPoint& point, SISKey& key)
{
    const QModelIndex index = ActiveControl()->indexAt(point);
    return index.isValid() && GetItemKeyAt(index.row(), key);
}

int CVQISListCtrlWrapperItemView::FindRowByName(const QString& text, int start)
{
    const int count = m_attached ? static_cast<int>(m_rows->GetRowCount()) : 0;
    if (text.isEmpty() || count == 0)
        return -1;
    // The search wraps round and tries each row once: with 5 rows and start 3 it goes 3, 4, 0, 1,
    // 2.
    start = std::clamp(start, 0, count - 1);
    for (int step = 0; step < count; ++step) {
        const auto row = static_cast<unsigned>((start + step) % count);
        if (QString::fromStdWString(m_rows->GetCellText(row, kNameColumnId)).startsWith(text, Qt::CaseInsensitive))
            return static_cast<int>(row);
    }
    return -1;
}

void CVQISListCtrlWrapperItemView::OnCtrlContextMenu(QAbstractItemView* ctrl, QContextMenuEvent* event)
{
    ctrl->setFocus();
    QPoint point = event->globalPos();
    int row = -1;
    if (event->reason() == QContextMenuEvent::Keyboard) {
        // The keyboard gives no useful pointer position, so the menu opens at the middle of the
        // first selected row, or at (-1, -1) when none is selected.
        point = QPoint(-1, -1);
        if (GetFirstSelectedRow(row))
            point = ctrl->viewport()->mapToGlobal(ctrl->visualRect(ctrl->model()->index(row, 0)).center());
    } else {
        const QModelIndex index = ctrl->indexAt(event->pos());
        row = index.isValid() ? index.row() : -1;
    }
    SISKey key;
    // A row whose key can't be read is treated as empty space, so the view never gets a
    // half-filled key.
    if (row >= 0 && !GetItemKeyAt(row, key))
        key.Clear();
    m_view->ShowRowContextMenu(key, point);
}

bool CVQISListCtrlWrapperItemView::OnCtrlKeyDown(QKeyEvent* event)
{
    // The repeat count only tells a first press (1) from a held key (2); it is no true count.
    return m_view->OnKeyDown(event->key(), event->isAutoRepeat() ? 2 : 1, event->modifiers());
}

void CVQISListCtrlWrapperItemView::OnCtrlMousePress(QAbstractItemView*, QMouseEvent* event) { OnControlMousePress(event); }

void CVQISListCtrlWrapperItemView::OnCtrlDoubleClick(const QModelIndex&)
{
    if (!AreRowsHidden())
        m_view->OnDefaultAction();
}

void CVQISListCtrlWrapperItemView::OnCtrlFocusIn()
{
    if (m_ui)
        m_ui->OnSetFocus();
}

bool CVQISListCtrlWrapperItemView::OnCtrlToolTip(QAbstractItemView* ctrl, QHelpEvent* event)
{
    const QModelIndex index = ctrl->indexAt(event->pos());
    // Row -1 stands for no row under the pointer. Returning true either way keeps the control's
    // own tooltip handling out.
    ShowRowTip(index.isValid() && !AreRowsHidden() ? index.row() : -1, event->globalPos());
    return true;
}

void CVQISListCtrlWrapperItemView::OnCtrlEditStarted(int row)
{
    // An unreadable row leaves an empty key, so that the key of an earlier edit is not used for
    // this one.
    if (!GetItemKeyAt(row, m_editKey))
        m_editKey = SISKey();
}

bool CVQISListCtrlWrapperItemView::GetEditedItem(int row, SISKey& key)
{
    // While an editor is open the row number is ignored, because it may by now belong to another
    // item.
    if (NameEditor()) {
        key = m_editKey;
        return true;
    }
    return GetItemKeyAt(row, key);
}

bool CVQISListCtrlWrapperItemView::CanEditRow(int row)
{
    SISKey key;
    return !AreRowsHidden() && GetItemKeyAt(row, key) && m_view->CanRename(key);
}

void CVQISListCtrlWrapperItemView::focusInEvent(QFocusEvent* event)
{
    // The wrapper has no use for the focus itself and hands it to the control, whose focus event
    // then reaches OnCtrlFocusIn.
    ActiveControl()->setFocus();
    CVQISListCtrlWrapperRowsBase::focusInEvent(event);
}

} // namespace QBUI
