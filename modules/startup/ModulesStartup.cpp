#include "modules/startup/ModulesStartup.h"

#include "app/shell/views/VQAppViewFactories.h"
#include "modules/inventory/CViewFactoryImpl.h"
#include "modules/itemprops/CAppViewFactoryISPropsImpl.h"
#include "modules/persons/CViewFactoryImpl.h"

namespace QBUI {

// The item-properties, inventory and persons views.
void RegisterModuleViewFactories()
{
    InstallAppViewFactory(kAppViewISProps, [] { return std::make_shared<CAppViewFactoryISPropsImpl>(); });
    InstallAppViewFactory(kAppViewInventory, [] { return std::make_shared<Inventory::CViewFactoryImpl>(); });
    InstallAppViewFactory(kAppViewPersons, [] { return std::make_shared<Persons::CViewFactoryImpl>(); });
}

// No seam of the modules exists yet.
void FillModuleSeams(CMainFrame&) {}

} // namespace QBUI
