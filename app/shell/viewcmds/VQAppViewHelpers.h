#pragma once
// Finding, showing and making application views through the view manager, for the
// commands, the main frame and the views that bring views up. GUI thread only.

#include "uifw/views/CAppViewI.h"

#include <memory>

class CVQCatalog;

namespace RKUIMFC {
class CAppViewManager;
}

namespace QBUI {

// The view with the view id; empty when there is none.
RKUIMFC::CAppViewPtr FindAppViewByID(const RKUIMFC::CAppViewManager& manager, int viewId);
// The front view of the kind (the one activated last); empty when there is none.
RKUIMFC::CAppViewPtr FindAppViewByKind(const RKUIMFC::CAppViewManager& manager, int kind);
// The view becomes the manager's active view, is shown in its container and, with focus,
// its window takes the keyboard focus.
void ActivateAppView(RKUIMFC::CAppViewManager& manager, const RKUIMFC::CAppViewPtr& view, bool focus);
// Whether the manager's active view is the view (by id); false without an active view or
// with an empty view.
bool IsCurrentAppView(const RKUIMFC::CAppViewManager& manager, const RKUIMFC::CAppViewPtr& view);
// A new view of the kind in the tabbed state with the view id (0 draws one), bound to the
// open catalogue when it takes part in it. The internal error when it cannot be made; a
// view whose binding fails is closed again and the binding's error thrown.
RKUIMFC::CAppViewPtr CreateAppView(RKUIMFC::CAppViewManager& manager, int kind, int viewId);
// A new view of the kind in the tabbed state with a fresh id, bound to the catalogue when it
// takes part in the open catalogue (none: left unbound): true with the view and, when
// asked, its id. False, the outputs untouched, when it cannot be made or its binding fails
// (that view is closed again). Never throws.
bool CreateAppView(RKUIMFC::CAppViewManager& manager, const std::shared_ptr<CVQCatalog>& catalog, int kind,
                   RKUIMFC::CAppViewPtr& view, int* viewId = nullptr);
// The front view of the kind, else a new one (CreateAppView); activated with the focus.
RKUIMFC::CAppViewPtr ShowAppViewByKind(RKUIMFC::CAppViewManager& manager, int kind, int viewId);

} // namespace QBUI
