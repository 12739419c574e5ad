/*
 * Holds the one volume service of the process and hands it out as a shared pointer.
 */
#include "model/origins/CVQVolumeServiceI.h"

#include "model/origins/CVQVolumeServiceSystemImpl.h"

#include "core/errors/CVQInstalledObject.h"

namespace {

CVQInstalledObject<CVQVolumeServiceI>& InstalledVolumeService()
{
    static auto* service = new CVQInstalledObject<CVQVolumeServiceI>; // never destroyed: usable during exit
    return *service;
}

} // namespace

void SetVolumeService(const CVQVolumeServicePtr& service) { InstalledVolumeService().Set(service); }

CVQVolumeServicePtr GetVolumeService()
{
    // No earlier SetVolumeService call is needed: the lambda supplies the system service when none
    // is installed.
    return InstalledVolumeService().GetOrInstall([] { return std::make_shared<CVQVolumeServiceSystemImpl>(); });
}
