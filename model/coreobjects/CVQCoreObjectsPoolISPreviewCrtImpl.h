#pragma once
// The pool of preview creators, in registration order.

#include "model/coreobjects/CVQCoreObjectsListPoolImpl.h"
#include "model/coreobjects/CISPreviewCreatorI.h"

namespace VQISPreview {

class CVQCoreObjectsPoolISPreviewCrtImpl : public CVQCoreObjectsListPoolImpl<CISPreviewCreatorI> {
};

} // namespace VQISPreview
