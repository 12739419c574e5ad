#pragma once
// The scan space of the file system ("AccFS"): a folder gets the folder driver, a file the
// generic file driver and then the first driver that accepts its name (MP3, image, ...).

#include "scan/spaces/CVQISPDSpaceBaseImpl.h"

class CVQISPDSpaceFSImpl : public CVQISPDSpaceBaseImpl {
public:
    static constexpr const wchar_t* kName = L"ISPDSpaceFS";
    static constexpr const wchar_t* kAccessorName = L"AccFS";

    CVQISPDSpaceFSImpl() : CVQISPDSpaceBaseImpl(kName, 0x0100) {}

    std::wstring GetAccessorName() const override { return kAccessorName; }
    HRESULT FillISPDArray(const VQScan::SScanQueueElement& element, const VQScan::SScanParams& params,
                          std::vector<CVQISPDPtr>& drivers) override;
};
