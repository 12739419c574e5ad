#pragma once
// The origin creator of network shares (kind 22): always built; the drive kind is the system drive type.

#include "model/origins/CVQInfOriginTypeFactoryI.h"

class CVQInfOriginFactWNetImpl : public CVQInfOriginTypeFactoryI {
public:
    LONG GetKind() const override;
    CVQInfOriginPtr CreateFromBuffer(const BYTE* buffer, std::size_t size) const override;
    CVQInfOriginPtr CreateFromPath(const std::wstring& path) const override;
};
