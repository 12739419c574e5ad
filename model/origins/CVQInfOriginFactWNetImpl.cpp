/*
 * Makes network-share origins from a stored record or from a path, with no test of the root
 * beforehand.
 */
#include "model/origins/CVQInfOriginFactWNetImpl.h"

#include "model/origins/CVQInfOriginWNetImpl.h"
#include "model/origins/OriginPaths.h"
#include "model/origins/internal/InfOriginFactoryHelpers.h"

LONG CVQInfOriginFactWNetImpl::GetKind() const { return kInfOriginWNet; }

CVQInfOriginPtr CVQInfOriginFactWNetImpl::CreateFromBuffer(const BYTE* buffer, std::size_t size) const
{
    return infoorigin::LoadOrigin<CVQInfOriginWNetImpl>(buffer, size);
}

CVQInfOriginPtr CVQInfOriginFactWNetImpl::CreateFromPath(const std::wstring& path) const
{
    CVQVolumeServicePtr service = GetVolumeService();
    // With no test first, a path without a mount point or an unreadable volume shows up as the
    // CVQError thrown here, not as null.
    SOriginSource source = ReadOriginSource(path);
    return std::make_shared<CVQInfOriginWNetImpl>(source.serial, service->GetSystemDriveType(source.root),
                                                  std::move(source.rootPath), std::move(source.label));
}
