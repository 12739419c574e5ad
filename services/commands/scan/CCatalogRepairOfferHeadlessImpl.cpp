/*
 * Stands in for the user wherever a failed scan or a damaged catalogue would raise a question, and
 * writes log entries instead. The check after a failed scan only reads and reports. RunRepair does
 * not consult AskRepair: a caller that skips the question gets the repair. The window arguments
 * are ignored throughout.
 */
#include "services/commands/scan/CCatalogRepairOfferHeadlessImpl.h"

#include "catalog/repair/CCmdRepairCatalogImpl.h"
#include "catalog/repair/CatalogRepair.h"
#include "core/uicontext/CVQUICntxBaseImpl.h"

#include "core/log/CRKLog.h"

void CCatalogRepairOfferHeadlessImpl::OnScanFailed(std::uintptr_t, const std::wstring& warning,
                                                   const CVQCatalogPtr& catalog)
{
    CRKLog& log = CRKLog::Instance();
    // Logged ahead of the null test, so the warning is recorded even when there is no catalogue to
    // check.
    log.LogEntry(RKLOG_LEVEL_WARNING, warning);
    if (!catalog)
        return;
    // The scan has already failed when this runs, so a CVQError from the check is logged and goes
    // no further.
    try {
        std::vector<SRepairProblem> problems;
        const HRESULT hr = CheckCatalogForRepair(*catalog, problems);
        if (FAILED(hr))
            log.LogPair(RKLOG_LEVEL_WARNING, L"Catalogue check failed", GetHResultLogText(hr));
        else if (!problems.empty())
            log.LogFormat(RKLOG_LEVEL_WARNING, L"Catalogue check found %u problems: repair the catalogue.",
                          static_cast<unsigned>(problems.size()));
    } catch (const CVQError& error) {
        log.LogVQError(L"CCatalogRepairOfferHeadlessImpl::OnScanFailed", error);
    }
}

bool CCatalogRepairOfferHeadlessImpl::AskRepair(std::uintptr_t, const std::wstring& path)
{
    CRKLog::Instance().LogPair(RKLOG_LEVEL_WARNING, L"The catalogue needs a repair", path);
    // No stops a caller that asks first from repairing; the log entry above is the only trace of
    // the question.
    return false;
}

HRESULT CCatalogRepairOfferHeadlessImpl::RunRepair(std::uintptr_t, const CVQUICntxPtr& uiContext,
                                                   const CVQCatalogPtr& catalog)
{
    try {
        VQVerifyNotNull(catalog);
        auto command = std::make_shared<CCmdRepairCatalogImpl>(catalog);
        // The command is given a context in every case: a null one is replaced by a plain base
        // context.
        if (command->Execute(uiContext ? uiContext : std::make_shared<CVQUICntxBaseImpl>()))
            return S_OK;
        CRKLog::Instance().LogEntry(RKLOG_LEVEL_WARNING, L"The catalogue repair failed.");
        return E_FAIL;
    } catch (const CVQError& error) {
        CRKLog::Instance().LogVQError(L"CCatalogRepairOfferHeadlessImpl::RunRepair", error);
        // A thrown error keeps its own code; E_FAIL stands for a command that ran and answered
        // false.
        return error.GetCode();
    }
}

void CCatalogRepairOfferHeadlessImpl::TellRepaired(std::uintptr_t, const std::wstring& report)
{
    CRKLog::Instance().LogPair(RKLOG_LEVEL_WARNING, L"The catalogue was repaired", report);
}
