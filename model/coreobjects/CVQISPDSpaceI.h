#pragma once
// The core-object interface of a scan space (file system, network, audio CD, 7z archive,
// CHM file): one kind of source. Every catalogued item carries the accessor code of its
// source; the scan finds the space whose accessor name is that code, and the space picks,
// item by item, the drivers that read the item and the scan services that may run on it.
// The scanning library implements the spaces; the item model keeps them in their pool.

#include "model/pluggable/CVQCoreObjectI.h"
#include "model/coreobjects/CVQScanSvcI.h"
#include "model/item/CVQISPDI.h"

#include <memory>
#include <string>
#include <vector>

class CVQISPDSpaceI : public CVQCoreObjectI {
public:
    // The accessor code of the items of this source ("AccFS", ...).
    virtual std::wstring GetAccessorName() const = 0;
    // The drivers of the element's item, in the order they run (emptied first).
    virtual HRESULT FillISPDArray(const VQScan::SScanQueueElement& element, const VQScan::SScanParams& params,
                                  std::vector<CVQISPDPtr>& drivers) = 0;
    // The scan services that may run on the element's item (emptied first); the active
    // profile decides per item which of them really run.
    virtual HRESULT FillScanSvcArray(const VQScan::SScanQueueElement& element, const VQScan::SScanParams& params,
                                     std::vector<CVQScanSvcPtr>& services) = 0;
    virtual void ExcludeScanService(const std::wstring& name) = 0;
    virtual void ClearExcludedScanServices() = 0;
};

using CVQISPDSpacePtr = std::shared_ptr<CVQISPDSpaceI>;
