/*
 * Serves the row tooltip, the mouse buttons and the in-place name editor for the list displays.
 * The open editor is not stored: NameEditor looks it up each time as the widget on the name cell
 * of the control's current row. TakeNameTyped and ResumeNameTyped work as a pair around a model
 * reset: the first copies the typed state and closes the editor unapplied, the second opens a new
 * editor on the same key and restores that state.
 */
#include "views/list/displays/CVQISListCtrlWrapperRowsBase.h"

#include "core/errors/VQError.h"
#include "views/list/displays/CISRowTooltipWnd.h"

#include <QAbstractItemView>
#include <QLineEdit>
#include <QMouseEvent>

namespace QBUI {

CVQISListCtrlWrapperRowsBase::CVQISListCtrlWrapperRowsBase(CRKAppViewUICallbackI* ui, CISListViewCallbackI* view,
                                                           std::shared_ptr<CISTooltipTextGenerator> tips,
                                                           QWidget* parent)
    : CVQISListCtrlWrapperBase(parent), m_ui(ui), m_view(view), m_tips(std::move(tips))
{
    VQVerifyNotNull(m_view);
    m_tip = new CISRowTooltipWnd(this);
}

void CVQISListCtrlWrapperRowsBase::ShowRowTip(int row, const QPoint& screenPoint)
{
    // The tests run left to right, so the row source is touched only while attached and -1 is
    // never cast to unsigned.
    const CVQISPtr item = m_tips && m_attached && row >= 0 ? m_rows->GetItem(static_cast<unsigned>(row)) : nullptr;
    if (!item) {
        m_tip->hide();
        return;
    }
    m_tip->ShowTip(m_tips->GetRowTooltip(item), screenPoint);
}

void CVQISListCtrlWrapperRowsBase::OnControlMousePress(QMouseEvent* event)
{
    const QPoint point = event->position().toPoint();
    if (event->button() == Qt::LeftButton && m_ui)
        m_ui->OnLButtonDown(0, {point.x(), point.y()});
    else if (event->button() == Qt::RightButton)
        m_view->OnRButtonDown(point);
}

QLineEdit* CVQISListCtrlWrapperRowsBase::NameEditor() const
{
    // An open editor is the index widget of its cell until it closes.
    const QAbstractItemView* control = NameControl();
    // A set key does not prove that an editor is open; in that case the lookup below yields null.
    if (!control || m_editKey.IsNull())
        return nullptr;
    return qobject_cast<QLineEdit*>(control->indexWidget(control->currentIndex().siblingAtColumn(0)));
}

void CVQISListCtrlWrapperRowsBase::DetachNameEditor()
{
    if (QLineEdit* editor = NameEditor()) {
        const QAbstractItemView* control = NameControl();
        // Qt's delegate commits the text from this event filter when the editor loses focus or is
        // hidden, so with the filter gone, tearing down the widgets renames nothing.
        editor->removeEventFilter(control->itemDelegateForIndex(control->currentIndex().siblingAtColumn(0)));
    }
}

bool CVQISListCtrlWrapperRowsBase::GetItemBeingRenamed(SISKey& key, std::wstring& text)
{
    const QLineEdit* editor = NameEditor();
    if (!editor)
        return false;
    key = m_editKey;
    text = editor->text().toStdWString();
    return true;
}

bool CVQISListCtrlWrapperRowsBase::TakeNameTyped(SNameTyped& typed)
{
    QLineEdit* editor = NameEditor();
    if (!editor)
        return false;
    typed.key = m_editKey;
    typed.text = editor->text();
    typed.cursor = editor->cursorPosition();
    typed.selectionStart = editor->selectionStart();
    typed.selectionLength = static_cast<int>(editor->selectedText().size());
    // As Esc closes it: the control takes the focus back before the editor goes, and nothing
    // is applied.
    QAbstractItemView* control = NameControl();
    emit control->itemDelegateForIndex(control->currentIndex().siblingAtColumn(0))
        ->closeEditor(editor, QAbstractItemDelegate::NoHint);
    return true;
}

void CVQISListCtrlWrapperRowsBase::ResumeNameTyped(const SNameTyped& typed)
{
    if (m_attached && m_rows->FindRow(typed.key) >= 0) {
        SetItemSelFocus(typed.key, true, true);
        QLineEdit* editor = EditLabel(typed.key) ? NameEditor() : nullptr;
        if (editor) {
            editor->setText(typed.text);
            // A cursor at the selection's start means it was made backwards, and a negative length
            // restores that. Start 2, length 3, cursor 2 becomes setSelection(5, -3): characters 2
            // to 4 with the cursor back at 2.
            if (typed.selectionLength <= 0)
                editor->setCursorPosition(typed.cursor);
            else if (typed.cursor == typed.selectionStart)
                editor->setSelection(typed.selectionStart + typed.selectionLength, -typed.selectionLength);
            else
                editor->setSelection(typed.selectionStart, typed.selectionLength);
            return;
        }
    }
    // Reached when nothing is attached, the key has no row or no editor opened: the typed name is
    // applied instead of being dropped.
    m_view->Rename(typed.key, typed.text.toStdWString());
}

} // namespace QBUI
