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

HRESULT OfferCatalogRepair(CCatalogRepairOfferI& offer, std::uintptr_t ownerWindow, const CVQUICntxPtr& uiContext,
                           const std::shared_ptr<CVQCatalog>& catalog, const std::wstring& path)
{
    try {
        VQVerifyNotNull(catalog);
        // S_FALSE here means no module could be asked: nothing to mend, so the caller goes on
        // (S_FALSE is the answer for a declined repair).
        if (SUCCEEDED(RepairCatalogProblems(*catalog, 0)))
            return S_OK;
        if (!offer.AskRepair(ownerWindow, path))
            return S_FALSE;
        return offer.RunRepair(ownerWindow, uiContext, catalog);
    } catch (const CVQError& error) {
        return error.GetCode();
    }
}
