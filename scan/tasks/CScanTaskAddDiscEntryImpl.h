#pragma once
// The disc entry of a folder scan: the item of the medium's root, scanned with its drivers
// and services only. The scanner adds the scanned paths below it itself.

#include "scan/tasks/CScanTaskAddBaseImpl.h"

namespace VQScan {

class CScanTaskAddDiscEntryImpl : public CScanTaskAddBaseImpl {
public:
    CScanTaskAddDiscEntryImpl(std::wstring relativePart, std::wstring accessorCode)
        : CScanTaskAddBaseImpl(0, std::move(relativePart), std::move(accessorCode))
    {
    }

    HRESULT _DoScanning(const SScanQueueElement& element, CScanTaskQueue& queue, const SScanParams& params) override
    {
        return _DoScanningWithoutNested(element, queue, params, L"VQScan::CScanTaskAddDiscEntryImpl::_DoScanning");
    }
};

} // namespace VQScan
