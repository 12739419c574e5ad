#pragma once
// The pool of scan spaces, keyed by name and version.

#include "model/coreobjects/CVQCoreObjectsVersionedPoolImpl.h"
#include "model/coreobjects/CVQISPDSpaceI.h"

class CVQCoreObjectsPoolISPDSpaceImpl : public CVQCoreObjectsVersionedPoolImpl<CVQISPDSpaceI> {
};
