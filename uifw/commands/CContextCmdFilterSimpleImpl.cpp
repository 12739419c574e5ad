/*
 * Scans the array up to its end marker; a null array allows nothing.
 */
#include "uifw/commands/CContextCmdFilterSimpleImpl.h"

namespace RKUIMFC {

bool CContextCmdFilterSimpleImpl::IsAllowed(DWORD commandId)
{
    for (const DWORD* id = m_ids; id && *id != kAppCommandTableEnd; ++id) {
        if (*id == commandId)
            return true;
    }
    return false;
}

} // namespace RKUIMFC
