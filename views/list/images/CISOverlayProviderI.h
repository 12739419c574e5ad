#pragma once
// A reason to draw a small picture over an item's icon (the item has a note, ...): whether it
// applies to an item, and the picture.

#include "core/resources/VQResources.h"
#include "model/item/CVQISI.h"

#include <memory>

namespace QBUI {

class CISOverlayProviderI {
public:
    virtual ~CISOverlayProviderI() = default;
    virtual bool AppliesTo(const CVQISPtr& item) = 0;
    virtual std::shared_ptr<const SResImage> GetOverlayIcon() = 0;
};

using CISOverlayProviderPtr = std::shared_ptr<CISOverlayProviderI>;

} // namespace QBUI
