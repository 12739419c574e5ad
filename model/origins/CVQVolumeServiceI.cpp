#include "model/origins/CVQVolumeServiceI.h"

#include "core/errors/VQError.h"

#include <mutex>

namespace {

struct SServiceSlot {
    std::mutex mutex;
    CVQVolumeServicePtr service;
};

SServiceSlot& Slot()
{
    static SServiceSlot* slot = new SServiceSlot; // never destroyed: usable during exit
    return *slot;
}

} // namespace

void SetVolumeService(const CVQVolumeServicePtr& service)
{
    std::lock_guard lock(Slot().mutex);
    Slot().service = service;
}

CVQVolumeServicePtr FindVolumeService()
{
    std::lock_guard lock(Slot().mutex);
    return Slot().service;
}

CVQVolumeServicePtr GetVolumeService()
{
    CVQVolumeServicePtr service = FindVolumeService();
    if (!service)
        throw CVQError(E_FAIL, L"The drives of this machine cannot be read.");
    return service;
}
