#pragma once
// The folder driver of compiled help files ("CHMF").

#include "scan/drivers/archives/CISPDArchiveFldBaseImpl.h"

#include "model/drivers/ISPDCodes.h"

namespace VQScan {

class CISPDCHMFldImpl : public CISPDArchiveFldBaseImpl {
public:
    static constexpr const wchar_t* kName = L"CHMF";

    CISPDCHMFldImpl() : CISPDArchiveFldBaseImpl(kName, kISPDCodeCHMFolder, kCHMFamily, L"CISPDCHMFldImpl::ScanChildrenInfo") {}
};

} // namespace VQScan
