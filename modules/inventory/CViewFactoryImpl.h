#pragma once
// The factory of the inventory view (kind 11): the inventory view model, controller and view
// (CLendingViewFactory); no view for a catalogue without an inventory module.

#include "modules/common/CLendingViewFactory.h"
#include "modules/inventory/CCmdCtrlInventory.h"
#include "modules/inventory/CViewImpl.h"
#include "modules/inventory/CViewModelImpl.h"

namespace QBUI::Inventory {

class CViewFactoryImpl : public CLendingViewFactory<CViewModelImpl, CCmdCtrlInventory, CViewImpl> {
public:
    using CLendingViewFactory::CLendingViewFactory;
};

} // namespace QBUI::Inventory
