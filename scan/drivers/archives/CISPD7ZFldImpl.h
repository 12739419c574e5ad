#pragma once
// The folder driver of the 7z family ("7ZF").

#include "scan/drivers/archives/CISPDArchiveFldBaseImpl.h"

#include "model/drivers/ISPDCodes.h"

namespace VQScan {

class CISPD7ZFldImpl : public CISPDArchiveFldBaseImpl {
public:
    static constexpr const wchar_t* kName = L"7ZF";

    CISPD7ZFldImpl() : CISPDArchiveFldBaseImpl(kName, kISPDCode7ZFolder, k7ZFamily, L"CISPD7ZFldImpl::ScanChildrenInfo") {}
};

} // namespace VQScan
