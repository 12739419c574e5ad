#include "model/attrinfo/ProviderAnnouncements.h"

#include "model/events/CVQEvent.h"
#include "model/events/ItemModelEvents.h"

void AnnounceAttrInfoProviderCreated(CVQAttrInfoProviderI* provider)
{
    CVQEvent<CAttrInfoProviderCreatedEvt>::Fire(CAttrInfoProviderCreatedEvt{provider});
}

void AnnounceAttrInfoProviderDestroyed(CVQAttrInfoProviderI* provider) noexcept
{
    try {
        CVQEvent<CAttrInfoProviderDestroyedEvt>::Fire(CAttrInfoProviderDestroyedEvt{provider});
    } catch (...) {
        // Only at exit, when the providers map is gone already: nothing is left to tell.
    }
}
