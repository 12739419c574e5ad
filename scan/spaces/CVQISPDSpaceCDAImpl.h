#pragma once
// The scan space of audio CDs ("AccCDA"): the disc itself (no relative part) is read by
// "DrvCDARoot", a track by "DrvCDATrack".

#include "scan/spaces/CVQISPDSpaceBaseImpl.h"

class CVQISPDSpaceCDAImpl : public CVQISPDSpaceBaseImpl {
public:
    static constexpr const wchar_t* kName = L"ISPDSpaceCDA";
    static constexpr const wchar_t* kAccessorName = L"AccCDA";

    CVQISPDSpaceCDAImpl() : CVQISPDSpaceBaseImpl(kName, 0x0100) {}

    std::wstring GetAccessorName() const override { return kAccessorName; }
    HRESULT FillISPDArray(const VQScan::SScanQueueElement& element, const VQScan::SScanParams& params,
                          std::vector<CVQISPDPtr>& drivers) override;
};
