#pragma once
// What tells the two archive families apart: the 7z family (every format the archive
// storage reads) and the CHM family (compiled help files).

#include "scan/drivers/archives/ArchiveDriverHelpers.h"

#include <string>

namespace VQScan {

struct SArchiveFamily {
    const wchar_t* accessorCode; // given to the archive's top-level members
    EArchiveNames names;         // which element names are listed
    bool asksPassword;           // the start-up's password prompt, else a provider that never asks
    const wchar_t* elementScanName; // the operation names of the element driver's log lines
    const wchar_t* retrieveName;
};

inline const SArchiveFamily k7ZFamily{L"Acc7Z", EArchiveNames::All, true, L"CISPD7ZElemImpl::Scan",
                                      L"CISPD7ZElemImpl::_Retrieve7ZElemProperties"};
inline const SArchiveFamily kCHMFamily{L"AccCHM", EArchiveNames::WithoutInternal, false, L"CISPDCHMElemImpl::Scan",
                                       L"CISPDCHMElemImpl::_Retrieve7ZElemProperties"};

} // namespace VQScan
