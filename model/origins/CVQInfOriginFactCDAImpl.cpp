/*
 * Makes audio-CD origins from a stored record or from a path; a path must pass an existence test
 * on its drive root before the volume is read.
 */
#include "model/origins/CVQInfOriginFactCDAImpl.h"

#include "model/origins/CVQInfOriginCDAImpl.h"
#include "model/origins/OriginPaths.h"
#include "model/origins/internal/InfOriginFactoryHelpers.h"

LONG CVQInfOriginFactCDAImpl::GetKind() const { return kInfOriginCDA; }

CVQInfOriginPtr CVQInfOriginFactCDAImpl::CreateFromBuffer(const BYTE* buffer, std::size_t size) const
{
    return infoorigin::LoadOrigin<CVQInfOriginCDAImpl>(buffer, size);
}

CVQInfOriginPtr CVQInfOriginFactCDAImpl::CreateFromPath(const std::wstring& path) const
{
    CVQVolumeServicePtr service = GetVolumeService();
    std::wstring root;
    // Only the root is tested here, not the media. The null becomes E_FAIL in
    // CVQInfOriginFactory::CreateForPath.
    if (!infoorigin::RootOfPathExists(path, *service, root))
        return nullptr;
    SOriginSource source = ReadOriginSource(path);
    return std::make_shared<CVQInfOriginCDAImpl>(source.serial, service->GetDriveKind(source.root),
                                                 std::move(source.rootPath), std::move(source.label));
}
