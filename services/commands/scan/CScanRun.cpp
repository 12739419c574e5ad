/*
 * Carries a command's request to the scanner and the scanner's results back. Run copies the
 * request into scan parameters, calls ScanIS or UpdateIS, and for an update fills the lists the
 * request shares with its command. The context is read when Run starts, so a breaker has to be set
 * before that. IsBroken looks at the same context, which lets a display tell a stop from a
 * failure.
 */
#include "services/commands/scan/CScanRun.h"

#include "scan/base/SScanParams.h"

#include "core/errors/VQError.h"
#include "core/uicontext/CVQUICntxExI.h"
#include "core/uicontext/CVQUICntxFactoryHolder.h"

CScanRun::CScanRun(SScanRunRequest request) : m_request(std::move(request))
{
    // Made here when absent, so that GetScanStat has an object to hand out before Run starts.
    if (!m_request.status)
        m_request.status = std::make_shared<VQScan::CScanStat>();
}

void CScanRun::UseBreaker(const CVQBreakerPtr& breaker)
{
    CVQUICntxPtr clone;
    // The breaker goes into a clone, so the command's own context keeps the one it had. The
    // request switches over only when the clone accepts a breaker.
    if (!m_request.uiContext || !CloneUICntx(m_request.uiContext, clone))
        return;
    if (const auto settable = std::dynamic_pointer_cast<CVQUICntxExI>(clone)) {
        settable->SetBreaker(breaker);
        m_request.uiContext = clone;
    }
}

bool CScanRun::IsBroken() const
{
    // A missing context or breaker counts as not broken.
    const CVQBreakerPtr breaker = m_request.uiContext ? m_request.uiContext->GetBreaker() : nullptr;
    return breaker && breaker->IsBroken();
}

HRESULT CScanRun::Run()
{
    // Cleared first, so a run that fails or throws does not show the id of an earlier one.
    m_resultId = 0;
    VQVerifyNotNull(m_request.scanner);
    VQScan::SScanParams params;
    params.uiContext = m_request.uiContext;
    params.status = m_request.status;
    params.callback = m_request.callback;
    params.catalog = m_request.catalog;
    params.profile = m_request.configurator;
    params.logging = m_request.logScanning;
    params.log = m_request.log;
    if (!m_request.update) {
        std::uint64_t entry = 0;
        const HRESULT hr = m_request.scanner->ScanIS(m_request.paths, false, m_request.parentId, params, entry);
        if (SUCCEEDED(hr))
            m_resultId = entry;
        return hr;
    }
    params.clearDataModules = m_request.clearDataModules;
    params.keepNotes = m_request.keepNotes;
    params.keepCategories = m_request.keepCategories;
    // Gathered in locals, so the scanner has lists to fill even where the request left its own
    // null; those results are then dropped.
    std::vector<std::uint64_t> deleted, added, changed, kept, removedFrom;
    params.keptVanished = &kept;
    params.removedFrom = &removedFrom;
    const HRESULT hr = m_request.scanner->UpdateIS(m_request.entries, m_request.parentId, m_request.options,
                                                  m_request.keptAttributes, deleted, added, changed, params);
    // Handed over before the result is looked at: after a failed update the command still gets
    // whatever the scanner had listed. Each list replaces the former content. If UpdateIS throws,
    // the request's lists stay untouched.
    if (m_request.deleted)
        *m_request.deleted = std::move(deleted);
    if (m_request.added)
        *m_request.added = std::move(added);
    if (m_request.changed)
        *m_request.changed = std::move(changed);
    if (m_request.kept)
        *m_request.kept = std::move(kept);
    if (m_request.removedFrom)
        *m_request.removedFrom = std::move(removedFrom);
    if (SUCCEEDED(hr))
        m_resultId = m_request.parentId;
    return hr;
}
