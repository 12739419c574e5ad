#include "scan/profiles/ProfileServiceEntry.h"

#include "core/errors/VQError.h"
#include "model/coreobjects/CoreObjectPools.h"

namespace VQScan {

void GetProfileServiceEntry(CProfile& profile, std::wstring_view space, std::wstring_view service, bool addIfMissing,
                            SServiceEntry& entry)
{
    profile.SelectSpace(space);
    if (profile.FindServiceEntry(service, entry))
        return;
    CVQCoreObjectPtr object;
    VQVerify(FindCoreObjectByName(std::wstring(service), &object) && object);
    entry.name.assign(service);
    entry.version = object->GetVersion();
    entry.options = CopyOptionSet(object->GetDefaultProps());
    if (!addIfMissing)
        return;
    profile.AddServiceEntry(space, entry);
    // The record now speaks for the stored entry (the space selected above has its block now).
    VQVerify(profile.FindServiceEntry(service, entry));
}

} // namespace VQScan
