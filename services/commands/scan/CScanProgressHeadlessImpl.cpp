#include "services/commands/scan/CScanProgressHeadlessImpl.h"

#include "services/commands/scan/CScanRun.h"

#include <thread>

SScanRunEnd CScanProgressHeadlessImpl::Show(CScanRun& run, const CVQScanLogRTUIPtr&)
{
    SScanRunEnd end;
    const auto work = [&run] { return run.Run(); };
    if (m_onWorker) {
        // The worker's end is waited for here, as the window waits for its worker.
        std::jthread worker([&end, &work] { end = RunScanWork(work); });
    } else {
        end = RunScanWork(work);
    }
    end.stopAsked = run.IsBroken();
    return end;
}
