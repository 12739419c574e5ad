#pragma once
// One run of the scanner for the scan or update command: the command makes it from its
// request and owns it; a progress display (CScanProgressDisplayI) calls Run, on its worker
// or on the calling thread, and judges how it ended by SScanRunEnd's rule.

#include "services/commands/scan/CScanProgressDisplayI.h"

#include "core/uicontext/CVQBreakerI.h"

class CScanRun {
public:
    explicit CScanRun(SScanRunRequest request);

    // The scanner's scan or update on the calling thread: answers the scanner's HRESULT
    // (its error the thread's last error) and throws what the scanner's preparation throws.
    HRESULT Run();
    // The run breaks when breaker breaks: its context becomes a clone of the request's with
    // that breaker (left as it is when the request's context cannot be cloned). Before Run.
    void UseBreaker(const CVQBreakerPtr& breaker);
    // The run's context was broken (the user's stop when no window asks it).
    bool IsBroken() const;
    // The scan log the run writes when the request logs scanning. Before Run.
    void SetLog(CRKLog* log) { m_request.log = log; }

    // Scan: the new entry; update: the request's parent item; 0 until a run succeeded.
    std::uint64_t GetResultISID() const { return m_resultId; }
    const std::shared_ptr<VQScan::CScanStat>& GetScanStat() const { return m_request.status; }
    const SScanRunRequest& GetRequest() const { return m_request; }

private:
    SScanRunRequest m_request;
    std::uint64_t m_resultId = 0;
};
