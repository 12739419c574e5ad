/*
 * Sets up the common archive driver for ".chm" files by handing it the CHM family, the extension
 * list and an operation name, and takes the driver's display name and description from the
 * resources.
 */
#include "scan/drivers/archives/CISPDCHMImpl.h"

#include "model/drivers/ISPDCodes.h"

#include "core/resources/VQResources.h"

namespace VQScan {

namespace {

// The null entry marks the end of the list, so a further extension goes before it.
const wchar_t* const kCHMExtensions[] = {L".chm", nullptr};

} // namespace

CISPDCHMImpl::CISPDCHMImpl()
    : CISPDArchiveBaseImpl(kName, kISPDCodeCHM, kCHMFamily, kCHMExtensions, L"CISPDCHMImpl::ScanChildrenInfo")
{
}

bool CISPDCHMImpl::GetObjectTexts(std::wstring& displayName, std::wstring& description)
{
    displayName = LoadResStringOrThrow(10438);
    description = LoadResStringOrThrow(10439);
    return true;
}

} // namespace VQScan
