#pragma once
// One display of a list view's rows (list, report, thumbnails): a child widget that the view
// drives only through these operations. Rows are the row source's rows; a position cookie is
// a selected row + 1, 0 for none. A display that has no use for an operation does nothing.

#include "core/archive/CVQCADataReadI.h"
#include "core/archive/CVQCADataWriteI.h"
#include "views/list/rows/CISListDataAccessI.h"

#include <QPoint>
#include <QString>
#include <QWidget>

#include <string>

class QToolBar;

namespace QBUI {

// View-mode commands: large icons, list, details, thumbnails, report.
inline constexpr UINT kViewModeIcons = 232;
inline constexpr UINT kViewModeList = 233;
inline constexpr UINT kViewModeDetails = 234;
inline constexpr UINT kViewModeThumbnails = 235;
inline constexpr UINT kViewModeReport = 236;

class CVQISListCtrlWrapperBase : public QWidget {
public:
    using QWidget::QWidget;

    virtual HRESULT AttachDataAccess(const CISListDataAccessPtr& rows) = 0;
    virtual void DetachDataAccess() = 0;
    virtual bool GetFocusedItem(SISKey& key) = 0;
    virtual int GetFirstSelectedPosition() = 0;
    virtual bool GetNextSelectedItem(int& position, SISKey& key) = 0;
    virtual unsigned GetSelectedCount() = 0;
    virtual bool GetFirstSelectedRow(int& row) = 0;
    virtual bool GetItemKeyAt(int row, SISKey& key) = 0;
    virtual void ClearSelection() = 0;
    virtual void EnsureVisible(const SISKey& key) = 0;
    virtual void SelectAll() = 0;
    virtual void Reload() = 0;
    virtual void UpdateSortIndicator() = 0;
    virtual void SetItemSelFocus(const SISKey& key, bool focus, bool select) = 0;
    virtual void SetDropHighlight(const SISKey& key, bool on) = 0;
    virtual bool EditLabel(const SISKey& key) = 0;
    // A name being typed in place: its item (the row's item when the editing began) and what
    // the editor holds.
    struct SNameTyped {
        SISKey key;
        QString text;
        int cursor = 0;
        int selectionStart = -1;
        int selectionLength = 0;
    };
    // The item whose name is being edited in place and the text typed in its editor so far;
    // false while no name is being edited.
    virtual bool GetItemBeingRenamed(SISKey&, std::wstring&) { return false; }
    // Closes the open name editor without applying its text, as Esc closes it, and tells what
    // it held; false when none is open. The rows can then be read again or reordered under it.
    virtual bool TakeNameTyped(SNameTyped&) { return false; }
    // Opens the editor of a name taken again, on the row its item has now, with the text,
    // cursor and selection it had. A name whose item is no longer among the rows goes to the
    // rename as Return hands it (the catalogue says why it refuses), never dropped unsaid.
    virtual void ResumeNameTyped(const SNameTyped&) {}
    // The row under a point of the display's control (viewport coordinates).
    virtual bool HitTest(const QPoint& point, SISKey& key) = 0;
    virtual QWidget* GetControl() = 0;
    virtual bool GetColumnID(int index, int& columnId) = 0;
    virtual void ShowColumnsMenu(const QPoint& screenPoint) = 0;
    virtual void OnColumnShown(int tableIndex, bool shown) = 0;
    virtual void UpdateAndRedraw() = 0;
    virtual UINT GetViewMode() = 0;
    virtual void SetViewMode(UINT command) = 0;
    // The display's columns as the column manager's layout block (kept with the view in the
    // layout file); a display without columns of its own writes and reads none.
    virtual void SaveColumnLayout(CVQCADataWriteI&) {}
    virtual void LoadColumnLayout(CVQCADataReadI&) {}
    virtual void AddViewBarControls(QToolBar&) {}
    virtual void ExecuteCommand(UINT) {}
    virtual void UpdateCommandUI(UINT, bool&, bool&) {}
};

} // namespace QBUI
