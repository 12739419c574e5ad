#pragma once
// The creator of the origins of one kind: from a stored record and from a path.

#include "model/origins/CVQInfOriginI.h"

#include <cstddef>
#include <memory>
#include <string>

class CVQInfOriginTypeFactoryI {
public:
    virtual ~CVQInfOriginTypeFactoryI() = default;
    virtual LONG GetKind() const = 0;
    // A new origin of the kind loaded from the buffer form; a refused record throws
    // CVQError E_FAIL.
    virtual CVQInfOriginPtr CreateFromBuffer(const BYTE* buffer, std::size_t size) const = 0;
    // A new origin of the volume that holds path; null when the kind makes none for it.
    // A volume that cannot be read throws CVQError.
    virtual CVQInfOriginPtr CreateFromPath(const std::wstring& path) const = 0;
};

using CVQInfOriginTypeFactoryPtr = std::shared_ptr<CVQInfOriginTypeFactoryI>;
