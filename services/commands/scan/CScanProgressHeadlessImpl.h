#pragma once
// The scan progress without windows: DoModal runs the scanner's scan or update on the
// calling thread, or on a worker thread that it waits for, and keeps how it ended. A run
// counts as cancelled when the UI context's breaker was set (a scan stopped by an abort
// answer failed).

#include "services/commands/scan/CVQDlgScanProgressI.h"

class CScanProgressHeadlessImpl : public CVQDlgScanProgressI {
public:
    CScanProgressHeadlessImpl(SScanProgressRequest request, CVQScanLogRTUIPtr sink, bool onWorker);

    void DoModal() override;
    bool IsSucceeded() const override { return m_succeeded; }
    bool IsCancelled() const override { return m_cancelled; }
    std::uint64_t GetResultISID() const override { return m_resultId; }
    const std::shared_ptr<VQScan::CScanStat>& GetScanStat() const override { return m_request.status; }
    // The scanner's answer (E_FAIL before the run).
    HRESULT GetResult() const { return m_result; }

private:
    // The scanner's run; a CVQError is answered with its code.
    HRESULT Run();

    SScanProgressRequest m_request;
    CVQScanLogRTUIPtr m_sink;
    bool m_onWorker;
    HRESULT m_result = E_FAIL;
    bool m_succeeded = false;
    bool m_cancelled = false;
    std::uint64_t m_resultId = 0;
};
