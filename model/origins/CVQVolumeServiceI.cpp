#include "model/origins/CVQVolumeServiceI.h"

#include "model/origins/CVQVolumeServiceSystemImpl.h"

#include "core/errors/CVQInstalledObject.h"

namespace {

CVQInstalledObject<CVQVolumeServiceI>& Installed()
{
    static auto* service = new CVQInstalledObject<CVQVolumeServiceI>; // never destroyed: usable during exit
    return *service;
}

} // namespace

void SetVolumeService(const CVQVolumeServicePtr& service) { Installed().Set(service); }

CVQVolumeServicePtr GetVolumeService()
{
    return Installed().GetOrInstall([] { return std::make_shared<CVQVolumeServiceSystemImpl>(); });
}
