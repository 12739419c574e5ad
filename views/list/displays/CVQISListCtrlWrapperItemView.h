#pragma once
// The displays shown by item views (the list display's list and tree, the thumbnails' list):
// selection queries walk the control's selection model; the context menu, keys, mouse,
// double-click, focus, tooltips, rename and the search by typed name of the control go to the
// owning view through the row source. While the rows are hidden (AreRowsHidden: a reload
// pending) no row is selected, focused, renamed, opened or shown in a tooltip.

#include "views/list/displays/CVQISListCtrl.h"
#include "views/list/displays/CVQISListCtrlWrapperRowsBase.h"

namespace QBUI {

class CVQISListCtrlWrapperItemView : public CVQISListCtrlWrapperRowsBase, public CISListCtrlOwnerI {
public:
    using CVQISListCtrlWrapperRowsBase::CVQISListCtrlWrapperRowsBase;

    bool GetItemKeyAt(int row, SISKey& key) override;
    bool GetFocusedItem(SISKey& key) override;
    int GetFirstSelectedPosition() override;
    bool GetNextSelectedItem(int& position, SISKey& key) override;
    unsigned GetSelectedCount() override;
    bool GetFirstSelectedRow(int& row) override;
    void ClearSelection() override;
    void SelectAll() override;
    void SetItemSelFocus(const SISKey& key, bool focus, bool select) override;
    void EnsureVisible(const SISKey& key) override;
    bool HitTest(const QPoint& point, SISKey& key) override;
    QWidget* GetControl() override { return ActiveControl(); }

    int FindRowByName(const QString& text, int start) override;

protected:
    // The control shown now.
    virtual QAbstractItemView* ActiveControl() const = 0;
    virtual bool AreRowsHidden() const { return false; }

    void OnCtrlContextMenu(QAbstractItemView* ctrl, QContextMenuEvent* event) override;
    bool OnCtrlKeyDown(QKeyEvent* event) override;
    void OnCtrlMousePress(QAbstractItemView* ctrl, QMouseEvent* event) override;
    void OnCtrlDoubleClick(const QModelIndex& index) override;
    void OnCtrlFocusIn() override;
    bool OnCtrlToolTip(QAbstractItemView* ctrl, QHelpEvent* event) override;
    bool CanEditRow(int row) override;
    void OnCtrlEditStarted(int row) override;
    // The shown control edits the name of its current row (F2, a slow click, the rename
    // command on the focused item).
    QAbstractItemView* NameControl() const override { return ActiveControl(); }
    // The item a name committed in the row's editor is for: the item of the row when its
    // editing began (the rows may have been read again since, as while a walk stops); without
    // an open editor the row's item.
    bool GetEditedItem(int row, SISKey& key);
    void focusInEvent(QFocusEvent* event) override;

private:
    // The first selected row after the row (-1: from the start); -1 for none.
    int NextSelectedRow(int after) const;
    QItemSelectionModel* Selection() const { return ActiveControl()->selectionModel(); }
};

} // namespace QBUI
