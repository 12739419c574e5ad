#include "scan/services/CVQScanSvcBaseImpl.h"

#include "scan/queue/SScanParams.h"
#include "scan/services/ScanServiceFrame.h"

namespace VQScan {

CVQScanSvcBaseImpl::CVQScanSvcBaseImpl(std::wstring name, WORD version, const wchar_t* processName)
    : CVQCoreObjectBaseImpl<CVQScanSvcI>(std::move(name), version), m_processName(processName)
{
}

HRESULT CVQScanSvcBaseImpl::Process(const SScanQueueElement& element, CScanTaskQueue& queue, LONG mode,
                                    const SScanParams& params)
{
    return RunScanServiceStep(params.LogIfOn(), m_processName,
                              [&] { return _Process(element, queue, mode, params); });
}

} // namespace VQScan
