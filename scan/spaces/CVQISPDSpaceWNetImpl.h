#pragma once
// The scan space of the network neighbourhood ("AccWNet"): every item is a network
// container read by "DrvWNet", and no scan service ever runs on one.

#include "scan/spaces/CVQISPDSpaceBaseImpl.h"

class CVQISPDSpaceWNetImpl : public CVQISPDSpaceBaseImpl {
public:
    static constexpr const wchar_t* kName = L"ISPDSpaceWNet";
    static constexpr const wchar_t* kAccessorName = L"AccWNet";

    CVQISPDSpaceWNetImpl() : CVQISPDSpaceBaseImpl(kName, 0x0100) {}

    std::wstring GetAccessorName() const override { return kAccessorName; }
    HRESULT FillISPDArray(const VQScan::SScanQueueElement& element, const VQScan::SScanParams& params,
                          std::vector<CVQISPDPtr>& drivers) override;
    // Empty: no scan service runs on network containers.
    HRESULT FillScanSvcArray(const VQScan::SScanQueueElement& element, const VQScan::SScanParams& params,
                             std::vector<CVQScanSvcPtr>& services) override;
};
