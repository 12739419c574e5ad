#pragma once
// The controls of the item displays (a QListView for icons and list, a QTreeView for
// details): they pass what the user does on to the display that owns them (context menu,
// keys first to the view, mouse, double-click, focus, tooltips, in-place rename) and find
// rows by typed name through the display instead of the control's own search.
//
// In-place rename starts with F2 or with a slow second click: a click on the row that the
// user's own previous click chose. A row the program chose (the first row of a folder just
// opened, the row of an item found) is only chosen by a click on it. While a name is being
// edited, the keys the editor leaves (Return among them) end there: they never reach the
// view as commands. An editor gets the row's name when it opens and keeps what is typed after
// that, whatever the rows' data do meanwhile (a cell drawn, a walk stopping, a drop highlight).

#include <QAbstractItemView>
#include <QApplication>
#include <QContextMenuEvent>
#include <QElapsedTimer>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QStyledItemDelegate>

namespace QBUI {

class CISListCtrlOwnerI {
public:
    virtual ~CISListCtrlOwnerI() = default;
    virtual void OnCtrlContextMenu(QAbstractItemView* ctrl, QContextMenuEvent* event) = 0;
    // True when the key was handled before the control.
    virtual bool OnCtrlKeyDown(QKeyEvent* event) = 0;
    virtual void OnCtrlMousePress(QAbstractItemView* ctrl, QMouseEvent* event) = 0;
    virtual void OnCtrlDoubleClick(const QModelIndex& index) = 0;
    virtual void OnCtrlFocusIn() = 0;
    // True when a tooltip was shown (or hidden) for the event.
    virtual bool OnCtrlToolTip(QAbstractItemView* ctrl, QHelpEvent* event) = 0;
    virtual bool CanEditRow(int row) = 0;
    // The name editor of the row has opened.
    virtual void OnCtrlEditStarted(int row) = 0;
    // The first row from start on (then from 0) whose name begins with the text; -1 for none.
    virtual int FindRowByName(const QString& text, int start) = 0;
};

// The controls' delegate: an editor is filled from the model once, when it opens.
class CISNameEditDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override
    {
        if (editor->property(kFilled).toBool())
            return;
        QStyledItemDelegate::setEditorData(editor, index);
        editor->setProperty(kFilled, true);
    }

private:
    static constexpr const char* kFilled = "qbNameFilled";
};

template <class Base>
class CVQISListCtrlT : public Base {
public:
    CVQISListCtrlT(CISListCtrlOwnerI* owner, QWidget* parent) : Base(parent), m_owner(owner)
    {
        this->setItemDelegate(new CISNameEditDelegate(this));
    }

    void keyboardSearch(const QString& text) override
    {
        if (text.isEmpty() || !this->model())
            return;
        const bool goOn = m_typed.isValid() && m_typed.elapsed() < QApplication::keyboardInputInterval();
        m_search = goOn ? m_search + text : text;
        m_typed.start();
        const int current = this->currentIndex().isValid() ? this->currentIndex().row() : 0;
        // A new search starts after the current row; a longer one may stay on it.
        int start = goOn ? current : current + 1;
        if (start >= this->model()->rowCount())
            start = 0;
        const int row = m_owner->FindRowByName(m_search, start);
        if (row >= 0) {
            const QModelIndex found = this->model()->index(row, 0);
            this->setCurrentIndex(found);
            this->scrollTo(found);
        }
    }

    // Starts editing the row's name; false when it did not start.
    bool StartEdit(int row)
    {
        return this->model() && edit(this->model()->index(row, 0), QAbstractItemView::AllEditTriggers, nullptr)
               && this->state() == QAbstractItemView::EditingState;
    }

    // The width the rows on screen want in the column (what fitting it to its contents gives).
    int ContentWidth(int column) const { return this->sizeHintForColumn(column); }

    // Rows were put in anew (a folder opened, the list reloaded): the next click chooses.
    void reset() override
    {
        m_clickedRow = -1;
        m_slowClick = false;
        Base::reset();
    }

protected:
    bool edit(const QModelIndex& index, QAbstractItemView::EditTrigger trigger, QEvent* event) override
    {
        if (!index.isValid() || !m_owner->CanEditRow(index.row()))
            return false;
        if (trigger == QAbstractItemView::SelectedClicked && !m_slowClick)
            return false;
        const bool idle = this->state() != QAbstractItemView::EditingState;
        if (!Base::edit(this->model()->index(index.row(), 0), trigger, event))
            return false;
        if (idle && this->state() == QAbstractItemView::EditingState)
            m_owner->OnCtrlEditStarted(index.row());
        return true;
    }
    void contextMenuEvent(QContextMenuEvent* event) override { m_owner->OnCtrlContextMenu(this, event); }
    void keyPressEvent(QKeyEvent* event) override
    {
        if (this->state() == QAbstractItemView::EditingState) {
            // A key the editor did not take (Return, which also ends the edit) stops here.
            event->accept();
            return;
        }
        if (!m_owner->OnCtrlKeyDown(event))
            Base::keyPressEvent(event);
    }
    void mousePressEvent(QMouseEvent* event) override
    {
        const QModelIndex index = this->indexAt(event->position().toPoint());
        const int row = index.isValid() ? index.row() : -1;
        m_slowClick = row >= 0 && row == m_clickedRow && event->button() == Qt::LeftButton
                      && event->modifiers() == Qt::NoModifier;
        m_clickedRow = event->button() == Qt::LeftButton ? row : -1;
        m_owner->OnCtrlMousePress(this, event);
        Base::mousePressEvent(event);
    }
    void mouseDoubleClickEvent(QMouseEvent* event) override
    {
        const QModelIndex index = this->indexAt(event->position().toPoint());
        Base::mouseDoubleClickEvent(event);
        if (index.isValid())
            m_owner->OnCtrlDoubleClick(index);
    }
    void focusInEvent(QFocusEvent* event) override
    {
        m_owner->OnCtrlFocusIn();
        Base::focusInEvent(event);
    }
    bool viewportEvent(QEvent* event) override
    {
        if (event->type() == QEvent::ToolTip && m_owner->OnCtrlToolTip(this, static_cast<QHelpEvent*>(event)))
            return true;
        return Base::viewportEvent(event);
    }

private:
    CISListCtrlOwnerI* m_owner;
    // The row of the user's last left click (-1 after new rows), and whether the press now
    // under way is a second click on it.
    int m_clickedRow = -1;
    bool m_slowClick = false;
    QString m_search;
    QElapsedTimer m_typed;
};

} // namespace QBUI
