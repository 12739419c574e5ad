#pragma once
// The scan space of CHM help files ("AccCHM"); see CVQISPDSpaceArchiveBaseImpl. Its failures
// are not logged.

#include "scan/spaces/CVQISPDSpaceArchiveBaseImpl.h"

#include "model/drivers/ISPDCodes.h"

class CVQISPDSpaceCHMImpl : public CVQISPDSpaceArchiveBaseImpl {
public:
    static constexpr const wchar_t* kName = L"ISPDSpaceCHM";
    static constexpr const wchar_t* kAccessorName = L"AccCHM";

    CVQISPDSpaceCHMImpl() : CVQISPDSpaceArchiveBaseImpl(kName, kISPDNameCHMElement, kISPDNameCHMFolder, nullptr) {}

    std::wstring GetAccessorName() const override { return kAccessorName; }
};
