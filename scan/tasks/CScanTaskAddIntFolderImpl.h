#pragma once
// A folder between the disc entry and a scanned path: its item is made and scanned with its
// drivers and services only, so the folder's other contents stay out of the catalogue.

#include "scan/tasks/CScanTaskAddBaseImpl.h"

namespace VQScan {

class CScanTaskAddIntFolderImpl : public CScanTaskAddBaseImpl {
public:
    CScanTaskAddIntFolderImpl(std::uint64_t parentId, std::wstring relativePart)
        : CScanTaskAddBaseImpl(parentId, std::move(relativePart), std::wstring())
    {
    }

    HRESULT _DoScanning(const SScanQueueElement& element, CScanTaskQueue& queue, const SScanParams& params) override
    {
        return _DoScanningWithoutNested(element, queue, params, L"VQScan::CScanTaskAddIntFolderImpl::_DoScanning");
    }
};

} // namespace VQScan
