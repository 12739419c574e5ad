#pragma once
// Views shown in auto-hidden docking panes (the search form hides its pane on Escape).

#include "uifw/views/CAppViewManager.h"
#include "uifw/views/CDockPaneI.h"

namespace RKUIMFC {

// Whether the pane, or a container above it, is the auto-hide panel; false for none.
bool IsInAutoHidePanel(CDockPaneI* pane);
// Hides the view's pane when it lies in the auto-hide panel and answers true; false when
// there is no dock container, no pane of the view, or the pane is not auto-hidden.
bool HideAutoHiddenPane(CAppViewManager& manager, int viewId);

} // namespace RKUIMFC
