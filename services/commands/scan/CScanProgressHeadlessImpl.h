#pragma once
// The scan progress without windows: runs the scan on the calling thread, or on a worker
// thread that it waits for; the user's stop is the run's context's breaker.

#include "services/commands/scan/CScanProgressDisplayI.h"

class CScanProgressHeadlessImpl : public CScanProgressDisplayI {
public:
    explicit CScanProgressHeadlessImpl(bool onWorker) : m_onWorker(onWorker) {}

    SScanRunEnd Show(CScanRun& run, const CVQScanLogRTUIPtr& sink) override;

private:
    bool m_onWorker;
};
