#pragma once
// The scan progress without windows: DoModal runs the scanner's scan or update on the
// calling thread, or on a worker thread that it waits for, and keeps how it ended by the
// rule of SScanRunEnd (the user's stop is the UI context's breaker). A failure's error,
// description and all, is the calling thread's last error once DoModal returns.

#include "services/commands/scan/CVQDlgScanProgressI.h"
#include "services/commands/scan/ScanRunEnd.h"

class CScanProgressHeadlessImpl : public CVQDlgScanProgressI {
public:
    CScanProgressHeadlessImpl(SScanProgressRequest request, CVQScanLogRTUIPtr sink, bool onWorker);

    void DoModal() override;
    bool IsSucceeded() const override { return m_succeeded; }
    bool IsCancelled() const override { return m_cancelled; }
    std::uint64_t GetResultISID() const override { return m_resultId; }
    const std::shared_ptr<VQScan::CScanStat>& GetScanStat() const override { return m_request.status; }
    // The scanner's answer (E_FAIL before the run).
    HRESULT GetResult() const { return m_end.result; }
    // How the run ended, with the worker's error when it failed.
    const SScanRunEnd& GetEnd() const { return m_end; }

private:
    // The scanner's run; throws what the scanner's preparation throws.
    HRESULT Run();

    SScanProgressRequest m_request;
    CVQScanLogRTUIPtr m_sink;
    bool m_onWorker;
    SScanRunEnd m_end;
    bool m_succeeded = false;
    bool m_cancelled = false;
    std::uint64_t m_resultId = 0;
};
