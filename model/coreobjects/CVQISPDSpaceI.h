#pragma once
// The core-object interface of a scan space (file system, network, audio CD, 7z archive, CHM file).
// Its own operations are declared with the subsystem that implements it; the item
// model keeps these objects in their pool and finds them by name.

#include "model/coreobjects/CVQCoreObjectI.h"

#include <memory>

class CVQISPDSpaceI : public CVQCoreObjectI {
};

using CVQISPDSpacePtr = std::shared_ptr<CVQISPDSpaceI>;
