#include "modules/startup/ModulesStartup.h"

#include "app/shell/views/VQAppViewFactories.h"
#include "modules/itemprops/CAppViewFactoryISPropsImpl.h"

namespace QBUI {

// The item-properties view; the inventory and persons views join here.
void RegisterModuleViewFactories()
{
    InstallAppViewFactory(kAppViewISProps, [] { return std::make_shared<CAppViewFactoryISPropsImpl>(); });
}

// No seam of the modules exists yet.
void FillModuleSeams(CMainFrame&) {}

} // namespace QBUI
