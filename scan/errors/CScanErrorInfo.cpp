/*
 * Lets the scanned item and the failing object travel behind a general interface pointer: From
 * asks for this class's own identifier, the only one QueryInterface answers.
 */
#include "scan/errors/CScanErrorInfo.h"

#include <utility>

namespace VQScan {

const GUID& CScanErrorInfo::GetIID()
{
    static constexpr GUID iid =
        qbwin::MakeGuid(0xACC35EB9, 0x978D, 0x47F8, {0xA4, 0xD0, 0x27, 0x66, 0x71, 0x84, 0xC2, 0x06});
    return iid;
}

CScanErrorInfo::CScanErrorInfo(CVQISPtr item, CVQCoreObjectPtr failingObject)
    : m_item(std::move(item)), m_failingObject(std::move(failingObject))
{
}

bool CScanErrorInfo::QueryInterface(const GUID& iid, std::shared_ptr<void>& out)
{
    if (iid != GetIID())
        return false;
    // The object must already be owned by a shared_ptr; out becomes a further owner.
    out = shared_from_this();
    return true;
}

std::shared_ptr<CScanErrorInfo> CScanErrorInfo::From(const std::shared_ptr<CVQQIntI>& object)
{
    return VQQueryInterface<CScanErrorInfo>(object, GetIID());
}

} // namespace VQScan
