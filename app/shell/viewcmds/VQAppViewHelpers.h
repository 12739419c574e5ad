#pragma once
// Finding, showing and making application views through the view manager, for the
// commands that bring views up. GUI thread only.

#include "uifw/views/CAppViewI.h"

namespace RKUIMFC {
class CAppViewManager;
}

namespace QBUI {

// The front view of the kind (the one activated last); empty when there is none.
RKUIMFC::CAppViewPtr FindAppViewByKind(const RKUIMFC::CAppViewManager& manager, int kind);
// The view becomes the manager's active view, is shown in its container and, with focus,
// its window takes the keyboard focus.
void ActivateAppView(RKUIMFC::CAppViewManager& manager, const RKUIMFC::CAppViewPtr& view, bool focus);
// A new view of the kind in the tabbed state with the view id (0 draws one), bound to the
// open catalogue when it takes part in it. The internal error when it cannot be made.
RKUIMFC::CAppViewPtr CreateAppView(RKUIMFC::CAppViewManager& manager, int kind, int viewId);
// The front view of the kind, else a new one (CreateAppView); activated with the focus.
RKUIMFC::CAppViewPtr ShowAppViewByKind(RKUIMFC::CAppViewManager& manager, int kind, int viewId);

} // namespace QBUI
