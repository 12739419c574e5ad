#include "views/list/startup/ListViewStartup.h"

namespace QBUI {

// The folder, bookmark-folder and search-results lists join here when they land.
void RegisterListViewFactories() {}

// The item views' seams (select, locate, list folder) and the search results join here
// with the lists.
void FillListViewSeams(CMainFrame&) {}

} // namespace QBUI
