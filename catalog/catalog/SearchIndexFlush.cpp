/*
 * Stands between the catalogue and the process's one search engine. A flag, set just before the
 * first index is opened, decides whether the flush, reload and forget calls reach the engine at
 * all. Opening resolves the catalogue, adds a place for the checksums when there is a storage
 * root, and passes the result to the engine.
 */
#include "catalog/catalog/SearchIndexFlush.h"

#include "catalog/catalog/CVQCatalog.h"
#include "core/errors/VQError.h"
#include "fulltext/service/CVQSearchEngine.h"

#include <atomic>

namespace {

// Set once and not cleared here, so later calls keep reaching the engine even after the indexes
// are closed.
std::atomic<bool> g_indexesInUse{false};

} // namespace

void NoteSearchIndexesInUse() { g_indexesInUse = true; }

void FlushSearchIndexes()
{
    if (g_indexesInUse)
        ThrowIfFailed(CVQSearchEngine::Instance().FlushIndexes());
}

void ReloadSearchIndexChecksums()
{
    if (g_indexesInUse)
        CVQSearchEngine::Instance().ReloadChecksums();
}

void ForgetClosedSearchIndexes()
{
    if (g_indexesInUse)
        CVQSearchEngine::Instance().ForgetClosedIndexes();
}

std::wstring SearchIndexSumsName(std::int32_t kind) { return L"IdxSums" + std::to_wstring(kind); }

HRESULT OpenModuleIndex(const std::weak_ptr<CVQCatalog>& catalog,
                        const std::function<RKIdx::SIndexOpenInfo()>& makeInfo, CVQCatModuleISPtr& items)
{
    try {
        auto owner = catalog.lock();
        VQVerifyNotNull(owner);
        CVQCatModuleISPtr catalogItems = owner->GetISModule();
        VQVerifyNotNull(catalogItems);
        NoteSearchIndexesInUse();
        RKIdx::SIndexOpenInfo info = makeInfo();
        // The checksums of the index's files live beside the storages, never inside the
        // index's own storage; a file without a storage root keeps none.
        std::shared_ptr<CVQStorageI> root;
        if (SUCCEEDED(owner->GetStorageRoot(root)) && root) {
            info.sumsStorage = std::move(root);
            info.sumsName = SearchIndexSumsName(info.kind);
        }
        const HRESULT hr = CVQSearchEngine::Instance().OpenIndex(catalogItems, info);
        // The caller's pointer is assigned only on success; a failed open leaves it as it was.
        if (SUCCEEDED(hr))
            items = std::move(catalogItems);
        return hr;
    } catch (const CVQError& e) {
        return CVQErrorGlobal::Store(e);
    }
}
