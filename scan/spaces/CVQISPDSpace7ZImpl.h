/*
 * Fits the shared archive space to 7-Zip by supplying its element driver, folder driver and
 * accessor name; the choice between the two drivers is made in the base class's FillISPDArray.
 */
#pragma once
// The scan space of 7-Zip-readable archives ("Acc7Z"); see CVQISPDSpaceArchiveBaseImpl.

#include "scan/spaces/CVQISPDSpaceArchiveBaseImpl.h"

#include "model/drivers/ISPDCodes.h"

class CVQISPDSpace7ZImpl : public CVQISPDSpaceArchiveBaseImpl {
public:
    static constexpr const wchar_t* kName = L"ISPDSpace7Z";
    static constexpr const wchar_t* kAccessorName = L"Acc7Z";

    CVQISPDSpace7ZImpl() : CVQISPDSpaceArchiveBaseImpl(kName, kISPDName7ZElement, kISPDName7ZFolder, L"CVQISPDSpace7ZImpl::FillISPDArray") {}

    std::wstring GetAccessorName() const override { return kAccessorName; }
};
