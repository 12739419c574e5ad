/*
 * Turns a scan-error notification into facts for the media-reading session: item and core object
 * come from the attached error information, the code from the notification itself. A false answer
 * leaves facts untouched.
 */
#include "services/commands/scan/ScanErrorFacts.h"

#include "services/commands/scan/CVQCmdCallbackScanImpl.h"

#include "scan/errors/CScanErrorInfo.h"

bool ReadScanErrorFacts(const SCmdCallbackInfo& notification, VQReadISMedia::SScanErrorFacts& facts)
{
    if (notification.code != CVQCmdCallbackScanImpl::kNotifyScanError)
        return false;
    const auto info = VQScan::CScanErrorInfo::From(notification.object);
    if (!info || !info->GetIS())
        return false;
    facts.item = info->GetIS();
    facts.coreObject = info->GetFailingObject();
    facts.hr = notification.hr;
    return true;
}
