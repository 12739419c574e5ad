#pragma once
// What the containers show of a view beside its window: the icon of its image id.

#include "platform/win/WinTypes.h"

#include <QIcon>

namespace RKUIMFC {

// The small icon of the common resources with that id; a null icon for 0 or an image that
// cannot be loaded.
QIcon LoadViewIcon(UINT iconId);

} // namespace RKUIMFC
