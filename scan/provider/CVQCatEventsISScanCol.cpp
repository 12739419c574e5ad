/*
 * Passes one item to the modules gathered from the catalogue at construction and folds their
 * answers into one result.
 */
#include "scan/provider/CVQCatEventsISScanCol.h"

#include "catalog/catalog/CVQCatalog.h"
#include "catalog/vfolders/UserItems.h"

#include "scan/base/CScanStat.h"

#include "model/events/CVQCmdCallbackStubImpl.h"

CVQCatEventsISScanCol::CVQCatEventsISScanCol(const CVQCatalog& catalog)
    : m_modules(GetCatEventsISScanModules(catalog))
{
}

HRESULT CVQCatEventsISScanCol::NotifyISScanned(const CVQISPtr& item, VQScan::CScanStat* stat, CVQCmdCallbackI* callback)
{
    HRESULT result = S_OK;
    for (const CVQCatEventsISScanPtr& module : m_modules) {
        const HRESULT hr = module->OnISScanned(item, stat, callback);
        // S_OK, E_FAIL, E_ABORT gives E_FAIL; a success code other than S_OK is not passed on.
        if (FAILED(hr) && SUCCEEDED(result))
            result = hr;
    }
    return result;
}

HRESULT CVQCatEventsISScanCol::FireOnISScanned(const CVQISPtr& item)
{
    // No scan runs: the modules count into a status record of their own that nobody reads.
    VQScan::CScanStat status;
    // The record and this reference end with the call, so a module must not keep the raw pointers.
    auto callback = std::make_shared<CVQCmdCallbackStubImpl>();
    return NotifyISScanned(item, &status, callback.get());
}
