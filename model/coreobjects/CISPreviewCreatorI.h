#pragma once
// The core-object interface of a preview creator.
// Its own operations are declared with the subsystem that implements it; the item
// model keeps these objects in their pool and finds them by name.

#include "model/coreobjects/CVQCoreObjectI.h"

#include <memory>

namespace VQISPreview {

class CISPreviewCreatorI : public CVQCoreObjectI {
};

using CISPreviewCreatorPtr = std::shared_ptr<CISPreviewCreatorI>;

} // namespace VQISPreview
