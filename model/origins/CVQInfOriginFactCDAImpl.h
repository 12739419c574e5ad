#pragma once
// The origin creator of audio CDs (kind 23): built when the root exists.

#include "model/origins/CVQInfOriginTypeFactoryI.h"

class CVQInfOriginFactCDAImpl : public CVQInfOriginTypeFactoryI {
public:
    LONG GetKind() const override;
    CVQInfOriginPtr CreateFromBuffer(const BYTE* buffer, std::size_t size) const override;
    CVQInfOriginPtr CreateFromPath(const std::wstring& path) const override;
};
