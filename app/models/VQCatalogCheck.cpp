#include "app/models/VQCatalogCheck.h"

#include "catalog/catalog/CVQCatalog.h"
#include "catalog/repair/CatalogRepair.h"
#include "core/errors/VQError.h"

HRESULT CheckCatalogComponents(const CVQCatalog& catalog, std::vector<std::wstring>& problems)
{
    problems.clear();
    std::vector<SRepairProblem> found;
    const HRESULT hr = CheckCatalogForRepair(catalog, found);
    for (SRepairProblem& problem : found)
        problems.push_back(problem.text.empty() ? qbwin::GuidToString(problem.module) : std::move(problem.text));
    return FAILED(hr) ? hr : S_OK;
}

namespace {

// What a repair that succeeded changed in the item tree is told: the user meets it there.
HRESULT TellRepaired(CCatalogRepairOfferI& offer, std::uintptr_t ownerWindow, const CVQCatalog& catalog, HRESULT hr)
{
    if (const std::wstring report = TakeRepairReport(catalog); SUCCEEDED(hr) && !report.empty())
        offer.TellRepaired(ownerWindow, report);
    return hr;
}

} // namespace

HRESULT QuickRepairAndTell(CCatalogRepairOfferI& offer, std::uintptr_t ownerWindow, CVQCatalog& catalog)
{
    const HRESULT hr = RepairCatalogProblems(catalog, 0);
    if (FAILED(hr)) {
        TakeRepairReport(catalog); // the full repair says it again
        return hr;
    }
    return TellRepaired(offer, ownerWindow, catalog, hr);
}

HRESULT FullRepairAndTell(CCatalogRepairOfferI& offer, std::uintptr_t ownerWindow, const CVQUICntxPtr& uiContext,
                          const std::shared_ptr<CVQCatalog>& catalog)
{
    return TellRepaired(offer, ownerWindow, *catalog, offer.RunRepair(ownerWindow, uiContext, catalog));
}

HRESULT OfferCatalogRepair(CCatalogRepairOfferI& offer, std::uintptr_t ownerWindow, const CVQUICntxPtr& uiContext,
                           const std::shared_ptr<CVQCatalog>& catalog, const std::wstring& path)
{
    try {
        VQVerifyNotNull(catalog);
        // S_FALSE here means no module could be asked: nothing to mend, so the caller goes on
        // (S_FALSE is the answer for a declined repair).
        if (SUCCEEDED(QuickRepairAndTell(offer, ownerWindow, *catalog)))
            return S_OK;
        if (!offer.AskRepair(ownerWindow, path))
            return S_FALSE;
        return FullRepairAndTell(offer, ownerWindow, uiContext, catalog);
    } catch (const CVQError& error) {
        return error.GetCode();
    }
}
