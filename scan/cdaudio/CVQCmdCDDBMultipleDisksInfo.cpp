/*
 * Answers a query for the disc choice; another id leaves out untouched.
 */
#include "scan/cdaudio/CVQCmdCDDBMultipleDisksInfo.h"

bool CVQCmdCDDBMultipleDisksInfo::QueryInterface(const GUID& iid, std::shared_ptr<void>& out)
{
    if (iid != IID_CVQCmdCDDBMultipleDisksInfo)
        return false;
    out = shared_from_this();
    return true;
}
