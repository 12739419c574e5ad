#pragma once
// The element driver of the 7z family ("7ZE").

#include "scan/drivers/archives/CISPDArchiveElemBaseImpl.h"

#include "model/drivers/ISPDCodes.h"

namespace VQScan {

class CISPD7ZElemImpl : public CISPDArchiveElemBaseImpl {
public:
    static constexpr const wchar_t* kName = L"7ZE";

    CISPD7ZElemImpl() : CISPDArchiveElemBaseImpl(kName, kISPDCode7ZElement, k7ZFamily) {}
};

} // namespace VQScan
