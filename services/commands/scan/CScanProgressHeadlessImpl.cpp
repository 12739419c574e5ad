#include "services/commands/scan/CScanProgressHeadlessImpl.h"

#include "scan/base/SScanParams.h"

#include "core/errors/VQError.h"

#include <new>
#include <thread>

CScanProgressHeadlessImpl::CScanProgressHeadlessImpl(SScanProgressRequest request, CVQScanLogRTUIPtr sink,
                                                     bool onWorker)
    : m_request(std::move(request)), m_sink(std::move(sink)), m_onWorker(onWorker)
{
    if (!m_request.status)
        m_request.status = std::make_shared<VQScan::CScanStat>();
}

HRESULT CScanProgressHeadlessImpl::Run()
{
    try {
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
        std::vector<std::uint64_t> deleted, added, changed, kept, removedFrom;
        params.keptVanished = &kept;
        params.removedFrom = &removedFrom;
        const HRESULT hr = m_request.scanner->UpdateIS(m_request.entries, m_request.parentId, m_request.options,
                                                      m_request.keptAttributes, deleted, added, changed, params);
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
    } catch (const CVQError& error) {
        return FAILED(error.GetCode()) ? error.GetCode() : E_FAIL;
    }
}

void CScanProgressHeadlessImpl::DoModal()
{
    m_resultId = 0;
    if (m_onWorker) {
        // The worker's end is waited for here, as the modal display waits for its worker.
        std::jthread worker([this] {
            try {
                m_result = Run();
            } catch (const std::bad_alloc&) {
                m_result = E_OUTOFMEMORY;
            }
        });
    } else {
        m_result = Run();
    }
    const CVQBreakerPtr breaker = m_request.uiContext ? m_request.uiContext->GetBreaker() : nullptr;
    // Only the breaker is the user's cancel: a scan stopped by an answer (abort) failed.
    m_cancelled = breaker && breaker->IsBroken();
    m_succeeded = SUCCEEDED(m_result);
}
