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
class QModelIndex;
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

protected:
    // The tooltip of the row near the screen point; hidden for no row (-1), a row whose item
    // cannot be loaded, and without a tooltip generator.
    void ShowRowTip(int row, const QPoint& screenPoint);
    // The left button goes to the UI callback, the right one to the view.
    void OnControlMousePress(QMouseEvent* event);
    // The text typed in the control's open editor of the index (an item editor's user
    // property: a line edit's text); false when no editor is open there.
    static bool GetEditorText(const QAbstractItemView& control, const QModelIndex& index, std::wstring& text);

    CRKAppViewUICallbackI* m_ui;
    CISListViewCallbackI* m_view;
    std::shared_ptr<CISTooltipTextGenerator> m_tips;
    CISListDataAccessPtr m_rows;
    bool m_attached = false;
    CISRowTooltipWnd* m_tip;
};

} // namespace QBUI
