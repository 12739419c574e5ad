#include "services/commands/scan/CScanProgressHeadlessImpl.h"

#include "scan/base/SScanParams.h"

#include "core/errors/VQError.h"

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
}

void CScanProgressHeadlessImpl::DoModal()
{
    m_resultId = 0;
    const auto run = [this] { return Run(); };
    if (m_onWorker) {
        // The worker's end is waited for here, as the modal display waits for its worker.
        std::jthread worker([this, &run] { m_end = RunScanWork(run); });
    } else {
        m_end = RunScanWork(run);
    }
    const CVQBreakerPtr breaker = m_request.uiContext ? m_request.uiContext->GetBreaker() : nullptr;
    m_end.stopAsked = breaker && breaker->IsBroken();
    // The worker's error is the caller's to show or log.
    if (m_end.failure)
        CVQErrorGlobal::Store(*m_end.failure);
    m_succeeded = m_end.Succeeded();
    m_cancelled = m_end.Cancelled();
}
