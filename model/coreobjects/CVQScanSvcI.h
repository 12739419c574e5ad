#pragma once
// The core-object interface of a scan service (checksums, descriptions, previews, full-text entries, audio-CD titles).
// Its own operations are declared with the subsystem that implements it; the item
// model keeps these objects in their pool and finds them by name.

#include "model/coreobjects/CVQCoreObjectI.h"

#include <memory>

class CVQScanSvcI : public CVQCoreObjectI {
};

using CVQScanSvcPtr = std::shared_ptr<CVQScanSvcI>;
