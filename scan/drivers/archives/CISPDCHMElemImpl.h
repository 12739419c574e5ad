#pragma once
// The element driver of compiled help files ("CHME").

#include "scan/drivers/archives/CISPDArchiveElemBaseImpl.h"

#include "model/drivers/ISPDCodes.h"

namespace VQScan {

class CISPDCHMElemImpl : public CISPDArchiveElemBaseImpl {
public:
    static constexpr const wchar_t* kName = L"CHME";

    CISPDCHMElemImpl() : CISPDArchiveElemBaseImpl(kName, kISPDCodeCHMElement, kCHMFamily) {}
};

} // namespace VQScan
