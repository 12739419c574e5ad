#pragma once
// The archive driver of compiled help files ("DrvCHM", code "ACHM"): ".chm" files, read
// without ever asking for a password; the help file's own entries ("#...", "$...") are
// not listed.

#include "scan/drivers/archives/CISPDArchiveBaseImpl.h"

namespace VQScan {

class CISPDCHMImpl : public CISPDArchiveBaseImpl {
public:
    static constexpr const wchar_t* kName = L"DrvCHM";

    CISPDCHMImpl();

protected:
    bool GetObjectTexts(std::wstring& displayName, std::wstring& description) override;
};

} // namespace VQScan
