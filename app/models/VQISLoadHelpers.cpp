/*
 * Resolves keys to items by going from the application's catalogue model to its open catalogue and
 * on to that catalogue's item module. The path is taken anew for each key, so a catalogue closed
 * between two reads makes the next read fail.
 */
#include "app/models/VQISLoadHelpers.h"

#include "app/models/CVQAppModelCatalogImpl.h"
#include "app/models/VQAppModels.h"
#include "catalog/catalog/CVQCatalog.h"
#include "core/errors/VQError.h"
#include "model/item/CVQCatModuleISI.h"

std::shared_ptr<CVQCatalog> GetOpenCatalog()
{
    const std::shared_ptr<CVQAppModelCatalogImpl> model = FindAppModel<CVQAppModelCatalogImpl>();
    return model ? model->GetCatalog() : nullptr;
}

HRESULT LoadISByRef(const SISKey& key, CVQISPtr& item)
{
    const std::shared_ptr<CVQCatalog> catalog = GetOpenCatalog();
    const std::shared_ptr<CVQCatModuleISI> module = catalog ? catalog->GetISModule() : nullptr;
    if (!module)
        return E_UNEXPECTED;
    return module->GetIS(static_cast<ULONGLONG>(key.id), item);
}

CVQISColExPtr KeysToISColEx(const SISKeyArray& keys)
{
    auto items = std::make_shared<CVQISColEx>();
    items->Reserve(keys.size());
    for (const SISKey& key : keys) {
        CVQISPtr item;
        const HRESULT hr = LoadISByRef(key, item);
        // The description is fetched straight after the failed read, before a later call can
        // replace it.
        if (FAILED(hr))
            throw CVQError(hr, CVQErrorGlobal::Snapshot().GetDescription());
        items->Add(item);
    }
    return items;
}

HRESULT CreateISColFromRefs(const SISKeyArray& keys, CVQISColExPtr& items)
{
    if (keys.empty())
        return E_FAIL;
    // Items gather in a local collection, so a failure at the third of five keys leaves the
    // caller's pointer as it was.
    auto read = std::make_shared<CVQISColEx>();
    read->Reserve(keys.size());
    HRESULT hr = S_OK;
    for (const SISKey& key : keys) {
        CVQISPtr item;
        hr = LoadISByRef(key, item);
        if (FAILED(hr))
            return hr;
        read->Add(item);
    }
    items = std::move(read);
    return hr;
}
