#pragma once
// Where the item trees take their pictures from: the icon of an item and the index of its
// overlay image. The list rows' overlay providers answer it; a tree made without one shows
// no icons and no overlays.

#include "model/item/CVQISI.h"
#include "uifw/tree/CGenUITreeI.h"

namespace QBUI {

class CISTreeIconSourceI {
public:
    virtual ~CISTreeIconSourceI() = default;
    // The small icon of the item; null for none. May throw CVQError.
    virtual CGenUITreeItemI::ImagePtr GetIcon(const CVQISPtr& item) = 0;
    // The overlay image index of the item, 0 for none. May throw CVQError.
    virtual int GetOverlay(const CVQISPtr& item) = 0;
};

} // namespace QBUI
