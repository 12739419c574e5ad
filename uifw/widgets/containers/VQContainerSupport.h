#pragma once
// What the tab and dock containers share: a view's icon, its record in the manager, whether
// it can switch to a state, and their command tables.

#include "core/uicontext/CVQCommandI.h"
#include "uifw/views/CAppViewManager.h"

#include <QIcon>

#include <map>

namespace RKUIMFC {

// The small icon of the common resources with that id; a null icon for 0 or an image that
// cannot be loaded.
QIcon LoadViewIcon(UINT iconId);
// The open view with the id; none is an internal error (VQVerify).
CAppViewPtr ViewOrThrow(const CAppViewManager& manager, int viewId);
// Whether the view offers the state among those it can switch to.
bool CanSwitchTo(const CAppViewPtr& view, int state);
// Looks the id up in a container's commands.
bool FindCommandIn(const std::map<UINT, CVQCommandPtr>& commands, UINT id, CVQCommandPtr& command);

} // namespace RKUIMFC
