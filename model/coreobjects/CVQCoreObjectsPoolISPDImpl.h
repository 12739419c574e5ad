#pragma once
// The pool of item-kind drivers, keyed by name and version: the catalogue finds the
// drivers of stored items by name (and version), the scan spaces the driver of a file.

#include "model/coreobjects/CVQCoreObjectsVersionedPoolImpl.h"
#include "model/item/CVQISPDI.h"

#include <string>

class CVQCoreObjectsPoolISPDImpl : public CVQCoreObjectsVersionedPoolImpl<CVQISPDI> {
public:
    // The first driver in registration order whose file test accepts the name and that
    // has no second test or passes it too: S_OK with it; E_FAIL when none does.
    HRESULT FindForFile(const std::wstring& fileName, CVQISPDPtr& driver) const;
};
