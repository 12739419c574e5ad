/*
 * Answers the origins' questions about drives by passing them on to the machine's drive device,
 * core's free functions and the platform's volume reader, keeping no state of its own.
 */
#include "model/origins/CVQVolumeServiceSystemImpl.h"

#include "core/drives/VQDriveHelpers.h"
#include "platform/drives/VolumeInfo.h"

bool CVQVolumeServiceSystemImpl::GetRootOf(const std::wstring& path, std::wstring& root)
{
    return GetMachineDriveDevice().GetRootOf(path, root);
}

bool CVQVolumeServiceSystemImpl::ReadVolumeInfo(const std::wstring& root, SVolumeInfo& info)
{
    qbdrv::SVolumeInfo volume;
    // info is written only after the read succeeds, so a failure leaves the caller's values alone.
    if (!qbdrv::ReadVolumeInfoForRoot(root, volume))
        return false;
    info.label = volume.label;
    // File systems that Windows cannot read keep no serial of its kind.
    info.serial = volume.serialKnown ? volume.serial : 0;
    return true;
}

DWORD CVQVolumeServiceSystemImpl::GetDriveKind(const std::wstring& root)
{
    // The leading :: picks the free function; without it the name would find this method, which
    // would call itself without end.
    return ::GetDriveKind(root);
}

UINT CVQVolumeServiceSystemImpl::GetSystemDriveType(const std::wstring& root)
{
    return GetMachineDriveDevice().GetSystemDriveType(root);
}

bool CVQVolumeServiceSystemImpl::IsMediaPresent(const std::wstring& root)
{
    return ::IsMediaPresent(root);
}

void CVQVolumeServiceSystemImpl::GetLogicalDriveList(bool onlyOfOneType, UINT driveType,
                                                     std::vector<std::wstring>& roots)
{
    ::GetLogicalDriveList(onlyOfOneType, driveType, roots);
}
