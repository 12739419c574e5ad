#pragma once
// The pool of scan spaces, keyed by name and version.

#include "model/coreobjects/CVQCoreObjectsVersionedPoolImpl.h"
#include "model/coreobjects/CVQISPDSpaceI.h"

#include <string>

class CVQCoreObjectsPoolISPDSpaceImpl : public CVQCoreObjectsVersionedPoolImpl<CVQISPDSpaceI> {
public:
    // The first space in key order (name, then version) whose accessor name is the code
    // (case-sensitive): S_OK with it; E_FAIL when no space has it.
    HRESULT FindByAccessorName(const std::wstring& accessorName, CVQISPDSpacePtr& space) const;
};
