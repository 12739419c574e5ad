#include "catalog/repair/CatalogRepair.h"

#include "catalog/catalog/CVQCatalog.h"
#include "catalog/items/CVQCatModuleISImpl.h"
#include "catalog/module/CatalogGuids.h"
#include "core/log/CRKLog.h"
#include "platform/win/Guid.h"

#include <algorithm>

namespace {

GUID ModuleGuid(const CVQCatModulePtr& module)
{
    std::shared_ptr<CVQCatModuleInfoI> info;
    module->GetModuleInfo(info);
    return info ? info->GetModuleGUID() : GUID{};
}

} // namespace

std::vector<CVQCatModuleRepairPtr> CollectRepairModules(const CVQCatalog& catalog, bool itemsFirst)
{
    std::vector<CVQCatModuleRepairPtr> modules;
    std::size_t itemsAt = SIZE_MAX;
    for (unsigned i = 0; i < catalog.GetModuleCount(); ++i) {
        CVQCatModulePtr module = catalog.GetModuleByIndex(i);
        auto repair = VQQueryInterface<CVQCatModuleRepairI>(module, IID_CVQCatModuleRepairI);
        if (!repair)
            continue;
        if (ModuleGuid(module) == GUID_CM_ISBase)
            itemsAt = modules.size();
        modules.push_back(std::move(repair));
    }
    if (itemsFirst && itemsAt != SIZE_MAX)
        std::rotate(modules.begin(), modules.begin() + static_cast<std::ptrdiff_t>(itemsAt),
                    modules.begin() + static_cast<std::ptrdiff_t>(itemsAt) + 1);
    return modules;
}

HRESULT CheckCatalogForRepair(const CVQCatalog& catalog, std::vector<SRepairProblem>& problems)
{
    problems.clear();
    // The file's own pages first: damage there makes every module's answer doubtful. A
    // check already running on a worker answers at the first save instead.
    std::wstring said;
    if (!catalog.IsFileCheckPending() && catalog.QuickCheckFile(said) != S_OK)
        problems.push_back({GUID{}, catalog.DescribeFileDamage(said)});
    const auto modules = CollectRepairModules(catalog, false);
    HRESULT last = problems.empty() ? S_OK : S_FALSE;
    for (const auto& module : modules) {
        if (catalog.IsCheckedOnWorker(module.get())) {
            last = S_FALSE; // answered at the first save, as the file's pages are
            continue;
        }
        SRepairProblem problem;
        last = module->CheckModule(problem);
        if (FAILED(last)) {
            catalog.HoldSaves(true, L"The check of the catalogue failed.");
            return last;
        }
        if (last != S_FALSE) {
            if (problem.text.empty())
                problem.text = CVQCatalog::kUndescribedDamage;
            problems.push_back(std::move(problem));
        }
    }
    std::wstring found;
    for (const SRepairProblem& problem : problems)
        found += (found.empty() ? L"" : L"\n") + problem.text;
    catalog.HoldSaves(!problems.empty(), found);
    return last;
}

HRESULT RepairCatalogProblems(CVQCatalog& catalog, LONG argument)
{
    bool failed = false;
    std::wstring said;
    if (catalog.QuickCheckFile(said) != S_OK) {
        // Damage confined to the file's indexes is mended by building them again; any
        // other stays for the full repair, which mends the file before the modules: what
        // they would write now goes into damaged pages, and would have to be saved first.
        // Indexes built again over tables that read other tables' pages would hide that.
        std::wstring misplaced;
        if (catalog.FindTablesReadingOtherTables(misplaced) != S_FALSE) {
            catalog.HoldSaves(true, misplaced.empty() ? catalog.DescribeFileDamage(said) : misplaced);
            CRKLog::Instance().LogEntry(RKLOG_LEVEL_WARNING, L"The quick repair cannot mend the file: " + misplaced);
            return E_FAIL;
        }
        catalog.RebuildFileIndexes();
        if (catalog.QuickCheckFile(said) != S_OK) {
            catalog.HoldSaves(true, catalog.DescribeFileDamage(said));
            CRKLog::Instance().LogEntry(RKLOG_LEVEL_WARNING, L"The quick repair cannot mend the file: " + said);
            return E_FAIL;
        }
    }
    const auto modules = CollectRepairModules(catalog, false);
    if (modules.empty()) {
        if (!failed)
            catalog.HoldSaves(false);
        return failed ? E_FAIL : S_FALSE;
    }
    for (unsigned i = 0; i < catalog.GetModuleCount(); ++i) {
        CVQCatModulePtr module = catalog.GetModuleByIndex(i);
        auto repair = VQQueryInterface<CVQCatModuleRepairI>(module, IID_CVQCatModuleRepairI);
        if (!repair)
            continue;
        HRESULT hr = E_FAIL;
        try {
            hr = repair->RepairOrphans(argument);
        } catch (const CVQError& e) {
            hr = e.GetCode();
        }
        if (FAILED(hr)) {
            // The caller offers the full repair then; the log says which module declined.
            failed = true;
            CRKLog::Instance().LogFormat(RKLOG_LEVEL_WARNING, L"The quick repair of module %ls failed: %#010x.",
                                         qbwin::GuidToString(ModuleGuid(module)).c_str(), static_cast<unsigned>(hr));
        }
    }
    if (!failed)
        catalog.HoldSaves(false);
    return failed ? E_FAIL : S_OK;
}

std::wstring TakeRepairReport(const CVQCatalog& catalog)
{
    const auto items = std::dynamic_pointer_cast<CVQCatModuleISImpl>(catalog.GetISModule());
    return items ? items->TakeRepairReport() : std::wstring();
}
