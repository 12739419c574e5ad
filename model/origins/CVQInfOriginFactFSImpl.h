#pragma once
// The origin creator of local, removable and optical volumes (kind 21): only for a drive that holds media and a root that exists.

#include "model/origins/CVQInfOriginTypeFactoryI.h"

class CVQInfOriginFactFSImpl : public CVQInfOriginTypeFactoryI {
public:
    LONG GetKind() const override;
    CVQInfOriginPtr CreateFromBuffer(const BYTE* buffer, std::size_t size) const override;
    CVQInfOriginPtr CreateFromPath(const std::wstring& path) const override;
};
