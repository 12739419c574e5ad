#pragma once
// The overlay manager of the item views: one notes overlay (the application's item-notes
// model must be in the model list), bound to the image list and stored in the holder in
// place of the one it held. The internal error when the notes model is missing.

#include "uifw/tree/CGenTreeCtrlBase.h"
#include "views/list/images/CISOverlayManager.h"

namespace QBUI {

void CreateISOverlayManager(CIndexedImageList& images, CISOverlayManagerPtr& holder);
// The same over a generic tree's image list.
void CreateISOverlayManager(CGenTreeCtrlOverlaysI& tree, CISOverlayManagerPtr& holder);

} // namespace QBUI
