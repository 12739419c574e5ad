#pragma once
// The origin of an audio CD (kind 23): a file-system origin under its own kind; its clone
// at the drive root is a file-system origin.

#include "model/origins/CVQInfOriginFSImpl.h"

class CVQInfOriginCDAImpl : public CVQInfOriginFSImpl {
public:
    using CVQInfOriginFSImpl::CVQInfOriginFSImpl;
    LONG GetKind() const override { return kInfOriginCDA; }
};
