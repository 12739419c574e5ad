#include "modules/startup/ModulesStartup.h"

namespace QBUI {

// No view of the modules exists yet: the item-properties, inventory and persons views
// join here.
void RegisterModuleViewFactories() {}

// No seam of the modules exists yet.
void FillModuleSeams(CMainFrame&) {}

} // namespace QBUI
