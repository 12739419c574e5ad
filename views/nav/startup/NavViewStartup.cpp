#include "views/nav/startup/NavViewStartup.h"

namespace QBUI {

// No view of the library exists yet: the catalogue tree, overview, properties, notes and
// preview views join here.
void RegisterNavViewFactories() {}

// No seam of the library exists yet: the catalogue tree's selection (2102) joins here
// with its view.
void FillNavViewSeams(CMainFrame&) {}

} // namespace QBUI
