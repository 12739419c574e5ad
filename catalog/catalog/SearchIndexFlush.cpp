#include "catalog/catalog/SearchIndexFlush.h"

#include "catalog/catalog/CVQCatalog.h"
#include "core/errors/VQError.h"
#include "fulltext/service/CVQSearchEngine.h"

#include <atomic>

namespace {

std::atomic<bool> g_indexesInUse{false};

} // namespace

void NoteSearchIndexesInUse() { g_indexesInUse = true; }

void FlushSearchIndexes()
{
    if (g_indexesInUse)
        ThrowIfFailed(CVQSearchEngine::Instance().FlushIndexes());
}

HRESULT OpenModuleIndex(const std::weak_ptr<CVQCatalog>& catalog,
                        const std::function<RKIdx::SIndexOpenInfo()>& makeInfo, CVQCatModuleISPtr& items)
{
    try {
        auto owner = catalog.lock();
        VQVerifyNotNull(owner);
        CVQCatModuleISPtr catalogItems = owner->GetISModule();
        VQVerifyNotNull(catalogItems);
        NoteSearchIndexesInUse();
        const HRESULT hr = CVQSearchEngine::Instance().OpenIndex(catalogItems, makeInfo());
        if (SUCCEEDED(hr))
            items = std::move(catalogItems);
        return hr;
    } catch (const CVQError& e) {
        return CVQErrorGlobal::Store(e);
    }
}
