#pragma once
// The list pane of the inventory view: one report record per row of the view model, with the
// five cells of the inventory columns. Filled once, when the view is placed. The pane is a
// window of the MVC kit: its viewport takes a clone of the view's controller.

#include "modules/common/CLendingRowsPane.h"
#include "modules/inventory/CViewModelI.h"
#include "modules/inventory/InventoryColumns.h"
#include "uifw/mvc/CMFCViewport.h"

#include <memory>

namespace QBUI {
class CWidgetHostWnd;
}

namespace QBUI::Inventory {

using CReportRecordInventoryList = CLendingReportRecord<CUIInventoryItem>;

class CViewItemListImpl : public CLendingRowsPane<CUIInventoryItem, CViewModelI> {
public:
    CViewItemListImpl(std::shared_ptr<CViewModelI> viewModel, CAppThemeInfoBase* theme, QWidget* parent);
    ~CViewItemListImpl() override;

    RKMVC::CMFCViewport& Viewport() { return m_viewport; }
    CHostWndI* Host() const;

private:
    RKMVC::CMFCViewport m_viewport;
    std::unique_ptr<QBUI::CWidgetHostWnd> m_host;
};

} // namespace QBUI::Inventory
