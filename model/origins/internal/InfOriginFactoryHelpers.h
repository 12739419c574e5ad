#pragma once
// What the three origin creators share.

#include "model/origins/CVQInfOriginI.h"
#include "model/origins/CVQVolumeServiceI.h"

#include "core/archive/VQArchive.h"
#include "core/errors/VQError.h"
#include "core/files/VQPathHelpers.h"

#include <memory>

namespace infoorigin {

// A refused record throws CVQError E_FAIL.
template <typename TOrigin>
CVQInfOriginPtr LoadOrigin(const BYTE* buffer, std::size_t size)
{
    auto origin = std::make_shared<TOrigin>();
    VQVerify(buffer && LoadBufSerializable(*origin, buffer, size));
    return origin;
}

// The drive root of path, when a mount point holds it and the root exists.
inline bool RootOfPathExists(const std::wstring& path, CVQVolumeServiceI& service, std::wstring& root)
{
    return service.GetRootOf(path, root) && PathExistsEx(root);
}

} // namespace infoorigin
