#include "views/nav/startup/NavViewStartup.h"

#include "app/shell/views/VQAppViewFactories.h"
#include "views/nav/views/CAppViewFactoryDetailImpl.h"
#include "views/nav/views/CAppViewItemNotesImpl.h"
#include "views/nav/views/CAppViewItemPreviewImpl.h"
#include "views/nav/views/CAppViewScanLogImpl.h"

namespace QBUI {

// The detail views; the catalogue tree and overview join here.
void RegisterNavViewFactories()
{
    InstallAppViewFactory(kAppViewScanLog,
                          [] { return std::make_shared<CAppViewFactoryDetailImpl<CAppViewScanLogImpl>>(); });
    InstallAppViewFactory(kAppViewItemNotes,
                          [] { return std::make_shared<CAppViewFactoryDetailImpl<CAppViewItemNotesImpl>>(); });
    InstallAppViewFactory(kAppViewItemPreview,
                          [] { return std::make_shared<CAppViewFactoryDetailImpl<CAppViewItemPreviewImpl>>(); });
}

// No seam of the library exists yet: the catalogue tree's selection (2102) joins here
// with its view.
void FillNavViewSeams(CMainFrame&) {}

} // namespace QBUI
