#pragma once
// The pool of scan services, in registration order (the order in which a scan runs them).

#include "model/coreobjects/CVQCoreObjectsListPoolImpl.h"
#include "model/coreobjects/CVQScanSvcI.h"

class CVQCoreObjectsPoolScanSvcImpl : public CVQCoreObjectsListPoolImpl<CVQScanSvcI> {
};
