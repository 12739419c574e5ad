/*
 * Gives access to one singleton pool per kind of core object and searches four of them by name.
 * The search goes through one template, since the pools hold different object types but all offer
 * GetByName.
 */
#include "model/coreobjects/CoreObjectPools.h"

#include "core/errors/VQSingleton.h"

CVQCoreObjectsPoolISPDImpl& GetISPDPool()
{
    return CVQSingletonHolder<CVQCoreObjectsPoolISPDImpl>::Instance();
}

CVQCoreObjectsPoolISPDSpaceImpl& GetISPDSpacePool()
{
    return CVQSingletonHolder<CVQCoreObjectsPoolISPDSpaceImpl>::Instance();
}

CVQCoreObjectsPoolScanSvcImpl& GetScanSvcPool()
{
    return CVQSingletonHolder<CVQCoreObjectsPoolScanSvcImpl>::Instance();
}

VQISFTIndex::CVQCoreObjectsPoolDocReaderFactImpl& GetDocReaderFactPool()
{
    return CVQSingletonHolder<VQISFTIndex::CVQCoreObjectsPoolDocReaderFactImpl>::Instance();
}

VQISPreview::CVQCoreObjectsPoolISPreviewCrtImpl& GetISPreviewCrtPool()
{
    return CVQSingletonHolder<VQISPreview::CVQCoreObjectsPoolISPreviewCrtImpl>::Instance();
}

namespace {

// Works for any pool whose pointer converts to CVQCoreObjectPtr; object is written only on a hit.
template <typename TPool>
bool FindInPool(const TPool& pool, const std::wstring& name, CVQCoreObjectPtr* object)
{
    auto found = pool.GetByName(name);
    if (!found)
        return false;
    if (object)
        *object = found; // a driver converts to its core-object part, the same object
    return true;
}

} // namespace

bool FindCoreObjectByName(const std::wstring& name, CVQCoreObjectPtr* object)
{
    // The || chain stops at the first hit, so a driver hides a scan service of the same name. For
    // drivers, GetByName picks the highest version.
    return FindInPool(GetISPDPool(), name, object) || FindInPool(GetScanSvcPool(), name, object) ||
           FindInPool(GetDocReaderFactPool(), name, object) || FindInPool(GetISPreviewCrtPool(), name, object);
}
