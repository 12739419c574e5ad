#pragma once
// What the three displays of a list view share: the view and UI callbacks that own them, the
// row source while one is attached, the row tooltip window, and what a tooltip request on a
// row and a mouse button going down in the control do.

#include "app/itemtext/CISTooltipTextGenerator.h"
#include "uifw/tree/CRKAppViewUICallbackI.h"
#include "views/list/displays/CISListViewCallbackI.h"
#include "views/list/displays/CVQISListCtrlWrapperBase.h"

#include <memory>
#include <string>

class QAbstractItemView;
class QLineEdit;
class QMouseEvent;

namespace QBUI {

class CISRowTooltipWnd;

class CVQISListCtrlWrapperRowsBase : public CVQISListCtrlWrapperBase {
public:
    // The callbacks are not owned and must outlive the display (the view is required); tips
    // may be empty (no tooltips).
    CVQISListCtrlWrapperRowsBase(CRKAppViewUICallbackI* ui, CISListViewCallbackI* view,
                                 std::shared_ptr<CISTooltipTextGenerator> tips, QWidget* parent);

    CISRowTooltipWnd* GetTooltipWnd() const { return m_tip; }

    // The name editor of the control that edits names (see NameControl): its item and text.
    bool GetItemBeingRenamed(SISKey& key, std::wstring& text) override;
    bool TakeNameTyped(SNameTyped& typed) override;
    void ResumeNameTyped(const SNameTyped& typed) override;

protected:
    // The tooltip of the row near the screen point; hidden for no row (-1), a row whose item
    // cannot be loaded, and without a tooltip generator.
    void ShowRowTip(int row, const QPoint& screenPoint);
    // The left button goes to the UI callback, the right one to the view.
    void OnControlMousePress(QMouseEvent* event);
    // The control whose rows' names are edited in place; its editor opens on the name cell of
    // its current row.
    virtual QAbstractItemView* NameControl() const = 0;
    // The open name editor; null when none is open.
    QLineEdit* NameEditor() const;
    // For the destructor of a display: an open name editor applies nothing when it goes (its
    // display and view are going).
    void DetachNameEditor();

    CRKAppViewUICallbackI* m_ui;
    CISListViewCallbackI* m_view;
    std::shared_ptr<CISTooltipTextGenerator> m_tips;
    CISListDataAccessPtr m_rows;
    bool m_attached = false;
    CISRowTooltipWnd* m_tip;
    // The item whose name editing began last: the item of the open name editor, whatever
    // became of its row since.
    SISKey m_editKey;
};

} // namespace QBUI
