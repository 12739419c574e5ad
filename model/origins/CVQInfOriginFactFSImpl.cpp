/*
 * Makes file-system origins, either by loading a stored record or by testing the drive that holds
 * a path and then reading its volume.
 */
#include "model/origins/CVQInfOriginFactFSImpl.h"

#include "model/origins/CVQInfOriginFSImpl.h"
#include "model/origins/OriginPaths.h"
#include "model/origins/internal/InfOriginFactoryHelpers.h"

LONG CVQInfOriginFactFSImpl::GetKind() const { return kInfOriginFS; }

CVQInfOriginPtr CVQInfOriginFactFSImpl::CreateFromBuffer(const BYTE* buffer, std::size_t size) const
{
    return infoorigin::LoadOrigin<CVQInfOriginFSImpl>(buffer, size);
}

CVQInfOriginPtr CVQInfOriginFactFSImpl::CreateFromPath(const std::wstring& path) const
{
    CVQVolumeServicePtr service = GetVolumeService();
    std::wstring root;
    // The order matters: the first test fills root, and the short circuit keeps the media test
    // from running on a root that was not found.
    if (!infoorigin::RootOfPathExists(path, *service, root) || !service->IsMediaPresent(root))
        return nullptr;
    SOriginSource source = ReadOriginSource(path);
    return std::make_shared<CVQInfOriginFSImpl>(source.serial, service->GetDriveKind(source.root),
                                                std::move(source.rootPath), std::move(source.label));
}
