/*
 * Takes a category off the items that carry it, just before the category is deleted. OnEvent lets
 * through events of other catalogues, asks the attribute search for the item ids, falls back to
 * walking the trees under the root items, and edits the items one by one. A failure at one item is
 * logged and the rest go on; a failure outside that loop ends the work. Both make OnEvent answer
 * false.
 */
#include "catalog/catalog/CVQCatDataConsistencyKeeper.h"

#include "catalog/catalog/CVQCatalog.h"
#include "catalog/module/CatalogGuids.h"
#include "catalog/module/CVQCatModuleISSearchI.h"
#include "catalog/catalog/CatalogItemRoots.h"
#include "core/log/CRKLog.h"
#include "fulltext/query/CQueryGenImpl.h"
#include "fulltext/search/CCLSearchResFieldsConvISImpl.h"
#include "model/categories/CISCtgIconHelper.h"
#include "model/categories/CVQCatModuleISCtgI.h"
#include "model/categories/CVQISCtgColWeak.h"

namespace {

const wchar_t kInternalError[] = L"Internal error occured.";

// Throws both when the module is not loaded and when it lacks the search interface, so callers
// need no null check.
CVQCatModuleISSearchPtr GetSearchModule(const CVQCatalog& catalog)
{
    CVQCatModulePtr module;
    if (!catalog.GetModule(GUID_CM_ISAttrSrch, &module))
        throw CVQError(E_FAIL, kInternalError);
    auto search = VQQueryInterface<CVQCatModuleISSearchI>(module, IID_CVQCatModuleISSearchI);
    if (!search)
        throw CVQError(E_FAIL, kInternalError);
    return search;
}

// The items whose index document names the category.
HRESULT FindItemsOfCategory(CVQCatModuleISSearchI& search, LONGLONG categoryId, std::vector<std::uint64_t>& ids)
{
    auto query = std::make_shared<RKGenSearch::CQueryGenImpl>();
    query->SetParam(RKGenSearch::QPARAM_KIND, std::int32_t{2});
    query->SetParam(RKGenSearch::QPARAM_COMBINE, std::int32_t{0});
    // The term is the id's unsigned decimal text: 42 is searched as "42".
    query->AddTerm({RKIdx::kFieldCategories, std::to_wstring(static_cast<std::uint64_t>(categoryId)), 0});
    return search.Search(query, nullptr, ids);
}

std::vector<std::uint64_t> CollectAllItems(CVQCatModuleISI& items)
{
    std::vector<std::uint64_t> all;
    for (const CVQISPtr& root : GetCatalogRootItems(items)) {
        // A fresh vector for each root, so the result does not depend on whether CollectISSubtree
        // clears or appends.
        std::vector<ULONGLONG> ids;
        items.CollectISSubtree(root->GetID(), true, true, ids);
        all.insert(all.end(), ids.begin(), ids.end());
    }
    return all;
}

void RemoveCategory(CVQCatModuleISI& items, std::uint64_t id, const CVQISCategoryPtr& category)
{
    CVQISPtr item;
    // An id the index still names but the items module cannot give throws here; OnEvent logs it
    // and goes on to the next.
    ThrowIfFailed(items.GetIS(id, item));
    CISCtgIconHelper helper(item);
    auto categories = helper.GetCategories();
    // An item that does not carry it (the walk after a failed search meets every item)
    // keeps its value untouched.
    if (categories->Remove(category))
        helper.SetCategories(*categories);
}

void LogKeeperFailure(std::uint64_t id, const CVQError& error)
{
    CRKLog::Instance().LogFormat(RKLOG_LEVEL_ERROR, L"CVQCatDataConsistencyKeeper: item %llu keeps a deleted category: %s",
                                 static_cast<unsigned long long>(id), error.GetDescription().c_str());
}

} // namespace

CVQCatDataConsistencyKeeper::CVQCatDataConsistencyKeeper(std::weak_ptr<CVQCatalog> catalog)
    : CVQEvent<CCtgBeforeDeletedEvt>::CVQEvtHandler(JoinLater), m_catalog(std::move(catalog))
{
    // Joined only in the body, when m_catalog is set, so no event meets a half-built handler.
    JoinEvent();
}

// Leaves while m_catalog still exists, since members are destroyed after this body.
CVQCatDataConsistencyKeeper::~CVQCatDataConsistencyKeeper() { LeaveEvent(); }

bool CVQCatDataConsistencyKeeper::OnEvent(const CCtgBeforeDeletedEvt& event, CVQCmdCallbackI*)
{
    bool allChanged = true;
    try {
        // The lock keeps the catalogue alive until the event is handled. A catalogue already gone
        // has no items to change, so the answer is true.
        auto catalog = m_catalog.lock();
        if (!catalog || !event.module || event.module != catalog->GetCategoriesModule())
            return true;
        VQVerifyNotNull(event.category);
        // Fetched before any item is touched: without the search module the event fails with every
        // item unchanged. Only a search that runs and fails leads to the walk.
        auto search = GetSearchModule(*catalog);
        auto items = catalog->GetISModule();
        VQVerifyNotNull(items);
        std::vector<std::uint64_t> ids;
        const HRESULT hr = FindItemsOfCategory(*search, event.category->GetID(), ids);
        if (FAILED(hr)) {
            CRKLog::Instance().LogFormat(RKLOG_LEVEL_ERROR,
                                         L"CVQCatDataConsistencyKeeper: the search for category %lld failed with "
                                         L"%s; every item is looked at",
                                         static_cast<long long>(event.category->GetID()), GetHResultLogText(hr).c_str());
            // Assigned, not appended, so ids left by the failed search are dropped.
            ids = CollectAllItems(*items);
        }
        for (std::uint64_t id : ids) {
            // Caught for each item: with ids 3, 4, 5 and a failure at 4, items 3 and 5 still lose
            // the category and the answer is false.
            try {
                RemoveCategory(*items, id, event.category);
            } catch (const CVQError& e) {
                LogKeeperFailure(id, e);
                allChanged = false;
            }
        }
    } catch (const CVQError& e) {
        // Unlike the failures of single items, which are only logged, this one is stored as the
        // global error.
        CVQErrorGlobal::Store(e);
        return false;
    }
    return allChanged;
}
