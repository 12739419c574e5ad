/*
 * Hands the inventory's column, preset and cell tables to the shared rows pane, which does the
 * listing, and adds a host and viewport so that the pane can take a controller of its own.
 */
#include "modules/inventory/CViewItemListImpl.h"

#include "uifw/widgets/host/CWidgetHostWnd.h"

namespace QBUI::Inventory {

CViewItemListImpl::CViewItemListImpl(std::shared_ptr<CViewModelI> viewModel, CAppThemeInfoBase* theme,
                                     QWidget* parent)
    : CLendingRowsPane(std::move(viewModel), kInventoryColumns, kInventoryPreset, kInventoryColumnCells, theme, parent)
{
    m_host = std::make_unique<QBUI::CWidgetHostWnd>(this, false);
    m_host->SetViewport(&m_viewport);
}

// The body runs before the members go, so the controller is released while its viewport and host
// are still whole.
CViewItemListImpl::~CViewItemListImpl() { m_viewport.SetController(nullptr); }

CHostWndI* CViewItemListImpl::Host() const { return m_host.get(); }

} // namespace QBUI::Inventory
